#include "ui/pictures.h"

#include <QPixmap>

namespace zq::ui {

namespace {

// A 32 x 32 picture at the sizes a denser screen asks for, each pixel made a
// block of whole pixels (1.5 times: blocks of one and two), never smoothed.
QIcon SharpIcon(const QString& resource) {
  const QImage picture = QImage(resource).convertToFormat(QImage::Format_ARGB32);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(picture));
  for (int halves : {3, 4, 5, 6, 8}) {
    const QSize size = picture.size() * halves / 2;
    icon.addPixmap(QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  }
  return icon;
}

}  // namespace

QImage TrashPicture(int index) {
  switch (index) {
    case 0:
      return QImage(QStringLiteral(":/LEEG.bmp"));
    case 1:
      return QImage(QStringLiteral(":/VOL.bmp"));
    default:
      return QImage();
  }
}

QImage DesignPicture() {
  return QImage(QStringLiteral(":/design.bmp"));
}

// The files the desktop's icon theme gets, one per size: a window shows the
// same picture as the menu.
QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : kApplicationIconSizes)
    icon.addFile(QStringLiteral(":/icons/%1/zipquillon.png").arg(size), QSize(size, size));
  return icon;
}

QIcon SetupIcon() { return SharpIcon(QStringLiteral(":/setup.png")); }

}  // namespace zq::ui
