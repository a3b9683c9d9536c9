// Every way out of the real program ends it without a crash: a start whose engine cannot start
// (the user presses OK on "Latest iTunes Required"), a second start while another instance runs,
// and a normal close of the main window. Each start is the built program itself, with a stand-in
// user loaded into it (StandInUser.cpp), in a working folder and a runtime folder of this test's
// own. It must end normally with exit code 0, leave no core file and print no sanitizer report
// (the sanitizer lanes build the program with their sanitizers too).
#include "ZOVed/App/SingleInstance.h"
#include "tests/Support/TestPatience.h"
#include "tests/ZOVed/App/SimulatedInstallation.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>

using namespace ZOVed;

namespace {

using Variables = std::initializer_list<std::pair<const char*, const char*>>;

// What the stand-in user says it did, in order.
QStringList StandInUserActs(const QString& errorOutput)
{
    static const QRegularExpression act("^stand-in user: (.*)$", QRegularExpression::MultilineOption);
    QStringList acts;
    for (auto match = act.globalMatch(errorOutput); match.hasNext();) {
        acts << match.next().captured(1);
    }
    return acts;
}

} // namespace

class ProgramExitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> runtimeFolder_;
    std::unique_ptr<QTemporaryDir> workFolder_;

    // Starts the program with the stand-in user and the given variables, waits for its end and
    // checks that the end was clean and that the stand-in user did `acts`.
    void RunToACleanEnd(const QStringList& acts, Variables variables = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_PLUGIN_PATH", STAND_IN_USER_DIR);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "StandInUser");
        for (const auto& [name, value] : variables) {
            environment.insert(name, value);
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(workFolder_->path());
        QSignalSpy finished(&program, &QProcess::finished);
        program.start(PROGRAM_PATH);
        QVERIFY(program.waitForStarted(kPatienceMillis));
        QVERIFY2(finished.wait(kPatienceMillis), "the program did not end");

        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        static const QRegularExpression sanitizerReport("ERROR: \\w*Sanitizer|runtime error:");
        QVERIFY2(!errors.contains(sanitizerReport), qPrintable(errors));
        // A crash's exit code is the number of the signal that ended the program.
        QVERIFY2(program.exitStatus() == QProcess::NormalExit,
                 qPrintable(QString("ended by signal %1; its errors:\n%2").arg(program.exitCode()).arg(errors)));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QDir(workFolder_->path()).entryList({"core", "core.*"}), QStringList());
        QCOMPARE(StandInUserActs(errors), acts);
    }

private slots:
    void init()
    {
        // The single-instance lock lives in the runtime folder: one of this test's own, so no
        // other start of the program, in this test or beside it, is taken for a first instance.
        runtimeFolder_ = std::make_unique<QTemporaryDir>();
        workFolder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(runtimeFolder_->isValid() && workFolder_->isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeFolder_->path().toLocal8Bit());
    }

    void aStartWhoseEngineCannotStartEndsAfterTheUserIsTold()
    {
        RunToACleanEnd({"pressed OK on \"Latest iTunes Required\""}, {{"CORVANE_REGISTRY", "/nonexistent"}});
        // The engine was loaded and started before it failed to find Apple's libraries: its log
        // is there.
        QVERIFY(QFile::exists(workFolder_->filePath("DezeravUveduZiraruzi.log")));
    }

    void aSecondStartTellsTheFirstInstanceAndEnds()
    {
        SingleInstance first;
        QVERIFY(first.Acquire());
        QSignalSpy told(&first, &SingleInstance::AnotherInstanceStarted);
        RunToACleanEnd({});
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, kPatienceMillis);
    }

    void closingTheMainWindowEndsTheProgram()
    {
        SimulatedInstallation installation;
        QVERIFY(installation.IsValid());
        QVERIFY(installation.PlugSampleDevice("sample-zudodu"));
        RunToACleanEnd({"closed the main window"});
    }
};

QTEST_GUILESS_MAIN(ProgramExitTest)
#include "ProgramExitTest.moc"
