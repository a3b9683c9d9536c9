#include "Corvane/Device/Apple/RefBase.h"

namespace Corvane {

void RefBase::AddRef()
{
    refCount.fetch_add(1, std::memory_order_relaxed);
}

void RefBase::Release()
{
    // acq_rel: the deleting thread must see every write made through the other references.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

} // namespace Corvane
