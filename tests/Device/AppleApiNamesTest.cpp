/*
 * Checks the three name tables used to look up library functions: their sizes, their order and
 * that no name repeats. It also checks that storing an address through each entry lands in the
 * AppleApi member of that name.
 */
#include "Corvane/Device/Apple/iTunesIntf/AppleApiNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Corvane {
namespace {

void StoreTag(std::span<const AppleApiName> names)
{
    // Each store must land in its own member: a distinct fake address per name.
    std::uintptr_t tag = 1;
    for (const AppleApiName& entry : names)
        entry.store(reinterpret_cast<AppleProc>(tag++));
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
    // 76 + 35 + 20 = 131 names, so no name appears twice, not even across tables.
    EXPECT_EQ(unique.size(), 131u);
    EXPECT_TRUE(unique.count("__CFStringMakeConstantString"));
}

TEST(AppleApiNames, EachNameStoresIntoTheMemberOfThatName)
{
    StoreTag(MobileDeviceApiNames());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AppleApi.AFCFileRefOpen), 1u);
    // Tags count from 1, so 67 means AMDeviceConnect is the 67th MobileDevice entry, and 76 is the
    // last.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AppleApi.AMDeviceConnect), 67u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AppleApi.AFCDeviceInfoOpen), 76u);

    StoreTag(CoreFoundationApiNames());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AppleApi.CFStringMakeConstantString), 15u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AppleApi.CFBooleanGetTypeID), 35u);

    StoreTag(AirTrafficHostApiNames());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AppleApi.ATHostConnectionCreateWithLibrary), 20u);
    // Resets the global table so the fake addresses reach no later test.
    AppleApi = AppleApiTable{};
}

} // namespace
} // namespace Corvane
