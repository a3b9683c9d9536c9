// Measures the thumbnail view's thumbnail making at the scale of a camera roll: COUNT generated
// JPEGs of 12 megapixels (4032 x 3024, made once into FOLDER and kept), each turned into the
// stored thumbnail (at most 255 x 255, box filter, JPEG of quality 80) one after the other as
// the view's worker does, once decoding every pixel and once letting the JPEG decoder scale down
// first; beside them ImageMagick's `/usr/bin/convert FILE -thumbnail 255x255 OUT.jpg` on the
// same files, in the same run. Each contender runs as its own process, so its peak memory and
// processor time are its own; the launcher does no heavy work of its own (pictures are made and
// compared in child processes too), because a child's peak memory starts from the launcher's.
// Also prints how far the reduced decoding's thumbnails lie from the full decoding's.
//
//   thumb-benchmark [FOLDER [COUNT]]      (defaults: thumb-bench-pictures, 500)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ChildRun.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/ThumbMaker.h"

namespace {

using namespace ZOVed;
using Bench::Measured;
using Bench::RunChild;
using Clock = std::chrono::steady_clock;

constexpr QSize kCameraPicture(4032, 3024);
constexpr int kThumbSide = 255;
constexpr int kComparedPictures = 25;
const char* const kImageMagick = "/usr/bin/convert";

QString PicturePath(const QString& folder, int i)
{
    return QDir(folder).filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
}

// Makes the pictures that are not there yet, on all but one of the processors.
void EnsurePictures(const QString& folder, int count)
{
    QDir().mkpath(folder);
    std::atomic<int> next = 0;
    const auto worker = [&] {
        for (int i = next++; i < count; i = next++) {
            const QString path = PicturePath(folder, i);
            if (!QFileInfo::exists(path)) {
                TestPictures::Save(TestPictures::PhotoLike(kCameraPicture, i), path + ".part");
                QFile::rename(path + ".part", path);
            }
        }
    };
    std::vector<std::thread> threads(std::max(1U, std::thread::hardware_concurrency() - 1));
    for (auto& thread : threads) {
        thread = std::thread(worker);
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

// Reads every picture once, so no contender pays for the disk.
void WarmFileCache(const QString& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile file(PicturePath(folder, i));
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.read(1 << 20).isEmpty()) {
            }
        }
    }
}

// The child's work: every stored thumbnail made in turn and kept in memory, as the view keeps
// them. Fails when any picture gives none.
int MakeAll(const QString& folder, int count, DecodeScale scale)
{
    std::vector<StoredThumbnail> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        made.push_back(MakeStoredThumbnail(PicturePath(folder, i), kThumbSide, kThumbSide, scale));
        if (made.back().Jpeg.isEmpty()) {
            return 1;
        }
    }
    return 0;
}

Measured RunImageMagick(const QString& folder, int count)
{
    QTemporaryDir output;
    Measured total;
    const auto start = Clock::now();
    for (int i = 0; i < count && total.ok; ++i) {
        const Measured one = RunChild({kImageMagick, PicturePath(folder, i).toStdString(), "-thumbnail", "255x255",
                                       output.filePath(QStringLiteral("%1.jpg").arg(i)).toStdString()});
        total.cpuSeconds += one.cpuSeconds;
        total.peakMiB = std::max(total.peakMiB, one.peakMiB);
        total.ok = one.ok;
    }
    total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return total;
}

std::string ImageMagickVersion()
{
    const std::string command = std::string(kImageMagick) + " -version";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "version unknown";
    }
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::string text = read ? line : "version unknown";
    text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
}

// How the reduced decoding's 24-bit thumbnails differ from the full decoding's, byte by byte.
int PrintCloseness(const QString& folder, int count)
{
    const int compared = std::min(count, kComparedPictures);
    double sumDiff = 0;
    double sumSquares = 0;
    long long bytes = 0;
    long long beyond8 = 0;
    int maxDiff = 0;
    int sameSize = 0;
    for (int i = 0; i < compared; ++i) {
        const QImage full =
            MakeThumbnailBitmap(PicturePath(folder, i), kThumbSide, kThumbSide, DecodeScale::Full).Bitmap;
        const QImage reduced =
            MakeThumbnailBitmap(PicturePath(folder, i), kThumbSide, kThumbSide, DecodeScale::Reduced).Bitmap;
        if (full.size() != reduced.size()) {
            continue;
        }
        ++sameSize;
        for (int y = 0; y < full.height(); ++y) {
            const uchar* a = full.constScanLine(y);
            const uchar* b = reduced.constScanLine(y);
            for (int x = 0; x < full.width() * 3; ++x) {
                const int diff = std::abs(a[x] - b[x]);
                sumDiff += diff;
                sumSquares += static_cast<double>(diff) * diff;
                maxDiff = std::max(maxDiff, diff);
                beyond8 += diff > 8 ? 1 : 0;
                ++bytes;
            }
        }
    }
    const double meanSquare = sumSquares / static_cast<double>(std::max(1LL, bytes));
    std::printf("\nreduced vs full decoding, %d pictures compared, %d of the same thumbnail size:\n", compared, sameSize);
    std::printf("  mean |difference| %.2f of 255, largest %d, bytes off by more than 8: %.2f %%, PSNR %.1f dB\n",
                sumDiff / static_cast<double>(std::max(1LL, bytes)), maxDiff,
                100.0 * static_cast<double>(beyond8) / static_cast<double>(std::max(1LL, bytes)),
                10.0 * std::log10(255.0 * 255.0 / std::max(meanSquare, 1e-12)));
    return sameSize == compared ? 0 : 1;
}

void PrintRow(const char* name, const Measured& measured, int count, double reference)
{
    std::printf("%-34s %8.1f %9.1f %9.2f %9.1f %8.2fx%s\n", name, count / measured.seconds,
                1000.0 * measured.seconds / count, measured.cpuSeconds / count * 1000.0, measured.peakMiB,
                reference / measured.seconds, measured.ok ? "" : "  FAILED");
}

// The work a child process does, by its first argument; -1 when the arguments name none.
int RunChildWork(int argc, char** argv)
{
    if (argc != 5) {
        return -1;
    }
    const std::string work = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const int count = std::atoi(argv[4]);
    if (work == "--make") {
        QCoreApplication app(argc, argv);
        return MakeAll(folder, count, std::string(argv[2]) == "full" ? DecodeScale::Full : DecodeScale::Reduced);
    }
    if (work == "--generate") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);  // the pictures carry drawn text
        EnsurePictures(folder, count);
        return 0;
    }
    if (work == "--compare") {
        QCoreApplication app(argc, argv);
        return PrintCloseness(folder, count);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int result = RunChildWork(argc, argv); result >= 0) {
        return result;
    }
    const QString folder = QFileInfo(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("thumb-bench-pictures")).absoluteFilePath();
    const int count = argc > 2 ? std::atoi(argv[2]) : 500;
    if (!QFileInfo(QString::fromLatin1(kImageMagick)).isExecutable()) {
        std::fprintf(stderr, "%s is missing: install Debian's imagemagick\n", kImageMagick);
        return 1;
    }
    const std::string self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
    const std::string folderText = folder.toStdString();
    const std::string countText = std::to_string(count);
    std::printf("making %d pictures of %dx%d in %s (kept for later runs)...\n", count, kCameraPicture.width(),
                kCameraPicture.height(), folderText.c_str());
    std::fflush(stdout);
    if (!RunChild({self, "--generate", "-", folderText, countText}).ok) {
        std::fprintf(stderr, "could not make the pictures\n");
        return 1;
    }
    WarmFileCache(folder, count);

    const Measured magick = RunImageMagick(folder, count);
    const Measured full = RunChild({self, "--make", "full", folderText, countText});
    const Measured reduced = RunChild({self, "--make", "reduced", folderText, countText});

    std::printf("\ntimed: %s (%s, %s; one process per picture, with the threads it chooses)\n", kImageMagick,
                qPrintable(QFileInfo(QString::fromLatin1(kImageMagick)).canonicalFilePath()), ImageMagickVersion().c_str());
    std::printf("timed: %s --make full|reduced (one process, one thread, thumbnails kept in memory)\n", self.c_str());
    std::printf("peak memory is of the process timed and includes up to %.1f MiB of this launcher\n\n", Bench::OwnPeakMiB());
    std::printf("%-34s %8s %9s %9s %9s %9s\n", "", "pics/s", "ms/pic", "cpu ms/pic", "peak MiB", "vs IM");
    PrintRow("ImageMagick -thumbnail 255x255", magick, count, magick.seconds);
    PrintRow("ours, full decoding", full, count, magick.seconds);
    PrintRow("ours, reduced JPEG decoding", reduced, count, magick.seconds);
    std::fflush(stdout);
    const bool close = RunChild({self, "--compare", "-", folderText, countText}).ok;
    return magick.ok && full.ok && reduced.ok && close ? 0 : 1;
}
