/*
 * Pure geometry on Qt rectangles for placing the window and measuring how much of it is on screen.
 */
#include "ZOVed/App/WindowPlacement.h"

#include <algorithm>

namespace ZOVed {

QPoint PlacedTopLeft(QSize size, const QRect& available)
{
    const QPoint centred = available.center() - QRect(QPoint(0, 0), size).center();
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

int WidthOnScreen(const QRect& frame, const QRect& available, int least)
{
    const int onScreen = available.right() + 1 - frame.left();
    // With available.right() at 1279 and a frame at left 1000 and 800 wide, 280 is on screen; with
    // least at 300, the result is 300.
    return std::max(std::min(onScreen, frame.width()), std::min(least, frame.width()));
}

} // namespace ZOVed
