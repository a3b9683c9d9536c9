#pragma once
// The thumbs pool: thumbnails already scaled to a zoom, at most one per item, bounded by a byte
// budget. Lookups are by item; the least recently used entries are evicted first, never the one
// just made.
#include <QPixmap>

#include <cstdint>
#include <list>
#include <unordered_map>

namespace ZOVed {

struct TCacheItem {
    std::int32_t Idx = 0;    // the item
    std::int32_t Size = 0;   // bytes accounted: width x height x 3
    std::int32_t Scale = 0;  // the zoom the bitmap was made for
    QPixmap Bmp;
};

class TThumbsPool {
public:
    explicit TThumbsPool(std::int64_t maxPool = 0) : MaxPool(maxPool) {}

    // The entry of an item made for this scale, now the most recently used; null when there is
    // none. An entry of the item for another scale is dropped.
    const QPixmap* Find(int Idx, int Scale);
    // Adds the item's entry and evicts the least recently used others while over budget.
    const QPixmap* Add(int Idx, int Scale, QPixmap Bmp);
    void Clear();

    int Count() const { return static_cast<int>(entries_.size()); }
    bool Contains(int Idx) const { return index_.count(Idx) != 0; }
    std::int64_t PoolSize() const { return poolSize_; }

    std::int64_t MaxPool;

private:
    using Entries = std::list<TCacheItem>;  // least recently used first
    void Remove(Entries::iterator entry);

    Entries entries_;
    std::unordered_map<int, Entries::iterator> index_;
    std::int64_t poolSize_ = 0;
};

} // namespace ZOVed
