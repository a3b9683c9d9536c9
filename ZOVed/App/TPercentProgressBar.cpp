/*
 * Draws a rounded white frame, a pale track inset by kBorderWidth inside it, a filled part whose
 * width follows the position, and the percentage centred over the track. SetPosition stores the
 * clamped value and schedules a repaint.
 */
#include "ZOVed/App/TPercentProgressBar.h"

#include "ZOVed/App/ProgramLook.h"

#include <QPainter>

#include <algorithm>

namespace ZOVed {

namespace {

constexpr int kBorderWidth = 5;

} // namespace

TPercentProgressBar::TPercentProgressBar(QWidget* parent) : QWidget(parent)
{
    setFont(ProgramLook::Font(15, true));
}

void TPercentProgressBar::SetPosition(int position)
{
    // Clamping keeps the filled part inside the track: SetPosition(150) stores 100 and
    // SetPosition(-5) stores 0.
    position_ = std::clamp(position, 0, 100);
    update();
}

void TPercentProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the antialiased edge on pixel centres inside the widget.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(outer, 6, 6);

    const QRectF track = outer.adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    painter.setBrush(QColor(168, 204, 204));
    painter.drawRoundedRect(track, 3, 3);
    if (position_ > 0) {
        QRectF done = track;
        // With a 400-wide track at position 25, the filled part is 100 wide and starts at the
        // track's left edge.
        done.setWidth(track.width() * position_ / 100.0);
        painter.setBrush(ProgramLook::kAccent);
        painter.drawRoundedRect(done, 3, 3);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(track, Qt::AlignCenter, QString::number(position_) + "%");
}

} // namespace ZOVed
