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

// Frees a block from AllocatePersistentBuffer; a null buffer is ignored.
void FreePersistentBuffer(void* buffer);

// The bytes that were written into a block (not its spare capacity); empty for a null buffer.
std::span<const std::uint8_t> PersistentBufferContent(const void* buffer);

} // namespace Corvane
