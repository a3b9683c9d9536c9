// The device registry's rules: which arrivals and removals change it, which device is current
// afterwards and which messages reach the main window, in order, and which information buffers
// are read at all. The engine's information call is played by a function that hands out buffers
// made by the engine's own buffer writer; everything else is the program's code.
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"
#include "ZOVed/Common/ProgramEvent.h"
#include "ZOVed/Engine/DeviceRegistry.h"
#include "ZOVed/Engine/EngineApi.h"
#include "tests/ZOVed/ProgramEventRecorder.h"

#include <QCoreApplication>
#include <QTest>

#include <map>
#include <optional>
#include <vector>

using namespace ZOVed;

namespace {

// What the stand-in engine hands out for a device: its entries, behind an entry count that is
// theirs unless the device states another.
struct StandInInfo {
    // Written in this order and kept as given, so one buffer can name a key twice.
    std::vector<std::pair<std::string, std::u16string>> entries;
    // When set, this is written as the count instead of entries.size(). For example, device 9
    // states 2 while holding one entry.
    std::optional<std::uint32_t> statedCount;
};

// The devices the stand-in engine knows: handle number -> the information it hands out
// (nullopt: it hands out no buffer).
std::map<std::uintptr_t, std::optional<StandInInfo>> s_engineDevices;

void* Handle(std::uintptr_t number)
{
    return reinterpret_cast<void*>(number);
}

// at() throws for a number missing from s_engineDevices, so every handle a test passes must be set
// up in initTestCase. A nullopt entry yields no buffer; any other entry is serialised afresh on
// each call, count first and then key/value pairs.
void* StandInGetDeviceInfoMap(void* device)
{
    const auto& infos = s_engineDevices.at(reinterpret_cast<std::uintptr_t>(device));
    if (!infos) {
        return nullptr;
    }
    Corvane::PersistentBufferWriter writer;
    writer.WriteU32(infos->statedCount.value_or(static_cast<std::uint32_t>(infos->entries.size())));
    for (const auto& [key, value] : infos->entries) {
        writer.WriteText(key);
        writer.WriteWideText(value);
    }
    // Release hands the writer's bytes to the caller as an engine buffer.
    return writer.Release();
}

// Chooses whether a step calls the arrival handler or the removal handler.
enum Step : int { Arrive, Leave };
using Steps = std::vector<std::pair<Step, std::uintptr_t>>;
using Messages = std::vector<std::pair<int, std::uint64_t>>;
using Handles = std::vector<std::uintptr_t>;

// Gives the registry's list, in its order, as plain numbers, so it compares directly with a row's
// Handles.
Handles ListedHandles()
{
    Handles handles;
    for (const SHOW_DEVICE_INFO& entry : g_GetDevicesVectorThreadSafe()) {
        handles.push_back(reinterpret_cast<std::uintptr_t>(entry.device));
    }
    return handles;
}

} // namespace

// These declarations let the vectors serve as QTest data columns and QFETCH types.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Messages)
Q_DECLARE_METATYPE(Handles)

class DeviceRegistryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZOVed::Lib_GetDeviceInfoMap = &StandInGetDeviceInfoMap;
        g_pfnLibFreePersistentBuffer = &Corvane::FreePersistentBuffer;
        // 1..3: proper devices; 4: no buffer; 5: no serial number; 6: an empty one; 7..9: buffers
        // that hold a serial number but are malformed around it.
        s_engineDevices[1] = StandInInfo{{{"SerialNumber", u"S1"}, {"DeviceName", u"One"}}, {}};
        s_engineDevices[2] = StandInInfo{{{"SerialNumber", u"S2"}}, {}};
        s_engineDevices[3] = StandInInfo{{{"SerialNumber", u"S3"}}, {}};
        s_engineDevices[4] = std::nullopt;
        s_engineDevices[5] = StandInInfo{{{"DeviceName", u"Nameless"}}, {}};
        s_engineDevices[6] = StandInInfo{{{"SerialNumber", u""}}, {}};
        // SerialNumber appears twice; LoadStrMapFromBuf alone would keep "S7 again", but the row
        // below expects the registry to refuse the device.
        s_engineDevices[7] = StandInInfo{{{"SerialNumber", u"S7"}, {"SerialNumber", u"S7 again"}}, {}};
        // The stated count is 1, so DeviceName's bytes are left behind the last counted entry.
        s_engineDevices[8] = StandInInfo{{{"SerialNumber", u"S8"}, {"DeviceName", u"Trailing"}}, 1};
        // A stated count of 2 with only one written entry.
        s_engineDevices[9] = StandInInfo{{{"SerialNumber", u"S9"}}, 2};
    }

    // Runs before every test function and every data row. It takes the registry's lock, so each
    // case starts with no listed device and no current one.
    void init()
    {
        const std::lock_guard guard(s_mutDevicesLock);
        g_DevicesVector.clear();
        g_pCurrentDevice = nullptr;
    }

    void arrivalsAndRemovals_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<Handles>("listed");
        QTest::addColumn<std::uintptr_t>("current");
        QTest::addColumn<Messages>("messages");
        // Short aliases for the rows below; each message is paired with the handle number expected
        // in its wParam.
        constexpr int on = WM_DEVICE_CONNECTED;
        constexpr int off = WM_DEVICE_DISCONNECTED;

        QTest::newRow("the first device becomes current") << Steps{{Arrive, 1}} << Handles{1} << std::uintptr_t{1}
                                                          << Messages{{on, 1}};
        QTest::newRow("a second device leaves the current one")
            << Steps{{Arrive, 1}, {Arrive, 2}} << Handles{1, 2} << std::uintptr_t{1} << Messages{{on, 1}, {on, 2}};
        QTest::newRow("a handle arriving twice is listed and announced once")
            << Steps{{Arrive, 1}, {Arrive, 1}} << Handles{1} << std::uintptr_t{1} << Messages{{on, 1}};
        QTest::newRow("no information buffer: not listed, not announced")
            << Steps{{Arrive, 4}} << Handles{} << std::uintptr_t{0} << Messages{};
        QTest::newRow("no serial number: not listed, current unchanged")
            << Steps{{Arrive, 1}, {Arrive, 5}} << Handles{1} << std::uintptr_t{1} << Messages{{on, 1}};
        QTest::newRow("an empty serial number: not listed")
            << Steps{{Arrive, 6}} << Handles{} << std::uintptr_t{0} << Messages{};
        QTest::newRow("a buffer naming a key twice: not listed")
            << Steps{{Arrive, 7}} << Handles{} << std::uintptr_t{0} << Messages{};
        QTest::newRow("bytes behind the last entry: not listed")
            << Steps{{Arrive, 8}} << Handles{} << std::uintptr_t{0} << Messages{};
        // Device 1 arrives first, showing that a refused arrival leaves the current device and the
        // messages unchanged.
        QTest::newRow("a count claiming more entries than there are: not listed")
            << Steps{{Arrive, 1}, {Arrive, 9}} << Handles{1} << std::uintptr_t{1} << Messages{{on, 1}};
        QTest::newRow("removing the current device makes the first remaining one current")
            << Steps{{Arrive, 1}, {Arrive, 2}, {Arrive, 3}, {Leave, 1}} << Handles{2, 3} << std::uintptr_t{2}
            << Messages{{on, 1}, {on, 2}, {on, 3}, {off, 1}};
        QTest::newRow("removing another device keeps the current one and the order")
            << Steps{{Arrive, 1}, {Arrive, 2}, {Arrive, 3}, {Leave, 2}} << Handles{1, 3} << std::uintptr_t{1}
            << Messages{{on, 1}, {on, 2}, {on, 3}, {off, 2}};
        QTest::newRow("removing the last device clears the current one")
            << Steps{{Arrive, 1}, {Leave, 1}} << Handles{} << std::uintptr_t{0} << Messages{{on, 1}, {off, 1}};
        // Handle 2 never arrived, and handle 5 is never listed, so neither removal posts anything.
        QTest::newRow("removing a handle not listed posts nothing")
            << Steps{{Arrive, 1}, {Leave, 2}, {Leave, 5}} << Handles{1} << std::uintptr_t{1} << Messages{{on, 1}};
        // Removing 1 made 2 current; the returning 1 is appended after 2 and does not take over as
        // current.
        QTest::newRow("a device back after removal is listed again, last")
            << Steps{{Arrive, 1}, {Arrive, 2}, {Leave, 1}, {Arrive, 1}} << Handles{2, 1} << std::uintptr_t{2}
            << Messages{{on, 1}, {on, 2}, {off, 1}, {on, 1}};
    }

    void arrivalsAndRemovals()
    {
        QFETCH(Steps, steps);
        QFETCH(Handles, listed);
        QFETCH(std::uintptr_t, current);
        QFETCH(Messages, messages);

        ProgramEventRecorder window;
        // The registry posts its messages to this receiver; with the recorder subscribed, every
        // message is collected.
        g_WinHdl_NotifySubscribed = &window;
        for (const auto& [step, handle] : steps) {
            (step == Arrive ? g_Async_On_Decice_Connected : g_Async_On_Decice_Disconnected)(Handle(handle));
        }
        // Messages are posted rather than sent, so they are delivered here, in posting order,
        // before seen is compared.
        QCoreApplication::sendPostedEvents(&window);
        // Cleared so that later tests start with no subscribed window.
        g_WinHdl_NotifySubscribed = nullptr;

        QCOMPARE(ListedHandles(), listed);
        QCOMPARE(reinterpret_cast<std::uintptr_t>(g_pCurrentDevice.load()), current);
        QCOMPARE(window.seen, messages);
    }

    // With no window subscribed, the list and the current device still change; lateWindow is never
    // subscribed, so delivering all pending events brings it nothing.
    void changesBeforeTheMainWindowExistPostNothing()
    {
        ProgramEventRecorder lateWindow;
        g_WinHdl_NotifySubscribed = nullptr;
        g_Async_On_Decice_Connected(Handle(1));
        g_Async_On_Decice_Connected(Handle(2));
        g_Async_On_Decice_Disconnected(Handle(1));
        QCoreApplication::sendPostedEvents();

        QCOMPARE(ListedHandles(), Handles{2});
        QCOMPARE(g_pCurrentDevice.load(), Handle(2));
        QVERIFY(lateWindow.seen.empty());
    }

    void accessorsCopyListedDevicesOnly()
    {
        g_Async_On_Decice_Connected(Handle(1));
        g_Async_On_Decice_Connected(Handle(2));

        // g_GetDeviceInfo copies the listed entry, including its information map; an absent key
        // such as ProductType gives an empty QString.
        SHOW_DEVICE_INFO entry;
        QVERIFY(g_GetDeviceInfo(Handle(1), entry));
        QCOMPARE(entry.device, Handle(1));
        QCOMPARE(entry.QueryInfo("DeviceName"), QString("One"));
        QCOMPARE(entry.QueryInfo("ProductType"), QString());

        SHOW_DEVICE_INFO untouched;
        untouched.device = Handle(99);
        // For a null handle, or for handle 5, which was refused and never listed, the call returns
        // false and leaves the passed entry as it was, so device stays 99.
        QVERIFY(!g_GetDeviceInfo(nullptr, untouched));
        QVERIFY(!g_GetDeviceInfo(Handle(5), untouched));
        QCOMPARE(untouched.device, Handle(99));

        // The current device is 1, the first to arrive.
        QVERIFY(g_GetCurrentDeviceInfo(entry));
        QCOMPARE(entry.device, Handle(1));
    }

    void settingTheCurrentDevice()
    {
        g_Async_On_Decice_Connected(Handle(1));
        g_Async_On_Decice_Connected(Handle(2));

        SHOW_DEVICE_INFO copy;
        // Switching to a listed handle also copies its entry into the optional out-parameter.
        QVERIFY(g_SetCurrentDevice(Handle(2), &copy));
        QCOMPARE(g_pCurrentDevice.load(), Handle(2));
        QCOMPARE(copy.QueryInfo("SerialNumber"), QString("S2"));

        // A null handle, or handle 3, which never arrived in this test, is refused, and the
        // current device stays 2.
        QVERIFY(!g_SetCurrentDevice(nullptr));
        QVERIFY(!g_SetCurrentDevice(Handle(3)));
        QCOMPARE(g_pCurrentDevice.load(), Handle(2));
    }
};

// The GUI-less main creates a QCoreApplication, which sendPostedEvents needs to deliver the posted
// messages.
QTEST_GUILESS_MAIN(DeviceRegistryTest)
#include "DeviceRegistryTest.moc"
