#pragma once

#include "Corvane/Common/PlistOwner.h"

namespace StandIn {

// Owns a libplist node tree (with everything below it).
using PlistNode = Corvane::PlistOwner;

}  // namespace StandIn
