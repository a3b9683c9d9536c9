/*
 * Answers device calls from the device's description plist under one mutex; connected and
 * inSession are the only state kept in memory. CodeInsteadOf fails a call once the device is
 * marked gone or its description cannot be read, and otherwise returns any code "Results" names
 * for it. Connect must come before Pair, ValidatePairing, StartSession and CopyValue, and
 * StartSession also needs the device paired.
 */
#include "PlatformStandIns/MobileDevice/SimulatedDevice.h"

#include "Corvane/Common/PlistText.h"
#include "PlatformStandIns/MobileDevice/MobileDeviceApi.h"
#include "PlatformStandIns/MobileDevice/MobileDeviceCodes.h"

namespace StandIn {

namespace Codes = MobileDeviceCodes;

namespace {

std::optional<uint64_t> IntegerOf(plist_t node)
{
    // Only unsigned integer nodes count. A real, string or missing entry gives nothing, so in
    // "Results" it lets the call go ahead.
    if (node == nullptr || plist_get_node_type(node) != PLIST_UINT)
        return std::nullopt;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return value;
}

plist_t DictionaryItem(plist_t dictionary, const std::string& key)
{
    if (dictionary == nullptr || plist_get_node_type(dictionary) != PLIST_DICT)
        return nullptr;
    return plist_dict_get_item(dictionary, key.c_str());
}

// "/Purchases/" and "/Purchases" name the same folder.
std::string_view WithoutTrailingSlashes(std::string_view path)
{
    // The size check keeps a lone "/" as it is, while "//" becomes "/" and "/Purchases//" becomes
    // "/Purchases".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

}  // namespace

SimulatedDevice::SimulatedDevice(std::filesystem::path deviceFolder)
    : folder(std::move(deviceFolder)), description(folder / "device.plist")
{
}

plist_t SimulatedDevice::Entry(std::string_view key)
{
    // Callers hold lock both while calling this and while using the node it returns.
    return DictionaryItem(description.Root(), std::string(key));
}

std::optional<uint32_t> SimulatedDevice::CodeInsteadOf(std::string_view call)
{
    {
        // The lock is released before ResultFor, because ResultFor takes the same non-recursive
        // mutex itself.
        const std::lock_guard guard(lock);
        if (gone || description.Root() == nullptr)
            return Codes::kDeviceGone;
    }
    return ResultFor(call);
}

std::optional<uint32_t> SimulatedDevice::ResultFor(std::string_view call)
{
    const std::lock_guard guard(lock);
    const auto code = IntegerOf(DictionaryItem(Entry("Results"), std::string(call)));
    if (!code)
        return std::nullopt;
    return static_cast<uint32_t>(*code);
}

std::optional<std::string> SimulatedDevice::StringEntry(std::string_view key)
{
    const std::lock_guard guard(lock);
    const plist_t node = Entry(key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    return std::string(Corvane::PlistStringText(node));
}

std::optional<std::string> SimulatedDevice::Udid()
{
    return StringEntry("UDID");
}

void SimulatedDevice::UnplugOnOpening(std::string_view path)
{
    const auto unplugAt = StringEntry("UnplugAt");
    // A device once gone never deletes the folder, which may hold another device by now.
    if (!gone && unplugAt && WithoutTrailingSlashes(*unplugAt) == WithoutTrailingSlashes(path)) {
        // Errors are ignored. Once the folder is gone, the device fails its later calls, as
        // CodeInsteadOf finds the description unreadable.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

int32_t SimulatedDevice::InterfaceType()
{
    const std::lock_guard guard(lock);
    // A missing or non-integer entry reads as kAMDInterfaceUSB.
    return static_cast<int32_t>(IntegerOf(Entry("InterfaceType")).value_or(kAMDInterfaceUSB));
}

bool SimulatedDevice::IsPaired()
{
    const std::lock_guard guard(lock);
    return PairedLocked();
}

bool SimulatedDevice::PairedLocked()
{
    // The caller holds lock. A missing or non-boolean "Paired" counts as paired.
    const plist_t node = Entry("Paired");
    if (node == nullptr || plist_get_node_type(node) != PLIST_BOOLEAN)
        return true;
    uint8_t value = 0;
    plist_get_bool_val(node, &value);
    return value != 0;
}

uint32_t SimulatedDevice::Connect()
{
    const std::lock_guard guard(lock);
    connected = true;
    return Codes::kSuccess;
}

uint32_t SimulatedDevice::Disconnect()
{
    const std::lock_guard guard(lock);
    const bool wasConnected = connected;
    connected = false;
    // Disconnecting also ends any session, so StartSession must run again after a new Connect.
    inSession = false;
    return wasConnected ? Codes::kSuccess : Codes::kNotConnected;
}

uint32_t SimulatedDevice::Pair()
{
    const std::lock_guard guard(lock);
    if (!connected)
        return Codes::kNotConnected;
    const plist_t root = description.Root();
    if (root == nullptr)
        return Codes::kDeviceGone;
    // Pairing goes ahead whether or not the device was paired before. The change is written back
    // through description, and a failed write answers kDeviceGone.
    plist_dict_set_item(root, "Paired", plist_new_bool(1));
    return description.Write(root) ? Codes::kSuccess : Codes::kDeviceGone;
}

uint32_t SimulatedDevice::ValidatePairing()
{
    const std::lock_guard guard(lock);
    if (!connected)
        return Codes::kNotConnected;
    return PairedLocked() ? Codes::kSuccess : Codes::kNotPaired;
}

uint32_t SimulatedDevice::StartSession()
{
    const std::lock_guard guard(lock);
    // The checks run in this order, so a device that is both disconnected and unpaired answers
    // kNotConnected, not kNotPaired.
    if (!connected)
        return Codes::kNotConnected;
    if (!PairedLocked())
        return Codes::kNotPaired;
    inSession = true;
    return Codes::kSuccess;
}

uint32_t SimulatedDevice::StopSession()
{
    const std::lock_guard guard(lock);
    const bool wasInSession = inSession;
    inSession = false;
    return wasInSession ? Codes::kSuccess : Codes::kNoSession;
}

uint32_t SimulatedDevice::RequireSession()
{
    const std::lock_guard guard(lock);
    return inSession ? Codes::kSuccess : Codes::kNoSession;
}

Corvane::PlistOwner SimulatedDevice::CopyValue(const std::optional<std::string>& domain,
                                               const std::optional<std::string>& key)
{
    const std::lock_guard guard(lock);
    if (!connected)
        return Corvane::PlistOwner();
    // An absent domain means the "" domain, and with no key the whole domain is copied. Example:
    // domain "com.apple.mobile.battery" with key "BatteryCurrentCapacity" gives a copy of the
    // number 87 from the sample device, while a key that is not there gives an empty owner.
    const plist_t values = DictionaryItem(Entry("Values"), domain.value_or(""));
    const plist_t value = key ? DictionaryItem(values, *key) : values;
    return Corvane::PlistOwner(value != nullptr ? plist_copy(value) : nullptr);
}

}  // namespace StandIn
