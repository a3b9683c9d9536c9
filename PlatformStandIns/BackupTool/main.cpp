// The stand-in of Apple's backup tool: "AppleMobileBackup.exe --pipe \\.\pipe\NAME". It finds
// the simulated devices in Devices/ beside itself, as in the Mobile Device Support folder.
#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/Platform/NamedPipe.h"
#include "PlatformStandIns/BackupTool/BackupToolSession.h"

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3 || std::string(argv[1]) != "--pipe") {
        std::cerr << "usage: AppleMobileBackup.exe --pipe \\\\.\\pipe\\NAME\n";
        return 2;
    }
    Corvane::NamedPipe pipe;
    if (!pipe.Connect(argv[2])) {
        std::cerr << "AppleMobileBackup: cannot connect to " << argv[2] << "\n";
        return 1;
    }
    const auto devicesDir = Corvane::ToSystemPath(Corvane::GetExeDir()) + "Devices";
    return StandIn::BackupToolSession(pipe, devicesDir).Run();
}
