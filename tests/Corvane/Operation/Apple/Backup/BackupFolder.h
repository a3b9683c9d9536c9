#pragma once
// A temporary backup folder for one test, with the files the test puts into it.
#include <filesystem>
#include <string>
#include <string_view>

#include "Corvane/Operation/Apple/Backup/MbdbParser.h"
#include "tests/Support/TestFiles.h"

// The name a backup stores a device file under: its identifier in lower case.
inline std::string StoredFileName(const std::string& domain, const std::string& relativePath)
{
    std::string name;
    for (char16_t unit : Corvane::ComputeFileId(domain, relativePath))
        name += static_cast<char>(unit >= u'A' && unit <= u'F' ? unit - u'A' + u'a' : unit);
    return name;
}

// Where iOS 10 and later store a file: in the sub-folder named by its name's first two digits.
inline std::string InSubFolder(const std::string& storedName) { return storedName.substr(0, 2) + "/" + storedName; }

class BackupFolder {
public:
    // The folder as the engine passes it: wide text ending in '/'.
    std::u16string Dir() const { return WidePath(temp_.Path()) + u'/'; }
    const std::filesystem::path& Path() const { return temp_.Path(); }

    // Writes a file at a path relative to the folder.
    void Write(const std::string& relativePath, std::string_view bytes = "stored content") const
    {
        WriteFileBytes(temp_.Path() / relativePath, bytes);
    }

private:
    TempFolder temp_;
};
