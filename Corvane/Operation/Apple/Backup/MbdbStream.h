#pragma once
// A read cursor over the bytes of a Manifest.mbdb file. The file comes from a backup folder and is
// not trusted: every read is checked against what remains, and a read that does not fit takes
// nothing, leaves its target unchanged and moves the cursor to the end, so that a file cut inside
// a record ends the reading at the next check.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Corvane {

class MbdbStream {
public:
    explicit MbdbStream(std::string_view bytes);

    bool AtEnd() const;

    // A view of the next `count` bytes; false (view unchanged) when fewer remain.
    bool ReadBytes(std::size_t count, std::string_view& bytes);

    // A big-endian unsigned number; false (value unchanged) when the file ends first.
    template <typename Number>
    bool ReadBigEndian(Number& value)
    {
        static_assert(std::is_unsigned_v<Number>);
        std::string_view raw;
        if (!ReadBytes(sizeof(Number), raw))
            return false;
        Number result = 0;
        for (char byte : raw)
            result = static_cast<Number>((std::uint64_t{result} << 8) | static_cast<std::uint8_t>(byte));
        value = result;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

} // namespace Corvane
