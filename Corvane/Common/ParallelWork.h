#pragma once
// Work spread over the machine's cores on threads that are all joined before the call returns,
// for the scan's large steps (hundreds of thousands of manifest rows and index entries).
#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace Corvane {

// How many threads share `count` items so that each gets at least `minPerThread` of them.
inline std::size_t WorkerCount(std::size_t count, std::size_t minPerThread)
{
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(count / std::max<std::size_t>(1, minPerThread), 1, cores);
}

// Calls body(first, last) for consecutive slices of [0, count), one slice per worker; the calling
// thread takes the first slice itself. An exception of a slice comes out of the call once every
// worker has ended.
template <typename Body>
void ForEachSlice(std::size_t count, std::size_t minPerThread, Body body)
{
    const std::size_t workers = WorkerCount(count, minPerThread);
    const auto sliceStart = [&](std::size_t slice) { return count * slice / workers; };
    std::vector<std::exception_ptr> failures(workers);
    const auto run = [&](std::size_t slice) {
        try {
            body(sliceStart(slice), sliceStart(slice + 1));
        } catch (...) {
            failures[slice] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(workers - 1);
        for (std::size_t slice = 1; slice < workers; ++slice)
            threads.emplace_back(run, slice);
        run(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace Corvane
