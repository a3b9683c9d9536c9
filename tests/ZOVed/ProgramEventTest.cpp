// Posted program messages reach their receiver in the order posted, from any thread, and an
// event that is never handled still frees the engine buffer it owns.
#include <QCoreApplication>
#include <QTest>

#include <thread>
#include <vector>

#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "ZOVed/Common/ProgramEvent.h"
#include "ZOVed/Engine/EngineApi.h"
#include "tests/ZOVed/ProgramEventRecorder.h"

using namespace ZOVed;

namespace {

// Counts calls made through the engine free pointer; the test resets it before use.
int g_freed = 0;
// Counts the call, then hands the buffer to the engine's real free, so the buffer is still
// released.
void CountingFree(void* buffer)
{
    ++g_freed;
    Corvane::FreePersistentBuffer(buffer);
}

} // namespace

class ProgramEventTest : public QObject {
    Q_OBJECT
private slots:
    void EventsFromAnotherThreadArriveInOrder()
    {
        ProgramEventRecorder recorder;
        // Posting from another thread; join() ensures all twelve events are queued before
        // sendPostedEvents delivers them, in posting order.
        std::thread poster([&] {
            for (std::uint64_t percent = 0; percent <= 100; percent += 10) {
                PostProgramEvent(&recorder, std::make_unique<ProgramEvent>(WM_SHOW_PROGRESS, percent));
            }
            PostProgramEvent(&recorder, std::make_unique<ProgramEvent>(WM_BACKUP_COMPLETE, 0));
        });
        poster.join();
        QCoreApplication::sendPostedEvents(&recorder);
        // Eleven progress events (0, 10, …, 100) and one completion event.
        QCOMPARE(recorder.seen.size(), std::size_t{12});
        for (std::size_t i = 0; i < 11; ++i) {
            QCOMPARE(recorder.seen[i].first, int{WM_SHOW_PROGRESS});
            QCOMPARE(recorder.seen[i].second, std::uint64_t{i * 10});
        }
        QCOMPARE(recorder.seen.back().first, int{WM_BACKUP_COMPLETE});
    }

    void UnhandledEventFreesItsBufferThroughTheEngine()
    {
        // Installed before the event is made, so freeing its buffer goes through CountingFree.
        g_pfnLibFreePersistentBuffer = CountingFree;
        g_freed = 0;
        {
            auto receiver = std::make_unique<ProgramEventRecorder>();
            auto event = std::make_unique<ProgramEvent>(WM_SCAN_COMPLETE, 0);
            const std::uint8_t content[] = {0, 0, 0, 0};
            event->buffer = EngineBuffer(Corvane::AllocatePersistentBuffer(content));
            PostProgramEvent(receiver.get(), std::move(event));
        }  // the receiver goes before its queue runs
        // Deleting a QObject discards the events still posted to it; dropping this event freed its
        // buffer once, with no event loop run.
        QCOMPARE(g_freed, 1);
        PostProgramEvent(nullptr, std::make_unique<ProgramEvent>(WM_SCAN_COMPLETE, 0));
        // Cleared so that no later code calls CountingFree.
        g_pfnLibFreePersistentBuffer = nullptr;
    }
};

QTEST_GUILESS_MAIN(ProgramEventTest)
#include "ProgramEventTest.moc"
