// Writes the program's icon as a PNG of a given size, each source pixel
// repeated as a square block, so every size shows exactly the same picture.
//
//   lintaro_export_icon SIZE OUTPUT.png

#include <QImage>
#include <QString>
#include <cstdio>

#include "ui/program_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QImage picture(lintaro::ui::ProgramIconXpm());
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[1]).toInt(&isNumber);
    if (picture.isNull() || !isNumber || size <= 0 || size % picture.width() != 0) {
        std::fprintf(stderr, "%s: size must be a multiple of %d\n", argv[0], picture.width());
        return 2;
    }
    const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32)
                              .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
