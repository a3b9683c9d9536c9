#pragma once
// Calls into Apple's device library that need a guard around them.
#include "Corvane/Device/Apple/AFCInfoMap.h"
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

namespace Corvane {

// Reads every pair of the handle into the map (a repeated key keeps the later value) and closes
// the handle. True when the pairs were read to their end; false when Apple's library failed
// part-way, with the pairs read until then in the map. A processor fault inside Apple's library
// is logged with its kind and passed on, the handle closed on the way.
bool AMDReadDictionary(AFCKeyValueRef handle, AFCInfoMap& map);

} // namespace Corvane
