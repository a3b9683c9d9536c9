// The splash timer's arithmetic at 100 ms a tick: when the splash animates, finishes or fails,
// and where the bar stands.
#include "ZOVed/App/SplashSchedule.h"

#include <QTest>

using namespace ZOVed;

// Lets SplashStep serve as a QTest column type and as a QFETCH target.
Q_DECLARE_METATYPE(SplashStep)

class SplashScheduleTest : public QObject {
    Q_OBJECT

private slots:
    void steps_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<bool>("loadDone");
        QTest::addColumn<bool>("loadSucceeded");
        QTest::addColumn<SplashStep>("step");
        QTest::newRow("still loading") << 5 << false << false << SplashStep::Animate;
        QTest::newRow("still loading after the minimum time") << 80 << false << false << SplashStep::Animate;
        // At 100 ms a tick, tick 29 is 2.9 s, under the 3 s minimum, so a finished load still
        // animates.
        QTest::newRow("a fast start waits out 3 s") << 29 << true << true << SplashStep::Animate;
        QTest::newRow("a fast start ends at tick 30") << 30 << true << true << SplashStep::Finish;
        QTest::newRow("a slow start ends at the first tick after it") << 57 << true << true << SplashStep::Finish;
        // A failed load gives Fail at tick 2, without waiting for tick 30.
        QTest::newRow("a failure is told at once") << 2 << true << false << SplashStep::Fail;
    }

    void steps()
    {
        QFETCH(int, tick);
        QFETCH(bool, loadDone);
        QFETCH(bool, loadSucceeded);
        QFETCH(SplashStep, step);
        // 100 is the length of a tick in milliseconds.
        QCOMPARE(NextSplashStep(tick, 100, loadDone, loadSucceeded), step);
    }

    void barPositions_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("position");
        // The expected positions fit max(current, min(percent, elapsed ms * 10 / 300)): in the
        // listening row 1200 * 10 / 300 = 40, in the next row 96 is capped at 10, and in the row
        // after that 20 is kept.
        QTest::newRow("loading: the bar stays at 0") << 7 << 0 << 0 << 0;
        QTest::newRow("initialised: it catches up to 10") << 7 << 10 << 0 << 10;
        QTest::newRow("listening: it follows the time, 10 per 300 ms") << 12 << 100 << 10 << 40;
        QTest::newRow("it never shows more than the loader's percent") << 29 << 10 << 10 << 10;
        QTest::newRow("it never falls back") << 29 << 10 << 20 << 20;
        // 200 ms gives 2000 / 300 = 6 in integer division, which is under the percent of 10.
        QTest::newRow("elapsed within percent shows the time") << 2 << 10 << 0 << 6;
    }

    void barPositions()
    {
        QFETCH(int, tick);
        QFETCH(int, percent);
        QFETCH(int, current);
        QFETCH(int, position);
        QCOMPARE(SplashBarPosition(tick, 100, percent, current), position);
    }
};

// Only arithmetic is tested, so no widgets and no GUI application are needed.
QTEST_GUILESS_MAIN(SplashScheduleTest)
#include "SplashScheduleTest.moc"
