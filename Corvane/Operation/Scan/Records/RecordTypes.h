#pragma once
// The small value types that travel with a scan request and with each recovery record. Their
// numeric values cross between the engine and the program, so they are fixed here once.
#include <cstdint>

namespace Corvane {

// Record class; stored in 16 bits wherever it is stored.
enum RI_CLASS : std::uint16_t {
    RI_CLASS_PHOTOS = 0,   // photos and videos; the only class that produces records
    RI_CLASS_MESSAGE = 1,
    RI_CLASS_CONTACT = 2,
    RI_CLASS_WHATSAPP = 3,
};

// Kind of a photo record: where the item was found.
enum RI_KIND : std::int32_t {
    RI_KIND_SAVED_TYPE_2 = 0,    // photo-library row of saved-asset type 2
    RI_KIND_SAVED_TYPE_3 = 1,    // photo-library row of saved-asset type 3
    RI_KIND_SAVED_TYPE_256 = 2,  // saved-asset type 256, or a device file the library does not list
    RI_KIND_ITHMB_FRAME = 3,     // bitmap cut from the thumbnail cache
    RI_KIND_OTHER = 4,           // anything else; the kind of a new record
};

// Bit indices of a record's flag word, for Flags_32Bits::Set and Test. The word values (masks)
// are 1 << index: RI_FLAG_DELETED is 0x1, RI_FLAG_VIDEO is 0x4.
enum RI_FLAG : std::uint32_t {
    RI_FLAG_DELETED = 0,  // found as deleted; the program marks it so
    RI_FLAG_VIDEO = 2,    // the item is a video
};

// Bit indices of a scan request's flag word. Masks: 0x1, 0x2, 0x4, 0x8, 0x10.
enum SCAN_FLAG : std::uint32_t {
    SCAN_FLAG_TRASH_STATE = 0,      // read the library's trashed state
    SCAN_FLAG_UNPACKED_BACKUP = 1,  // find backup files by path instead of through the manifest
    SCAN_FLAG_CAMERA_ROLL_DIR = 2,  // with the above: look below "CameraRollDomain\Media\"
    SCAN_FLAG_MOUNTED_FS = 3,       // device paths are prefixed and serve as local paths
    SCAN_FLAG_DEVICE_SWEEP = 4,     // sweep the device's media folders and its thumbnail cache
};

} // namespace Corvane
