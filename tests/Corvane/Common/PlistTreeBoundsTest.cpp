// What a binary property list may expand to once a tree holds every shared object once per
// reference, and what the check itself costs on lists made to expand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Corvane/Common/BinaryPlist.h"
#include "Corvane/Common/PlistTreeBounds.h"
#include "tests/Support/BinaryPlistWriter.h"

namespace {

using Ref = BinaryPlistWriter::Ref;

bool IsBounded(const std::string& bytes)
{
    Corvane::BinaryPlist list;
    return list.Open(bytes) && Corvane::IsBoundedPlistTree(list);
}

// An array that refers `references` times to the one object `shared` makes.
std::string SharedByArray(std::size_t references, const std::function<Ref(BinaryPlistWriter&)>& shared)
{
    BinaryPlistWriter list;
    return list.Bytes(list.Array(std::vector<Ref>(references, shared(list))));
}

// A dictionary whose `entries` entries all have the same key.
std::string KeySharedByEntries(std::size_t entries, const std::u16string& key)
{
    BinaryPlistWriter list;
    const Ref keyRef = list.Utf16(key);
    return list.Bytes(list.Dictionary(std::vector<Ref>(entries, keyRef), std::vector<Ref>(entries, list.Integer(1))));
}

struct BoundsCase {
    const char* name;
    std::string list;
    bool bounded;
};

TEST(PlistTreeBounds, TextSharedBeyondItsBoundIsRefused)
{
    const std::string kilobyte(1024, 't');
    const auto ascii = [](const std::string& text) { return [text](BinaryPlistWriter& list) { return list.Ascii(text); }; };
    std::string archiveLike;
    {
        // Many objects of one class, each with the same short keys, as keyed archives are.
        BinaryPlistWriter list;
        const Ref classKey = list.Ascii("$class");
        const Ref sizeKey = list.Ascii("Size");
        std::vector<Ref> objects;
        for (std::uint64_t n = 0; n < 64; ++n)
            objects.push_back(list.Dictionary({classKey, sizeKey}, {list.Integer(1), list.Integer(n)}));
        archiveLike = list.Bytes(list.Array(objects));
    }
    const std::vector<BoundsCase> cases = {
        {"a text shared a few times", SharedByArray(8, ascii(std::string(64, 't'))), true},
        {"short keys shared by every object", archiveLike, true},
        {"ASCII text shared 64 times", SharedByArray(64, ascii(kilobyte)), false},
        {"UTF-16 text shared 64 times",
         SharedByArray(64, [](BinaryPlistWriter& list) { return list.Utf16(std::u16string(512, u't')); }), false},
        {"data shared 64 times", SharedByArray(64, [&](BinaryPlistWriter& list) { return list.Data(kilobyte); }), false},
        {"a key shared by 64 entries", KeySharedByEntries(64, std::u16string(512, u'k')), false},
    };
    for (const BoundsCase& c : cases)
        EXPECT_EQ(IsBounded(c.list), c.bounded) << c.name;
}

TEST(PlistTreeBounds, AKeySharedByAMillionEntriesIsReadOnce)
{
    // 4 MB, whose key, read again at every entry, would take about 10^12 steps.
    const std::string list = KeySharedByEntries(1 << 20, std::u16string(1 << 20, u'k'));
    EXPECT_FALSE(IsBounded(list));
}

} // namespace
