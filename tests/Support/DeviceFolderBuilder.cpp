/*
 * Builds a device description as a property list in memory, making the nested Values and Results
 * dictionaries on first use, and stages Media/ in a scratch folder. PlugIn writes the description
 * as XML and renames the whole staged folder into the devices folder. Unplug renames it back,
 * which lets PlugIn run again.
 */
#include "tests/Support/DeviceFolderBuilder.h"

#include <fstream>

#include "PlatformStandIns/PlistBytes.h"

DeviceFolderBuilder::DeviceFolderBuilder(const SimInstall& install, const std::string& folderName)
    : staging(install.Scratch() / folderName), plugged(install.DevicesFolder() / folderName),
      description(plist_new_dict())
{
    std::filesystem::create_directories(Media());
}

// Returns the existing child dictionary under the key, or adds an empty one. Repeated Value calls
// for one domain therefore fill the same dictionary.
plist_t DeviceFolderBuilder::Dictionary(plist_t parent, const std::string& key)
{
    plist_t child = plist_dict_get_item(parent, key.c_str());
    if (child == nullptr) {
        child = plist_new_dict();
        plist_dict_set_item(parent, key.c_str(), child);
    }
    return child;
}

DeviceFolderBuilder& DeviceFolderBuilder::Set(const char* key, plist_t value)
{
    plist_dict_set_item(description.get(), key, value);
    return *this;
}

DeviceFolderBuilder& DeviceFolderBuilder::Value(const std::string& domain, const std::string& key, plist_t value)
{
    plist_dict_set_item(Dictionary(Dictionary(description.get(), "Values"), domain), key.c_str(), value);
    return *this;
}

DeviceFolderBuilder& DeviceFolderBuilder::Result(const std::string& call, uint32_t code)
{
    plist_dict_set_item(Dictionary(description.get(), "Results"), call.c_str(), plist_new_uint(code));
    return *this;
}

std::filesystem::path DeviceFolderBuilder::PlugIn()
{
    std::ofstream(staging / "device.plist", std::ios::binary) << StandIn::PlistToXml(description.get());
    // One rename moves the finished folder in at once. The folder must be staged, so a second
    // PlugIn needs an Unplug first.
    std::filesystem::rename(staging, plugged);
    return plugged;
}

void DeviceFolderBuilder::Unplug()
{
    std::filesystem::rename(plugged, staging);
}
