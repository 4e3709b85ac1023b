#include "ui/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace zq::ui {

QPoint CentredOnDesktop(const QWidget* window, const QSize& outer) {
  const QScreen* desktop = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!desktop) return {0, 0};
  const QRect area = desktop->virtualGeometry();
  return {std::max(0, area.x() + (area.width() - outer.width()) / 2),
          std::max(0, area.y() + (area.height() - outer.height()) / 2)};
}

QPoint KeptOnScreen(const QPoint& corner, const QSize& frame, int title, const QList<QRect>& areas,
                    const QRect& home) {
  const QPoint top(corner.x() + frame.width() / 2, corner.y());
  const QPoint bottom = top + QPoint(0, std::max(1, title) - 1);
  for (const QRect& area : areas)
    if (area.contains(top) && area.contains(bottom)) return corner;
  if (home.isEmpty()) return corner;
  // Right and bottom first, so that the left and top edges win.
  const int x = std::max(home.left(), std::min(corner.x(), home.right() + 1 - frame.width()));
  const int y = std::max(home.top(), std::min(corner.y(), home.bottom() + 1 - frame.height()));
  return {x, y};
}

QPoint KeptOnScreen(const QWidget* window, const QPoint& corner) {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  const QScreen* home = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  // The window manager's title bar once the window is framed; until then the style's guess.
  // The window's own frame margins: the widget's may be kept from before the window was framed.
  const QMargins margins = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
  QSize frame = window->size().grownBy(margins);
  int title = margins.top();
  if (title <= 0) {
    title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    frame += QSize(0, title);
  }
  return KeptOnScreen(corner, frame, title, areas, home ? home->availableGeometry() : QRect());
}

}  // namespace zq::ui
