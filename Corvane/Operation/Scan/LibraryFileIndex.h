#pragma once
// Finds a photo-library row's full-size file and library thumbnail among a backup's files.
//
// A row's files are the manifest entries whose relative path contains the row's device path
// (the full-size file; never a path inside the library's thumbnail folder) or its thumbnail path,
// letter case ignored. Tried entry by entry for every row, that is rows x entries comparisons,
// far too slow for libraries of tens of thousands of assets in backups of hundreds of thousands
// of files. The index is built once per scan and answers each row from the entries that can
// match it, with the same result as walking the manifest in order: a later match replaces an
// earlier one, and the walk ends at the entry at which both files have been found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Corvane/Operation/Apple/Backup/ManifestEntry.h"

namespace Corvane {

class LibraryFileIndex {
public:
    struct Match {
        const std::u16string* pathFile = nullptr;       // local path of the full-size file
        const std::u16string* thumbPathFile = nullptr;  // local path of the library thumbnail
    };

    // Indexes the entries that have a stored file. The entries must outlive the index.
    explicit LibraryFileIndex(const std::vector<ManifestEntry>& entries);

    // The files of the row with this device path and thumbnail path (both UTF-16, as the
    // record holds them); a member is null when no entry matches.
    Match Find(const std::u16string& devPath, const std::u16string& thumbPath) const;

private:
    // One place in an entry's lowered path at which a '/' begins a suffix. Every path the index
    // is asked for begins with '/', so each match begins at one of these places.
    struct Suffix {
        std::uint32_t entry;
        std::uint32_t offset;
    };

    std::u16string_view SuffixText(const Suffix& suffix) const;
    // Calls visit(entry number) for every entry whose lowered path contains loweredKey.
    template <typename Visit>
    void ForEachContaining(std::u16string_view loweredKey, Visit visit) const;

    std::vector<const std::u16string*> localPaths_;  // per indexed entry, in manifest order
    std::vector<std::u16string> loweredPaths_;       // relative paths, lowered
    std::vector<bool> inThumbnailFolder_;            // path lies in the library's thumbnails
    std::vector<Suffix> suffixes_;                   // sorted by their text
};

} // namespace Corvane
