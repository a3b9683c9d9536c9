/*
 * Builds the recovery folder picker as a Qt-drawn directory dialog and runs it modally. The
 * dialog's accept step catches a single chosen path that does not exist and asks whether to make
 * it. The dialog closes only once the folders were made; a No or a failed creation keeps it open
 * for another choice.
 */
#include "ZOVed/ScanPage/RecoveryFolderPicker.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace ZOVed {

namespace {

QString StartFolder()
{
    // writableLocation returns an empty string when Qt knows no Pictures location, and a path that
    // exists but is not a directory also falls back to the home folder.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

class RecoveryFolderDialog : public QFileDialog {
public:
    explicit RecoveryFolderDialog(QWidget* owner)
        : QFileDialog(owner, QStringLiteral("Please choose a folder to save your selected items."), StartFolder())
    {
        setFileMode(QFileDialog::Directory);
        setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    }

protected:
    // Qt's own answer to a folder that does not exist is a message with no way on.
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // Only a single missing path goes through the question; an existing path, or a selection
        // of several, goes straight to Qt's own accept.
        if (chosen.size() == 1 && !QFileInfo::exists(chosen.first()) && !MadeOnRequest(chosen.first())) {
            return;
        }
        QFileDialog::accept();
    }

private:
    bool MadeOnRequest(const QString& folder)
    {
        const QString shown = QDir::toNativeSeparators(folder);
        const auto answer = QMessageBox::question(
            this, windowTitle(), QStringLiteral("The folder \"%1\" does not exist.\nDo you want to create it?").arg(shown),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            return false;
        }
        std::error_code error;
        // create_directories also makes every missing parent, so a typed "A/B" with neither
        // present makes both. The error_code overload reports a failure instead of throwing, and
        // encodeName gives the path in the file system's local 8-bit encoding.
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("The folder \"%1\" could not be created: %2.")
                                     .arg(shown, QString::fromLocal8Bit(error.message())));
            return false;
        }
        return true;
    }
};

} // namespace

QString PickRecoveryFolder(QWidget* owner)
{
    RecoveryFolderDialog picker(owner);
    return picker.exec() == QDialog::Accepted ? picker.selectedFiles().value(0) : QString();
}

} // namespace ZOVed
