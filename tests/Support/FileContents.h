#pragma once
// Small file, digest and property-list helpers shared by the stand-in tests.
#include "PlatformStandIns/BackupWriter/PlistHandle.h"
#include "tests/Support/TestFiles.h"

#include <filesystem>
#include <string>
#include <string_view>

std::string ReadBytes(const std::filesystem::path& path);

// 40 lower-case hexadecimal digits of the SHA-1 of the text.
std::string Sha1Hex(std::string_view text);

// A binary or XML property list parsed from memory; null when it does not parse.
Corvane::PlistOwner ParsePlist(std::string_view bytes);
