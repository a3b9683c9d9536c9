#pragma once
// Looks for a running program of the user's by the file name of its executable.
#include <QString>

namespace ZOVed {

// True when a process of the user's whose executable file name equals `name`, ignoring letter
// case, is running. With `kill`, the first such process is asked to close at once and is ended
// by force when it is still running a few seconds later; later ones are left alone. A process
// asked to close already counts as gone while it waits for its end, so it is found, and its
// user warned about it, once. Interface thread only.
bool util_FindProcessByName(const QString& name, bool kill);

} // namespace ZOVed
