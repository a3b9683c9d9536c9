/*
 * Reads one AFC file-information value by key with a single hash lookup.
 */
#include "Corvane/Device/Apple/AFCInfoMap.h"

namespace Corvane {

std::string FindAFCInfoValue(const AFCInfoMap& map, const std::string& key)
{
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

} // namespace Corvane
