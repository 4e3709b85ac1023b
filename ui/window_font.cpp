/*
 * Gives the application's font with its height set to 11 pixels, replacing any point size.
 */
#include "ui/window_font.h"

#include <QApplication>

namespace zq::ui {

QFont WindowFont() {
  QFont font = QApplication::font();
  font.setPixelSize(11);
  return font;
}

}  // namespace zq::ui
