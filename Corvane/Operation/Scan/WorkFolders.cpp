#include "Corvane/Operation/Scan/WorkFolders.h"

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Device/Apple/MobileDevice.h"

#include <cstdint>

namespace Corvane {

namespace {

// One scan thread calls NextVideoThumbPath at a time, so a plain counter is enough.
std::int32_t s_videoThumbCounter = 0;

// A serial number comes from the device: keep it from naming anything but one plain folder.
std::u16string SafeFolderPart(std::u16string text)
{
    for (char16_t& c : text) {
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!keep)
            c = u'_';
    }
    return text;
}

std::u16string RemakeDir(const std::u16string& dir)
{
    DeleteDirTree(dir, true);
    CreateDirs(dir);
    return dir;
}

} // namespace

std::u16string GetBackupRootDir()
{
    return GetExeDir() + u"ProgramData/" + u"Backup/";
}

std::u16string GetTempRootDir()
{
    return GetExeDir() + u"ProgramTemp/";
}

std::u16string GetClearedTempRootDir()
{
    return GetExeDir() + u"ProgramTempCleared/";
}

std::u16string GetDeviceDirName(const MobileDevice& device)
{
    return u"AMD" + SafeFolderPart(device.info.QueryInfo("SerialNumber"));
}

std::u16string GetDeviceTempDir(const MobileDevice& device)
{
    return GetTempRootDir() + GetDeviceDirName(device) + u"/";
}

std::u16string PrepareIthmbDir(const MobileDevice& device)
{
    return RemakeDir(GetDeviceTempDir(device) + u"Ithmb/");
}

std::u16string PrepareOtherPhotosDir(const MobileDevice& device)
{
    return RemakeDir(GetDeviceTempDir(device) + u"OtherPhotos/");
}

std::u16string NextVideoThumbPath(const MobileDevice& device)
{
    const std::int32_t n = s_videoThumbCounter;
    // Wraps to negative numbers, as the '-' in a name allows, instead of overflowing.
    s_videoThumbCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u);
    return GetDeviceTempDir(device) + u"OtherPhotos/" + Utf8ToWide(std::to_string(n)) + u"_VideoThumb.jpg";
}

} // namespace Corvane
