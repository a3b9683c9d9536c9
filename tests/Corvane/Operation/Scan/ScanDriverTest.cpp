/*
 * Tests ScanControl's synchronous and asynchronous scans against a fake device whose backup holds
 * a two-row photo library, one camera-roll file and a message database. Each result comes back as
 * a persistent buffer, which DevPathsOf reads into device paths and then frees. Asynchronous
 * results reach RecordCompletion through the global g_completions, which the fixture points at its
 * own Completions for the length of each test. Later tests pass in a scanner factory that builds
 * ScriptedScanner, whose callback runs in the middle of a scan. The test uses it to mark the
 * device lost, call Stop or block, and so checks the refusal of overlapping scans, stop handling
 * and the lost-device warning sent through the GUI callbacks.
 */
#include "Corvane/Operation/Scan/ScanControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "Corvane/Operation/Scan/ScanDriver.h"
#include "tests/Support/TestFiles.h"
#include "tests/Support/TestPatience.h"
#include "tests/Corvane/Operation/Scan/FakeDevice.h"
#include "tests/Corvane/Operation/Scan/MbdbBackup.h"
#include "tests/Corvane/Operation/Scan/PhotoLibraryFile.h"
#include "tests/Corvane/Operation/Scan/ProgramFolderDevice.h"

namespace Corvane::ScanTests {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Takes raw class numbers rather than RI_CLASS values, so a test can also request a value that has
// no scanner, such as 9.
ScanClasses ClassesOf(std::initializer_list<std::uint16_t> classes)
{
    ScanClasses list;
    for (std::uint16_t riClass : classes) {
        list.items[list.count++] = static_cast<RI_CLASS>(riClass);
    }
    return list;
}

Flags_32Bits NoFlags()
{
    return {};
}

// The device paths of a buffer's records, in order; the buffer is freed.
std::vector<std::u16string> DevPathsOf(void* buffer)
{
    auto records = ReadVozeradoInfos(PersistentBufferContent(buffer));
    FreePersistentBuffer(buffer);
    std::vector<std::u16string> paths;
    // A buffer that does not parse fails the test but still gives an empty list, so the caller's
    // own comparison reports a mismatch instead of reading a missing value.
    EXPECT_TRUE(records.has_value());
    if (records) {
        for (const auto& record : *records) {
            paths.push_back(record->DevPath);
        }
    }
    return paths;
}

// Completions of asynchronous scans: how often each was called, and the last buffer.
struct Completions {
    std::atomic<int> calls{0};
    std::promise<void*> buffer;
};
// A global, because the completion callback is a plain function that receives only the buffer; the
// fixture sets it in SetUp and clears it in TearDown.
Completions* g_completions = nullptr;

void RecordCompletion(void* buffer)
{
    // A promise can be fulfilled only once, so only the first completion hands its buffer over;
    // later buffers are freed here. Every call is still counted, so tests can assert exactly one
    // or two completions.
    if (g_completions->calls++ == 0) {
        g_completions->buffer.set_value(buffer);
    } else {
        FreePersistentBuffer(buffer);
    }
}

class ScanDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_completions = &completions;
        const fs::path library = temp.Path() / "Photos.sqlite";
        // Two library rows, only the second given a file name. Together with the camera-roll file
        // added below, they give the two expected paths, IMG_0001.JPG and IMG_0002.JPG.
        std::vector<LibraryRow> rows(2);
        rows[1].fileName = "IMG_0002.JPG";
        WritePhotoLibrary(library, rows);
        backup.AddFileFrom(kCameraRollDomain, kLibraryPath, library);
        backup.AddFile(kCameraRollDomain, "Media/DCIM/100APPLE/IMG_0001.JPG");
        // The message database, which the message scanner opens and does not read.
        backup.AddFileFrom("HomeDomain", "Library/SMS/sms.db", library);
        backup.WriteManifest();
    }

    // Clears the global so it never points into a fixture that has been destroyed.
    void TearDown() override { g_completions = nullptr; }

    void* AwaitCompletion()
    {
        // A promise's future can be taken only once, so each test can await at most one
        // completion.
        auto future = completions.buffer.get_future();
        // Bounds the wait by kPatience; the get that follows still blocks until a value arrives.
        EXPECT_EQ(future.wait_for(kPatience), std::future_status::ready);
        return future.get();
    }

    TempFolder temp;
    ProgramFolderDevice device{CVersion{9, 3, 0, 0}};
    // Members are built in declaration order, so device exists before its backup folder is handed
    // to backup.
    MbdbBackup backup{device.BackupDir()};
    Completions completions;
};

TEST_F(ScanDriverTest, PhotosAreCollectedAndOtherClassesAddNothing)
{
    ScanControl control;
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    const std::vector<std::u16string> expected = {u"/DCIM/100APPLE/IMG_0001.JPG", u"/DCIM/100APPLE/IMG_0002.JPG"};
    EXPECT_EQ(DevPathsOf(control.Scan(device.get(), NoFlags(), &photos)), expected);

    // The contact scanner adds nothing from this backup, so the photo result is unchanged.
    const ScanClasses photosAndContacts = ClassesOf({RI_CLASS_PHOTOS, RI_CLASS_CONTACT});
    EXPECT_EQ(DevPathsOf(control.Scan(device.get(), NoFlags(), &photosAndContacts)), expected);
    // A class without a scanner is skipped.
    const ScanClasses withUnknown = ClassesOf({9, RI_CLASS_PHOTOS, RI_CLASS_WHATSAPP});
    EXPECT_EQ(DevPathsOf(control.Scan(device.get(), NoFlags(), &withUnknown)), expected);
}

TEST_F(ScanDriverTest, RequestsWithoutRecordsGiveEmptyBuffers)
{
    ScanControl control;
    const ScanClasses none = ClassesOf({});
    EXPECT_TRUE(DevPathsOf(control.Scan(device.get(), NoFlags(), &none)).empty());
    const ScanClasses messages = ClassesOf({RI_CLASS_MESSAGE});
    // The message database is present in the backup, yet the message scanner adds no records.
    EXPECT_TRUE(DevPathsOf(control.Scan(device.get(), NoFlags(), &messages)).empty());
}

// The photo scanner fails without the library, and the records of its other sources go with it.
TEST_F(ScanDriverTest, BackupWithoutPhotoLibraryGivesNoPhotoRecords)
{
    ProgramFolderDevice noLibrary{CVersion{9, 3, 0, 0}};
    MbdbBackup mediaOnly{noLibrary.BackupDir()};
    mediaOnly.AddFile(kCameraRollDomain, "Media/DCIM/100APPLE/IMG_0001.JPG");
    mediaOnly.WriteManifest();
    ScanControl control;
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    Flags_32Bits sweep;
    sweep.Set(SCAN_FLAG_DEVICE_SWEEP);
    void* buffer = control.Scan(noLibrary.get(), sweep, &photos);
    // A failing scanner still yields a non-null empty buffer, unlike a device with no backup at
    // all, which yields null.
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(DevPathsOf(buffer).empty());
}

TEST_F(ScanDriverTest, MalformedRequestsAreRefused)
{
    ScanControl control;
    ScanClasses tooMany = ClassesOf({0, 0, 0, 0});
    // Forces a count of 5, which Scan refuses outright with null.
    tooMany.count = 5;
    EXPECT_EQ(control.Scan(device.get(), NoFlags(), &tooMany), nullptr);
    EXPECT_EQ(control.Scan(device.get(), NoFlags(), nullptr), nullptr);
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    EXPECT_EQ(control.Scan(nullptr, NoFlags(), &photos), nullptr);
}

TEST_F(ScanDriverTest, DeviceWithoutBackupGivesNull)
{
    ProgramFolderDevice noBackup{CVersion{9, 3, 0, 0}};
    ScanControl control;
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    EXPECT_EQ(control.Scan(noBackup.get(), NoFlags(), &photos), nullptr);

    // The asynchronous form still calls the completion, exactly once, and passes null.
    control.AsyncScan(noBackup.get(), NoFlags(), &photos, RecordCompletion);
    EXPECT_EQ(AwaitCompletion(), nullptr);
    control.WaitForScanEnd();
    EXPECT_EQ(completions.calls, 1);
}

TEST_F(ScanDriverTest, AsyncScanCompletesOnceWithTheBuffer)
{
    ScanControl control;
    auto classes = std::make_unique<ScanClasses>(ClassesOf({RI_CLASS_PHOTOS}));
    control.AsyncScan(device.get(), NoFlags(), classes.get(), RecordCompletion);
    classes.reset();  // the request was copied
    void* buffer = AwaitCompletion();
    control.WaitForScanEnd();
    EXPECT_EQ(completions.calls, 1);
    EXPECT_EQ(DevPathsOf(buffer).size(), 2u);
}

TEST_F(ScanDriverTest, WithoutScanControlRequestsAreRefused)
{
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    // With no ScanControl, the entry points refuse the request.
    EXPECT_EQ(ScanVozeradoInfos(nullptr, device.get(), NoFlags(), &photos), nullptr);
    AsyncScanVozeradoInfos(nullptr, device.get(), NoFlags(), &photos, RecordCompletion);
    // The refusal completes synchronously: the call has already been counted by the time
    // AsyncScanVozeradoInfos returns.
    EXPECT_EQ(completions.calls, 1);
    EXPECT_EQ(AwaitCompletion(), nullptr);
}

TEST_F(ScanDriverTest, EngineScanControlServesTheEntryPoints)
{
    auto control = std::make_unique<ScanControl>();
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    EXPECT_EQ(DevPathsOf(ScanVozeradoInfos(control.get(), device.get(), NoFlags(), &photos)).size(), 2u);
    AsyncScanVozeradoInfos(control.get(), device.get(), NoFlags(), &photos, RecordCompletion);
    EXPECT_EQ(DevPathsOf(AwaitCompletion()).size(), 2u);
    control.reset();  // waits for the worker
    EXPECT_EQ(completions.calls, 1);
}

// A scanner that finds one record and lets the test act while it runs.
class ScriptedScanner final : public ScannerBase {
public:
    // Always built for RI_CLASS_PHOTOS; whileScanning_ is the test's hook into the running scan.
    explicit ScriptedScanner(std::function<void(ScannerBase&)> whileScanning)
        : ScannerBase(RI_CLASS_PHOTOS), whileScanning_(std::move(whileScanning))
    {
    }

    // Calls the base Scan first, then adds the one record before running the hook. A hook that
    // stops the scan or marks the device lost therefore acts on a scanner that already has a
    // result. The scan always reports success.
    bool Scan(Flags_32Bits scanFlags, MobileDevice* device) override
    {
        ScannerBase::Scan(scanFlags, device);
        auto record = std::make_unique<RI_Photo>();
        record->DevPath = u"/scripted";
        results.push_back(std::move(record));
        whileScanning_(*this);
        return true;
    }

private:
    std::function<void(ScannerBase&)> whileScanning_;
};

// What the program's message-box callback heard, and whether the scan had completed by then.
struct HeardMessage {
    GuiCallback::SHOW_MSGBOX_TYPE type;
    std::string text;
    // The completion count at the moment of the message, which lets the test check that the
    // warning came before the completion callback.
    int completionsBefore;
};
std::vector<HeardMessage>* g_heard = nullptr;

void HearMessage(GuiCallback::SHOW_MSGBOX_TYPE type, const char* text, GuiCallback::GUI_RESULT* answer)
{
    // The warning is only shown; no answer is asked of the program.
    EXPECT_EQ(answer, nullptr);
    g_heard->push_back({type, text, g_completions->calls.load()});
}

struct LostDeviceCase {
    const char* name;
    bool deviceLost;
    bool stopped;
    bool warned;
};

// Makes googletest print the case by its name.
void PrintTo(const LostDeviceCase& scan, std::ostream* out)
{
    *out << scan.name;
}

class ScanDriverLostDeviceTest : public ScanDriverTest, public ::testing::WithParamInterface<LostDeviceCase> {};

// A scan whose device went away before the scanner was done with it warns the program, before
// handing over the records it has: they are incomplete. A stopped scan hands over nothing and
// says nothing.
TEST_P(ScanDriverLostDeviceTest, WarnsOfIncompleteResultsBeforeHandingThemOver)
{
    const LostDeviceCase& scan = GetParam();
    std::vector<HeardMessage> heard;
    g_heard = &heard;
    GUI_CALLBACKS callbacks{};
    callbacks.pfnShowModelMsgBox = HearMessage;
    // The factory lambda is built before the control exists, so it reaches the control through
    // this pointer. The pointer is assigned before any scan starts.
    ScanControl* self = nullptr;
    ScanControl control(
        [&](RI_CLASS) {
            return std::make_unique<ScriptedScanner>([&](ScannerBase& scanner) {
                scanner.deviceLost = scan.deviceLost;
                if (scan.stopped) {
                    self->Stop();
                }
            });
        },
        &callbacks);
    self = &control;
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    control.AsyncScan(device.get(), NoFlags(), &photos, RecordCompletion);
    void* buffer = AwaitCompletion();
    control.WaitForScanEnd();
    g_heard = nullptr;

    // The buffer is null exactly when the scan was stopped, whether or not the device was lost.
    EXPECT_EQ(buffer == nullptr, scan.stopped);
    if (buffer != nullptr) {
        EXPECT_EQ(DevPathsOf(buffer), std::vector<std::u16string>{u"/scripted"});
    }
    ASSERT_EQ(heard.size(), scan.warned ? 1u : 0u);
    if (scan.warned) {
        EXPECT_EQ(heard[0].type, GuiCallback::SHOW_MSGBOX_WARNING);
        EXPECT_EQ(heard[0].text, "The device was disconnected during the scan, so the results are incomplete.");
        // Zero completions at the time of the message shows the warning came before the records
        // were handed over.
        EXPECT_EQ(heard[0].completionsBefore, 0);
    }
}

// The third case shows that a stop suppresses the lost-device warning.
INSTANTIATE_TEST_SUITE_P(Scans, ScanDriverLostDeviceTest,
                         ::testing::Values(LostDeviceCase{"DeviceLost", true, false, true},
                                           LostDeviceCase{"DeviceStayed", false, false, false},
                                           LostDeviceCase{"DeviceLostAndStopped", true, true, false}),
                         [](const ::testing::TestParamInfo<LostDeviceCase>& param) { return std::string(param.param.name); });

TEST_F(ScanDriverTest, StopDuringTheLastScannerGivesNull)
{
    ScanControl* self = nullptr;
    int made = 0;
    bool scannerSawStop = false;
    ScanControl control([&](RI_CLASS) {
        // Counts factory calls; the second scanner built is the last one. The flag is captured by
        // value because made keeps changing.
        const bool last = ++made == 2;
        return std::make_unique<ScriptedScanner>([&, last](ScannerBase& scanner) {
            if (last) {
                self->Stop();
                // Reads the scanner's flag right after Stop returns, which shows that Stop sets
                // the running scanner's stop flag before returning.
                scannerSawStop = scanner.stop;
            }
        });
    });
    self = &control;
    // The same class listed twice makes two scanners (made ends at 2), so duplicate classes are
    // not merged.
    const ScanClasses twoClasses = ClassesOf({RI_CLASS_PHOTOS, RI_CLASS_PHOTOS});
    // The first scanner's record is not handed out either.
    EXPECT_EQ(control.Scan(device.get(), NoFlags(), &twoClasses), nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(scannerSawStop);
}

// A device whose manifest takes until the scan is stopped to read; it then has no backup. It
// notes whether the read saw the stop: a read handed no stop flag has nothing to watch and ends
// at once, and one whose flag is never set gives up after a generous time.
class ManifestReadUntilStopped : public FakeDevice {
public:
    BackupManifest* GetBackupManifest(const std::atomic<bool>* stop = nullptr) override
    {
        // Tells the test that the read has begun, so its Stop lands during the read rather than
        // before the scan.
        reading.set_value();
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        // Polls the flag every millisecond and gives up after kPatience; with no flag, it leaves
        // at once.
        while (stop != nullptr && !*stop && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(1ms);
        }
        sawStop = stop != nullptr && *stop;
        // Null stands for no backup, which ends the scan with a null result.
        return nullptr;
    }

    std::promise<void> reading;
    std::atomic<bool> sawStop{false};
};

TEST_F(ScanDriverTest, StopDuringTheManifestReadEndsTheScanBeforeAnyScanner)
{
    ManifestReadUntilStopped slowDevice;
    bool scannerMade = false;
    ScanControl control([&](RI_CLASS) {
        scannerMade = true;
        return std::make_unique<ScriptedScanner>([](ScannerBase&) {});
    });
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    control.AsyncScan(&slowDevice, NoFlags(), &photos, RecordCompletion);
    // Stops only once the read is under way; stopping earlier would be dropped, as the next test
    // shows.
    slowDevice.reading.get_future().wait();
    control.Stop();
    EXPECT_EQ(AwaitCompletion(), nullptr);
    control.WaitForScanEnd();
    EXPECT_TRUE(slowDevice.sawStop);
    // No scanner was ever built, because the scan ended at the manifest read.
    EXPECT_FALSE(scannerMade);
}

TEST_F(ScanDriverTest, StopBeforeTheScanIsDropped)
{
    ScanControl control([](RI_CLASS) { return std::make_unique<ScriptedScanner>([](ScannerBase&) {}); });
    // The stop comes before any scan and does not carry over: the next Scan runs to its result.
    control.Stop();
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    EXPECT_EQ(DevPathsOf(control.Scan(device.get(), NoFlags(), &photos)), std::vector<std::u16string>{u"/scripted"});
}

TEST_F(ScanDriverTest, ScanWhileAnotherRunsIsRefused)
{
    std::promise<void> entered;
    std::promise<void> release;
    // Shared, so each scanner's lambda holds its own copy of the future.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> blocked{false};
    ScanControl control([&](RI_CLASS) {
        return std::make_unique<ScriptedScanner>([&, released](ScannerBase&) {
            // Only the scanner that sets the flag first blocks, so the scan after the release runs
            // straight through.
            if (!blocked.exchange(true)) {  // only the first scan waits
                entered.set_value();
                released.wait();
            }
        });
    });
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    control.AsyncScan(device.get(), NoFlags(), &photos, RecordCompletion);
    entered.get_future().wait();
    EXPECT_TRUE(control.IsScanning());

    // A synchronous scan is refused with null while the asynchronous one is running.
    EXPECT_EQ(control.Scan(device.get(), NoFlags(), &photos), nullptr);
    // The refused asynchronous request completes at once, before the running one.
    control.AsyncScan(device.get(), NoFlags(), &photos, RecordCompletion);
    // The refused call completes before AsyncScan returns; the blocked scan has not yet completed.
    EXPECT_EQ(completions.calls, 1);
    EXPECT_EQ(AwaitCompletion(), nullptr);

    release.set_value();
    control.WaitForScanEnd();
    // The released scan now accounts for the second completion.
    EXPECT_EQ(completions.calls, 2);
    EXPECT_FALSE(control.IsScanning());
    // Once it has ended, the next scan runs.
    EXPECT_EQ(DevPathsOf(control.Scan(device.get(), NoFlags(), &photos)), std::vector<std::u16string>{u"/scripted"});
}

TEST_F(ScanDriverTest, StopReachesTheRunningScannerAndShutDownWaitsForIt)
{
    std::promise<void> entered;
    auto control = std::make_unique<ScanControl>([&](RI_CLASS) {
        return std::make_unique<ScriptedScanner>([&](ScannerBase& scanner) {
            entered.set_value();
            // Spins until Stop reaches the scanner; nothing else ends this loop.
            while (!scanner.stop) {
                std::this_thread::sleep_for(1ms);
            }
        });
    });
    const ScanClasses photos = ClassesOf({RI_CLASS_PHOTOS});
    control->AsyncScan(device.get(), NoFlags(), &photos, RecordCompletion);
    entered.get_future().wait();
    // Destroying the control stops the running scan and waits for its worker. The stopped scan
    // completes with null.
    control.reset();  // stops the scan and waits for its worker
    EXPECT_EQ(completions.calls, 1);
    EXPECT_EQ(AwaitCompletion(), nullptr);
}

} // namespace
} // namespace Corvane::ScanTests
