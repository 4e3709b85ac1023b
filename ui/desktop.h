#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zq::ui {

// Where a window of `outer` size stands centred on the desktop: the
// available area of its screen (centred on a desktop of several screens, it
// would stand across two); one larger than the area starts at its top-left.
QPoint CentredOnDesktop(const QWidget* window, const QSize& outer);

// Where a window of `outer` size (its frame) stands centred over the frame
// `over`, moved as little as it takes to lie wholly inside `available`; one
// larger than the area starts at the area's top-left corner.
QPoint PlacedOver(const QRect& over, const QSize& outer, const QRect& available);

// Puts a window that is about to open over `owner` (when null, the main
// window while it is shown, else the active window), wholly inside the
// available area of the owner's screen: a window that can be resized is made
// small enough to fit first. Its frame is taken to be as wide as the owner's.
void PlaceOver(QWidget* window, const QWidget* owner);

// Where a window's frame of `frame` size stands when asked to stand at
// `corner`: wholly inside one of the `areas`, moved into it by as little as
// will do, its top-left corner kept in when the frame is the larger. The area
// is the one that holds the middle of its title bar (the frame's top `title`
// rows) from top to bottom, else the one the frame overlaps most, else
// `home`. A position stored at one scale and read at another, or on a screen
// since removed, so never leaves a part of the window out of reach.
QPoint KeptOnScreen(const QPoint& corner, const QSize& frame, int title, const QList<QRect>& areas,
                    const QRect& home);
// The same for `window` on this desktop: the screens' available areas, and
// the window's own screen as home.
QPoint KeptOnScreen(const QWidget* window, const QPoint& corner);

}  // namespace zq::ui
