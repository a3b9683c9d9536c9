#pragma once
// The thumbnail browser of the scan page: a grid of thumbnails with the device file name under
// each (red for items deleted on the device) and a bottom bar with the status line, the zoom,
// "Select All" and "Recover". The thumbnails are made in memory by one worker thread, visible
// items first; painting only scales the small stored JPEGs and keeps the results in a pool.
#include <QColor>
#include <QList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "ZOVed/Thumbs/TRI_ITEM.h"
#include "ZOVed/Thumbs/TThumbData.h"
#include "ZOVed/Thumbs/ThumbsPool.h"
#include "ZOVed/Thumbs/TrkView.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace ZOVed {

class ThumbThread;

class TThmbViewForm : public QWidget {
    Q_OBJECT
public:
    explicit TThmbViewForm(QWidget* parent);
    ~TThmbViewForm() override;

    // Clears the view, lists the items whose file holds a picture a decoder recognises, and
    // starts the worker.
    void LoadFileList(const QList<TRI_ITEM>& RiInfos);
    // Stops the worker and empties the view; the zoom returns to 170 and the next list shows
    // from its top.
    void ClearView();
    // Appends the pRIInfo of every selected item, in selection order.
    void GetSelectionList(QList<void*>& list) const;
    // Seconds since 1970-01-01 as days since 1899-12-30, without a time-zone shift.
    static double UnixDateToDateTime(std::int32_t USec);
    // Size of a file in bytes; 0 when there is no such file, at most the largest 32-bit value.
    static std::int32_t MyGetFileSize(const QString& path);

    // Rewrites the status line, the name of the one selected item and the "Select All" box.
    void UpdateStatus();
    // Makes the stored thumbnail of one item; called by the worker on its own thread.
    void ThumbsGetThumbnail(TThumbData* Thumb) const;

    int ItemCount() const { return static_cast<int>(Items.size()); }
    const TThumbData& Item(int index) const { return *Items[static_cast<std::size_t>(index)]; }
    // Whether the worker has ended (or none was started).
    bool WorkerFinished() const;

    TrkView* viewMain = nullptr;
    QWidget* pnlBottom = nullptr;
    QLabel* labThumb = nullptr;
    QLabel* labInfo = nullptr;
    QSlider* tbSize = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Recover"; the scan page connects its click

    const int ThumbSizeW = 255;  // the largest stored thumbnail
    const int ThumbSizeH = 255;
    QColor cGSelectedStart, cGSelectedEnd, cHot, cGDisabledStart, cGDisabledEnd;
    QColor cCaption, cDeletedCaption, cDeletedSelectedCaption;  // captions, by item and selection
    int CellScale = 0;  // the current zoom: the longest side of a painted thumbnail
    int vIdx = 0;       // the grid's first visible position at the last mouse press in it

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateBottomBar();
    void tbSizeChange(int position);
    void CheckBox1Click();
    void viewMainCellPaint(QPainter& canvas, const QRect& rect, int IdxA, int Idx, TsvItemState state);
    void viewMainMouseDown();
    void viewMainSelecting(int count);
    void CMUpdateView();
    void Stop();
    void SetThumbSize(int size);
    const QPixmap* ThumbBmpFunc(int Idx);
    void ItemPaintBasic(QPainter& canvas, const QRect& rect, TsvItemState state) const;
    void GenCellColors();
    void ClearThumbs();
    void ClearThumbsPool();

    std::vector<std::unique_ptr<TThumbData>> Items;
    std::unique_ptr<ThumbThread> ThumbThr;
    TThumbsPool ThumbsPool;
    bool TrigerCheckAll = true;
};

// The one instance the scan page creates; cleared again when that instance goes.
extern TThmbViewForm* ThmbViewForm;

} // namespace ZOVed
