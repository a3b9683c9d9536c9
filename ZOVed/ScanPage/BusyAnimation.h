#pragma once
// The moving picture the scan page shows while the device is backed up and scanned: a handheld
// with a light sweeping over its screen, ringed by a turning arc. It animates only while shown.
#include <QTimer>
#include <QWidget>

namespace ZOVed {

class BusyAnimation : public QWidget {
public:
    explicit BusyAnimation(QWidget* parent);

    QSize sizeHint() const override { return {300, 300}; }
    bool IsAnimating() const { return ticker_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PaintRing(QPainter& painter, const QRectF& ring) const;
    void PaintDevice(QPainter& painter, const QRectF& body) const;

    QTimer ticker_;
    int frame_ = 0;
};

} // namespace ZOVed
