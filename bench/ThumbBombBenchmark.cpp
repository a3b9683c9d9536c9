// What hostile JPEGs cost the thumbnail maker, beside what ordinary camera pictures cost it in
// the same run: each file is turned into a stored thumbnail in a process of its own, whose wall
// clock, processor time and peak memory are printed, with whether it gave a thumbnail or was
// refused. A child may take at most 8 GiB of address space, so that a bomb cannot take the
// machine down with it.
//
//   thumb-bomb-benchmark
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "JpegBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/ThumbMaker.h"

namespace {

using namespace ZOVed;

constexpr int kThumbSide = 255;
constexpr rlim_t kChildAddressSpace = rlim_t{8} << 30;
constexpr int kRefused = 3;  // the child's exit code when the maker gave no thumbnail

struct Picture {
    const char* file;
    const char* what;
};

const std::vector<Picture>& Pictures()
{
    static const std::vector<Picture> pictures{
        {"camera-baseline.jpg", "camera picture 4032x3024, baseline"},
        {"camera-progressive.jpg", "camera picture 4032x3024, progressive"},
        {"claimed-46336-progressive-colour.jpg", "claims 46336x46336, progressive, colour"},
        {"claimed-46336-progressive-grey.jpg", "claims 46336x46336, progressive, grey"},
        {"claimed-46336-baseline-colour.jpg", "claims 46336x46336, baseline, colour"},
        {"repeated-scan-2048-x5000.jpg", "2048x2048, last scan 5000 times"},
        {"repeated-scan-2048-x247.jpg", "2048x2048, last scan 247 times (256 scans)"},
        {"repeated-scan-4096-x56.jpg", "4096x4096, last scan 56 times"},
        {"flat-8000-progressive.jpg", "8000x8000 flat, progressive"},
    };
    return pictures;
}

bool Write(const QDir& folder, const char* name, const QByteArray& bytes)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int Generate(const QDir& folder)
{
    const QImage camera = TestPictures::PhotoLike(QSize(4032, 3024), 7);
    const bool written = Write(folder, "camera-baseline.jpg", TestPictures::JpegBytes(camera, false)) &&
                         Write(folder, "camera-progressive.jpg", TestPictures::JpegBytes(camera, true)) &&
                         Write(folder, "claimed-46336-progressive-colour.jpg",
                               TestPictures::ClaimedSizeJpeg(46336, true, false)) &&
                         Write(folder, "claimed-46336-progressive-grey.jpg",
                               TestPictures::ClaimedSizeJpeg(46336, true, true)) &&
                         Write(folder, "claimed-46336-baseline-colour.jpg",
                               TestPictures::ClaimedSizeJpeg(46336, false, false)) &&
                         Write(folder, "repeated-scan-2048-x5000.jpg",
                               TestPictures::RepeatedScanJpeg(QSize(2048, 2048), 5000)) &&
                         Write(folder, "repeated-scan-2048-x247.jpg",
                               TestPictures::RepeatedScanJpeg(QSize(2048, 2048), 247)) &&
                         Write(folder, "repeated-scan-4096-x56.jpg",
                               TestPictures::RepeatedScanJpeg(QSize(4096, 4096), 56)) &&
                         Write(folder, "flat-8000-progressive.jpg",
                               TestPictures::JpegBytes(TestPictures::Flat(QSize(8000, 8000), Qt::gray), true));
    return written ? 0 : 1;
}

int Make(const QString& path)
{
    const rlimit limit{kChildAddressSpace, kChildAddressSpace};
    setrlimit(RLIMIT_AS, &limit);
    return MakeStoredThumbnail(path, kThumbSide, kThumbSide).Jpeg.isEmpty() ? kRefused : 0;
}

// The work a child process does, by its first argument; -1 when the arguments name none.
int RunChildWork(int argc, char** argv)
{
    if (argc != 3) {
        return -1;
    }
    const std::string work = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (work == "--generate") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);  // the camera pictures carry drawn text
        return Generate(QDir(path));
    }
    if (work == "--make") {
        QCoreApplication app(argc, argv);
        return Make(path);
    }
    return -1;
}

const char* Outcome(const Bench::Measured& measured)
{
    switch (measured.exitCode) {
    case 0: return "thumbnail";
    case kRefused: return "refused";
    default: return "FAILED";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (const int result = RunChildWork(argc, argv); result >= 0) {
        return result;
    }
    const QTemporaryDir folder;
    const std::string self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
    if (!folder.isValid() || !Bench::RunChild({self, "--generate", folder.path().toStdString()}).ok) {
        std::fprintf(stderr, "could not make the pictures\n");
        return 1;
    }
    std::printf("timed: %s --make FILE (one process per file, one thread, at most 8 GiB of address space)\n",
                self.c_str());
    std::printf("peak memory includes up to %.1f MiB of this launcher\n\n", Bench::OwnPeakMiB());
    std::printf("%-42s %9s %8s %9s %9s  %s\n", "", "bytes", "s", "cpu s", "peak MiB", "outcome");
    bool failed = false;
    for (const Picture& picture : Pictures()) {
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(picture.file));
        const Bench::Measured measured = Bench::RunChild({self, "--make", path.toStdString()});
        std::printf("%-42s %9lld %8.2f %9.2f %9.1f  %s\n", picture.what,
                    static_cast<long long>(QFileInfo(path).size()), measured.seconds, measured.cpuSeconds,
                    measured.peakMiB, Outcome(measured));
        std::fflush(stdout);
        failed = failed || (measured.exitCode != 0 && measured.exitCode != kRefused);
    }
    return failed ? 1 : 0;
}
