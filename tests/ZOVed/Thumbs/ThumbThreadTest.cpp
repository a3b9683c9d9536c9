// The thumbnail worker: visible items first, a restart one item before the new first visible
// cell after a scroll, further passes until every item is made, updates only for items in view
// and a last one at the end, none after a stop, and nothing at all for an empty grid. Runs the
// worker for real, so it also serves a thread-sanitiser build.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

#include "ZOVed/Thumbs/TThmbViewForm.h"
#include "ZOVed/Thumbs/ThumbThread.h"
#include "ZOVed/Thumbs/TrkView.h"

using namespace ZOVed;

namespace {

class UpdateCounter : public QObject {
public:
    int updates = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == static_cast<QEvent::Type>(CM_UPDATEVIEW)) {
            ++updates;
            return true;
        }
        return QObject::event(event);
    }
};

// A grid of `count` items showing `columns` x `rows` cells from position 0; never shown, so
// nothing but the test moves its view.
struct Fixture {
    explicit Fixture(int count, int columns = 2, int rows = 2) : grid(nullptr)
    {
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<TThumbData>();
            item->Size = i;  // the item's own index, for the recorded order
            items.push_back(std::move(item));
            grid.Items.append(i);
        }
        grid.ViewIdx = count == 0 ? -1 : 0;
        grid.ViewColumns = columns;
        grid.ViewRows = rows;
    }

    // Runs a worker to its end; `onItem` runs on the worker for each item before it is marked.
    void Run(const std::function<void(int)>& onItem = {})
    {
        ThumbThread worker(&grid, items, &counter, [&](TThumbData& item) {
            order.push_back(item.Size);
            if (onItem) {
                onItem(item.Size);
            }
            item.GotThumb = true;
        });
        worker.wait();
        QCoreApplication::sendPostedEvents(&counter);
    }

    int Made() const
    {
        return static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& item) { return item->GotThumb.load(); }));
    }

    TrkView grid;
    ThumbThread::ThumbList items;
    UpdateCounter counter;
    std::vector<int> order;  // written by the worker only, read after it has been joined
};

// A small picture set pixel by pixel: Qt fills, paints and converts large images on threads of
// its own, which a thread sanitiser cannot follow, and this test should show it only ours.
QImage Gradient(int seed)
{
    QImage picture(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x % 256, y, (seed * 40) % 256));
        }
    }
    return picture;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> range;
    for (int i = from; i < to; ++i) {
        range.push_back(i);
    }
    return range;
}

std::vector<int> Joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> joined;
    for (const auto& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

} // namespace

class ThumbThreadTest : public QObject {
    Q_OBJECT
private slots:
    void MakesEveryItemInOrderAndPostsForThoseInView()
    {
        Fixture fixture(20);
        fixture.Run();
        QCOMPARE(fixture.order, Range(0, 20));
        QCOMPARE(fixture.Made(), 20);
        // Positions 0 to 4 are in view (the upper bound counts), then one update at the end.
        QCOMPARE(fixture.counter.updates, 5 + 1);
    }

    void AScrollRestartsBeforeTheNewFirstVisibleCellAndALaterPassMakesTheRest()
    {
        Fixture fixture(80);
        fixture.Run([&](int index) {
            if (index == 2) {
                fixture.grid.ViewIdx = 50;  // the user scrolls while item 2 is made
            }
        });
        QCOMPARE(fixture.order, Joined({Range(0, 3), Range(49, 80), Range(3, 49)}));
        QCOMPARE(fixture.Made(), 80);
        // In view: 0 and 1 before the scroll, 50 to 54 after it; then the last update.
        QCOMPARE(fixture.counter.updates, 2 + 5 + 1);
    }

    void AStopFinishesTheItemInHandAndPostsNoLastUpdate()
    {
        Fixture fixture(20, 10, 10);
        fixture.Run([](int index) {
            if (index == 3) {
                QThread::currentThread()->requestInterruption();
            }
        });
        QCOMPARE(fixture.order, Range(0, 4));
        QCOMPARE(fixture.Made(), 4);
        QCOMPARE(fixture.counter.updates, 4);
    }

    void AnEmptyGridEndsAtOnceAndPostsNothing()
    {
        Fixture fixture(0);
        fixture.Run();
        QVERIFY(fixture.order.empty());
        QCOMPARE(fixture.counter.updates, 0);
    }

    void AVanishedFileGetsNoImageAndTheWorkerGoesOn()
    {
        QTemporaryDir folder;
        TThmbViewForm form(nullptr);
        Fixture fixture(4);
        for (int i = 0; i < 4; ++i) {
            const QString path = folder.filePath(QStringLiteral("p%1.jpg").arg(i));
            QVERIFY(Gradient(i).save(path, "JPEG"));
            fixture.items[static_cast<std::size_t>(i)]->PathFile = path;
        }
        QVERIFY(QFile::remove(fixture.items[1]->PathFile));
        {
            ThumbThread worker(&fixture.grid, fixture.items, &fixture.counter,
                               [&](TThumbData& item) { form.ThumbsGetThumbnail(&item); });
            worker.wait();
        }
        QCOMPARE(fixture.Made(), 4);
        QVERIFY(fixture.items[1]->Image.isEmpty());
        QCOMPARE(fixture.items[1]->ThumbWidth, std::uint16_t{0});
        for (const std::size_t made : {0U, 2U, 3U}) {
            QVERIFY(!fixture.items[made]->Image.isEmpty());
            QCOMPARE(fixture.items[made]->ThumbWidth, std::uint16_t{255});
            QCOMPARE(fixture.items[made]->ThumbHeight, std::uint16_t{159});
        }
    }
};

QTEST_MAIN(ThumbThreadTest)
#include "ThumbThreadTest.moc"
