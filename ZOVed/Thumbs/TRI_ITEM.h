#pragma once
// One item that the scan page hands to the thumbnail view. The view copies what it needs; the
// caller keeps its records and gets them back through TThmbViewForm::GetSelectionList.
#include <QString>

#include <cstdint>

namespace ZOVed {

struct TRI_ITEM {
    QString DevFileName;      // file name on the device; the caption under the thumbnail
    QString PathFile;         // the local picture the thumbnail is made from
    std::int32_t Size = 0;    // bytes, summed in the status line
    double Created = 0;       // days since 1899-12-30
    bool IsDeleted = false;   // deleted on the device: the caption is red
    void* pRIInfo = nullptr;  // the caller's record; never looked into
};

using PRI_ITEM = TRI_ITEM*;

} // namespace ZOVed
