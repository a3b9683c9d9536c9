/*
 * Draws a busy picture frame by frame: a 33 ms timer, running only while the widget is shown,
 * bumps a frame counter and asks for a repaint, and each paint derives every moving part from that
 * counter alone. The ring's arc turns one step per frame, and the handheld's band of light follows
 * a cosine, so it slows near the screen's top and bottom. Hiding stops the timer but keeps the
 * count, so showing the widget again resumes where it stopped.
 */
#include "ZOVed/ScanPage/BusyAnimation.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ZOVed {

namespace {

constexpr int kFrameMillis = 33;
constexpr int kFramesPerTurn = 90;    // the arc turns once in three seconds
constexpr int kFramesPerSweep = 120;  // the light crosses the screen and back in four
const QColor kAccent(0x3a, 0x92, 0x92);
const QColor kTrack(0xd9, 0xde, 0xe6);
const QColor kBody(0x3c, 0x41, 0x4b);

} // namespace

BusyAnimation::BusyAnimation(QWidget* parent) : QWidget(parent)
{
    // Kept equal to sizeHint, so layouts can neither stretch nor squeeze the picture its
    // proportions are computed for.
    setFixedSize(300, 300);
    ticker_.setInterval(kFrameMillis);
    connect(&ticker_, &QTimer::timeout, this, [this] {
        ++frame_;
        update();
    });
}

void BusyAnimation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Started after the base handler, so IsAnimating is true from here until the next hide.
    ticker_.start();
}

void BusyAnimation::hideEvent(QHideEvent* event)
{
    ticker_.stop();
    QWidget::hideEvent(event);
}

void BusyAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An 18-pixel margin on each side: the fixed 300 by 300 widget gives a 264 by 264 area.
    const QRectF area = QRectF(rect()).adjusted(18, 18, -18, -18);
    PaintRing(painter, area);
    // The body is 36% of the area's width and 62% of its height, here about 95 by 164 pixels,
    // centred in the ring.
    const QSizeF bodySize(area.width() * 0.36, area.height() * 0.62);
    PaintDevice(painter, QRectF(area.center() - QPointF(bodySize.width() / 2, bodySize.height() / 2), bodySize));
}

void BusyAnimation::PaintRing(QPainter& painter, const QRectF& ring) const
{
    // The pen is 4.5% of the ring's width (about 11.9 pixels), and the path is inset by half of it
    // so the stroke stays inside `ring`.
    const double width = ring.width() * 0.045;
    const QRectF path = ring.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(kTrack, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(path);

    // Negative because Qt counts angles counter-clockwise, so the arc turns clockwise; frame 45
    // gives -180 degrees.
    const double angle = -360.0 * (frame_ % kFramesPerTurn) / kFramesPerTurn;
    QConicalGradient tail(path.center(), angle);
    tail.setColorAt(0.0, kAccent);
    tail.setColorAt(0.33, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
    tail.setColorAt(1.0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
    painter.setPen(QPen(QBrush(tail), width, Qt::SolidLine, Qt::RoundCap));
    // drawArc takes sixteenths of a degree; the gradient starts at the same angle, so the arc's
    // leading end is full colour and it fades out over its 120 degrees.
    painter.drawArc(path, static_cast<int>(angle * 16), 120 * 16);
}

void BusyAnimation::PaintDevice(QPainter& painter, const QRectF& body) const
{
    const double radius = body.width() * 0.18;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBody);
    painter.drawRoundedRect(body, radius, radius);

    const double bezel = body.width() * 0.07;
    // Screen: the body less one bezel (7% of its width) on the sides and 2.2 bezels at the top and
    // bottom.
    const QRectF screen = body.adjusted(bezel, bezel * 2.2, -bezel, -bezel * 2.2);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(0xec, 0xf7, 0xf7));
    glass.setColorAt(1, QColor(0xcf, 0xe9, 0xe9));
    painter.setBrush(glass);
    painter.drawRoundedRect(screen, radius * 0.4, radius * 0.4);

    // Rows of "pictures" on the screen, and a band of light sweeping over them.
    painter.setBrush(QColor(0xa6, 0xd5, 0xd5));
    const double cell = screen.width() / 3.0;
    // Rows of three square cells are added while a row's top plus 0.85 of a cell fits the screen's
    // height; the default size gives five rows.
    for (int row = 0; row * cell + cell * 0.85 < screen.height(); ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF tile(screen.left() + column * cell + cell * 0.12, screen.top() + row * cell + cell * 0.12,
                              cell * 0.76, cell * 0.76);
            painter.drawRoundedRect(tile, 3, 3);
        }
    }
    const double phase = (frame_ % kFramesPerSweep) / static_cast<double>(kFramesPerSweep);
    // Travel runs 0, 1, 0 over a sweep: the line is at the screen's top at frame 0 and at its
    // bottom at frame 60.
    const double travel = 0.5 - 0.5 * std::cos(phase * 2 * M_PI);
    const double y = screen.top() + travel * screen.height();
    QLinearGradient light(QPointF(0, y - 18), QPointF(0, y + 18));
    light.setColorAt(0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
    light.setColorAt(0.5, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 150));
    light.setColorAt(1, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
    // The clip keeps the 36-pixel band inside the rounded screen; restore drops the clip and
    // brings back the NoPen set above, so the bar below is drawn without an outline.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(screen, radius * 0.4, radius * 0.4);
    painter.setClipPath(clip);
    painter.fillRect(QRectF(screen.left(), y - 18, screen.width(), 36), light);
    painter.setPen(QPen(kAccent, 2));
    painter.drawLine(QPointF(screen.left(), y), QPointF(screen.right(), y));
    painter.restore();

    // A bar 28% of the body's width, centred, from 0.8 to 1.4 bezels below the body's top, so it
    // sits above the screen, which starts at 2.2 bezels.
    painter.setBrush(QColor(0x60, 0x66, 0x72));
    painter.drawRoundedRect(QRectF(body.center().x() - body.width() * 0.14, body.top() + bezel * 0.8,
                                   body.width() * 0.28, bezel * 0.6),
                            bezel * 0.3, bezel * 0.3);
}

} // namespace ZOVed
