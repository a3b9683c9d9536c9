/*
 * Fills AppleInstallInfo's three folders from local-machine registry values, checks that the
 * user's iTunes music folder exists through the current-user Shell Folders entry, then puts the
 * folders in front of PATH. ReadAppleInstallInfo runs the steps in a fixed order and stops at the
 * first failure, so any folder after a failed read keeps its earlier content. PATH changes only
 * once every read has succeeded. ExtendPathWithAppleDirs reads the filled folders, so it depends
 * on the reads before it.
 */
#include "Corvane/Device/Apple/iTunesIntf/AppleInstallInfo.h"

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/Platform/RegistryText.h"
#include "Corvane/Common/TextConvert.h"

#include <cstdlib>
#include <sys/stat.h>

namespace Corvane {

namespace {

// Read twice, once for InstallDir and once for Version.
constexpr char16_t kITunesKey[] = u"Software\\Apple Computer, Inc.\\iTunes";

// A missing value leaves `into` as it was, so a failed read never empties a folder that is already
// known.
bool ReadMachineValue(const std::u16string& key, const std::u16string& value, std::u16string& into)
{
    std::optional<std::u16string> text = ReadRegistryText(RegistryHive::LocalMachine, key, value);
    if (!text)
        return false;
    into = std::move(*text);
    return true;
}

// False when stat fails, for example on a path that does not exist, and also when the path names a
// file rather than a folder.
bool IsExistingFolder(const std::u16string& path)
{
    struct stat info {};
    return stat(ToSystemPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool ReadAppleInstallInfo()
{
    std::u16string version;
    if (!ReadMachineValue(u"Software\\Apple Inc.\\Apple Mobile Device Support", u"InstallDir",
                          AppleInstallInfo::mobileDeviceSupportDir) ||
        !ReadMachineValue(u"Software\\Apple Inc.\\Apple Application Support", u"InstallDir",
                          AppleInstallInfo::appSupportDir) ||
        !ReadMachineValue(kITunesKey, u"InstallDir", AppleInstallInfo::iTunesDir) ||
        !FindITunesMusicDir() ||
        !ReadMachineValue(kITunesKey, u"Version", version))
        return false;
    // Reached only when all five reads have succeeded.
    ExtendPathWithAppleDirs();
    return true;
}

bool FindITunesMusicDir()
{
    const std::optional<std::u16string> documents = ReadRegistryText(
        RegistryHive::CurrentUser, u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
        u"Personal");
    if (!documents)
        return false;
    const std::u16string documentsWord = u"Documents";
    if (const std::size_t at = documents->find(documentsWord); at != std::u16string::npos) {
        std::u16string musicDir = *documents;
        musicDir.replace(at, documentsWord.size(), u"Music\\iTunes");
        if (IsExistingFolder(musicDir))
            return true;
    }
    // Also taken when the replaced path does not exist. For example, "D:\Docs" gives "D:\Docs\My
    // Music\iTunes".
    return IsExistingFolder(*documents + u"\\My Music\\iTunes");
}

void ExtendPathWithAppleDirs()
{
    // The Windows loader searches PATH for a library's dependencies; this platform's loader does
    // not, but the process (and anything it starts) sees the same PATH as on Windows.
    const char* oldPath = std::getenv("PATH");
    // Joined with ';'. With folders A, B and C and an old PATH of "/usr/bin", the result is
    // "A;B;C;/usr/bin". With no PATH set, it ends in "C;".
    const std::string path = WideToUtf8(AppleInstallInfo::appSupportDir + u";" +
                                        AppleInstallInfo::mobileDeviceSupportDir + u";" +
                                        AppleInstallInfo::iTunesDir + u";") +
                             (oldPath ? oldPath : "");
    // The overwrite flag replaces the current PATH. A second call puts the three folders in front
    // again.
    setenv("PATH", path.c_str(), 1);
}

} // namespace Corvane
