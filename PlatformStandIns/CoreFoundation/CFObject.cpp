/*
 * Keeps per-object reference counts and a global tally of live counted objects; immortal objects
 * skip both.
 */
#include "PlatformStandIns/CoreFoundation/CFObject.h"

namespace StandIn {

namespace {
std::atomic<long> liveObjects{0};
}

CFObject::CFObject(CFKind objectKind, Lifetime objectLifetime) : kind(objectKind), lifetime(objectLifetime)
{
    if (lifetime == Lifetime::Counted)
        ++liveObjects;
}

CFObject::~CFObject()
{
    if (lifetime == Lifetime::Counted)
        --liveObjects;
}

void CFObject::Retain() const
{
    if (lifetime == Lifetime::Counted)
        refCount.fetch_add(1, std::memory_order_relaxed);
}

void CFObject::Release() const
{
    // fetch_sub returns the old count, so 1 means this was the last reference; acq_rel makes
    // earlier writes visible before the delete.
    if (lifetime == Lifetime::Counted && refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

long CFObject::LiveCount()
{
    return liveObjects.load();
}

}  // namespace StandIn
