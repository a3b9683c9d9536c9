#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

namespace StandIn {

// The objects of one kind that the library has handed out as opaque handles. A handle the table
// does not hold (never handed out, or already closed) is found as null, so a stale or foreign
// handle fails its call instead of being followed.
template <class T>
class HandleTable {
public:
    T* Add(std::unique_ptr<T> object)
    {
        T* handle = object.get();
        const std::lock_guard guard(lock);
        objects.emplace(handle, std::move(object));
        return handle;
    }

    T* Find(const void* handle) const
    {
        const std::lock_guard guard(lock);
        const auto found = objects.find(handle);
        return found != objects.end() ? found->second.get() : nullptr;
    }

    std::unique_ptr<T> Remove(const void* handle)
    {
        const std::lock_guard guard(lock);
        const auto found = objects.find(handle);
        if (found == objects.end())
            return nullptr;
        std::unique_ptr<T> object = std::move(found->second);
        objects.erase(found);
        return object;
    }

    // The first object that satisfies the test, or null; the test runs under the table's lock.
    template <class Test>
    T* FindIf(Test test) const
    {
        const std::lock_guard guard(lock);
        for (const auto& [handle, object] : objects) {
            if (test(*object))
                return object.get();
        }
        return nullptr;
    }

    // Visits every object under the table's lock: the visit must not use the table.
    template <class Visit>
    void ForEach(Visit visit)
    {
        const std::lock_guard guard(lock);
        for (auto& [handle, object] : objects)
            visit(*object);
    }

private:
    mutable std::mutex lock;
    std::unordered_map<const void*, std::unique_ptr<T>> objects;
};

}  // namespace StandIn
