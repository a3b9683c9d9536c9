/*
 * Computes SHA-1 in pieces: Update fills a 64-byte block and compresses each full block into the
 * five-word state, and Finish pads the message, adds its bit length and writes the state out high
 * byte first. Finish does not reset the state, so one object hashes one message; Sha1Of covers the
 * one-shot case.
 */
#include "Corvane/Common/Sha1.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Corvane {

Sha1::Sha1() : state_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u} {}

void Sha1::ProcessBlock(const std::uint8_t* block)
{
    std::uint32_t w[80];
    // The first sixteen words are read big-endian from the block.
    for (int i = 0; i < 16; ++i) {
        w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
               std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
    }
    // For example, w[16] is the xor of w[13], w[8], w[2] and w[0], rotated left by one bit.
    for (int i = 16; i < 80; ++i) {
        w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    // Eighty rounds in four groups of twenty, each group with its own mixing function and
    // constant.
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = t;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

void Sha1::Update(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The count includes bytes still waiting in block_, so Finish can encode the length of
    // everything passed in.
    totalBytes_ += size;
    while (size > 0) {
        const std::size_t take = std::min(size, block_.size() - blockUsed_);
        std::memcpy(block_.data() + blockUsed_, bytes, take);
        blockUsed_ += take;
        bytes += take;
        size -= take;
        if (blockUsed_ == block_.size()) {
            ProcessBlock(block_.data());
            blockUsed_ = 0;
        }
    }
}

Sha1Digest Sha1::Finish()
{
    // Taken before padding, because the padding below also goes through Update and adds to
    // totalBytes_.
    const std::uint64_t bitLength = totalBytes_ * 8;
    const std::uint8_t one = 0x80;
    Update(&one, 1);
    const std::uint8_t zero = 0;
    // Zeros up to byte 56 leave exactly eight bytes for the length. For example, a 60-byte message
    // puts 0x80 at byte 60, three zeros fill and process that block, then 56 zeros start the next.
    while (blockUsed_ != 56) {
        Update(&zero, 1);
    }
    std::uint8_t lengthBytes[8];
    // The length goes in big-endian, most significant byte first.
    for (int i = 0; i < 8; ++i) {
        lengthBytes[i] = std::uint8_t(bitLength >> (56 - 8 * i));
    }
    Update(lengthBytes, sizeof lengthBytes);

    // Each state word becomes four digest bytes, high byte first.
    Sha1Digest digest{};
    for (std::size_t i = 0; i < 5; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            digest[4 * i + j] = std::uint8_t(state_[i] >> (24 - 8 * j));
        }
    }
    return digest;
}

Sha1Digest Sha1Of(std::string_view bytes)
{
    Sha1 sha;
    sha.Update(bytes.data(), bytes.size());
    return sha.Finish();
}

} // namespace Corvane
