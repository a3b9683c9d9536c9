#pragma once
// The folder picker of "Recover". It is Qt's own dialog rather than the desktop's, so that it
// always offers "Create New Folder"; it opens in the user's Pictures folder (the home folder when
// there is none), not in the current folder, which the engine makes its own working folder. A
// folder typed in that does not exist yet is offered to be made, instead of being refused.
#include <QString>

class QWidget;

namespace ZOVed {

// The folder chosen; empty when the picker was cancelled. The picker is modal: owned by `owner` it
// stays above it, where a picker without an owner may open behind the window and leave every
// further press of "Recover" unanswered.
QString PickRecoveryFolder(QWidget* owner);

} // namespace ZOVed
