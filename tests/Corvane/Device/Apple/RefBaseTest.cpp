/*
 * Checks that RefBase deletes an object exactly once, by the Release that drops its count to zero,
 * even when many threads release together.
 */
#include "Corvane/Device/Apple/RefBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Corvane {
namespace {

class Counted : public RefBase {
public:
    explicit Counted(std::atomic<int>& deletions) : deletions_(deletions) {}

private:
    ~Counted() override { ++deletions_; }
    std::atomic<int>& deletions_;
};

TEST(RefBase, LastOfManyConcurrentReleasesDeletesOnce)
{
    constexpr int kReferences = 64;
    std::atomic<int> deletions{0};
    auto* object = new Counted(deletions);
    // Starts at 1 because the creator already holds one reference, which gives 64 references for
    // the 64 releasing threads.
    for (int i = 1; i < kReferences; ++i)
        object->AddRef();

    std::vector<std::thread> threads;
    for (int i = 0; i < kReferences; ++i)
        threads.emplace_back([object] { object->Release(); });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(deletions, 1);
}

TEST(RefBase, CreatorHoldsTheOnlyReference)
{
    std::atomic<int> deletions{0};
    (new Counted(deletions))->Release();
    EXPECT_EQ(deletions, 1);
}

} // namespace
} // namespace Corvane
