// The thumbnail grid: its layout and first visible position, selection by mouse and keyboard in
// selection order, Select All with its selection event, clearing, and wheel scrolling.
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "ZOVed/Thumbs/TrkView.h"
#include "tests/Support/TestPatience.h"

using namespace ZOVed;

namespace {

// 100 cells of 100 x 120 in a 430 x 370 viewport: 4 columns, 4 rows in view (the last in part).
struct Grid {
    // Builds the grid, then resizes it so the viewport, not the whole widget, is 430 × 370: the
    // frame and scroll bar widths are added to those sizes.
    Grid() : view(nullptr)
    {
        view.CellWidth = 100;
        view.CellHeight = 120;
        for (int i = 0; i < 100; ++i) {
            view.Items.append(i);
        }
        // Records the selection count that each selection event carries.
        view.OnSelecting = [this](int count) { selectionEvents.append(count); };
        view.CalcView(true);
        view.show();
        view.resize(view.width() - view.viewport()->width() + 430, view.height() - view.viewport()->height() + 370);
    }

    void Click(int position, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.CellRect(position).center());
    }

    TrkView view;
    QList<int> selectionEvents;
};

} // namespace

class TrkViewTest : public QObject {
    Q_OBJECT
private slots:
    void LayoutAndFirstVisiblePosition()
    {
        Grid grid;
        QCOMPARE(grid.view.viewport()->width(), 430);
        QCOMPARE(grid.view.ViewColumns.load(), 4);
        QCOMPARE(grid.view.ViewRows.load(), 4);
        QCOMPARE(grid.view.ViewIdx.load(), 0);
        // Row 1, column 1 sits 15 + 100 = 115 across and 120 down; 430 − 4 × 100 = 30 pixels are
        // split over both sides.
        QCOMPARE(grid.view.CellRect(5), QRect(115, 120, 100, 120));  // 15 pixels left over on each side
        QCOMPARE(grid.view.PositionAt(QPoint(120, 130)), 5);
        // A point in the left margin hits no cell.
        QCOMPARE(grid.view.PositionAt(QPoint(5, 130)), -1);

        grid.view.SetAtTop(-1, 42);
        // Position 42 is in row 42 / 4 = 10, whose first position, 40, comes to the top.
        QCOMPARE(grid.view.ViewIdx.load(), 40);
        QCOMPARE(grid.view.CellRect(40).top(), 0);
        grid.view.verticalScrollBar()->setValue(130);  // a pixel scroll into the second row
        // 130 / 120 is row 1, so the first visible position is 4, and the top pixel row of the
        // viewport lies in cell 5.
        QCOMPARE(grid.view.ViewIdx.load(), 4);
        QCOMPARE(grid.view.PositionAt(QPoint(120, 0)), 5);
    }

    void ClicksSelectInSelectionOrder()
    {
        Grid grid;
        grid.Click(5);
        QCOMPARE(grid.view.Selection, QList<int>({5}));
        grid.Click(2, Qt::ControlModifier);
        grid.Click(9, Qt::ControlModifier);
        QCOMPARE(grid.view.Selection, QList<int>({5, 2, 9}));
        grid.Click(5, Qt::ControlModifier);
        QCOMPARE(grid.view.Selection, QList<int>({2, 9}));
        grid.Click(12, Qt::ShiftModifier);  // from the last clicked cell
        // The shift-click replaces the selection with the range from 5, the last clicked cell even
        // though that click deselected it, to 12.
        QCOMPARE(grid.view.Selection, QList<int>({5, 6, 7, 8, 9, 10, 11, 12}));
        // One event per click, carrying the new count: 1, 2 and 3, then 2 after the deselect, then
        // 8 for the range.
        QCOMPARE(grid.selectionEvents, QList<int>({1, 2, 3, 2, 8}));
    }

    void KeysMoveAndExtendTheSelection()
    {
        Grid grid;
        grid.Click(1);
        // Down moves one row of 4 columns, from 1 to 5.
        QTest::keyClick(&grid.view, Qt::Key_Down);
        QCOMPARE(grid.view.Selection, QList<int>({5}));
        QTest::keyClick(&grid.view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(grid.view.Selection, QList<int>({5, 6}));
        QTest::keyClick(&grid.view, Qt::Key_End);
        QCOMPARE(grid.view.Selection, QList<int>({99}));
        // Row 24 (positions 96 to 99) ends at 25 × 120 = 3000; scrolled to 3000 − 370 = 2630, the
        // top row is 2630 / 120 = 21, position 84.
        QCOMPARE(grid.view.ViewIdx.load(), 84);  // the last row came into view at the bottom
    }

    void SelectAllRaisesTheSelectionEventAndClearEmpties()
    {
        Grid grid;
        grid.view.Selection = {3};
        // With true the selection is inverted: {3} becomes the other 99 items.
        grid.view.SelectAll(true);
        QCOMPARE(grid.view.Selection.count(), 99);
        QVERIFY(!grid.view.Selection.contains(3));
        grid.view.SelectAll(false);
        // With false every item is selected, in item order.
        QCOMPARE(grid.view.Selection, grid.view.Items);
        QCOMPARE(grid.selectionEvents, QList<int>({99, 100}));

        grid.view.SetAtTop(-1, 50);
        // Clear after a scroll resets the items, the selection, the first visible position to -1
        // and the scroll bar to 0.
        grid.view.Clear();
        QVERIFY(grid.view.Items.isEmpty());
        QVERIFY(grid.view.Selection.isEmpty());
        QCOMPARE(grid.view.ViewIdx.load(), -1);
        QCOMPARE(grid.view.verticalScrollBar()->value(), 0);
    }

    void AWheelNotchGlidesDownByThreeSteps()
    {
        Grid grid;
        const QPoint at = grid.view.viewport()->rect().center();
        // One notch down: a vertical angle delta of −120.
        QWheelEvent notch(at, grid.view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid.view.viewport(), &notch);
        // A line is a quarter of a cell's height.
        QTRY_COMPARE_WITH_TIMEOUT(grid.view.verticalScrollBar()->value(), QApplication::wheelScrollLines() * 120 / 4,
                                  kPatienceMillis);
        // With 3 lines per notch, 90 pixels still lies within the first 120-pixel row.
        QCOMPARE(grid.view.ViewIdx.load(), 0);
    }
};

QTEST_MAIN(TrkViewTest)
#include "TrkViewTest.moc"
