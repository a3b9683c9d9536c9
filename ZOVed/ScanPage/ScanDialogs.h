#pragma once
// The scan page's dialogs: modal, parented to the window that holds the page, each with the
// program's name as caption. Posted events keep being handled while one is open.
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

namespace ZOVed {

// The backup tool's error, in the engine's words.
void ShowBackupError(QWidget* parent, const QString& engineText);
// A scan that ended without records, or whose records could not be read.
void ShowScanError(QWidget* parent, const QString& text);
// The two questions below hold their dialog in `shown` while it is open, so that whoever asked
// can close it once the question no longer applies; a dialog closed so counts as Cancel.
// True when the user answers Yes to cancelling the running scan.
bool AskToCancelScan(QWidget* parent, QPointer<QDialog>& shown);
// True when the user answers Yes to terminating the running backup.
bool AskToTerminateBackup(QWidget* parent, QPointer<QDialog>& shown);
// A plain message with an OK button.
void ShowPlainMessage(QWidget* parent, const QString& text);

} // namespace ZOVed
