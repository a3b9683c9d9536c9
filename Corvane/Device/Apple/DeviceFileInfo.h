#pragma once
// One file or folder on a device, as the AFC file service describes it.
#include <cstdint>
#include <string>

namespace Corvane {

class PersistentBufferWriter;

enum DEVICE_FILE_TYPE : std::int32_t {
    DFT_REGULAR = 1,
    DFT_DIRECTORY = 2,  // a folder, or a link that opens as one (isDirLink 1)
    DFT_BLOCK_DEVICE = 3,
    DFT_CHAR_DEVICE = 4,
    DFT_FIFO = 5,
    DFT_SYMLINK = 6,    // a link that does not open as a folder
    DFT_IFMT = 7,
    DFT_SOCKET = 8,
    DFT_UNKNOWN = 9,
};

enum DIR_LIST_FILTER : std::int32_t {
    LIST_ALL = 0,
    LIST_FILES_ONLY = 1,
    LIST_DIRS_ONLY = 2,
};

// The field order and the four reserved texts follow the serialised folder listing.
struct DEVICE_FILE_INFO {
    std::uint32_t size = 0;
    std::uint32_t mtime = 0;
    std::uint32_t birthtime = 0;
    std::string reserved1;
    std::string path;  // full device path, normalised
    std::string name;  // last segment of path
    std::string reserved2;
    std::string reserved3;
    std::string reserved4;
    DEVICE_FILE_TYPE type = DEVICE_FILE_TYPE{};
    std::uint8_t isDirLink = 0;

    // Writes the entry as the program receives it in a folder listing (DeviceDirItemsBuffer.h).
    void Save(PersistentBufferWriter& writer) const;
};

// The file type named by an "st_ifmt" text; DFT_SYMLINK for "S_IFLNK", which the caller refines.
DEVICE_FILE_TYPE DeviceFileTypeFromIfmt(const std::string& ifmt);

// True when a listing with this filter keeps an entry of this type.
bool FilterAdmits(DIR_LIST_FILTER filter, DEVICE_FILE_TYPE type);

} // namespace Corvane
