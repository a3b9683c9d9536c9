#pragma once
// Base of the record scanners: one scanner runs for one record class of one scan request and
// collects the records it finds. The scan driver publishes the running scanner to ScanControl so
// that a stop request can reach it; the scanner polls `stop` between its steps.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "Corvane/Operation/Scan/Records/Flags_32Bits.h"
#include "Corvane/Operation/Scan/Records/RecordTypes.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfoBase.h"

namespace Corvane {

class BackupManifest;
class MobileDevice;

class ScannerBase {
public:
    ScannerBase(const ScannerBase&) = delete;
    ScannerBase& operator=(const ScannerBase&) = delete;
    virtual ~ScannerBase();

    // Scans the device's backup (and, for photos, the device) with the request's flags. True
    // when the records in `results` are to be taken. The base form runs the steps every scanner
    // begins with: clears `stop` and `deviceLost`, keeps the flags and the device, looks up the
    // device's backup.
    virtual bool Scan(Flags_32Bits scanFlags, MobileDevice* device);

    const RI_CLASS riClass;
    // The records found, in the order found; the driver takes them when Scan returns true.
    std::vector<std::unique_ptr<VozeradoInfoBase>> results;
    Flags_32Bits flags;  // the request's flags; a scanner may change its own copy
    MobileDevice* pDevice = nullptr;
    BackupManifest* pBackup = nullptr;  // owned by the device
    std::unique_ptr<SQLite::Database> pDatabase;  // the scanner's in-memory database copy
    // Set by a stop request from another thread; polled by the scanner.
    std::atomic<bool> stop{false};
    // Set by a scanner whose device stopped answering before its steps on the device were done:
    // what it found there is incomplete.
    bool deviceLost = false;

protected:
    explicit ScannerBase(RI_CLASS scannerClass);

    // Opens the backup file stored under fileId directly in the backup folder (no two-character
    // sub-folder) into pDatabase. False when there is no backup or the copy fails.
    bool OpenBackupDatabase(const std::u16string& fileId);
};

} // namespace Corvane
