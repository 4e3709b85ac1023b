#include "ui/pictures.h"

// The resource file sits in a static library: nothing references its
// initialiser, so it is pulled in by hand before the first lookup.
static void InitResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(zipquillon);
    return true;
  }();
  (void)done;
}

namespace zq::ui {

QImage TrashPicture(int index) {
  InitResources();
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
  InitResources();
  return QImage(QStringLiteral(":/design.bmp"));
}

QIcon ApplicationIcon() {
  InitResources();
  return QIcon(QStringLiteral(":/zipquillon.png"));
}

QIcon SetupIcon() {
  InitResources();
  return QIcon(QStringLiteral(":/setup.png"));
}

}  // namespace zq::ui
