// One instance per user: while this test holds the instance lock, the real program started again
// ends at once with exit code 0 after telling this instance. The lock file and the socket admit
// the user only. The runtime folder is a private temporary one, so a program the user runs is
// not disturbed.
#include "ZOVed/App/SingleInstance.h"
#include "tests/Support/TestPatience.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ZOVed;

namespace {

bool OwnerOnly(const QString& path)
{
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
    const QFileInfo info(path);
    return info.exists() && (info.permissions() & others) == 0;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeFolder_;
    SingleInstance first_;

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeFolder_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeFolder_.path().toLocal8Bit());
        QVERIFY(first_.Acquire());
    }

    void theLockAndTheSocketAdmitTheUserOnly()
    {
        QVERIFY(OwnerOnly(SingleInstance::LockFilePath()));
        QVERIFY(OwnerOnly(SingleInstance::SocketPath()));
    }

    void aSecondLockIsRefusedWhileTheFirstIsHeld()
    {
        SingleInstance second;
        QVERIFY(!second.Acquire());
    }

    void theProgramStartedAgainTellsTheFirstAndEndsWithZero()
    {
        QSignalSpy told(&first_, &SingleInstance::AnotherInstanceStarted);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        QSignalSpy finished(&program, &QProcess::finished);
        program.start(PROGRAM_PATH);

        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kPatienceMillis);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, kPatienceMillis);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
