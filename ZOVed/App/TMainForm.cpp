/*
 * Builds the frameless main window and ties its device gallery to the engine's device registry.
 * The constructor assembles a custom title bar, a stacked client area and a two-panel status bar.
 * The client area holds the side page control: a home page with the gallery and the scan button,
 * plus two static pages. The constructor then subscribes to the engine and adds an item for each
 * device already registered. Posted program messages arrive through event: connect and disconnect
 * messages add or remove gallery items and refresh the status bar, and every other message goes to
 * the scan page once one exists. MakeItemCurrent keeps the checked item, s_pLastClickedGalleryItem
 * and the engine's current device in step, and a timer polls for the process named by
 * kITunesProcess.
 */
#include "ZOVed/App/TMainForm.h"

#include "ZOVed/App/ProcessSearch.h"
#include "ZOVed/App/ProgramLook.h"
#include "ZOVed/App/TAboutForm.h"
#include "ZOVed/App/TDeviceGalleryDelegate.h"
#include "ZOVed/App/TFormLinkError.h"
#include "ZOVed/App/TSidePageControl.h"
#include "ZOVed/App/TTaskDialog.h"
#include "ZOVed/App/TTitlePanel.h"
#include "ZOVed/App/WindowPlacement.h"
#include "ZOVed/Common/ProgramEvent.h"
#include "ZOVed/Engine/DeviceRegistry.h"
#include "ZOVed/Engine/EngineBinding.h"
#include "ZOVed/ScanPage/MainFormScanPageHost.h"
#include "ZOVed/ScanPage/TScanFrame.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ZOVed {

TMainForm* MainForm = nullptr;
const char* const kProductWebAddress = "https://vozerado.sorbel.example/";

namespace {

constexpr int kClientWidth = 1095;
constexpr int kClientHeight = 732;
constexpr int kTitleHeight = 46;
constexpr int kGlyphButtonSize = 22;
constexpr int kLogoSize = 32;
constexpr int kStatusPanel0Width = 120;
// This is the polling interval of the process watch; the first check runs this long after
// construction.
constexpr int kITunesWatchMillis = 3000;
// This is the result code of the warning's only custom button; Timer1Timer does not read the
// result.
constexpr int kCloseITunesResult = 100;
const QString kITunesProcess = QStringLiteral("iTunes.exe");

// The gallery pictures (cxImageCollection1): the device, and the maximise/restore glyphs.
const QString kDevicePicture = QStringLiteral(":/pictures/device.svg");       // Item1
const QString kRestoreGlyph = QStringLiteral(":/pictures/glyph-restore.svg");  // Item2, shown while maximised
const QString kMaximizeGlyph = QStringLiteral(":/pictures/glyph-maximize.svg"); // Item3, shown otherwise

// Reverses the cast in AddDeviceGalleryButton, where the device pointer is stored as an integer
// under UserRole. An item without that data yields null.
void* ItemDevice(const QListWidgetItem* item)
{
    return reinterpret_cast<void*>(item->data(Qt::UserRole).value<quintptr>());
}

QToolButton* MakeGlyphButton(const QString& picture, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(picture));
    button->setIconSize({16, 16});
    button->setFixedSize(kGlyphButtonSize, kGlyphButtonSize);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    // Without a cursor of its own a widget shows its parent's, so the arrow is set here to keep it
    // over the button whatever the title panel shows.
    button->setCursor(Qt::ArrowCursor);
    return button;
}

QLabel* MakeLabel(const QString& text, int pixelSize, const QColor& colour, bool bold = false)
{
    // The label is created without a parent; the layout it is added to reparents it. Its colour is
    // set through the palette, so it needs no style sheet.
    auto* label = new QLabel(text);
    label->setFont(ProgramLook::Font(pixelSize, bold));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

QLabel* MakePicture(const QString& picture, QSize size)
{
    auto* label = new QLabel;
    label->setPixmap(QIcon(picture).pixmap(size));
    label->setFixedSize(size);
    return label;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), clientArea_(new QWidget(this)),
      clientLayout_(new QStackedLayout(clientArea_))
{
    setObjectName("MainForm");
    setWindowTitle("Sorbel zUdodu Vozerado");
    setWindowIcon(QIcon(":/pictures/logo.svg"));
    // A widget that is not yet shown gets its resize event only when it is shown. So FormResize,
    // which needs Panel1, Image1 and the title-bar buttons, does not run before MakeTitleBar has
    // built them.
    resize(kClientWidth, kClientHeight);
    setStyleSheet("QWidget#MainForm { background: #b8b8b8; }");

    Timer1 = new QTimer(this);
    MakeITunesWarning();
    // The pages take turns in the client area, and the one going away may still be visible for a
    // moment while the next one is shown. In a column the two would then need their heights
    // added up, and the window would grow to hold both for good; stacked, every page gets the
    // whole area and shows or hides itself.
    clientLayout_->setStackingMode(QStackedLayout::StackAll);
    clientLayout_->addWidget(MakeHomeTabs());

    auto* layout = new QVBoxLayout(this);
    // A one-pixel frame, since the window has none of the system's.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(MakeTitleBar());
    // Stretch 1 gives the client area all the height that the fixed-height title and status bars
    // leave.
    layout->addWidget(clientArea_, 1);
    layout->addWidget(MakeStatusBar());

    if (const QScreen* screen = this->screen()) {
        // The top-left is computed from the size set above and the screen's available area.
        move(PlacedTopLeft(size(), screen->availableGeometry()));
    }

    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    // The timer starts only after the warning dialog exists, since a timeout may show it.
    Timer1->start(kITunesWatchMillis);

    // The window publishes itself before it copies the registry, so no arrival is missed: one
    // that comes in between is in the copy and is announced again, and the second announcement
    // finds the item already there.
    g_WinHdl_NotifySubscribed = this;
    // For the first device added the gallery holds one item, so AddDeviceGalleryButton makes it
    // current; later ones are added unchecked.
    for (const SHOW_DEVICE_INFO& entry : g_GetDevicesVectorThreadSafe()) {
        AddDeviceGalleryButton(entry.device);
    }
}

TMainForm::~TMainForm()
{
    // FormDestroy: the engine stops and its threads end before anything of the window goes.
    g_FreeLib();
}

QWidget* TMainForm::MakeTitleBar()
{
    // Panel1 is created without a parent, and the main layout adopts it. Its buttons and logo are
    // not in a layout; FormResize places them whenever the window's size or position changes.
    Panel1 = new TTitlePanel(windowTitle());
    Panel1->setFixedHeight(kTitleHeight);

    Image1 = MakePicture(":/pictures/logo.svg", {kLogoSize, kLogoSize});
    Image1->setParent(Panel1);

    SpeedButton5 = new QToolButton(Panel1);
    SpeedButton5->setIcon(QIcon(":/pictures/home.svg"));
    SpeedButton5->setIconSize({26, 26});
    SpeedButton5->setFixedSize(34, 34);
    SpeedButton5->setAutoRaise(true);
    SpeedButton5->setToolTip(tr("go back to home"));
    // This centres the button vertically: (46 - 34) / 2 = 6.
    SpeedButton5->move(10, (kTitleHeight - 34) / 2);
    SpeedButton5->hide();

    SpeedButton2 = MakeGlyphButton(":/pictures/glyph-minimize.svg", tr("Minimize"), Panel1);
    SpeedButton3 = MakeGlyphButton(kMaximizeGlyph, tr("Maximize"), Panel1);
    SpeedButton1 = MakeGlyphButton(":/pictures/glyph-close.svg", tr("Close"), Panel1);
    // The object name lets the style sheet below give the red hover to the close button only.
    SpeedButton1->setObjectName("closeButton");
    Panel1->setStyleSheet("QToolButton { border: none; border-radius: 3px; }"
                          "QToolButton:hover { background: rgba(0, 0, 0, 28); }"
                          "QToolButton#closeButton:hover { background: #e04343; }"
                          "QToolButton::menu-button { border: none; width: 12px; }");
    connect(SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TMainForm::SpeedButton5Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMainForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TMainForm::SpeedButton3Click);

    PopupMenu1 = new QMenu(this);
    About1 = PopupMenu1->addAction(tr("About"));
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
    ToolButton1 = new QToolButton(Panel1);
    ToolButton1->setIcon(QIcon(":/pictures/glyph-web.svg"));
    ToolButton1->setIconSize({16, 16});
    ToolButton1->setFixedSize(36, kGlyphButtonSize);
    // Clicking the main part runs ToolButton1Click and opens the web page; the arrow part opens
    // PopupMenu1 with About.
    ToolButton1->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButton1->setMenu(PopupMenu1);
    ToolButton1->setAutoRaise(true);
    connect(ToolButton1, &QToolButton::clicked, this, &TMainForm::ToolButton1Click);
    return Panel1;
}

QWidget* TMainForm::MakeHomeTabs()
{
    cxPageControl1 = new TSidePageControl;
    cxTabSheet1 = MakeHomePage();
    cxTabSheet2 = MakeStaticPage(tr("Restore From iTunes Backup"),
                                 tr("Recover data from iTunes backup copy to restore photos, videos, messages, "
                                    "contacts etc."),
                                 ":/pictures/page-itunes-backup.svg");
    cxTabSheet3 = MakeStaticPage(tr("Backup From iCloud backup"),
                                 tr("Recover data from iCloud backup to restore photos, videos, messages, "
                                    "contacts etc."),
                                 ":/pictures/page-icloud-backup.svg");
    cxPageControl1->addTab(cxTabSheet1, QIcon(":/pictures/tab-device.svg"), QString::fromUtf8("从设备中恢复"));
    cxPageControl1->addTab(cxTabSheet2, QIcon(":/pictures/tab-itunes-backup.svg"),
                           QString::fromUtf8("从iTunes备份中恢复"));
    cxPageControl1->addTab(cxTabSheet3, QIcon(":/pictures/tab-icloud-backup.svg"), "cxTabSheet3");
    return cxPageControl1;
}

QWidget* TMainForm::MakeHomePage()
{
    auto* page = new QWidget;
    page->setObjectName("homePage");
    page->setStyleSheet(QString("QWidget#homePage { background: %1; }").arg(ProgramLook::kPage.name()));

    dxGalleryControl1 = new QListWidget;
    dxGalleryControl1->setObjectName("deviceGallery");
    dxGalleryControl1->setItemDelegate(new TDeviceGalleryDelegate(dxGalleryControl1));
    // With no selection, the current device is shown only by the check state the delegate paints.
    dxGalleryControl1->setSelectionMode(QAbstractItemView::NoSelection);
    dxGalleryControl1->setViewMode(QListView::ListMode);
    dxGalleryControl1->setResizeMode(QListView::Adjust);
    dxGalleryControl1->setUniformItemSizes(true);
    dxGalleryControl1->setSpacing(8);
    // Mouse tracking is needed for hover: without it the view gets no mouse moves unless a button
    // is held, so the delegate's mouse-over state would not follow the pointer.
    dxGalleryControl1->setMouseTracking(true);
    dxGalleryControl1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dxGalleryControl1->setStyleSheet("QListWidget#deviceGallery { background: white; border: 1px solid #dcdfe4;"
                                     " border-radius: 10px; padding: 12px; }");
    connect(dxGalleryControl1, &QListWidget::itemClicked, this, &TMainForm::dxGalleryControl1ItemClick);

    SpeedButton4 = new QPushButton(tr("Start Scanning"));
    SpeedButton4->setObjectName("startScanning");
    SpeedButton4->setCursor(Qt::PointingHandCursor);
    SpeedButton4->setFixedSize(240, 50);
    SpeedButton4->setFont(ProgramLook::Font(18, true));
    SpeedButton4->setStyleSheet(QString("QPushButton#startScanning { color: white; background: %1; border: none;"
                                        " border-radius: 25px; }")
                                    .arg(ProgramLook::kAccent.name()) +
                                "QPushButton#startScanning:hover { background: #3a9292; }"
                                "QPushButton#startScanning:pressed { background: #2f7f7f; }");
    // The button starts a scan of the current device; see Button1Click.
    connect(SpeedButton4, &QPushButton::clicked, this, &TMainForm::Button1Click);

    cxLabel7 = MakeLabel(tr("Fix it here."), 14, ProgramLook::kLink);
    cxLabel7->setObjectName("fixItHere");
    cxLabel7->setCursor(Qt::PointingHandCursor);
    cxLabel7->setStyleSheet(ProgramLook::LinkStyle());
    // The label has no click signal; eventFilter turns a mouse release on it into cxLabel7Click.
    cxLabel7->installEventFilter(this);

    auto* help = new QHBoxLayout;
    help->addStretch();
    help->addWidget(MakeLabel(tr("Device cannot be detected?"), 14, ProgramLook::kMutedText));
    help->addSpacing(6);
    help->addWidget(cxLabel7);
    help->addStretch();

    // The gallery with what acts on it beneath, the picture beside them.
    auto* galleryColumn = new QVBoxLayout;
    galleryColumn->setSpacing(0);
    galleryColumn->addWidget(dxGalleryControl1, 1);
    galleryColumn->addSpacing(28);
    galleryColumn->addWidget(SpeedButton4, 0, Qt::AlignHCenter);
    galleryColumn->addSpacing(20);
    galleryColumn->addLayout(help);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(40);
    columns->addLayout(galleryColumn, 1);
    // The picture keeps its fixed 260 pixels, and the gallery column, with stretch 1, takes the
    // rest of the width.
    columns->addWidget(MakePicture(":/pictures/connect-device.svg", {260, 260}), 0, Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(48, 36, 48, 24);
    layout->setSpacing(0);
    layout->addWidget(MakeLabel(tr("Connect Your zUdodu to PC for Scanning"), 28, QColor(40, 40, 40)));
    layout->addSpacing(8);
    layout->addWidget(MakeLabel(tr("Recover photo video message and other files from your zUdodu."), 15,
                                ProgramLook::kMutedText));
    layout->addSpacing(28);
    layout->addLayout(columns, 1);
    return page;
}

QWidget* TMainForm::MakeStaticPage(const QString& heading, const QString& line, const QString& picture)
{
    auto* page = new QWidget;
    page->setObjectName("staticPage");
    page->setStyleSheet(QString("QWidget#staticPage { background: %1; }").arg(ProgramLook::kPage.name()));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(48, 36, 48, 36);
    layout->setSpacing(0);
    layout->addWidget(MakeLabel(heading, 28, QColor(40, 40, 40)));
    layout->addSpacing(8);
    layout->addWidget(MakeLabel(line, 15, ProgramLook::kMutedText));
    layout->addStretch();
    layout->addWidget(MakePicture(picture, {420, 300}), 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QWidget* TMainForm::MakeStatusBar()
{
    dxStatusBar1 = new QWidget;
    dxStatusBar1->setObjectName("statusBar");
    dxStatusBar1->setFixedHeight(24);
    dxStatusBar1->setStyleSheet(QString("QWidget#statusBar { background: %1; }"
                                        "QLabel#statusPanel0 { border-right: 1px solid #b4b4b4; }")
                                    .arg(ProgramLook::kTitleBar.name()));
    // These are the texts SetTitleForCurrentDevice writes when the current device has no name, so
    // the bar reads the same before the first refresh.
    StatusPanel0 = MakeLabel("  Device detected:  0", 11, ProgramLook::kStatusText);
    StatusPanel0->setObjectName("statusPanel0");
    StatusPanel0->setMinimumWidth(kStatusPanel0Width);
    StatusPanel1 = MakeLabel("  Name of current device:", 11, ProgramLook::kStatusText);
    auto* layout = new QHBoxLayout(dxStatusBar1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(StatusPanel0);
    layout->addWidget(StatusPanel1, 1);
    return dxStatusBar1;
}

void TMainForm::MakeITunesWarning()
{
    // The warning is built once and reused at every detection.
    TaskDialog1 = new TTaskDialog(this);
    TaskDialog1->SetCaption(tr("Warning"));
    TaskDialog1->SetIcon(TTaskDialog::TaskIcon::Warning);
    TaskDialog1->SetText(tr("iTunes detected, now we are closing iTunes in case of any unexpected conflict."));
    TaskDialog1->AddCustomButton(tr("Yes, Close iTunes."), kCloseITunesResult, true);
}

bool TMainForm::event(QEvent* event)
{
    // Program messages are taken before QWidget::event sees them and are reported as handled; all
    // other events go the usual way.
    if (ProgramEvent::IsProgramMessage(*event)) {
        Dispatch(static_cast<ProgramEvent&>(*event));
        return true;
    }
    return QWidget::event(event);
}

void TMainForm::Dispatch(ProgramEvent& message)
{
    // For the two device messages wParam carries the device pointer. It is computed for every
    // message but read only by those two cases.
    void* const device = reinterpret_cast<void*>(static_cast<std::uintptr_t>(message.wParam));
    switch (message.Message()) {
    case WM_DEVICE_CONNECTED:
        AddDeviceGalleryButton(device);
        // An arrival or departure may change both the count and the current name, so each device
        // case refreshes the status bar.
        SetTitleForCurrentDevice();
        break;
    case WM_DEVICE_DISCONNECTED:
        DelDeviceGalleryButton(device);
        SetTitleForCurrentDevice();
        break;
    default:
        // The scan page's messages; without a scan page they are dropped, and what they own
        // (a text, an engine buffer) goes with the event.
        if (ScanFrame != nullptr) {
            ScanFrame->WM_Dispatch(message);
        }
        break;
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse releases on cxLabel7 are consumed; every other event goes on to QWidget's filter.
    if (watched == cxLabel7 && event->type() == QEvent::MouseButtonRelease) {
        cxLabel7Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    // Without a handler, every close is accepted.
    if (OnCloseQuery) {
        OnCloseQuery(canClose);
    }
    if (canClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize must move the title-bar buttons and logo, since no layout places them.
    FormResize();
}

// On a screen narrower than the window, moving it changes which part of its title bar shows.
void TMainForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FormResize();
}

void TMainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Maximising or restoring by any means, not only through SpeedButton3, swaps that button's
        // glyph and tooltip.
        UpdateMaximizeGlyph();
    }
}

void TMainForm::FormResize()
{
    // Panel1 is narrower than the window by the one-pixel frame on each side. At the starting
    // width of 1095 the panel is 1093 wide and frameWidth is 2.
    const int width = Panel1->width();
    // The logo's left edge sits 151 pixels left of the bar's middle: 546 - 151 = 395 for a
    // 1093-wide bar.
    Image1->move(width / 2 - 151, (kTitleHeight - kLogoSize) / 2);
    // The buttons keep their distance to the title bar's right edge, or to the screen's where
    // that comes first.
    int right = width;
    if (const QScreen* screen = this->screen()) {
        const int frameWidth = this->width() - width;
        // This is the span from the row's right reference to ToolButton1's left edge, plus the
        // frame. With the 36-pixel tool button and a 2-pixel frame it is 125.
        const int buttonsWidth = 75 + 12 + ToolButton1->width() + frameWidth;
        right = WidthOnScreen(geometry(), screen->availableGeometry(), buttonsWidth) - frameWidth;
    }
    const int buttonsTop = (kTitleHeight - kGlyphButtonSize) / 2;
    // With right at 1093, close sits at 1062, maximise at 1040 and minimise at 1018, each 22 wide
    // and touching. ToolButton1 sits at 1093 - 75 - 12 - 36 = 970, which leaves 12 pixels before
    // minimise.
    SpeedButton1->move(right - 31, buttonsTop);
    SpeedButton3->move(right - 53, buttonsTop);
    SpeedButton2->move(right - 75, buttonsTop);
    ToolButton1->move(right - 75 - 12 - ToolButton1->width(), buttonsTop);
}

void TMainForm::UpdateMaximizeGlyph()
{
    const bool maximized = isMaximized();
    SpeedButton3->setIcon(QIcon(maximized ? kRestoreGlyph : kMaximizeGlyph));
    SpeedButton3->setToolTip(maximized ? tr("Restore") : tr("Maximize"));
}

void TMainForm::AddDeviceGalleryButton(void* device)
{
    // A device announced again (it was in the registry copy the window started from) keeps its
    // one item.
    for (int row = 0; row < dxGalleryControl1->count(); ++row) {
        if (ItemDevice(dxGalleryControl1->item(row)) == device) {
            return;
        }
    }
    // A device that is not listed gets an empty caption, since GetDeviceName then returns an empty
    // string.
    auto* item = new QListWidgetItem(QIcon(kDevicePicture), GetDeviceName(device));
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(device)));
    // The item starts unchecked; only MakeItemCurrent checks an item.
    item->setData(Qt::CheckStateRole, Qt::Unchecked);
    // With only the enabled flag, the user can neither select the item nor toggle its check; a
    // click arrives only as itemClicked.
    item->setFlags(Qt::ItemIsEnabled);
    dxGalleryControl1->addItem(item);
    // Only an item that arrives in an empty gallery becomes current by arriving; later items wait
    // for a click or for the current item's removal.
    if (dxGalleryControl1->count() == 1 && item != s_pLastClickedGalleryItem) {
        MakeItemCurrent(item);
    }
}

void TMainForm::DelDeviceGalleryButton(void* device)
{
    for (int row = 0; row < dxGalleryControl1->count(); ++row) {
        QListWidgetItem* item = dxGalleryControl1->item(row);
        if (ItemDevice(item) != device) {
            continue;
        }
        // The pointer is cleared before the item is deleted, so the member never points at a freed
        // item.
        if (item == s_pLastClickedGalleryItem) {
            s_pLastClickedGalleryItem = nullptr;
        }
        // takeItem removes the item from the list without freeing it, hence the delete.
        delete dxGalleryControl1->takeItem(row);
        // Only the loss of the current device's item moves the current device, to the first item.
        if (s_pLastClickedGalleryItem == nullptr && dxGalleryControl1->count() > 0) {
            MakeItemCurrent(dxGalleryControl1->item(0));
        }
        // Only the first matching item is removed; a device with no item changes nothing.
        return;
    }
}

void TMainForm::dxGalleryControl1ItemClick(QListWidgetItem* item)
{
    // Clicking the item that is already current does nothing.
    if (item != s_pLastClickedGalleryItem) {
        MakeItemCurrent(item);
    }
}

void TMainForm::MakeItemCurrent(QListWidgetItem* item)
{
    s_pLastClickedGalleryItem = item;
    // The gallery's single-radio check mark stays on the current device's item, however that
    // item became current (the first arrival, a click, or the current device's unplugging), so
    // that it names the device the status bar names.
    for (int row = 0; row < dxGalleryControl1->count(); ++row) {
        QListWidgetItem* other = dxGalleryControl1->item(row);
        other->setData(Qt::CheckStateRole, other == item ? Qt::Checked : Qt::Unchecked);
    }
    void* const device = ItemDevice(item);
    SHOW_DEVICE_INFO copy;
    // A null device skips the engine. When g_SetCurrentDevice reports failure the status bar is
    // left as it was, and the copy it fills is not used here.
    if (device != nullptr && g_SetCurrentDevice(device, &copy)) {
        SetTitleForCurrentDevice();
    }
}

QString TMainForm::GetDeviceName(void* device) const
{
    SHOW_DEVICE_INFO entry;
    // An empty result is what SetTitleForCurrentDevice reads as having no current device.
    if (!g_GetDeviceInfo(device, entry)) {
        return {};
    }
    QString name = entry.QueryInfo("DeviceName");
    if (name.isEmpty()) {
        name = entry.QueryInfo("SerialNumber");
    }
    // For example, with DeviceName empty, SerialNumber S and DeviceFamily F, the result is "S ( F
    // )".
    return name + " ( " + entry.QueryInfo("DeviceFamily") + " )";
}

void TMainForm::SetTitleForCurrentDevice()
{
    // A null or unlisted current device gives an empty name and resets both panels.
    const QString name = GetDeviceName(g_pCurrentDevice.load());
    if (name.isEmpty()) {
        StatusPanel0->setText("  Device detected:  0");
        StatusPanel1->setText("  Name of current device:");
        return;
    }
    // The count is the registry's size, not the gallery's item count.
    StatusPanel0->setText("  Device detected:  " + QString::number(g_GetDevicesVectorThreadSafe().size()));
    StatusPanel1->setText("  Name of current device:  " + name);
}

void TMainForm::Button1Click()
{
    void* const device = g_pCurrentDevice.load();
    if (device == nullptr) {
        return;
    }
    // The scan page is made at the first start and reused for every later one; without a current
    // device nothing happens.
    if (ScanFrame == nullptr) {
        ScanFrame = new TScanFrame(MainFormScanPageHost(*this));
    }
    ScanFrame->StartAMBackUp(device);
}

void TMainForm::SpeedButton5Click()
{
    if (ScanFrame != nullptr) {
        // Before any scan has started there is no scan page, and the button does nothing.
        ScanFrame->ShowSelectSource();
    }
}

void TMainForm::SpeedButton1Click()
{
    close();
}

void TMainForm::SpeedButton2Click()
{
    showMinimized();
}

void TMainForm::SpeedButton3Click()
{
    if (isMaximized()) {
        showNormal();
    } else {
        showMaximized();
    }
}

void TMainForm::Timer1Timer()
{
    if (!util_FindProcessByName(kITunesProcess, false)) {
        return;
    }
    // The timer is stopped while the warning is open so no further check runs meanwhile. start
    // then restarts the full 3000 ms interval.
    Timer1->stop();
    TaskDialog1->Execute();
    Timer1->start();
    // The second call passes true. It runs however the warning was dismissed, since the result of
    // Execute is not read.
    util_FindProcessByName(kITunesProcess, true);
}

void TMainForm::cxLabel7Click()
{
    // The dialog is modal and lives on the stack, so it is destroyed when exec returns.
    TFormLinkError dialog(this);
    dialog.exec();
}

void TMainForm::About1Click()
{
    TAboutForm dialog(this);
    dialog.exec();
}

void TMainForm::ToolButton1Click()
{
    // Opens the address with the system's handler for it.
    QDesktopServices::openUrl(QUrl(kProductWebAddress));
}

} // namespace ZOVed
