/*
 * Checks, for each scripted outcome of the fake device library, three things: the state Attach
 * leaves the device in, the exact list of library calls it made, and whether device information
 * was read. A full attach connects, checks or makes the pairing and starts a session. It then
 * opens AFC and the notification proxy, stops the session, disconnects and registers for
 * notifications. Each failing step cuts that list short and adds the cleanup calls its case lists.
 */
#include "Corvane/Device/Apple/AppleDevice.h"

#include "Corvane/Device/Apple/AppleCodes.h"
#include "tests/Support/DeviceHandle.h"
#include "tests/Support/FakeAppleValues.h"
#include "tests/Support/FakeDeviceLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane {
namespace {

using Calls = std::vector<std::string>;

// Service starts are recorded as the call name, a colon and the service name.
const std::string kAfc = "AMDeviceStartService:com.apple.afc";
const std::string kProxy = "AMDeviceStartService:com.apple.mobile.notification_proxy";
// A code with no special meaning to Attach, which ends in DS_FAILED.
constexpr AppleCode kOther = 0x1234;

const Calls kUpToSession = {"AMDeviceGetInterfaceType", "AMDeviceConnect", "AMDeviceIsPaired",
                            "AMDeviceValidatePairing", "AMDeviceStartSession"};

// Returns calls followed by more; calls is taken by value, so the caller's list is not changed.
Calls Then(Calls calls, const Calls& more)
{
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

struct AttachCase {
    const char* name;
    Fake::DeviceScript script;
    DEVICE_STATE state;
    bool infoRead;
    Calls calls;
};

void PrintTo(const AttachCase& c, std::ostream* out)
{
    *out << c.name;
}

// A script in which only the named call returns code.
Fake::DeviceScript Failing(const std::string& call, AppleCode code)
{
    Fake::DeviceScript script;
    script.results[call] = code;
    return script;
}

// The device reports itself as not paired, and AMDevicePair returns pairCode.
Fake::DeviceScript NotPaired(AppleCode pairCode)
{
    Fake::DeviceScript script = Failing("AMDevicePair", pairCode);
    script.paired = false;
    return script;
}

Fake::DeviceScript OnInterface(std::int32_t type)
{
    Fake::DeviceScript script;
    script.interfaceType = type;
    return script;
}

// The session is stopped and the device disconnected before notifications are set up.
const Calls kAttached = Then(kUpToSession, {kAfc, "AFCConnectionOpen", "AMSInitialize", kProxy, "AMDeviceStopSession",
                                            "AMDeviceDisconnect", "AMDObserveNotification",
                                            "AMDListenForNotifications"});

// kAMDStillConnecting gives DS_CONNECTING, each refusal code gives its own state, and any other
// code gives DS_FAILED. Device information is read only in cases where the AFC connection opened,
// so it is kept after a proxy or notification failure. After a successful pairing the calls go on
// as in kAttached from its fourth call.
const AttachCase kCases[] = {
    {"Ready", {}, DS_READY, true, kAttached},
    {"NotOnUsb", OnInterface(2), DS_FAILED, false, {"AMDeviceGetInterfaceType"}},
    {"ConnectFails", Failing("AMDeviceConnect", kOther), DS_FAILED, false,
     {"AMDeviceGetInterfaceType", "AMDeviceConnect"}},
    {"NotPairedIsPairedFirst", NotPaired(0), DS_READY, true,
     Then({"AMDeviceGetInterfaceType", "AMDeviceConnect", "AMDeviceIsPaired", "AMDevicePair"},
          Calls(kAttached.begin() + 3, kAttached.end()))},
    {"PairingRefused", NotPaired(kAMDRefused1C), DS_REFUSED_1C, false,
     {"AMDeviceGetInterfaceType", "AMDeviceConnect", "AMDeviceIsPaired", "AMDevicePair", "AMDeviceDisconnect"}},
    {"PairingInvalid", Failing("AMDeviceValidatePairing", kAMDRefused1A), DS_REFUSED_1A, false,
     {"AMDeviceGetInterfaceType", "AMDeviceConnect", "AMDeviceIsPaired", "AMDeviceValidatePairing",
      "AMDeviceDisconnect"}},
    {"SessionStillConnecting", Failing("AMDeviceStartSession", kAMDStillConnecting), DS_CONNECTING, false,
     Then(kUpToSession, {"AMDeviceDisconnect"})},
    {"AfcRefused", Failing(kAfc, kAMDRefused1A), DS_REFUSED_1A, false,
     Then(kUpToSession, {kAfc, "AMDeviceStopSession", "AMDeviceDisconnect"})},
    {"AfcConnectionFails", Failing("AFCConnectionOpen", kOther), DS_FAILED, false,
     Then(kUpToSession, {kAfc, "AFCConnectionOpen", "AMDeviceStopSession", "AMDeviceDisconnect"})},
    {"ProxyRefused", Failing(kProxy, kAMDRefused1C), DS_REFUSED_1C, true,
     Then(kUpToSession, {kAfc, "AFCConnectionOpen", "AMSInitialize", kProxy, "AMDeviceStopSession",
                         "AMDeviceDisconnect"})},
    {"ProxyFails", Failing(kProxy, kOther), DS_FAILED, true,
     Then(kUpToSession, {kAfc, "AFCConnectionOpen", "AMSInitialize", kProxy, "AMDeviceStopSession",
                         "AMDeviceDisconnect"})},
    {"ObserveFails", Failing("AMDObserveNotification", kAMDStillConnecting), DS_CONNECTING, true,
     Calls(kAttached.begin(), kAttached.end() - 1)},
    {"ListenFails", Failing("AMDListenForNotifications", kOther), DS_FAILED, true, kAttached},
};

class AttachTest : public ::testing::TestWithParam<AttachCase> {};

TEST_P(AttachTest, EndsInItsStateAfterExactlyTheseCalls)
{
    Fake::DeviceValues values;
    values.udid = "00008030-001A2D3C0E8B802E";
    values.Set("", "SerialNumber", std::string("C39XK1ABHG7F"));
    const Fake::AppleValues valueCalls(values);
    const Fake::DeviceLibrary library(GetParam().script);
    DeviceHandle device = MakeDevice(valueCalls.Device());
    EXPECT_EQ(device->GetState(), DS_NEW);

    // Attach returns true only when the device ends in DS_READY.
    EXPECT_EQ(device->Attach(nullptr), GetParam().state == DS_READY);

    EXPECT_EQ(device->GetState(), GetParam().state);
    EXPECT_EQ(library.Calls(), GetParam().calls);
    // When the information was never read, these queries give empty text.
    EXPECT_EQ(device->info.QueryInfo("SerialNumber"), GetParam().infoRead ? u"C39XK1ABHG7F" : u"");
    EXPECT_EQ(device->info.QueryInfo("Device UUID"), GetParam().infoRead ? u"00008030-001A2D3C0E8B802E" : u"");
}

INSTANTIATE_TEST_SUITE_P(Codes, AttachTest, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace Corvane
