/*
 * Gives each instance a fresh temporary folder, writes inputs into it as named files, and removes
 * the folder with its contents on destruction.
 */
#include "fuzz/FuzzInputFile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Corvane::Fuzzing {

FuzzInputFile::FuzzInputFile()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern then names the new folder.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder for the fuzz input");
    dir_ = pattern;
}

FuzzInputFile::~FuzzInputFile()
{
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
}

std::filesystem::path FuzzInputFile::Write(const char* name, const std::uint8_t* data, std::size_t size) const
{
    const std::filesystem::path path = dir_ / name;
    // Truncating keeps a shorter input from leaving bytes of an earlier one at its end.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace Corvane::Fuzzing
