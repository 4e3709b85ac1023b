#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zq::ui {

// Where a window of `outer` size stands centred on the desktop (the virtual
// desktop of its screen); negative coordinates become 0.
QPoint CentredOnDesktop(const QWidget* window, const QSize& outer);

// Where a window of `outer` size (its frame) stands centred over the frame
// `over`, moved as little as it takes to lie wholly inside `available`; one
// larger than the area starts at the area's top-left corner.
QPoint PlacedOver(const QRect& over, const QSize& outer, const QRect& available);

// Puts a window that is about to open over `owner` (when null, the main
// window while it is shown, else the active window), wholly inside the available area of the owner's screen: a window
// that can be resized is made small enough to fit first. Its frame is taken
// to be as wide as the owner's.
void PlaceOver(QWidget* window, const QWidget* owner);

}  // namespace zq::ui
