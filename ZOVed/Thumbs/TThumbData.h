#pragma once
// One listed item of the thumbnail view. The view creates and frees it on the interface thread
// while no worker runs; the worker fills the output fields of the item in hand and sets GotThumb
// last, so whoever sees GotThumb true sees the finished image and its size.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>

namespace ZOVed {

struct TThumbData {
    QString DevFileName;
    QString PathFile;
    std::uint16_t ThumbWidth = 0;   // stored thumbnail's size; 0 until it is made
    std::uint16_t ThumbHeight = 0;
    std::int32_t Size = 0;
    double Modified = 0;            // from TRI_ITEM::Created; not shown
    std::uint16_t IWidth = 0;       // kept 0
    std::uint16_t IHeight = 0;
    std::atomic<bool> GotThumb = false;
    bool IsDeleted = false;
    QByteArray Image;               // the stored thumbnail as JPEG, empty when none could be made
    void* pRIInfo = nullptr;
};

using PThumbData = TThumbData*;

} // namespace ZOVed
