#pragma once
// Answers the program's task dialogs as a user would: while it lives, every task dialog that
// opens modally is noted (title and text) and closed with the button of the given caption. The
// dialogs run their own modal loops, so the answer comes from a timer of this object.
#include "ZOVed/App/TTaskDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class TaskDialogAnswerer : public QObject {
public:
    explicit TaskDialogAnswerer(const QString& buttonCaption) : caption_(buttonCaption)
    {
        connect(&poll_, &QTimer::timeout, this, &TaskDialogAnswerer::Answer);
        poll_.start(20);
    }

    QStringList titles;
    QStringList texts;

private:
    void Answer()
    {
        auto* dialog = qobject_cast<ZOVed::TTaskDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == caption_) {
                titles << dialog->Title();
                texts << dialog->Text();
                button->click();
                return;
            }
        }
    }

    QString caption_;
    QTimer poll_;
};
