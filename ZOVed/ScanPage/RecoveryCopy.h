#pragma once
// Copies the files behind the selected items into the folder the user chose. Nothing there is
// ever replaced: a name already taken, by the user's own file or by an earlier item of the same
// recovery, gets a numbered suffix ("IMG_0001 (2).JPG"; see ZOVed/ScanPage/RecoveryNames.h).
// Names come from the device and are made safe by the engine's file-name rule
// (Corvane/Common/FileNames.h), so every file lands directly inside the chosen folder. A
// thumbnail is saved as one, under the item's name marked as such and with the extension its
// bytes call for: "IMG_0003 (thumbnail).JPG".
#include <QList>
#include <QString>
#include <QStringList>

namespace ZOVed {

struct RecoveryItem {
    QString source;  // the local file to copy; empty when the record has none
    // The name the device gave the item, its code units exactly as the record holds them: a
    // leading U+FFFE must reach the file-name rule as it is, not be read as a byte-order mark.
    QString deviceName;
    bool thumbnail = false;  // the source is a small picture of the item, not the item itself
};

struct RecoveryOutcome {
    int selected = 0;
    int copied = 0;
    QStringList failures;  // one line per item not copied: its name and the system's reason
};

RecoveryOutcome RecoverInto(const QString& folder, const QList<RecoveryItem>& items);

// "Successful recovery." when every selected item was copied; otherwise how many were, and
// which were not.
QString RecoveryMessage(const RecoveryOutcome& outcome);

} // namespace ZOVed
