#pragma once
// The splash window's progress bar: a coloured bar in a thick white border, its percentage in
// white type.
#include <QWidget>

namespace ZOVed {

class TPercentProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TPercentProgressBar(QWidget* parent = nullptr);

    int Position() const { return position_; }
    void SetPosition(int position);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int position_ = 0;
};

} // namespace ZOVed
