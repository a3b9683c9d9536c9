#pragma once
// The thumbnail grid: a scroll area of equal cells, one per entry of Items, laid out row by row
// and scrolled smoothly by pixels. It paints no content of its own: every visible cell is handed
// to OnCellPaint. The first visible position and the visible layout are atomics because the
// thumbnail worker reads them from its own thread to put visible cells first.
#include <QAbstractScrollArea>
#include <QList>
#include <QVariantAnimation>

#include <atomic>
#include <functional>

class QPainter;

namespace ZOVed {

enum TsvItemState { svNormal, svSelected, svHot, svHotSelected };

class TrkView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TrkView(QWidget* parent);

    // Cell paint event: painter, cell rectangle, position IdxA, item number Idx, state.
    using CellPaintEvent = std::function<void(QPainter&, const QRect&, int, int, TsvItemState)>;
    CellPaintEvent OnCellPaint;
    std::function<void()> OnMouseDown;          // any button, before the grid acts on it
    std::function<void(int)> OnSelecting;       // the selection changed; the selection count

    QList<int> Items;       // one cell per entry; an entry's value is the Idx its cell paints
    QList<int> Selection;   // values of the selected cells, in selection order
    std::atomic<int> ViewIdx = -1;      // position of the first visible cell; -1 when reset or empty
    std::atomic<int> ViewColumns = 0;   // columns and rows that fit in the visible area
    std::atomic<int> ViewRows = 0;
    int CellWidth = 100;
    int CellHeight = 100;
    bool CellSelect = true;
    bool MultipleSelection = true;

    // Recomputes the layout after the items or the cell size changed; with Reset the view
    // returns to the top.
    void CalcView(bool Reset);
    // Scrolls so that the cell at position index is in the first visible row; group is unused.
    void SetAtTop(int group, int index);
    void Clear();
    // Not Inverted: selects every item; Inverted: selects exactly those that were not selected.
    void SelectAll(bool Inverted);
    void Invalidate();
    bool Focused() const;

    // Position of the cell under a point of the viewport, or -1.
    int PositionAt(const QPoint& point) const;
    // Rectangle of the cell at a position, in viewport coordinates.
    QRect CellRect(int position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int ColumnCount() const;
    int LeftMargin() const;
    void UpdateViewIdx();
    void UpdateScrollRange();
    void SelectPosition(int position, Qt::KeyboardModifiers modifiers);
    void EnsureVisible(int position);
    void SetHot(int position);
    void RefreshHot();
    void RaiseSelecting();

    int hot_ = -1;      // position under the mouse
    int anchor_ = -1;   // where a shift-extended selection starts
    int current_ = -1;  // the keyboard's position
    QVariantAnimation wheelScroll_;  // glides to where the wheel notches point
};

} // namespace ZOVed
