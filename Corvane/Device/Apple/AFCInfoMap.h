#pragma once
// The key-value information AFC gives for one device file ("st_size", "st_ifmt", ...).
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

#include <string>
#include <unordered_map>

namespace Corvane {

using AFCInfoMap = std::unordered_map<std::string, std::string>;

// Reads every pair of the handle into the map (a repeated key keeps the later value) and closes
// the handle. A processor fault inside Apple's library is logged with its kind and passed on,
// the handle closed on the way.
bool AMDReadDictionary(AFCKeyValueRef handle, AFCInfoMap& map);

// The value of the key, or an empty text when the map lacks it.
std::string FindAFCInfoValue(const AFCInfoMap& map, const std::string& key);

} // namespace Corvane
