#pragma once
// Opening a file to read only when it is a regular file: a FIFO, a device or a socket that
// bears a picture's name would block the reader or never end.
#include <QFile>
#include <QString>

namespace ZOVed {

// Opens `file` read-only on `path` (links followed) when that is a regular file; false, with
// `file` closed, otherwise. Opening never waits, not even for a FIFO without a writer.
bool OpenRegularFile(const QString& path, QFile& file);

} // namespace ZOVed
