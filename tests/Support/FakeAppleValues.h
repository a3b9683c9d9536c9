#pragma once
// An in-process stand-in for the few Core Foundation and lockdown calls that typed value reading
// makes: a device is a table of values by domain and key. It counts live objects and calls that
// would be faults on the real library (a string call on a non-string, a released constant).
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Corvane::Fake {

using Value = std::variant<std::string, std::int64_t, bool>;

struct DeviceValues {
    std::map<std::string, Value> values; // by "domain/key" ("/key" without domain)
    std::optional<std::string> udid;

    void Set(const std::string& domain, const std::string& key, Value value)
    {
        values[domain + "/" + key] = std::move(value);
    }
};

// Installs the fake into AppleApi for the life of the object.
class AppleValues {
public:
    explicit AppleValues(DeviceValues device);
    ~AppleValues();
    AppleValues(const AppleValues&) = delete;
    AppleValues& operator=(const AppleValues&) = delete;

    AMDeviceRef Device() const;
    int LiveObjects() const;
    int Misuses() const;
};

} // namespace Corvane::Fake
