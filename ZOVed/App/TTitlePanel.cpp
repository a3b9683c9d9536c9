/*
 * Paints the caption centred on the title bar colour and moves the window when the user drags it.
 * It first hands the move to the window system through startSystemMove, and only when that is
 * refused does it follow the mouse itself from press to release.
 */
#include "ZOVed/App/TTitlePanel.h"

#include "ZOVed/App/ProgramLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace ZOVed {

TTitlePanel::TTitlePanel(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption)
{
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ProgramLook::kTitleBar);
    setPalette(colours);
    setFont(ProgramLook::TitleFont(21));
}

void TTitlePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(ProgramLook::kTitleText);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, caption_);
}

void TTitlePanel::mousePressEvent(QMouseEvent* event)
{
    QWindow* window = this->window()->windowHandle();
    // Without a native window there is nothing to move. When startSystemMove succeeds, the window
    // system runs the whole drag.
    if (window == nullptr || window->startSystemMove()) {
        return;
    }
    // No window manager to hand the move to (a bare X server): follow the mouse ourselves.
    draggingByHand_ = true;
    // For a press at (500, 300) on a window at (400, 280), the offset is (100, 20), so the window
    // follows the cursor without jumping.
    grabOffset_ = event->globalPosition().toPoint() - this->window()->pos();
}

void TTitlePanel::mouseMoveEvent(QMouseEvent* event)
{
    if (draggingByHand_) {
        this->window()->move(event->globalPosition().toPoint() - grabOffset_);
    }
}

void TTitlePanel::mouseReleaseEvent(QMouseEvent*)
{
    draggingByHand_ = false;
}

} // namespace ZOVed
