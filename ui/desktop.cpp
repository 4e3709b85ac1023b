#include "ui/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zq::ui {

QPoint CentredOnDesktop(const QWidget* window, const QSize& outer) {
  const QScreen* desktop = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!desktop) return {0, 0};
  const QRect area = desktop->virtualGeometry();
  return {std::max(0, area.x() + (area.width() - outer.width()) / 2),
          std::max(0, area.y() + (area.height() - outer.height()) / 2)};
}

}  // namespace zq::ui
