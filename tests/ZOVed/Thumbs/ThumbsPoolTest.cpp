// The pool of thumbnails scaled to the zoom: bounded by bytes, least recently used out first,
// never the entry just made, and one entry per item.
#include <QTest>

#include "ZOVed/Thumbs/ThumbsPool.h"

using namespace ZOVed;

namespace {

// Bytes the pool may hold before it evicts; each 255 × 255 entry costs 255 × 255 × 3 = 195 075
// bytes.
constexpr std::int64_t kFullHdBudget = 9331200;  // 1920 x 1080 x 3 x 1.5

QPixmap Square(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::gray);
    return pixmap;
}

} // namespace

class ThumbsPoolTest : public QObject {
    Q_OBJECT
private slots:
    void FortySevenFullSizeEntriesFitAndTheFortyEighthEvictsTheOldest()
    {
        TThumbsPool pool(kFullHdBudget);
        for (int idx = 0; idx < 47; ++idx) {
            pool.Add(idx, 255, Square(255));
        }
        QCOMPARE(pool.Count(), 47);
        // 47 × 195 075 = 9 168 525 fits under 9 331 200; a 48th entry would make 9 363 600, so the
        // oldest entry goes.
        QCOMPARE(pool.PoolSize(), std::int64_t{47 * 195075});
        pool.Add(47, 255, Square(255));
        QCOMPARE(pool.Count(), 47);
        QVERIFY(!pool.Contains(0));
        QVERIFY(pool.Contains(1));
        QVERIFY(pool.Contains(47));
    }

    void AnEntryUsedLastStaysLongest()
    {
        TThumbsPool pool(kFullHdBudget);
        for (int idx = 0; idx < 47; ++idx) {
            pool.Add(idx, 255, Square(255));
        }
        // Find marks entry 0 as used, so the next eviction takes entry 1 instead.
        QVERIFY(pool.Find(0, 255) != nullptr);
        pool.Add(47, 255, Square(255));
        QVERIFY(pool.Contains(0));
        QVERIFY(!pool.Contains(1));
    }

    void AnEntryOfAnotherZoomIsDropped()
    {
        TThumbsPool pool(kFullHdBudget);
        pool.Add(3, 170, Square(170));
        // Asking at another zoom misses and removes the stale entry, together with its bytes.
        QCOMPARE(pool.Find(3, 100), nullptr);
        QCOMPARE(pool.Count(), 0);
        QCOMPARE(pool.PoolSize(), std::int64_t{0});
    }

    void TheEntryJustMadeSurvivesAnyBudget()
    {
        TThumbsPool pool(1000);
        // Each 100 × 100 entry costs 30 000 bytes, over the budget of 1000; adding the second
        // evicts the first but keeps the one just made.
        pool.Add(1, 255, Square(100));
        const QPixmap* made = pool.Add(2, 255, Square(100));
        QVERIFY(made != nullptr);
        QCOMPARE(made->width(), 100);
        QCOMPARE(pool.Count(), 1);
        QVERIFY(pool.Contains(2));
    }

    void AddingAnItemAgainReplacesItsEntry()
    {
        TThumbsPool pool(kFullHdBudget);
        pool.Add(5, 255, Square(255));
        pool.Add(5, 255, Square(100));
        QCOMPARE(pool.Count(), 1);
        // Only the replacement's 30 000 bytes remain counted.
        QCOMPARE(pool.PoolSize(), std::int64_t{100 * 100 * 3});
    }
};

QTEST_MAIN(ThumbsPoolTest)
#include "ThumbsPoolTest.moc"
