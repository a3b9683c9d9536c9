#pragma once
// The names bound in each of Apple's three libraries, in lookup order (the order decides only
// which name a failed binding reports), each with the AppleApi member that receives it.
#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"

#include <span>

namespace Corvane {

struct AppleApiName {
    const char* name;
    void (*store)(AppleProc proc); // sets the AppleApi member of that name
};

std::span<const AppleApiName> MobileDeviceApiNames();
std::span<const AppleApiName> CoreFoundationApiNames();
std::span<const AppleApiName> AirTrafficHostApiNames();

} // namespace Corvane
