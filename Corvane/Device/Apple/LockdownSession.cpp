#include "Corvane/Device/Apple/LockdownSession.h"

#include "Corvane/Device/Apple/iTunesIntf/AppleApi.h"

namespace Corvane {

LockdownSession::~LockdownSession()
{
    if (started)
        AppleApi.AMDeviceStopSession(device);
    if (connected)
        AppleApi.AMDeviceDisconnect(device);
}

AppleCode LockdownSession::Open()
{
    AppleCode code = Connect();
    if (code != 0)
        return code;
    if (AppleApi.AMDeviceIsPaired(device) == 0)
        code = AppleApi.AMDevicePair(device);
    if (code == 0)
        code = AppleApi.AMDeviceValidatePairing(device);
    if (code == 0)
        code = StartSession();
    return code;
}

AppleCode LockdownSession::Start()
{
    const AppleCode code = Connect();
    return code != 0 ? code : StartSession();
}

AppleCode LockdownSession::Connect()
{
    const AppleCode code = AppleApi.AMDeviceConnect(device);
    connected = code == 0;
    return code;
}

AppleCode LockdownSession::StartSession()
{
    const AppleCode code = AppleApi.AMDeviceStartSession(device);
    started = code == 0;
    return code;
}

} // namespace Corvane
