/*
 * Builds each scan-page dialog from one description of icon, title and body, and runs it through a
 * single modal helper. The three messages offer only OK. The two questions offer Yes and Cancel
 * and report true only for Yes, so any other way of closing counts as No.
 */
#include "ZOVed/ScanPage/ScanDialogs.h"

#include "ZOVed/App/TTaskDialog.h"

namespace ZOVed {

namespace {

struct DialogWords {
    TTaskDialog::TaskIcon icon;
    QString title;
    QString text;
};

// The dialog shows rich text: words from the engine or from file names are shown as they are.
QString AsShown(const QString& plain)
{
    // Escaping comes first and the <br> breaks are added after, so the breaks are not escaped
    // themselves: "a<b\nc" becomes "a&lt;b<br>c".
    return plain.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

int ShowModally(QWidget* parent, const DialogWords& words, bool yesOrCancel, QPointer<QDialog>* shown = nullptr)
{
    TTaskDialog dialog(parent);
    // The caller's QPointer follows this stack dialog. Once Execute returns and the dialog is
    // destroyed, it reads null again, so the pointer never dangles after the call.
    if (shown != nullptr) {
        *shown = &dialog;
    }
    dialog.SetCaption(QStringLiteral("Sorbel zUdodu Vozerado"));
    dialog.SetIcon(words.icon);
    dialog.SetTitle(words.title);
    dialog.SetText(AsShown(words.text));
    if (yesOrCancel) {
        dialog.AddCustomButton(QStringLiteral("Yes"), mrYes, false);
        dialog.AddCustomButton(QStringLiteral("Cancel"), mrCancel, true);
    } else {
        dialog.AddCommonButton(TTaskDialog::CommonButton::Ok);
    }
    return dialog.Execute();
}

} // namespace

void ShowBackupError(QWidget* parent, const QString& engineText)
{
    ShowModally(parent,
                {TTaskDialog::TaskIcon::Error, QStringLiteral("Error found during backup process, operation aborted."),
                 engineText},
                false);
}

void ShowScanError(QWidget* parent, const QString& text)
{
    ShowModally(parent,
                {TTaskDialog::TaskIcon::Error, QStringLiteral("Error found during scan process, operation aborted."), text},
                false);
}

bool AskToCancelScan(QWidget* parent, QPointer<QDialog>& shown)
{
    // Only mrYes counts; Cancel, Escape and a dialog rejected through `shown` all give false.
    return ShowModally(parent,
                       {TTaskDialog::TaskIcon::Warning,
                        QStringLiteral("Cancel the current operation? Click YES to return to the home page."),
                        QStringLiteral("It is scanning data now...")},
                       true, &shown) == mrYes;
}

bool AskToTerminateBackup(QWidget* parent, QPointer<QDialog>& shown)
{
    return ShowModally(parent,
                       {TTaskDialog::TaskIcon::Warning, QStringLiteral("Terminate the current backup?"),
                        QStringLiteral("We need to backup all data on mobile before searching the deleted data.")},
                       true, &shown) == mrYes;
}

void ShowPlainMessage(QWidget* parent, const QString& text)
{
    // No icon and an empty title: the text alone carries the message.
    ShowModally(parent, {TTaskDialog::TaskIcon::None, QString(), text}, false);
}

} // namespace ZOVed
