/*
 * Runs one pass of the scan page as a chain of phases. StartAMBackUp installs the engine callbacks
 * and starts the backup, the posted backup-complete event starts the scan, and the posted
 * scan-complete event reads the records and shows them by category. Each engine report reaches the
 * page as a ProgramEvent through WM_Dispatch on the interface thread, and the handlers check the
 * state so that late reports of an abandoned pass are dropped. ShowSelectSource ends any pass and
 * returns the page to its hidden home state.
 */
#include "ZOVed/ScanPage/TScanFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

#include "Corvane/Operation/Scan/Records/SimpleFlatArray.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "ZOVed/Common/DeviceText.h"
#include "ZOVed/Common/ProgramEvent.h"
#include "ZOVed/Engine/EngineApi.h"
#include "ZOVed/ScanPage/BusyAnimation.h"
#include "ZOVed/ScanPage/CategoryNodes.h"
#include "ZOVed/ScanPage/CategoryTree.h"
#include "ZOVed/ScanPage/RecoveryCopy.h"
#include "ZOVed/ScanPage/RecoveryFolderPicker.h"
#include "ZOVed/ScanPage/ScanCallbacks.h"
#include "ZOVed/ScanPage/ScanDialogs.h"
#include "ZOVed/ScanPage/ScanProgress.h"
#include "ZOVed/ScanPage/ScanPageLook.h"
#include "ZOVed/Thumbs/TThmbViewForm.h"

namespace ZOVed {

// The page the engine callbacks post to; they read it on engine threads.
TScanFrame* ScanFrame = nullptr;

namespace {

constexpr std::int32_t kBackupMode = 0;  // the engine's AMB_MODE_BACKUP
// Ten seconds a tick: from 90, the bar needs ten ticks, about 100 seconds of scanning, to reach
// 100.
constexpr int kScanTimerMillis = 10000;
constexpr int kPhotoAndVideoIndex = 1;  // depth-first index of "Photo & Video" in the tree

Corvane::Flags_32Bits DeviceSweep()
{
    Corvane::Flags_32Bits flags;
    flags.Set(Corvane::SCAN_FLAG_DEVICE_SWEEP);
    return flags;
}

TRI_ITEM ThumbItem(const ShownRecord& shown, int node)
{
    const Corvane::RI_Photo& record = *shown.record;
    TRI_ITEM item;
    item.DevFileName = DeviceText(record.DevFileName);
    item.PathFile = shown.picture;
    // On the thumbnails node the shown file is the small picture itself, so its own size on disk
    // is given instead of the size in the record.
    item.Size = node == kNodeThumbnails ? TThmbViewForm::MyGetFileSize(shown.picture) : record.Size;
    // The engine's times are seconds since 1970 of which the low 32 bits count.
    item.Created = TThmbViewForm::UnixDateToDateTime(static_cast<std::int32_t>(static_cast<std::uint32_t>(record.Created)));
    item.IsDeleted = record.Flags.Test(Corvane::RI_FLAG_DELETED);
    item.pRIInfo = const_cast<Corvane::RI_Photo*>(&record);  // handed back untouched by the view
    return item;
}

} // namespace

TScanFrame::TScanFrame(ScanPageHost host)
    : QWidget(host.clientArea), host_(std::move(host)), eventReceiver_(host_.window)
{
    setObjectName(QStringLiteral("ScanFrame"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    TreeView1 = new QTreeWidget(this);
    BuildCategoryTree(*TreeView1);
    StyleCategoryTree(*TreeView1);
    // Disabled until results are shown, so no category can be chosen during the backup or the
    // scan.
    TreeView1->setEnabled(false);
    row->addWidget(TreeView1);

    Panel3 = new QWidget(this);
    StyleContentPanel(*Panel3);
    // A stacked layout gives its pages its whole rectangle, margins or not: the panel's margin
    // lies around the stack instead.
    auto* margin = new QVBoxLayout(Panel3);
    margin->setContentsMargins(16, 16, 16, 0);
    ResultsNotice = MakeResultsNotice(Panel3);
    margin->addWidget(ResultsNotice);
    auto* stack = new QWidget(Panel3);
    margin->addWidget(stack);
    panelStack_ = new QStackedLayout(stack);
    row->addWidget(Panel3, 1);

    busyArea_ = MakeBusyArea();
    panelStack_->addWidget(busyArea_);
    // The coming-soon picture is also the panel's resting content whenever no category shows
    // anything.
    cxImage2 = MakeComingSoonPicture(panelStack_->parentWidget());
    panelStack_->addWidget(cxImage2);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kScanTimerMillis);
    connect(Timer1, &QTimer::timeout, this, &TScanFrame::Timer1Timer);

    if (host_.clientArea != nullptr && host_.clientArea->layout() != nullptr) {
        host_.clientArea->layout()->addWidget(this);
    }
    // Hidden until ShowModalOnBackup starts a pass.
    hide();
}

TScanFrame::~TScanFrame()
{
    // The global is cleared only while it still names this page, so destroying another page leaves
    // it alone.
    if (ScanFrame == this) {
        ScanFrame = nullptr;
    }
}

QWidget* TScanFrame::MakeBusyArea()
{
    auto* area = new QWidget(panelStack_->parentWidget());
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(24, 0, 24, 24);
    column->addStretch(1);
    cxImage1 = new BusyAnimation(area);
    column->addWidget(cxImage1, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    cxLabel1 = new QLabel(QStringLiteral("Analyzing your device, please wait..."), area);
    StyleBusyLabel(*cxLabel1);
    column->addWidget(cxLabel1);
    column->addSpacing(14);
    ProgressBar1 = new QProgressBar(area);
    ProgressBar1->setRange(0, kFullPosition);
    ProgressBar1->setValue(0);
    StyleProgressBar(*ProgressBar1);
    column->addWidget(ProgressBar1);
    column->addStretch(2);
    return area;
}

void TScanFrame::ShowInPanel(QWidget* content)
{
    panelStack_->setCurrentWidget(content);
}

bool TScanFrame::StartAMBackUp(void* device)
{
    // A scan whose completion has not arrived yet, even one the user left, blocks a new pass. Its
    // late WM_SCAN_COMPLETE would otherwise land in the new pass's scanning state; that event
    // clears scanPending_.
    if (state != SPS_HOME || scanPending_) {
        ShowPlainMessage(host_.window, QStringLiteral("The previous scan is still stopping. Please try again in a moment."));
        return false;
    }
    // The page enters the backup phase before the engine is called, so the callbacks are in place
    // for its first report; on a refusal, ShowSelectSource undoes it.
    ShowModalOnBackup(device);
    if (Lib_StartAMBackUp == nullptr || !Lib_StartAMBackUp(device, kBackupMode)) {
        ShowPlainMessage(host_.window, QStringLiteral("Lib_StartAMBackUp fail!"));
        ShowSelectSource();
        return false;
    }
    return true;
}

void TScanFrame::SetState(SCAN_PAGE_STATE next)
{
    state = next;
    // A question asked in the phase that has just ended no longer applies: it goes unanswered.
    if (question_ != nullptr) {
        // Rejecting makes the question's Execute return without Yes, and the asker treats that as
        // a refusal. The QPointer is null once that dialog is gone.
        question_->reject();
    }
}

void TScanFrame::ShowModalOnBackup(void* device)
{
    SetState(SPS_BACKING_UP);
    passDevice_ = device;
    // The device's rows are read at the start of the pass and shown later from this copy, even if
    // the device has gone by then.
    passDeviceInfo_ = host_.deviceInfo ? host_.deviceInfo(device) : DeviceInfoRows();
    if (host_.pageControl != nullptr) {
        host_.pageControl->hide();
    }
    // A pass starts from an empty bar, whatever an earlier, cancelled scan left on it.
    Timer1->stop();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    cxImage1->show();
    cxLabel1->show();
    ResultsNotice->clear();
    ResultsNotice->hide();
    ShowInPanel(busyArea_);
    TreeView1->setEnabled(false);

    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    root->setText(0, host_.deviceName ? host_.deviceName(device) : QString());
    // expandAll keeps every category visible under the renamed root.
    TreeView1->expandAll();

    // The thumbnail view is made at the first pass and reused by every later one.
    if (ThmbViewForm == nullptr) {
        CreateThumbnailView();
    }
    ThmbViewForm->setEnabled(false);
    ThmbViewForm->ClearView();

    // From here, closing the window goes through FormCloseQuery, which asks first.
    canCloseFreely = false;
    cancelRequested = false;

    // The engine takes the completion slot when it reports, so all three go in before each backup.
    if (GUI_CALLBACKS* callbacks = Lib_GetGuiCallbacksPtr != nullptr ? Lib_GetGuiCallbacksPtr() : nullptr) {
        callbacks->pfnShowModelMsgBox = AsyncShowModelMsgBox;
        callbacks->pfnShowProgress = TScanFrame::AsyncShowProgress;
        callbacks->pfnNotifyBackupComplete = AsyncNotifyBackupComplete;
    }
    // The hook captures this page; ShowVozerado clears it again once results show.
    if (host_.closeQuery != nullptr) {
        *host_.closeQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    }
    show();
}

void TScanFrame::CreateThumbnailView()
{
    ThmbViewForm = new TThmbViewForm(panelStack_->parentWidget());
    panelStack_->addWidget(ThmbViewForm);
    connect(ThmbViewForm->Button1, &QPushButton::clicked, this, &TScanFrame::Button1Click);
}

void TScanFrame::WM_Dispatch(ProgramEvent& message)
{
    switch (message.Message()) {
    case WM_SHOW_MSGBOX:
        ShowEngineMessage(message);
        break;
    case WM_SHOW_PROGRESS:
        // wParam carries the signed percent as a 64-bit word, so a negative report comes back
        // negative here and BackupBarPosition holds it at 0.
        ProgressBar1->setValue(BackupBarPosition(static_cast<std::int64_t>(message.wParam)));
        // repaint paints at once instead of waiting for the event loop.
        ProgressBar1->repaint();
        break;
    case WM_BACKUP_COMPLETE:
        OnBackupComplete(message.wParam);
        break;
    case WM_SCAN_COMPLETE:
        // The buffer is moved out of the event, so the event no longer frees it when it ends.
        AsyncCompleteScan(std::move(message.buffer));
        break;
    default:
        break;
    }
}

void TScanFrame::ShowEngineMessage(const ProgramEvent& message)
{
    // Every kind except the warning, which AsyncShowModelMsgBox only lets through with the
    // backup's error, gets an error dialog.
    if (message.wParam != GuiCallback::SHOW_MSGBOX_WARNING) {
        ShowBackupError(host_.window, message.text);
        return;
    }
    // The scan's results will be incomplete: the results page says why, once it shows them.
    if (state == SPS_SCANNING) {
        // A warning outside the scan is dropped; this text stays hidden until ShowVozerado decides
        // on the notice.
        ResultsNotice->setText(message.text);
    }
}

void TScanFrame::OnBackupComplete(std::uint64_t result)
{
    // A report that arrives after the pass was left or ended is ignored.
    if (state != SPS_BACKING_UP) {
        return;
    }
    // A cancel requested during the backup ends the pass here, even when the engine reports
    // success.
    if (static_cast<std::uint32_t>(result) != EventCallback::OPERATION_SUCCEEDED || cancelRequested) {
        ShowSelectSource();
        return;
    }
    StartScan();
}

void TScanFrame::StartScan()
{
    SetState(SPS_SCANNING);
    // The bar jumps to 90, whatever the backup's last report was.
    ProgressBar1->setValue(kScanStartPosition);
    Timer1->start();
    Corvane::ScanClasses classes;
    // Only the photo class is scanned: one entry, with a count of 1.
    classes.items[classes.count++] = Corvane::RI_CLASS_PHOTOS;
    // The device that was backed up, not whichever is current by now: the engine refuses a
    // device that has gone, and the refusal arrives as a scan without records.
    scanPending_ = true;
    if (Lib_AsyncScanVozeradoInfos != nullptr) {
        Lib_AsyncScanVozeradoInfos(passDevice_, DeviceSweep(), &classes, AsyncNotifyScanComplete);
    } else {
        // Without the entry point, the completion runs at once with no buffer, so the pass ends
        // with the "no backup" error.
        AsyncNotifyScanComplete(nullptr);
    }
}

void TScanFrame::Timer1Timer()
{
    ProgressBar1->setValue(NextScanPosition(ProgressBar1->value()));
    // NextScanPosition never passes 100, so the timer stops on the tick that reaches it.
    if (ProgressBar1->value() >= kFullPosition) {
        Timer1->stop();
    }
}

void TScanFrame::AsyncCompleteScan(EngineBuffer buffer)
{
    // Cleared first, for an abandoned scan too, so that StartAMBackUp can begin a new pass.
    scanPending_ = false;
    if (state != SPS_SCANNING) {
        return;  // the user left this scan; its buffer goes with the holder, unread
    }
    if (!buffer) {
        ShowErrorAndGoHome(QStringLiteral("The scan found no backup to read. The device may have been "
                                          "disconnected; connect it and start scanning again."));
        return;
    }
    auto records = Corvane::ReadVozeradoInfos(buffer.Content());
    // The engine's buffer is released as soon as its content has been read into records.
    buffer = EngineBuffer();
    if (!records) {
        ShowErrorAndGoHome(QStringLiteral("The records the scan found could not be read."));
        return;
    }
    results = std::move(*records);
    ShowVozerado();
    // Choosing "Photo & Video" fires TreeView1Change, which ShowVozerado has just connected, and
    // so loads that category.
    TreeView1->setCurrentItem(NodeAtAbsoluteIndex(*TreeView1, kPhotoAndVideoIndex));
}

void TScanFrame::ShowErrorAndGoHome(const QString& text)
{
    // The page goes home first, so the error dialog shows over the home pages.
    ShowSelectSource();
    ShowScanError(host_.window, text);
}

void TScanFrame::ShowVozerado()
{
    SetState(SPS_RESULTS);
    canCloseFreely = true;
    // Results can be left freely, so the window's close query no longer asks.
    if (host_.closeQuery != nullptr) {
        *host_.closeQuery = nullptr;
    }
    Timer1->stop();
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    cxImage1->hide();
    cxLabel1->hide();
    // The notice shows only when a warning set its text during the scan.
    ResultsNotice->setVisible(!ResultsNotice->text().isEmpty());
    // Connected here and disconnected in ShowSelectSource, so the tree loads categories only while
    // results are shown.
    treeChange_ = connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TScanFrame::TreeView1Change);
    TreeView1->setEnabled(true);
    ThmbViewForm->setEnabled(true);
    ShowInPanel(ThmbViewForm);
    if (host_.homeButton != nullptr) {
        host_.homeButton->show();
    }
}

void TScanFrame::ShowSelectSource()
{
    SetState(SPS_HOME);
    canCloseFreely = true;
    if (host_.pageControl != nullptr) {
        host_.pageControl->show();
    }
    if (host_.homeButton != nullptr) {
        host_.homeButton->hide();
    }
    hide();
    // Disconnecting first keeps the setCurrentItem(nullptr) below from running
    // ShowTreeNodeSelectInfos.
    disconnect(treeChange_);
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
    TreeView1->setEnabled(false);
    if (ThmbViewForm != nullptr) {
        ThmbViewForm->ClearView();  // before the records it points at go
        ThmbViewForm->setEnabled(false);
    }
    results.clear();
    FreeDeviceInfoGrid();
    ResultsNotice->hide();
    ShowInPanel(cxImage2);
}

void TScanFrame::FormCloseQuery(bool& canClose)
{
    if (canCloseFreely) {
        canClose = true;
        return;
    }
    // The window stays open while a pass runs; a Yes below cancels only the pass.
    canClose = false;
    bool confirmed = false;
    // Once a cancel has been requested, the question is not asked again.
    if (state == SPS_SCANNING && !cancelRequested) {
        confirmed = AskToCancelScan(host_.window, question_);
    } else if (state == SPS_BACKING_UP && !cancelRequested) {
        confirmed = AskToTerminateBackup(host_.window, question_);
    }
    // Events went on while the dialog was open, and a change of phase closed it unanswered: a
    // Yes is the answer for the phase that still runs.
    if (!confirmed || cancelRequested) {
        return;
    }
    if (state == SPS_SCANNING) {
        cancelRequested = true;
        if (Lib_AsyncStopScanRI != nullptr) {
            Lib_AsyncStopScanRI();
        }
        // A cancelled scan goes home at once; its completion arrives later and AsyncCompleteScan
        // drops it.
        ShowSelectSource();
    } else if (state == SPS_BACKING_UP) {
        cancelRequested = true;
        // The page stays in the backup state until the engine reports the backup's end.
        if (Lib_AbortAMBackUpImmediately != nullptr) {
            Lib_AbortAMBackUpImmediately();
        }
    }
}

void TScanFrame::TreeView1Change()
{
    ShowTreeNodeSelectInfos();
}

void TScanFrame::ShowTreeNodeSelectInfos()
{
    // Each change starts from the picture and frees the grid of the last device node.
    ShowInPanel(cxImage2);
    FreeDeviceInfoGrid();
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (node == nullptr) {
        return;
    }
    const int number = NodeNumber(*node);
    if (number == kNodeDevice) {
        ShowDeviceInfos();
    } else if (IsPictureCategory(number)) {
        LoadCategoryIntoRkView(number);
    }
}

void TScanFrame::ShowDeviceInfos()
{
    // A new grid is made each time the device node is chosen; the next change deletes it through
    // FreeDeviceInfoGrid.
    deviceInfoGrid = MakeDeviceInfoGrid(panelStack_->parentWidget(), passDeviceInfo_);
    panelStack_->addWidget(deviceInfoGrid);
    ShowInPanel(deviceInfoGrid);
}

void TScanFrame::FreeDeviceInfoGrid()
{
    // Deleting a null pointer does nothing, so this runs whether or not a grid exists.
    delete deviceInfoGrid;
    deviceInfoGrid = nullptr;
}

void TScanFrame::LoadCategoryIntoRkView(int node)
{
    ShowInPanel(ThmbViewForm);
    QList<TRI_ITEM> items;
    for (const ShownRecord& shown : CategoryRecords(results, node)) {
        items.append(ThumbItem(shown, node));
    }
    // An empty category clears the view instead of loading an empty list.
    if (items.isEmpty()) {
        ThmbViewForm->ClearView();
    } else {
        ThmbViewForm->LoadFileList(items);
    }
}

void TScanFrame::Button1Click()
{
    const QTreeWidgetItem* node = TreeView1->currentItem();
    // Recover acts only while results are shown and a picture category is chosen.
    if (node == nullptr || !TreeView1->isEnabled() || !IsPictureCategory(NodeNumber(*node))) {
        return;
    }
    const int number = NodeNumber(*node);
    QList<void*> selected;
    // The view hands back the record pointers that ThumbItem stored as pRIInfo.
    ThmbViewForm->GetSelectionList(selected);
    if (selected.isEmpty()) {
        ShowPlainMessage(host_.window, QStringLiteral("None selected."));
        return;
    }
    const QString folder = PickRecoveryFolder(host_.window);
    // An empty folder means the picker was cancelled, and nothing is copied.
    if (folder.isEmpty()) {
        return;
    }
    QList<RecoveryItem> items;
    for (void* pointer : selected) {
        items.append(RecoveryItemFor(*static_cast<const Corvane::RI_Photo*>(pointer), number));
    }
    // The copies run on this thread, before the message shows.
    ShowPlainMessage(host_.window, RecoveryMessage(RecoverInto(folder, items)));
}

} // namespace ZOVed
