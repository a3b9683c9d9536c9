// The backup driver and the stand-in backup tool, talking over the real pipe.
#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/UniqueFd.h"
#include "Corvane/Common/UserProcesses.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleInstallInfo.h"
#include "Corvane/Operation/Apple/Backup/AppleMobileBackup.h"
#include "PlatformStandIns/BackupWriter/PlistHandle.h"
#include "PlatformStandIns/SampleDevice/SampleDeviceMaker.h"
#include "tests/Support/ChildProcesses.h"
#include "tests/Support/ScopedEnv.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/SampleDeviceCopy.h"
#include "tests/Support/SimInstall.h"
#include "tests/Support/TestPatience.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using Corvane::AMB_MODE_BACKUP;
using Corvane::AMB_MODE_RESTORE;
using Corvane::AppleMobileBackup;
namespace fs = std::filesystem;

namespace {

// The UDID written into the simulated device's plist and passed to StartAMBackUp; a finished
// backup is expected in a folder of this name below the backup root.
constexpr char kUdid[] = "00008101-000A1B2C3D4E5F60";
// What every abort test expects the completion list to hold: exactly one cancellation and nothing
// else.
const std::vector<EventCallback::OperationResult> kCancelledOnce{EventCallback::OPERATION_CANCELLED};
// The whole log line the engine writes for one empty read from the pipe; LogCount counts its
// occurrences, so tests can compare exact counts.
const std::string kEmptyReadLine =
    "(error): AMBackup.cpp(116), AppleMobileBackup::ReadAMBackupPipeMsgInThread: receive data from AMB pipe is empty!\r\n";

// What the program's callbacks saw. They are plain functions, so they report here.
class Recorder {
public:
    // Runs on the backup's worker. The first-progress hook runs before the percent is stored, so
    // it fires only once; it runs while lock_ is held, so it must not call back into this
    // Recorder.
    void Progress(std::int32_t percent, GuiCallback::GUI_RESULT* answer)
    {
        std::lock_guard guard(lock_);
        if (percents_.empty() && atFirstProgress_) {
            atFirstProgress_();
        }
        percents_.push_back(percent);
        // With a threshold of 1, a report of 0 leaves the answer alone and the first report of 1
        // or more answers ABORT; with no threshold set, nothing is ever aborted.
        if (cancelAtPercent_ && percent >= *cancelAtPercent_) {
            *answer = GuiCallback::GUI_RESULT_ABORT;
        }
        // Wakes both WaitForProgress and WaitForCompletion, which wait on the same condition.
        changed_.notify_all();
    }
    void Message(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer)
    {
        std::lock_guard guard(lock_);
        // The driver is expected to report only errors here, and to ask for no answer, so the
        // answer pointer must be null.
        EXPECT_EQ(type, GuiCallback::SHOW_MSGBOX_ERROR);
        EXPECT_EQ(answer, nullptr);
        messages_.emplace_back(text);
    }
    void Complete(EventCallback::OperationResult result)
    {
        std::lock_guard guard(lock_);
        // Every completion is kept, not only the first, so a second report after the first stays
        // visible to ExpectOneCompletion.
        completions_.push_back(result);
        changed_.notify_all();
    }

    // Written without the lock, so it must be set before Start, while no worker can read it.
    void CancelAtPercent(int percent) { cancelAtPercent_ = percent; }
    // Runs on the backup's worker, inside the first progress call.
    void AtFirstProgress(std::function<void()> action) { atFirstProgress_ = std::move(action); }

    // The first completion, once it came; nothing when it did not within the tests' patience.
    std::optional<EventCallback::OperationResult> WaitForCompletion()
    {
        std::unique_lock guard(lock_);
        // The predicate guards against spurious wakeups. If kPatience runs out, the result is
        // nullopt, so a missing completion fails the comparison instead of hanging the test.
        changed_.wait_for(guard, kPatience, [this] { return !completions_.empty(); });
        return completions_.empty() ? std::nullopt : std::optional(completions_.front());
    }
    bool WaitForProgress()
    {
        std::unique_lock guard(lock_);
        // Returns the predicate's value: false when no percent arrived within kPatience.
        return changed_.wait_for(guard, kPatience, [this] { return !percents_.empty(); });
    }

    // Each getter returns a copy taken under the lock, so a test reads a consistent snapshot while
    // the worker may still append.
    std::vector<std::int32_t> Percents() const { return Locked(percents_); }
    std::vector<std::string> Messages() const { return Locked(messages_); }
    std::vector<EventCallback::OperationResult> Completions() const { return Locked(completions_); }

private:
    template <typename T>
    T Locked(const T& value) const
    {
        std::lock_guard guard(lock_);
        return value;
    }

    // Mutable, so the const getters can still take the lock.
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::int32_t> percents_;
    std::vector<std::string> messages_;
    std::vector<EventCallback::OperationResult> completions_;
    std::optional<int> cancelAtPercent_;
    std::function<void()> atFirstProgress_;
};

// The callbacks are plain function pointers with no context argument, so they reach the current
// test's Recorder through this pointer. The fixture sets it in its constructor and clears it in
// its destructor.
Recorder* g_recorder = nullptr;

// The progress type is ignored; only the percent and the answer reach the Recorder.
void OnProgress(GuiCallback::SHOW_PROGRESS_TYPE, std::int32_t percent, GuiCallback::GUI_RESULT* answer)
{
    g_recorder->Progress(percent, answer);
}
void OnMessage(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer)
{
    g_recorder->Message(type, text, answer);
}
void OnComplete(EventCallback::OperationResult result)
{
    g_recorder->Complete(result);
}

// A Mobile Device Support folder of the test's own (its path holds blanks), with the stand-in
// tool and one simulated device in Devices/; a private pipe folder; the engine's log.
class BackupToolTest : public ::testing::Test {
protected:
    BackupToolTest()
    {
        // Set before anything is started, so that no callback can find the pointer null.
        g_recorder = &recorder_;
        fs::create_directories(supportDir_ / "Devices");
        // The driver looks for the tool and the devices below this folder; the value is stored as
        // a wide string and ends in a slash.
        Corvane::AppleInstallInfo::mobileDeviceSupportDir = WidePath(supportDir_) + u"/";
        // The engine log goes to a file of the test's own, which LogCount reads back.
        Corvane::Log::Open(logPath_.c_str(), "test");
    }
    ~BackupToolTest() override
    {
        // Waiting for the worker comes first: a callback arriving after the log is closed or after
        // g_recorder is cleared would reach a closed log or a null pointer.
        backup_.AbortAndWait();
        Corvane::Log::Close();
        g_recorder = nullptr;
    }

    void InstallTool(const fs::path& folder)
    {
        fs::create_directories(folder);
        fs::copy_file(BACKUP_TOOL_PATH, folder / "AppleMobileBackup.exe");
    }
    void InstallScriptAsTool(const std::string& script)
    {
        const auto path = supportDir_ / "AppleMobileBackup.exe";
        // Lets a test install a tool with whatever behaviour it needs. Setting owner-only
        // permissions replaces any others, so the script is executable by its owner.
        std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    // A device with ten photos of equal size, so the backup's progress rises in steps; `backup`
    // holds the tool's knobs.
    void AddDevice(const std::string& productVersion, Corvane::PlistOwner backup = {})
    {
        // Only one device folder is used, so a second AddDevice overwrites the first device's
        // files and description.
        const auto device = supportDir_ / "Devices" / "device";
        const auto photos = device / "Media" / "DCIM" / "100APPLE";
        fs::create_directories(photos);
        for (int i = 1; i <= 10; ++i) {
            // Each of the ten photos holds 4096 bytes of one letter, a different letter per photo.
            std::ofstream(photos / ("IMG_000" + std::to_string(i) + ".JPG")) << std::string(4096, static_cast<char>('a' + i));
        }
        // The device's description: a UDID and a Values dict that nests the product version and
        // device name, plus the tool's knobs under Backup when any are given.
        Corvane::PlistOwner general(plist_new_dict());
        StandIn::SetString(general.get(), "ProductVersion", productVersion);
        StandIn::SetString(general.get(), "DeviceName", "Test Device");
        Corvane::PlistOwner values(plist_new_dict());
        StandIn::SetItem(values.get(), "", std::move(general));
        Corvane::PlistOwner root(plist_new_dict());
        StandIn::SetString(root.get(), "UDID", kUdid);
        StandIn::SetItem(root.get(), "Values", std::move(values));
        // An empty PlistOwner means there are no knobs, so no Backup key is written.
        if (backup) {
            StandIn::SetItem(root.get(), "Backup", std::move(backup));
        }
        // An ASSERT inside a helper only leaves this helper; the test carries on after a write
        // failure, but is still marked failed.
        ASSERT_TRUE(StandIn::WritePlistXml(device / "device.plist", root.get()));
    }

    // Adds one key to a knobs dict and returns it. A new dict is used unless one is passed in, so
    // calls can be nested to set several knobs.
    static Corvane::PlistOwner Knob(const char* key, Corvane::PlistOwner value,
                                      Corvane::PlistOwner knobs = Corvane::PlistOwner(plist_new_dict()))
    {
        StandIn::SetItem(knobs.get(), key, std::move(value));
        return knobs;
    }
    static Corvane::PlistOwner Number(std::uint64_t value) { return Corvane::PlistOwner(plist_new_uint(value)); }
    static Corvane::PlistOwner True() { return Corvane::PlistOwner(plist_new_bool(1)); }

    bool Start(const fs::path& root, std::int32_t mode = AMB_MODE_BACKUP, const std::string& udid = kUdid)
    {
        // The callbacks are filled in before every start, in the callbacks_ struct that backup_
        // was constructed with.
        callbacks_.pfnShowProgress = OnProgress;
        callbacks_.pfnShowModelMsgBox = OnMessage;
        callbacks_.pfnNotifyBackupComplete = OnComplete;
        // The backup root is handed over with a trailing slash added.
        return backup_.StartAMBackUp(udid, root.string() + "/", mode);
    }

    // A process descriptor of the running backup tool, or none.
    static Corvane::UniqueFd RunningTool()
    {
        Corvane::UniqueFd tool;
        Corvane::ForEachUserProcessNamed(u"AppleMobileBackup.exe", [&tool](Corvane::UniqueFd& process, pid_t) {
            // Takes the descriptor of a matching process; the callback returns false once it has
            // one.
            tool = std::move(process);
            return false;
        });
        return tool;
    }
    // A process descriptor turns readable once its process has ended.
    static bool HasEnded(const Corvane::UniqueFd& process)
    {
        pollfd ended{process.Get(), POLLIN, 0};
        // A zero timeout makes this a check that never blocks: poll returns 1 only when the
        // descriptor is already readable.
        return ::poll(&ended, 1, 0) == 1;
    }

    int LogCount(const std::string& text)
    {
        // The whole log is read again on every call. The search restarts one past each match, so
        // overlapping occurrences are counted too.
        const std::string log = ReadFileBytes(logPath_);
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    // The whole backup: after the worker ended, the completion came exactly once.
    void ExpectOneCompletion(EventCallback::OperationResult result)
    {
        // The test first waits for any completion. It then waits for the worker to end, so that a
        // duplicate report sent after the first would also be in the list that is compared.
        EXPECT_EQ(recorder_.WaitForCompletion(), result);
        backup_.AbortAndWait();
        EXPECT_EQ(recorder_.Completions(), std::vector<EventCallback::OperationResult>{result});
    }

    void ExpectRisingTo100()
    {
        const auto percents = recorder_.Percents();
        ASSERT_FALSE(percents.empty());
        // Progress must never go back, must start at 0 and must end at 100.
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_EQ(percents.front(), 0);
        EXPECT_EQ(percents.back(), 100);
    }

    // Declaration order matters. The temp folder comes first, because the runtime variable and
    // every path are built from it. callbacks_ comes before backup_, because backup_ is
    // constructed with it.
    TempFolder temp_;
    // XDG_RUNTIME_DIR points at the temp folder, so the driver's pipe folder is created there; the
    // variable is set back when the fixture ends.
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", temp_.Path().string()};
    fs::path supportDir_ = temp_.Path() / "Program Files" / "Apple Mobile Device Support";
    fs::path backupRoot_ = temp_.Path() / "Backup";
    fs::path logPath_ = temp_.Path() / "engine.log";
    Recorder recorder_;
    GUI_CALLBACKS callbacks_{};
    AppleMobileBackup backup_{callbacks_};
};

// A device version, the manifest file its backup must contain, and whether that backup stores its
// files in subfolders.
struct LayoutCase {
    const char* version;
    const char* manifest;
    bool storedInSubFolders;
};

// Names each case by its iOS version in gtest's output.
void PrintTo(const LayoutCase& layout, std::ostream* out)
{
    *out << "iOS " << layout.version;
}

class BackupLayoutTest : public BackupToolTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BackupLayoutTest, ABackupRunsTo100AndIsWrittenInTheLayoutOfTheDevicesVersion)
{
    const auto& [version, manifest, storedInSubFolders] = GetParam();
    InstallTool(supportDir_);
    AddDevice(version);

    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_SUCCEEDED);
    ExpectRisingTo100();
    EXPECT_TRUE(recorder_.Messages().empty());
    const fs::path backup = backupRoot_ / kUdid;
    // The version's manifest and the three plists must all be plain files in the device's backup
    // folder.
    for (const char* file : {manifest, "Info.plist", "Manifest.plist", "Status.plist"}) {
        EXPECT_TRUE(fs::is_regular_file(backup / file)) << file;
    }
    bool subFolders = false;
    // Turns true as soon as any entry of the backup folder is a directory.
    for (const auto& entry : fs::directory_iterator(backup)) {
        subFolders = subFolders || entry.is_directory();
    }
    EXPECT_EQ(subFolders, storedInSubFolders);
}

// A 14.4 device must be backed up with Manifest.db into subfolders; a 9.3.5 device with
// Manifest.mbdb and no subfolders.
INSTANTIATE_TEST_SUITE_P(Versions, BackupLayoutTest,
                         ::testing::Values(LayoutCase{"14.4", "Manifest.db", true},
                                           LayoutCase{"9.3.5", "Manifest.mbdb", false}));

TEST_F(BackupToolTest, TheSampleDeviceOfASimulatedInstallationIsBackedUp)
{
    // Uses a simulated installation instead of the fixture's folder. Its sample device is copied
    // into the installation's devices folder, and the support folder is pointed at the
    // installation.
    const SimInstall install;
    CopySampleDevice(install.DevicesFolder() / "sample");
    Corvane::AppleInstallInfo::mobileDeviceSupportDir =
        Corvane::Utf8ToWide(install.InstallDir(SimInstall::kMobileDeviceKey));

    ASSERT_TRUE(Start(backupRoot_, AMB_MODE_BACKUP, StandIn::SampleDevice::kUdid));
    ExpectOneCompletion(EventCallback::OPERATION_SUCCEEDED);
    ExpectRisingTo100();
    EXPECT_TRUE(fs::is_regular_file(backupRoot_ / StandIn::SampleDevice::kUdid / "Manifest.db"));
}

TEST_F(BackupToolTest, AMissingToolIsLoggedAndNothingStarts)
{
    AddDevice("14.4");
    // No tool is installed, so the start fails, the absence is logged exactly once and no worker
    // reports anything.
    EXPECT_FALSE(Start(backupRoot_));
    EXPECT_EQ(LogCount("(error): AMBackup.cpp(31), AppleMobileBackup::StartAMBackUp: AppleMobileBackup.exe not exists!\r\n"), 1);
    backup_.AbortAndWait();
    EXPECT_TRUE(recorder_.Completions().empty());
}

TEST_F(BackupToolTest, AToolThatCannotBeStartedIsLoggedAndNothingRuns)
{
    InstallScriptAsTool("exit 0");
    // Taking away the execute bit makes the tool impossible to start. No pipe folder may be left
    // behind in the runtime folder.
    fs::permissions(supportDir_ / "AppleMobileBackup.exe", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(Start(backupRoot_));
    EXPECT_EQ(LogCount("cannot start"), 1);
    EXPECT_FALSE(fs::exists(temp_.Path() / "MobileBackUp"));
    backup_.AbortAndWait();
    EXPECT_TRUE(recorder_.Completions().empty());
}

TEST_F(BackupToolTest, APipeFolderOthersCanEnterIsNotUsed)
{
    InstallTool(supportDir_);
    AddDevice("14.4");
    // The runtime folder becomes enterable by group and others. The driver must then refuse to
    // create its pipe there and log that once.
    fs::permissions(temp_.Path(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    EXPECT_FALSE(Start(backupRoot_));
    EXPECT_EQ(LogCount("cannot create the pipe"), 1);
    backup_.AbortAndWait();
    EXPECT_TRUE(recorder_.Completions().empty());
}

TEST_F(BackupToolTest, TheToolIsAlsoFoundBelowProgramFilesX86)
{
    // The tool and the devices live only in the "(x86)" sibling folder, while the configured
    // support folder keeps neither; the backup must still succeed.
    const fs::path x86SupportDir = temp_.Path() / "Program Files (x86)" / "Apple Mobile Device Support";
    InstallTool(x86SupportDir);
    AddDevice("14.4");
    fs::rename(supportDir_ / "Devices", x86SupportDir / "Devices");
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_SUCCEEDED);
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(BackupToolTest, TheToolsErrorCodeIsShownAndTheBackupFails)
{
    InstallTool(supportDir_);
    AddDevice("14.4", Knob("ErrorCode", Corvane::PlistOwner(plist_new_string("The device is locked"))));
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_FAILED);
    EXPECT_EQ(recorder_.Messages(), std::vector<std::string>{"The device is locked"});
    EXPECT_TRUE(recorder_.Percents().empty());
}

TEST_F(BackupToolTest, ARestoreRequestReachesTheToolWhichRefusesIt)
{
    InstallTool(supportDir_);
    AddDevice("14.4");
    // Restore mode reaches the tool, which answers with its own refusal as the failure message.
    ASSERT_TRUE(Start(backupRoot_, AMB_MODE_RESTORE));
    ExpectOneCompletion(EventCallback::OPERATION_FAILED);
    EXPECT_EQ(recorder_.Messages(), std::vector<std::string>{"restoring a simulated device is not supported"});
}

TEST_F(BackupToolTest, TheProgramsCancelAnswerEndsTheBackup)
{
    InstallTool(supportDir_);
    AddDevice("14.4", Knob("StepMillis", Number(50)));
    recorder_.CancelAtPercent(1);
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_CANCELLED);
    // Nothing after the answer that cancelled.
    const auto percents = recorder_.Percents();
    ASSERT_FALSE(percents.empty());
    EXPECT_GE(percents.back(), 1);
    // Exactly one report reached 1% or more: the one answered with abort. The backup folder must
    // not be kept.
    EXPECT_EQ(std::count_if(percents.begin(), percents.end(), [](int p) { return p >= 1; }), 1);
    EXPECT_FALSE(fs::exists(backupRoot_ / kUdid));
}

TEST_F(BackupToolTest, AnAbortBeforeTheToolConnectsIsReportedAtOnce)
{
    // A tool that never connects, never ends by itself, and that ending by name cannot reach:
    // only the abort can end the worker's wait for it.
    InstallScriptAsTool("exec sleep infinity");
    ASSERT_TRUE(Start(backupRoot_));
    // The cancellation is reported before this call returns, so the list is checked without
    // waiting.
    backup_.AbortAMBackUpImmediately();
    EXPECT_EQ(recorder_.Completions(), kCancelledOnce);

    backup_.AbortAndWait();
    // Even after the shut-down, the abort stays the only report, and no child process may remain.
    EXPECT_FALSE(HasChildProcess()) << "the tool was left running";
    EXPECT_EQ(recorder_.Completions(), kCancelledOnce);
}

TEST_F(BackupToolTest, AToolThatEndsWithoutConnectingFailsTheBackup)
{
    // The script ends with status 3 before it ever connects; the failure is logged once as such.
    InstallScriptAsTool("exit 3");
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_FAILED);
    EXPECT_EQ(LogCount("never connected"), 1);
}

TEST_F(BackupToolTest, AnAbortAfterTheToolConnectedIsReportedOnce)
{
    InstallTool(supportDir_);
    AddDevice("14.4", Knob("StallAtPercent", Number(1)));
    ASSERT_TRUE(Start(backupRoot_));
    ASSERT_TRUE(recorder_.WaitForProgress());

    backup_.AbortAMBackUpImmediately();
    EXPECT_EQ(recorder_.Completions(), kCancelledOnce);
    backup_.AbortAndWait();
    // A late abort finds nothing more to report.
    backup_.AbortAMBackUpImmediately();
    EXPECT_EQ(recorder_.Completions(), kCancelledOnce);
    EXPECT_EQ(recorder_.Percents(), std::vector<std::int32_t>{0});
}

TEST_F(BackupToolTest, AToolThatDiesMidwayFailsTheBackupWithOneLogLine)
{
    InstallTool(supportDir_);
    AddDevice("14.4", Knob("DieAtPercent", Number(50)));
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_FAILED);
    EXPECT_EQ(LogCount("AMB pipe closed before the backup ended!"), 1);
    EXPECT_EQ(LogCount("empty"), 0);
    EXPECT_LT(recorder_.Percents().back(), 50);
}

// A failure the tool does not explain itself is explained to the user in plain words, once.
struct UnexplainedFailureCase {
    const char* name;
    const char* script;  // a tool of the test's own, or null for the stand-in with the knob below
    const char* knob;
    const char* reason;
};

void PrintTo(const UnexplainedFailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class UnexplainedFailureTest : public BackupToolTest, public ::testing::WithParamInterface<UnexplainedFailureCase> {};

TEST_P(UnexplainedFailureTest, IsShownWithAPlainReason)
{
    const UnexplainedFailureCase& failure = GetParam();
    if (failure.script != nullptr) {
        InstallScriptAsTool(failure.script);
    } else {
        InstallTool(supportDir_);
        AddDevice("14.4", Knob(failure.knob, Number(50)));
    }
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_FAILED);
    EXPECT_EQ(recorder_.Messages(), std::vector<std::string>{failure.reason});
}

// The lambda turns each case's name into its gtest test name.
INSTANTIATE_TEST_SUITE_P(
    Failures, UnexplainedFailureTest,
    ::testing::Values(
        UnexplainedFailureCase{"ToolDiesMidway", nullptr, "DieAtPercent", "The backup tool stopped before the backup was finished."},
        UnexplainedFailureCase{"ToolNeverConnects", "exit 3", nullptr, "The backup tool could not be started."}),
    [](const ::testing::TestParamInfo<UnexplainedFailureCase>& param) { return std::string(param.param.name); });

TEST_F(BackupToolTest, AnAbortedBackupIsNotExplainedAsAFailure)
{
    InstallTool(supportDir_);
    AddDevice("14.4", Knob("StallAtPercent", Number(1)));
    ASSERT_TRUE(Start(backupRoot_));
    ASSERT_TRUE(recorder_.WaitForProgress());
    // An abort during a stalled backup is reported only as a cancellation; it must not produce a
    // failure message.
    backup_.AbortAMBackUpImmediately();
    backup_.AbortAndWait();
    EXPECT_EQ(recorder_.Completions(), kCancelledOnce);
    EXPECT_TRUE(recorder_.Messages().empty());
}

// The tool names a device that goes away in the middle of its backup; no file of this machine
// appears in what the user reads.
TEST_F(BackupToolTest, ADeviceThatGoesAwayDuringTheBackupIsNamedInTheError)
{
    InstallTool(supportDir_);
    // After its first report the tool waits until the device has been taken away.
    AddDevice("14.4", Knob("AwaitUnplug", True()));
    const fs::path unplugged = temp_.Path() / "unplugged";
    // Runs on the worker inside the first progress call, with the Recorder's lock held. It moves
    // the device folder out of Devices, which the tool takes as an unplug.
    recorder_.AtFirstProgress([&] { fs::rename(supportDir_ / "Devices" / "device", unplugged); });
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_FAILED);
    // The message names the device by the name in its plist, and no partial backup folder may
    // remain.
    EXPECT_EQ(recorder_.Messages(), std::vector<std::string>{"The device \"Test Device\" was disconnected during the backup."});
    EXPECT_FALSE(fs::exists(backupRoot_ / kUdid));
}

TEST_F(BackupToolTest, ABinaryReplyEndsTheConversationAsItStands)
{
    InstallTool(supportDir_);
    AddDevice("14.4", Knob("BinaryReply", True()));
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_SUCCEEDED);
    EXPECT_TRUE(recorder_.Percents().empty());
}

TEST_F(BackupToolTest, AnOversizedReplyIsAnEmptyReadAndTheBackupGoesOn)
{
    InstallTool(supportDir_);
    // A single oversized reply is logged once as an empty read, and progress still runs from 0 to
    // 100.
    AddDevice("14.4", Knob("OversizedReply", True()));
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_SUCCEEDED);
    ExpectRisingTo100();
    EXPECT_EQ(LogCount(kEmptyReadLine), 1);
}

TEST_F(BackupToolTest, EmptyReadsAreLoggedSixInARowThenOnceEveryHundredAndFirst)
{
    InstallTool(supportDir_);
    // One hundred and one oversized replies produce six empty-read lines and one line about more
    // than 100 empty reads.
    AddDevice("14.4", Knob("OversizedReply", Number(101)));
    ASSERT_TRUE(Start(backupRoot_));
    ExpectOneCompletion(EventCallback::OPERATION_SUCCEEDED);
    EXPECT_EQ(LogCount(kEmptyReadLine), 6);
    EXPECT_EQ(LogCount("(error): AMBackup.cpp(122), AppleMobileBackup::ReadAMBackupPipeMsgInThread: "
                       "receive empty from AMB pipe over 100 times!\r\n"),
              1);
}

TEST_F(BackupToolTest, ARootFolderWithMarkupCharactersReachesTheToolAsItIs)
{
    InstallTool(supportDir_);
    AddDevice("14.4");
    // The root folder's name holds characters that are special in markup; the backup must appear
    // under exactly this name.
    const fs::path root = temp_.Path() / "Tom & Jerry <Backup>";
    ASSERT_TRUE(Start(root));
    ExpectOneCompletion(EventCallback::OPERATION_SUCCEEDED);
    EXPECT_TRUE(fs::is_regular_file(root / kUdid / "Manifest.db"));
}

TEST_F(BackupToolTest, TheShutDownEndsARunningBackupAndWaitsForItsWorker)
{
    // The tool goes silent halfway and never ends by itself: only the shut-down ends it.
    InstallTool(supportDir_);
    AddDevice("14.4", Knob("StallAtPercent", Number(50)));
    ASSERT_TRUE(Start(backupRoot_));
    ASSERT_TRUE(recorder_.WaitForProgress());

    const Corvane::UniqueFd tool = RunningTool();
    ASSERT_TRUE(tool.IsValid()) << "the tool is not running";

    // The shut-down is given without any earlier abort. It ends the worker without reporting a
    // completion, and no more progress arrives afterwards.
    backup_.AbortAndWait();
    const auto percents = recorder_.Percents();
    // Ending and reaping the tool is the worker's last step before it ends: the tool has ended
    // by the time the shut-down returns. The worker is gone: nothing was reported, and nothing
    // more arrives.
    EXPECT_TRUE(HasEnded(tool));
    EXPECT_TRUE(recorder_.Completions().empty());
    EXPECT_EQ(recorder_.Percents(), percents);
    EXPECT_LT(percents.back(), 100);
}

TEST_F(BackupToolTest, ANewStartEndsTheRunningBackupFirst)
{
    // The first backup goes silent and never ends by itself; the second finds the device as it
    // is described then, without that knob.
    InstallTool(supportDir_);
    // The first backup stalls at 1%. The device is then described again without knobs, so the
    // second start must end the stalled backup before running a normal one.
    AddDevice("14.4", Knob("StallAtPercent", Number(1)));
    ASSERT_TRUE(Start(backupRoot_));
    ASSERT_TRUE(recorder_.WaitForProgress());
    AddDevice("14.4");

    ASSERT_TRUE(Start(backupRoot_));
    // The list must hold the success alone, so the first backup, ended by the new start, reported
    // nothing.
    ExpectOneCompletion(EventCallback::OPERATION_SUCCEEDED);
    EXPECT_TRUE(fs::is_regular_file(backupRoot_ / kUdid / "Manifest.db"));
}

} // namespace
