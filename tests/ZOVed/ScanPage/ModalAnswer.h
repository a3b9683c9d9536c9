#pragma once
// Answers the next modal dialog as a user would: waits (on the interface thread's own loop) for
// it to open, notes what it says, and presses the button with the given caption.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace ScanPageTesting {

struct SeenDialog {
    bool shown = false;
    QString words;  // every label's text, joined by newlines
};

// Arms the answer; call it before the code that opens the dialog. The returned poll ends itself
// once it has answered; delete it to disarm an answer that was not needed.
QPointer<QTimer> AnswerNextDialog(const QString& button, SeenDialog* seen = nullptr);
// Answers the next folder picker with this folder, noting the window that owns the picker.
QPointer<QTimer> AnswerFolderPicker(const QString& folder, QPointer<QWidget>* owner = nullptr);
// Disarms every answer not given yet; a test that ended early leaves none to note into its
// finished SeenDialog.
void DisarmDialogAnswers();

} // namespace ScanPageTesting
