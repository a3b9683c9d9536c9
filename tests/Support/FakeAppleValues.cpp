/*
 * Backs the Core Foundation and lockdown entries of AppleApi with heap objects that each hold a
 * string, an integer or a boolean. The constructor creates one global State and fills the table,
 * and every installed function reads that global, so a second AppleValues would replace the first
 * one's state. Copies handed out count as live until released. Constant strings are cached by text
 * and never freed. A call on the wrong type, or a release of a constant, adds to a misuse count
 * instead of failing.
 */
#include "FakeAppleValues.h"

#include <cstring>
#include <memory>

namespace Corvane::Fake {

namespace {

enum : CFTypeID { kStringType = 7, kNumberType = 22, kBooleanType = 21 };

struct Object {
    Value value;
    bool constant = false;
};

struct State {
    DeviceValues device;
    std::map<std::string, std::unique_ptr<Object>> constants;
    int live = 0;
    int misuses = 0;
};

State* g_state = nullptr;

const Object* AsObject(CFTypeRef ref) { return static_cast<const Object*>(ref); }

// Returns the held alternative of type T, or null when ref is null or holds another type. Each
// null answer counts as one misuse.
template <typename T>
const T* Get(CFTypeRef ref)
{
    const T* held = ref ? std::get_if<T>(&AsObject(ref)->value) : nullptr;
    if (!held)
        ++g_state->misuses;
    return held;
}

CFTypeRef NewObject(Value value)
{
    ++g_state->live;
    return new Object{std::move(value)};
}

std::string TextOf(CFStringRef ref)
{
    // A null ref gives an empty text without a misuse, so a lookup without a domain becomes
    // "/key".
    const std::string* text = ref ? Get<std::string>(ref) : nullptr;
    return text ? *text : std::string();
}

CFTypeID TypeOf(CFTypeRef ref)
{
    // Indexed by the order of Value's alternatives: a string is index 0, an int64 is index 1 and
    // reports kNumberType, and a bool is index 2.
    static constexpr CFTypeID kTypes[] = {kStringType, kNumberType, kBooleanType};
    return kTypes[AsObject(ref)->value.index()];
}

void Install()
{
    AppleApi.CFGetTypeID = &TypeOf;
    AppleApi.CFStringGetTypeID = [] { return CFTypeID{kStringType}; };
    AppleApi.CFNumberGetTypeID = [] { return CFTypeID{kNumberType}; };
    AppleApi.CFBooleanGetTypeID = [] { return CFTypeID{kBooleanType}; };
    AppleApi.CFStringMakeConstantString = [](const char* text) {
        // operator[] makes an empty slot on first use, so each text gets one object and later
        // calls return the same pointer.
        auto& slot = g_state->constants[text];
        if (!slot)
            slot = std::make_unique<Object>(Object{std::string(text), true});
        return static_cast<CFStringRef>(static_cast<CFTypeRef>(slot.get()));
    };
    AppleApi.CFRelease = [](CFTypeRef ref) {
        // A release of a constant is counted as a misuse and the object is kept, so later calls
        // with the same text still find it.
        if (AsObject(ref)->constant) {
            ++g_state->misuses;
            return;
        }
        --g_state->live;
        delete AsObject(ref);
    };
    AppleApi.CFStringGetLength = [](CFStringRef ref) {
        const std::string* text = Get<std::string>(ref);
        return text ? static_cast<CFIndex>(text->size()) : CFIndex{0};
    };
    AppleApi.CFStringGetMaximumSizeForEncoding = [](CFIndex length, CFStringEncoding) {
        // Allows three bytes per character as an upper bound, so a length of 4 gives 12.
        return length * 3;
    };
    AppleApi.CFStringGetCString = [](CFStringRef ref, char* buffer, CFIndex size, CFStringEncoding) {
        const std::string* text = Get<std::string>(ref);
        // The buffer needs room for the terminating zero, so a 5-character text fails with size 5
        // and succeeds with size 6.
        if (!text || static_cast<CFIndex>(text->size()) >= size)
            return CFTruth{0};
        std::memcpy(buffer, text->c_str(), text->size() + 1);
        return CFTruth{1};
    };
    AppleApi.CFNumberGetValue = [](CFNumberRef ref, CFNumberType, void* out) {
        const std::int64_t* number = Get<std::int64_t>(ref);
        if (number)
            std::memcpy(out, number, sizeof *number);
        return CFTruth{number != nullptr};
    };
    AppleApi.CFBooleanGetValue = [](CFBooleanRef ref) {
        const bool* flag = Get<bool>(ref);
        return CFTruth{flag && *flag};
    };
    AppleApi.AMDeviceCopyValue = [](AMDeviceRef, CFStringRef domain, CFStringRef key) -> CFTypeRef {
        // Each hit returns a new copy counted as live, which the caller must release to bring
        // LiveObjects back down.
        const auto found = g_state->device.values.find(TextOf(domain) + "/" + TextOf(key));
        return found == g_state->device.values.end() ? nullptr : NewObject(found->second);
    };
    AppleApi.AMDeviceCopyDeviceIdentifier = [](AMDeviceRef) -> CFStringRef {
        if (!g_state->device.udid)
            return nullptr;
        return static_cast<CFStringRef>(NewObject(*g_state->device.udid));
    };
}

} // namespace

AppleValues::AppleValues(DeviceValues device)
{
    g_state = new State{std::move(device), {}, 0, 0};
    Install();
}

AppleValues::~AppleValues()
{
    // Resets the whole table to its default, not only the entries set here, before freeing the
    // state those functions used.
    AppleApi = AppleApiTable{};
    delete g_state;
    g_state = nullptr;
}

// The device handle is just the state's address; the installed functions ignore it.
AMDeviceRef AppleValues::Device() const { return reinterpret_cast<AMDeviceRef>(g_state); }
int AppleValues::LiveObjects() const { return g_state->live; }
int AppleValues::Misuses() const { return g_state->misuses; }

} // namespace Corvane::Fake
