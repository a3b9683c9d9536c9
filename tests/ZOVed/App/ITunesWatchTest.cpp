// The iTunes watch: a running "iTunes.exe" of the user's is found whatever its letter case; the
// main window warns once per process, keeps watching, and the program is asked to close, and is
// ended by force only when it ignores that. The running iTunes is a copy of a system tool named so.
#include "ZOVed/App/ProcessSearch.h"
#include "ZOVed/App/TMainForm.h"
#include "tests/ZOVed/App/TaskDialogAnswerer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ZOVed;

class ITunesWatchTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // Starts `tool` under the name iTunes.exe with the arguments.
    void StartITunes(QProcess& process, const QString& tool, const QStringList& arguments)
    {
        const QString name = folder_.filePath("iTunes.exe");
        QFile::remove(name);
        QVERIFY(QFile::copy(tool, name));
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ExeOwner));
        process.start(name, arguments);
        QVERIFY(process.waitForStarted());
    }

private slots:
    void aRunningProgramIsFoundByNameIgnoringCase()
    {
        QProcess iTunes;
        StartITunes(iTunes, "/bin/sleep", {"60"});
        QVERIFY(util_FindProcessByName("itunes.EXE", false));
        QVERIFY(!util_FindProcessByName("iTunes", false));
        QCOMPARE(iTunes.state(), QProcess::Running);
        iTunes.kill();
        iTunes.waitForFinished();
        QVERIFY(!util_FindProcessByName("iTunes.exe", false));
    }

    void theWatchWarnsThenClosesITunes()
    {
        QProcess iTunes;
        StartITunes(iTunes, "/bin/sleep", {"60"});
        TaskDialogAnswerer answerer("Yes, Close iTunes.");
        TMainForm form;

        form.Timer1Timer();

        QCOMPARE(answerer.texts,
                 QStringList{"iTunes detected, now we are closing iTunes in case of any unexpected conflict."});
        QVERIFY(form.Timer1->isActive());
        QTRY_COMPARE(iTunes.state(), QProcess::NotRunning);
        QCOMPARE(iTunes.exitStatus(), QProcess::CrashExit);
    }

    void aProgramBeingEndedIsWarnedAboutOnce()
    {
        QProcess iTunes;
        StartITunes(iTunes, "/bin/bash", {"-c", "trap '' TERM; echo ready; while :; do sleep 0.1; done"});
        QVERIFY(iTunes.waitForReadyRead());
        TaskDialogAnswerer answerer("Yes, Close iTunes.");
        TMainForm form;

        form.Timer1Timer();
        // The next tick comes while the program still ignores the request, before its forced end.
        form.Timer1Timer();
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(iTunes.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(iTunes.state(), QProcess::NotRunning, 20000);

        // An iTunes started afterwards is another process, and is warned about in its turn.
        QProcess again;
        StartITunes(again, "/bin/sleep", {"60"});
        form.Timer1Timer();
        QCOMPARE(answerer.texts.size(), 2);
        QTRY_COMPARE(again.state(), QProcess::NotRunning);
    }

    void aProgramThatIgnoresTheRequestIsEndedByForce()
    {
        QProcess iTunes;
        StartITunes(iTunes, "/bin/bash", {"-c", "trap '' TERM; echo ready; while :; do sleep 0.1; done"});
        QVERIFY(iTunes.waitForReadyRead());

        QVERIFY(util_FindProcessByName("iTunes.exe", true));

        QCOMPARE(iTunes.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(iTunes.state(), QProcess::NotRunning, 20000);
    }
};

QTEST_MAIN(ITunesWatchTest)
#include "ITunesWatchTest.moc"
