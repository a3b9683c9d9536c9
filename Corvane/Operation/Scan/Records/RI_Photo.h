#pragma once
// A photo or video record: the one concrete record class; every record of a scan is one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Corvane/Operation/Scan/Records/RI_Media.h"

namespace Corvane {

class RI_Photo final : public RI_Media {
public:
    // Serialised size of a record whose texts are all empty: the smallest a record can be.
    static constexpr std::size_t EmptySerialisedSize = 84;

    void Save(PersistentBufferWriter& writer) const override;
    [[nodiscard]] bool Load(PersistentBufferReader& reader) override;

    std::int64_t Modified = 0;
    std::int32_t Size = 0;    // bytes
    std::int32_t Width = 0;   // pixels
    std::int32_t Height = 0;  // pixels
    std::string Uuid;          // library asset identifier without '-', or a cache frame's id
    std::string DevThumbPath;  // UTF-8 device path of the library's thumbnail
    std::u16string ThumbPathFile;  // local picture that stands for the item (the alternate picture)
};

} // namespace Corvane
