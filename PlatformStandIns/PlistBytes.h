#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <plist/plist.h>

namespace StandIn {

// A libplist tree written out whole, as XML text or as a binary property list.
inline std::string PlistToXml(plist_t tree)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(tree, &xml, &length);
    const std::unique_ptr<char, decltype(&plist_to_xml_free)> owner(xml, &plist_to_xml_free);
    return xml != nullptr ? std::string(xml, length) : std::string();
}

inline std::string PlistToBinary(plist_t tree)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(tree, &bytes, &length);
    const std::unique_ptr<char, decltype(&plist_to_bin_free)> owner(bytes, &plist_to_bin_free);
    return bytes != nullptr ? std::string(bytes, length) : std::string();
}

}  // namespace StandIn
