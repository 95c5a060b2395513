/*
 * Checks the state the program starts in: which windows exist and in what order, when their
 * controls get built, and what the main window shows first. Windows other than the main one begin
 * as empty frames and are filled by the event loop after the main window has painted, so the tests
 * look at them before and after that point. Others feed the lesson catalogue wrong sets of windows
 * and expect an exception, and the last builds and destroys the whole program several times.
 */
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <vector>

#include "platform/startup/application.h"
#include "platform/startup/regional_settings.h"
#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/unit1.h"
#include "ui/unit10.h"
#include "ui/unit11.h"
#include "ui_fixture.h"

namespace lintaro::ui::test {
namespace {

using platform::Application;

class StartupTest : public LintaroTest {};

TEST_F(StartupTest, CreatesTheTwelveWindowsHiddenInTheirOrder) {
    // This is the order of creation, not of the numbers: TAboutBox comes after TForm3, and TForm9
    // before TForm8.
    const char* const expected[] = {
        "TForm1", "TForm2", "TForm3", "TAboutBox", "TForm4", "TForm5",
        "TForm6", "TForm7", "TForm9", "TForm8",    "TForm10", "TForm11",
    };
    const auto& forms = Application->Forms();
    // Stops the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(forms.size(), std::size(expected));
    for (std::size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(QString(forms[i]->metaObject()->className()), QStringLiteral("lintaro::ui::") + expected[i]);
        // The object name is the class name without its leading T, so "TForm1" gives "Form1".
        EXPECT_EQ(forms[i]->objectName(), QString(expected[i]).mid(1));
        EXPECT_FALSE(forms[i]->isVisible());
    }
    EXPECT_EQ(Application->MainForm(), Form1);
}

TEST_F(StartupTest, HiddenWindowsHaveTheirFrameFromTheStartAndTheirControlsSoonAfterTheMainWindowPaints) {
    // This has to be checked before ShowMainWindow, because the first paint is what sets the
    // building going.
    for (platform::TForm* form : Application->Forms()) {
        if (form == Form1) continue;
        EXPECT_TRUE(form->ClientArea()->children().isEmpty())
            << form->objectName().toStdString() << ": nothing built before the main window's first paint";
    }
    ShowMainWindow();
    const auto complete = [] {
        const std::vector<platform::TForm*> forms = Application->Forms();
        return std::none_of(forms.begin(), forms.end(), [](const platform::TForm* form) { return form->HasSlicesLeft(); });
    };
    // The wait keeps the event loop turning, which is what builds the controls; it gives up after
    // ten seconds.
    ASSERT_TRUE(QTest::qWaitFor(complete, 10000)) << "every window built by the event loop, none shown";
    for (platform::TForm* form : Application->Forms()) {
        if (form == Form1) continue;
        SCOPED_TRACE(form->objectName().toStdString());
        EXPECT_FALSE(form->isVisible());
        // Caption, size and flags are taken while the window is still hidden and compared again
        // once it is exposed, so showing it may not change its frame.
        const QString caption = form->windowTitle();
        const QSize size = form->size();
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_FALSE(caption.isEmpty());
        // Equal minimum and maximum sizes mean the window cannot be resized.
        EXPECT_EQ(form->minimumSize(), size);
        EXPECT_EQ(form->maximumSize(), size);
        EXPECT_EQ(form->ClientArea()->size(), size) << "no menu bar";
        EXPECT_FALSE(form->ClientArea()->children().isEmpty());

        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_EQ(form->size(), size);
        EXPECT_EQ(form->windowFlags(), flags);
        const QList<QWidget*> controls = form->ClientArea()->findChildren<QWidget*>();
        EXPECT_FALSE(controls.isEmpty());
        // isVisibleTo ignores whether the form itself is showing, so it fails only if the control,
        // or a parent between it and the form, was hidden.
        for (const QWidget* control : controls) EXPECT_TRUE(control->isVisibleTo(form)) << control->objectName().toStdString();
        form->hide();
    }
}

TEST_F(StartupTest, ShowsOnlyTheMainWindowTitledApartFromTheProgram) {
    ShowMainWindow();
    for (platform::TForm* form : Application->Forms())
        EXPECT_EQ(form->isVisible(), form == Form1) << form->objectName().toStdString();
    EXPECT_EQ(Application->Title(), QStringLiteral("Lintaro"));
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Функции обработки символьных переменных"));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // QIcon hands out a smaller pixmap when it has no image of the size asked for, so this
    // requires one of at least 32 by 32.
    EXPECT_EQ(Form1->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

TEST_F(StartupTest, FocusStartsOnTheFirstLessonButton) {
    ShowMainWindow();
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
}

TEST_F(StartupTest, TheBoardStartsEmptyWithTheRegionalSeparator) {
    ShowMainWindow();
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(GradeCellText(n), QString()) << n;
    EXPECT_EQ(AverageText(), QString());
    EXPECT_EQ(Lintaro->Board().OpenedCount(), 0);
    EXPECT_EQ(Lintaro->Board().DecimalSeparator(), platform::DecimalSeparator().toStdString());
}

TEST_F(StartupTest, TheCatalogueAndTheCreatedLessonWindowsMustAgree) {
    const std::vector<platform::TForm*>& created = Application->Forms();
    // The full list also holds windows that show no lesson, such as the main window and the about
    // box, and the check must accept them.
    EXPECT_NO_THROW(CheckLessonWindows(created));
    // Returns a new list and leaves the program's own list of forms as it was.
    const auto without = [&created](platform::TForm* left) {
        std::vector<platform::TForm*> forms;
        for (platform::TForm* form : created)
            if (form != left) forms.push_back(form);
        return forms;
    };
    std::vector<platform::TForm*> twice = created;
    twice.push_back(Form8);
    const struct {
        const char* Name;
        std::vector<platform::TForm*> Forms;
        const char* Message;
    } cases[] = {
        {"a lesson window missing", without(Form10), "the STR$ lesson has 0 windows of class TForm10 instead of one"},
        {"a lesson window twice", twice, "the ASC lesson has 2 windows of class TForm8 instead of one"},
        {"only the main window", {Form1}, "the LEN lesson has 0 windows of class TForm2 instead of one"},
    };
    // With only the main window given, all nine lessons lack a window, yet the message names LEN:
    // the check stops at the first lesson that does not fit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            CheckLessonWindows(c.Forms);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

// A lesson window class that the catalogue does not know.
class TForm12 : public TLessonForm {
    Q_OBJECT
public:
    // The class has to be passed in, because metaObject() called inside the base constructor would
    // not yet answer for TForm12. Q_OBJECT gives the class a staticMetaObject of its own, and the
    // moc file included at the end of this source defines it.
    TForm12() : TLessonForm(staticMetaObject) {}
};

TEST_F(StartupTest, ALessonWindowOfAClassTheCatalogueDoesNotNameIsRefused) {
    try {
        // The refusal comes out of the constructor, so no window of this class is left behind.
        TForm12 stray;
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "no lesson is shown in a window of class TForm12");
    }
}

// A plain TEST, because the fixture would keep a second program alive beside the one built here.
TEST(StartupRepeatTest, TheProgramCanBeBuiltAndTornDownRepeatedly) {
    for (int run = 0; run < 3; ++run) {
        // Destroyed at the end of each round, before the next is built. If a round left its
        // windows in the list, the second would count 24 instead of 12.
        TLintaro lintaro;
        EXPECT_EQ(Application->Forms().size(), 12u);
        EXPECT_EQ(Application->MainForm(), Form1);
    }
    // The globals must be cleared as well, so that nothing still points at destroyed windows.
    EXPECT_TRUE(Application->Forms().empty());
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Grading, nullptr);
}

}  // namespace
}  // namespace lintaro::ui::test

#include "startup_test.moc"
