#pragma once
// For harnesses of readers that take a file: the input is written to one file in a folder of
// its own, made once per process and removed at exit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Corvane::Fuzzing {

class FuzzInputFile {
public:
    FuzzInputFile();
    ~FuzzInputFile();
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // The folder, with its trailing '/'.
    std::string Dir() const { return dir_.string() + "/"; }
    // Writes the input as the file `name` in the folder and returns its path.
    std::filesystem::path Write(const char* name, const std::uint8_t* data, std::size_t size) const;

private:
    std::filesystem::path dir_;
};

} // namespace Corvane::Fuzzing
