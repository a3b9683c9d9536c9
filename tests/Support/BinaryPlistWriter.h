#pragma once
// Binary property lists ("bplist00") written object by object, so that one object can be shared
// by any number of references, which libplist's writer never does: each container names its
// items by object number.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BinaryPlistWriter {
public:
    using Ref = std::uint64_t;

    Ref Ascii(std::string_view text) { return Add(Head(0x50, text.size()) + std::string(text), {}); }

    Ref Utf16(std::u16string_view text)
    {
        std::string bytes = Head(0x60, text.size());
        for (char16_t unit : text)
            bytes += BigEndian(unit, 2);
        return Add(std::move(bytes), {});
    }

    Ref Data(std::string_view bytes) { return Add(Head(0x40, bytes.size()) + std::string(bytes), {}); }

    Ref Integer(std::uint64_t value) { return Add("\x13" + BigEndian(value, 8), {}); }

    Ref Array(std::vector<Ref> items)
    {
        std::string head = Head(0xA0, items.size());
        return Add(std::move(head), std::move(items));
    }

    // The keys' references come first, then the values' in the same order.
    Ref Dictionary(std::vector<Ref> keys, const std::vector<Ref>& values)
    {
        std::string head = Head(0xD0, keys.size());
        keys.insert(keys.end(), values.begin(), values.end());
        return Add(std::move(head), std::move(keys));
    }

    // The whole list with `top` as its top object; references take as few bytes as the number of
    // objects allows, offsets four.
    std::string Bytes(Ref top) const
    {
        const std::size_t referenceSize = objects_.size() <= 0xFF ? 1 : objects_.size() <= 0xFFFF ? 2 : 4;
        std::string bytes = "bplist00";
        std::vector<std::uint64_t> offsets;
        for (const Object& object : objects_) {
            offsets.push_back(bytes.size());
            bytes += object.head;
            for (Ref ref : object.refs)
                bytes += BigEndian(ref, referenceSize);
        }
        const std::uint64_t table = bytes.size();
        for (std::uint64_t offset : offsets)
            bytes += BigEndian(offset, 4);
        bytes += std::string(6, '\0') + char(4) + char(referenceSize);
        return bytes + BigEndian(objects_.size(), 8) + BigEndian(top, 8) + BigEndian(table, 8);
    }

private:
    struct Object {
        std::string head;
        std::vector<Ref> refs;
    };

    static std::string BigEndian(std::uint64_t value, std::size_t size)
    {
        std::string bytes;
        for (std::size_t i = size; i-- > 0;)
            bytes += static_cast<char>(value >> (8 * i));
        return bytes;
    }

    // A marker with its count: in the low nibble below 15, else as an 8-byte integer after it.
    static std::string Head(std::uint8_t marker, std::uint64_t count)
    {
        if (count < 15)
            return std::string(1, static_cast<char>(marker | count));
        return std::string{static_cast<char>(marker | 0x0F), '\x13'} + BigEndian(count, 8);
    }

    Ref Add(std::string head, std::vector<Ref> refs)
    {
        objects_.push_back({std::move(head), std::move(refs)});
        return objects_.size() - 1;
    }

    std::vector<Object> objects_;
};
