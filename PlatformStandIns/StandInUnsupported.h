#pragma once

#include <cstdint>

#include "PlatformStandIns/StandInExport.h"

// Entry points a stand-in offers only so that binding all of Apple's names succeeds; the engine
// never calls them. They take whatever they are passed and do nothing: the first kind answers a
// failure code, the second (for entry points that hand out an object) null.
#define STANDIN_UNSUPPORTED_CODE(name, failureCode) \
    STANDIN_EXPORT uint32_t name() { return failureCode; }
#define STANDIN_UNSUPPORTED_NULL(name) \
    STANDIN_EXPORT void* name() { return nullptr; }
