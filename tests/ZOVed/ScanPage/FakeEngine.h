#pragma once
// The engine's exports as the scan page calls them, answered by the test: every call is noted,
// and the test plays the engine's threads by calling the page's callbacks itself.
#include <vector>

#include "Corvane/Api/GuiCallbacks.h"
#include "Corvane/Api/CorvaneExports.h"

namespace ScanPageTesting {

struct ScanRequest {
    void* device = nullptr;
    std::uint32_t flags = 0;
    std::vector<Corvane::RI_CLASS> classes;
    CorvaneScanDoneFunc done = nullptr;
};

struct FakeEngine {
    // Sets the program's engine pointers to this fake; Uninstall sets them back to null.
    FakeEngine();
    ~FakeEngine();
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    GUI_CALLBACKS callbacks{};
    bool backupStarts = true;
    std::vector<void*> backups;
    int aborts = 0;
    std::vector<ScanRequest> scans;
    int stops = 0;
    int buffersFreed = 0;

    // A persistent buffer holding these serialised bytes, as a scan hands one over.
    static void* Buffer(const std::vector<std::uint8_t>& content);
};

} // namespace ScanPageTesting
