/*
 * Maps a record class to a freshly made scanner of that class. The caller owns the result. A value
 * that matches no case leaves the switch and yields null.
 */
#include "Corvane/Operation/Scan/CreateScanner.h"

#include "Corvane/Operation/Scan/ScanContact.h"
#include "Corvane/Operation/Scan/ScanMessage.h"
#include "Corvane/Operation/Scan/ScanPhotos.h"
#include "Corvane/Operation/Scan/ScanWhatsApp.h"

namespace Corvane {

std::unique_ptr<ScannerBase> CreateScanner(RI_CLASS riClass)
{
    switch (riClass) {
    case RI_CLASS_PHOTOS:
        return std::make_unique<ScanPhotos>();
    case RI_CLASS_MESSAGE:
        return std::make_unique<ScanMessage>();
    case RI_CLASS_CONTACT:
        return std::make_unique<ScanContact>();
    case RI_CLASS_WHATSAPP:
        return std::make_unique<ScanWhatsApp>();
    }
    // Reached only by a value outside the four cases.
    return nullptr;
}

} // namespace Corvane
