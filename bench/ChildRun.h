#pragma once
// Runs a program as a child process and reports what it cost: wall clock, processor time and
// peak memory, from the kernel's account of that one child. A benchmark runs each contender
// this way so that its figures are its own; the launcher itself stays light, because a child's
// peak memory starts from the launcher's.
#include <string>
#include <vector>

namespace Bench {

struct Measured {
    double seconds = 0;     // wall clock
    double cpuSeconds = 0;  // user and system
    double peakMiB = 0;     // largest resident size of the process
    int exitCode = -1;      // -1 when the child did not exit by itself
    bool ok = true;         // it exited with 0
};

Measured RunChild(const std::vector<std::string>& arguments);

// The launcher's own peak memory, which a child's may include.
double OwnPeakMiB();

} // namespace Bench
