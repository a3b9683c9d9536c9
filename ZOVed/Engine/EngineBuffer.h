#pragma once
// Owns one buffer the engine handed the program (a DeviceInfoMapBuffer or a
// VozeradoInfosBuffer) and frees it through the engine's free function when it goes, read or
// not. Buffers travel inside the program only in this holder, never as a bare pointer that some
// receiver is trusted to free.
#include <cstdint>
#include <memory>
#include <span>

namespace ZOVed {

struct EngineBufferFree {
    void operator()(void* buffer) const;
};

class EngineBuffer {
public:
    EngineBuffer() = default;
    explicit EngineBuffer(void* buffer) : buffer_(buffer) {}

    explicit operator bool() const { return buffer_ != nullptr; }
    void* get() const { return buffer_.get(); }
    // The bytes the engine wrote into the buffer (its spare capacity left out); empty for none.
    std::span<const std::uint8_t> Content() const;

private:
    std::unique_ptr<void, EngineBufferFree> buffer_;
};

} // namespace ZOVed
