/*
 * Writes and reads the fields every record shares, in one fixed order: class, kind, flags, three
 * wide texts and the creation time.
 */
#include "Corvane/Operation/Scan/Records/VozeradoInfoBase.h"

#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"

namespace Corvane {

void VozeradoInfoBase::SaveBaseFields(PersistentBufferWriter& writer) const
{
    writer.WriteU16(RiClass);
    writer.WriteI32(Kind);
    writer.WriteU32(Flags.bits);
    writer.WriteWideText(DevFileName);
    writer.WriteWideText(DevPath);
    writer.WriteWideText(PathFile);
    // With empty texts this part is 2 + 4 + 4 + 3 × 6 + 8 = 36 bytes.
    writer.WriteI64(Created);
}

bool VozeradoInfoBase::LoadBaseFields(PersistentBufferReader& reader)
{
    std::uint16_t riClass = 0;
    std::int32_t kind = 0;
    // Flags and the texts are read straight into the record, so a failure partway through may
    // leave them changed.
    if (!reader.ReadU16(riClass) || !reader.ReadI32(kind) || !reader.ReadU32(Flags.bits) ||
        !reader.ReadWideText(DevFileName) || !reader.ReadWideText(DevPath) ||
        !reader.ReadWideText(PathFile) || !reader.ReadI64(Created)) {
        return false;
    }
    // Class and kind are set only after every read has succeeded.
    RiClass = static_cast<RI_CLASS>(riClass);
    Kind = static_cast<RI_KIND>(kind);
    return true;
}

} // namespace Corvane
