/*
 * Builds ffmpeg command lines and runs ffmpeg as a child process, waiting for it to finish.
 * MakeAssetFile encodes a lavfi test pattern of the asset's size, while MakeThumbnail and
 * MakeRawFrame decode the first frame of an existing file. RunFfmpeg adds the shared options and
 * the output path, and its exit check turns any failure into std::runtime_error.
 */
#include "PlatformStandIns/SampleDevice/MediaGenerator.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace StandIn {

namespace {

// Thumbnails are this many pixels wide, the height following the picture's shape.
constexpr int kThumbnailWidth = 120;

std::string TestPattern(const SampleAsset& asset)
{
    // Example: a 640 x 480 picture gives "testsrc2=size=640x480", and a video also gets the rate
    // 30 and its duration appended.
    std::string pattern = "testsrc2=size=" + std::to_string(asset.width) + "x" + std::to_string(asset.height);
    if (asset.kind == AssetKind::Video) {
        pattern += ":rate=30:duration=" + std::to_string(asset.duration);
    }
    return pattern;
}

std::vector<std::string> EncoderArguments(AssetFormat format)
{
    switch (format) {
    case AssetFormat::Jpeg:
        return {"-frames:v", "1", "-c:v", "mjpeg", "-q:v", "3", "-f", "image2"};
    case AssetFormat::Png:
        return {"-frames:v", "1", "-c:v", "png", "-f", "image2"};
    case AssetFormat::QuickTime:
        return {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-threads", "1", "-f", "mov"};
    }
    // Reached only for a value outside the three formats.
    throw std::logic_error("unknown asset format");
}

} // namespace

void MediaGenerator::MakeAssetFile(const SampleAsset& asset, const std::filesystem::path& target)
{
    std::vector<std::string> arguments{"-f", "lavfi", "-i", TestPattern(asset)};
    for (auto& argument : EncoderArguments(asset.format)) {
        arguments.push_back(std::move(argument));
    }
    RunFfmpeg(std::move(arguments), target);
}

void MediaGenerator::MakeThumbnail(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // Height -2 keeps the aspect ratio, rounded to an even number: a 640 x 480 source gives 120 x
    // 90.
    RunFfmpeg({"-i", source.string(), "-frames:v", "1", "-vf", "scale=" + std::to_string(kThumbnailWidth) + ":-2",
               "-c:v", "mjpeg", "-q:v", "5", "-f", "image2"},
              target);
}

void MediaGenerator::MakeRawFrame(const std::filesystem::path& source, int width, int height,
                                  const std::filesystem::path& target)
{
    // The output has two bytes per pixel and no header, so a 100 x 50 frame gives a 10000-byte
    // file.
    RunFfmpeg({"-i", source.string(), "-frames:v", "1", "-vf",
               "scale=" + std::to_string(width) + ":" + std::to_string(height), "-pix_fmt", "rgb555le", "-f",
               "rawvideo"},
              target);
}

void MediaGenerator::RunFfmpeg(std::vector<std::string> arguments, const std::filesystem::path& target)
{
    // Bit-exact output without metadata keeps encoder versions and dates out of the files.
    std::vector<std::string> command{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    // The target goes last, so the options that follow the input apply to it as output options.
    command.insert(command.end(), arguments.begin(), arguments.end());
    for (const char* fixed : {"-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "-1"}) {
        command.emplace_back(fixed);
    }
    command.push_back(target.string());

    std::vector<char*> argv;
    for (auto& part : command) {
        // data() gives the writable char* that posix_spawnp's argv type needs, so command must
        // outlive the spawn.
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for ffmpeg and returns an error number rather than setting errno.
    const int spawned = ::posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        throw std::runtime_error("cannot start ffmpeg: " + std::generic_category().message(spawned));
    }
    int status = 0;
    // A wait cut short by a signal is retried; any other error throws.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("cannot wait for ffmpeg");
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("ffmpeg could not make " + target.string());
    }
}

} // namespace StandIn
