/*
 * Copies the chosen items into one folder, one after another, and words the result for the user.
 * Each item gets a safe file name, and a thumbnail a marked name with the extension its bytes call
 * for; RecoveryNames::Place tries names through CopyTargetFolder::CopyIn, which never replaces an
 * entry. Failures are gathered as lines, and the closing message lists at most 15 of them.
 */
#include "ZOVed/ScanPage/RecoveryCopy.h"

#include <QFileInfo>
#include <QImageReader>

#include "Corvane/Common/FileNames.h"
#include "ZOVed/Common/DeviceText.h"
#include "ZOVed/ScanPage/CopyTargetFolder.h"
#include "ZOVed/ScanPage/RecoveryNames.h"

namespace ZOVed {

namespace {

// Lines of failures the closing message lists before it only counts the rest.
constexpr int kMostListedFailures = 15;
constexpr std::u16string_view kUnnamedItem = u"Recovered item";
constexpr std::u16string_view kThumbnailMark = u" (thumbnail)";

// The extension the picture's bytes call for, in the letter case of the name's own extension;
// the name's own when the bytes are no picture Qt knows.
std::u16string ContentExtension(const QString& file, const std::u16string& ownExtension)
{
    QByteArray format = QImageReader::imageFormat(file);  // from the bytes, never from the name
    if (format.isEmpty()) {
        return ownExtension;
    }
    // Qt names the format "jpeg"; the file gets the shorter, usual extension.
    if (format == "jpeg") {
        format = "jpg";
    }
    const QString own = DeviceText(ownExtension);
    const QString extension = u'.' + QString::fromLatin1(format);
    // All-upper own text gives upper case: ".PNG" with JPEG bytes becomes ".JPG", and an empty own
    // extension also counts as upper case.
    return (own == own.toUpper() ? extension.toUpper() : extension.toLower()).toStdU16String();
}

std::u16string ThumbnailFileName(const std::u16string& name, const QString& file)
{
    const Corvane::FileNameParts parts = Corvane::SplitExtension(name);
    // Given a name "IMG_1.HEIC" whose bytes are JPEG, this yields "IMG_1 (thumbnail).JPG".
    return Corvane::JoinFileName(parts.stem, kThumbnailMark, ContentExtension(file, parts.extension));
}

// Copies without ever replacing an entry; false with `reason` set when the copy failed.
bool CopyUnderFreeName(const QString& source, const CopyTargetFolder& folder, RecoveryNames& names,
                       const std::u16string& name, QString& reason)
{
    // Opened once for every candidate name; CopyIn reads nothing when a name is taken, so each try
    // still starts at the first byte.
    const Corvane::UniqueFd from = OpenCopySource(source, reason);
    if (!from.IsValid()) {
        return false;
    }
    const auto copyIn = [&](const std::u16string& candidate) { return folder.CopyIn(from.Get(), candidate, reason); };
    const NewFileCopy result = names.Place(name, copyIn);
    if (result == NewFileCopy::NameTaken) {
        // Replaces any reason a try left, since no copy was made under any name.
        reason = QStringLiteral("no free name left");
    }
    return result == NewFileCopy::Copied;
}

} // namespace

RecoveryOutcome RecoverInto(const QString& folder, const QList<RecoveryItem>& items)
{
    RecoveryOutcome outcome;
    // Opened once for the whole pass; when it fails, every item fails with the folder's open
    // error.
    const CopyTargetFolder target(folder);
    RecoveryNames names;
    for (const RecoveryItem& item : items) {
        ++outcome.selected;
        // Counted before any check, so `selected` includes items that fail.
        std::u16string name = Corvane::SafeFileName(item.deviceName.toStdU16String(), kUnnamedItem);
        if (item.source.isEmpty() || !QFileInfo(item.source).isFile()) {
            outcome.failures << QStringLiteral("%1 (its file is missing)").arg(DeviceText(name));
            continue;
        }
        if (item.thumbnail) {
            // Renamed before copying, so a failure line shows the thumbnail's name.
            name = ThumbnailFileName(name, item.source);
        }
        QString reason;
        if (!CopyUnderFreeName(item.source, target, names, name, reason)) {
            outcome.failures << QStringLiteral("%1 (%2)").arg(DeviceText(name), reason);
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
    // With 20 failures, 15 lines are listed and "... and 5 more." closes the message.
    const QStringList listed = outcome.failures.mid(0, kMostListedFailures);
    message += listed.join(u'\n');
    if (outcome.failures.size() > listed.size()) {
        message += QStringLiteral("\n... and %1 more.").arg(outcome.failures.size() - listed.size());
    }
    return message;
}

} // namespace ZOVed
