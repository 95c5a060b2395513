/*
 * Stock Qt widgets are placed at fixed pixel positions, with no layouts, entirely inside the two
 * constructors; nothing is added when a window is shown. The helpers above the constructors give a
 * widget its parent, so Qt deletes it with its window. The lesson is read only during
 * construction, and its texts are copied into the labels.
 */
#include "plain_windows.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lesson.h"
#include "rtf/reader.h"
#include "ui/program_icon.h"

namespace {

QFont SansSerif(int pixelHeight) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelHeight);
    return font;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QFrame* Band(QWidget* parent, QRect bounds, QFrame::Shadow shadow) {
    auto* band = new QFrame(parent);
    band->setFrameStyle(QFrame::Panel | shadow);
    band->setGeometry(bounds);
    return band;
}

// The size comes last because adjustSize() measures the text in the font set before it.
QLabel* Line(QWidget* parent, QPoint at, const QString& text, int pixelHeight = 13) {
    auto* label = new QLabel(text, parent);
    label->setFont(SansSerif(pixelHeight));
    label->move(at);
    label->adjustSize();
    return label;
}

}  // namespace

// Qt::Dialog keeps this a top-level window although it has an owner; a plain child would be drawn
// inside the owner.
TPlainLessonWindow::TPlainLessonWindow(QWidget* owner, const lintaro::TLesson& lesson) : QWidget(owner, Qt::Dialog) {
    setWindowTitle(Text(lesson.Caption));
    setFixedSize(492, 373);
    Band(this, {8, 8, 481, 97}, QFrame::Raised);
    QStringList description;
    for (const lintaro::rtf::TParagraph& paragraph : lintaro::rtf::ReadRtf(lesson.Description()).Paragraphs)
        description << Text(paragraph.Text());
    auto* label = new QLabel(description.join(u'\n'), this);
    label->setFont(QFont(QStringLiteral("Liberation Serif")));
    label->setGeometry(16, 16, 465, 81);
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Tops are window coordinates. The boxes are listed apart because their offset into the band
    // varies: 164 - 112 = 52, then 54, then 53.
    static constexpr int BandTops[] = {112, 200, 288};
    static constexpr int BoxTops[] = {164, 254, 341};
    for (int task = 0; task < 3; ++task) {
        const lintaro::TLessonTask& t = lesson.Tasks[task];
        const int top = BandTops[task];
        Band(this, {8, top, 481, 81}, QFrame::Sunken);
        Line(this, {16, top + 8}, Text(t.Heading));
        // Without a given text its row stays blank; the statement keeps its place at top + 40.
        if (t.Given) Line(this, {24, top + 24}, Text(*t.Given));
        Line(this, {24, top + 40}, Text(t.Statement));
        Line(this, {24, top + 56}, Text(t.Prompt));
        auto* box = new QLineEdit(this);
        box->setFont(SansSerif(13));
        box->setGeometry(265, BoxTops[task], 121, 24);
    }
    if (lesson.HasCodesButton) (new QPushButton(QStringLiteral("Коды"), this))->setGeometry(408, 96, 75, 25);
}

TPlainDialog::TPlainDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(298, 213);
    // Lines placed in the panel count from its corner: {88, 16} is (96, 24) in the dialog.
    QFrame* panel = Band(this, {8, 8, 281, 161}, QFrame::Sunken);
    auto* icon = new QLabel(panel);
    icon->setPixmap(lintaro::ui::ProgramIconPixmap());
    icon->setGeometry(8, 8, 65, 57);
    Line(panel, {88, 16}, QStringLiteral("Product Name: Lintaro"), 11);
    Line(panel, {88, 40}, QStringLiteral("Version: 1.0"), 11);
    Line(panel, {8, 80}, QStringLiteral("Made by the Lintaro developers."), 11);
    Line(panel, {8, 104}, QStringLiteral("Nine BASIC string functions, in Russian."), 11);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(111, 180, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
