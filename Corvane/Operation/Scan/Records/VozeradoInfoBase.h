#pragma once
// Base of the recovery records: one item a scan found. Records serialise themselves field by
// field, in declaration order, and read themselves back from the same layout; the engine writes
// them and the desktop program reads them, both from these classes.
#include <cstdint>
#include <string>

#include "Corvane/Operation/Scan/Records/Flags_32Bits.h"
#include "Corvane/Operation/Scan/Records/RecordTypes.h"

namespace Corvane {

class PersistentBufferReader;
class PersistentBufferWriter;

class VozeradoInfoBase {
public:
    virtual ~VozeradoInfoBase() = default;

    // Appends the record's serialised form.
    virtual void Save(PersistentBufferWriter& writer) const = 0;
    // Reads one serialised record, replacing every serialised field; false (record unchanged)
    // when the bytes end early or do not hold a well-formed record.
    [[nodiscard]] virtual bool Load(PersistentBufferReader& reader) = 0;

    RI_CLASS RiClass = RI_CLASS_PHOTOS;
    RI_KIND Kind = RI_KIND_OTHER;
    Flags_32Bits Flags;
    std::u16string DevFileName;  // the name under which the program recovers the item
    std::u16string DevPath;      // full path on the device
    std::u16string PathFile;     // local copy: extracted file, backup file or bitmap
    std::int64_t Created = 0;

protected:
    VozeradoInfoBase() = default;
    VozeradoInfoBase(const VozeradoInfoBase&) = default;
    VozeradoInfoBase(VozeradoInfoBase&&) = default;
    VozeradoInfoBase& operator=(const VozeradoInfoBase&) = default;
    VozeradoInfoBase& operator=(VozeradoInfoBase&&) = default;

    void SaveBaseFields(PersistentBufferWriter& writer) const;
    bool LoadBaseFields(PersistentBufferReader& reader);
};

} // namespace Corvane
