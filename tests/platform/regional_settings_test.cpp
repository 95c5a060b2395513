#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>

#include "platform/startup/regional_settings.h"
#include "support/locale.h"

namespace lintaro::platform {
namespace {

using test::AnnounceLocaleChange;

// Sets the locale variables for one test and puts the process's own back afterwards.
class RegionalSettingsTest : public ::testing::Test {
protected:
    static constexpr const char* Variables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    void SetUp() override {
        for (const char* variable : Variables) Saved.emplace_back(variable, qgetenv(variable));
    }
    void TearDown() override {
        for (const auto& [variable, value] : Saved) {
            if (value.isEmpty()) qunsetenv(variable); else qputenv(variable, value);
        }
        AnnounceLocaleChange();
    }
    static void SetEnvironment(const char* all, const char* numeric, const char* lang) {
        const char* values[] = {all, numeric, lang};
        for (int i = 0; i < 3; ++i) {
            if (*values[i]) qputenv(Variables[i], values[i]); else qunsetenv(Variables[i]);
        }
    }
    std::vector<std::pair<const char*, QByteArray>> Saved;
};

TEST_F(RegionalSettingsTest, SeparatorIsReadAgainWhenTheLocaleChanges) {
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
    SetEnvironment("C.UTF-8", "", "");
    TRegionalSettings settings;
    ASSERT_EQ(settings.DecimalSeparator(), ".");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.All) + "|" + c.Numeric + "|" + c.Lang);
        SetEnvironment(c.All, c.Numeric, c.Lang);
        AnnounceLocaleChange();
        EXPECT_EQ(settings.DecimalSeparator(), c.Separator);
    }
}

TEST_F(RegionalSettingsTest, ChangeIsSignalledOnlyWhenTheSeparatorDiffers) {
    SetEnvironment("C.UTF-8", "", "");
    TRegionalSettings settings;
    QSignalSpy changes(&settings, &TRegionalSettings::DecimalSeparatorChanged);
    AnnounceLocaleChange();
    EXPECT_EQ(changes.count(), 0);
    SetEnvironment("ru_RU.UTF-8", "", "");
    AnnounceLocaleChange();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), ",");
    QEvent other(QEvent::LocaleChange);
    QObject elsewhere;
    SetEnvironment("C.UTF-8", "", "");
    QCoreApplication::sendEvent(&elsewhere, &other);  // not the application's announcement
    EXPECT_EQ(changes.count(), 1);
}

}  // namespace
}  // namespace lintaro::platform
