// The whole engine as the program uses it: the built library loaded at run time, only its 13
// exports called, on a simulated Apple installation with the sample device plugged in. The
// program folder is this test's own executable folder (backups and extracted files go there),
// so these tests never run at the same time as each other or the other tests that start the
// backup tool.
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "PlatformStandIns/BackupWriter/PlistHandle.h"
#include "PlatformStandIns/SampleDevice/SampleDeviceMaker.h"
#include "tests/Support/ChildProcesses.h"
#include "tests/Support/FolderMoves.h"
#include "tests/Support/ScopedEnv.h"
#include "tests/Corvane/Api/EngineEvents.h"
#include "tests/Corvane/Api/EngineLibrary.h"
#include "tests/Support/SampleDeviceCopy.h"
#include "tests/Support/SimInstall.h"
#include "tests/Support/TestPatience.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace Corvane::Testing {
namespace {

namespace fs = std::filesystem;
namespace Sample = StandIn::SampleDevice;

constexpr std::int32_t kDeviceReady = 5;
constexpr std::int32_t kDeviceFailed = 1;

// The messages of the engine's log, without their time, label and level prefix.
std::vector<std::string> LogMessages(const fs::path& log)
{
    std::vector<std::string> messages;
    std::istringstream lines(ReadFileBytes(log));
    for (std::string line; std::getline(lines, line);) {
        const auto prefixEnd = line.find("): ");
        if (prefixEnd == std::string::npos) {
            continue;
        }
        std::string message = line.substr(prefixEnd + 3);
        if (!message.empty() && message.back() == '\r') {
            message.pop_back();
        }
        messages.push_back(message);
    }
    return messages;
}

std::u16string Wide(const std::string& ascii)
{
    return {ascii.begin(), ascii.end()};
}

// A folder only its owner may enter, as the pipe's folder must be.
std::string PrivateFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    return folder.string();
}

bool Contains(const std::vector<std::string>& messages, const std::string& wanted)
{
    return std::find(messages.begin(), messages.end(), wanted) != messages.end();
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine_.Loaded());
        // The log is opened in the current folder: keep it with this test's files.
        oldFolder_ = fs::current_path();
        fs::current_path(install_.Scratch());
        // Backups of earlier tests must not stand in for this test's own.
        std::error_code ignored;
        fs::remove_all(fs::path(TEST_PROGRAM_DIR) / "ProgramData", ignored);
    }

    void TearDown() override
    {
        if (started_) {
            Terminate();
        }
        fs::current_path(oldFolder_);
    }

    void Start()
    {
        ASSERT_TRUE(engine_.Lib_Initialize());
        started_ = true;
        CorvaneFreeBufferFunc stored = nullptr;
        freeBuffer_ = engine_.Lib_GetFreeBufferFunc(&stored);
        ASSERT_NE(freeBuffer_, nullptr);
        EXPECT_EQ(stored, freeBuffer_);
        events_.Install(engine_);
    }

    void StartListening()
    {
        Start();
        ASSERT_TRUE(engine_.Lib_StartListening());
    }

    std::int32_t Terminate()
    {
        started_ = false;
        return engine_.Lib_Terminate();
    }

    fs::path LogFile() const { return install_.Scratch() / "DezeravUveduZiraruzi.log"; }

    // A change to a device's description (its device.plist), made before it is plugged in.
    using DescriptionChange = std::function<void(plist_t description)>;

    // Makes the sample device outside the installation and plugs it in whole.
    void PlugSampleDevice(const std::string& folder, const DescriptionChange& change = {})
    {
        const fs::path staging = install_.Scratch() / folder;
        CopySampleDevice(staging);
        if (change) {
            const fs::path plist = staging / "device.plist";
            const Corvane::PlistOwner description = StandIn::ReadPlistFile(plist);
            ASSERT_TRUE(description);
            change(description.get());
            ASSERT_TRUE(StandIn::WritePlistXml(plist, description.get()));
        }
        MoveIntoDevices(staging, folder);
    }

    // A device that refuses every connection: its attach fails before any value is read.
    void PlugRefusingDevice(const std::string& folder, const std::string& udid)
    {
        const fs::path staging = install_.Scratch() / folder;
        fs::create_directories(staging / "Media");
        std::ofstream(staging / "device.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            << "<key>UDID</key><string>" << udid << "</string>"
            << "<key>Results</key><dict><key>AMDeviceConnect</key><integer>3892314113</integer></dict>"
            << "</dict></plist>";
        MoveIntoDevices(staging, folder);
    }

    void Unplug(const std::string& folder)
    {
        fs::rename(install_.DevicesFolder() / folder, install_.Scratch() / (folder + "-unplugged"));
        StepDeviceWatch();
    }

    void MoveIntoDevices(const fs::path& staging, const std::string& folder)
    {
        fs::rename(staging, install_.DevicesFolder() / folder);
        StepDeviceWatch();
    }

    // A library that watches the devices folder sees the change at once instead of at its next
    // regular look; whether anything came of it, the tests' waits decide.
    void StepDeviceWatch() { install_.LookAtDevicesNow(); }

    // The stand-in backup tool goes silent at this percentage.
    static DescriptionChange StallBackupAt(int percent)
    {
        return [percent](plist_t description) {
            plist_t backup = plist_new_dict();
            plist_dict_set_item(backup, "StallAtPercent", plist_new_uint(static_cast<std::uint64_t>(percent)));
            plist_dict_set_item(description, "Backup", backup);
        };
    }

    // Opening this path on the device unplugs it first.
    static DescriptionChange UnplugAt(const char* devicePath)
    {
        return [devicePath](plist_t description) {
            plist_dict_set_item(description, "UnplugAt", plist_new_string(devicePath));
        };
    }

    // Starts the engine listening and plugs in the sample device; its handle, or null.
    void* StartWithSampleDevice(const DescriptionChange& change = {})
    {
        StartListening();
        PlugSampleDevice("sample", change);
        return WaitForArrival();
    }

    void* WaitForArrival()
    {
        EXPECT_TRUE(events_.WaitForDeviceEvents(1));
        const auto devices = events_.DeviceEvents();
        return devices.empty() ? nullptr : devices.front().device;
    }

    void BackUp(void* device)
    {
        ASSERT_TRUE(engine_.Lib_StartAMBackUp(device, 0));
        ASSERT_TRUE(events_.WaitForCompletion());
        ASSERT_EQ(events_.Completions(), std::vector{EventCallback::OPERATION_SUCCEEDED});
        // The program installs its completion before each backup; the engine takes it on use.
        engine_.Lib_GetGuiCallbacksPtr()->pfnNotifyBackupComplete = nullptr;
    }

    static ScanClasses PhotoClasses()
    {
        ScanClasses classes;
        classes.count = 1;
        classes.items[0] = RI_CLASS_PHOTOS;
        return classes;
    }

    static Flags_32Bits SweepFlags()
    {
        Flags_32Bits flags;
        flags.Set(SCAN_FLAG_DEVICE_SWEEP);
        return flags;
    }

    void StartPhotoScan(void* device)
    {
        const ScanClasses classes = PhotoClasses();
        engine_.Lib_AsyncScanVozeradoInfos(device, SweepFlags(), &classes, EngineEvents::kScanDone);
    }

    // The records of a scan buffer, which is freed here as the program frees it.
    std::size_t TakeRecordCount(void* buffer)
    {
        const auto records = ReadVozeradoInfos(PersistentBufferContent(buffer));
        freeBuffer_(buffer);
        EXPECT_TRUE(records.has_value());
        return records ? records->size() : 0;
    }

    SimInstall install_;
    ScopedEnv registry_{"CORVANE_REGISTRY", (install_.Root() / "registry.reg").string()};
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", PrivateFolder(install_.Scratch() / "runtime")};
    EngineLibrary engine_;
    EngineEvents events_;
    CorvaneFreeBufferFunc freeBuffer_ = nullptr;
    fs::path oldFolder_;
    bool started_ = false;
};

TEST_F(EngineTest, ExportsExactlyTheThirteenNames)
{
    FILE* pipe = popen("nm -D --defined-only '" CORVANE_LIBRARY_PATH "'", "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) {
            exported.insert(name);
        }
    }
    ASSERT_EQ(pclose(pipe), 0);
    const auto& names = EngineLibrary::ExportNames();
    EXPECT_EQ(exported, std::set<std::string>(names.begin(), names.end()));
}

TEST_F(EngineTest, BacksUpAndScansTheSampleDeviceThroughTheExports)
{
    void* device = StartWithSampleDevice();
    ASSERT_NE(device, nullptr);

    const DeviceEvent arrival = events_.DeviceEvents().front();
    EXPECT_TRUE(arrival.connected);
    EXPECT_EQ(arrival.infos.at("SerialNumber"), Wide(Sample::kSerialNumber));
    EXPECT_EQ(arrival.infos.at("Device UUID"), Wide(Sample::kUdid));
    EXPECT_EQ(engine_.Lib_GetDeviceState(device), kDeviceReady);

    void* listing = engine_.Lib_GetItemsOfDeviceDir(device, u"/DCIM");
    ASSERT_NE(listing, nullptr);
    PersistentBufferReader reader(PersistentBufferContent(listing));
    std::uint32_t entries = 0;
    EXPECT_TRUE(reader.ReadU32(entries));
    EXPECT_GT(entries, 0u);
    freeBuffer_(listing);
    // A folder that cannot be opened lists as empty, not as a failure.
    void* missing = engine_.Lib_GetItemsOfDeviceDir(device, u"/NoSuchFolder");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(PersistentBufferContent(missing).size(), 4u);
    EXPECT_EQ(PersistentBufferContent(missing)[0], 0u);
    freeBuffer_(missing);

    BackUp(device);
    const std::vector<int> progress = events_.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);

    StartPhotoScan(device);
    const std::optional<void*> records = events_.WaitForScan();
    ASSERT_TRUE(records.has_value());
    ASSERT_NE(*records, nullptr);
    EXPECT_GT(TakeRecordCount(*records), 0u);

    EXPECT_EQ(Terminate(), 0);
    // The shut-down releases the listed device without announcing it.
    EXPECT_EQ(events_.DeviceEvents().size(), 1u);
    const auto messages = LogMessages(LogFile());
    const std::string rule(73, '*');
    EXPECT_TRUE(Contains(messages, "**              Corvane Init Completed" + std::string(33, ' ') + "**"));
    EXPECT_TRUE(Contains(messages, "**                 Corvane Exiting" + std::string(37, ' ') + "**"));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), rule), 4);
}

TEST_F(EngineTest, RefusesHandlesThatAreNotListedAndUnknownBackupModes)
{
    void* device = StartWithSampleDevice();
    ASSERT_NE(device, nullptr);

    int notADevice = 0;
    const ScanClasses classes = PhotoClasses();
    for (void* stranger : {static_cast<void*>(&notADevice), static_cast<void*>(nullptr)}) {
        EXPECT_EQ(engine_.Lib_GetDeviceState(stranger), kDeviceFailed);
        EXPECT_EQ(engine_.Lib_GetDeviceInfoMap(stranger), nullptr);
        EXPECT_EQ(engine_.Lib_GetItemsOfDeviceDir(stranger, u"/DCIM"), nullptr);
        EXPECT_FALSE(engine_.Lib_StartAMBackUp(stranger, 0));
        EXPECT_EQ(engine_.Lib_ScanVozeradoInfos(stranger, SweepFlags(), &classes), nullptr);
    }
    engine_.Lib_AsyncScanVozeradoInfos(&notADevice, SweepFlags(), &classes, EngineEvents::kScanDone);
    const std::optional<void*> refused = events_.WaitForScan();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, nullptr);

    for (std::int32_t mode : {-1, 2, 7}) {
        EXPECT_FALSE(engine_.Lib_StartAMBackUp(device, mode)) << mode;
    }
    EXPECT_TRUE(events_.Completions().empty());
}

TEST_F(EngineTest, ArrivalWithTheSameUuidReplacesTheListedDevice)
{
    StartListening();
    PlugSampleDevice("first");
    void* first = WaitForArrival();
    ASSERT_NE(first, nullptr);

    PlugSampleDevice("second");
    ASSERT_TRUE(events_.WaitForDeviceEvents(3));
    auto devices = events_.DeviceEvents();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_FALSE(devices[1].connected);
    EXPECT_EQ(devices[1].device, first);
    EXPECT_TRUE(devices[2].connected);
    void* second = devices[2].device;
    EXPECT_NE(second, first);
    EXPECT_EQ(devices[2].infos.at("Device UUID"), Wide(Sample::kUdid));

    // Only the new device is listed; the replaced one is gone for good.
    EXPECT_EQ(engine_.Lib_GetDeviceInfoMap(first), nullptr);
    void* map = engine_.Lib_GetDeviceInfoMap(second);
    EXPECT_NE(map, nullptr);
    freeBuffer_(map);

    // Unplugging the replaced device's folder names no listed device: nothing is announced.
    Unplug("first");
    ASSERT_TRUE(install_.LookAtDevicesNow());
    EXPECT_EQ(events_.DeviceEvents().size(), 3u);

    Unplug("second");
    ASSERT_TRUE(events_.WaitForDeviceEvents(4));
    devices = events_.DeviceEvents();
    EXPECT_FALSE(devices[3].connected);
    EXPECT_EQ(devices[3].device, second);
    EXPECT_EQ(engine_.Lib_GetDeviceInfoMap(second), nullptr);
}

TEST_F(EngineTest, DevicesWhoseAttachFailedAreListedAndNeverReplaceEachOther)
{
    StartListening();
    PlugRefusingDevice("one", "refusing-1");
    ASSERT_TRUE(events_.WaitForDeviceEvents(1));
    PlugRefusingDevice("two", "refusing-2");
    ASSERT_TRUE(events_.WaitForDeviceEvents(2));
    ASSERT_TRUE(install_.LookAtDevicesNow());

    // Neither has a "Device UUID", so neither replaces the other.
    const auto devices = events_.DeviceEvents();
    ASSERT_EQ(devices.size(), 2u);
    for (const DeviceEvent& event : devices) {
        EXPECT_TRUE(event.connected);
        EXPECT_TRUE(event.infos.empty());
        EXPECT_EQ(engine_.Lib_GetDeviceState(event.device), kDeviceFailed);
        void* map = engine_.Lib_GetDeviceInfoMap(event.device);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(PersistentBufferContent(map).size(), 4u);
        freeBuffer_(map);
    }
}

TEST_F(EngineTest, SecondStartListeningSubscribesOnce)
{
    StartListening();
    EXPECT_TRUE(engine_.Lib_StartListening());
    PlugSampleDevice("sample");
    ASSERT_NE(WaitForArrival(), nullptr);
    ASSERT_TRUE(install_.LookAtDevicesNow());
    EXPECT_EQ(events_.DeviceEvents().size(), 1u);
}

TEST_F(EngineTest, DeviceUnpluggedDuringAScanStaysUntilTheScanEnds)
{
    // The device is unplugged as the scan's last step on it begins, while the scan is on it.
    void* device = StartWithSampleDevice(UnplugAt("/Purchases"));
    ASSERT_NE(device, nullptr);
    BackUp(device);

    // The scan is kept from ending until the engine has announced the device gone and dropped
    // its list's reference; the scan's own reference must keep the device until then.
    events_.HoldScanCompletion(kPatience);
    StartPhotoScan(device);
    ASSERT_TRUE(events_.WaitForDeviceEvents(2));
    EXPECT_FALSE(events_.DeviceEvents()[1].connected);
    EXPECT_EQ(engine_.Lib_GetDeviceInfoMap(device), nullptr);

    const std::optional<void*> records = events_.WaitForScan();
    ASSERT_TRUE(records.has_value());
    EXPECT_TRUE(events_.ScanOutlivedDisconnection());
    // The backup's records come back, and the program hears before them that they are
    // incomplete: the device left before the scan was done with it.
    ASSERT_NE(*records, nullptr);
    EXPECT_GT(TakeRecordCount(*records), 0u);
    const std::vector<std::pair<std::string, int>> warned{
        {"The device was disconnected during the scan, so the results are incomplete.", 0}};
    EXPECT_EQ(events_.ScanWarnings(), warned);
    EXPECT_EQ(events_.ScanCompletions(), 1);
}

TEST_F(EngineTest, TerminateDuringABackupEndsItAndWaitsForItsWorker)
{
    void* device = StartWithSampleDevice(StallBackupAt(90));
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(engine_.Lib_StartAMBackUp(device, 0));
    // The tool goes silent before 90 percent; any progress shows the backup under way.
    ASSERT_TRUE(events_.WaitForProgress(1));

    // The stalled tool waits for the engine to close the pipe and never ends by itself, so the
    // shut-down returns only by ending the backup; the tool is then gone.
    EXPECT_EQ(Terminate(), 0);
    EXPECT_FALSE(HasChildProcess()) << "the backup tool was left running";
    // The shut-down reports nothing; no thread of the engine is left to report later.
    EXPECT_TRUE(events_.Completions().empty());
}

TEST_F(EngineTest, TerminateDuringAScanStopsItAndWaitsForItsCompletion)
{
    void* device = StartWithSampleDevice();
    ASSERT_NE(device, nullptr);
    BackUp(device);

    // However quick the scan, its completion is still running when the shut-down begins.
    events_.HoldScanCompletion(std::chrono::milliseconds(500));
    StartPhotoScan(device);
    EXPECT_EQ(Terminate(), 0);
    // The completion has run, on the scan thread, before the shut-down returned.
    ASSERT_EQ(events_.ScanCompletions(), 1);
    const std::optional<void*> records = events_.WaitForScan();
    ASSERT_TRUE(records.has_value());
    if (*records != nullptr) {
        TakeRecordCount(*records);
    }
}

TEST_F(EngineTest, InitializeClearsWhatAnEarlierRunLeftBelowTheTemporaryRoot)
{
    const fs::path stale = fs::path(TEST_PROGRAM_DIR) / "ProgramTemp" / "AMDearlier" / "Ithmb";
    fs::create_directories(stale);
    std::ofstream(stale / "1.ithmb") << "left over";
    Start();
    EXPECT_FALSE(fs::exists(stale.parent_path()));
}

// Temporary roots that an earlier run moved aside but ended before deleting go while the engine
// runs, with the root this start moves aside.
TEST_F(EngineTest, InitializeDeletesTheTemporaryRootsMovedAsideByThisRunAndEarlierOnes)
{
    const fs::path program(TEST_PROGRAM_DIR);
    const fs::path cleared = program / "ProgramTempCleared";
    const fs::path earlier = cleared / "1-0" / "AMDearlier" / "OtherPhotos";
    fs::create_directories(earlier);
    std::ofstream(earlier / "0_VideoThumb.jpg") << "left over";
    const fs::path root = program / "ProgramTemp" / "AMDearlier" / "Ithmb";
    fs::create_directories(root);
    std::ofstream(root / "1.ithmb") << "left over";
    FolderMoves moves({program, cleared});
    Start();
    EXPECT_FALSE(fs::exists(root.parent_path()));
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (fs::exists(fs::symlink_status(cleared)) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(cleared)));
    // The start moved the root aside rather than deleting it on the spot.
    EXPECT_TRUE(moves.MovedInto(program / "ProgramTemp", cleared));
}

TEST_F(EngineTest, WithoutAnInstallationInitializeFailsAndWritesNoStartBanner)
{
    const ScopedEnv noInstallation("CORVANE_REGISTRY", (install_.Scratch() / "missing.reg").string());
    EXPECT_FALSE(engine_.Lib_Initialize());
    started_ = true;
    // The engine's objects stay until the shut-down, which still runs whole.
    ASSERT_NE(engine_.Lib_GetGuiCallbacksPtr(), nullptr);
    EXPECT_EQ(Terminate(), 0);
    const auto messages = LogMessages(LogFile());
    const auto mentions = [&](const std::string& words) {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& message) { return message.find(words) != std::string::npos; });
    };
    EXPECT_FALSE(mentions("Corvane Init Completed"));
    EXPECT_TRUE(mentions("Corvane Exiting"));
}

TEST_F(EngineTest, TerminateWithoutListeningStillEndsTheSubscriptionAndLogsItsFailure)
{
    Start();
    EXPECT_EQ(Terminate(), 0);
    const auto messages = LogMessages(LogFile());
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& message) {
        return message.rfind("AMDeviceNotificationUnsubscribe return error code = ", 0) == 0;
    }));
}

} // namespace
} // namespace Corvane::Testing
