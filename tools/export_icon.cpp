// Writes the program's icon as a PNG of a given size by nearest-neighbour
// sampling: every pixel of the file is one pixel of the 32 x 32 picture, so no
// size blends colours, and the whole multiples repeat each pixel as a square.
//
//   lintaro_export_icon SIZE OUTPUT.png

#include <QImage>
#include <QString>
#include <cstdio>

#include "ui/program_icon.h"

namespace {

// The source pixel whose area holds the centre of destination pixel `at`.
int NearestSource(int at, int size, int sourceSize) { return (2 * at + 1) * sourceSize / (2 * size); }

QImage Resampled(const QImage& picture, int size) {
    QImage result(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        const int sourceY = NearestSource(y, size, picture.height());
        for (int x = 0; x < size; ++x)
            result.setPixel(x, y, picture.pixel(NearestSource(x, size, picture.width()), sourceY));
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QImage picture = QImage(lintaro::ui::ProgramIconXpm()).convertToFormat(QImage::Format_ARGB32);
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[1]).toInt(&isNumber);
    if (picture.isNull() || !isNumber || size <= 0 || size > 1024) {
        std::fprintf(stderr, "%s: SIZE must be a number of pixels from 1 to 1024\n", argv[0]);
        return 2;
    }
    // Compression level 9 and no text chunks keep the files small and the same from build to build.
    if (!Resampled(picture, size).save(QString::fromLocal8Bit(argv[2]), "PNG", 0)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
