#pragma once
// One run of the stand-in backup tool on a connected pipe: reads the engine's request, writes
// the simulated device's backup below the request's root folder, and tells the engine how it
// goes with "AMSBackupPercentageKey" progress messages, an "errorCode" message or a closing
// message. Then it waits until the engine closes the pipe.
#include "Corvane/Common/Platform/NamedPipe.h"
#include "PlatformStandIns/BackupTool/SimulatedDeviceFolder.h"

#include <plist/plist.h>

#include <filesystem>
#include <string>

namespace StandIn {

class BackupToolSession {
public:
    BackupToolSession(Corvane::NamedPipe& pipe, std::filesystem::path devicesDir)
        : pipe_(pipe), devicesDir_(std::move(devicesDir))
    {
    }

    // The tool's exit code: 0 when the conversation ran its course.
    int Run();

private:
    void Backup(const SimulatedDeviceFolder& device, const std::string& rootDirectory);
    void ReportProgress(int percent);
    // Returns once the device's description is gone from its folder.
    void WaitForUnplug() const;
    // Sends a dictionary, as XML or, when the device asks for it, as a binary property list.
    // A pipe the engine has closed ends the tool.
    void Send(plist_t dict);
    void SendError(const std::string& text);
    void SendOversized();
    [[noreturn]] void WaitForCloseAndExit();

    Corvane::NamedPipe& pipe_;
    std::filesystem::path devicesDir_;
    BackupToolKnobs knobs_;
    std::filesystem::path deviceFolder_;  // the folder of the device being backed up
};

} // namespace StandIn
