#include <gtest/gtest.h>

#include <QAccessible>
#include <QTimer>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/rtf_label.h"
#include "support/print_to.h"

namespace lintaro::platform {
namespace {

// The offscreen platform has no accessibility bridge, so no event reaches a
// handler here: the screen-reader walk hears the announcements on a real bus.
class AccessibilityTest : public ::testing::Test {
protected:
    TForm Form{QStringLiteral("Form1")};
};

QString WholeText(QAccessibleInterface* iface) {
    QAccessibleTextInterface* text = iface->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text interface)");
}

TEST_F(AccessibilityTest, RichTextLabelReadsAsItsParagraphsOneLineEachWithBlanksKept) {
    auto* label = new TRTFLabel(Form.ClientArea(), QStringLiteral("RTFLabel2"), {0, 0, 60, 17});
    label->SetRichText(R"({\rtf1\ansi {\fonttbl{\f0 Arial;}}\f0\fs16 A\par   B  C\par\par 65\par})");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("A\n  B  C\n\n65"));
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_TRUE(iface->state().multiLine);
    EXPECT_EQ(WholeText(iface), QStringLiteral("A\n  B  C\n\n65"));

    // A row of the code table is read line by line.
    const struct {
        int Offset;
        const char* Line;
    } lines[] = {{0, "A"}, {3, "  B  C"}, {11, "65"}};
    for (const auto& row : lines) {
        SCOPED_TRACE(row.Offset);
        int start = -1, end = -1;
        const QString line = iface->textInterface()->textAtOffset(row.Offset, QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(line.chopped(line.endsWith(u'\n') ? 1 : 0), QString::fromUtf8(row.Line));
    }
}

TEST_F(AccessibilityTest, StaticTextKeepsItsNameAndOffersWhatItShowsAsTextAndDescription) {
    auto* cell = new TStaticText(Form.ClientArea(), QStringLiteral("StaticText1"), {40, 192, 25, 25}, TFont{});
    cell->setAccessibleName(QStringLiteral("Оценка LEN( )"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(cell);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(WholeText(iface), QString());

    cell->SetCaption(QStringLiteral("4"));
    EXPECT_EQ(cell->text(), QStringLiteral("4"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Оценка LEN( )"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("4"));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("4"));
    EXPECT_EQ(WholeText(iface), QStringLiteral("4"));

    cell->SetCaption(QStringLiteral("3,5"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("3,5"));
    EXPECT_EQ(WholeText(iface), QStringLiteral("3,5"));
}

TEST_F(AccessibilityTest, FormIsAWindowOrADialogAndModalOnlyWhileShownModally) {
    Form.SetCaption(QStringLiteral("Функции обработки символьных переменных"));
    Form.SetClientSize(200, 100);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&Form);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Функции обработки символьных переменных"));

    TForm dialog(QStringLiteral("Form9"));
    dialog.SetCaption(QStringLiteral("Коды  символов"));
    dialog.SetBorderStyle(TBorderStyle::bsDialog);
    dialog.SetClientSize(200, 100);
    QAccessibleInterface* dialogIface = QAccessible::queryAccessibleInterface(&dialog);
    EXPECT_EQ(dialogIface->role(), QAccessible::Dialog);
    EXPECT_FALSE(dialogIface->state().modal);

    Form.Show();
    bool modalWhileShown = false, formModal = true;
    QTimer::singleShot(0, &dialog, [&] {
        modalWhileShown = dialogIface->state().modal;
        formModal = iface->state().modal;
        dialog.close();
    });
    dialog.ShowModal();
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(formModal) << "the window under the modal one is not modal itself";
    EXPECT_FALSE(dialogIface->state().modal);
    dialog.Show();
    EXPECT_FALSE(dialogIface->state().modal) << "shown without modality";
}

}  // namespace
}  // namespace lintaro::platform
