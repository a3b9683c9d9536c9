/*
 * Saves and loads a photo record as its media fields followed by its own fields. Load must read
 * fields in exactly the order Save writes them.
 */
#include "Corvane/Operation/Scan/Records/RI_Photo.h"

#include <utility>

#include "Corvane/Operation/Scan/Records/PersistentBufferReader.h"
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"

namespace Corvane {

void RI_Photo::Save(PersistentBufferWriter& writer) const
{
    SaveMediaFields(writer);
    writer.WriteI64(Modified);
    writer.WriteI32(Size);
    writer.WriteI32(Width);
    writer.WriteI32(Height);
    writer.WriteText(Uuid);
    writer.WriteText(DevThumbPath);
    writer.WriteWideText(ThumbPathFile);
}

bool RI_Photo::Load(PersistentBufferReader& reader)
{
    // Read into a fresh record so that a malformed one leaves this record as it was.
    RI_Photo loaded;
    // With every text empty, a record takes 48 bytes of media fields, plus 20 of numbers, plus 5,
    // 5 and 6 for the three texts, making EmptySerialisedSize 84.
    if (!loaded.LoadMediaFields(reader) || !reader.ReadI64(loaded.Modified) ||
        !reader.ReadI32(loaded.Size) || !reader.ReadI32(loaded.Width) ||
        !reader.ReadI32(loaded.Height) || !reader.ReadText(loaded.Uuid) ||
        !reader.ReadText(loaded.DevThumbPath) || !reader.ReadWideText(loaded.ThumbPathFile)) {
        return false;
    }
    *this = std::move(loaded);
    return true;
}

} // namespace Corvane
