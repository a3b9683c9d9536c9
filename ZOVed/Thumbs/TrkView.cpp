/*
 * ColumnCount and LeftMargin fix the layout from the viewport width, and CellRect and PositionAt
 * convert between positions and viewport pixels. paintEvent walks only the rows the scroll value
 * exposes. Any change of the scroll value reaches scrollContentsBy, which refreshes ViewIdx and
 * the hot cell, so the worker and the hover highlight follow wheel glides, keys and clicks alike.
 * Selection holds item values, while hot_, anchor_ and current_ are positions into Items.
 */
#include "ZOVed/Thumbs/TrkView.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

namespace ZOVed {

TrkView::TrkView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    wheelScroll_.setDuration(140);
    wheelScroll_.setEasingCurve(QEasingCurve::OutCubic);
    // Each animation frame sets the scroll bar, which scrolls the contents through
    // scrollContentsBy.
    connect(&wheelScroll_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
}

int TrkView::ColumnCount() const
{
    // Integer division: a 350-pixel viewport with 100-pixel cells gives 3 columns; a viewport
    // narrower than one cell still gets one, and the inner max keeps a zero CellWidth from
    // dividing by zero.
    return std::max(1, viewport()->width() / std::max(1, CellWidth));
}

// Space left over beside the columns is split evenly on both sides, so the grid stays centred.
int TrkView::LeftMargin() const
{
    // With 350 pixels and 3 columns of 100, 25 pixels go to each side; a column wider than the
    // viewport gives 0, not a negative margin.
    return std::max(0, (viewport()->width() - ColumnCount() * CellWidth) / 2);
}

void TrkView::UpdateScrollRange()
{
    const int columns = ColumnCount();
    // Rows round up: 10 items in 3 columns take 4 rows.
    const auto rows = static_cast<int>((Items.count() + columns - 1) / columns);
    QScrollBar* bar = verticalScrollBar();
    // The maximum is the content height beyond one viewport: 4 rows of 100 in a 250-pixel viewport
    // give 150; shorter content gives 0 and no scrolling.
    bar->setRange(0, std::max(0, rows * CellHeight - viewport()->height()));
    bar->setPageStep(viewport()->height());
    // A wheel notch (three steps) moves by most of a row, which reads as smooth, not jumpy.
    bar->setSingleStep(std::max(1, CellHeight / 4));
}

void TrkView::UpdateViewIdx()
{
    const int columns = ColumnCount();
    ViewColumns = columns;
    // A partly shown row counts: a 250-pixel viewport with 100-pixel cells gives 3 rows.
    ViewRows = (viewport()->height() + CellHeight - 1) / std::max(1, CellHeight);
    // The first position of the topmost row the scroll value touches: value 150 with 3 columns
    // gives row 1, position 3.
    ViewIdx = Items.isEmpty() ? -1 : verticalScrollBar()->value() / std::max(1, CellHeight) * columns;
}

void TrkView::CalcView(bool Reset)
{
    // The glide is stopped so an animation aimed at the old range cannot move the view after the
    // layout changes.
    wheelScroll_.stop();
    UpdateScrollRange();
    if (Reset) {
        verticalScrollBar()->setValue(0);
    }
    UpdateViewIdx();
    RefreshHot();
    viewport()->update();
}

void TrkView::SetAtTop(int /*group*/, int index)
{
    if (index < 0 || index >= Items.count()) {
        return;
    }
    // The scroll bar clamps to its range, so a cell in the last rows may stay below the first
    // visible row; ViewIdx is refreshed even when the value did not change.
    verticalScrollBar()->setValue(index / ColumnCount() * CellHeight);
    UpdateViewIdx();
}

void TrkView::Clear()
{
    Items.clear();
    Selection.clear();
    // Positions are reset because they would point past the now empty Items.
    hot_ = anchor_ = current_ = -1;
    CalcView(true);
}

void TrkView::SelectAll(bool Inverted)
{
    if (!Inverted) {
        Selection = Items;
    } else {
        // A set makes each membership check constant time; the result keeps the order of Items.
        const QSet<int> selected(Selection.cbegin(), Selection.cend());
        QList<int> inverted;
        for (const int value : std::as_const(Items)) {
            if (!selected.contains(value)) {
                inverted.append(value);
            }
        }
        Selection = inverted;
    }
    viewport()->update();
    RaiseSelecting();
}

void TrkView::Invalidate()
{
    viewport()->update();
}

bool TrkView::Focused() const
{
    return hasFocus();
}

int TrkView::PositionAt(const QPoint& point) const
{
    const int x = point.x() - LeftMargin();
    // The point is moved into content coordinates: x from the first column, y by the scroll
    // offset.
    const int y = point.y() + verticalScrollBar()->value();
    if (x < 0 || y < 0) {
        return -1;
    }
    const int column = x / CellWidth;
    // A point in the right margin lies outside every column.
    if (column >= ColumnCount()) {
        return -1;
    }
    const int position = y / CellHeight * ColumnCount() + column;
    // A point beyond the last item in a partial last row gives -1.
    return position < Items.count() ? position : -1;
}

QRect TrkView::CellRect(int position) const
{
    const int columns = ColumnCount();
    return {LeftMargin() + position % columns * CellWidth,
            position / columns * CellHeight - verticalScrollBar()->value(), CellWidth, CellHeight};
}

void TrkView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The viewport is marked opaque and fills no background itself, so the exposed area is filled
    // here before any cell is painted.
    painter.fillRect(event->rect(), palette().base());
    if (Items.isEmpty() || !OnCellPaint) {
        return;
    }
    const int columns = ColumnCount();
    const int top = verticalScrollBar()->value();
    // Only rows from the one at the scroll value to the one at the viewport's last pixel are
    // visited: value 150, height 250 and 100-pixel cells give rows 1 to 3.
    const int firstRow = top / CellHeight;
    const int lastRow = (top + viewport()->height() - 1) / CellHeight;
    const auto end = std::min(static_cast<qsizetype>((lastRow + 1) * columns), Items.count());
    const QSet<int> selected(Selection.cbegin(), Selection.cend());
    painter.setFont(font());
    for (int position = firstRow * columns; position < end; ++position) {
        const QRect rect = CellRect(position);
        if (!rect.intersects(event->rect())) {
            continue;
        }
        const int value = Items[position];
        const bool isSelected = selected.contains(value);
        const bool isHot = position == hot_;
        const TsvItemState state = isSelected ? (isHot ? svHotSelected : svSelected) : (isHot ? svHot : svNormal);
        painter.save();
        // The clip keeps the callback inside its cell, and save and restore keep its pen, brush
        // and clip from reaching the next cell.
        painter.setClipRect(rect);
        OnCellPaint(painter, rect, position, value, state);
        painter.restore();
    }
}

void TrkView::resizeEvent(QResizeEvent* event)
{
    // Column and row counts depend on the viewport's size, so the scroll range and the figures the
    // worker reads are recomputed.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
    UpdateViewIdx();
}

void TrkView::scrollContentsBy(int /*dx*/, int dy)
{
    UpdateViewIdx();
    // Existing pixels are shifted by dy and only the exposed strip is repainted; RefreshHot then
    // moves the highlight to the cell now under a resting cursor.
    viewport()->scroll(0, dy);
    RefreshHot();
}

// A mouse wheel moves by notches; gliding over them reads better than jumping. Touchpads
// already scroll pixel by pixel and go straight through.
void TrkView::wheelEvent(QWheelEvent* event)
{
    if (!event->pixelDelta().isNull() || event->angleDelta().y() == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // While a glide runs, a new notch adds to where that glide was heading, so quick notches add
    // up instead of being lost.
    const int from = wheelScroll_.state() == QAbstractAnimation::Running ? wheelScroll_.endValue().toInt() : bar->value();
    // 120 units make one notch: one notch with 3 wheel lines and a single step of 25 moves 75
    // pixels; a positive delta scrolls up, hence from minus distance.
    const int distance = event->angleDelta().y() * QApplication::wheelScrollLines() * bar->singleStep() / 120;
    const int target = std::clamp(from - distance, bar->minimum(), bar->maximum());
    wheelScroll_.stop();
    // The new glide starts from the bar's present value, so the view does not jump back.
    wheelScroll_.setStartValue(bar->value());
    wheelScroll_.setEndValue(target);
    wheelScroll_.start();
    event->accept();
}

void TrkView::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown) {
        OnMouseDown();
    }
    setFocus(Qt::MouseFocusReason);
    if (!CellSelect) {
        return;
    }
    const int position = PositionAt(event->position().toPoint());
    // Another button than the left one keeps a selection it lands in, as a context click does.
    if (event->button() != Qt::LeftButton && position >= 0 && Selection.contains(Items[position])) {
        return;
    }
    SelectPosition(position, event->modifiers());
}

void TrkView::mouseMoveEvent(QMouseEvent* event)
{
    SetHot(PositionAt(event->position().toPoint()));
}

void TrkView::leaveEvent(QEvent* event)
{
    SetHot(-1);
    QAbstractScrollArea::leaveEvent(event);
}

void TrkView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll) && MultipleSelection) {
        SelectAll(false);
        return;
    }
    const int columns = ColumnCount();
    // Page keys move one row less than the visible rows, keeping a row of context: 3 rows of 4
    // columns move 8 cells.
    const int pageCells = std::max(1, ViewRows - 1) * columns;
    int target = current_ < 0 ? 0 : current_;
    switch (event->key()) {
    case Qt::Key_Left: target -= 1; break;
    case Qt::Key_Right: target += 1; break;
    case Qt::Key_Up: target -= columns; break;
    case Qt::Key_Down: target += columns; break;
    case Qt::Key_PageUp: target -= pageCells; break;
    case Qt::Key_PageDown: target += pageCells; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = static_cast<int>(Items.count()) - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // A navigation key is consumed even when there is nothing to select.
    if (Items.isEmpty() || !CellSelect) {
        return;
    }
    target = std::clamp(target, 0, static_cast<int>(Items.count()) - 1);
    EnsureVisible(target);
    // Only Shift is passed on, so Ctrl with an arrow key replaces the selection instead of
    // toggling.
    SelectPosition(target, event->modifiers() & Qt::ShiftModifier);
}

void TrkView::SelectPosition(int position, Qt::KeyboardModifiers modifiers)
{
    // Extending needs an anchor; without one a Shift click acts as a plain click.
    const bool toggle = MultipleSelection && (modifiers & Qt::ControlModifier);
    const bool extend = MultipleSelection && (modifiers & Qt::ShiftModifier) && anchor_ >= 0;
    if (position < 0) {
        // A click on empty space clears the selection unless Ctrl or Shift is held; an already
        // empty selection raises no event.
        if (toggle || extend || Selection.isEmpty()) {
            return;
        }
        Selection.clear();
    } else if (toggle) {
        // Ctrl removes the value if it is selected, otherwise appends it, and the clicked cell
        // becomes the anchor.
        if (!Selection.removeOne(Items[position])) {
            Selection.append(Items[position]);
        }
        anchor_ = position;
    } else if (extend) {
        // The run from anchor to position is rebuilt in either direction and the anchor kept:
        // anchor 5, position 2 selects 5, 4, 3, 2.
        Selection.clear();
        const int direction = position >= anchor_ ? 1 : -1;
        for (int at = anchor_; at != position + direction; at += direction) {
            Selection.append(Items[at]);
        }
    } else {
        Selection = {Items[position]};
        anchor_ = position;
    }
    // After a click on empty space that cleared the selection this is -1, so the next arrow key
    // starts from the first cell.
    current_ = position;
    viewport()->update();
    RaiseSelecting();
}

void TrkView::EnsureVisible(int position)
{
    const QRect rect = CellRect(position);
    QScrollBar* bar = verticalScrollBar();
    // Scrolls only as far as needed to show the cell's top or bottom edge; bottom() is the last
    // pixel row, hence the +1.
    if (rect.top() < 0) {
        bar->setValue(bar->value() + rect.top());
    } else if (rect.bottom() >= viewport()->height()) {
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
    }
}

void TrkView::SetHot(int position)
{
    // Only the old and new hot cells are repainted.
    if (position == hot_) {
        return;
    }
    if (hot_ >= 0) {
        viewport()->update(CellRect(hot_));
    }
    hot_ = position;
    if (hot_ >= 0) {
        viewport()->update(CellRect(hot_));
    }
}

// The cell under a resting mouse changes when the cells move beneath it.
void TrkView::RefreshHot()
{
    // The global cursor position is read because no mouse event comes with a scroll or relayout.
    SetHot(viewport()->underMouse() ? PositionAt(viewport()->mapFromGlobal(QCursor::pos())) : -1);
}

void TrkView::RaiseSelecting()
{
    if (OnSelecting) {
        OnSelecting(static_cast<int>(Selection.count()));
    }
}

} // namespace ZOVed
