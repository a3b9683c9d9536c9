/*
 * Cuts a copied thumbnail-cache file into 16-bit bitmaps and records each one. SelectEntry must
 * run first, as FetchIthmbFile does after its copy; until then FrameBytes is 0 and ExtractFile
 * does nothing. ExtractAll passes every file in outDir to ExtractFile. ExtractFile reads
 * fixed-size entries and writes each non-zero frame through WriteBmp16. AddFrameRecord then turns
 * each bitmap into a deleted photo record. That record holds the frame identifier, the file's time
 * and size, and a name and size taken from MediaInfoReader when one is present.
 */
#include "Corvane/Operation/Scan/IthmbExtractor.h"

#include <charconv>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/PathHelpers.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Common/WindowsFileObj.h"
#include "Corvane/Operation/Scan/Bmp16File.h"
#include "Corvane/Operation/Scan/MediaInfoReader.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"

namespace Corvane {

namespace {

// A cache entry: the frame, 16 identifier bytes, then 12 bytes the engine does not read.
constexpr std::uint32_t kFrameIdBytes = 16;
// Entry stride is frame + 16 + 12 bytes; for 120x120 that is 28800 + 28 = 28828.
constexpr std::uint32_t kEntryTailBytes = 12;

// Far above any frame of the table; a bad size must not become a huge allocation.
constexpr std::int64_t kMaxFrameBytes = 16 * 1024 * 1024;

std::u16string DecimalW(std::uint32_t value)
{
    return Utf8ToWide(std::to_string(value));
}

// The leading decimal number of a text, as the platform's text-to-integer call reads it.
std::optional<std::int32_t> ParseDecimal(const std::u16string& text)
{
    // Leading spaces are trimmed; from_chars then accepts an optional '-' and digits, so "123px"
    // gives 123, while an empty text, "+5" or a value beyond int32 gives nothing.
    const std::string narrow = WideToUtf8(TrimW(text));
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (error != std::errc() || end == narrow.data()) {
        return std::nullopt;
    }
    return value;
}

// The file's creation time (seconds since 1970; its last change where the file system keeps no
// creation time) and its size.
bool ReadFileStamp(const std::u16string& path, std::int64_t& created, std::int32_t& size)
{
    struct statx info {};
    // stx_mask reports which requested fields the file system filled, so the birth time is used
    // only when present.
    if (statx(AT_FDCWD, ToSystemPath(path).c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_SIZE, &info) != 0) {
        return false;
    }
    created = (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    size = static_cast<std::int32_t>(info.stx_size);
    return true;
}

} // namespace

IthmbExtractor::IthmbExtractor(MobileDevice* device, std::u16string dir, Results* results, MediaInfoReader* mediaInfo,
                               std::function<bool()> stopped)
    : pDevice(device), outDir(std::move(dir)), pResults(results), pMediaInfo(mediaInfo), stopRequested(std::move(stopped))
{
}

void IthmbExtractor::SelectEntry(const IthmbTableEntry& entry)
{
    ithmbName = entry.name;
    ithmbFileId = entry.fileId;
    frameWidth = entry.width;
    frameHeight = entry.height;
}

std::uint32_t IthmbExtractor::FrameBytes() const
{
    // Width x 2 must be a multiple of 4, meaning an even width, so the frame's rows can serve as
    // bitmap rows with no padding; 160x157 gives 50240 bytes.
    if (frameWidth <= 0 || frameHeight <= 0 || (frameWidth * 2) % 4 != 0) {
        return 0;
    }
    const std::int64_t bytes = std::int64_t{frameWidth} * frameHeight * 2;
    return bytes <= kMaxFrameBytes ? static_cast<std::uint32_t>(bytes) : 0;
}

void IthmbExtractor::ExtractAll()
{
    std::vector<std::u16string> files;
    // The listing is taken before the loop, so bitmaps written during extraction are not
    // themselves walked.
    ListFiles(outDir, files);
    for (const auto& file : files) {
        ExtractFile(file);
    }
}

void IthmbExtractor::ExtractFile(const std::u16string& path)
{
    const std::uint32_t frameBytes = FrameBytes();
    WindowsFileObj cache(path);
    // A zero frame size means no entry is selected or the size is unusable; the file is then left
    // untouched.
    if (frameBytes == 0 || !cache.Open()) {
        return;
    }
    const std::uint32_t wanted = frameBytes + kFrameIdBytes;
    // One buffer holds the frame and its identifier; the 12 tail bytes are never read, only
    // skipped by the offset.
    std::vector<std::uint8_t> entry(wanted);
    std::uint64_t offset = 0;
    // n counts every entry, zero ones included, so a bitmap's number is its entry position; entry
    // n starts at (n - 1) x stride, for example 25016 for entry 3 of 80x78 frames (stride 12508).
    for (std::uint32_t n = 1;; ++n, offset += wanted + kEntryTailBytes) {
        std::uint32_t count = wanted;
        // ReadAt sets count to the bytes read, so a short final entry ends the loop as a failed
        // read does.
        if (stopRequested() || !cache.ReadAt(entry.data(), count, offset) || count != wanted) {
            return;
        }
        // Only the frame bytes are tested; the identifier bytes do not matter here.
        if (IsAllZero(entry.data(), frameBytes)) {
            continue;
        }
        const std::u16string bitmap = outDir + u"ithmb_" + DecimalW(n) + u".bmp";
        // The negative height makes the bitmap's rows run from the top, in the frame's own order.
        if (WriteBmp16(bitmap, entry.data(), frameBytes, frameWidth, -frameHeight)) {
            // Recorded only when the whole bitmap was written; the 16 identifier bytes become hex
            // text.
            AddFrameRecord(bitmap, BytesToHex(entry.data() + frameBytes, kFrameIdBytes));
        }
    }
}

void IthmbExtractor::AddFrameRecord(const std::u16string& path, const std::string& frameId)
{
    auto record = std::make_unique<RI_Photo>();
    record->Kind = RI_KIND_ITHMB_FRAME;
    record->Uuid = frameId;
    record->Flags.Set(RI_FLAG_DELETED);
    record->PathFile = path;
    // The result is not checked; on failure Created and Size keep whatever the record held.
    ReadFileStamp(path, record->Created, record->Size);

    ImageFacts facts;
    if (pMediaInfo != nullptr && pMediaInfo->ReadImage(path, facts)) {
        // A title gets ".JPG" appended; an empty title falls back to the bitmap's file name.
        record->DevFileName = facts.title.empty() ? GetFileNameW(path) : facts.title + u".JPG";
    }
    // When facts carries no readable number, including when no reader ran, the selected frame size
    // is used.
    record->Width = ParseDecimal(facts.width).value_or(frameWidth);
    record->Height = ParseDecimal(facts.height).value_or(frameHeight);
    pResults->push_back(std::move(record));
}

} // namespace Corvane
