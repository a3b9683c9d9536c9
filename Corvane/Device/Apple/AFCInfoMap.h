#pragma once
// The key-value information AFC gives for one device file ("st_size", "st_ifmt", ...).
#include <string>
#include <unordered_map>

namespace Corvane {

using AFCInfoMap = std::unordered_map<std::string, std::string>;

// The value of the key, or an empty text when the map lacks it.
std::string FindAFCInfoValue(const AFCInfoMap& map, const std::string& key);

} // namespace Corvane
