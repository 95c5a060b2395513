#include <gtest/gtest.h>

#include <memory>

#include "platform/startup/application.h"

// GUI tests share one application object per process, as the program does.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    lintaro::platform::TApplication app(argc, argv);
    app.Initialize();
    return RUN_ALL_TESTS();
}
