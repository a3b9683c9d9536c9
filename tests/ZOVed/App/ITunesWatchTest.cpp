// The iTunes watch: a running "iTunes.exe" of the user's is found whatever its letter case; the
// main window warns once per process, keeps watching, and the program is asked to close, and is
// ended by force only when it ignores that. The running iTunes is a copy of `sleep` named so: one
// process that starts no others, so the watch never sees a second iTunes it did not start.
#include "ZOVed/App/ProcessSearch.h"
#include "ZOVed/App/TMainForm.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/App/TaskDialogAnswerer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace ZOVed;

class ITunesWatchTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    enum class CloseRequest { Obeyed, Ignored };

    // Starts a copy of `sleep` named iTunes.exe. One that ignores the request to close (its signal
    // disposition is kept across the exec) can only be ended by force.
    void StartITunes(QProcess& process, CloseRequest closeRequest = CloseRequest::Obeyed)
    {
        const QString name = folder_.filePath("iTunes.exe");
        QFile::remove(name);
        QVERIFY(QFile::copy("/bin/sleep", name));
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ExeOwner));
        if (closeRequest == CloseRequest::Ignored) {
            process.setChildProcessModifier([] { std::signal(SIGTERM, SIG_IGN); });
        }
        process.start(name, {"60"});
        // Started means the copy runs: the modifier has run and the exec is done.
        QVERIFY(process.waitForStarted(kPatienceMillis));
    }

private slots:
    void aRunningProgramIsFoundByNameIgnoringCase()
    {
        QProcess iTunes;
        StartITunes(iTunes);
        QVERIFY(util_FindProcessByName("itunes.EXE", false));
        QVERIFY(!util_FindProcessByName("iTunes", false));
        QCOMPARE(iTunes.state(), QProcess::Running);
        iTunes.kill();
        iTunes.waitForFinished(kPatienceMillis);
        QVERIFY(!util_FindProcessByName("iTunes.exe", false));
    }

    void theWatchWarnsThenClosesITunes()
    {
        QProcess iTunes;
        StartITunes(iTunes);
        TaskDialogAnswerer answerer("Yes, Close iTunes.");
        TMainForm form;

        form.Timer1Timer();

        QCOMPARE(answerer.texts,
                 QStringList{"iTunes detected, now we are closing iTunes in case of any unexpected conflict."});
        QVERIFY(form.Timer1->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(iTunes.state(), QProcess::NotRunning, kPatienceMillis);
        QCOMPARE(iTunes.exitStatus(), QProcess::CrashExit);
    }

    void aProgramBeingEndedIsWarnedAboutOnce()
    {
        QProcess iTunes;
        StartITunes(iTunes, CloseRequest::Ignored);
        TaskDialogAnswerer answerer("Yes, Close iTunes.");
        TMainForm form;

        form.Timer1Timer();
        // The next tick comes while the program still ignores the request, before its forced end.
        form.Timer1Timer();
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(iTunes.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(iTunes.state(), QProcess::NotRunning, kPatienceMillis);

        // An iTunes started afterwards is another process, and is warned about in its turn.
        QProcess again;
        StartITunes(again);
        form.Timer1Timer();
        QCOMPARE(answerer.texts.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(again.state(), QProcess::NotRunning, kPatienceMillis);
    }

    void aProgramThatIgnoresTheRequestIsEndedByForce()
    {
        QProcess iTunes;
        StartITunes(iTunes, CloseRequest::Ignored);

        QVERIFY(util_FindProcessByName("iTunes.exe", true));

        QCOMPARE(iTunes.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(iTunes.state(), QProcess::NotRunning, kPatienceMillis);
    }
};

QTEST_MAIN(ITunesWatchTest)
#include "ITunesWatchTest.moc"
