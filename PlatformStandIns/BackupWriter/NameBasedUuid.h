#pragma once
// A UUID derived from a name (SHA-1 based, version 5 layout), so that what the stand-ins write
// is the same on every run.
#include <string>
#include <string_view>

namespace StandIn {

// Upper-case text in the 8-4-4-4-12 form the device writes, e.g. "0B9F2C1A-....".
std::string NameBasedUuid(std::string_view name);

} // namespace StandIn
