#pragma once
// The page control: its tabs on the left, tall (120 x 220), each with a large picture above a
// caption that reads left to right.
#include <QTabWidget>

namespace ZOVed {

class TSidePageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TSidePageControl(QWidget* parent = nullptr);
};

} // namespace ZOVed
