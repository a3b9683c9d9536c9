/*
 * Scaled thumbnails are kept in a list ordered from least to most recently used, with a map from
 * item to list node so Find and Add reach an entry without a walk. Remove is the one place that
 * keeps the list, the map and the byte total in step.
 */
#include "ZOVed/Thumbs/ThumbsPool.h"

namespace ZOVed {

const QPixmap* TThumbsPool::Find(int Idx, int Scale)
{
    const auto found = index_.find(Idx);
    if (found == index_.end()) {
        return nullptr;
    }
    const Entries::iterator entry = found->second;
    if (entry->Scale != Scale) {
        Remove(entry);
        return nullptr;
    }
    // Moving the node to the end marks it most recently used; splice only relinks it, so the
    // iterator held in the map stays valid.
    entries_.splice(entries_.end(), entries_, entry);
    return &entry->Bmp;
}

const QPixmap* TThumbsPool::Add(int Idx, int Scale, QPixmap Bmp)
{
    if (const auto found = index_.find(Idx); found != index_.end()) {
        Remove(found->second);
    }
    const auto size = static_cast<std::int32_t>(Bmp.width() * Bmp.height() * 3);
    entries_.push_back(TCacheItem{Idx, size, Scale, std::move(Bmp)});
    const auto added = std::prev(entries_.end());
    index_[Idx] = added;
    poolSize_ += size;
    // The entry just made is the last one, so eviction from the front never reaches it.
    while (poolSize_ > MaxPool && entries_.size() > 1) {
        Remove(entries_.begin());
    }
    return &added->Bmp;
}

void TThumbsPool::Clear()
{
    entries_.clear();
    index_.clear();
    poolSize_ = 0;
}

void TThumbsPool::Remove(Entries::iterator entry)
{
    poolSize_ -= entry->Size;
    index_.erase(entry->Idx);
    entries_.erase(entry);
}

} // namespace ZOVed
