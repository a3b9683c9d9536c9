#pragma once
// Names for local copies of device files. A name that comes from the device or a backup is
// untrusted: it is made safe by the shared file-name rule (Corvane/Common/FileNames.h), so a copy
// always lands directly inside its work folder. Within one folder no copy takes the name of
// another copy or of a file already there: a later file of the same name gets a numbered name,
// "IMG_0001 (2).JPG".
#include <set>
#include <string>
#include <unordered_map>

namespace Corvane {

class LocalCopyNames {
public:
    // folder ends with '/'.
    explicit LocalCopyNames(std::u16string folder = {});

    // folder + a safe form of deviceName (UTF-8) that no earlier Claim gave and that names no
    // existing entry of the folder. Letter case is ignored when names are compared, as the
    // platform's file names ignore it.
    std::u16string Claim(const std::string& deviceName);

    const std::u16string& Folder() const { return folder_; }

private:
    bool IsFree(const std::u16string& name) const;

    std::u16string folder_;
    std::set<std::u16string> taken_;  // lower-cased names given out
    std::unordered_map<std::u16string, unsigned> nextNumbers_;  // by lower-cased name: the next number to try
};

} // namespace Corvane
