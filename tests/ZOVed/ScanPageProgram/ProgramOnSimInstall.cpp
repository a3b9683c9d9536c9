#include "tests/ZOVed/ScanPageProgram/ProgramOnSimInstall.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "PlatformStandIns/BackupWriter/PlistHandle.h"
#include "ZOVed/App/TMainForm.h"
#include "ZOVed/App/TSplashForm.h"
#include "ZOVed/Engine/DeviceRegistry.h"
#include "ZOVed/Engine/EngineApi.h"
#include "ZOVed/ScanPage/TScanFrame.h"
#include "tests/Support/ProjectScript.h"
#include "tests/Support/SampleDeviceCopy.h"
#include "tests/Support/TestPatience.h"

namespace ScanPageTesting {

namespace fs = std::filesystem;

namespace {

// A folder only its owner may enter, as the backup tool's pipe folder must be.
std::string PrivateFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    return folder.string();
}

bool SetBackupKnobs(const fs::path& devicePlist, const BackupKnobs& knobs)
{
    const Corvane::PlistOwner description = StandIn::ReadPlistFile(devicePlist);
    if (!description) {
        return false;
    }
    plist_t backup = plist_new_dict();
    if (knobs.stallAtPercent > 0) {
        plist_dict_set_item(backup, "StallAtPercent", plist_new_uint(static_cast<std::uint64_t>(knobs.stallAtPercent)));
    }
    if (knobs.stepMillis > 0) {
        plist_dict_set_item(backup, "StepMillis", plist_new_uint(static_cast<std::uint64_t>(knobs.stepMillis)));
    }
    if (knobs.dieAtPercent > 0) {
        plist_dict_set_item(backup, "DieAtPercent", plist_new_uint(static_cast<std::uint64_t>(knobs.dieAtPercent)));
    }
    if (knobs.awaitUnplug) {
        plist_dict_set_item(backup, "AwaitUnplug", plist_new_bool(1));
    }
    if (!knobs.errorCode.isEmpty()) {
        plist_dict_set_item(backup, "ErrorCode", plist_new_string(knobs.errorCode.toUtf8().constData()));
    }
    plist_dict_set_item(description.get(), "Backup", backup);
    return StandIn::WritePlistXml(devicePlist, description.get());
}

ProgramOnSimInstall* g_unplugWhenScanning = nullptr;
decltype(ZOVed::Lib_AsyncScanVozeradoInfos) g_engineScan = nullptr;

void ScanThenUnplug(void* device, Corvane::Flags_32Bits flags, const Corvane::ScanClasses* classes,
                    CorvaneScanDoneFunc done)
{
    g_engineScan(device, flags, classes, done);
    ZOVed::Lib_AsyncScanVozeradoInfos = g_engineScan;
    g_unplugWhenScanning->Unplug();
}

} // namespace

ProgramOnSimInstall::ProgramOnSimInstall()
    : registry_("CORVANE_REGISTRY", (install_.Root() / "registry.reg").string()),
      runtime_("XDG_RUNTIME_DIR", PrivateFolder(install_.Scratch() / "runtime"))
{
    // The engine opens its log in the current folder: keep it with this test's files. Backups
    // of an earlier test must not stand in for this test's own.
    oldFolder_ = fs::current_path();
    fs::current_path(install_.Scratch());
    std::error_code ignored;
    fs::remove_all(fs::path(TEST_PROGRAM_DIR) / "ProgramData", ignored);
    WatchForUnansweredDialogs();
}

void ProgramOnSimInstall::WatchForUnansweredDialogs()
{
    constexpr int kPollMillis = 1000;
    constexpr int kPollsBeforeClosing = kPatienceMillis / kPollMillis;
    dialogWatch_.setInterval(kPollMillis);
    QObject::connect(&dialogWatch_, &QTimer::timeout, [this] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog != openDialog_) {
            openDialog_ = dialog;
            openDialogPolls_ = 0;
            return;
        }
        if (++openDialogPolls_ < kPollsBeforeClosing) {
            return;
        }
        QStringList words;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            words << label->text();
        }
        qWarning("Closing a dialog nobody answered: %s", qPrintable(words.join(" | ")));
        dialog->close();
    });
    dialogWatch_.start();
}

ProgramOnSimInstall::~ProgramOnSimInstall()
{
    window_.reset();  // terminates and unloads the engine
    ZOVed::MainForm = nullptr;
    // The registry outlives the engine as it would the program's one run in a process; the next
    // program of this process starts, as a new process would, with none of these devices.
    const std::lock_guard<std::mutex> lock(ZOVed::s_mutDevicesLock);
    ZOVed::g_DevicesVector.clear();
    ZOVed::g_pCurrentDevice = nullptr;
    ZOVed::g_WinHdl_NotifySubscribed = nullptr;
    fs::current_path(oldFolder_);
}

bool ProgramOnSimInstall::PlugSampleDevice(const BackupKnobs& knobs)
{
    const fs::path staging = install_.Scratch() / "sample";
    CopySampleDevice(staging);
    if (!SetBackupKnobs(staging / "device.plist", knobs)) {
        return false;
    }
    fs::rename(staging, install_.DevicesFolder() / "sample");
    return true;
}

bool ProgramOnSimInstall::Start(const BackupKnobs& knobs)
{
    if (!PlugSampleDevice(knobs)) {
        return false;
    }
    {
        ZOVed::TSplashForm splash;
        ZOVed::SplashForm = &splash;
        splash.exec();
        ZOVed::SplashForm = nullptr;
        if (!splash.LoadSucceeded()) {
            return false;
        }
    }
    window_ = std::make_unique<ZOVed::TMainForm>();
    ZOVed::MainForm = window_.get();
    // Its iTunes watch would meet any process of that name on the machine (another suite's
    // stand-in) with a modal warning in the middle of the road; the watch has tests of its own.
    window_->Timer1->stop();
    window_->show();
    return QTest::qWaitFor([] { return ZOVed::g_pCurrentDevice.load() != nullptr; }, kPatienceMillis);
}

QListWidgetItem* ProgramOnSimInstall::PlugAnotherDevice(const QString& name, const BackupKnobs& knobs)
{
    const fs::path staging = install_.Scratch() / "another";
    if (!RunProjectScript("copy-device", {"--name", name, SAMPLE_DEVICE_DIR, QString::fromStdString(staging.string())}) ||
        !SetBackupKnobs(staging / "device.plist", knobs)) {
        return nullptr;
    }
    fs::rename(staging, install_.DevicesFolder() / "another");
    // The gallery names a device "NAME ( FAMILY )".
    const QListWidget& gallery = *window_->dxGalleryControl1;
    QListWidgetItem* listed = nullptr;
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (int row = 0; row < gallery.count() && listed == nullptr; ++row) {
                if (gallery.item(row)->text().startsWith(name + " ( ")) {
                    listed = gallery.item(row);
                }
            }
            return listed != nullptr;
        },
        kPatienceMillis);
    return arrived ? listed : nullptr;
}

void ProgramOnSimInstall::Unplug()
{
    fs::rename(install_.DevicesFolder() / "sample", install_.Scratch() / "unplugged");
}

void ProgramOnSimInstall::UnplugOnceTheScanStarts()
{
    g_unplugWhenScanning = this;
    g_engineScan = ZOVed::Lib_AsyncScanVozeradoInfos;
    ZOVed::Lib_AsyncScanVozeradoInfos = ScanThenUnplug;
}

ZOVed::TScanFrame& ProgramOnSimInstall::Page() const
{
    return *ZOVed::ScanFrame;
}

} // namespace ScanPageTesting
