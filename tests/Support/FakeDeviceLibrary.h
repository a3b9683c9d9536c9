#pragma once
// An in-process stand-in for the device-library calls of the attach and of AFC: it records the
// order of the calls, answers each with the code a test sets, and serves a local folder as the
// device's file system, with faults to order (a read that fails after some bytes, a processor
// fault while information is read). Installed into AppleApi on top of Fake::AppleValues, which
// answers the value calls.
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Fake {

using InfoPairs = std::vector<std::pair<std::string, std::string>>;

struct DeviceScript {
    std::int32_t interfaceType = 1;
    bool paired = true;
    // Forced results by Apple function name, or "AMDeviceStartService:" + service name.
    std::map<std::string, AppleCode> results;
    // What AFC shows: device path "/x" is media / "x".
    std::filesystem::path media;
    // Device paths whose information reads as these pairs instead of the file's own.
    std::map<std::string, InfoPairs> info;
    // Device paths that AFC refuses to describe / to open as a folder.
    std::set<std::string> noInfo;
    std::set<std::string> noDirectory;
    // Reads fail once this many bytes of a file were delivered (the device was unplugged).
    std::optional<std::uint64_t> failReadsAfter;
    // AFCKeyValueRead raises a processor fault with this code.
    std::optional<std::uint32_t> keyValueFault;
    // AFCKeyValueRead answers this code once the pairs are delivered, instead of their end.
    std::optional<AppleCode> keyValueEndError;
};

class DeviceLibrary {
public:
    explicit DeviceLibrary(DeviceScript script);
    ~DeviceLibrary();
    DeviceLibrary(const DeviceLibrary&) = delete;
    DeviceLibrary& operator=(const DeviceLibrary&) = delete;

    // Calls in order: function names, "AMDeviceStartService:" + service name for services.
    const std::vector<std::string>& Calls() const;
    std::size_t CountOf(const std::string& call) const;
    // Directory, information and file handles opened and not closed.
    int OpenHandles() const;

private:
    AppleApiTable saved_;
};

} // namespace Corvane::Fake
