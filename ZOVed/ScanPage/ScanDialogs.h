#pragma once
// The scan page's dialogs: modal, parented to the window that holds the page, each with the
// program's name as caption. Posted events keep being handled while one is open.
#include <QString>

class QWidget;

namespace ZOVed {

// The backup tool's error, in the engine's words.
void ShowBackupError(QWidget* parent, const QString& engineText);
// A scan that ended without records, or whose records could not be read.
void ShowScanError(QWidget* parent, const QString& text);
// True when the user answers Yes to cancelling the running scan.
bool AskToCancelScan(QWidget* parent);
// True when the user answers Yes to terminating the running backup.
bool AskToTerminateBackup(QWidget* parent);
// A plain message with an OK button.
void ShowPlainMessage(QWidget* parent, const QString& text);

} // namespace ZOVed
