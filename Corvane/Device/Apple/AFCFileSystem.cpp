#include "Corvane/Device/Apple/AFCFileSystem.h"

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Common/WindowsFileObj.h"
#include "Corvane/Device/Apple/AFCInfoMap.h"
#include "Corvane/Device/Apple/AppleCodes.h"
#include "Corvane/Device/Apple/MediaFiles.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "Corvane/Device/Apple/iTunesIntf/iTunesUtils.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace Corvane {

namespace {

constexpr std::uint32_t kCopyChunk = 0x80000;
constexpr std::uint64_t kReadMode = 1;

// Like the C library's unsigned conversion in base 10, saturated to 32 bits: blanks skipped,
// stops at the first non-digit, no digits give 0.
std::uint32_t ParseUnsigned32(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > kMax)
            value = kMax + 1;  // stays above the limit without overflowing
    }
    return value > kMax ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(value);
}

// Closes a handle opened on an AFC connection when it goes out of scope.
template <typename Ref, AppleCode (*AppleApiTable::*Close)(AFCConnectionRef, Ref)>
class AFCHandleHolder {
public:
    AFCHandleHolder(AFCConnectionRef afc, Ref ref) : afc_(afc), ref_(ref) {}
    ~AFCHandleHolder() { (AppleApi.*Close)(afc_, ref_); }
    AFCHandleHolder(const AFCHandleHolder&) = delete;
    AFCHandleHolder& operator=(const AFCHandleHolder&) = delete;

private:
    AFCConnectionRef afc_;
    Ref ref_;
};

using AFCDirectoryHolder = AFCHandleHolder<AFCDirectoryRef, &AppleApiTable::AFCDirectoryClose>;
using AFCFileRefHolder = AFCHandleHolder<AFCFileRef, &AppleApiTable::AFCFileRefClose>;

// Local paths must be absolute: a relative one would land wherever the process happens to be.
bool IsAbsoluteLocalDir(const std::u16string& folder)
{
    return !folder.empty() && folder.front() == u'/';
}

bool IsInHiddenMediaStore(const std::string& path)
{
    return ContainsNoCase(path, ".MISC") || ContainsNoCase(path, ".THMB");
}

} // namespace

AFCFileSystem::AFCFileSystem(const AMDeviceRef& owner, DEVICE_STATE& ownerState)
    : device(owner), deviceState(ownerState)
{
}

AppleCode AFCFileSystem::Open()
{
    const char* serviceName = nullptr;
    switch (serviceKind) {
    case 1:
        serviceName = "com.apple.afc";
        break;
    case 2:
        serviceName = "com.apple.afc2";
        break;
    default:
        return -3;
    }
    const AppleCode code = AppleApi.AMDeviceStartService(device, AppleApi.CFStringMakeConstantString(serviceName),
                                                         &serviceConn, nullptr);
    if (code != 0) {
        if (code == kAMDRefused1A)
            deviceState = DS_REFUSED_1A;
        return code;
    }
    return AppleApi.AFCConnectionOpen(serviceConn, 0, &afcConn);
}

bool AFCFileSystem::GetFileInfo(const std::string& path, DEVICE_FILE_INFO& info)
{
    info.path = path;
    info.name = GetFileNameA(path);
    AFCKeyValueRef handle = nullptr;
    if (!IsOpen() || AppleApi.AFCFileInfoOpen(afcConn, path.c_str(), &handle) != 0)
        return false;
    // A read that failed part-way still describes the file as far as it went: the keys it did
    // not reach read as empty.
    AFCInfoMap map;
    AMDReadDictionary(handle, map);
    info.size = ParseUnsigned32(FindAFCInfoValue(map, "st_size"));
    info.birthtime = ParseUnsigned32(FindAFCInfoValue(map, "st_birthtime"));
    info.mtime = ParseUnsigned32(FindAFCInfoValue(map, "st_mtime"));
    info.type = DeviceFileTypeFromIfmt(FindAFCInfoValue(map, "st_ifmt"));
    info.isDirLink = 0;
    if (info.type == DFT_SYMLINK) {
        AFCDirectoryRef dir = nullptr;
        if (AppleApi.AFCDirectoryOpen(afcConn, path.c_str(), &dir) == 0) {
            const AFCDirectoryHolder closer(afcConn, dir);
            info.type = DFT_DIRECTORY;
            info.isDirLink = 1;
        }
    }
    return true;
}

bool AFCFileSystem::GetItemsOfDir(const std::string& folder, DIR_LIST_FILTER filter,
                                  std::vector<DEVICE_FILE_INFO>& items)
{
    AFCDirectoryRef dir = nullptr;
    if (!IsOpen() || AppleApi.AFCDirectoryOpen(afcConn, folder.c_str(), &dir) != 0)
        return false;
    const AFCDirectoryHolder closer(afcConn, dir);
    char* entry = nullptr;
    while (AppleApi.AFCDirectoryRead(afcConn, dir, &entry) == 0 && entry != nullptr) {
        const std::string name = entry;
        if (name == "." || name == "..")
            continue;
        DEVICE_FILE_INFO info;
        if (!GetFileInfo(NormalizeAFCPath(folder + name), info))
            continue;
        if (FilterAdmits(filter, info.type))
            items.push_back(info);
    }
    return true;
}

bool AFCFileSystem::CopyToLocal(const std::u16string& localPath, const std::string& devicePath)
{
    const std::u16string folder = GetDirPartW(localPath);
    if (!IsAbsoluteLocalDir(folder))
        return false;

    // The device file is opened first, so a file that is gone leaves nothing behind locally.
    AFCFileRef file = nullptr;
    if (!IsOpen() || AppleApi.AFCFileRefOpen(afcConn, devicePath.c_str(), kReadMode, &file) != 0)
        return false;
    const AFCFileRefHolder closer(afcConn, file);

    WindowsFileObj local(localPath);
    if (!CreateDirs(folder) || !local.Create())
        return false;
    const auto buffer = std::make_unique<std::uint8_t[]>(kCopyChunk);
    std::uint64_t offset = 0;
    bool complete = false;
    for (;;) {
        std::uint64_t count = kCopyChunk;
        // A failing read (the device unplugged, say) or a count beyond the room given ends the
        // copy; only a read that delivers nothing marks the end of the file.
        if (AppleApi.AFCFileRefRead(afcConn, file, buffer.get(), &count) != 0 || count > kCopyChunk)
            break;
        if (count == 0) {
            complete = true;
            break;
        }
        if (!local.WriteAt(buffer.get(), static_cast<std::uint32_t>(count), offset))
            break;
        offset += count;
    }
    if (local.Close() != 0 && complete)
        return true;
    local.Delete();
    return false;
}

bool AFCFileSystem::CollectMediaFiles(const std::string& folder, std::vector<DEVICE_FILE_INFO>& items)
{
    return CollectMediaFilesBelow(folder, false, items);
}

// A link that opens as a folder may lead back above itself, and AFC names no link target to
// compare; so links are followed only from folders reached without one, which visits each
// real folder a bounded number of times however the links are wired.
bool AFCFileSystem::CollectMediaFilesBelow(const std::string& folder, bool insideLink,
                                          std::vector<DEVICE_FILE_INFO>& items)
{
    std::vector<DEVICE_FILE_INFO> entries;
    if (!GetItemsOfDir(folder, LIST_ALL, entries))
        return false;
    for (const DEVICE_FILE_INFO& entry : entries) {
        if (IsInHiddenMediaStore(entry.path))
            continue;
        if (entry.type == DFT_REGULAR) {
            if (IsMediaExt(GetFileExtA(entry.path)))
                items.push_back(entry);
        } else if (entry.type == DFT_DIRECTORY) {
            if (entry.isDirLink && insideLink)
                continue;
            if (!CollectMediaFilesBelow(MakeAFCDirPath(entry.path), insideLink || entry.isDirLink, items))
                return false;
        }
    }
    return true;
}

} // namespace Corvane
