/*
 * Shows a grid of thumbnails for the scan page's items, with a bottom bar for status, zoom and
 * selection. LoadFileList copies each recognised item into an owned TThumbData and puts its index
 * into the grid. It then starts a worker that makes each item's small JPEG through
 * ThumbsGetThumbnail. The worker's CM_UPDATEVIEW events repaint the grid, and painting scales each
 * finished JPEG once per zoom into ThumbsPool. Selection changes and the "Select All" box both end
 * in UpdateStatus, with TrigerCheckAll keeping its own box update from acting as a click.
 * ClearView and the destructor stop the worker before anything it was handed is freed.
 */
#include "ZOVed/Thumbs/TThmbViewForm.h"

#include "ZOVed/Thumbs/BytesToStr.h"
#include "ZOVed/Thumbs/ThumbImage.h"
#include "ZOVed/Thumbs/ThumbMaker.h"
#include "ZOVed/Thumbs/ThumbThread.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace ZOVed {

TThmbViewForm* ThmbViewForm = nullptr;

namespace {

constexpr int kBottomBarHeight = 47;
constexpr int kInitialZoom = 127;
constexpr int kClearedZoom = 170;
constexpr double kUnixStartDate = 25569.0;  // 1970-01-01 in days since 1899-12-30
constexpr int kSecondsPerDay = 86400;

// A colour written as $00BBGGRR.
QColor FromTColor(unsigned bgr)
{
    // Takes red from the low byte and blue from the third; 0xFCA7AF gives red 175, green 167, blue
    // 252.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// A vertical gradient: the second colour at the top edge, the first at the bottom edge.
void WinGradient(QPainter& canvas, const QRect& rect, const QColor& first, const QColor& second)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, second);
    gradient.setColorAt(1, first);
    canvas.fillRect(rect, gradient);
}

QFont PixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// About one and a half screens of 24-bit pixels.
std::int64_t ScreenPoolBudget()
{
    // With no primary screen the budget is 0.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 0;
    }
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    // A 1920 x 1080 screen at ratio 1 gives 1920 * 1080 * 3 * 1.5 = 9,331,200 bytes.
    return std::llround(static_cast<double>(pixels.width()) * pixels.height() * 3 * 1.5);
}

} // namespace

TThmbViewForm::TThmbViewForm(QWidget* parent) : QWidget(parent), ThumbsPool(ScreenPoolBudget())
{
    viewMain = new TrkView(this);
    viewMain->CellSelect = true;
    viewMain->MultipleSelection = true;
    viewMain->OnCellPaint = [this](QPainter& canvas, const QRect& rect, int IdxA, int Idx, TsvItemState state) {
        viewMainCellPaint(canvas, rect, IdxA, Idx, state);
    };
    viewMain->OnMouseDown = [this] { viewMainMouseDown(); };
    viewMain->OnSelecting = [this](int count) { viewMainSelecting(count); };
    // These cells are provisional; SetThumbSize replaces them with the slider's value once a list
    // loads.
    viewMain->CellWidth = ThumbSizeW + 20;
    viewMain->CellHeight = ThumbSizeH + 40;

    CreateBottomBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(viewMain, 1);
    layout->addWidget(pnlBottom);
    GenCellColors();
}

TThmbViewForm::~TThmbViewForm()
{
    // Stops the worker here in the body, while viewMain, Items and the child widgets it may touch
    // are all still alive.
    Stop();
    // Resets the global only when it points at this instance, so destroying some other form leaves
    // the registered one in place.
    if (ThmbViewForm == this) {
        ThmbViewForm = nullptr;
    }
}

void TThmbViewForm::CreateBottomBar()
{
    pnlBottom = new QWidget(this);
    pnlBottom->setFixedHeight(kBottomBarHeight);
    pnlBottom->installEventFilter(this);

    labThumb = new QLabel(pnlBottom);
    labThumb->setFont(PixelFont(QStringLiteral("Segoe UI"), 12));
    labThumb->setStyleSheet(QStringLiteral("color: black"));
    labThumb->setGeometry(8, 6, 280, 18);
    labInfo = new QLabel(pnlBottom);
    labInfo->setFont(PixelFont(QStringLiteral("Segoe UI"), 12));
    labInfo->setStyleSheet(QStringLiteral("color: grey"));
    labInfo->setGeometry(8, 27, 280, 18);

    tbSize = new QSlider(Qt::Horizontal, pnlBottom);
    tbSize->setGeometry(293, 1, 129, 28);
    tbSize->setRange(31, 255);
    tbSize->setTickInterval(16);
    tbSize->setTickPosition(QSlider::TicksAbove);
    tbSize->setToolTip(QStringLiteral("Zoom In/Out the Image List"));
    // Set before the connect below, so construction does not resize the grid, and CellScale stays
    // 0 until the first list loads.
    tbSize->setValue(kInitialZoom);
    connect(tbSize, &QSlider::valueChanged, this, &TThmbViewForm::tbSizeChange);
    Label1 = new QLabel(QStringLiteral("Zoom In/Out The Thumbnails"), pnlBottom);
    Label1->setFont(PixelFont(QStringLiteral("Segoe UI Symbol"), 10));
    Label1->setGeometry(296, 29, 170, 14);

    CheckBox1 = new QCheckBox(QStringLiteral("Select All"), pnlBottom);
    CheckBox1->setGeometry(469, 14, 90, 17);
    // Toggled, not clicked: the status update sets the box too, and TrigerCheckAll tells the
    // two apart.
    connect(CheckBox1, &QCheckBox::toggled, this, &TThmbViewForm::CheckBox1Click);

    Button1 = new QPushButton(QStringLiteral("Recover"), pnlBottom);
    Button1->setFont(PixelFont(QStringLiteral("微软雅黑"), 16));
    Button1->setGeometry(583, 9, 114, 31);
}

// The "Recover" button keeps its distance to the bar's right and bottom edges.
bool TThmbViewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlBottom && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        // For a bar 800 wide this gives x = 800 - 114 - 8 = 678 and y = 47 - 31 - 7 = 9, matching
        // the button's starting geometry.
        Button1->move(size.width() - Button1->width() - 8, size.height() - Button1->height() - 7);
    }
    return QWidget::eventFilter(watched, event);
}

bool TThmbViewForm::event(QEvent* event)
{
    // Consumes the worker's repaint request; every other event goes to QWidget.
    if (event->type() == static_cast<QEvent::Type>(CM_UPDATEVIEW)) {
        CMUpdateView();
        return true;
    }
    return QWidget::event(event);
}

void TThmbViewForm::GenCellColors()
{
    cGSelectedStart = FromTColor(0xFCA7AF);
    cGSelectedEnd = FromTColor(0xFCEFC4);
    cHot = FromTColor(0xFB827B);
    // Without the focus the selection turns light grey rather than dark, so that black and red
    // captions read on it as well as on the focused gradient.
    cGDisabledStart = FromTColor(0xD6D6D6);
    cGDisabledEnd = FromTColor(0xF2F2F2);
    cCaption = FromTColor(0x000000);
    cDeletedCaption = FromTColor(0x0000FF);
    // Pure red is hard to read on the lower part of either selection gradient, where captions
    // go; this darker red stands out from both by more than 4.5 to 1.
    cDeletedSelectedCaption = FromTColor(0x00008B);
}

void TThmbViewForm::LoadFileList(const QList<TRI_ITEM>& RiInfos)
{
    ClearView();
    // Reserves for every given item, including those skipped below.
    Items.reserve(static_cast<std::size_t>(RiInfos.size()));
    for (const TRI_ITEM& info : RiInfos) {
        // Unreadable or unrecognised files (videos, HEIC, vanished) are left out silently.
        if (!IsRecognisedPicture(info.PathFile)) {
            continue;
        }
        auto thumb = std::make_unique<TThumbData>();
        thumb->DevFileName = info.DevFileName;
        thumb->PathFile = info.PathFile;
        thumb->Size = info.Size;
        thumb->Modified = info.Created;
        thumb->IsDeleted = info.IsDeleted;
        thumb->pRIInfo = info.pRIInfo;
        // The grid stores the index the item is about to get, because Items.size() is taken before
        // the push_back.
        viewMain->Items.append(static_cast<int>(Items.size()));
        Items.push_back(std::move(thumb));
    }
    viewMain->CalcView(true);
    // Called directly because ClearView's setValue raises no signal when the slider already sits
    // at 170.
    SetThumbSize(tbSize->value());
    if (!ThumbThr) {
        // ClearView above has always reset the previous worker, so each list gets a fresh one.
        ThumbThr = std::make_unique<ThumbThread>(viewMain, Items, this,
                                                 [this](TThumbData& thumb) { ThumbsGetThumbnail(&thumb); });
    }
    UpdateStatus();
}

void TThmbViewForm::ClearView()
{
    // Must come before ClearThumbs, because the worker writes into the TThumbData items that
    // ClearThumbs frees.
    Stop();
    ClearThumbs();
    // Pool entries are keyed by item index, so pixmaps kept from the old list would be shown for
    // the new list's items with the same indices.
    ClearThumbsPool();
    viewMain->ViewIdx = -1;
    // The next list starts at its top: a position kept from this one would scroll it away from
    // where the worker makes thumbnails first.
    vIdx = 0;
    viewMain->Clear();
    labThumb->clear();
    labInfo->clear();
    // If the value changes, this resizes the now empty grid through tbSizeChange.
    tbSize->setValue(kClearedZoom);
    // Updates the stopped worker posted are handled now, on the empty grid.
    QCoreApplication::sendPostedEvents(this, CM_UPDATEVIEW);
}

void TThmbViewForm::Stop()
{
    ThumbThr.reset();  // asks the worker to stop and waits for it
}

bool TThmbViewForm::WorkerFinished() const
{
    return !ThumbThr || ThumbThr->isFinished();
}

void TThmbViewForm::ClearThumbs()
{
    viewMain->Items.clear();
    Items.clear();
}

void TThmbViewForm::ClearThumbsPool()
{
    ThumbsPool.Clear();
}

void TThmbViewForm::tbSizeChange(int position)
{
    SetThumbSize(position);
}

void TThmbViewForm::SetThumbSize(int size)
{
    // At 127 a cell is 147 x 167: 20 pixels of margin across, plus a 20 pixel caption strip and
    // margin down.
    viewMain->CellWidth = size + 20;
    viewMain->CellHeight = size + 40;
    CellScale = size;
    viewMain->CalcView(false);
    // Keeps the position recorded at the last mouse press at the top, so zooming does not lose the
    // user's place.
    viewMain->SetAtTop(-1, vIdx);
}

void TThmbViewForm::CheckBox1Click()
{
    // The flag is false only while UpdateStatus sets the box, so that change neither selects nor
    // clears.
    if (!TrigerCheckAll) {
        return;
    }
    if (CheckBox1->isChecked()) {
        viewMain->SelectAll(false);
    } else {
        viewMain->Selection.clear();
        viewMain->Invalidate();
        // Emptying the selection directly raises no selection event, and the status line and
        // "Recover" must agree on what is selected.
        UpdateStatus();
    }
}

void TThmbViewForm::viewMainMouseDown()
{
    vIdx = viewMain->ViewIdx;
}

void TThmbViewForm::viewMainSelecting(int /*count*/)
{
    UpdateStatus();
}

void TThmbViewForm::CMUpdateView()
{
    viewMain->Invalidate();
}

void TThmbViewForm::UpdateStatus()
{
    const QList<int>& selection = viewMain->Selection;
    std::int64_t selectedBytes = 0;
    // Summed in 64 bits: two items of 2,000,000,000 bytes each total 4,000,000,000, which would
    // overflow a 32-bit sum.
    for (const int index : selection) {
        selectedBytes += Item(index).Size;
    }
    const auto itemCount = viewMain->Items.count();
    labInfo->setText(QStringLiteral("%1 items, %2 selected (%3)")
                         .arg(itemCount)
                         .arg(selection.count())
                         .arg(BytesToStr(selectedBytes)));
    // Shows a name only when exactly one item is selected; otherwise the label is emptied.
    labThumb->setText(selection.count() == 1 ? Item(selection.first()).DevFileName : QString());
    TrigerCheckAll = false;
    // An empty list gives 0 of 0 selected, and the box stays unchecked rather than checked.
    CheckBox1->setChecked(itemCount > 0 && selection.count() == itemCount);
    TrigerCheckAll = true;
}

void TThmbViewForm::GetSelectionList(QList<void*>& list) const
{
    for (const int index : viewMain->Selection) {
        // Appends to whatever the list already holds; it is not cleared first.
        list.append(Item(index).pRIInfo);
    }
}

double TThmbViewForm::UnixDateToDateTime(std::int32_t USec)
{
    // 86400 seconds gives 1 + 25569 = 25570; negative values fall before 1970.
    return USec / static_cast<double>(kSecondsPerDay) + kUnixStartDate;
}

std::int32_t TThmbViewForm::MyGetFileSize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return 0;
    }
    // A 3 GiB file reports 2,147,483,647.
    return static_cast<std::int32_t>(std::min<qint64>(info.size(), std::numeric_limits<std::int32_t>::max()));
}

void TThmbViewForm::ThumbsGetThumbnail(TThumbData* Thumb) const
{
    // Runs on the worker thread, writing only this item's output fields.
    StoredThumbnail made = MakeStoredThumbnail(Thumb->PathFile, ThumbSizeW, ThumbSizeH);
    if (!made.Jpeg.isEmpty()) {
        Thumb->Image = std::move(made.Jpeg);
        Thumb->ThumbWidth = static_cast<std::uint16_t>(made.Size.width());
        Thumb->ThumbHeight = static_cast<std::uint16_t>(made.Size.height());
    } else {
        // A failed item is still marked done below, so painting finds an empty Image and draws
        // only its caption.
        Thumb->Image.clear();
    }
    // Release ordering, and set last, so a painter that sees true also sees Image and the size
    // written above.
    Thumb->GotThumb.store(true, std::memory_order_release);
}

void TThmbViewForm::ItemPaintBasic(QPainter& canvas, const QRect& rect, TsvItemState state) const
{
    canvas.setBrush(Qt::NoBrush);
    const bool focused = viewMain->Focused();
    if (state == svSelected || state == svHotSelected) {
        if (focused) {
            WinGradient(canvas, rect, cGSelectedStart, cGSelectedEnd);
        } else {
            WinGradient(canvas, rect, cGDisabledStart, cGDisabledEnd);
        }
    }
    if (state == svHot || state == svHotSelected) {
        canvas.setPen(cHot);
        // Shrinks the rectangle by one pixel so the pen's right and bottom edges stay inside the
        // cell.
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void TThmbViewForm::viewMainCellPaint(QPainter& canvas, const QRect& rect, int /*IdxA*/, int Idx, TsvItemState state)
{
    const TThumbData& item = Item(Idx);
    // The worker may be writing the size right now; it is ours to read once GotThumb is set.
    const bool gotThumb = item.GotThumb.load(std::memory_order_acquire);
    // CellScale bounds both sides, so the zoom value is the longest side a thumbnail is painted
    // at.
    const QSize size = gotThumb ? CalcThumbSize(item.ThumbWidth, item.ThumbHeight, CellScale, CellScale) : QSize();
    ItemPaintBasic(canvas, rect, state);
    if (gotThumb && !item.Image.isEmpty()) {
        if (const QPixmap* bitmap = ThumbBmpFunc(Idx)) {
            const int x = rect.left() + (rect.width() - size.width()) / 2;
            // Centred, then raised 10 pixels clear of the caption strip. In a 167-high cell, a
            // 127-high thumbnail starts 20 - 10 = 10 pixels down and ends above the caption at
            // 147.
            const int y = rect.top() + (rect.height() - size.height()) / 2 - 10;
            canvas.drawPixmap(x, y, *bitmap);
        }
    }
    const QRect caption(rect.left(), rect.bottom() + 1 - 20, rect.width(), 20);
    const bool selected = state == svSelected || state == svHotSelected;
    // Black for live items; deleted items are red, and a darker red when selected.
    canvas.setPen(!item.IsDeleted ? cCaption : selected ? cDeletedSelectedCaption : cDeletedCaption);
    const QString text = canvas.fontMetrics().elidedText(item.DevFileName, Qt::ElideRight, caption.width());
    canvas.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, text);
}

const QPixmap* TThmbViewForm::ThumbBmpFunc(int Idx)
{
    // The key includes CellScale, so every zoom level gets its own scaled copy.
    if (const QPixmap* pooled = ThumbsPool.Find(Idx, CellScale)) {
        return pooled;
    }
    const TThumbData& item = Item(Idx);
    if (!item.GotThumb.load(std::memory_order_acquire) || item.Image.isEmpty()) {
        return nullptr;
    }
    const QImage decoded = QImage::fromData(item.Image, "JPEG");
    const QSize size = CalcThumbSize(decoded.width(), decoded.height(), CellScale, CellScale);
    // A JPEG that fails to decode gives a 0 x 0 image; CalcThumbSize returns 0 x 0 for it, and
    // nothing is pooled.
    if (size.isEmpty()) {
        return nullptr;
    }
    QImage scaled;
    // Equal widths mean CalcThumbSize did not shrink the picture, so only the pixel format is
    // converted.
    if (size.width() == decoded.width()) {
        scaled = decoded.convertToFormat(QImage::Format_BGR888);
    } else {
        scaled = NewBitmap24(size.width(), size.height());
        // Sides of 4 pixels or fewer are drawn through QPainter instead of BiResample.
        if (size.width() > 4 && size.height() > 4) {
            BiResample(decoded, scaled);
        } else {
            QPainter painter(&scaled);
            painter.drawImage(QRect(QPoint(0, 0), size), decoded);
        }
    }
    // Returns the pool's own copy, so later paints at this zoom find it at the Find above.
    return ThumbsPool.Add(Idx, CellScale, QPixmap::fromImage(scaled));
}

} // namespace ZOVed
