// What clearing the engine's work folder costs, beside the floor of the file system, and what it
// costs the engine's start. A folder laid out as a big scan leaves it (device folders, each with
// its extracted pictures and video frames, written through to the disk) is made in the program
// folder, as the work folder is:
// - and cleared by the engine's deletion routine, by a plain depth-first unlink walk and by
//   `rm -rf`, in turns;
// - then made as the temporary root, and the engine's objects are made (the start's share of
//   Lib_Initialize), beside a start that deletes the root on the spot first.
//
//   clear-tree-benchmark [--files N] [--megabytes M] [--rounds R]
#include "Corvane/Api/EngineGlobals.h"
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Operation/Scan/WorkFolders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ftw.h>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    int files = 3000;
    int megabytes = 236;
    int rounds = 3;
};

bool ReadOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--files") {
            options.files = std::max(1, std::atoi(value));
        } else if (name == "--megabytes") {
            options.megabytes = std::max(0, std::atoi(value));
        } else if (name == "--rounds") {
            options.rounds = std::max(1, std::atoi(value));
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// Two device folders, each with the folders a scan fills, the files spread over them, and each
// file written and flushed to the disk as a finished scan leaves it.
void MakeTree(const fs::path& root, const Options& options)
{
    const std::vector<std::string> folders = {"AMDF2LA/Ithmb", "AMDF2LA/OtherPhotos", "AMDF2LA/OtherPhotos/Frames",
                                              "AMDF2LB/Ithmb", "AMDF2LB/OtherPhotos", "AMDF2LB/OtherPhotos/Frames"};
    for (const auto& folder : folders) {
        fs::create_directories(root / folder);
    }
    const std::size_t fileBytes = static_cast<std::size_t>(options.megabytes) * 1024 * 1024 / static_cast<std::size_t>(options.files);
    const std::string bytes(fileBytes, 'x');
    for (int i = 0; i < options.files; ++i) {
        std::ofstream(root / folders[static_cast<std::size_t>(i) % folders.size()] / (std::to_string(i) + "_VideoThumb.jpg"),
                      std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    sync();
}

int RemoveEntry(const char* path, const struct stat*, int kind, struct FTW*)
{
    return kind == FTW_DP ? rmdir(path) : unlink(path);
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Made while the engine's objects live, as at a start; the time from the start until the folder
// of cleared roots is gone is printed beside it.
void MeasureStart(const Options& options)
{
    const fs::path root = Corvane::WideToUtf8(Corvane::GetTempRootDir());
    const fs::path cleared = Corvane::WideToUtf8(Corvane::GetClearedTempRootDir());
    for (int round = 0; round < options.rounds; ++round) {
        MakeTree(root, options);
        const double onTheSpot = Seconds([] {
            Corvane::DeleteDirTree(Corvane::GetTempRootDir(), true);
            Corvane::InitEngineGlobals();
        });
        Corvane::FreeEngineGlobals();

        MakeTree(root, options);
        const auto start = std::chrono::steady_clock::now();
        const double started = Seconds([] { Corvane::InitEngineGlobals(); });
        while (fs::exists(fs::symlink_status(cleared))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double gone = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Corvane::FreeEngineGlobals();
        std::printf("round %d  start deleting on the spot %8.3f s; start %8.3f s, root deleted after %8.3f s\n",
                    round + 1, onTheSpot, started, gone);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--files N] [--megabytes M] [--rounds R]\n", argv[0]);
        return 2;
    }
    const fs::path programFolder = Corvane::WideToUtf8(Corvane::GetExeDir());
    const fs::path root = programFolder / ("clear-tree-benchmark-" + std::to_string(getpid()));
    const std::string rootText = root.string();
    const std::function<void()> contenders[] = {
        [&] { Corvane::DeleteDirTree(Corvane::Utf8ToWide(rootText + "/"), true); },
        [&] { nftw(rootText.c_str(), RemoveEntry, 64, FTW_DEPTH | FTW_PHYS); },
        [&] { std::system(("rm -rf '" + rootText + "'").c_str()); },
    };
    const char* const names[] = {"engine", "unlink walk", "rm -rf"};
    std::vector<double> best(std::size(contenders), 1e9);
    std::printf("%d files, %d MiB, in %s\n", options.files, options.megabytes, programFolder.c_str());
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t c = 0; c < std::size(contenders); ++c) {
            MakeTree(root, options);
            const double seconds = Seconds(contenders[c]);
            if (fs::exists(root)) {
                std::fprintf(stderr, "%s left the folder behind\n", names[c]);
                fs::remove_all(root);
                return 1;
            }
            best[c] = std::min(best[c], seconds);
            std::printf("round %d  %-12s %8.3f s\n", round + 1, names[c], seconds);
        }
    }
    const double floor = std::min(best[1], best[2]);
    std::printf("best: engine %.3f s, unlink walk %.3f s, rm -rf %.3f s; engine / floor = %.2f\n", best[0], best[1],
                best[2], best[0] / floor);
    MeasureStart(options);
    return 0;
}
