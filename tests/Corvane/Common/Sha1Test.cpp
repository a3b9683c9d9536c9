/*
 * Checks Sha1Of against known digests: the empty text, short texts, a million-byte text and a
 * backup path identifier. A second test checks that feeding a Sha1 object in pieces and then
 * calling Finish gives the same digest as hashing the whole text at once. Hex turns a digest into
 * lowercase hex for the comparison.
 */
#include "Corvane/Common/Sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const Corvane::Sha1Digest& digest)
{
    std::string text;
    char pair[3];
    for (auto byte : digest) {
        // %02x keeps a leading zero, so each byte gives two characters, and pair has room for
        // those two plus the terminator.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

TEST(Sha1, PublishedVectors)
{
    struct Case {
        std::string input;
        const char* digest;
    } const cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // The identifier under which a backup stores the photo library.
        {"CameraRollDomain-Media/PhotoData/Photos.sqlite", "12b144c0bd44f2b3dffd9186d3f9c05b917cee25"},
    };
    for (const auto& c : cases) {
        // Only the first 60 characters go into a failure message, which keeps the million-byte
        // case readable.
        EXPECT_EQ(Hex(Corvane::Sha1Of(c.input)), c.digest) << c.input.substr(0, 60);
    }
}

TEST(Sha1, PiecewiseUpdatesMatchOneUpdate)
{
    const std::string text(200, 'x');
    Corvane::Sha1 sha;
    // Steps of 7 over 200 bytes leave a last piece of 4 (200 = 28 * 7 + 4), so an uneven final
    // update is covered; the min keeps that piece inside the text.
    for (std::size_t i = 0; i < text.size(); i += 7) {
        sha.Update(text.data() + i, std::min<std::size_t>(7, text.size() - i));
    }
    EXPECT_EQ(sha.Finish(), Corvane::Sha1Of(text));
}

} // namespace
