#pragma once
// Work spread over the machine's cores on threads that are all joined before the call returns,
// for the scan's large steps (hundreds of thousands of manifest rows and index entries).
#include <algorithm>
#include <cstddef>
#include <iterator>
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
// thread takes the first slice itself.
template <typename Body>
void ForEachSlice(std::size_t count, std::size_t minPerThread, Body body)
{
    const std::size_t workers = WorkerCount(count, minPerThread);
    const auto sliceStart = [&](std::size_t slice) { return count * slice / workers; };
    std::vector<std::jthread> threads;
    threads.reserve(workers - 1);
    for (std::size_t slice = 1; slice < workers; ++slice)
        threads.emplace_back([&, slice] { body(sliceStart(slice), sliceStart(slice + 1)); });
    body(sliceStart(0), sliceStart(1));
}

// Sorts the range as std::sort does, its slices on several threads and then merged.
template <typename Iterator, typename Less>
void ParallelSort(Iterator begin, Iterator end, Less less)
{
    constexpr std::size_t kMinPerThread = 1 << 15;
    const auto count = static_cast<std::size_t>(std::distance(begin, end));
    const std::size_t workers = WorkerCount(count, kMinPerThread);
    std::vector<Iterator> bounds;
    for (std::size_t slice = 0; slice <= workers; ++slice)
        bounds.push_back(begin + static_cast<std::ptrdiff_t>(count * slice / workers));
    ForEachSlice(workers, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t slice = first; slice < last; ++slice)
            std::sort(bounds[slice], bounds[slice + 1], less);
    });
    // Neighbouring sorted runs are merged pairwise, each round's merges side by side.
    for (std::size_t width = 1; width < workers; width *= 2) {
        const std::size_t merges = (workers + 2 * width - 1) / (2 * width);
        ForEachSlice(merges, 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t merge = first; merge < last; ++merge) {
                const std::size_t left = merge * 2 * width;
                const std::size_t middle = std::min(left + width, workers);
                const std::size_t right = std::min(left + 2 * width, workers);
                std::inplace_merge(bounds[left], bounds[middle], bounds[right], less);
            }
        });
    }
}

} // namespace Corvane
