// Builds a small window from the platform's pieces and saves a picture of it:
//   platform_demo [file.png]   (run with QT_QPA_PLATFORM=offscreen; QT_SCALE_FACTOR=2 for the large one)
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/rtf_label.h"

using namespace lintaro::platform;

namespace {

// The raw literals keep the backslashes for the RTF reader, and neighbouring literals join into
// one string. The colour table starts with an empty entry, so \cf1 is the blue one and \cf2 the
// next. Sizes are in half points: \fs32 means 16 points. The runs of spaces belong to the text and
// exercise spacing, so they should not be tidied.
const char* const Introduction =
    R"({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\froman\fcharset204{\*\fname Times New Roman;}Times New Roman Cyr;})"
    R"({\f1\fswiss\fcharset0 Arial;}}{\colortbl ;\red0\green0\blue255;\red0\green128\blue192;})"
    R"(\pard\qc\cf1\b\ul\f0\fs32 \'d4\'d3\'cd\'ca\'d6\'c8\'c8  \'ce\'c1\'d0\'c0\'c1\'ce\'d2\'ca\'c8  )"
    R"(\'d1\'c8\'cc\'c2\'ce\'cb\'dc\'cd\'db\'d5 \'cf\'c5\'d0\'c5\'cc\'c5\'cd\'cd\'db\'d5\par)"
    R"(\pard\ql\cf2\b0\ulnone\fs24     \fs28   \'c4\'eb\'ff \'ef\'e5\'f0\'e5\'ec\'e5\'ed\'ed\'fb\'f5 )"
    R"(\'f1\'e8\'ec\'e2\'ee\'eb\'fc\'ed\'ee\'e3\'ee \'f2\'e8\'ef\'e0 \'f1\'f3\'f9\'e5\'f1\'f2\'e2\'f3\'e5\'f2 )"
    R"(\'ed\'e0\'e1\'ee\'f0 \'f4\'f3\'ed\'ea\'f6\'e8\'e9,     \'e0\'ed\'e0\'eb\'ee\'e3\'e8\'f7\'ed\'fb\'f5    )"
    R"(\'f4\'f3\'ed\'ea\'f6\'e8\'ff\'ec      \'e4\'eb\'ff     \'ee\'e1\'f0\'e0\'e1\'ee\'f2\'ea\'e8  )"
    R"(\'f7\'e8\'f1\'eb\'ee\'e2\'fb\'f5  \'e4\'e0\'ed\'ed\'fb\'f5. \'dd\'f2\'ee \'f1\'eb\'e5\'e4\'f3\'fe\'f9\'e8\'e5 )"
    R"(\'f4\'f3\'ed\'ea\'f6\'e8\'e8:\par})";

// The first fill covers the whole image, which is needed because a new QImage starts with
// undefined pixels. The inner squares are centred: 4 + 24 + 4 = 32 and 10 + 12 + 10 = 32. QPixmap
// needs a running GUI application, so call this only after main has created one.
QPixmap Picture() {
    QImage image(32, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0, 128, 128));
    painter.fillRect(4, 4, 24, 24, QColor(255, 255, 0));
    painter.fillRect(10, 10, 12, 12, QColor(128, 0, 0));
    return QPixmap::fromImage(image);
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before any widget or pixmap, which Qt cannot create without an application object.
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle(QStringLiteral("Lintaro"));
    // The argument arrives in the system's local encoding and is decoded as such, so paths outside
    // ASCII work.
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/lintaro-demo.png");

    TForm form(QStringLiteral("Demo"));
    form.SetCaption(QStringLiteral("Функции обработки символьных переменных"));
    // The height leaves room for the status bar at the bottom edge: 243 + 19 = 262.
    form.SetClientSize(492, 262);
    auto* menu = new TMainMenu(&form, QStringLiteral("MainMenu1"));
    TActionList actions(&form, QStringLiteral("ActionList1"));
    QMenu* fileMenu = menu->AddItem(QStringLiteral("N1"), QStringLiteral("&Файл"));
    TMainMenu::AddActionItem(fileMenu, QStringLiteral("N4"), actions.Add(QStringLiteral("Action2"), QStringLiteral("О программе..."), {}));
    TMainMenu::AddSeparator(fileMenu, QStringLiteral("N2"));
    TMainMenu::AddActionItem(fileMenu, QStringLiteral("N3"), actions.Add(QStringLiteral("Action1"), QStringLiteral("&Выход"), {}));

    QWidget* client = form.ClientArea();
    const TFont label10{QStringLiteral("MS Sans Serif"), 13};
    const TFont cell12{QStringLiteral("MS Sans Serif"), 16};
    TFont average14{QStringLiteral("MS Sans Serif"), 19};
    average14.Color = clBlack;
    // A copy that differs in colour alone, so both texts share face and height.
    TFont maroon14 = average14;
    maroon14.Color = clMaroon;

    // The controls are local objects with a Qt parent. They are declared after the form and so are
    // destroyed before it, which keeps the parent from deleting them.
    TRTFLabel introduction(client, QStringLiteral("RTFLabel1"), {8, 0, 476, 112});
    introduction.SetRichText(Introduction);
    TBevel raised(client, QStringLiteral("Bevel1"), {8, 118, 230, 62}, TBevelStyle::bsRaised);
    TBevel lowered(client, QStringLiteral("Bevel2"), {248, 118, 236, 62}, TBevelStyle::bsLowered);
    TLabel heading(client, QStringLiteral("Label1"), {16, 124, 0, 0}, QStringLiteral("Оценка"), label10);
    TStaticText grade(client, QStringLiteral("StaticText1"), {40, 146, 25, 25}, cell12);
    grade.setText(QStringLiteral("5"));
    TStaticText empty(client, QStringLiteral("StaticText2"), {72, 146, 25, 25}, cell12);
    TButton lesson(client, QStringLiteral("Button1"), {120, 146, 75, 25}, QStringLiteral("LEN( )"));
    TLabel averageLabel(client, QStringLiteral("Label4"), {256, 124, 0, 0}, QStringLiteral("Средняя оценка равна  "), average14);
    TStaticText average(client, QStringLiteral("StaticText10"), {400, 152, 57, 25}, maroon14);
    average.setText(QStringLiteral("4,5"));
    TEdit answer(client, QStringLiteral("Edit1"), {256, 152, 121, 24}, label10);
    answer.setText(QStringLiteral("LEFT$(A$, 3)"));
    TPanel panel(client, QStringLiteral("Panel1"), {8, 186, 281, 52}, TBevelStyle::bsLowered, TBevelStyle::bsRaised);
    // Children of the panel are placed relative to it: (8, 6) inside a panel at (8, 186) is (16,
    // 192) in the client area.
    TImage icon(&panel, QStringLiteral("ProgramIcon"), {8, 6, 48, 40}, Picture());
    TLabel product(&panel, QStringLiteral("ProductName"), {72, 10, 0, 0}, QStringLiteral("Product Name: Lintaro"), TFont{});
    TLabel version(&panel, QStringLiteral("Version"), {72, 28, 0, 0}, QStringLiteral("Version: 1.0"), TFont{});
    TButton ok(client, QStringLiteral("OKButton"), {400, 200, 75, 25}, QStringLiteral("OK"));
    ok.SetDefault(true);
    TStatusBar status(client, QStringLiteral("StatusBar1"), {0, 243, 492, 19});

    form.Show();
    // No event loop runs here, so the pending show and layout events are handled by hand before
    // the picture is taken.
    QCoreApplication::processEvents();
    // Renders the form and its children without the window frame, so the picture does not depend
    // on a window manager.
    const QImage picture = form.grab().toImage();
    // Qt picks the image format from the file's suffix; an unknown suffix fails here just like a
    // path that cannot be written.
    if (!picture.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    // These are device pixels: with a scale factor of 2, the width of 492 is reported as 984.
    std::printf("%s: %dx%d\n", qPrintable(file), picture.width(), picture.height());
    return 0;
}
