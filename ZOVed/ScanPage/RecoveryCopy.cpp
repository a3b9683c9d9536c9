#include "ZOVed/ScanPage/RecoveryCopy.h"

#include "Corvane/Common/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZOVed {

namespace {

// Enough for any folder a person keeps; past it the item is reported as not copied.
constexpr int kMostNumberedNames = 10000;
// Lines of failures the closing message lists before it only counts the rest.
constexpr int kMostListedFailures = 15;

bool EntryExists(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();  // a dangling link still takes the name
}

// Copies without ever replacing an entry; the name taken, or empty with `error` set.
QString CopyUnderFreeName(const QString& source, const QDir& folder, const QString& fileName, QString& error)
{
    for (int n = 1; n <= kMostNumberedNames; ++n) {
        const QString target = folder.filePath(NumberedFileName(fileName, n));
        if (EntryExists(target)) {
            continue;
        }
        QFile file(source);
        // QFile::copy refuses an existing target, also one that appears while it copies.
        if (file.copy(target)) {
            return target;
        }
        if (!EntryExists(target)) {
            error = file.errorString();
            return QString();
        }
    }
    error = QStringLiteral("no free name left");
    return QString();
}

} // namespace

QString SafeFileName(const QString& deviceName)
{
    const QString name =
        QString::fromStdU16String(Corvane::LastComponentWithSafeCharacters(deviceName.toStdU16String())).trimmed();
    if (name.isEmpty() || name.count(u'.') == name.size()) {
        return QStringLiteral("Recovered item");
    }
    return name;
}

QString NumberedFileName(const QString& fileName, int n)
{
    if (n <= 1) {
        return fileName;
    }
    return QString::fromStdU16String(Corvane::NumberedFileName(fileName.toStdU16String(), static_cast<unsigned>(n)));
}

RecoveryOutcome RecoverInto(const QString& folder, const QList<RecoveryItem>& items)
{
    RecoveryOutcome outcome;
    const QDir target(folder);
    for (const RecoveryItem& item : items) {
        ++outcome.selected;
        const QString name = SafeFileName(item.deviceName);
        if (item.source.isEmpty() || !QFileInfo(item.source).isFile()) {
            outcome.failures << QStringLiteral("%1 (its file is missing)").arg(name);
            continue;
        }
        QString error;
        if (CopyUnderFreeName(item.source, target, name, error).isEmpty()) {
            outcome.failures << QStringLiteral("%1 (%2)").arg(name, error);
            continue;
        }
        ++outcome.copied;
    }
    return outcome;
}

QString RecoveryMessage(const RecoveryOutcome& outcome)
{
    if (outcome.failures.isEmpty()) {
        return QStringLiteral("Successful recovery.");
    }
    QString message = QStringLiteral("%1 of %2 selected items were recovered. Not recovered:\n")
                          .arg(outcome.copied)
                          .arg(outcome.selected);
    const QStringList listed = outcome.failures.mid(0, kMostListedFailures);
    message += listed.join(u'\n');
    if (outcome.failures.size() > listed.size()) {
        message += QStringLiteral("\n... and %1 more.").arg(outcome.failures.size() - listed.size());
    }
    return message;
}

} // namespace ZOVed
