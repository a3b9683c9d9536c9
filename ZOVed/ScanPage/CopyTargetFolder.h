#pragma once
// The folder recovered items are copied into, held open while they are. Files are made in it
// with the system's own calls, so that a failure carries the reason of the very call that
// failed: Qt's copy reports "Unknown error" when a write gets part of its bytes onto a disk that
// then fills.
#include <QString>

#include <string>

#include "Corvane/Common/UniqueFd.h"

namespace ZOVed {

enum class NewFileCopy {
    Copied,
    NameTaken,  // an entry of that name is there already, of any kind, a dangling link included
    Failed,
};

class CopyTargetFolder {
public:
    explicit CopyTargetFolder(const QString& path);

    // Copies `source` into a new file `name` directly inside the folder. Never replaces an entry
    // and never follows one. On failure `reason` holds the system's word for what failed, and no
    // part of the new file stays behind.
    NewFileCopy CopyIn(const QString& source, const std::u16string& name, QString& reason) const;

private:
    Corvane::UniqueFd folder_;
    QString openError_;  // why the folder could not be opened; empty when it is open
};

} // namespace ZOVed
