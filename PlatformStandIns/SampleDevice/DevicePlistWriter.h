#pragma once
// device.plist of the sample device: its UDID, connection and the lockdown values it answers.
#include <filesystem>

namespace StandIn {

// Throws std::runtime_error when the file cannot be written.
void WriteSampleDevicePlist(const std::filesystem::path& path);

} // namespace StandIn
