#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "ui/program_icon.h"

namespace {

// The picture's pixels that destination pixel `at` of a rendering `size` wide
// may show: those its area overlaps, [first, last].
std::pair<int, int> CoveredSource(int at, int size, int sourceSize) {
    const int first = at * sourceSize / size;
    const int last = ((at + 1) * sourceSize + size - 1) / size - 1;
    return {first, last};
}

// Every icon file the build renders for the icon theme must show the program's
// own picture unsmoothed: each of its pixels is exactly one of the picture's
// pixels under it (no blended colour, no shift), which for the whole multiples
// of 32 means each picture pixel repeated as a square block.
TEST(IconFiles, EverySizeShowsTheProgramPictureUnsmoothed) {
    const QImage picture = QImage(lintaro::ui::ProgramIconXpm()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(32, 32));

    const QDir folder(QStringLiteral(LINTARO_ICON_DIR));
    const QStringList sizes = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const char* required : {"16x16", "32x32", "48x48", "256x256"})
        ASSERT_TRUE(sizes.contains(QLatin1String(required))) << required << " missing from " << sizes.join(' ').toStdString();

    for (const QString& size : sizes) {
        SCOPED_TRACE(size.toStdString());
        const QImage icon = QImage(folder.filePath(size + QStringLiteral("/lintaro.png")))
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull());
        ASSERT_EQ(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), size);
        int wrong = 0;
        for (int y = 0; y < icon.height(); ++y) {
            const auto [top, bottom] = CoveredSource(y, icon.height(), picture.height());
            for (int x = 0; x < icon.width(); ++x) {
                const auto [left, right] = CoveredSource(x, icon.width(), picture.width());
                bool found = false;
                for (int sy = top; sy <= bottom && !found; ++sy)
                    for (int sx = left; sx <= right && !found; ++sx) found = icon.pixel(x, y) == picture.pixel(sx, sy);
                wrong += !found;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that are none of the picture's pixels beneath them";
    }
}

}  // namespace
