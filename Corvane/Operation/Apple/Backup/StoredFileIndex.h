#pragma once
// The files stored in one backup folder, looked up by their name relative to that folder without
// regard to letter case: identifiers come in either case (those computed for Manifest.mbdb are
// upper case, the stored names lower case), and the folder may lie on a file system that tells
// letter cases apart.
#include <string>
#include <unordered_map>

namespace Corvane {

class StoredFileIndex {
public:
    // Lists the folder (ending in '/') once: its files, and the files of its two-character
    // sub-folders, where newer backups store them. Replaces what an earlier call found.
    void Build(const std::u16string& backupDir);

    // The path of the stored file, spelled as on disk, for a name relative to the folder ("id" or
    // "xx/id") in any ASCII letter case; null when the folder holds no such file.
    const std::u16string* Find(const std::u16string& relativeName) const;

private:
    std::unordered_map<std::u16string, std::u16string> pathsByFoldedName_;
};

} // namespace Corvane
