#include "Corvane/Device/Apple/DeviceModel.h"

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Device/Apple/DeviceInfo.h"

#include <string_view>

namespace Corvane {

namespace {

constexpr std::uint64_t Fnv1a64(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

struct ProductTypeModel {
    std::uint64_t productTypeHash;
    std::int32_t code;
};

constexpr ProductTypeModel Entry(std::string_view productType, std::int32_t code)
{
    return {Fnv1a64(productType), code};
}

constexpr ProductTypeModel kProductTypes[] = {
    Entry("iPod1,1", 1001), Entry("iPod2,1", 1002), Entry("iPod3,1", 1003),
    Entry("iPod4,1", 1004), Entry("iPod5,1", 1005), Entry("iPod7,1", 1006),
    Entry("zUdodu1,1", 2001), Entry("zUdodu1,2", 2002), Entry("zUdodu2,1", 2003),
    Entry("zUdodu3,1", 2004), Entry("zUdodu3,2", 2004), Entry("zUdodu3,3", 2004),
    Entry("zUdodu4,1", 2005),
    Entry("zUdodu5,1", 2006), Entry("zUdodu5,2", 2006),
    Entry("zUdodu5,3", 2007), Entry("zUdodu5,4", 2007),
    Entry("zUdodu6,1", 2008), Entry("zUdodu6,2", 2008),
    Entry("zUdodu7,2", 2009), Entry("zUdodu7,1", 2010),
    Entry("zUdodu8,1", 2011), Entry("zUdodu8,2", 2012), Entry("zUdodu8,4", 2016),
    Entry("zUdodu9,1", 2017), Entry("zUdodu9,3", 2017),
    Entry("zUdodu9,2", 2018), Entry("zUdodu9,4", 2018),
    Entry("zUdodu10,1", 2019), Entry("zUdodu10,4", 2019),
    Entry("zUdodu10,2", 2020), Entry("zUdodu10,5", 2020),
    Entry("zUdodu10,3", 2021), Entry("zUdodu10,6", 2021),
    Entry("iPad1,1", 3001),
    Entry("iPad2,1", 3002), Entry("iPad2,2", 3002), Entry("iPad2,3", 3002), Entry("iPad2,4", 3002),
    Entry("iPad3,1", 3003), Entry("iPad3,2", 3003), Entry("iPad3,3", 3003),
    Entry("iPad3,4", 3004),
    Entry("iPad4,1", 3005), Entry("iPad4,2", 3005),
    Entry("iPad5,3", 3006), Entry("iPad5,4", 3006),
    Entry("iPad2,5", 4001), Entry("iPad2,6", 4001), Entry("iPad2,7", 4001),
    Entry("iPad4,4", 4002), Entry("iPad4,5", 4002),
    Entry("iPad4,7", 4003), Entry("iPad4,8", 4003), Entry("iPad4,9", 4003),
    Entry("iPad5,1", 4004), Entry("iPad5,2", 4004),
    Entry("iPad6,3", 4005), Entry("iPad6,4", 4005), Entry("iPad6,7", 4005), Entry("iPad6,8", 4005),
    Entry("iPad7,1", 4005), Entry("iPad7,2", 4005), Entry("iPad7,3", 4005), Entry("iPad7,4", 4005),
    Entry("iPad6,11", 4006), Entry("iPad6,12", 4006),
};

// The lookup compares hashes only, so no two product types may share one.
constexpr bool ProductTypeHashesAreDistinct()
{
    for (std::size_t i = 0; i < std::size(kProductTypes); ++i)
        for (std::size_t j = i + 1; j < std::size(kProductTypes); ++j)
            if (kProductTypes[i].productTypeHash == kProductTypes[j].productTypeHash)
                return false;
    return true;
}
static_assert(ProductTypeHashesAreDistinct());

struct ModelName {
    std::int32_t code;
    const char16_t* name;
};

constexpr ModelName kModelNames[] = {
    {0, u"Unknown"}, {1, u"iPod_Gen1_Gen2"}, {2, u"iPod_Gen3"}, {3, u"iPod_Mini"},
    {4, u"iPod_Gen4"}, {5, u"iPod_Gen4_2"}, {6, u"iPod_Gen5"}, {7, u"iPod_Nano_Gen1"},
    {9, u"iPod_Nano_Gen2"}, {11, u"iPod_Classic"}, {12, u"iPod_Nano_Gen3"},
    {15, u"iPod_Nano_Gen4"}, {16, u"iPod_Nano_Gen5"}, {17, u"iPod_Nano_Gen6"},
    {18, u"iPod_Nano_Gen7"}, {128, u"iPod_Shuffle_Gen1"}, {130, u"iPod_Shuffle_Gen2"},
    {132, u"iPod_Shuffle_Gen3"}, {133, u"iPod_Shuffle_Gen4"}, {1000, u"iOS_Device"},
    {1001, u"iPod_Touch_1"}, {1002, u"iPod_Touch_2"}, {1003, u"iPod_Touch_3"},
    {1004, u"iPod_Touch_4"}, {1005, u"iPod_Touch_5"}, {1006, u"iPod_Touch_6"},
    {2001, u"zUdodu"}, {2002, u"zUdodu_3G"}, {2003, u"zUdodu_3GS"}, {2004, u"zUdodu_4"},
    {2005, u"zUdodu_4S"}, {2006, u"zUdodu_5"}, {2007, u"zUdodu_5C"}, {2008, u"zUdodu_5S"},
    {2009, u"zUdodu_6"}, {2010, u"zUdodu_6_Plus"}, {2011, u"zUdodu_6S"},
    {2012, u"zUdodu_6S_Plus"}, {2016, u"zUdodu_SE"}, {2017, u"zUdodu_7"},
    {2018, u"zUdodu_7_Plus"}, {2019, u"zUdodu_8"}, {2020, u"zUdodu_8_Plus"},
    {2021, u"zUdodu_X"},
    {3001, u"iPad_1"}, {3002, u"iPad_2"}, {3003, u"The_New_iPad"}, {3004, u"iPad_4"},
    {3005, u"iPad_Air"}, {3006, u"iPad_Air2"},
    {4001, u"iPad_mini"}, {4002, u"iPad_mini_2"}, {4003, u"iPad_mini_3"},
    {4004, u"iPad_mini_4"}, {4005, u"iPad_Pro"}, {4006, u"iPad_5"},
};

constexpr std::int32_t kModelZUdodu6 = 2009;
constexpr std::int32_t kModelZUdodu6Plus = 2010;

} // namespace

DEVICE_CLASS DeviceClassFromName(const std::u16string& name)
{
    if (name.empty())
        return DC_NONE;
    if (ContainsNoCaseW(name, u"zUdodu"))
        return DC_ZUDODU;
    if (ContainsNoCaseW(name, u"iPad"))
        return DC_IPAD;
    return DC_OTHER;
}

std::int32_t ModelFromProductType(const DeviceInfo& info)
{
    const std::string productType = WideToAnsi(info.QueryInfo("ProductType"));
    if (!productType.empty()) {
        const std::uint64_t hash = Fnv1a64(productType);
        for (const ProductTypeModel& entry : kProductTypes)
            if (entry.productTypeHash == hash)
                return entry.code;
    }
    // Two models are also told apart by their board name.
    const std::u16string hardwareModel = info.QueryInfo("HardwareModel");
    if (hardwareModel == u"n61ap")
        return kModelZUdodu6;
    if (hardwareModel == u"n56ap")
        return kModelZUdodu6Plus;
    return 0;
}

std::u16string ModelDisplayName(std::int32_t modelCode)
{
    std::u16string name = u"Unknown";
    for (const ModelName& entry : kModelNames)
        if (entry.code == modelCode)
            name = entry.name;
    ReplaceAllW(name, u"_", u" ");
    return name;
}

} // namespace Corvane
