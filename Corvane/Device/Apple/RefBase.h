#pragma once
// Base of the engine's reference-counted objects. A new object holds one reference, its
// creator's; whoever takes the count to zero deletes it.
#include <atomic>
#include <cstdint>

namespace Corvane {

class RefBase {
public:
    RefBase(const RefBase&) = delete;
    RefBase& operator=(const RefBase&) = delete;

    void AddRef();
    // Drops one reference; the call that drops the last one deletes the object.
    void Release();

protected:
    RefBase() = default;
    virtual ~RefBase() = default;

private:
    std::atomic<std::int32_t> refCount{1};
};

} // namespace Corvane
