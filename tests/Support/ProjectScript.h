#pragma once
// Runs one of the project's scripts as a user runs it, its output passed through. The test
// program that includes this defines SCRIPTS_DIR, the project's scripts/ folder.
#include "tests/Support/TestPatience.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// True when scripts/<script> ended by itself with exit code 0.
inline bool RunProjectScript(const QString& script, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString(SCRIPTS_DIR) + "/" + script, arguments);
    return process.waitForFinished(kPatienceMillis) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
