/*
 * Reads files whole, formats SHA-1 digests as lower-case hex and parses property lists from memory
 * for the tests.
 */
#include "tests/Support/FileContents.h"

#include "Corvane/Common/Sha1.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::string ReadBytes(const std::filesystem::path& path)
{
    // Throws with the path in the message when the file cannot be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Sha1Hex(std::string_view text)
{
    std::string hex;
    char pair[3];
    for (auto byte : Corvane::Sha1Of(text)) {
        // Each digest byte becomes two digits, written into a three-byte buffer that includes the
        // terminating zero.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

Corvane::PlistOwner ParsePlist(std::string_view bytes)
{
    plist_t root = nullptr;
    // The parse's return code is not checked. root starts null, so the owner holds null when the
    // parse sets nothing.
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    return Corvane::PlistOwner(root);
}
