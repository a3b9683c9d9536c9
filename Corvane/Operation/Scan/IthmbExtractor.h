#pragma once
// Cuts the device's thumbnail cache into bitmaps: one known cache file is copied from the device
// into the "Ithmb/" work folder, each frame that is not all zero becomes a 16-bit bitmap there,
// and each bitmap becomes a deleted record. Lives for one photo scan, on its thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Corvane/Operation/Scan/IthmbTable.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfoBase.h"

namespace Corvane {

class MediaInfoReader;
class MobileDevice;

class IthmbExtractor {
public:
    using Results = std::vector<std::unique_ptr<VozeradoInfoBase>>;

    // outDir ends with '/'; records are appended to *results. mediaInfo may be null: the
    // bitmaps are then recorded without a name and with the frame size. `stopped` is asked before
    // each frame (a dense cache holds tens of thousands): once it answers true, the extraction
    // ends; every frame recorded by then has its whole bitmap.
    IthmbExtractor(MobileDevice* device, std::u16string outDir, Results* results, MediaInfoReader* mediaInfo,
                   std::function<bool()> stopped);

    // Copies the first file of the device's thumbnail folder whose path holds a table entry's
    // name (letter case ignored) into outDir and takes that entry. False when the folder cannot
    // be listed or holds no such file; true once a file was found, whether the copy succeeded
    // or not.
    bool FetchIthmbFile();
    // Takes the table entry whose frames the cache files in outDir hold.
    void SelectEntry(const IthmbTableEntry& entry);

    // Every file in outDir, as listed before the first bitmap is written.
    void ExtractAll();
    // Writes outDir + "ithmb_<n>.bmp" for each frame n (counted from 1) that is not all zero and
    // records it. A frame is taken only with its identifier bytes; the first entry that the file
    // does not hold whole, or a stop, ends the extraction.
    void ExtractFile(const std::u16string& path);
    // Appends the record of a bitmap written at path, with the frame's identifier text.
    void AddFrameRecord(const std::u16string& path, const std::string& frameId);

private:
    // Bytes of one frame; 0 when no usable frame size is selected.
    std::uint32_t FrameBytes() const;

    MobileDevice* pDevice;
    std::string ithmbName;
    std::string ithmbFileId;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::u16string outDir;
    Results* pResults;
    MediaInfoReader* pMediaInfo;
    std::function<bool()> stopRequested;
};

} // namespace Corvane
