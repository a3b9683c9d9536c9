/*
 * Run reads one message, parses it, finds the simulated device by its udid and copies that
 * device's knobs. It then either sends an error or runs Backup, and every path through Run ends in
 * WaitForCloseAndExit. During Backup, the writer calls ReportProgress at each percentage; there
 * the knobs can kill the tool, stall it, pause until the device description disappears, or slow
 * each step. Send ends the process when a write to the pipe fails.
 */
#include "PlatformStandIns/BackupTool/BackupToolSession.h"

#include "PlatformStandIns/BackupTool/BackupToolRequest.h"
#include "PlatformStandIns/BackupWriter/BackupWriter.h"
#include "PlatformStandIns/BackupWriter/DeviceFolderLayout.h"
#include "PlatformStandIns/BackupWriter/PlistHandle.h"
#include "PlatformStandIns/PlistBytes.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>
#include <utility>

namespace StandIn {

namespace {

// The tool ended on its own at a device's request, without a closing message.
constexpr int kDiedOnPurpose = 3;

// The error text of a backup that failed. A device that went away is named in words, as Apple's
// tool names it: the files of the simulation are nothing the user knows of.
std::string FailureText(const SimulatedDeviceFolder& device, const BackupWriteResult& result)
{
    // A failed exists check counts as a missing file. So only a DeviceUnreadable result whose
    // device description is gone is reported as a disconnect.
    std::error_code error;
    if (result.status != BackupWriteStatus::DeviceUnreadable ||
        std::filesystem::exists(device.folder / DeviceFolderLayout::kDevicePlist, error)) {
        return result.message;
    }
    return "The device \"" + device.name + "\" was disconnected during the backup.";
}

} // namespace

int BackupToolSession::Run()
{
    const auto message = pipe_.ReadMessage();
    if (message.status != Corvane::NamedPipe::ReadStatus::Message) {
        // The first read brought no message, so the tool gives up without writing anything to the
        // pipe.
        std::cerr << "AppleMobileBackup: no request on the pipe\n";
        return 1;
    }
    const auto request = ParseBackupToolRequest(message.text);
    if (!request) {
        SendError("unknown request");
        // WaitForCloseAndExit never returns, so request holds a value below this point.
        WaitForCloseAndExit();
    }
    const auto device = FindSimulatedDevice(devicesDir_, request->udid);
    if (!device) {
        SendError("no device " + request->udid);
        WaitForCloseAndExit();
    }
    // The knobs are copied so that ReportProgress can clear awaitUnplug after its first use.
    knobs_ = device->knobs;
    if (knobs_.errorCode) {
        SendError(*knobs_.errorCode);
    } else if (request->kind == BackupToolRequest::Kind::Restore) {
        SendError("restoring a simulated device is not supported");
    } else {
        Backup(*device, request->rootDirectory);
    }
    WaitForCloseAndExit();
}

void BackupToolSession::Backup(const SimulatedDeviceFolder& device, const std::string& rootDirectory)
{
    deviceFolder_ = device.folder;
    BackupWriter writer([this](int percent) { ReportProgress(percent); });
    const auto result = writer.Write({device.folder, rootDirectory, device.productVersion});
    if (!result.Ok()) {
        SendError(FailureText(device, result));
        return;
    }
    // Each oversized reply is sent before the closing message, so the engine meets messages longer
    // than kMaxMessageLength before it sees the result.
    for (int sent = 0; sent < knobs_.oversizedReplies; ++sent) {
        SendOversized();
    }
    Corvane::PlistOwner closing(plist_new_dict());
    SetString(closing.get(), "AMSBackupResultKey", "Completed");
    Send(closing.get());
}

void BackupToolSession::ReportProgress(int percent)
{
    // Dying is checked before stalling. With both knobs at 50, the first report of 50 or more
    // exits with code 3 and never stalls.
    if (knobs_.dieAtPercent && percent >= *knobs_.dieAtPercent) {
        // _Exit ends the process without running exit handlers or flushing streams, and no closing
        // message is sent.
        std::_Exit(kDiedOnPurpose);
    }
    if (knobs_.stallAtPercent && percent >= *knobs_.stallAtPercent) {
        WaitForCloseAndExit();
    }
    Corvane::PlistOwner progress(plist_new_dict());
    SetItem(progress.get(), "AMSBackupPercentageKey",
            Corvane::PlistOwner(plist_new_uint(static_cast<std::uint64_t>(percent))));
    Send(progress.get());
    // std::exchange clears the flag, so the unplug wait happens once, right after the first
    // progress message is sent.
    if (std::exchange(knobs_.awaitUnplug, false)) {
        WaitForUnplug();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(knobs_.stepMillis));
}

void BackupToolSession::WaitForUnplug() const
{
    std::error_code error;
    // A failed existence check counts as gone and ends the wait.
    while (std::filesystem::exists(deviceFolder_ / DeviceFolderLayout::kDevicePlist, error)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void BackupToolSession::Send(plist_t dict)
{
    const std::string body = knobs_.binaryReply ? StandIn::PlistToBinary(dict) : StandIn::PlistToXml(dict);
    if (!pipe_.WriteMessage(body)) {
        std::exit(0);
    }
}

void BackupToolSession::SendError(const std::string& text)
{
    Corvane::PlistOwner error(plist_new_dict());
    SetString(error.get(), "errorCode", text);
    Send(error.get());
}

void BackupToolSession::SendOversized()
{
    // A well-formed property list, padded with blanks: only its length makes it unacceptable.
    Corvane::PlistOwner padded(plist_new_dict());
    SetString(padded.get(), "AMSBackupPaddingKey", "");
    std::string body = StandIn::PlistToXml(padded.get());
    // Padding to kMaxMessageLength + 1 bytes gives the shortest length over the limit. The blanks
    // follow the end of the XML document.
    body.resize(Corvane::NamedPipe::kMaxMessageLength + 1, ' ');
    if (!pipe_.WriteMessage(body)) {
        std::exit(0);
    }
}

void BackupToolSession::WaitForCloseAndExit()
{
    // Messages the engine sends after the exchange are read and dropped until the pipe reports
    // Closed.
    while (pipe_.ReadMessage().status != Corvane::NamedPipe::ReadStatus::Closed) {
    }
    std::exit(0);
}

} // namespace StandIn
