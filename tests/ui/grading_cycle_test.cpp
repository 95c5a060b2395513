/*
 * Checks how closing a lesson turns its typed answers into a grade and an average on the main
 * window. A test opens lessons by their buttons, fills the edits, closes the windows and reads the
 * cells back. A grade is 2 plus the number of right answers, and the average divides the sum of
 * the grades given by the lessons opened so far, including those still open. The shutdown tests
 * run the real event loop and expect that ending the program grades nothing.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "support/locale.h"
#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/unit1.h"
#include "ui_fixture.h"

namespace lintaro::ui::test {
namespace {

class GradingCycleTest : public LintaroTest {
protected:
    void TypeAnswers(int lesson, const QString (&answers)[3]) {
        TLessonForm* form = LessonWindow(lesson);
        platform::TEdit* edits[] = {form->Edit1, form->Edit2, form->Edit3};
        for (int i = 0; i < 3; ++i) TypeText(edits[i], answers[i]);
    }
};

// Part of a learner's run: open or close one lesson, then what the main window shows.
struct Step {
    enum { Open, Close } Kind;
    int Lesson;
    QString Answers[3];  // typed before closing
    std::vector<std::pair<int, QString>> Cells;  // the filled grade cells
    QString Average;
};

TEST_F(GradingCycleTest, AStepByStepRunShowsEachGradeAndTheAverage) {
    // Closing lesson 3 while lesson 2 is still open gives (5 + 3) / 3 = 2.67, shown as 2.7: the
    // open lesson adds nothing to the sum but counts in the divisor. Closing lesson 2 then gives
    // (5 + 4 + 3) / 3 = 4.0. Opening a lesson leaves the shown average alone until the next close.
    const Step run[] = {
        {Step::Open, 1, {}, {}, ""},
        {Step::Close, 1, {"11", "12", "11"}, {{1, "5"}}, "5.0"},
        {Step::Open, 2, {}, {{1, "5"}}, "5.0"},
        {Step::Open, 3, {}, {{1, "5"}}, "5.0"},
        {Step::Close, 3, {"\"ТОР\"", "ИЦА", ""}, {{1, "5"}, {3, "3"}}, "2.7"},
        {Step::Close, 2, {"\"ВИ\"", "\"МЫШЬ+КЛАВА\"", "LEN"}, {{1, "5"}, {2, "4"}, {3, "3"}}, "4.0"},
    };
    // Fixed here so that the expected averages do not depend on the locale of the machine.
    Lintaro->Board().SetDecimalSeparator(".");
    ShowMainWindow();
    int step = 0;
    for (const Step& s : run) {
        SCOPED_TRACE(testing::Message() << "step " << ++step);
        if (s.Kind == Step::Open) {
            OpenLesson(s.Lesson);
        } else {
            TypeAnswers(s.Lesson, s.Answers);
            CloseLesson(s.Lesson);
            EXPECT_FALSE(LessonWindow(s.Lesson)->isVisible());
        }
        // All nine cells are read after each step, so a grade written to the wrong cell fails too.
        for (int n = 1; n <= 9; ++n) {
            QString expected;
            for (const auto& [cell, text] : s.Cells)
                if (cell == n) expected = text;
            EXPECT_EQ(GradeCellText(n), expected) << "cell " << n;
        }
        EXPECT_EQ(AverageText(), s.Average);
    }
}

struct Answers {
    const char* What;
    // Different in each case, because a lesson's button stays disabled after its one use.
    int Lesson;
    QString Typed[3];
    QString Grade;
};

TEST_F(GradingCycleTest, AnswersAreComparedExactlyAsTyped) {
    const Answers cases[] = {
        {"nothing typed", 5, {"", "", ""}, "2"},
        {"blanks around the keys", 1, {" 11", "12\t", "  11  "}, "5"},
        {"Cyrillic К and Е where the keys hold the Latin letters", 6, {"\"К\"", "\"Е\"", "\"Э\""}, "3"},
        {"Latin T, O, P for the Cyrillic ТОР", 3, {"\"TOP\"", "", ""}, "2"},
        {"the inner blanks of the keys", 8, {"\"-7\"", "\"Q: 6\"", "\" 3\""}, "5"},
        {"a string key without its quotes", 2, {"ВИ", "", ""}, "2"},
    };
    ShowMainWindow();
    for (const Answers& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(LessonWindow(c.Lesson)->isHidden()) << "each case needs its own lesson";
        OpenLesson(c.Lesson);
        TypeAnswers(c.Lesson, c.Typed);
        CloseLesson(c.Lesson);
        EXPECT_EQ(GradeCellText(c.Lesson), c.Grade);
    }
}

TEST_F(GradingCycleTest, AnyPastedTextIsGradedWithoutHarm) {
    ShowMainWindow();
    OpenLesson(1);
    TLessonForm* form = LessonWindow(1);
    form->Edit1->insert(QString(1 << 20, QChar(u'Ж')));
    // The literals are split because a hex escape takes every hex digit after it: "\x1f12" would
    // be one character. Control characters up to U+001F are trimmed like blanks, but the trailing
    // DEL stays and makes this answer wrong.
    form->Edit2->insert(QStringLiteral("\x01\x1f") + "12" + QStringLiteral("\x7f"));
    form->Edit3->insert(QStringLiteral("\x02 11 \x1b") + QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(form->Edit1->text().size(), 1 << 20) << "nothing cut";
    CloseLesson(1);
    EXPECT_EQ(GradeCellText(1), QStringLiteral("2")) << "DEL and U+1F600 are no blanks";

    OpenLesson(4);
    LessonWindow(4)->Edit3->insert(QStringLiteral("\x01\"СК\"\t"));
    CloseLesson(4);
    EXPECT_EQ(GradeCellText(4), QStringLiteral("3"));
}

TEST_F(GradingCycleTest, TwoOpenLessonsAreEachGradedOnlyWhenTheyClose) {
    ShowMainWindow();
    OpenLesson(7);
    OpenLesson(9);
    TypeAnswers(7, {"66", "70", "77"});
    TypeAnswers(9, {"4", "", ""});
    CloseLesson(9);
    EXPECT_EQ(GradeCellText(9), QStringLiteral("3"));
    EXPECT_EQ(GradeCellText(7), QString());
    EXPECT_TRUE(LessonWindow(7)->isVisible());
    EXPECT_EQ(LessonWindow(7)->Edit3->text(), QStringLiteral("77"));
    // Two lessons are open and only lesson 9 has a grade: 3 / 2 = 1.5.
    EXPECT_EQ(Lintaro->Board().AverageCell(), "1" + Lintaro->Board().DecimalSeparator() + "5");

    CloseLesson(7);
    EXPECT_EQ(GradeCellText(7), QStringLiteral("5"));
    EXPECT_EQ(LessonWindow(9)->Edit1->text(), QStringLiteral("4")) << "a closed lesson keeps its texts";
}

TEST_F(GradingCycleTest, TheAverageTakesTheSeparatorOfTheLocaleTheProgramStartedIn) {
    // The old program goes first, since assigning the new one directly would build it while the
    // old one still lived. The locale has to be in place before the constructor runs, which is
    // when the separator is read.
    Lintaro.reset();
    const TScopedLocale german("de_DE.UTF-8");
    Lintaro = std::make_unique<TLintaro>();
    ShowMainWindow();
    OpenLesson(1);
    OpenLesson(2);
    OpenLesson(3);
    TypeAnswers(1, {"11", "12", ""});
    CloseLesson(1);
    // Two right answers give a 4, and three lessons are open: 4 / 3 = 1.33.
    EXPECT_EQ(AverageText(), QStringLiteral("1,3"));
}

// Ending the program runs the real loop; the lessons opened before it stay ungraded.
class ShutdownTest : public GradingCycleTest {
protected:
    void RunUntilEnded(std::function<void()> end) {
        // The timer is set before the loop starts and fires on one of its first turns, so the
        // lessons are opened and the program ended from inside the running loop.
        QTimer::singleShot(0, Form1, [this, end] {
            OpenLesson(1);
            OpenLesson(5);
            TypeAnswers(1, {"11", "12", "11"});
            end();
        });
        EXPECT_TRUE(RunLoopUntilItEnds()) << "the loop did not end";
    }
    void ExpectNothingGraded() {
        for (int lesson : {1, 5}) {
            EXPECT_EQ(GradeCellText(lesson), QString());
            // The grader answers 2 for an ungraded lesson as well, so the empty cell is what tells
            // it from a graded one. Lesson 1 was typed all right and would show 5 if it had been
            // graded.
            EXPECT_EQ(Lintaro->Grader().Grade(lesson), 2);
        }
        EXPECT_EQ(AverageText(), QString());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no question is asked";
    }
};

TEST_F(ShutdownTest, ExitEndsTheLoopWithoutGradingOpenLessons) {
    RunUntilEnded([] { Form1->N3->trigger(); });
    ExpectNothingGraded();
}

TEST_F(ShutdownTest, ClosingTheMainWindowEndsTheLoopWithoutGradingOpenLessons) {
    RunUntilEnded([] { CloseAsTheWindowManagerDoes(Form1); });
    ExpectNothingGraded();
}

}  // namespace
}  // namespace lintaro::ui::test
