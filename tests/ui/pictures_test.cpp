// The pictures the windows show: the trash can, the design picture, the icons.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "ui/pictures.h"

namespace zq::ui {
namespace {

TEST(Pictures, TrashPicturesAreTwentyFiveByThirtyTwoPaletteImagesOnWhite) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    const QImage picture = TrashPicture(index);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(25, 32));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(picture.colorCount(), 256);
    // A white margin all round, the can inside it.
    for (int x = 0; x < 25; ++x) {
      EXPECT_EQ(picture.pixel(x, 0), qRgb(255, 255, 255));
      EXPECT_EQ(picture.pixel(x, 31), qRgb(255, 255, 255));
    }
    EXPECT_EQ(picture.pixel(11, 20), qRgb(230, 230, 250));  // lavender body
    EXPECT_EQ(picture.pixel(12, 30), qRgb(0, 0, 0));        // black bottom
  }
  // The full can bulges where the empty one is straight.
  EXPECT_EQ(TrashPicture(0).pixel(1, 20), qRgb(255, 255, 255));
  EXPECT_EQ(TrashPicture(1).pixel(1, 20), qRgb(0, 0, 0));
  EXPECT_TRUE(TrashPicture(2).isNull());
}

TEST(Pictures, DesignPictureAndIcons) {
  const QImage design = DesignPicture();
  EXPECT_EQ(design.size(), QSize(32, 32));
  EXPECT_LE(design.colorCount(), 16);
  EXPECT_GT(design.colorCount(), 0);
  EXPECT_EQ(design.pixel(0, 20), qRgb(255, 255, 255));  // one pixel from the left edge
  EXPECT_EQ(design.pixel(1, 7), qRgb(0, 0, 0));
  EXPECT_EQ(design.pixel(11, 20), qRgb(192, 192, 192));  // silver body

  for (const QIcon& icon : {ApplicationIcon(), SetupIcon()}) {
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(0, 31), qRgb(255, 255, 0));  // yellow ground
  }
  EXPECT_NE(ApplicationIcon().pixmap(32, 32).toImage(), SetupIcon().pixmap(32, 32).toImage());
}

// The theme's icon files, which the window icon is made of: one picture per
// size, each yellow with black letters and no blur. Made from the vectors, 32
// px is the drawing itself and the larger sizes are its pixels as blocks.
TEST(Pictures, ApplicationIconHasEveryThemeSizeSharp) {
  const QIcon icon = ApplicationIcon();
  const QImage drawing = QImage(QStringLiteral(":/zipquillon.png")).convertToFormat(QImage::Format_RGB32);
  for (int size : kApplicationIconSizes) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(size, size));
    int ink = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const QRgb pixel = image.pixel(x, y);
        ASSERT_TRUE(pixel == qRgb(255, 255, 0) || pixel == qRgb(0, 0, 0)) << x << "," << y;
        ink += pixel == qRgb(0, 0, 0);
      }
    EXPECT_GT(ink, size * size / 8);
    EXPECT_LT(ink, size * size / 2);
    if (size % 32 == 0) {
      EXPECT_EQ(image, drawing.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
  }
}

}  // namespace
}  // namespace zq::ui
