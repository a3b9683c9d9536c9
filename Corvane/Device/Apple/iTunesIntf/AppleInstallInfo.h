#pragma once
// Where Apple's device-support software is installed, as its registry entries tell.
#include <string>

namespace Corvane {

// Process-wide, empty until ReadAppleInstallInfo fills it. Each folder is kept exactly as the
// registry holds it and is used as a prefix: a file name is appended directly.
struct AppleInstallInfo {
    static inline std::u16string mobileDeviceSupportDir; // iTunesMobileDevice.dll, AirTrafficHost.dll, AppleMobileBackup.exe
    static inline std::u16string appSupportDir;          // CoreFoundation.dll
    static inline std::u16string iTunesDir;
};

// Reads the three install folders, requires the iTunes music folder and a readable iTunes
// "Version", then puts the three folders in front of PATH. Stops at the first failure.
bool ReadAppleInstallInfo();

// True when the user's iTunes music folder exists: "Documents" in the documents folder
// replaced by "Music\iTunes", or else the documents folder + "\My Music\iTunes".
bool FindITunesMusicDir();

// Sets PATH to "<appSupportDir>;<mobileDeviceSupportDir>;<iTunesDir>;<old PATH>", whole
// whatever its length.
void ExtendPathWithAppleDirs();

} // namespace Corvane
