/*
 * Builds a fake installation in a temporary folder and points the engine at its registry through
 * CORVANE_REGISTRY, and callers check IsValid before plugging. A device is prepared whole in
 * staging/ and then renamed into the Devices folder, and unplugging renames it back, so both moves
 * stay inside folder_.
 */
#include "tests/ZOVed/App/SimulatedInstallation.h"

#include "tests/Support/ProjectScript.h"
#include "tests/Support/SampleDeviceCopy.h"

#include <QDir>

SimulatedInstallation::SimulatedInstallation()
{
    // The conditions short-circuit: the script runs only in a valid folder, and staging/ is made
    // only once the installation exists.
    valid_ = folder_.isValid() &&
             RunProjectScript("make-sim-install", {"--libs", STANDINS_DIR, folder_.filePath("install")}) &&
             QDir().mkpath(folder_.filePath("staging"));
    if (valid_) {
        qputenv("CORVANE_REGISTRY", folder_.filePath("install/registry.reg").toLocal8Bit());
    }
}

QString SimulatedInstallation::DevicesFolder() const
{
    return folder_.filePath("install/Program Files/Common Files/Apple/Mobile Device Support/Devices");
}

QString SimulatedInstallation::Staging(const QString& folderName) const
{
    return folder_.filePath("staging/" + folderName);
}

bool SimulatedInstallation::PlugSampleDevice(const QString& folderName, const QString& deviceName)
{
    const QString staging = Staging(folderName);
    if (deviceName.isEmpty()) {
        CopySampleDevice(staging.toStdString());
    } else if (!RunProjectScript("copy-device", {"--name", deviceName, SAMPLE_DEVICE_DIR, staging})) {
        return false;
    }
    // Whole, at once: the device library never sees a half-copied device.
    return QDir().rename(staging, QDir(DevicesFolder()).filePath(folderName));
}

bool SimulatedInstallation::Unplug(const QString& folderName)
{
    return QDir().rename(QDir(DevicesFolder()).filePath(folderName), Staging(folderName));
}
