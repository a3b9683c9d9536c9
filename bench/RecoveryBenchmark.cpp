// What "Recover" costs when every selected item has one name, beside as many items of distinct
// names in the same run: every stored thumbnail of a photo library's thumbnail folder is named
// "5003.JPG", so the first is what a recovery of thumbnails meets. Each recovery copies one small
// file, once per item, into a new empty folder; the ratio is one name's time over distinct names'.
//
//   recovery-benchmark [ITEMS...]   (default: 1000 3000 10000)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ZOVed/ScanPage/RecoveryCopy.h"

namespace {

using ZOVed::RecoveryItem;

constexpr qsizetype kSourceBytes = 4096;

struct Timed {
    double seconds = 0;
    bool allCopied = false;
};

Timed Recover(const QString& folder, const QList<RecoveryItem>& items)
{
    QElapsedTimer clock;
    clock.start();
    const ZOVed::RecoveryOutcome outcome = ZOVed::RecoverInto(folder, items);
    return {static_cast<double>(clock.nsecsElapsed()) / 1e9, outcome.copied == items.size()};
}

std::vector<int> ItemCounts(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::atoi(argv[i]));
    }
    return counts.empty() ? std::vector<int>{1000, 3000, 10000} : counts;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QTemporaryDir work;
    const QString source = QDir(work.path()).filePath(QStringLiteral("source.jpg"));
    QFile file(source);
    if (!work.isValid() || !file.open(QIODevice::WriteOnly) || file.write(QByteArray(kSourceBytes, 'x')) != kSourceBytes) {
        std::fprintf(stderr, "could not make the source file\n");
        return 1;
    }
    file.close();
    std::printf("%8s %14s %14s %8s\n", "items", "one name s", "distinct s", "ratio");
    bool failed = false;
    int run = 0;
    for (const int count : ItemCounts(argc, argv)) {
        QList<RecoveryItem> oneName;
        QList<RecoveryItem> distinct;
        for (int i = 0; i < count; ++i) {
            oneName.append({source, QStringLiteral("5003.JPG")});
            distinct.append({source, QStringLiteral("IMG_%1.JPG").arg(i, 6, 10, QChar(u'0'))});
        }
        const QString into = QDir(work.path()).filePath(QString::number(++run));
        if (!QDir().mkpath(into + "/distinct") || !QDir().mkpath(into + "/one")) {
            std::fprintf(stderr, "could not make the folders\n");
            return 1;
        }
        const Timed distinctTime = Recover(into + "/distinct", distinct);
        const Timed oneNameTime = Recover(into + "/one", oneName);
        std::printf("%8d %14.3f %14.3f %8.2f%s\n", count, oneNameTime.seconds, distinctTime.seconds,
                    oneNameTime.seconds / distinctTime.seconds,
                    oneNameTime.allCopied && distinctTime.allCopied ? "" : "  NOT ALL COPIED");
        std::fflush(stdout);
        failed = failed || !oneNameTime.allCopied || !distinctTime.allCopied;
        QDir(into).removeRecursively();
    }
    return failed ? 1 : 0;
}
