#pragma once

#include <gtest/gtest.h>

#include <string>

namespace lintaro::rtf {

// Every byte is 7-bit and every unescaped brace has its partner, the outermost closing last.
inline void ExpectWellFormed(const std::string& rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        ASSERT_LT(static_cast<unsigned char>(rtf[i]), 0x80) << "at " << i;
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            --depth;
            ASSERT_GE(depth, 0) << "at " << i;
            if (depth == 0) {
                EXPECT_EQ(i + 1, rtf.size()) << "text after the document";
            }
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
}

}  // namespace lintaro::rtf
