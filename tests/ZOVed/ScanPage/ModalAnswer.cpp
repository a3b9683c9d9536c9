/*
 * Answers modal dialogs from 10 ms timers parented to qApp, which keep firing inside a dialog's
 * own modal loop on the interface thread. Each tick looks at the active modal widget, notes its
 * text or pictures into the caller's Seen struct, and then presses a button or accepts the picker.
 * Every timer is recorded in ArmedPolls so DisarmDialogAnswers can delete those still waiting. A
 * poll that has answered stops itself and is deleted later, which leaves a null QPointer in the
 * list.
 */
#include "tests/ZOVed/ScanPage/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace ScanPageTesting {

namespace {

QString Caption(const QAbstractButton& button)
{
    // Mnemonic ampersands are dropped, so "&Yes" matches the caption "Yes".
    return button.text().remove(u'&');
}

QList<QPointer<QTimer>>& ArmedPolls()
{
    // A QPointer becomes null once its poll has deleted itself, so the list never holds a dangling
    // timer.
    static QList<QPointer<QTimer>> polls;
    return polls;
}

QTimer* StartPoll()
{
    auto* poll = new QTimer(qApp);
    ArmedPolls().append(poll);
    poll->setInterval(10);
    poll->start();
    return poll;
}

QString Words(const QWidget& dialog)
{
    QStringList words;
    // Searches all descendants; empty labels are skipped, so the joined text has no blank lines.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            words << label->text();
        }
    }
    return words.join(u'\n');
}

QAbstractButton* FindButton(const QWidget& dialog, const QString& caption)
{
    // The first match in findChildren order wins.
    for (QAbstractButton* candidate : dialog.findChildren<QAbstractButton*>()) {
        if (Caption(*candidate) == caption) {
            return candidate;
        }
    }
    return nullptr;
}

bool OffersNewFolder(const QFileDialog& picker)
{
    for (const QToolButton* button : picker.findChildren<QToolButton*>()) {
        // The button is found by its tooltip and must be visible and enabled, so a hidden or
        // disabled one does not count as offered.
        if (button->toolTip() == "Create New Folder" && button->isVisible() && button->isEnabled()) {
            return true;
        }
    }
    return false;
}

} // namespace

QPointer<QTimer> AnswerNextDialog(const QString& button, SeenDialog* seen)
{
    QTimer* poll = StartPoll();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Nothing modal yet, or not yet shown: the check repeats on the next tick.
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        if (seen != nullptr) {
            seen->shown = true;
            seen->words = Words(*dialog);
        }
        // Until the button exists, the poll keeps ticking, so words always hold the latest text.
        if (QAbstractButton* answer = FindButton(*dialog, button)) {
            if (seen != nullptr) {
                seen->picture = dialog->grab().toImage();
            }
            // The poll stops before the click, because the click may open a nested modal loop in
            // which the timer would fire again and answer twice. Deletion is deferred, so poll
            // stays valid for the rest of this lambda.
            poll->deleteLater();
            poll->stop();
            answer->click();
        }
    });
    return poll;
}

QPointer<QTimer> AnswerFolderPicker(const QString& folder, QPointer<QWidget>* owner)
{
    QTimer* poll = StartPoll();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, folder, owner] {
        auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (picker == nullptr || !picker->isVisible()) {
            return;
        }
        poll->deleteLater();
        poll->stop();
        // The owner is captured before accept, while the picker is still open.
        if (owner != nullptr) {
            *owner = picker->parentWidget();
        }
        picker->setDirectory(folder);
        // accept is called through the meta-object, by slot name.
        QMetaObject::invokeMethod(picker, "accept");
    });
    return poll;
}

QPointer<QTimer> TypeIntoFolderPicker(const QString& typed, SeenPicker* seen)
{
    QTimer* poll = StartPoll();
    // Shared among the lambda's copies, so the picker found in the first phase is seen on later
    // ticks; the QPointer becomes null if the picker is destroyed.
    auto picker = std::make_shared<QPointer<QFileDialog>>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, typed, seen, picker] {
        QWidget* modal = QApplication::activeModalWidget();
        // First phase: waits for a visible file dialog, records it and types the text in.
        if (!seen->shown) {
            auto* opened = qobject_cast<QFileDialog*>(modal);
            if (opened == nullptr || !opened->isVisible()) {
                return;
            }
            *picker = opened;
            seen->shown = true;
            seen->openedIn = opened->directory().absolutePath();
            seen->offersNewFolder = OffersNewFolder(*opened);
            seen->picture = opened->grab().toImage();
            // Looks the name field up by object name, then types the folder into it.
            opened->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            // Chosen from a call of its own, so that this poll goes on answering the picker's
            // questions while the choice waits for them.
            QTimer::singleShot(0, opened, [opened, seen] {
                QMetaObject::invokeMethod(opened, "accept");
                // Still visible after accept means the choice was refused; leftOpen notes it and
                // the picker is cancelled.
                if (opened->isVisible()) {
                    seen->leftOpen = true;
                    opened->reject();
                }
            });
            return;
        }
        // Second phase ends once the picker is gone or hidden.
        if (picker->isNull() || !(*picker)->isVisible()) {
            poll->deleteLater();
            poll->stop();
            return;
        }
        // Only a visible modal whose parent is the picker is answered as the picker's question;
        // anything else waits for the next tick.
        if (modal == nullptr || modal == *picker || modal->parentWidget() != *picker || !modal->isVisible()) {
            return;
        }
        if (seen->messages.isEmpty()) {
            // Only the first question is pictured; later questions add their words alone.
            seen->questionPicture = modal->grab().toImage();
        }
        seen->messages << Words(*modal);
        // "Yes" is tried before "OK"; a question with neither button is left open and polled
        // again.
        for (const char* caption : {"Yes", "OK"}) {
            if (QAbstractButton* answer = FindButton(*modal, caption)) {
                answer->click();
                return;
            }
        }
    });
    return poll;
}

void DisarmDialogAnswers()
{
    for (const QPointer<QTimer>& poll : ArmedPolls()) {
        // data() is null for polls that already answered, and deleting null does nothing; deleting
        // a live timer also stops it.
        delete poll.data();
    }
    ArmedPolls().clear();
}

} // namespace ScanPageTesting
