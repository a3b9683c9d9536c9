// The part of the thumbnail-cache extraction that reads the device: finding and copying the
// cache file.
#include "Corvane/Operation/Scan/IthmbExtractor.h"

#include <vector>

#include "Corvane/Common/FileNames.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Common/WindowsFileObj.h"
#include "Corvane/Device/Apple/AFCFileSystem.h"
#include "Corvane/Device/Apple/MobileDevice.h"

namespace Corvane {

bool IthmbExtractor::FetchIthmbFile()
{
    AFCFileSystem& afc = pDevice->GetFileSystem();
    std::vector<DEVICE_FILE_INFO> files;
    // Only plain files of the cache folder are listed; a listing failure gives false.
    if (!afc.GetItemsOfDir(kIthmbDeviceDir, LIST_FILES_ONLY, files)) {
        return false;
    }
    for (const auto& file : files) {
        // The device listing's order wins; for a file, the first table entry whose name its path
        // contains is taken.
        for (const auto& entry : g_IthmbTable) {
            if (!ContainsNoCase(file.path, entry.name)) {
                continue;
            }
            const std::u16string local = outDir + SafeFileName(Utf8ToWide(file.name));
            // Removes any earlier copy so that a failed copy leaves no older file to be cut into
            // frames.
            WindowsFileObj(local).Delete();
            // The copy's result is not checked; the entry is selected and true returned
            // regardless.
            afc.CopyToLocal(local, file.path);
            SelectEntry(entry);
            return true;
        }
    }
    return false;
}

} // namespace Corvane
