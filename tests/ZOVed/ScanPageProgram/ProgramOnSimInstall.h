#pragma once
// The program as a user starts it, on a simulated Apple installation with the sample device
// plugged in: the splash loads the real engine from the program folder (this test's own folder,
// where the engine also keeps its backups), then the main window shows the device.
#include <QPointer>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/Support/ScopedEnv.h"
#include "tests/Support/SimInstall.h"

class QListWidgetItem;

namespace ZOVed {
class TMainForm;
class TScanFrame;
} // namespace ZOVed

namespace ScanPageTesting {

// What the stand-in backup tool does for the device (its device.plist "Backup" knobs).
struct BackupKnobs {
    int stallAtPercent = 0;    // go silent from this percentage on
    int stepMillis = 0;        // pause after each progress message
    int dieAtPercent = 0;      // end without a word at this percentage
    bool awaitUnplug = false;  // after the first progress message, wait until the device is unplugged
    QString errorCode;         // report this error instead of backing up
};

class ProgramOnSimInstall {
public:
    ProgramOnSimInstall();
    ~ProgramOnSimInstall();
    ProgramOnSimInstall(const ProgramOnSimInstall&) = delete;
    ProgramOnSimInstall& operator=(const ProgramOnSimInstall&) = delete;

    // Plugs the sample device in with these knobs, starts the program through its splash and
    // waits until the main window has made the device current; false when any of it failed.
    bool Start(const BackupKnobs& knobs = {});

    ZOVed::TMainForm& Window() const { return *window_; }
    // The scan page, once "Start Scanning" has been pressed.
    ZOVed::TScanFrame& Page() const;
    // A folder of the test's own, outside the installation.
    std::filesystem::path Scratch() const { return install_.Scratch(); }

    // Plugs in a copy of the sample device as another device of this name (its own UDID and
    // serial number, as scripts/copy-device makes it) with these knobs, and waits until the main
    // window's gallery lists it; its gallery item, or null when any of it failed.
    QListWidgetItem* PlugAnotherDevice(const QString& name, const BackupKnobs& knobs);

    // Unplugs the sample device: its folder leaves the installation's devices.
    void Unplug();
    // Unplugs the sample device just after the scan page has asked the engine for its scan: the
    // scan has its device, and then finds it gone. Call it once the program has started.
    void UnplugOnceTheScanStarts();

private:
    bool PlugSampleDevice(const BackupKnobs& knobs);
    // A dialog no test answers would hold the road until the test's time runs out: after a
    // generous while it is reported with its words and closed, so the test fails where it stands.
    void WatchForUnansweredDialogs();

    QTimer dialogWatch_;
    QPointer<QWidget> openDialog_;
    int openDialogPolls_ = 0;

    SimInstall install_;
    ScopedEnv registry_;
    ScopedEnv runtime_;
    std::filesystem::path oldFolder_;
    std::unique_ptr<ZOVed::TMainForm> window_;
};

} // namespace ScanPageTesting
