#pragma once
// SHA-1 (FIPS 180-4). Backups name every stored file by the SHA-1 of its domain and path.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Corvane {

using Sha1Digest = std::array<std::uint8_t, 20>;

class Sha1 {
public:
    Sha1();
    void Update(const void* data, std::size_t size);
    Sha1Digest Finish();

private:
    void ProcessBlock(const std::uint8_t* block);

    std::array<std::uint32_t, 5> state_;
    std::array<std::uint8_t, 64> block_{};
    std::size_t blockUsed_ = 0;
    std::uint64_t totalBytes_ = 0;
};

Sha1Digest Sha1Of(std::string_view bytes);

} // namespace Corvane
