#pragma once
// The objects of a binary property list ("bplist00"), read where they lie instead of being built
// into a tree: the header, the trailer, the offset table and each object's extent and references
// are checked against the bytes before they are used.
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane {

class BinaryPlist {
public:
    // The object kinds libplist reads; any other marker makes an object unreadable.
    enum class Kind : std::uint8_t { Boolean, Integer, Real, Date, Data, AsciiString, Utf16String, Uid, Array, Dictionary };

    struct Object {
        Kind kind = Kind::Boolean;
        // Bytes of a number, date or identifier; bytes of data or ASCII text; units of UTF-16
        // text; elements of an array; entries of a dictionary.
        std::uint64_t count = 0;
        const std::uint8_t* content = nullptr;
    };

    // False when the bytes are not a binary property list whose trailer, offset table and top
    // object lie within them. The bytes must outlive this reader.
    bool Open(std::string_view bytes);

    std::uint64_t ObjectCount() const { return objectCount_; }
    std::uint64_t TopObject() const { return topObject_; }
    std::size_t ByteCount() const { return static_cast<std::size_t>(end_ - begin_); }

    // The object stored under `index`; false when the index names no object, its marker is of
    // no kind above or its content runs past the object area.
    bool Read(std::uint64_t index, Object& object) const;

    // The object index of reference `position` of an array or dictionary (a dictionary's keys
    // come first, then its values in the same order); false when it names no object.
    bool Reference(const Object& container, std::uint64_t position, std::uint64_t& index) const;

    // The value of an integer or identifier: the big-endian bytes as an unsigned number, of a
    // 16-byte integer its low 64 bits.
    static std::uint64_t Number(const Object& object);

    // Appends the UTF-8 text of an ASCII or UTF-16 string as libplist gives it: ASCII bytes as
    // they are, UTF-16 converted with unpaired surrogates left out.
    static void AppendText(const Object& object, std::string& out);

private:
    bool ReadCount(const std::uint8_t*& cursor, std::uint8_t nibble, std::uint64_t& count) const;
    std::uint64_t ReadOffset(std::uint64_t index) const;

    const std::uint8_t* begin_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    // Objects lie between the header and the offset table.
    const std::uint8_t* objectsEnd_ = nullptr;
    const std::uint8_t* offsetTable_ = nullptr;
    std::uint8_t offsetSize_ = 0;
    std::uint8_t referenceSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
};

} // namespace Corvane
