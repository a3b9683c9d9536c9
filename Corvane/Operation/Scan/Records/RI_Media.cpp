/*
 * Writes and reads a media record's fields: the base fields first, then the two reserved texts,
 * always in this order.
 */
#include "Corvane/Operation/Scan/Records/RI_Media.h"

#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"

namespace Corvane {

void RI_Media::SaveMediaFields(PersistentBufferWriter& writer) const
{
    SaveBaseFields(writer);
    writer.WriteWideText(MediaReserved1);
    writer.WriteWideText(MediaReserved2);
}

bool RI_Media::LoadMediaFields(PersistentBufferReader& reader)
{
    // The && stops at the first failed read, and the reserved texts are read only after the base
    // fields.
    return LoadBaseFields(reader) && reader.ReadWideText(MediaReserved1) &&
           reader.ReadWideText(MediaReserved2);
}

} // namespace Corvane
