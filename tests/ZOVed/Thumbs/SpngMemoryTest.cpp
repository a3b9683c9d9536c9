// The allocator libspng decodes through counts what it hands out: every block it allocates, grows,
// shrinks or frees moves the count, the most held at once is kept, blocks keep their contents
// and malloc's alignment, and only the thread that counts is counted.
#include <QTest>

#include <cstdint>
#include <cstring>
#include <thread>

#include "ZOVed/Thumbs/SpngMemory.h"

using namespace ZOVed;

namespace {

bool AlignedAsMalloc(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

} // namespace

class SpngMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void CountsWhatIsHeldAndTheMostAtOnce()
    {
        const SpngMemory memory;
        const spng_alloc& allocate = *SpngMemory::Allocator();
        allocate.free_fn(allocate.malloc_fn(1000));
        void* grown = allocate.malloc_fn(600);
        void* shrunk = allocate.calloc_fn(3, 200);
        QVERIFY(AlignedAsMalloc(grown) && AlignedAsMalloc(shrunk));
        QCOMPARE(memory.Peak(), std::size_t{1200});  // the first block was given back

        std::memset(grown, 'x', 600);
        grown = allocate.realloc_fn(grown, 2000);
        QVERIFY(AlignedAsMalloc(grown));
        QCOMPARE(QByteArray(static_cast<const char*>(grown), 600), QByteArray(600, 'x'));
        QCOMPARE(memory.Peak(), std::size_t{2600});

        shrunk = allocate.realloc_fn(shrunk, 100);
        void* more = allocate.malloc_fn(550);
        QCOMPARE(memory.Peak(), std::size_t{2650});  // 2000 + 100 + 550: the shrink was counted
        for (void* block : {grown, shrunk, more}) {
            allocate.free_fn(block);
        }
        void* last = allocate.malloc_fn(2000);
        QCOMPARE(memory.Peak(), std::size_t{2650});
        allocate.free_fn(last);
    }

    void CountsOnlyTheThreadItLivesOn()
    {
        const SpngMemory memory;
        std::thread([] {
            const spng_alloc& allocate = *SpngMemory::Allocator();
            allocate.free_fn(allocate.malloc_fn(5000));
        }).join();
        QCOMPARE(memory.Peak(), std::size_t{0});
    }
};

QTEST_MAIN(SpngMemoryTest)
#include "SpngMemoryTest.moc"
