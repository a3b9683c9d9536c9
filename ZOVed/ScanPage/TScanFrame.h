#pragma once
// The scan page: shown in place of the main window's pages from "Start Scanning" until the user
// goes back home, it runs one recovery pass for a device: a full backup by the engine, a photo
// scan of that backup and of the device, and the records found, by category, in the thumbnail
// view. Engine events reach it as program events that the main window hands to WM_Dispatch on
// the interface thread. It owns the records of the last scan.
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

#include "Corvane/Api/GuiCallbacks.h"
#include "ZOVed/ScanPage/CategoryRecords.h"
#include "ZOVed/ScanPage/ScanPageHost.h"
#include "ZOVed/ScanPage/ScanPageState.h"

class QDialog;
class QLabel;
class QProgressBar;
class QStackedLayout;
class QTableWidget;
class QTimer;
class QTreeWidget;

namespace ZOVed {

class BusyAnimation;
class EngineBuffer;
class ProgramEvent;

class TScanFrame : public QWidget {
    Q_OBJECT
public:
    explicit TScanFrame(ScanPageHost host);
    ~TScanFrame() override;

    // Starts a pass for the device. Refused, with a word to the user, while the previous pass
    // has not fully ended (its backup or its scan still has to report); false then.
    bool StartAMBackUp(void* device);
    // Handles a forwarded WM_SHOW_MSGBOX, WM_SHOW_PROGRESS, WM_BACKUP_COMPLETE or
    // WM_SCAN_COMPLETE; any other message does nothing.
    void WM_Dispatch(ProgramEvent& message);
    // Back home: also the action of the main window's "go back to home" button.
    void ShowSelectSource();
    // The main window's close-query handler while a pass runs.
    void FormCloseQuery(bool& canClose);

    // GUI_CALLBACKS slot 3, on the engine's backup thread: posts the percentage, then answers
    // GUI_RESULT_ABORT when the user confirmed cancelling.
    static void AsyncShowProgress(GuiCallback::SHOW_PROGRESS_TYPE type, std::int32_t percent,
                                  GuiCallback::GUI_RESULT* answer);
    // Where the engine callbacks post; fixed for the page's life, so engine threads may read it.
    QObject* EventReceiver() const { return eventReceiver_; }

    void Timer1Timer();
    void ShowTreeNodeSelectInfos();
    // "Recover": copies the files behind the selected thumbnails into a folder the user picks.
    void Button1Click();

    SCAN_PAGE_STATE State() const { return state; }
    const ScanResults& Results() const { return results; }
    // The device of the running or last pass.
    void* PassDevice() const { return passDevice_; }
    // A scan was requested and has not reported yet: no new pass starts until it has.
    bool ScanPending() const { return scanPending_; }

    // Controls, public as the form's components are.
    QTreeWidget* TreeView1;
    QWidget* Panel3;
    BusyAnimation* cxImage1;
    QLabel* cxImage2;
    QLabel* cxLabel1;
    QLabel* ResultsNotice;  // above the results: why they are incomplete, when they are
    QProgressBar* ProgressBar1;
    QTimer* Timer1;
    QTableWidget* deviceInfoGrid = nullptr;  // while the root is selected

    // Read by the progress callback on the engine's backup thread.
    std::atomic<bool> cancelRequested{false};

private:
    QWidget* MakeBusyArea();
    void ShowInPanel(QWidget* content);
    void SetState(SCAN_PAGE_STATE next);
    void ShowModalOnBackup(void* device);
    void ShowEngineMessage(const ProgramEvent& message);
    void OnBackupComplete(std::uint64_t result);
    void StartScan();
    void AsyncCompleteScan(EngineBuffer buffer);
    void ShowVozerado();
    void TreeView1Change();
    void ShowDeviceInfos();
    void LoadCategoryIntoRkView(int node);
    void CreateThumbnailView();
    void FreeDeviceInfoGrid();
    void ShowErrorAndGoHome(const QString& text);

    const ScanPageHost host_;
    QObject* const eventReceiver_;
    QStackedLayout* panelStack_ = nullptr;
    QWidget* busyArea_ = nullptr;
    QMetaObject::Connection treeChange_;

    bool canCloseFreely = true;
    SCAN_PAGE_STATE state = SPS_HOME;
    ScanResults results;
    void* passDevice_ = nullptr;
    DeviceInfoRows passDeviceInfo_;  // the pass's device as it was when the pass began
    bool scanPending_ = false;       // a scan was requested and has not reported yet
    QPointer<QDialog> question_;     // the open question whether to cancel the backup or the scan
};

// The one scan page, created by the main window on the first "Start Scanning" and kept from
// then on; read by the engine callbacks.
extern TScanFrame* ScanFrame;

} // namespace ZOVed
