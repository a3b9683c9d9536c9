#pragma once
// Which records each picture category shows, by which picture, and which file "Recover" copies
// for a record chosen in that category.
#include <QString>

#include <memory>
#include <vector>

#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "ZOVed/ScanPage/RecoveryCopy.h"

namespace ZOVed {

using ScanResults = std::vector<std::unique_ptr<Corvane::RI_Photo>>;

struct ShownRecord {
    const Corvane::RI_Photo* record = nullptr;
    QString picture;  // the local file the thumbnail is made from
};

// A record path as the system's file calls take it: the engine writes '/' but reads '\' too.
// Its code units are taken as they are (DeviceText).
QString LocalPath(const std::u16string& path);

// The records of `results` that category `node` shows, in order: photo-class records that the
// category's filter takes and whose picture exists as a file. Empty for a node that shows no
// pictures.
std::vector<ShownRecord> CategoryRecords(const ScanResults& results, int node);

// What "Recover" copies for a record selected in category `node`: for thumbnails the cache bitmap
// or the library thumbnail, for "Photo & Video" a photo's own file (its thumbnail when it has
// none), and otherwise the record's own file (a video's, not its picture). A library thumbnail
// and a cache bitmap are marked as thumbnails.
RecoveryItem RecoveryItemFor(const Corvane::RI_Photo& record, int node);

} // namespace ZOVed
