#pragma once
// The memory libspng takes, counted: a decoder context made with Allocator() allocates through
// it, and while a SpngMemory lives on a thread it keeps the bytes that thread's decoders hold
// and the most they held at once, so the decoder's own limits can be seen to hold.
#include <spng.h>

#include <cstddef>

namespace ZOVed {

class SpngMemory {
public:
    SpngMemory();
    ~SpngMemory();
    SpngMemory(const SpngMemory&) = delete;
    SpngMemory& operator=(const SpngMemory&) = delete;

    // The most bytes this thread's decoders held at once since this count began.
    std::size_t Peak() const;

    // The allocator to make a decoder context with; it counts while a SpngMemory lives on the
    // thread that allocates.
    static spng_alloc* Allocator();

private:
    friend struct SpngMemoryCount;

    SpngMemory* outer_;
    std::size_t held_ = 0;
    std::size_t peak_ = 0;
};

} // namespace ZOVed
