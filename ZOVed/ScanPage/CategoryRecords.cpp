/*
 * Sorts scan records into the picture categories and chooses, for each record, the file it is
 * shown by and the file "Recover" copies. Only photo-class records count, and a record is shown
 * only when its chosen path is non-empty and names an existing file.
 */
#include "ZOVed/ScanPage/CategoryRecords.h"

#include <QFileInfo>

#include "ZOVed/Common/DeviceText.h"
#include "ZOVed/ScanPage/CategoryNodes.h"

namespace ZOVed {

namespace {

using Corvane::RI_Photo;

bool IsVideo(const RI_Photo& record)
{
    return record.Flags.Test(Corvane::RI_FLAG_VIDEO);
}

bool IsCacheFrame(const RI_Photo& record)
{
    return record.Kind == Corvane::RI_KIND_ITHMB_FRAME;
}

// The picture category `node` shows for a record; empty when the category does not take it.
const std::u16string* CategoryPicture(const RI_Photo& record, int node)
{
    switch (node) {
    case kNodeAllPictures:
        // "Photo & Video" shows videos, and photos without a file of their own, by their
        // thumbnail.
        return IsVideo(record) || record.PathFile.empty() ? &record.ThumbPathFile : &record.PathFile;
    case kNodePhotos:
        return !IsVideo(record) && !IsCacheFrame(record) && record.Kind != Corvane::RI_KIND_OTHER
                   ? &record.PathFile
                   : nullptr;
    case kNodeVideos:
        return IsVideo(record) ? &record.ThumbPathFile : nullptr;
    case kNodeThumbnails:
        if (IsVideo(record)) {
            return nullptr;
        }
        // A cache frame is itself a thumbnail, so its own file is shown; other photos show their
        // library thumbnail.
        return IsCacheFrame(record) ? &record.PathFile : &record.ThumbPathFile;
    case kNodeOtherPictures:
        return !IsVideo(record) && record.Kind == Corvane::RI_KIND_OTHER ? &record.PathFile : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

QString LocalPath(const std::u16string& path)
{
    return DeviceText(path).replace(u'\\', u'/');
}

std::vector<ShownRecord> CategoryRecords(const ScanResults& results, int node)
{
    std::vector<ShownRecord> shown;
    for (const auto& record : results) {
        if (record->RiClass != Corvane::RI_CLASS_PHOTOS) {
            continue;
        }
        const std::u16string* picture = CategoryPicture(*record, node);
        if (picture == nullptr || picture->empty()) {
            continue;
        }
        QString path = LocalPath(*picture);
        // Checked on disk at each call, so a file gone since the scan drops its record from the
        // category.
        if (QFileInfo(path).isFile()) {
            shown.push_back({record.get(), std::move(path)});
        }
    }
    return shown;
}

RecoveryItem RecoveryItemFor(const RI_Photo& record, int node)
{
    // The thumbnail is copied only for a non-cache-frame in "Thumbnails", or a photo without its
    // own path in "Photo & Video"; every other category copies the record's own file, a video's
    // included.
    const bool ownFile = node == kNodeThumbnails ? IsCacheFrame(record) && !record.PathFile.empty()
                                                 : node != kNodeAllPictures || IsVideo(record) || !record.PathFile.empty();
    const std::u16string& source = ownFile ? record.PathFile : record.ThumbPathFile;
    // A cache frame's own file is a thumbnail too: the small picture the device kept of it.
    return {LocalPath(source), DeviceText(record.DevFileName), !ownFile || IsCacheFrame(record)};
}

} // namespace ZOVed
