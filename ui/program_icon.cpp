/*
 * Holds the program's picture as XPM text compiled into the program, so no image file is needed at
 * run time. ProgramIconXpm hands out the raw text, from which a QImage can be made, and
 * ProgramIconPixmap gives the decoded picture through Qt's pixmap cache.
 */
#include "ui/program_icon.h"

#include <QPixmapCache>

namespace lintaro::ui {

namespace {

// A monitor with "A$" in yellow on a blue screen.
const char* const ProgramIconData[] = {
    "32 32 10 1",
    ". c None",
    "b c #0000FF",
    "c c #8080FF",
    "d c #808080",
    "g c #C0C0C0",
    "k c #000000",
    "n c #000080",
    "r c #FF0000",
    "w c #FFFFFF",
    "y c #FFFF00",
    "................................",
    ".wwwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    ".wgggggggggggggggggggggggggggdk.",
    ".wgggggggggggggggggggggggggggdk.",
    ".wggnnnnnnnnnnnnnnnnnnnnnnnngdk.",
    ".wggnbbbbbbbbbbbbbbbbbbbbbbcgdk.",
    ".wggnbbbbbbbbbbbbbbbbbbbbbbcgdk.",
    ".wggnbbbbbyyybbbbbbbbybbbbbcgdk.",
    ".wggnbbbbyyyyybbbbbyyyyybbbcgdk.",
    ".wggnbbbbyynyynbbbyynynyybbcgdk.",
    ".wggnbbbyynnbyybbbyynynbnnbcgdk.",
    ".wggnbbbyynbbyynbbbyyyybbbbcgdk.",
    ".wggnbbbyyyyyyynbbbbyyyybbbcgdk.",
    ".wggnbbyyyyyyyyybbbbbynyybbcgdk.",
    ".wggnbbyynnnnnyynbyybynyynbcgdk.",
    ".wggnbbyynbbbbyynbbyyyyynnbcgdk.",
    ".wggnbbyynbbbbyynbbbnynnnbbcgdk.",
    ".wggnbbyynbbbbyynbbbbbnbbbbcgdk.",
    ".wggnbbbnnbbbbbnnbbbbbbbbbbcgdk.",
    ".wggnbbwwwwwbbbbbbbbbbbbbbbcgdk.",
    ".wggncccccccccccccccccccccccgdk.",
    ".wggggggggggggggggggggggrrgggdk.",
    ".wgggggggggggggggggggggggggggdk.",
    ".wddddddddddddddddddddddddddddk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "............dddddddd............",
    "............dddddddd............",
    "........wwwwwwwwwwwwwwww........",
    "........gggggggggggggggg........",
    "........dddddddddddddddd........",
    "................................",
    "................................"
};

}  // namespace

// The header "32 32 10 1" announces 32 columns, 32 rows, 10 colours and 1 character per pixel. Ten
// colour lines and 32 rows of 32 characters must follow, so a new colour also needs the 10 raised.
const char* const* ProgramIconXpm() {
    return ProgramIconData;
}

// Needs a running GUI application, as QPixmap does.
QPixmap ProgramIconPixmap() {
    // Decoded once and shared: the application, the main window and the About
    // box all show it. The cache goes with the application object.
    static const QString key = QStringLiteral("lintaro-program-icon");
    QPixmap picture;
    // The cache may drop entries when it is full, so a miss can also come after the first call;
    // the picture is then decoded and stored again.
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(ProgramIconData);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

}  // namespace lintaro::ui
