#pragma once
// Names inside a simulated device folder: the device's lockdown values in device.plist, its
// media file system (what AFC shows) under Media/, and files only a backup holds under
// Domains/<domain>/.
namespace StandIn::DeviceFolderLayout {

inline constexpr const char* kDevicePlist = "device.plist";
inline constexpr const char* kMediaDir = "Media";
inline constexpr const char* kDomainsDir = "Domains";

inline constexpr const char* kUdidKey = "UDID";
inline constexpr const char* kInterfaceTypeKey = "InterfaceType";
inline constexpr const char* kPairedKey = "Paired";
inline constexpr const char* kValuesKey = "Values";
inline constexpr const char* kResultsKey = "Results";

// The camera roll's folders of the media file system; a backup holds them in this domain
// under "Media/".
inline constexpr const char* kCameraRollDomain = "CameraRollDomain";
inline constexpr const char* kCameraRollFolders[] = {"DCIM", "PhotoData"};

} // namespace StandIn::DeviceFolderLayout
