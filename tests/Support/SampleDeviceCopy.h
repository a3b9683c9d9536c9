#pragma once
// A copy of the sample device that the build made once (SAMPLE_DEVICE_DIR), for a test to
// change as it likes: making one runs ffmpeg for seconds, copying takes a moment.
#include <filesystem>

// Copies the sample device into `target`, which must not exist yet, with its files' times, which
// the device's library and scans compare. Throws std::filesystem::filesystem_error on failure.
inline void CopySampleDevice(const std::filesystem::path& target)
{
    namespace fs = std::filesystem;
    const fs::path made = SAMPLE_DEVICE_DIR;
    fs::copy(made, target, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(made)) {
        if (entry.is_regular_file()) {
            fs::last_write_time(target / fs::relative(entry.path(), made), entry.last_write_time());
        }
    }
}
