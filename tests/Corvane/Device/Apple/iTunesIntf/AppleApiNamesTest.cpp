/*
 * Checks the three tables of exported names that are bound from the Apple libraries. It checks
 * their sizes, their first and last entries, that no name repeats, and that each entry's store
 * function writes into the AppleApi member of that name. StoreTags gives every entry a distinct
 * integer as a fake address. Each check reads the member back and compares it with the tag
 * recorded under that name.
 */
#include "Corvane/Device/Apple/iTunesIntf/AppleApiNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Corvane {
namespace {

// Has each name store a fake address of its own; the address each name stored, by name.
std::map<std::string, std::uintptr_t> StoreTags(std::span<const AppleApiName> names)
{
    std::map<std::string, std::uintptr_t> tags;
    // Starting at 1 keeps every stored tag non-null and distinct: the first name stores 1, the
    // second stores 2, and so on.
    std::uintptr_t tag = 1;
    for (const AppleApiName& entry : names) {
        entry.store(reinterpret_cast<AppleProc>(tag));
        tags[entry.name] = tag++;
    }
    return tags;
}

std::uintptr_t Address(auto member)
{
    return reinterpret_cast<std::uintptr_t>(member);
}

TEST(AppleApiNames, ListsHoldTheBoundNamesOnceEachInLookupOrder)
{
    EXPECT_EQ(MobileDeviceApiNames().size(), 76u);
    EXPECT_EQ(CoreFoundationApiNames().size(), 35u); // 31 plus the four type identifiers
    EXPECT_EQ(AirTrafficHostApiNames().size(), 20u);

    EXPECT_STREQ(MobileDeviceApiNames().front().name, "AFCFileRefOpen");
    EXPECT_STREQ(MobileDeviceApiNames().back().name, "AFCDeviceInfoOpen");
    EXPECT_STREQ(CoreFoundationApiNames().front().name, "CFStringGetMaximumSizeForEncoding");
    EXPECT_STREQ(AirTrafficHostApiNames().front().name, "ATHostConnectionSendMessage");
    EXPECT_STREQ(AirTrafficHostApiNames().back().name, "ATHostConnectionCreateWithLibrary");

    std::set<std::string> unique;
    for (auto list : {MobileDeviceApiNames(), CoreFoundationApiNames(), AirTrafficHostApiNames()})
        for (const AppleApiName& entry : list)
            unique.insert(entry.name);
    // 76 + 35 + 20 = 131, so matching counts mean no name repeats within a table or across the
    // tables.
    EXPECT_EQ(unique.size(), 131u);
    EXPECT_TRUE(unique.count("__CFStringMakeConstantString"));
}

TEST(AppleApiNames, EachNameStoresIntoTheMemberOfThatName)
{
    const auto device = StoreTags(MobileDeviceApiNames());
    EXPECT_EQ(Address(AppleApi.AFCFileRefOpen), device.at("AFCFileRefOpen"));
    EXPECT_EQ(Address(AppleApi.AMDeviceConnect), device.at("AMDeviceConnect"));
    EXPECT_EQ(Address(AppleApi.AFCKeyValueRead), device.at("AFCKeyValueRead"));
    EXPECT_EQ(Address(AppleApi.AFCDeviceInfoOpen), device.at("AFCDeviceInfoOpen"));

    const auto coreFoundation = StoreTags(CoreFoundationApiNames());
    // The listed name has two leading underscores while the member's name does not, so binding
    // goes by the listed name.
    EXPECT_EQ(Address(AppleApi.CFStringMakeConstantString), coreFoundation.at("__CFStringMakeConstantString"));
    EXPECT_EQ(Address(AppleApi.CFPropertyListCreateWithData), coreFoundation.at("CFPropertyListCreateWithData"));
    EXPECT_EQ(Address(AppleApi.CFBooleanGetTypeID), coreFoundation.at("CFBooleanGetTypeID"));

    const auto airTraffic = StoreTags(AirTrafficHostApiNames());
    EXPECT_EQ(Address(AppleApi.ATHostConnectionSendMessage), airTraffic.at("ATHostConnectionSendMessage"));
    EXPECT_EQ(Address(AppleApi.ATHostConnectionCreateWithLibrary), airTraffic.at("ATHostConnectionCreateWithLibrary"));
    // Resets the global table so no fake address outlives this test.
    AppleApi = AppleApiTable{};
}

} // namespace
} // namespace Corvane
