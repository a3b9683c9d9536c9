#include "Corvane/Operation/Scan/LibraryFileIndex.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <unordered_map>

#include "Corvane/Common/ParallelWork.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Common/TextSort.h"

namespace Corvane {

namespace {

constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMinPathsPerThread = 4096;
// About the comparisons that one lookup of a component among all of them takes.
constexpr std::size_t kFewPlaces = 64;

// A row's lowered paths, by which rows that get the same answer are told.
struct RowKey {
    std::u16string_view devPath;
    std::u16string_view thumbPath;

    bool operator==(const RowKey&) const = default;
};

struct RowKeyHash {
    std::size_t operator()(const RowKey& key) const
    {
        const std::hash<std::u16string_view> hash;
        return hash(key.devPath) * 31 + hash(key.thumbPath);
    }
};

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
    // Lowering the paths is the costly part of the walk; each is lowered on its own, across the
    // cores.
    loweredPaths_.resize(indexed.size());
    ForEachSlice(indexed.size(), kMinPathsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            loweredPaths_[i] = ToLowerW(Utf8ToWide(indexed[i]->relativePath));
        }
    });
    inThumbnailFolder_.reserve(indexed.size());
    for (std::size_t number = 0; number < loweredPaths_.size(); ++number) {
        const std::u16string& lowered = loweredPaths_[number];
        for (std::size_t at = lowered.find(u'/'); at != std::u16string::npos;) {
            const std::size_t next = lowered.find(u'/', at + 1);
            const std::size_t end = next == std::u16string::npos ? lowered.size() : next;
            components_.push_back({static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(at),
                                   static_cast<std::uint32_t>(end - at - 1)});
            at = next;
        }
        inThumbnailFolder_.push_back(lowered.find(LoweredThumbnailFolder()) != std::u16string::npos);
    }
    // A component is compared by its own text only, so the sort costs about the paths' total
    // length however many '/' they hold; the suffixes behind each '/' would be compared up to
    // the end of their path, the square of it for a path of thousands of '/'.
    SortByText(components_.begin(), components_.end(), [this](const Component& component) { return Text(component); });
}

std::u16string_view LibraryFileIndex::Text(const Component& component) const
{
    return std::u16string_view(loweredPaths_[component.entry]).substr(component.slash + 1, component.length);
}

std::span<const LibraryFileIndex::Component> LibraryFileIndex::Equal(std::u16string_view text) const
{
    const auto first = LowerBound(text);
    const auto last = std::upper_bound(first, components_.end(), text,
                                       [this](std::u16string_view t, const Component& c) { return t < Text(c); });
    return {first, last};
}

std::span<const LibraryFileIndex::Component> LibraryFileIndex::StartingWith(std::u16string_view text) const
{
    const auto first = LowerBound(text);
    const auto last = std::partition_point(first, components_.end(),
                                           [&](const Component& c) { return Text(c).starts_with(text); });
    return {first, last};
}

std::vector<LibraryFileIndex::Component>::const_iterator LibraryFileIndex::LowerBound(std::u16string_view text) const
{
    return std::lower_bound(components_.begin(), components_.end(), text,
                            [this](const Component& c, std::u16string_view t) { return Text(c) < t; });
}

template <typename Visit>
bool LibraryFileIndex::ForEachContaining(std::u16string_view loweredKey, const StopCheck& stopRequested,
                                         Visit visit) const
{
    if (loweredKey.empty() || loweredKey.front() != u'/') {
        // Not a device path: no component anchors it, so every path is searched.
        for (std::uint32_t entry = 0; entry < loweredPaths_.size(); ++entry) {
            if (stopRequested()) {
                return false;
            }
            if (loweredPaths_[entry].find(loweredKey) != std::u16string::npos) {
                visit(entry);
            }
        }
        return true;
    }
    // Each of the key's components must lie on a component of a matching path: the whole ones
    // on an equal one, the last (which may end inside a component) on one it begins. The key's
    // rarest component gives the fewest places to compare the whole key at. The components are
    // looked up from the last, a file's name and mostly rare, and the lookups end at one of a few
    // places, which are compared sooner than a rarer one would be looked up.
    std::span<const Component> rarest;
    std::size_t rarestSlash = 0;
    for (std::size_t end = loweredKey.size();;) {
        const std::size_t slash = loweredKey.rfind(u'/', end - 1);
        const std::u16string_view text = loweredKey.substr(slash + 1, end - slash - 1);
        const auto places = end == loweredKey.size() ? StartingWith(text) : Equal(text);
        if (end == loweredKey.size() || places.size() < rarest.size()) {
            rarest = places;
            rarestSlash = slash;
        }
        if (slash == 0 || rarest.size() <= kFewPlaces) {
            break;
        }
        end = slash;
    }
    for (const Component& place : rarest) {
        if (stopRequested()) {
            return false;
        }
        if (place.slash >= rarestSlash &&
            std::u16string_view(loweredPaths_[place.entry]).substr(place.slash - rarestSlash).starts_with(loweredKey)) {
            visit(place.entry);
        }
    }
    return true;
}

std::optional<std::vector<LibraryFileIndex::Match>> LibraryFileIndex::FindAll(std::vector<Row> rows,
                                                                              const StopCheck& stopRequested) const
{
    ForEachSlice(rows.size(), kMinPathsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index) {
            rows[index].devPath = ToLowerW(rows[index].devPath);
            rows[index].thumbPath = ToLowerW(rows[index].thumbPath);
        }
    });
    // Rows of the same lowered paths are answered once: a library may name one file in thousands
    // of rows, each of which matches every one of its thousands of copies.
    std::unordered_map<RowKey, std::uint32_t, RowKeyHash> keyNumbers;
    std::vector<RowKey> keys;
    std::vector<std::uint32_t> keyOfRow;
    keyOfRow.reserve(rows.size());
    for (const Row& row : rows) {
        if (stopRequested()) {
            return std::nullopt;
        }
        const RowKey key{row.devPath, row.thumbPath};
        const auto [place, added] = keyNumbers.try_emplace(key, static_cast<std::uint32_t>(keys.size()));
        if (added) {
            keys.push_back(key);
        }
        keyOfRow.push_back(place->second);
    }
    std::vector<Match> answers(keys.size());
    std::atomic<bool> stopped{false};
    ForEachSlice(keys.size(), kMinPathsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t number = begin; number < end && !stopped; ++number) {
            const std::optional<Match> answer = Find(keys[number].devPath, keys[number].thumbPath, stopRequested);
            if (!answer) {
                stopped = true;
            } else {
                answers[number] = *answer;
            }
        }
    });
    if (stopped) {
        return std::nullopt;
    }
    std::vector<Match> matches;
    matches.reserve(keyOfRow.size());
    for (const std::uint32_t number : keyOfRow) {
        matches.push_back(answers[number]);
    }
    return matches;
}

std::optional<LibraryFileIndex::Match> LibraryFileIndex::Find(std::u16string_view loweredDevPath,
                                                              std::u16string_view loweredThumbPath,
                                                              const StopCheck& stopRequested) const
{
    std::vector<std::uint32_t> fullSize;
    const bool fullSizeSearched = ForEachContaining(loweredDevPath, stopRequested, [&](std::uint32_t entry) {
        if (!inThumbnailFolder_[entry]) {
            fullSize.push_back(entry);
        }
    });
    if (!fullSizeSearched) {
        return std::nullopt;
    }
    // An entry taken as the full-size file is not looked at as a thumbnail. A backup may hold
    // thousands of copies of one file and of its thumbnail, so the full-size entries are sorted
    // once and each thumbnail entry is looked for among them by halving.
    std::sort(fullSize.begin(), fullSize.end());
    std::vector<std::uint32_t> thumbnails;
    const bool thumbnailsSearched = ForEachContaining(loweredThumbPath, stopRequested, [&](std::uint32_t entry) {
        if (!std::binary_search(fullSize.begin(), fullSize.end(), entry)) {
            thumbnails.push_back(entry);
        }
    });
    if (!thumbnailsSearched) {
        return std::nullopt;
    }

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
