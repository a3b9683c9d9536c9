#pragma once
// The main window's title bar: paints its caption centred and lets the user drag the frameless
// window by it with any mouse button.
#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace ZOVed {

class TTitlePanel : public QWidget {
    Q_OBJECT
public:
    explicit TTitlePanel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    // Set while the window is dragged by hand, where the window system cannot move it itself.
    bool draggingByHand_ = false;
    QPoint grabOffset_;
};

} // namespace ZOVed
