/*
 * Passes the command line to RunLintaro and returns its exit code.
 */
#include "ui/shell.h"

int main(int argc, char** argv) {
    return lintaro::ui::RunLintaro(argc, argv);
}
