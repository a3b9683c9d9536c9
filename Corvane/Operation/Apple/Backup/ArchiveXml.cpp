/*
 * Converts a binary property list to XML text through the CoreFoundation calls bound in AppleApi.
 * The bytes are wrapped in CFData, parsed into a property list, written back as XML data and
 * copied into a std::string. Each CoreFoundation object is held by a CFRef, and a failed step
 * returns an empty string.
 */
#include "Corvane/Operation/Apple/Backup/ArchiveXml.h"

#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"
#include "Corvane/Device/Apple/iTunesIntf/CFRef.h"

namespace Corvane {

std::string BinaryPlistToXml(std::string_view bytes)
{
    const CFRef data(AppleApi.CFDataCreate(nullptr, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           static_cast<CFIndex>(bytes.size())));
    if (!data.get())
        return {};
    CFErrorRef error = nullptr;
    const CFRef propertyList(
        AppleApi.CFPropertyListCreateWithData(nullptr, static_cast<CFDataRef>(data.get()), 0, nullptr, &error));
    // The error object is taken into a CFRef as well, so it is owned whether or not the parse
    // succeeded.
    const CFRef errorOwner(error);
    if (!propertyList.get())
        return {};
    const CFRef xml(AppleApi.CFPropertyListCreateXMLData(nullptr, propertyList.get()));
    if (!xml.get())
        return {};
    const auto xmlData = static_cast<CFDataRef>(xml.get());
    const std::uint8_t* xmlBytes = AppleApi.CFDataGetBytePtr(xmlData);
    const CFIndex xmlLength = AppleApi.CFDataGetLength(xmlData);
    if (xmlBytes == nullptr || xmlLength <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(xmlBytes), static_cast<std::size_t>(xmlLength));
}

} // namespace Corvane
