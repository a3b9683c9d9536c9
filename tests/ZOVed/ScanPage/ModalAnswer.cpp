#include "tests/ZOVed/ScanPage/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

namespace ScanPageTesting {

namespace {

QString Caption(const QAbstractButton& button)
{
    return button.text().remove(u'&');
}

QList<QPointer<QTimer>>& ArmedPolls()
{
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

} // namespace

QPointer<QTimer> AnswerNextDialog(const QString& button, SeenDialog* seen)
{
    QTimer* poll = StartPoll();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        if (seen != nullptr) {
            seen->shown = true;
            QStringList words;
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    words << label->text();
                }
            }
            seen->words = words.join(u'\n');
        }
        for (QAbstractButton* candidate : dialog->findChildren<QAbstractButton*>()) {
            if (Caption(*candidate) == button) {
                poll->deleteLater();
                poll->stop();
                candidate->click();
                return;
            }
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
        if (owner != nullptr) {
            *owner = picker->parentWidget();
        }
        picker->setDirectory(folder);
        QMetaObject::invokeMethod(picker, "accept");
    });
    return poll;
}

void DisarmDialogAnswers()
{
    for (const QPointer<QTimer>& poll : ArmedPolls()) {
        delete poll.data();
    }
    ArmedPolls().clear();
}

} // namespace ScanPageTesting
