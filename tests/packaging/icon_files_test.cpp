#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "ui/program_icon.h"

namespace {

// Every icon file the build renders for the icon theme must be the program's
// own picture, each of its pixels repeated as a whole square block.
TEST(IconFiles, EverySizeRepeatsTheProgramPictureExactly) {
    const QImage picture = QImage(lintaro::ui::ProgramIconXpm()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(32, 32));

    const QDir folder(QStringLiteral(LINTARO_ICON_DIR));
    const QStringList sizes = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_TRUE(sizes.contains(QStringLiteral("32x32"))) << sizes.join(' ').toStdString();
    ASSERT_GE(sizes.size(), 2) << "no larger rendering";

    for (const QString& size : sizes) {
        SCOPED_TRACE(size.toStdString());
        const QImage icon = QImage(folder.filePath(size + QStringLiteral("/lintaro.png")))
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull());
        ASSERT_EQ(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), size);
        ASSERT_EQ(icon.width() % picture.width(), 0);
        const int block = icon.width() / picture.width();
        int wrong = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                wrong += icon.pixel(x, y) != picture.pixel(x / block, y / block);
        EXPECT_EQ(wrong, 0) << "pixels that differ from the program picture";
    }
}

}  // namespace
