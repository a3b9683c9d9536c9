/*
 * Small libplist helpers: SetItem moves a node out of its PlistOwner into a dictionary, StringItem
 * reads string values back, and ReadPlistFile and WritePlistXml move whole lists between files and
 * nodes.
 */
#include "PlatformStandIns/BackupWriter/PlistHandle.h"

#include "Corvane/Common/PlistText.h"
#include "PlatformStandIns/PlistBytes.h"

#include <fstream>
#include <iterator>
#include <limits>

namespace StandIn {

void SetItem(plist_t dict, const char* key, Corvane::PlistOwner value)
{
    plist_dict_set_item(dict, key, static_cast<plist_t>(value.release()));
}

void SetString(plist_t dict, const char* key, const std::string& value)
{
    SetItem(dict, key, Corvane::PlistOwner(plist_new_string(value.c_str())));
}

std::string StringItem(plist_t dict, const char* key)
{
    // A null or non-dictionary argument yields a null node, so every unusable input falls into the
    // empty-text return.
    plist_t node = dict && plist_get_node_type(dict) == PLIST_DICT ? plist_dict_get_item(dict, key) : nullptr;
    if (!node || plist_get_node_type(node) != PLIST_STRING) {
        return {};
    }
    return std::string(Corvane::PlistStringText(node));
}

Corvane::PlistOwner ReadPlistFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // bad() catches a read error partway through the file; the size cap is needed because
    // plist_from_memory takes a 32-bit length.
    if (in.bad() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }
    plist_t root = nullptr;
    // On a parse failure root stays null, so the owner returned is null.
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    return Corvane::PlistOwner(root);
}

bool WritePlistXml(const std::filesystem::path& path, plist_t node)
{
    const std::string xml = StandIn::PlistToXml(node);
    // Empty XML is taken as a failed conversion, and the target is then left untouched rather than
    // truncated.
    if (xml.empty()) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace StandIn
