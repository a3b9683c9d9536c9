#include "Corvane/Operation/Scan/LibraryFileIndex.h"

#include <algorithm>
#include <limits>

#include "Corvane/Common/ParallelWork.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextSort.h"
#include "Corvane/Common/TextHelpers.h"

namespace Corvane {

namespace {

constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMinPathsPerThread = 4096;

// The library's own thumbnails lie below this folder; they are never a full-size file.
const std::u16string& LoweredThumbnailFolder()
{
    static const std::u16string folder = ToLowerW(u"PhotoData/Thumbnails/V2");
    return folder;
}

// The entry the manifest walk would have taken last from `matches` before it ended at `end`.
std::uint32_t LastUpTo(const std::vector<std::uint32_t>& matches, std::uint32_t end)
{
    std::uint32_t last = kNoEntry;
    for (std::uint32_t entry : matches) {
        if (entry <= end && (last == kNoEntry || entry > last)) {
            last = entry;
        }
    }
    return last;
}

} // namespace

LibraryFileIndex::LibraryFileIndex(const std::vector<ManifestEntry>& entries)
{
    std::vector<const ManifestEntry*> indexed;
    indexed.reserve(entries.size());
    for (const ManifestEntry& entry : entries) {
        if (!entry.localPath.empty()) {
            indexed.push_back(&entry);
            localPaths_.push_back(&entry.localPath);
        }
    }
    // Lowering the paths is the costly part; each is lowered on its own.
    loweredPaths_.resize(indexed.size());
    ForEachSlice(indexed.size(), kMinPathsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            loweredPaths_[i] = ToLowerW(Utf8ToWide(indexed[i]->relativePath));
    });
    inThumbnailFolder_.reserve(indexed.size());
    for (std::size_t number = 0; number < loweredPaths_.size(); ++number) {
        const std::u16string& lowered = loweredPaths_[number];
        for (std::size_t at = lowered.find(u'/'); at != std::u16string::npos; at = lowered.find(u'/', at + 1)) {
            suffixes_.push_back({static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(at)});
        }
        inThumbnailFolder_.push_back(lowered.find(LoweredThumbnailFolder()) != std::u16string::npos);
    }
    SortByText(suffixes_.begin(), suffixes_.end(), [this](const Suffix& suffix) { return SuffixText(suffix); });
}

std::u16string_view LibraryFileIndex::SuffixText(const Suffix& suffix) const
{
    return std::u16string_view(loweredPaths_[suffix.entry]).substr(suffix.offset);
}

template <typename Visit>
void LibraryFileIndex::ForEachContaining(std::u16string_view loweredKey, Visit visit) const
{
    if (loweredKey.empty() || loweredKey.front() != u'/') {
        // Not a device path: no suffix anchors it, so every path is searched.
        for (std::uint32_t entry = 0; entry < loweredPaths_.size(); ++entry) {
            if (loweredPaths_[entry].find(loweredKey) != std::u16string::npos) {
                visit(entry);
            }
        }
        return;
    }
    // The suffixes that begin with the key sit side by side in sorted order.
    auto it = std::lower_bound(suffixes_.begin(), suffixes_.end(), loweredKey,
                               [this](const Suffix& suffix, std::u16string_view key) { return SuffixText(suffix) < key; });
    for (; it != suffixes_.end() && SuffixText(*it).starts_with(loweredKey); ++it) {
        visit(it->entry);
    }
}

LibraryFileIndex::Match LibraryFileIndex::Find(const std::u16string& devPath, const std::u16string& thumbPath) const
{
    std::vector<std::uint32_t> fullSize;
    ForEachContaining(ToLowerW(devPath), [&](std::uint32_t entry) {
        if (!inThumbnailFolder_[entry]) {
            fullSize.push_back(entry);
        }
    });
    // An entry taken as the full-size file is not looked at as a thumbnail.
    std::vector<std::uint32_t> thumbnails;
    ForEachContaining(ToLowerW(thumbPath), [&](std::uint32_t entry) {
        if (std::find(fullSize.begin(), fullSize.end(), entry) == fullSize.end()) {
            thumbnails.push_back(entry);
        }
    });

    // In manifest order the walk ends at the entry by which both files have been found.
    std::uint32_t end = kNoEntry;
    if (!fullSize.empty() && !thumbnails.empty()) {
        end = std::max(*std::min_element(fullSize.begin(), fullSize.end()),
                       *std::min_element(thumbnails.begin(), thumbnails.end()));
    }
    Match match;
    if (const std::uint32_t entry = LastUpTo(fullSize, end); entry != kNoEntry) {
        match.pathFile = localPaths_[entry];
    }
    if (const std::uint32_t entry = LastUpTo(thumbnails, end); entry != kNoEntry) {
        match.thumbPathFile = localPaths_[entry];
    }
    return match;
}

} // namespace Corvane
