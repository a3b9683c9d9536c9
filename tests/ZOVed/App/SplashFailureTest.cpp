// A start whose engine cannot be had. This test program lies in a program folder of its own,
// which holds no engine library at all, or an engine that cannot listen for devices
// (DeafEngine.cpp); either way the splash tells the user that the latest iTunes is needed and
// the program does not go on.
#include "ZOVed/App/TSplashForm.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/App/TaskDialogAnswerer.h"

#include <QTest>

using namespace ZOVed;

class SplashFailureTest : public QObject {
    Q_OBJECT

private slots:
    void closingBeforeTheLoaderHasFinishedIsRefused()
    {
        TSplashForm splash;  // not shown yet, so its loader has not even started
        QVERIFY(!splash.close());
    }

    void theUserIsToldThatTheLatestITunesIsNeeded()
    {
        TaskDialogAnswerer answerer("OK");
        TSplashForm splash;
        splash.show();
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), kPatienceMillis);

        QVERIFY(!splash.LoadSucceeded());
        QCOMPARE(answerer.titles, QStringList{"Latest iTunes Required"});
        QVERIFY(answerer.texts.front().startsWith("The latest version of iTunes is needed to recover data effectively. "
                                                  "Please download and install the latest version on <a href="));
        QVERIFY(answerer.texts.front().endsWith(">Apple official website</a>."));
    }
};

QTEST_MAIN(SplashFailureTest)
#include "SplashFailureTest.moc"
