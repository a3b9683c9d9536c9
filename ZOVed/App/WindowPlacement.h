#pragma once
// Where the main window goes on a screen, apart from any widget. The window keeps its one size
// on every screen; on a screen narrower or lower than the window it starts at the top-left of
// the space the screen gives windows, and its title bar's buttons move in from the window's right
// edge to the right edge of that space, so they can always be reached.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ZOVed {

// The top-left corner of a window of `size`: centred in `available` (the screen's space for
// windows), but never left of it or above it.
QPoint PlacedTopLeft(QSize size, const QRect& available);

// The width of the part of the window `frame` (in screen coordinates) that lies left of the
// right edge of `available`: its whole width when it fits, and never less than `least`.
int WidthOnScreen(const QRect& frame, const QRect& available, int least);

} // namespace ZOVed
