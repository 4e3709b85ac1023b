#pragma once
#include <QPoint>
#include <QSize>

class QWidget;

namespace zq::ui {

// Where a window of `outer` size stands centred on the desktop (the virtual
// desktop of its screen); negative coordinates become 0.
QPoint CentredOnDesktop(const QWidget* window, const QSize& outer);

}  // namespace zq::ui
