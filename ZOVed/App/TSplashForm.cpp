/*
 * Runs the splash dialog. The constructor lays out the picture and the bar, builds the failure
 * dialog and starts a 100 ms timer. The first show starts a detached loader thread that binds the
 * engine, installs the device callbacks and starts listening, publishing its progress through
 * atomics. Each timer tick asks NextSplashStep whether to animate, finish or fail; finishing and
 * failing both fade the window out and then accept it. Closing and rejecting are refused until the
 * loader has set loadDone.
 */
#include "ZOVed/App/TSplashForm.h"

#include "ZOVed/App/ProgramLook.h"
#include "ZOVed/App/SplashSchedule.h"
#include "ZOVed/App/TPercentProgressBar.h"
#include "ZOVed/App/TTaskDialog.h"
#include "ZOVed/Engine/DeviceRegistry.h"
#include "ZOVed/Engine/EngineApi.h"
#include "ZOVed/Engine/EngineBinding.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <thread>

namespace ZOVed {

TSplashForm* SplashForm = nullptr;

namespace {

constexpr int kTickMillis = 100;
constexpr int kFadeMillis = 1000;
const char* const kITunesDownloadPage = "https://www.apple.com/itunes/download/";

} // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), cxImage1(new QLabel(this)),
      PercentProgressBar(new TPercentProgressBar(this)), tmSplash(new QTimer(this))
{
    setWindowTitle("Sorbel zUdodu Vozerado");
    setFixedSize(667, 383);
    setModal(true);
    cxImage1->setGeometry(rect());
    // The picture is rendered at the dialog's fixed 667 x 383 size, so it fills the label that
    // covers the whole dialog.
    cxImage1->setPixmap(QIcon(":/pictures/splash.svg").pixmap(size()));
    cxImage1->setStyleSheet("background: white;");
    PercentProgressBar->setGeometry(72, 296, 573, 36);
    MakeFailureDialog();
    // screen() may be null; the window then stays where the window system puts it.
    if (const QScreen* screen = this->screen()) {
        move(screen->geometry().center() - rect().center());
    }
    connect(tmSplash, &QTimer::timeout, this, &TSplashForm::tmSplashTimer);
    tmSplash->start(kTickMillis);
}

void TSplashForm::MakeFailureDialog()
{
    TaskDialog1 = new TTaskDialog(this);
    TaskDialog1->SetCaption("Sorbel zUdodu Vozerado");
    TaskDialog1->SetTitle(tr("Latest iTunes Required"));
    TaskDialog1->SetText(tr("The latest version of iTunes is needed to recover data effectively. Please download and "
                            "install the latest version on <a href=\"%1\">Apple official website</a>.")
                             .arg(kITunesDownloadPage));
    TaskDialog1->AddCommonButton(TTaskDialog::CommonButton::Ok);
    connect(TaskDialog1, &TTaskDialog::HyperlinkClicked, this, &TSplashForm::TaskDialog1HyperlinkClicked);
}

void TSplashForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs each time the window is shown, and shown_ makes the loader start only once.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TSplashForm::FormShow()
{
    // Detached on purpose: the thread writes only the three flags and the engine's callback
    // record, and the splash cannot close before it has written loadDone, its last act.
    std::thread(&TSplashForm::LoadDllThread, this).detach();
}

void TSplashForm::LoadDllThread(TSplashForm* form)
{
    bool ok = g_LoadLib();
    // This first store reports the bind alone. When the bind fails, nothing more is stored:
    // percent stays 10 and loadSucceeded stays false.
    form->loadSucceeded.store(ok, std::memory_order_relaxed);
    form->percent.store(10, std::memory_order_relaxed);
    if (ok) {
        GUI_CALLBACKS* callbacks = Lib_GetGuiCallbacksPtr();
        ok = callbacks != nullptr;
        if (ok) {
            *callbacks = GUI_CALLBACKS{};
            callbacks->pfnOnDeviceConnected = &g_Async_On_Decice_Connected;
            callbacks->pfnOnDeviceDisconnected = &g_Async_On_Decice_Disconnected;
            ok = Lib_StartListening();
        }
        form->loadSucceeded.store(ok, std::memory_order_relaxed);
        form->percent.store(100, std::memory_order_relaxed);
    }
    // This release store pairs with the acquire loads in tmSplashTimer, closeEvent and reject.
    form->loadDone.store(true, std::memory_order_release);
}

void TSplashForm::tmSplashTimer()
{
    ++tickCount;
    const bool done = loadDone.load(std::memory_order_acquire);
    // Success is passed as false while the load is still running, whatever loadSucceeded holds at
    // that moment.
    switch (NextSplashStep(tickCount, tmSplash->interval(), done, done && LoadSucceeded())) {
    case SplashStep::Animate:
        PercentProgressBar->SetPosition(SplashBarPosition(tickCount, tmSplash->interval(),
                                                          percent.load(std::memory_order_relaxed),
                                                          PercentProgressBar->Position()));
        // repaint paints at once rather than waiting for the event loop.
        repaint();
        break;
    case SplashStep::Finish:
        PercentProgressBar->SetPosition(100);
        repaint();
        tmSplash->stop();
        CloseAndFade();
        break;
    case SplashStep::Fail:
        tmSplash->stop();
        // The timer is stopped first, so no tick arrives while Execute blocks in its own modal
        // loop until the user dismisses the dialog.
        TaskDialog1->Execute();
        repaint();
        CloseAndFade();
        break;
    }
}

void TSplashForm::CloseAndFade()
{
    // The animation is parented to the form and deleted when it stops. Its finished signal accepts
    // the dialog, which ends its exec.
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMillis);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QDialog::accept);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void TSplashForm::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery: nobody closes the splash before the loader has finished.
    if (loadDone.load(std::memory_order_acquire)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TSplashForm::reject()
{
    // Escape arrives here, so it does nothing while the loader is still running.
    if (loadDone.load(std::memory_order_acquire)) {
        QDialog::reject();
    }
}

void TSplashForm::TaskDialog1HyperlinkClicked()
{
    // Every link in the failure text opens this one page, whatever its href is.
    QDesktopServices::openUrl(QUrl(kITunesDownloadPage));
}

} // namespace ZOVed
