#pragma once
// Persistent buffers: the blocks in which the engine hands serialised data to the program. Each
// is allocated by the engine and freed by the program through the engine's FreePersistentBuffer,
// never by any other means, because the block carries a small hidden header in front of the
// pointer handed out.
#include <cstddef>
#include <cstdint>
#include <span>

namespace Corvane {

// The smallest block handed out; a block grows beyond it when its content needs more.
inline constexpr std::size_t PERSISTENT_BUF_SIZE = 0x800000;

// A new block of max(PERSISTENT_BUF_SIZE, content size) bytes that begins with a copy of
// content; the rest is zero. Null when the memory cannot be had.
void* AllocatePersistentBuffer(std::span<const std::uint8_t> content);

// A block being filled: bytes go on at its end, it grows in place where the system allows (a large
// block is remapped rather than copied), and Release hands it out without a copy, so a large
// buffer never lies in memory twice.
class PersistentBufferBuilder {
public:
    PersistentBufferBuilder() = default;
    ~PersistentBufferBuilder();
    PersistentBufferBuilder(const PersistentBufferBuilder&) = delete;
    PersistentBufferBuilder& operator=(const PersistentBufferBuilder&) = delete;

    // Room for `count` more bytes at the end of the content; null (and the builder failed) when
    // the memory cannot be had.
    std::uint8_t* Extend(std::size_t count);
    std::span<const std::uint8_t> Content() const;
    // The block as AllocatePersistentBuffer makes it, holding the content; null when an Extend
    // failed or the memory cannot be had. The builder is empty afterwards.
    void* Release();

private:
    void* block_ = nullptr;  // the hidden header, then the content
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool failed_ = false;
};

// Frees a block from AllocatePersistentBuffer; a null buffer is ignored.
void FreePersistentBuffer(void* buffer);

// The bytes that were written into a block (not its spare capacity); empty for a null buffer.
std::span<const std::uint8_t> PersistentBufferContent(const void* buffer);

} // namespace Corvane
