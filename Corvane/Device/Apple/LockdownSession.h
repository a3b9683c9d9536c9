#pragma once
// A device's lockdown connection and the session on it, held for a scope: whatever was opened is
// ended when the holder goes (the session first, then the connection), on every path out.
#include "Corvane/Device/Apple/iTunesIntf/AppleTypes.h"

namespace Corvane {

class LockdownSession {
public:
    // The device reference is neither retained nor released here.
    explicit LockdownSession(AMDeviceRef amDevice) : device(amDevice) {}
    ~LockdownSession();
    LockdownSession(const LockdownSession&) = delete;
    LockdownSession& operator=(const LockdownSession&) = delete;

    // Connects, pairs when the device is not paired yet, validates the pairing and starts the
    // session. 0, or the first failing code.
    AppleCode Open();
    // Connects and starts the session without touching the pairing. 0, or the first failing code.
    AppleCode Start();

private:
    AppleCode Connect();
    AppleCode StartSession();

    AMDeviceRef device;
    bool connected = false;
    bool started = false;
};

} // namespace Corvane
