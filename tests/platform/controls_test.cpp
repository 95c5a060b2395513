/*
 * Builds small forms in code and checks how their controls measure, paint and respond to keys and
 * commands. Expected widths and colours come from the font metrics and the form's palette, so they
 * follow the machine the tests run on. The painting tests share a fixture that renders the client
 * area and reads single pixels, while the keyboard tests activate the form first so that keys have
 * a focus to go to. Controls on the stack are declared after their form and so are destroyed
 * before it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include "platform/controls/controls.h"
#include "platform/forms/main_menu.h"
#include "support/print_to.h"
#include "support/window_input.h"

namespace lintaro::platform {
namespace {

using test::ShowActive;

// The system may substitute another face for this one, so text widths are measured with
// QFontMetrics and not written as numbers.
const TFont LabelFont{QStringLiteral("MS Sans Serif"), 13};

TEST(EditControl, TakesTextLongerThanQtsDefaultLimit) {
    TForm form(QStringLiteral("Form"));
    form.SetClientSize(200, 100);
    TEdit edit(form.ClientArea(), QStringLiteral("Edit1"), {8, 8, 121, 24}, LabelFont);
    ShowActive(&form);
    // QLineEdit stops at 32767 characters by default, cutting longer text and refusing further
    // typing. Here 100000 characters are set and one is typed, which must give 100001.
    edit.setText(QString(100000, u'x'));
    // Moves the cursor to the end without selecting, so the typed character is appended and
    // replaces nothing.
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Y);
    EXPECT_EQ(edit.text().size(), 100001);
    EXPECT_TRUE(edit.text().endsWith(u'y'));
}

TEST(LabelControl, SizesItselfToItsTextTrailingBlanksIncluded) {
    TForm form(QStringLiteral("Form"));
    const QString text = QStringLiteral("Средняя оценка равна");
    TLabel bare(form.ClientArea(), QStringLiteral("Label1"), {80, 296, 214, 24}, text, LabelFont);
    TLabel blanks(form.ClientArea(), QStringLiteral("Label4"), {80, 296, 214, 24}, text + "  ", LabelFont);
    TLabel fixed(form.ClientArea(), QStringLiteral("Comments"), {8, 104, 201, 17}, text, LabelFont, false);
    const QFontMetrics metrics(LabelFont.ToQFont());
    // The declared width of 214 gives way to the width of the text, while the height of 24 stays
    // because it is more than one line needs.
    EXPECT_EQ(blanks.geometry(), QRect(80, 296, metrics.horizontalAdvance(text + "  "), 24));
    EXPECT_EQ(blanks.width() - bare.width(), 2 * metrics.horizontalAdvance(u' '));
    // The last constructor argument, false, turns the sizing off, so the declared 201 by 17 is
    // kept whatever the text.
    EXPECT_EQ(fixed.geometry(), QRect(8, 104, 201, 17));
    TLabel low(form.ClientArea(), QStringLiteral("Label5"), {8, 8, 50, 4}, text, LabelFont);
    EXPECT_EQ(low.height(), metrics.height()) << "never lower than a line of its font";
}

// Paints a small form and reads its client area's pixels.
class PaintedControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(200, 100);
        ShowActive(&Form);
    }
    // Renders the client area afresh on each call, so it shows the controls as they are now.
    // Coordinates are pixels of the grabbed image, which match the controls' own units at a device
    // pixel ratio of 1.
    QColor Pixel(int x, int y) { return Form.ClientArea()->grab().toImage().pixelColor(x, y); }
    // The expected colours are resolved against the form's own palette, so the tests hold no fixed
    // colour values.
    QColor Face() const { return clBtnFace.Resolve(Form.palette()); }
    QColor Shadow() const { return clBtnShadow.Resolve(Form.palette()); }
    QColor Highlight() const { return clBtnHighlight.Resolve(Form.palette()); }

    TForm Form{QStringLiteral("Form")};
};

TEST_F(PaintedControlsTest, BevelDrawsOnePixelEdgesAndFillsNothing) {
    const struct {
        const char* Name;
        TBevelStyle Style;
        bool Lowered;
    } cases[] = {{"lowered", TBevelStyle::bsLowered, true}, {"raised", TBevelStyle::bsRaised, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The bevel covers x 10 to 49 and y 10 to 29, since 10 + 40 - 1 = 49 and 10 + 20 - 1 = 29.
        // The top-right and bottom-left corners take the colour of the right and bottom edges.
        // Each pass destroys its bevel, so the next style is painted on a bare form.
        TBevel bevel(Form.ClientArea(), QStringLiteral("Bevel1"), {10, 10, 40, 20}, c.Style);
        // Qt does not show a child added to a parent that is already visible, so each control in
        // these painting tests needs its own show().
        bevel.show();
        const QColor topLeft = c.Lowered ? Shadow() : Highlight();
        const QColor bottomRight = c.Lowered ? Highlight() : Shadow();
        const struct {
            const char* Where;
            QPoint At;
            QColor Expected;
        } pixels[] = {
            {"top-left corner", {10, 10}, topLeft},     {"top edge", {30, 10}, topLeft},
            {"left edge", {10, 20}, topLeft},           {"top-right corner", {49, 10}, bottomRight},
            {"right edge", {49, 20}, bottomRight},      {"bottom edge", {30, 29}, bottomRight},
            {"bottom-left corner", {10, 29}, bottomRight}, {"inside", {11, 11}, Face()},
            {"outside", {9, 9}, Face()},
        };
        for (const auto& p : pixels) {
            SCOPED_TRACE(p.Where);
            EXPECT_EQ(Pixel(p.At.x(), p.At.y()), p.Expected);
        }
    }
}

TEST_F(PaintedControlsTest, LabelIsOpaqueInItsFormsColour) {
    TBevel bevel(Form.ClientArea(), QStringLiteral("Bevel1"), {10, 10, 40, 20}, TBevelStyle::bsLowered);
    // The label covers x 5 to 24 and y 15 to 24 and lies over the bevel, being created later. It
    // has no text and keeps its size, so the pixel at (10, 18) can show just its background, while
    // (10, 27) is below it and still shows the bevel's edge.
    TLabel label(Form.ClientArea(), QStringLiteral("Label1"), {5, 15, 20, 10}, QString(), LabelFont, false);
    bevel.show();
    label.show();
    EXPECT_EQ(Pixel(10, 18), Face());  // the bevel's left edge, under the label
    EXPECT_EQ(Pixel(10, 27), Shadow());  // below the label
}

TEST_F(PaintedControlsTest, PanelHasALoweredOuterAndARaisedInnerBevel) {
    // The panel covers x 60 to 99 and y 10 to 39. The outer bevel is read at its corner pixels and
    // the inner one a pixel further in, at (61, 11) and (98, 38), where light and shadow change
    // places.
    TPanel panel(Form.ClientArea(), QStringLiteral("Panel1"), {60, 10, 40, 30}, TBevelStyle::bsLowered,
                 TBevelStyle::bsRaised);
    panel.show();
    EXPECT_EQ(Pixel(60, 10), Shadow());
    EXPECT_EQ(Pixel(61, 11), Highlight());
    EXPECT_EQ(Pixel(98, 38), Shadow());
    EXPECT_EQ(Pixel(99, 39), Highlight());
    EXPECT_EQ(Pixel(80, 25), Face());
}

TEST_F(PaintedControlsTest, ImageStretchesItsPictureOverTheWholeControl) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(1, 0, Qt::green);
    picture.setPixelColor(0, 1, Qt::blue);
    picture.setPixelColor(1, 1, Qt::yellow);
    // Stretching 2 by 2 pixels over 40 by 20 turns each into a block of 20 by 10. The samples lie
    // one pixel in from the control's corners, well away from the borders between blocks.
    TImage image(Form.ClientArea(), QStringLiteral("ProgramIcon"), {100, 40, 40, 20},
                 QPixmap::fromImage(picture));
    image.show();
    EXPECT_EQ(Pixel(101, 41), QColor(Qt::red));
    EXPECT_EQ(Pixel(138, 41), QColor(Qt::green));
    EXPECT_EQ(Pixel(101, 58), QColor(Qt::blue));
    EXPECT_EQ(Pixel(138, 58), QColor(Qt::yellow));
}

TEST(ControlFocus, TabReachesOnlyTheButtons) {
    TForm form(QStringLiteral("Form"));
    form.SetClientSize(300, 120);
    QWidget* client = form.ClientArea();
    // The status bar, the static text and the label are created before and between the buttons, so
    // any of them that accepted Tab would break the sequence expected below.
    TStatusBar status(client, QStringLiteral("StatusBar1"), {0, 101, 300, 19});
    TButton first(client, QStringLiteral("Button1"), {8, 8, 75, 25}, QStringLiteral("LEN( )"));
    TStaticText cell(client, QStringLiteral("StaticText1"), {100, 8, 25, 25}, LabelFont);
    TLabel label(client, QStringLiteral("Label1"), {8, 40, 49, 16}, QStringLiteral("Оценка"), LabelFont);
    TButton second(client, QStringLiteral("Button2"), {8, 60, 75, 25}, QStringLiteral("LEFT$( )"));
    ShowActive(&form);
    ASSERT_EQ(QApplication::focusWidget(), &first);
    // Three presses go forward, wrap round to the first button and go forward again.
    const QWidget* expected[] = {&second, &first, &second};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST(ButtonControl, AccessKeyPressesTheButton) {
    TForm form(QStringLiteral("Form"));
    form.SetClientSize(200, 100);
    TEdit edit(form.ClientArea(), QStringLiteral("Edit1"), {8, 8, 121, 24}, LabelFont);
    TButton button(form.ClientArea(), QStringLiteral("Button1"), {8, 40, 75, 25}, QStringLiteral("&Open"));
    int clicks = 0;
    button.OnClick = [&clicks] { ++clicks; };
    ShowActive(&form);
    // The key goes to the window and not to the button, so it is the access key, not focus, that
    // must find the button. The click comes after the key event has returned, so the count is
    // waited for.
    QTest::keyClick(form.windowHandle(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks == 1; }));  // an animated click
}

TEST(MenuControl, ItemsTakeCaptionAndCommandFromTheirActions) {
    TForm form(QStringLiteral("Form1"));
    TActionList actions(&form, QStringLiteral("ActionList1"));
    int exits = 0;
    TAction* exit = actions.Add(QStringLiteral("Action1"), QStringLiteral("&Выход"), [&exits] { ++exits; });
    // The menu is made with new and left to its parent form to delete.
    auto* menu = new TMainMenu(&form, QStringLiteral("MainMenu1"));
    QMenu* file = menu->AddItem(QStringLiteral("N1"), QStringLiteral("&Файл"));
    QAction* separator = TMainMenu::AddSeparator(file, QStringLiteral("N2"));
    QAction* item = TMainMenu::AddActionItem(file, QStringLiteral("N3"), exit);

    EXPECT_EQ(form.findChild<QMenu*>(QStringLiteral("N1")), file);
    EXPECT_EQ(file->actions(), (QList<QAction*>{separator, item}));
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_EQ(item->objectName(), "N3");
    EXPECT_EQ(item->text(), "&Выход");
    item->trigger();
    EXPECT_EQ(exits, 1);
    // The action is changed after the item was made from it, so the item has to follow its action
    // and not just copy the caption once.
    exit->setText(QStringLiteral("В&ыход"));
    EXPECT_EQ(item->text(), "В&ыход");
}

}  // namespace
}  // namespace lintaro::platform
