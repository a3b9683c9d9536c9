#include "tests/Support/FakeDeviceLibrary.h"

#include "Corvane/Common/Platform/ProcessorFault.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace Corvane::Fake {

namespace {

// The codes returned when a path cannot be served and when a read fails past the scripted byte
// count.
constexpr AppleCode kNotFound = 8;
constexpr AppleCode kReadError = 5;
// A walk that opens more folders than this is taken to be endless: the fake stops answering,
// so such a walk fails quickly instead of hanging its test.
constexpr std::ptrdiff_t kMaxDirectoryOpens = 1000;

// Names handed out in order, with next as the cursor. AFCDirectoryRead returns pointers into these
// strings, which live as long as the handle.
struct Directory {
    std::vector<std::string> names;
    std::size_t next = 0;
};

struct KeyValues {
    InfoPairs pairs;
    std::size_t next = 0;
};

// delivered counts the bytes handed out so far and is compared with failReadsAfter.
struct File {
    std::ifstream stream;
    std::uint64_t delivered = 0;
};

struct State {
    DeviceScript script;
    std::vector<std::string> calls;
    int openHandles = 0;
    int connection = 0;  // its address stands for every connection handed out
};

State* g_state = nullptr;

// Records the call first, so a forced failure still shows in Calls().
AppleCode Call(const std::string& name)
{
    g_state->calls.push_back(name);
    const auto forced = g_state->script.results.find(name);
    return forced == g_state->script.results.end() ? 0 : forced->second;
}

std::string TextOf(CFStringRef text)
{
    // Goes through whichever CFStringGetCString the table holds, usually Fake::AppleValues'. The
    // zeroed buffer yields an empty text when that call writes nothing.
    char buffer[256] = {};
    AppleApi.CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
    return buffer;
}

std::filesystem::path LocalOf(const char* devicePath)
{
    std::string relative = devicePath;
    // Strips leading slashes so the join stays under media: "/DCIM/a" becomes media / "DCIM/a".
    // Joining an absolute path would replace media altogether.
    relative.erase(0, relative.find_first_not_of('/'));
    return g_state->script.media / relative;
}

// Moves ownership to the caller as an opaque ref and counts it as open. Close must be given the
// same Handle type to delete it.
template <typename Handle, typename Ref>
Ref Open(std::unique_ptr<Handle> handle)
{
    ++g_state->openHandles;
    return reinterpret_cast<Ref>(handle.release());
}

template <typename Handle, typename Ref>
void Close(Ref ref)
{
    --g_state->openHandles;
    delete reinterpret_cast<Handle*>(ref);
}

// Any type other than regular file, folder or link is reported as S_IFIFO.
const char* IfmtOf(mode_t mode)
{
    if (S_ISREG(mode))
        return "S_IFREG";
    if (S_ISDIR(mode))
        return "S_IFDIR";
    if (S_ISLNK(mode))
        return "S_IFLNK";
    return "S_IFIFO";
}

// Scripted pairs take precedence. Otherwise lstat describes a link itself rather than its target.
// A missing path yields no pairs, which AFCFileInfoOpen turns into kNotFound. st_birthtime is
// filled from st_ctime.
InfoPairs InfoOf(const char* devicePath)
{
    const auto scripted = g_state->script.info.find(devicePath);
    if (scripted != g_state->script.info.end())
        return scripted->second;
    struct stat st {};
    if (lstat(LocalOf(devicePath).c_str(), &st) != 0)
        return {};
    return {{"st_size", std::to_string(st.st_size)},
            {"st_mtime", std::to_string(st.st_mtime)},
            {"st_birthtime", std::to_string(st.st_ctime)},
            {"st_ifmt", IfmtOf(st.st_mode)}};
}

void InstallLifecycle()
{
    // These two answers come straight from the script and bypass Call, so entries in the results
    // map do not affect them.
    AppleApi.AMDeviceGetInterfaceType = [](AMDeviceRef) {
        g_state->calls.push_back("AMDeviceGetInterfaceType");
        return g_state->script.interfaceType;
    };
    AppleApi.AMDeviceConnect = [](AMDeviceRef) { return Call("AMDeviceConnect"); };
    AppleApi.AMDeviceIsPaired = [](AMDeviceRef) {
        g_state->calls.push_back("AMDeviceIsPaired");
        return std::uint32_t{g_state->script.paired};
    };
    AppleApi.AMDevicePair = [](AMDeviceRef) { return Call("AMDevicePair"); };
    AppleApi.AMDeviceValidatePairing = [](AMDeviceRef) { return Call("AMDeviceValidatePairing"); };
    AppleApi.AMDeviceStartSession = [](AMDeviceRef) { return Call("AMDeviceStartSession"); };
    AppleApi.AMDeviceStopSession = [](AMDeviceRef) { return Call("AMDeviceStopSession"); };
    AppleApi.AMDeviceDisconnect = [](AMDeviceRef) { return Call("AMDeviceDisconnect"); };
    AppleApi.AMSInitialize = [] { return Call("AMSInitialize"); };
    // The service name is part of the recorded call. On success, every connection handed out is
    // the address of the one connection field.
    AppleApi.AMDeviceStartService = [](AMDeviceRef, CFStringRef name, AMDServiceConnectionRef* connection, void*) {
        const AppleCode code = Call("AMDeviceStartService:" + TextOf(name));
        if (code == 0)
            *connection = reinterpret_cast<AMDServiceConnectionRef>(&g_state->connection);
        return code;
    };
    AppleApi.AMDObserveNotification = [](AMDServiceConnectionRef, CFStringRef name) {
        // Only the sync-cancel notification reaches Call. Any other name answers 1 and is not
        // recorded.
        return TextOf(name) == "com.apple.itunes-client.syncCancelRequest" ? Call("AMDObserveNotification") : 1;
    };
    AppleApi.AMDListenForNotifications = [](AMDServiceConnectionRef, AMDNotificationListener listener, void*) {
        // A null listener answers 1 without being recorded.
        return listener ? Call("AMDListenForNotifications") : 1;
    };
}

void InstallFileService()
{
    AppleApi.AFCConnectionOpen = [](AMDServiceConnectionRef, std::uint32_t, AFCConnectionRef* afc) {
        const AppleCode code = Call("AFCConnectionOpen");
        if (code == 0)
            *afc = reinterpret_cast<AFCConnectionRef>(&g_state->connection);
        return code;
    };
    AppleApi.AFCDirectoryOpen = [](AFCConnectionRef, const char* path, AFCDirectoryRef* dir) {
        g_state->calls.push_back("AFCDirectoryOpen");
        std::error_code error;
        // The count includes this call, pushed just above, so the 1001st open returns kNotFound,
        // as do scripted refusals and paths that are not local folders.
        if (g_state->script.noDirectory.count(path) || !std::filesystem::is_directory(LocalOf(path), error) ||
            std::count(g_state->calls.begin(), g_state->calls.end(), "AFCDirectoryOpen") > kMaxDirectoryOpens)
            return kNotFound;
        auto handle = std::make_unique<Directory>();
        // Starts with "." and ".." like a real listing, so callers must skip them. The remaining
        // names follow in directory_iterator's order, which is unspecified.
        handle->names = {".", ".."};
        for (const auto& entry : std::filesystem::directory_iterator(LocalOf(path), error))
            handle->names.push_back(entry.path().filename().string());
        *dir = Open<Directory, AFCDirectoryRef>(std::move(handle));
        return AppleCode{0};
    };
    AppleApi.AFCDirectoryRead = [](AFCConnectionRef, AFCDirectoryRef dir, char** name) {
        auto* handle = reinterpret_cast<Directory*>(dir);
        *name = handle->next < handle->names.size() ? handle->names[handle->next++].data() : nullptr;
        return AppleCode{0};
    };
    AppleApi.AFCDirectoryClose = [](AFCConnectionRef, AFCDirectoryRef dir) {
        Close<Directory>(dir);
        return AppleCode{0};
    };
    AppleApi.AFCFileInfoOpen = [](AFCConnectionRef, const char* path, AFCKeyValueRef* info) {
        g_state->calls.push_back("AFCFileInfoOpen");
        // noInfo takes precedence over both scripted pairs and lstat. Any empty result, including
        // a scripted empty list, is reported as not found.
        InfoPairs pairs = g_state->script.noInfo.count(path) ? InfoPairs{} : InfoOf(path);
        if (pairs.empty())
            return kNotFound;
        *info = Open<KeyValues, AFCKeyValueRef>(std::make_unique<KeyValues>(KeyValues{std::move(pairs)}));
        return AppleCode{0};
    };
    AppleApi.AFCKeyValueRead = [](AFCKeyValueRef info, char** key, char** value) {
        // Throws on every read, before any pair is delivered.
        if (g_state->script.keyValueFault)
            throw Corvane::ProcessorFault(*g_state->script.keyValueFault);
        auto* handle = reinterpret_cast<KeyValues*>(info);
        // After the last pair both outputs are null, and the answer is 0 unless keyValueEndError
        // replaces it, so the caller then sees the end and an error together.
        if (handle->next == handle->pairs.size()) {
            *key = *value = nullptr;
            return g_state->script.keyValueEndError.value_or(AppleCode{0});
        }
        auto& pair = handle->pairs[handle->next++];
        *key = pair.first.data();
        *value = pair.second.data();
        return AppleCode{0};
    };
    AppleApi.AFCKeyValueClose = [](AFCKeyValueRef info) {
        Close<KeyValues>(info);
        return AppleCode{0};
    };
    AppleApi.AFCFileRefOpen = [](AFCConnectionRef, const char* path, std::uint64_t mode, AFCFileRef* file) {
        g_state->calls.push_back("AFCFileRefOpen");
        auto handle = std::make_unique<File>();
        // Only mode 1 is accepted, and only for a regular file that opened. On refusal the
        // unique_ptr frees the handle, which was never counted as open.
        handle->stream.open(LocalOf(path), std::ios::binary);
        std::error_code error;
        if (mode != 1 || !std::filesystem::is_regular_file(LocalOf(path), error) || !handle->stream)
            return kNotFound;
        *file = Open<File, AFCFileRef>(std::move(handle));
        return AppleCode{0};
    };
    AppleApi.AFCFileRefRead = [](AFCConnectionRef, AFCFileRef file, void* buffer, std::uint64_t* count) {
        g_state->calls.push_back("AFCFileRefRead");
        auto* handle = reinterpret_cast<File*>(file);
        const auto& limit = g_state->script.failReadsAfter;
        // Checked before reading, so the read that crosses the limit still succeeds in full. With
        // a limit of 100 and 64-byte reads, the first two calls deliver 128 bytes and the third
        // fails.
        if (limit && handle->delivered >= *limit)
            return kReadError;
        handle->stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(*count));
        *count = static_cast<std::uint64_t>(handle->stream.gcount());
        handle->delivered += *count;
        return AppleCode{0};
    };
    AppleApi.AFCFileRefClose = [](AFCConnectionRef, AFCFileRef file) {
        Close<File>(file);
        return AppleCode{0};
    };
}

} // namespace

// The table is copied before installing, so entries not replaced here keep whatever was installed
// earlier.
DeviceLibrary::DeviceLibrary(DeviceScript script) : saved_(AppleApi)
{
    g_state = new State{std::move(script), {}, 0, 0};
    InstallLifecycle();
    InstallFileService();
}

DeviceLibrary::~DeviceLibrary()
{
    // The table is restored before the state is freed, so no installed function is left pointing
    // at deleted state.
    AppleApi = saved_;
    delete g_state;
    g_state = nullptr;
}

const std::vector<std::string>& DeviceLibrary::Calls() const { return g_state->calls; }

std::size_t DeviceLibrary::CountOf(const std::string& call) const
{
    // Counts exact matches only, so a service has to be named as "AMDeviceStartService:" plus its
    // name.
    return static_cast<std::size_t>(std::count(g_state->calls.begin(), g_state->calls.end(), call));
}

int DeviceLibrary::OpenHandles() const { return g_state->openHandles; }

} // namespace Corvane::Fake
