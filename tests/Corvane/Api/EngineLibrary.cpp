/*
 * Loads the engine with dlopen and binds each ENGINE_EXPORTS name through dlsym to the
 * function-pointer member of the same name. Each missing name fails the test. ExportNames gives
 * the same names as strings.
 */
#include "tests/Corvane/Api/EngineLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace Corvane::Testing {

namespace {

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    EXPECT_NE(function, nullptr) << "export missing: " << name;
    return function != nullptr;
}

} // namespace

const std::vector<std::string>& EngineLibrary::ExportNames()
{
#define ENGINE_EXPORT_NAME(name) #name,
    static const std::vector<std::string> names{ENGINE_EXPORTS(ENGINE_EXPORT_NAME)};
#undef ENGINE_EXPORT_NAME
    return names;
}

EngineLibrary::EngineLibrary()
{
    // RTLD_NOW resolves every symbol at load, so unresolved dependencies fail here rather than at
    // a later call.
    handle_ = dlopen(CORVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        ADD_FAILURE() << "cannot load " << CORVANE_LIBRARY_PATH << ": " << dlerror();
        return;
    }
    // In the program's order; the first missing name ends the binding.
#define RESOLVE_ENGINE_EXPORT(name) &&Resolve(handle_, #name, name)
    // This expands to true && Resolve(...) && .... If Lib_StartAMBackUp is missing, every later
    // member stays null.
    const bool all = true ENGINE_EXPORTS(RESOLVE_ENGINE_EXPORT);
#undef RESOLVE_ENGINE_EXPORT
    if (!all) {
        // Loaded then reports false.
        Lib_Initialize = nullptr;
    }
}

EngineLibrary::~EngineLibrary()
{
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

} // namespace Corvane::Testing
