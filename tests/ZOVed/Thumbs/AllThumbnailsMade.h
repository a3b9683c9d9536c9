#pragma once
#include "ZOVed/Thumbs/TThmbViewForm.h"

namespace ZOVed {

// True once the view's worker has ended with every listed item handled.
inline bool AllThumbnailsMade(const TThmbViewForm& form)
{
    for (int i = 0; i < form.ItemCount(); ++i) {
        if (!form.Item(i).GotThumb) {
            return false;
        }
    }
    return form.WorkerFinished();
}

} // namespace ZOVed
