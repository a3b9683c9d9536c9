#pragma once
// A media record: adds two reserved texts that every producer leaves empty but that keep their
// place in the serialised form.
#include <string>

#include "Corvane/Operation/Scan/Records/VozeradoInfoBase.h"

namespace Corvane {

class RI_Media : public VozeradoInfoBase {
public:
    std::u16string MediaReserved1;
    std::u16string MediaReserved2;

protected:
    RI_Media() = default;

    void SaveMediaFields(PersistentBufferWriter& writer) const;
    bool LoadMediaFields(PersistentBufferReader& reader);
};

} // namespace Corvane
