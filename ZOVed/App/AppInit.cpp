/*
 * Runs the program's start and message loop. gAppInit takes the single-instance lock and shows the
 * splash modally; only when both succeed does RunProgram create the main window and route later
 * instances' notices to it.
 */
#include "ZOVed/App/AppInit.h"

#include "ZOVed/App/SingleInstance.h"
#include "ZOVed/App/TMainForm.h"
#include "ZOVed/App/TSplashForm.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace ZOVed {

bool gAppInit(SingleInstance& instance)
{
    if (!instance.Acquire()) {
        if (!SingleInstance::NotifyRunningInstance()) {
            qWarning("Another instance holds %s but cannot be reached; this one ends.",
                     qUtf8Printable(SingleInstance::LockFilePath()));
        }
        return false;
    }
    // The splash may be the only window for a moment after it closes; that must not end the
    // program before its main window exists.
    QApplication::setQuitOnLastWindowClosed(false);
    TSplashForm splash;
    // SplashForm points at the splash only while its modal loop runs, and is cleared before the
    // local object ends.
    SplashForm = &splash;
    splash.exec();
    const bool started = splash.LoadSucceeded();
    SplashForm = nullptr;
    QApplication::setQuitOnLastWindowClosed(true);
    return started;
}

int RunProgram(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Sorbel zUdodu Vozerado");
    try {
        // Lives through the message loop so its socket keeps listening and its signal can reach
        // the main window.
        SingleInstance instance;
        if (!gAppInit(instance)) {
            return 0;
        }
        TMainForm mainForm;
        MainForm = &mainForm;
        QObject::connect(&instance, &SingleInstance::AnotherInstanceStarted, &mainForm, [&mainForm] {
            // Clears only the minimized bit, keeping a maximized state, before bringing the window
            // forward.
            mainForm.setWindowState(mainForm.windowState() & ~Qt::WindowMinimized);
            mainForm.raise();
            mainForm.activateWindow();
        });
        mainForm.show();
        QApplication::exec();
        MainForm = nullptr;
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromLocal8Bit(error.what()));
    }
    return 0;
}

} // namespace ZOVed
