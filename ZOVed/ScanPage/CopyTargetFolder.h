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

// `path` opened for reading, to be offered to CopyIn under one name after another; not valid,
// with `reason` set, when it cannot be opened.
Corvane::UniqueFd OpenCopySource(const QString& path, QString& reason);

class CopyTargetFolder {
public:
    explicit CopyTargetFolder(const QString& path);

    // Copies the rest of the open file `source` into a new file `name` directly inside the
    // folder; nothing is read from `source` when the name is taken. Never replaces an entry and
    // never follows one. On failure `reason` holds the system's word for what failed, and no part
    // of the new file stays behind.
    NewFileCopy CopyIn(int source, const std::u16string& name, QString& reason) const;

private:
    Corvane::UniqueFd folder_;
    QString openError_;  // why the folder could not be opened; empty when it is open
};

} // namespace ZOVed
