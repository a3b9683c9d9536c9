/*
 * Reads the binary property-list format in place, without copying. Open checks the "bplist00"
 * header and the 32-byte trailer, then records the offset and reference widths, the object count,
 * the top object and the offset table. Read decodes one object by index into a kind, a count and a
 * content pointer. Each read is bounds-checked against the start of the offset table, which ends
 * the object area. Reference follows an array or dictionary entry to another object index, and
 * Number and AppendText decode the contents. The reading follows libplist's choices so both accept
 * and read lists alike.
 */
#include "Corvane/Common/BinaryPlist.h"

#include "Corvane/Common/Utf8Coder.h"

namespace Corvane {

namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;

enum Marker : std::uint8_t {
    kSimple = 0x0,
    kInteger = 0x1,
    kReal = 0x2,
    kDate = 0x3,
    kData = 0x4,
    kAscii = 0x5,
    kUtf16 = 0x6,
    kUid = 0x8,
    kArray = 0xA,
    kSet = 0xC,
    kDictionary = 0xD,
};
constexpr std::uint8_t kFalse = 0x8;
constexpr std::uint8_t kTrue = 0x9;
// A count nibble of 0xF means the count follows as an integer object.
constexpr std::uint8_t kCountFollows = 0xF;

// A big-endian number of `size` bytes, read as libplist reads offsets, references and numbers so
// that both agree on every list: more than 8 bytes give their last 8.
std::uint64_t BigEndian(const std::uint8_t* bytes, std::uint64_t size)
{
    // For example, 10 bytes skip their first 2; a size of 0 gives 0.
    if (size > 8) {
        bytes += size - 8;
        size = 8;
    }
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Whether `count` bytes from `at` stay before `end`, without overflowing.
bool Fits(const std::uint8_t* at, std::uint64_t count, const std::uint8_t* end)
{
    // Comparing count with the remaining room avoids computing at + count, which could overflow.
    return at <= end && count <= static_cast<std::uint64_t>(end - at);
}

} // namespace

bool BinaryPlist::Open(std::string_view bytes)
{
    begin_ = reinterpret_cast<const std::uint8_t*>(bytes.data());
    end_ = begin_ + bytes.size();
    // The smallest accepted input is 40 bytes: the 8-byte header and the 32-byte trailer.
    if (bytes.size() < kMagic.size() + kTrailerSize || bytes.substr(0, kMagic.size()) != kMagic)
        return false;
    const std::uint8_t* trailer = end_ - kTrailerSize;
    // Bytes 6 and 7 of the trailer hold the offset and reference widths. Three 8-byte big-endian
    // fields follow: the object count, the top object index and the table's position.
    offsetSize_ = trailer[6];
    referenceSize_ = trailer[7];
    objectCount_ = BigEndian(trailer + 8, 8);
    topObject_ = BigEndian(trailer + 16, 8);
    const std::uint64_t tableOffset = BigEndian(trailer + 24, 8);
    // Zero widths would make every read empty, and the division at the end would divide by zero.
    if (objectCount_ == 0 || offsetSize_ == 0 || referenceSize_ == 0 || topObject_ >= objectCount_)
        return false;
    // The table must start after the header and before the trailer.
    if (tableOffset < kMagic.size() || tableOffset >= static_cast<std::uint64_t>(trailer - begin_))
        return false;
    offsetTable_ = begin_ + tableOffset;
    // Objects lie between the header and the offset table; every object bound check uses this end.
    objectsEnd_ = offsetTable_;
    const auto tableRoom = static_cast<std::uint64_t>(trailer - offsetTable_);
    // Dividing instead of multiplying cannot overflow: 100 bytes of room with 2-byte offsets allow
    // at most 50 objects.
    return objectCount_ <= tableRoom / offsetSize_;
}

std::uint64_t BinaryPlist::ReadOffset(std::uint64_t index) const
{
    // Callers keep index below objectCount_, and Open has checked that this many offsets fit the
    // table.
    return BigEndian(offsetTable_ + index * offsetSize_, offsetSize_);
}

bool BinaryPlist::ReadCount(const std::uint8_t*& cursor, std::uint8_t nibble, std::uint64_t& count) const
{
    // Counts below 15 are held in the marker's low nibble.
    if (nibble != kCountFollows) {
        count = nibble;
        return true;
    }
    // Otherwise an integer object follows, and its low nibble gives its byte width as a power of
    // two; 0x11, for example, means 2 bytes.
    if (cursor >= objectsEnd_ || (*cursor >> 4) != kInteger)
        return false;
    const std::uint64_t size = std::uint64_t{1} << (*cursor & 0x0F);
    ++cursor;
    if (!Fits(cursor, size, objectsEnd_))
        return false;
    count = BigEndian(cursor, size);
    cursor += size;
    return true;
}

bool BinaryPlist::Read(std::uint64_t index, Object& object) const
{
    if (index >= objectCount_)
        return false;
    const std::uint64_t offset = ReadOffset(index);
    // The offset must point past the header and inside the object area, so the marker byte is
    // readable.
    if (offset < kMagic.size() || offset >= static_cast<std::uint64_t>(objectsEnd_ - begin_))
        return false;
    const std::uint8_t* cursor = begin_ + offset;
    const std::uint8_t marker = *cursor >> 4;
    const std::uint8_t nibble = *cursor & 0x0F;
    ++cursor;
    std::uint64_t bytes = 0;
    switch (marker) {
    case kSimple:
        if (nibble != kFalse && nibble != kTrue)
            return false;
        object.kind = Kind::Boolean;
        object.count = nibble == kTrue ? 1 : 0;
        object.content = cursor;
        return true;
    case kInteger:
        // Nibbles 0 to 4 give widths of 1, 2, 4, 8 or 16 bytes; count holds the width.
        if (nibble > 4)
            return false;
        object.kind = Kind::Integer;
        bytes = object.count = std::uint64_t{1} << nibble;
        break;
    case kReal:
    case kDate:
        // Reals are 4 or 8 bytes; dates are 8 bytes only.
        if (nibble != 3 && !(marker == kReal && nibble == 2))
            return false;
        object.kind = marker == kReal ? Kind::Real : Kind::Date;
        bytes = object.count = std::uint64_t{1} << nibble;
        break;
    case kUid:
        object.kind = Kind::Uid;
        // Identifiers are nibble + 1 bytes, from 1 to 16.
        bytes = object.count = std::uint64_t{nibble} + 1;
        break;
    case kData:
    case kAscii:
    case kUtf16:
    case kArray:
    case kSet:
    case kDictionary: {
        // libplist has no reading for UTF-16 text of no units.
        if (!ReadCount(cursor, nibble, object.count) || (marker == kUtf16 && object.count == 0))
            return false;
        static constexpr Kind kKinds[] = {Kind::Data, Kind::AsciiString, Kind::Utf16String};
        // libplist reads a set as an array.
        const bool array = marker == kArray || marker == kSet;
        // Bytes per element: 2 per UTF-16 unit, one reference per array or set entry, two
        // references per dictionary entry (key and value), and 1 byte for data and ASCII text.
        const std::uint64_t unit = marker == kUtf16 ? 2 : array ? referenceSize_
                                 : marker == kDictionary ? 2 * std::uint64_t{referenceSize_} : 1;
        // This rejects a count whose byte size would wrap around 64 bits.
        if (object.count > UINT64_MAX / unit)
            return false;
        bytes = object.count * unit;
        // kKinds is indexed from kData, so data, ASCII and UTF-16 map to 0, 1 and 2.
        object.kind = array ? Kind::Array : marker == kDictionary ? Kind::Dictionary : kKinds[marker - kData];
        break;
    }
    default:
        return false;
    }
    object.content = cursor;
    // libplist keeps identifiers to 32 bits.
    return Fits(cursor, bytes, objectsEnd_) && (object.kind != Kind::Uid || Number(object) <= UINT32_MAX);
}

bool BinaryPlist::Reference(const Object& container, std::uint64_t position, std::uint64_t& index) const
{
    // Read has checked that content holds all of the container's references; callers keep position
    // within them.
    index = BigEndian(container.content + position * referenceSize_, referenceSize_);
    return index < objectCount_;
}

std::uint64_t BinaryPlist::Number(const Object& object)
{
    // A 16-byte integer yields its last 8 bytes, as BigEndian keeps them.
    return BigEndian(object.content, object.count);
}

void BinaryPlist::AppendText(const Object& object, std::string& out)
{
    const auto* text = reinterpret_cast<const char*>(object.content);
    if (object.kind == Kind::AsciiString) {
        out.append(text, static_cast<std::size_t>(object.count));
        return;
    }
    // A lead surrogate stays pending across other units until a trail surrogate completes it;
    // unpaired ones are dropped, and two leads in a row drop both, as libplist converts.
    char32_t lead = 0;
    // For example, units D83D DE00 give U+1F600. In D83D D83D DE00, the second lead cancels the
    // first, and the trail then finds no lead, so all three units are dropped.
    for (std::uint64_t i = 0; i < object.count; ++i) {
        const auto unit = static_cast<char32_t>(BigEndian(object.content + 2 * i, 2));
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            lead = lead == 0 ? unit : 0;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (lead != 0)
                Utf8EncodeChar(0x10000 + ((lead & 0x3FF) << 10) + (unit & 0x3FF), out);
            lead = 0;
        } else {
            Utf8EncodeChar(unit, out);
        }
    }
}

} // namespace Corvane
