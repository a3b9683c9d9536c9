#pragma once
// Points the engine's CoreFoundation entry points that the manifest reader calls at the
// CoreFoundation stand-in library for the life of the object.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"

class CoreFoundationStandIn {
public:
    CoreFoundationStandIn() : saved_(Corvane::AppleApi), library_(dlopen(COREFOUNDATION_STANDIN_PATH, RTLD_NOW))
    {
        if (library_ == nullptr) {
            ADD_FAILURE() << dlerror();
            return;
        }
        Bind(Corvane::AppleApi.CFDataCreate, "CFDataCreate");
        Bind(Corvane::AppleApi.CFPropertyListCreateWithData, "CFPropertyListCreateWithData");
        Bind(Corvane::AppleApi.CFPropertyListCreateXMLData, "CFPropertyListCreateXMLData");
        Bind(Corvane::AppleApi.CFDataGetBytePtr, "CFDataGetBytePtr");
        Bind(Corvane::AppleApi.CFDataGetLength, "CFDataGetLength");
        Bind(Corvane::AppleApi.CFRelease, "CFRelease");
        Bind(liveObjectCount_, "StandInCFLiveObjectCount");
    }

    ~CoreFoundationStandIn()
    {
        Corvane::AppleApi = saved_;
        if (library_ != nullptr)
            dlclose(library_);
    }

    // How many objects the library has made and not yet released.
    long LiveObjectCount() const { return liveObjectCount_ != nullptr ? liveObjectCount_() : -1; }

    CoreFoundationStandIn(const CoreFoundationStandIn&) = delete;
    CoreFoundationStandIn& operator=(const CoreFoundationStandIn&) = delete;

private:
    template <typename Function>
    void Bind(Function& pointer, const char* name)
    {
        pointer = reinterpret_cast<Function>(dlsym(library_, name));
        EXPECT_NE(pointer, nullptr) << name;
    }

    Corvane::AppleApiTable saved_;
    void* library_;
    long (*liveObjectCount_)() = nullptr;
};
