#pragma once
// Copies the files behind the selected items into the folder the user chose. Nothing there is
// ever replaced: a name already taken, by the user's own file or by an earlier item of the same
// recovery, gets a numbered suffix ("IMG_0001 (2).JPG"). Names come from the device, so only
// their last component is used, with the characters a file name cannot hold replaced: no name
// can reach outside the chosen folder.
#include <QList>
#include <QString>
#include <QStringList>

namespace ZOVed {

struct RecoveryItem {
    QString source;      // the local file to copy; empty when the record has none
    QString deviceName;  // the name the device gave the item
};

struct RecoveryOutcome {
    int selected = 0;
    int copied = 0;
    QStringList failures;  // one line per item not copied: its name and why
};

// The device's name made safe as one file name inside a folder.
QString SafeFileName(const QString& deviceName);

// The n-th name to try for `fileName` (n from 1): the name itself, then "base (n).ext".
QString NumberedFileName(const QString& fileName, int n);

RecoveryOutcome RecoverInto(const QString& folder, const QList<RecoveryItem>& items);

// "Successful recovery." when every selected item was copied; otherwise how many were, and
// which were not.
QString RecoveryMessage(const RecoveryOutcome& outcome);

} // namespace ZOVed
