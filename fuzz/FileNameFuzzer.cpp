// The file-name rule over any name a device or a backup may hold: the input's bytes, two by two,
// are the name's UTF-16 code units as a record holds them. Whatever comes out, as it is and
// numbered or marked as the recovery makes it, must be one safe path component, and a file made
// under it must be an entry of the folder it was made in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Corvane/Common/FileNames.h"
#include "Corvane/Common/TextConvert.h"
#include "fuzz/FuzzInputFile.h"

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool IsUnsafeUnit(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0xFEFF || unit == 0xFFFE ||
           std::u16string_view(u"<>:\"|?*\\/").find(unit) != std::u16string_view::npos;
}

bool IsDeviceName(const std::u16string& name)
{
    std::string stem = Corvane::WideToUtf8(name.substr(0, name.find(u'.')));
    stem.erase(stem.find_last_not_of(' ') + 1);
    for (char& c : stem)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    constexpr std::array<std::string_view, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : kDevices)
        if (stem == device)
            return true;
    const bool port = stem.size() >= 4 && (stem.starts_with("COM") || stem.starts_with("LPT"));
    const std::string_view digit = port ? std::string_view(stem).substr(3) : std::string_view();
    return digit.size() == 1 ? digit[0] >= '0' && digit[0] <= '9' : digit == "\u00B9" || digit == "\u00B2" || digit == "\u00B3";
}

void RequireOneSafeComponent(const std::u16string& name)
{
    Require(!name.empty() && name.front() != u' ' && name.back() != u' ' && name.back() != u'.');
    for (std::size_t at = 0; at < name.size(); ++at) {
        Require(!IsUnsafeUnit(name[at]));
        if (IsSurrogate(name[at])) {
            // Only whole pairs: a high surrogate, then a low one.
            Require(name[at] <= 0xDBFF && at + 1 < name.size() && name[at + 1] >= 0xDC00 && name[at + 1] <= 0xDFFF);
            ++at;
        }
    }
    Require(Corvane::WideToUtf8(name).size() <= Corvane::kMostFileNameBytes);
    Require(!IsDeviceName(name));
}

// Makes the file by its path, as any caller would, and finds it again as an entry of the folder.
void RequireMadeInside(const Corvane::Fuzzing::FuzzInputFile& folder, const std::u16string& name)
{
    const std::string entry = Corvane::WideToUtf8(name);
    const int file = open((folder.Dir() + entry).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    Require(file >= 0);
    struct stat made {};
    Require(fstat(file, &made) == 0);
    close(file);
    const int dir = open(folder.Dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Require(dir >= 0);
    struct stat found {};
    Require(fstatat(dir, entry.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0);
    Require(S_ISREG(found.st_mode) && found.st_ino == made.st_ino && found.st_dev == made.st_dev);
    Require(unlinkat(dir, entry.c_str(), 0) == 0);
    close(dir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Corvane::Fuzzing::FuzzInputFile folder;
    std::u16string name(size / 2, u'\0');
    std::memcpy(name.data(), data, name.size() * sizeof(char16_t));
    const std::u16string safe = Corvane::SafeFileName(name);
    const Corvane::FileNameParts parts = Corvane::SplitExtension(safe);
    for (const std::u16string& made : {safe, Corvane::NumberedFileName(safe, 4294967295U),
                                       Corvane::JoinFileName(parts.stem, u" (thumbnail)", u".JPG")}) {
        RequireOneSafeComponent(made);
        RequireMadeInside(folder, made);
    }
    return 0;
}
