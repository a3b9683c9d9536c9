/*
 * Writes the thumbnail cache as a run of fixed-size entries, one per slot in
 * SampleThumbnailCacheFrames. Each entry is a picture's raw frame (or zeros for a null slot), then
 * 16 identifier bytes, then 12 zero bytes. RawFrame has MediaGenerator render each picture into a
 * scratch file beside the cache and reads it back.
 */
#include "PlatformStandIns/SampleDevice/ThumbnailCacheWriter.h"

#include "PlatformStandIns/SampleDevice/MediaGenerator.h"
#include "PlatformStandIns/SampleDevice/SampleExtraFiles.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace StandIn {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFrameIdBytes = 16;
constexpr std::size_t kEntryTailBytes = 12;
// 160 x 157 pixels at 2 bytes each is 50240 bytes, so each entry takes 50268 bytes and the eight
// slots make 402144.
constexpr std::size_t kFrameBytes = std::size_t{kThumbnailCacheFrameWidth} * kThumbnailCacheFrameHeight * 2;

std::vector<char> RawFrame(const fs::path& picture, const fs::path& scratch)
{
    MediaGenerator::MakeRawFrame(picture, kThumbnailCacheFrameWidth, kThumbnailCacheFrameHeight, scratch);
    std::ifstream in(scratch, std::ios::binary);
    std::vector<char> frame((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(scratch);
    // The scratch file is already removed here, so a wrong size leaves nothing behind.
    if (frame.size() != kFrameBytes) {
        throw std::runtime_error("unexpected frame size from " + picture.string());
    }
    return frame;
}

} // namespace

void ThumbnailCacheWriter::Write(const fs::path& deviceDir)
{
    const fs::path cache = deviceDir / kThumbnailCachePath;
    fs::create_directories(cache.parent_path());
    std::ofstream out(cache, std::ios::binary | std::ios::trunc);
    const auto frames = SampleThumbnailCacheFrames();
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const std::vector<char> frame = frames[index] == nullptr
                                            ? std::vector<char>(kFrameBytes, 0)
                                            : RawFrame(deviceDir / frames[index], cache.string() + ".frame");
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
        for (std::size_t byte = 0; byte < kFrameIdBytes; ++byte) {
            out.put(static_cast<char>(SampleFrameIdByte(index, byte)));
        }
        const char tail[kEntryTailBytes] = {};
        out.write(tail, sizeof tail);
    }
    // Stream errors stick, so this one check also catches a cache that could not be opened or any
    // earlier write that failed.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + cache.string());
    }
}

} // namespace StandIn
