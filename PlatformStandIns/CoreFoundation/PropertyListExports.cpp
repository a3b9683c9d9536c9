// Property lists of the CoreFoundation stand-in: binary or XML bytes in, CF objects out, and CF
// objects back out as XML. libplist reads and writes the bytes.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "Corvane/Common/BinaryPlist.h"
#include "Corvane/Common/PlistTreeBounds.h"
#include "Corvane/Common/XmlPlistBounds.h"

#include "PlatformStandIns/CoreFoundation/CFDataObject.h"
#include "PlatformStandIns/CoreFoundation/PropertyListConverter.h"
#include "PlatformStandIns/PlistBytes.h"

using StandIn::CFDataObject;
using StandIn::CFObject;
using Corvane::PlistOwner;
using StandIn::PropertyListConverter;

namespace {

// Whether libplist may parse the bytes. A binary list whose tree would outgrow its bytes (objects
// shared by many references) or hold what cannot become CF objects is refused before libplist
// builds anything, and so is XML that nests too deep, holds too many keys in one dictionary or is
// too long for libplist. libplist keeps a zero byte of XML inside the text, and reading back a key
// that holds one aborts the process; a zero byte is not XML anyway.
bool MayParse(std::string_view bytes)
{
    Corvane::BinaryPlist list;
    if (list.Open(bytes))
        return Corvane::IsBoundedPlistTree(list);
    return !plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size())) &&
           bytes.find('\0') == std::string_view::npos && Corvane::IsBoundedXmlPlist(bytes);
}

}  // namespace

// The error out-parameter is always set to null: the stand-in makes no error objects, and a null
// result is the whole report.
STANDIN_EXPORT CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags,
                                                              CFPropertyListFormat* format, CFErrorRef* error)
{
    if (error != nullptr)
        *error = nullptr;
    const auto* object = CFObject::As<CFDataObject>(data);
    // libplist takes a 32-bit length.
    if (object == nullptr || object->Bytes().empty() || object->Bytes().size() > std::numeric_limits<uint32_t>::max())
        return nullptr;
    const auto* bytes = reinterpret_cast<const char*>(object->Bytes().data());
    const auto length = static_cast<uint32_t>(object->Bytes().size());
    if (!MayParse(std::string_view(bytes, length)))
        return nullptr;
    plist_t raw = nullptr;
    plist_from_memory(bytes, length, &raw);
    const Corvane::PlistOwner tree(raw);
    StandIn::CFRef result = PropertyListConverter::ToCF(tree.get());
    if (result && format != nullptr)
        *format = plist_is_binary(bytes, length) ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0;
    return result.Take();
}

STANDIN_EXPORT CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef propertyList)
{
    const Corvane::PlistOwner tree = PropertyListConverter::ToPlist(static_cast<const CFObject*>(propertyList));
    if (!tree)
        return nullptr;
    const std::string xml = StandIn::PlistToXml(tree.get());
    if (xml.empty())
        return nullptr;
    return StandIn::AsRef<CFDataRef>(new CFDataObject(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
}

// The older reader and the format-choosing writer are not offered; they answer null.
STANDIN_EXPORT CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef, CFOptionFlags,
                                                                 CFStringRef*)
{
    return nullptr;
}

STANDIN_EXPORT CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef, CFPropertyListFormat,
                                                  CFOptionFlags, CFErrorRef*)
{
    return nullptr;
}
