#pragma once
// The splash window shown while a loader thread binds and starts the engine. It stays at least
// three seconds with an animated progress bar, then fades out; when the engine cannot be started
// it tells the user that the latest iTunes is needed first. It cannot be closed before the
// loader has finished.
#include <QDialog>

#include <atomic>
#include <cstdint>

class QLabel;
class QTimer;

namespace ZOVed {

class TPercentProgressBar;
class TTaskDialog;

class TSplashForm : public QDialog {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // The loader thread's body: bind and start the engine, install the device callbacks, listen.
    static void LoadDllThread(TSplashForm* form);
    void tmSplashTimer();
    void TaskDialog1HyperlinkClicked();

    bool LoadSucceeded() const { return loadSucceeded.load(std::memory_order_acquire); }
    std::int32_t TickCount() const { return tickCount; }

    QLabel* cxImage1;
    TPercentProgressBar* PercentProgressBar;
    QTimer* tmSplash;
    TTaskDialog* TaskDialog1;  // "Latest iTunes Required"

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormShow();
    void MakeFailureDialog();
    void CloseAndFade();

    std::int32_t tickCount = 0;
    // Written by the loader thread; loadDone last, with release, so a reader that sees it set
    // also sees the final loadSucceeded and percent.
    std::atomic<bool> loadDone{false};
    std::atomic<bool> loadSucceeded{false};
    std::atomic<std::uint16_t> percent{0};
    bool shown_ = false;
};

// The process-wide pointer to the splash window while it is shown.
extern TSplashForm* SplashForm;

} // namespace ZOVed
