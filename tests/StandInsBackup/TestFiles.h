#pragma once
// Small file and digest helpers shared by the stand-in tests.
#include <plist/plist.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// 40 lower-case hexadecimal digits of the SHA-1 of the text.
std::string Sha1Hex(std::string_view text);

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using OwnedPlist = std::unique_ptr<void, PlistFree>;

OwnedPlist ParsePlist(std::string_view bytes);
// The text of a string node below a dictionary key; empty when absent.
std::string PlistString(plist_t dict, const char* key);
