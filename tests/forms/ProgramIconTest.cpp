// The program's icon: three images in the icon file, and the window icon
// built from them.

#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "forms/Artwork.h"

namespace {

struct IconImage
{
    int size;
    int bitsPerPixel;  // as the file's directory and the image's own header say
    int maxColours;
};

// 32 x 32 in 16 colours, 16 x 16 in 16 colours, 32 x 32 in 256 colours.
const IconImage Expected[] = {{32, 4, 16}, {16, 4, 16}, {32, 8, 256}};

QImage ImageOfFile(int index)
{
    QImageReader reader(Artwork::IconFile);
    if (!reader.jumpToImage(index))
        return {};
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramIcon, TheIconFileHoldsThreeImagesIn16And256Colours)
{
    Artwork::Init();
    QFile file(Artwork::IconFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const auto word = [&ico](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto dword = [&ico](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };

    ASSERT_GE(ico.size(), 6);
    EXPECT_EQ(word(2), 1) << "an icon, not a cursor";
    ASSERT_EQ(word(4), 3) << "images in the file";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const IconImage &e = Expected[i];
        const int entry = 6 + 16 * i;
        ASSERT_GE(ico.size(), entry + 16);
        EXPECT_EQ(quint8(ico[entry]), e.size);
        EXPECT_EQ(quint8(ico[entry + 1]), e.size);
        EXPECT_EQ(quint8(ico[entry + 2]), e.maxColours < 256 ? e.maxColours : 0);  // colour count, 0 for 256
        EXPECT_EQ(word(entry + 6), e.bitsPerPixel);
        const int bitmap = int(dword(entry + 12));
        ASSERT_GE(ico.size(), bitmap + 16);
        EXPECT_EQ(word(bitmap + 14), e.bitsPerPixel) << "the bitmap's own header";

        // Each pixel drawn or clear, in no more colours than its palette has.
        const QImage image = ImageOfFile(i);
        ASSERT_EQ(image.size(), QSize(e.size, e.size));
        QSet<QRgb> colours;
        int clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                ASSERT_TRUE(qAlpha(pixel) == 0 || qAlpha(pixel) == 255) << x << "," << y;
                if (qAlpha(pixel))
                    colours.insert(pixel);
                else
                    ++clear;
            }
        }
        EXPECT_LE(colours.size(), e.maxColours);
        EXPECT_GT(colours.size(), 4);
        EXPECT_GT(clear, 0);
        if (e.maxColours == 256) {
            EXPECT_GT(colours.size(), 16) << "the 256-colour image uses more than 16";
        }
    }
}

TEST(ProgramIcon, TheWindowIconIsBuiltFromTheThreeImages)
{
    const QIcon icon = Artwork::ProgramIcon();
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), ImageOfFile(1));
    // At 32 x 32 the richer of the two images shows.
    EXPECT_EQ(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), ImageOfFile(2));
    EXPECT_NE(ImageOfFile(0), ImageOfFile(2));
}

}  // namespace
