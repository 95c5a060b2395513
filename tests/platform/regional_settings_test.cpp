/*
 * Checks which decimal separator results from different mixes of LC_ALL, LC_NUMERIC and LANG. Each
 * case rewrites all three variables in the process environment and then calls DecimalSeparator()
 * again, so an answer kept from an earlier case would fail. The environment belongs to the whole
 * process, so the fixture saves it before the test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/startup/regional_settings.h"

namespace lintaro::platform {
namespace {

// Sets the locale variables for one test and puts the process's own back afterwards.
class RegionalSettingsTest : public ::testing::Test {
protected:
    static constexpr const char* Variables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    void SetUp() override {
        for (const char* variable : Variables) Saved.emplace_back(variable, qgetenv(variable));
    }
    void TearDown() override {
        for (const auto& [variable, value] : Saved) {
            // An empty saved value counts as unset, because qgetenv also returns an empty array
            // for a missing variable.
            if (value.isEmpty()) qunsetenv(variable); else qputenv(variable, value);
        }
    }
    static void SetEnvironment(const char* all, const char* numeric, const char* lang) {
        const char* values[] = {all, numeric, lang};
        for (int i = 0; i < 3; ++i) {
            // An empty string in a case removes the variable, so values must keep the order of
            // Variables.
            if (*values[i]) qputenv(Variables[i], values[i]); else qunsetenv(Variables[i]);
        }
    }
    std::vector<std::pair<const char*, QByteArray>> Saved;
};

TEST_F(RegionalSettingsTest, SeparatorIsTheNumericLocalesByTheCLibrarysPrecedence) {
    const struct {
        const char* All;
        const char* Numeric;
        const char* Lang;
        const char* Separator;
    } cases[] = {
        {"ru_RU.UTF-8", "", "", ","},
        {"en_US.UTF-8", "ru_RU.UTF-8", "", "."},  // LC_ALL wins
        {"", "de_DE.UTF-8", "en_US.UTF-8", ","},  // then LC_NUMERIC
        {"", "", "ru_RU.UTF-8", ","},             // then LANG
        {"C.UTF-8", "", "", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.All) + "|" + c.Numeric + "|" + c.Lang);
        SetEnvironment(c.All, c.Numeric, c.Lang);
        EXPECT_EQ(DecimalSeparator(), c.Separator);
    }
}

}  // namespace
}  // namespace lintaro::platform
