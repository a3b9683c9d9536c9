#include "ZOVed/ScanPage/ScanDialogs.h"

#include <QMessageBox>

namespace ZOVed {

namespace {

const QString kCaption = QStringLiteral("Sorbel zUdodu Vozerado");

int Ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, kCaption, title, buttons, parent);
    box.setInformativeText(text);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void ShowBackupError(QWidget* parent, const QString& engineText)
{
    Ask(parent, QMessageBox::Critical, QStringLiteral("Error found during backup process, operation aborted."),
        engineText, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowScanError(QWidget* parent, const QString& text)
{
    Ask(parent, QMessageBox::Critical, QStringLiteral("Error found during scan process, operation aborted."), text,
        QMessageBox::Ok, QMessageBox::Ok);
}

bool AskToCancelScan(QWidget* parent)
{
    return Ask(parent, QMessageBox::Warning,
               QStringLiteral("Cancel the current operation? Click YES to return to the home page."),
               QStringLiteral("It is scanning data now..."), QMessageBox::Yes | QMessageBox::Cancel,
               QMessageBox::Cancel) == QMessageBox::Yes;
}

bool AskToTerminateBackup(QWidget* parent)
{
    return Ask(parent, QMessageBox::Warning, QStringLiteral("Terminate the current backup?"),
               QStringLiteral("We need to backup all data on mobile before searching the deleted data."),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

void ShowPlainMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, kCaption, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace ZOVed
