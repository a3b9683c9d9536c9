/*
 * Times the thumbnail-cache extraction of one dense cache twice: once run to its end, then once
 * stopped partway, in sub-folders of a fresh temporary folder. The whole run goes first, because
 * the stopped run waits half of its time, at most one second. Extract runs the extractor on a
 * worker thread whose stop callback reads an atomic flag that the calling thread sets.
 */
#include "IthmbStopRun.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Operation/Scan/IthmbExtractor.h"
#include "Corvane/Operation/Scan/MediaInfoReader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The table's largest frames: the fewest, costliest bitmaps per byte of cache.
const Corvane::IthmbTableEntry& LargestEntry()
{
    return *std::max_element(Corvane::g_IthmbTable.begin(), Corvane::g_IthmbTable.end(),
                             [](const auto& a, const auto& b) { return a.width * a.height < b.width * b.height; });
}

// A cache of `megabytes` whose every frame holds a picture (none is all zero).
void WriteDenseCache(const fs::path& path, const Corvane::IthmbTableEntry& entry, int megabytes)
{
    const std::size_t frameBytes = static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 2;
    // Each record is one frame's pixels followed by 28 bytes left zero.
    std::vector<char> record(frameBytes + 16 + 12);
    // Bytes run 1, 8, 15, ..., so a frame's first byte is never zero and no frame is all zero.
    for (std::size_t at = 0; at < frameBytes; ++at)
        record[at] = static_cast<char>(at * 7 + 1);
    std::ofstream out(path, std::ios::binary);
    // Writes whole records until at least megabytes << 20 bytes are written, so the file can pass
    // that size by up to one record.
    for (std::uint64_t written = 0; written < std::uint64_t(megabytes) << 20; written += record.size())
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
}

// Extracts the cache in `folder` on a thread; with a stop after `stopAfter` seconds, the seconds
// from the stop to the end, else the seconds of the whole extraction. `frames` gets the records.
double Extract(const fs::path& folder, double stopAfter, std::size_t& frames)
{
    std::atomic<bool> stop{false};
    Corvane::MediaInfoReader mediaInfo;
    Corvane::IthmbExtractor::Results results;
    Corvane::IthmbExtractor extractor(nullptr, Corvane::Utf8ToWide(folder.string() + "/"), &results, &mediaInfo,
                                      [&stop] { return stop.load(); });
    extractor.SelectEntry(LargestEntry());
    const Clock::time_point start = Clock::now();
    std::thread worker([&extractor] { extractor.ExtractAll(); });
    // Without a stop, the time is counted from the start, so it covers the whole extraction.
    Clock::time_point from = start;
    if (stopAfter > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(stopAfter));
        from = Clock::now();
        // The clock is read before the flag is raised, so the time counts the whole wait for the
        // stop to take effect.
        stop = true;
    }
    // The worker fills results, so they are read only after the join.
    worker.join();
    frames = results.size();
    return std::chrono::duration<double>(Clock::now() - from).count();
}

} // namespace

int RunIthmbStop(int megabytes)
{
    std::string pattern = (fs::temp_directory_path() / "ithmb-benchmark-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside pattern's own buffer, so pattern then names the folder it
    // made.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root(pattern);
    const auto& entry = LargestEntry();
    std::printf("a dense %s of %d MB (%dx%d frames)\n", entry.name, megabytes, entry.width, entry.height);
    std::size_t wholeFrames = 0;
    std::size_t stoppedFrames = 0;
    double whole = 0;
    double afterStop = 0;
    for (const bool stopped : {false, true}) {
        const fs::path folder = root / (stopped ? "stopped" : "whole");
        fs::create_directories(folder);
        WriteDenseCache(folder / entry.name, entry, megabytes);
        if (stopped)
            afterStop = Extract(folder, std::min(1.0, whole / 2), stoppedFrames);
        else
            whole = Extract(folder, 0, wholeFrames);
        fs::remove_all(folder);
    }
    std::printf("whole extraction:       %8.3f s  (%zu bitmaps)\n", whole, wholeFrames);
    std::printf("stop %.1f s in, ended:   %8.3f s after it  (%zu bitmaps)\n", std::min(1.0, whole / 2), afterStop,
                stoppedFrames);
    fs::remove_all(root);
    // Only the whole run's bitmap count decides the exit code.
    return wholeFrames > 0 ? 0 : 1;
}
