#pragma once
// Answers the next modal dialog as a user would: waits (on the interface thread's own loop) for
// it to open, notes what it says, and presses the button with the given caption.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace ScanPageTesting {

struct SeenDialog {
    bool shown = false;
    QString words;  // every label's text, joined by newlines
    QImage picture;  // the dialog as it was answered
};

struct SeenPicker {
    bool shown = false;
    QString openedIn;             // the folder it showed first
    bool offersNewFolder = false; // a "Create New Folder" button that can be pressed
    QStringList messages;         // the words of each message it showed over itself
    bool leftOpen = false;        // it was still open after the typed folder was chosen
    QImage picture;               // the picker as it opened
    QImage questionPicture;       // its first message, as it was answered
};

// Arms the answer; call it before the code that opens the dialog. The returned poll ends itself
// once it has answered; delete it to disarm an answer that was not needed.
QPointer<QTimer> AnswerNextDialog(const QString& button, SeenDialog* seen = nullptr);
// Answers the next folder picker with this folder, noting the window that owns the picker.
QPointer<QTimer> AnswerFolderPicker(const QString& folder, QPointer<QWidget>* owner = nullptr);
// Answers the next folder picker by typing `typed` into its name field and choosing it. A
// question the picker asks is answered "Yes"; a picker still open afterwards is a dead end, and
// is cancelled as a user who cannot go on would cancel it.
QPointer<QTimer> TypeIntoFolderPicker(const QString& typed, SeenPicker* seen);
// Disarms every answer not given yet; a test that ended early leaves none to note into its
// finished SeenDialog.
void DisarmDialogAnswers();

} // namespace ScanPageTesting
