#pragma once
// Building, reading and writing property lists with libplist; nodes are owned through the
// engine's Corvane::PlistOwner.
#include <plist/plist.h>

#include "Corvane/Common/PlistOwner.h"

#include <filesystem>
#include <memory>
#include <string>

namespace StandIn {

// Adds an owned node to a dictionary, which then owns it.
void SetItem(plist_t dict, const char* key, Corvane::PlistOwner value);
void SetString(plist_t dict, const char* key, const std::string& value);

// The text of a string node below a dictionary key, or empty text when absent or of another type.
std::string StringItem(plist_t dict, const char* key);

// Parses an XML or binary property list; null when the file cannot be read or parsed.
Corvane::PlistOwner ReadPlistFile(const std::filesystem::path& path);

// Writes the node as an XML property list; false when the file cannot be written.
bool WritePlistXml(const std::filesystem::path& path, plist_t node);

} // namespace StandIn
