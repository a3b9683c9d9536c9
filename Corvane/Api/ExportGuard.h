#pragma once
// Runs the body of an export so that no exception crosses the library boundary into the
// program: an exception is logged with the export's name and the export gives its failure value.
#include "Corvane/Common/EngineLog.h"

#include <exception>

namespace Corvane {

template <typename Result, typename Body>
Result GuardExport(const char* exportName, Result failure, Body body) noexcept
{
    try {
        return body();
    } catch (const std::exception& error) {
        Log::Error("%s: %s", exportName, error.what());
    } catch (...) {
        Log::Error("%s: unknown exception", exportName);
    }
    return failure;
}

template <typename Body>
void GuardExport(const char* exportName, Body body) noexcept
{
    GuardExport(exportName, 0, [&] {
        body();
        return 0;
    });
}

} // namespace Corvane
