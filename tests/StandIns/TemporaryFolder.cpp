/*
 * Creates a uniquely named folder under the system temporary folder, and on destruction removes it
 * with everything inside.
 */
#include "tests/StandIns/TemporaryFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string that
    // ends in exactly those six characters.
    std::string pattern = (std::filesystem::temp_directory_path() / "standins-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing, which matters because a
    // destructor must not throw.
    std::filesystem::remove_all(path, error);
}
