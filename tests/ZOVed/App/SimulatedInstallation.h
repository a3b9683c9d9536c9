#pragma once
// A simulated Apple installation for the program's tests: laid out by scripts/make-sim-install in
// a temporary folder and named to the engine through CORVANE_REGISTRY. A device is plugged in by
// moving a finished device folder into the installation's Devices/ folder, and unplugged by
// moving it out again, as a user of the simulation does.
#include <QString>
#include <QTemporaryDir>

class SimulatedInstallation {
public:
    SimulatedInstallation();

    bool IsValid() const { return valid_; }
    QString DevicesFolder() const;

    // Plugs in a copy of the build's sample device as Devices/<folderName>; with a device name,
    // as another device of that name (its own UDID and serial number, scripts/copy-device).
    bool PlugSampleDevice(const QString& folderName, const QString& deviceName = {});
    bool Unplug(const QString& folderName);

private:
    QString Staging(const QString& folderName) const;

    QTemporaryDir folder_;
    bool valid_ = false;
};
