#pragma once
// Every serialised field of a record as one comparable tuple, so tests compare whole records.
#include <tuple>

#include "Corvane/Operation/Scan/Records/RI_Photo.h"

namespace Corvane::Testing {

inline auto SerialisedFields(const RI_Photo& r)
{
    return std::tie(r.RiClass, r.Kind, r.Flags.bits, r.DevFileName, r.DevPath, r.PathFile,
                    r.Created, r.MediaReserved1, r.MediaReserved2, r.Modified, r.Size, r.Width,
                    r.Height, r.Uuid, r.DevThumbPath, r.ThumbPathFile);
}

} // namespace Corvane::Testing
