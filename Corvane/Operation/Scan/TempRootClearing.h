#pragma once
// The clearing of the temporary root at each engine start. What an earlier run extracted is of
// no use to this one, but a big scan leaves thousands of files behind, and deleting them one by
// one would hold the start for as long as the file system takes. So the root is moved at once,
// under a new name, into a folder of cleared roots, and a thread of its own deletes that folder,
// with whatever an earlier run left in it, while the engine goes on. The engine makes the root
// again when a scan needs it. A root that cannot be moved (the folder of cleared roots cannot be
// made, or lies on another file system) is deleted on the spot instead.
#include <atomic>
#include <string>
#include <thread>

namespace Corvane {

class TempRootClearing {
public:
    // `root` and `clearedRoot` are absolute folder paths (see DeleteDirTree); a root that is no
    // folder of its own (missing, or a symbolic link) is left as it is.
    TempRootClearing(const std::u16string& root, const std::u16string& clearedRoot);
    // Stops the deletion before its next entry and waits for its thread; what is left is deleted
    // at the next start.
    ~TempRootClearing();
    TempRootClearing(const TempRootClearing&) = delete;
    TempRootClearing& operator=(const TempRootClearing&) = delete;

    // Waits until the folder of cleared roots is deleted, or cannot be deleted further.
    void Wait();

private:
    std::atomic<bool> stop_{false};
    std::thread deleter_;
};

} // namespace Corvane
