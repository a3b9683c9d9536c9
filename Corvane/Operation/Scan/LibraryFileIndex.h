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
//
// Rows whose paths are the same but for letter case get the same answer, and a backup may hold
// thousands of copies of one file: each such pair of paths is answered once for all its rows, so
// that the matching costs about the rows plus the entries they match, not their product.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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

    // A library row's device path and thumbnail path.
    struct Row {
        std::u16string devPath;
        std::u16string thumbPath;
    };

    // Asked before every row and at every place at which a row's path is compared with an
    // entry's, from any of the matching's threads: true ends the matching.
    using StopCheck = std::function<bool()>;

    // Indexes the entries that have a stored file. The entries must outlive the index.
    explicit LibraryFileIndex(const std::vector<ManifestEntry>& entries);

    // The files of each row, in the rows' order, found across the cores; a member is null when
    // no entry matches. Nothing when stopRequested answered true.
    std::optional<std::vector<Match>> FindAll(std::vector<Row> rows, const StopCheck& stopRequested) const;

private:
    // One component of an entry's lowered path: the text after a '/' up to the next '/' or the
    // end. Every path the index is asked for begins with '/', so each match begins at the '/' of
    // one of these, and each of the key's components lies on a component of the entry's path.
    struct Component {
        std::uint32_t entry;
        std::uint32_t slash;   // offset of the '/' before the text
        std::uint32_t length;  // of the text
    };

    std::u16string_view Text(const Component& component) const;
    // The components whose text is `text`, and those whose text begins with it.
    std::span<const Component> Equal(std::u16string_view text) const;
    std::span<const Component> StartingWith(std::u16string_view text) const;
    // The first component whose text is not before `text`.
    std::vector<Component>::const_iterator LowerBound(std::u16string_view text) const;
    // Calls visit(entry number) for every entry whose lowered path contains loweredKey, once per
    // place at which it does; false when stopRequested ended it first.
    template <typename Visit>
    bool ForEachContaining(std::u16string_view loweredKey, const StopCheck& stopRequested, Visit visit) const;
    // The files of the row of these lowered paths; nothing when stopRequested ended the search.
    std::optional<Match> Find(std::u16string_view loweredDevPath, std::u16string_view loweredThumbPath,
                              const StopCheck& stopRequested) const;

    std::vector<const std::u16string*> localPaths_;  // per indexed entry, in manifest order
    std::vector<std::u16string> loweredPaths_;       // relative paths, lowered
    std::vector<bool> inThumbnailFolder_;            // path lies in the library's thumbnails
    std::vector<Component> components_;              // sorted by their text
};

} // namespace Corvane
