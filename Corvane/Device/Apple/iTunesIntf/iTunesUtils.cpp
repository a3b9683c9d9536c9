/*
 * Reads the pairs of an Apple file-connection key-value handle into an AFCInfoMap and closes the
 * handle on every way out. AMDReadDictionary places a KeyValueHandle on the stack before reading,
 * so both a normal return and a rethrown ProcessorFault end in AFCKeyValueClose. ReadAFCKeyValues
 * loops until the library reports an error or a null key or value. AMDReadDictionaryFilter only
 * logs the fault's kind before it is passed on.
 */
#include "Corvane/Device/Apple/iTunesIntf/iTunesUtils.h"

#include "Corvane/Common/EngineLog.h"
#include "Corvane/Common/Platform/ProcessorFault.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"

#include <cstdint>

namespace Corvane {

namespace {

// Ties AFCKeyValueClose to scope. Copying is deleted, so a handle is closed once, by one owner.
class KeyValueHandle {
public:
    explicit KeyValueHandle(AFCKeyValueRef handle) : handle_(handle) {}
    ~KeyValueHandle() { AppleApi.AFCKeyValueClose(handle_); }
    KeyValueHandle(const KeyValueHandle&) = delete;
    KeyValueHandle& operator=(const KeyValueHandle&) = delete;

private:
    AFCKeyValueRef handle_;
};

// True when the pairs were read to their end, false when the library failed part-way.
bool ReadAFCKeyValues(AFCKeyValueRef handle, AFCInfoMap& map)
{
    for (;;) {
        char* key = nullptr;
        char* value = nullptr;
        // A nonzero result ends the read as a failure, and the pairs stored so far stay in the
        // map.
        if (AppleApi.AFCKeyValueRead(handle, &key, &value) != 0)
            return false;
        // A null key or value marks the end of the list.
        if (key == nullptr || value == nullptr)
            return true;
        map[key] = value;
    }
}

void AMDReadDictionaryFilter(std::uint32_t code)
{
    switch (code) {
    case 0xC0000005u:
        Log::InfoAt(__FILE__, __LINE__, "AMDReadDictionary", "access violation");
        break;
    case 0xC000008Eu:
    case 0xC0000094u:
        Log::InfoAt(__FILE__, __LINE__, "AMDReadDictionary", "divide by zero");
        break;
    case 0xC00000FDu:
        Log::InfoAt(__FILE__, __LINE__, "AMDReadDictionary", "stack overflow");
        break;
    default:
        // Unmatched codes print as signed decimal. For example, 0x80000001 prints as -2147483647.
        Log::InfoAt(__FILE__, __LINE__, "AMDReadDictionary", "exception code = %d",
                    static_cast<int>(static_cast<std::int32_t>(code)));
        break;
    }
}

} // namespace

bool AMDReadDictionary(AFCKeyValueRef handle, AFCInfoMap& map)
{
    // Declared outside the try block, so the handle is closed after the catch block has logged the
    // fault, while the exception leaves this function.
    const KeyValueHandle closer(handle);
    try {
        return ReadAFCKeyValues(handle, map);
    } catch (const ProcessorFault& fault) {
        // Logged here, where the kind is still known; the callers decide what the fault means.
        AMDReadDictionaryFilter(fault.Code());
        // A bare rethrow passes on the original ProcessorFault object, not a copy made by the
        // catch.
        throw;
    }
}

} // namespace Corvane
