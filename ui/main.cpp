#include <cstdio>

int main() {
    std::puts("Lintaro: the windows are not built yet.");
    return 0;
}
