#pragma once
// The engine's work folders below the program folder. Every path uses '/' and a folder path
// ends with '/'. Nothing here checks the disk's answer: whoever writes into a folder meets
// the failure.
#include <string>

namespace Corvane {

class MobileDevice;

// program folder + "ProgramData/Backup/": the backup tool writes one folder per device here.
std::u16string GetBackupRootDir();
// program folder + "ProgramTemp/": everything a scan extracts; cleared at every engine start.
std::u16string GetTempRootDir();
// program folder + "ProgramTempCleared/": temporary roots of earlier runs, moved here at an
// engine start to be deleted while the engine goes on (TempRootClearing).
std::u16string GetClearedTempRootDir();

// "AMD" + the device's serial number, made safe for a folder name.
std::u16string GetDeviceDirName(const MobileDevice& device);
// temporary root + device folder name + "/".
std::u16string GetDeviceTempDir(const MobileDevice& device);

// The device's "Ithmb/" and "OtherPhotos/" folders, deleted with their contents and made again.
std::u16string PrepareIthmbDir(const MobileDevice& device);
std::u16string PrepareOtherPhotosDir(const MobileDevice& device);

// The device's "OtherPhotos/" + n + "_VideoThumb.jpg", n counting up from 0 for the life of
// the library. Called only from the scan thread.
std::u16string NextVideoThumbPath(const MobileDevice& device);

} // namespace Corvane
