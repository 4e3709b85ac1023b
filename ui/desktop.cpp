#include "ui/desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/help.h"

namespace zq::ui {

QPoint CentredOnDesktop(const QWidget* window, const QSize& outer) {
  const QScreen* desktop = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!desktop) return {0, 0};
  const QRect area = desktop->availableGeometry();
  return {area.x() + std::max(0, (area.width() - outer.width()) / 2),
          area.y() + std::max(0, (area.height() - outer.height()) / 2)};
}

QPoint PlacedOver(const QRect& over, const QSize& outer, const QRect& available) {
  const auto fit = [](int start, int size, int area_start, int area_size) {
    // The far edge first, so that a window larger than the area keeps its near edge in view.
    start = std::min(start, area_start + area_size - size);
    return std::max(start, area_start);
  };
  return {fit(over.x() + (over.width() - outer.width()) / 2, outer.width(), available.x(), available.width()),
          fit(over.y() + (over.height() - outer.height()) / 2, outer.height(), available.y(), available.height())};
}

void PlaceOver(QWidget* window, const QWidget* owner) {
  if (!owner && MainWindowWidget() && MainWindowWidget()->isVisible()) owner = MainWindowWidget();
  if (!owner) owner = QApplication::activeWindow();
  if (owner) owner = owner->window();
  if (owner == window) owner = nullptr;
  const QScreen* screen = owner && owner->screen() ? owner->screen() : window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();

  // A window not shown yet has no frame; the owner's tells how wide one is.
  const QSize frame = owner && owner->isVisible() ? owner->frameGeometry().size() - owner->size() : QSize(0, 0);
  // The size it will show with: its layout's minimum may still enlarge it.
  if (QLayout* layout = window->layout()) layout->activate();
  if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  const QSize room = available.size() - frame;
  if (window->minimumSize() != window->maximumSize() &&
      (window->width() > room.width() || window->height() > room.height()))
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
  const QRect over = owner ? owner->frameGeometry() : available;
  window->move(PlacedOver(over, window->size() + frame, available));
}

QPoint KeptOnScreen(const QPoint& corner, const QSize& frame, int title, const QList<QRect>& areas,
                    const QRect& home) {
  const QPoint top(corner.x() + frame.width() / 2, corner.y());
  const QPoint bottom = top + QPoint(0, std::max(1, title) - 1);
  QRect area;
  for (const QRect& a : areas)
    if (a.contains(top) && a.contains(bottom)) {
      area = a;
      break;
    }
  if (area.isEmpty()) {
    const QRect frame_rect(corner, frame);
    qint64 most = 0;
    for (const QRect& a : areas) {
      const QRect common = a.intersected(frame_rect);
      const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
      if (overlap > most) {
        most = overlap;
        area = a;
      }
    }
  }
  if (area.isEmpty()) area = home;
  if (area.isEmpty()) return corner;
  // Right and bottom first, so that the left and top edges win.
  const int x = std::max(area.left(), std::min(corner.x(), area.right() + 1 - frame.width()));
  const int y = std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - frame.height()));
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
