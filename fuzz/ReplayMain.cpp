// The replay program a harness becomes when it is built without libFuzzer: it runs the harness
// once on every file named on its command line, and on every file of every folder named there,
// so the normal suite runs each committed finding and seed again under the ordinary build. A
// decoder that takes gigabytes for a hostile input and then refuses it passes the harness's own
// checks, so the replay also fails once the process's resident memory has peaked past a bound.
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The most a thumbnail may cost, whatever its bytes; the other readers need far less. Under
// AddressSanitizer the suite gives the replay a small quarantine (fuzz/CMakeLists.txt), so that
// the freed blocks it holds do not count against this bound.
constexpr long kPeakBoundKiB = 500 * 1024;

// The most memory the process has held resident so far, in KiB.
long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool Replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << file << '\n';
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::cout << "replaying " << file << " (" << bytes.size() << " bytes)" << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(named)) {
            for (const auto& entry : std::filesystem::directory_iterator(named))
                files.push_back(entry.path());
        } else {
            files.push_back(named);
        }
        for (const auto& file : files) {
            if (!Replay(file))
                return 1;
            ++replayed;
            // The peak only grows, so the first input after which it is past the bound took it there.
            if (PeakResidentKiB() > kPeakBoundKiB) {
                std::cerr << "resident memory peaked at " << PeakResidentKiB() / 1024 << " MiB, past the bound of "
                          << kPeakBoundKiB / 1024 << " MiB, while replaying " << file << '\n';
                return 1;
            }
        }
    }
    std::cout << replayed << " inputs replayed; resident memory peaked at " << PeakResidentKiB() / 1024 << " MiB"
              << std::endl;
    return replayed > 0 ? 0 : 1;
}
