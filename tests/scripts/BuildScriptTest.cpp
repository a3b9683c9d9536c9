// What the start script and the build script ask of cmake: scripts/run-program builds only what
// the program needs and configures only a tree that was never configured; scripts/build alone,
// as the test command runs it, configures and builds everything. The scripts run from a copy in
// a folder of the test's own, with stubs for cmake, the package installer and the program.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/Support/TestPatience.h"

namespace {

constexpr auto kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool WriteFile(const QString& path, const QByteArray& text = {})
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool WriteScript(const QString& path, const QByteArray& text)
{
    return WriteFile(path, "#!/bin/sh\n" + text) && QFile::setPermissions(path, kExecutable);
}

// A checkout of the scripts with a build tree whose simulated installation is laid out already.
class Checkout {
public:
    Checkout()
    {
        const QDir scripts(root_.filePath("scripts"));
        ok_ = scripts.mkpath(".") && QDir().mkpath(root_.filePath("stubs"));
        for (const char* name : {"run-program", "build"}) {
            ok_ = ok_ && QFile::copy(QString(SCRIPTS_DIR) + "/" + name, scripts.filePath(name)) &&
                  QFile::setPermissions(scripts.filePath(name), kExecutable);
        }
        ok_ = ok_ && WriteScript(scripts.filePath("install-deps"), "exit 0\n") &&
              WriteFile(Build("sim/install/registry.reg")) && WriteFile(Build(".deps-installed")) &&
              WriteScript(Build("bin/Sorbel zUdodu Vozerado"), "echo \"program $*\" >>\"$CALLS\"\n") &&
              WriteScript(root_.filePath("stubs/cmake"), "echo \"cmake $*\" >>\"$CALLS\"\n");
    }

    bool IsValid() const { return ok_ && root_.isValid(); }
    QString Root() const { return root_.path(); }
    QString Build(const QString& path = {}) const { return root_.filePath(path.isEmpty() ? "build" : "build/" + path); }

    // Runs one of the scripts; the calls it made, one a line, with the build's job count as "N".
    QStringList Run(const QString& script, const QStringList& arguments = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", root_.filePath("stubs") + ":" + environment.value("PATH"));
        environment.insert("CALLS", root_.filePath("calls"));
        environment.insert("DISPLAY", ":0");
        process.setProcessEnvironment(environment);
        process.start(root_.filePath("scripts/" + script), arguments);
        if (!process.waitForFinished(kPatienceMillis) || process.exitCode() != 0) {
            return {"failed: " + QString::fromLocal8Bit(process.readAllStandardError())};
        }
        QFile calls(root_.filePath("calls"));
        if (!calls.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QString text = QString::fromLocal8Bit(calls.readAll()).replace(QRegularExpression("-j \\d+"), "-j N");
        return text.split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir root_;
    bool ok_ = false;
};

} // namespace

class BuildScriptTest : public QObject {
    Q_OBJECT

private slots:
    void callsMade_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QStringList>("calls");  // "@" stands for the checkout
        const QString configure = "cmake -S @ -B @/build -DCMAKE_BUILD_TYPE=RelWithDebInfo";
        const QString buildProgram = "cmake --build @/build -j N --target ZOVedProgram StandIns";
        const QString program = "program ";
        QTest::newRow("run-program on a configured tree builds the program's targets only")
            << "run-program" << true << QStringList{buildProgram, program};
        QTest::newRow("run-program on a fresh tree configures it first")
            << "run-program" << false << QStringList{configure, buildProgram, program};
        QTest::newRow("build alone configures and builds everything")
            << "build" << true << QStringList{configure, "cmake --build @/build -j N"};
    }

    void callsMade()
    {
        QFETCH(QString, script);
        QFETCH(bool, configured);
        QFETCH(QStringList, calls);
        Checkout checkout;
        QVERIFY(checkout.IsValid());
        if (configured) {
            QVERIFY(WriteFile(checkout.Build("CMakeCache.txt")));
        }
        calls.replaceInStrings("@", checkout.Root());
        QCOMPARE(checkout.Run(script), calls);
    }
};

QTEST_GUILESS_MAIN(BuildScriptTest)
#include "BuildScriptTest.moc"
