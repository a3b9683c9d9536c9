// What hostile pictures (JPEG, PNG and SVG) cost the grid and the thumbnail maker, beside what
// ordinary camera pictures cost them in the same run: each file is checked for listing, then
// turned into a stored thumbnail, each step in a process of its own, whose wall clock, processor
// time and peak memory are printed with its outcome and the size of its thumbnail. Every PNG is
// also decoded whole by libspng alone (into 8-bit colour, with the same limits, from a buffered
// file), the floor the maker is measured against: the ratio of their processor times is printed.
// PNGs of extreme shape (one or two pixels across, at the side bound and a pixel past it, and
// the whole pixel bound at that side) are measured against the costliest PNG of the 8K screen
// in the same run, the ratio of their processor times printed too.
// A child may take at most 8 GiB of address space and a minute of processor time, so that a
// bomb cannot take the machine down with it.
//
//   thumb-bomb-benchmark [WORD]     only the pictures whose file names hold WORD (with the 8K
//                                   screen's costliest PNGs when WORD names shapes)
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "JpegBombs.h"
#include "PngBombs.h"
#include "SvgBombs.h"
#include "TestPictures.h"
#include "ZOVed/Thumbs/PictureBounds.h"
#include "ZOVed/Thumbs/PngThumbDecoder.h"
#include "ZOVed/Thumbs/SpngContext.h"
#include "ZOVed/Thumbs/ThumbMaker.h"

namespace {

using namespace ZOVed;

constexpr int kThumbSide = 255;
constexpr rlim_t kChildAddressSpace = rlim_t{8} << 30;
constexpr rlim_t kChildCpuSeconds = 60;
constexpr int kRefused = 3;  // the child's exit code when the maker gave no thumbnail

// What a picture's figures are held against.
enum class Compared {
    Nothing,
    Screen,  // one of the costliest PNGs of the 8K screen
    Shape,   // a PNG of extreme shape, held against the costliest of the screen's
};

struct Picture {
    std::string file;
    std::string what;
    std::function<QByteArray()> bytes;
    Compared compared = Compared::Nothing;
};

const QImage& Camera()
{
    static const QImage camera = TestPictures::PhotoLike(QSize(4032, 3024), 7);
    return camera;
}

// PNGs of one text or palette chunk that claims far more bytes than the file holds.
std::vector<Picture> ChunksClaimingTooMuch()
{
    using namespace TestPictures;
    std::vector<Picture> pictures;
    for (const NamedPng& png : OneChunkClaimingPngs(0x7FFFFFFF)) {
        pictures.push_back({QByteArray(png.name).replace(' ', '-').toStdString() + "-claims-2GiB.png",
                            "PNG, " + png.name.toStdString() + " claims 2^31-1", [bytes = png.bytes] { return bytes; }});
    }
    pictures.push_back({"tEXt-before-the-pixels-claims-1GiB.png", "PNG, tEXt before the pixels claims 2^30",
                        [] { return OneChunkClaimingPng("tEXt", ChunksAt::BeforePixels, 0x40000000); }});
    return pictures;
}

struct ShapeFormat {
    const char* name;
    int bitDepth;
    TestPictures::PngColourType colourType;
};
constexpr ShapeFormat kShapeFormats[]{{"grey-1", 1, TestPictures::Grey},
                                      {"rgba", 8, TestPictures::ColourAlpha},
                                      {"grey-alpha-16", 16, TestPictures::GreyAlpha}};

Picture ShapePng(const QSize& size, const ShapeFormat& format, bool noise)
{
    const std::string shape = std::to_string(size.width()) + "x" + std::to_string(size.height());
    const std::string content = noise ? "noise" : "zeros";
    const TestPictures::PngHeader header{size, format.bitDepth, format.colourType};
    return {"shape-" + shape + "-" + format.name + "-" + content + ".png",
            "PNG " + shape + " " + format.name + " " + content,
            [header, noise] { return noise ? TestPictures::NoisePng(header) : TestPictures::ZeroPng(header); },
            Compared::Shape};
}

// PNGs one and two pixels across, lying and standing, as long as the side bound allows and a
// pixel longer; then the shapes that take the whole pixel bound at the side bound.
std::vector<Picture> ExtremeShapes()
{
    constexpr int side = static_cast<int>(PictureBounds::kMostSide);
    constexpr int across = static_cast<int>(PictureBounds::kMostFullDecodePixels / PictureBounds::kMostSide);
    std::vector<Picture> pictures;
    for (const int length : {side, side + 1}) {
        for (const int thickness : {1, 2}) {
            for (const QSize& size : {QSize(thickness, length), QSize(length, thickness)}) {
                for (const ShapeFormat& format : kShapeFormats) {
                    for (const bool noise : {false, true}) {
                        pictures.push_back(ShapePng(size, format, noise));
                    }
                }
            }
        }
    }
    for (const QSize& size : {QSize(side, across), QSize(across, side)}) {
        for (const ShapeFormat& format : kShapeFormats) {
            pictures.push_back(ShapePng(size, format, true));
        }
    }
    return pictures;
}

std::vector<Picture> MakePictures()
{
    using namespace TestPictures;
    std::vector<Picture> pictures{
        {"camera-baseline.jpg", "camera picture 4032x3024, baseline", [] { return JpegBytes(Camera(), false); }},
        {"camera-progressive.jpg", "camera picture 4032x3024, progressive", [] { return JpegBytes(Camera(), true); }},
        {"camera.png", "camera picture 4032x3024, PNG", [] { return Encoded(Camera(), "PNG"); }},
        {"claimed-46336-progressive-colour.jpg", "claims 46336x46336, progressive, colour",
         [] { return ClaimedSizeJpeg(46336, true, false); }},
        {"claimed-46336-progressive-grey.jpg", "claims 46336x46336, progressive, grey",
         [] { return ClaimedSizeJpeg(46336, true, true); }},
        {"claimed-46336-baseline-colour.jpg", "claims 46336x46336, baseline, colour",
         [] { return ClaimedSizeJpeg(46336, false, false); }},
        {"repeated-scan-2048-x5000.jpg", "2048x2048, last scan 5000 times",
         [] { return RepeatedScanJpeg(QSize(2048, 2048), 5000); }},
        {"repeated-scan-2048-x247.jpg", "2048x2048, last scan 247 times (256 scans)",
         [] { return RepeatedScanJpeg(QSize(2048, 2048), 247); }},
        {"repeated-scan-4096-x56.jpg", "4096x4096, last scan 56 times",
         [] { return RepeatedScanJpeg(QSize(4096, 4096), 56); }},
        {"flat-8000-progressive.jpg", "8000x8000 flat, progressive",
         [] { return JpegBytes(Flat(QSize(8000, 8000), Qt::gray), true); }},
        {"flat-8001-progressive.jpg", "8001x8001 flat, progressive (decoded whole)",
         [] { return JpegBytes(Flat(QSize(8001, 8001), Qt::gray), true); }},
        {"flat-8001-grey-baseline.jpg", "8001x8001 flat grey, baseline (decoded whole)",
         [] {
             return JpegBytes(Flat(QSize(8001, 8001), Qt::gray).convertToFormat(QImage::Format_Grayscale8), false);
         }},
        {"comments-100000.jpg", "JPEG, 100000 empty comments", [] { return ManyCommentsJpeg(100'000); }},
        {"zero-8192-rgba.png", "PNG 8192x8192 RGBA, zeros", [] { return ZeroPng({QSize(8192, 8192)}); }},
        {"zero-8192x4096-rgba.png", "PNG 8192x4096 RGBA, zeros (at the bounds)",
         [] { return ZeroPng({QSize(8192, 4096)}); }},
        {"zero-8192-1bit.png", "PNG 8192x8192 1-bit, zeros", [] { return ZeroPng({QSize(8192, 8192), 1, Grey}); }},
        {"noise-8192x4096-rgba.png", "PNG 8192x4096 RGBA noise, Paeth", [] { return NoisePng({QSize(8192, 4096)}); },
         Compared::Screen},
        {"noise-8192x4095-rgba-adam7.png", "PNG 8192x4095 RGBA noise, Paeth, Adam7",
         [] { return NoisePng({QSize(8192, 4095), 8, ColourAlpha, true}); }},
        {"noise-8192x4096-grey-alpha-16.png", "PNG 8192x4096 grey+alpha 16-bit noise",
         [] { return NoisePng({QSize(8192, 4096), 16, GreyAlpha}); }, Compared::Screen},
        {"claims-2147483647-square.png", "PNG header claims 2^31-1 square",
         [] { return PngFile({QSize(0x7FFFFFFF, 0x7FFFFFFF)}, {}); }},
        {"idat-bomb-1GiB.png", "PNG 1x1, 1 GiB of deflated zeros", [] { return TrailingZerosPng(1'100'000); }},
        {"animated-60000.png", "PNG 64x64, 60000 frames", [] { return AnimatedPng(60'000); }},
        {"exif-6MB-after.png", "PNG 64x64, 6 MB EXIF after pixels",
         [] { return ExifPng(6'000'000, ChunksAt::AfterPixels); }},
        {"exif-60MB-after.png", "PNG 64x64, 60 MB EXIF after pixels",
         [] { return ExifPng(60'000'000, ChunksAt::AfterPixels); }},
        {"exif-6MB-before.png", "PNG 64x64, 6 MB EXIF before pixels (kept)",
         [] { return ExifPng(6'000'000, ChunksAt::BeforePixels); }},
        {"exif-20MB-before.png", "PNG 64x64, 20 MB EXIF before pixels",
         [] { return ExifPng(20'000'000, ChunksAt::BeforePixels); }},
        {"trailing-zeros-4MB.png", "PNG 1x1, 4 MB more of deflated zeros", [] { return TrailingZerosPng(4'000'000); }},
        {"texts-250-of-65000.png", "PNG 64x64, 250 texts of 65000 letters",
         [] { return Encoded(Described(PhotoLike(QSize(64, 64), 1), 250, 65'000), "PNG"); }},
        {"comments-1000-of-60000.jpg", "JPEG 200x200, 1000 comments of 60000 letters",
         [] { return JpegBytes(Described(PhotoLike(QSize(200, 200), 1), 1000, 60'000), false); }},
        {"full-colour-8192x4096-comments-930.jpg", "4:4:4 8192x4096 progressive, 930 64 KB notes",
         [] { return FullColourClaimedSizeJpeg(QSize(8192, 4096), 930 * kMostSegmentDataBytes); }},
        {"full-colour-8192x4096-comments-1017.jpg", "4:4:4 8192x4096 progressive, 1017 64 KB notes",
         [] { return FullColourClaimedSizeJpeg(QSize(8192, 4096), 1017 * kMostSegmentDataBytes); }},
        {"full-colour-8192x4096-comments-256.jpg", "as above, 256 notes (at the bounds)",
         [] { return FullColourClaimedSizeJpeg(QSize(8192, 4096), 256 * kMostSegmentDataBytes); }},
        {"empty-chunks-5590000-before.png", "PNG 16x16, 5.59M empty chunks before pixels",
         [] { return ManyChunksPng(5'590'000, SmallChunk::Private, ChunksAt::BeforePixels); }},
        {"empty-chunks-5590000-after.png", "PNG 16x16, 5.59M empty chunks after pixels",
         [] { return ManyChunksPng(5'590'000, SmallChunk::Private, ChunksAt::AfterPixels); }},
        {"empty-chunks-500000-after.png", "PNG 16x16, 500000 empty chunks after pixels",
         [] { return ManyChunksPng(500'000, SmallChunk::Private, ChunksAt::AfterPixels); }},
        {"texts-2000000-after.png", "PNG 16x16, 2M texts after pixels",
         [] { return ManyChunksPng(2'000'000, SmallChunk::Text, ChunksAt::AfterPixels); }},
        {"empty-chunks-65535-after.png", "PNG 16x16, 65535 empty chunks after pixels",
         [] { return ManyChunksPng(65'535, SmallChunk::Private, ChunksAt::AfterPixels); }},
        {"texts-65535-after.png", "PNG 16x16, 65535 texts after pixels",
         [] { return ManyChunksPng(65'535, SmallChunk::Text, ChunksAt::AfterPixels); }},
        {"compressed-texts-1000-before.png", "PNG 16x16, 1000 zTXt before pixels (kept)",
         [] { return ManyChunksPng(1'000, SmallChunk::CompressedText, ChunksAt::BeforePixels); }},
        {"compressed-texts-65535-before.png", "PNG 16x16, 65535 zTXt before pixels",
         [] { return ManyChunksPng(65'535, SmallChunk::CompressedText, ChunksAt::BeforePixels); }},
        {"compressed-texts-65535-after.png", "PNG 16x16, 65535 zTXt after pixels",
         [] { return ManyChunksPng(65'535, SmallChunk::CompressedText, ChunksAt::AfterPixels); }},
        {"rectangles-2000.svg", "SVG 4000x4000, 2000 see-through rectangles",
         [] { return SeeThroughRectanglesSvg(2000, 4000); }},
        {"rectangles-300000.svg", "SVG 4000x4000, 300000 see-through rectangles",
         [] { return SeeThroughRectanglesSvg(300'000, 4000); }},
        {"reused-100x1000.svg", "SVG, one shape drawn 100x1000 times", [] { return ReusedShapeSvg(100, 1000); }},
    };
    for (const std::vector<Picture>& more : {ChunksClaimingTooMuch(), ExtremeShapes()}) {
        pictures.insert(pictures.end(), more.begin(), more.end());
    }
    return pictures;
}

// The pictures whose file names hold `word` (all of them for an empty word), and the screen's
// costliest PNGs whenever a shape is among them, since shapes are held against those.
std::vector<Picture> Pictures(const std::string& word)
{
    std::vector<Picture> pictures = MakePictures();
    const auto named = [&word](const Picture& p) { return p.file.find(word) != std::string::npos; };
    const bool shapes = std::any_of(pictures.begin(), pictures.end(),
                                    [&named](const Picture& p) { return p.compared == Compared::Shape && named(p); });
    std::erase_if(pictures,
                  [&](const Picture& p) { return !named(p) && !(shapes && p.compared == Compared::Screen); });
    return pictures;
}

// Where the child that makes a picture's thumbnail leaves it.
QString ThumbnailPath(const QString& picture)
{
    return picture + QStringLiteral(".thumbnail.jpg");
}

bool Write(const QDir& folder, const Picture& picture)
{
    const QByteArray bytes = picture.bytes();
    QFile file(folder.filePath(QString::fromStdString(picture.file)));
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int Generate(const QDir& folder, const std::string& word)
{
    const std::vector<Picture> pictures = Pictures(word);
    const bool written =
        std::all_of(pictures.begin(), pictures.end(), [&folder](const Picture& p) { return Write(folder, p); });
    return written ? 0 : 1;
}

void LimitChild()
{
    const rlimit space{kChildAddressSpace, kChildAddressSpace};
    setrlimit(RLIMIT_AS, &space);
    const rlimit processor{kChildCpuSeconds, kChildCpuSeconds};
    setrlimit(RLIMIT_CPU, &processor);
}

int List(const QString& path)
{
    LimitChild();
    return IsRecognisedPicture(path) ? 0 : kRefused;
}

int Make(const QString& path)
{
    LimitChild();
    const QByteArray thumbnail = MakeStoredThumbnail(path, kThumbSide, kThumbSide).Jpeg;
    if (thumbnail.isEmpty()) {
        return kRefused;
    }
    QFile file(ThumbnailPath(path));
    return file.open(QIODevice::WriteOnly) && file.write(thumbnail) == thumbnail.size() ? 0 : 1;
}

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The floor: libspng alone decodes the whole picture into 8-bit colour, reading a buffered file,
// with the maker's limits.
int BareDecode(const QString& path)
{
    LimitChild();
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    const SpngContext context(spng_ctx_new(0));
    std::size_t size = 0;
    if (!file || !context || spng_set_png_file(context.get(), file.get()) != 0 || !SetPngLimits(context.get()) ||
        spng_decoded_image_size(context.get(), SPNG_FMT_RGB8, &size) != 0 ||
        size > static_cast<std::size_t>(PictureBounds::kMostPngPixelBytes)) {
        return kRefused;
    }
    std::vector<unsigned char> image(size);
    return spng_decode_image(context.get(), image.data(), image.size(), SPNG_FMT_RGB8, 0) == 0 ? 0 : kRefused;
}

// The work a child process does, by its first argument; -1 when the arguments name none.
int RunChildWork(int argc, char** argv)
{
    if (argc < 3) {
        return -1;
    }
    const std::string work = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (work == "--generate" && argc == 4) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);  // the camera pictures carry drawn text
        return Generate(QDir(path), argv[3]);
    }
    if (work == "--list" || work == "--make") {
        QCoreApplication app(argc, argv);
        return work == "--list" ? List(path) : Make(path);
    }
    if (work == "--bare") {
        return BareDecode(path);
    }
    return -1;
}

const char* Outcome(const Bench::Measured& measured, const char* done, const char* refused)
{
    switch (measured.exitCode) {
    case 0: return done;
    case kRefused: return refused;
    default: return "FAILED";
    }
}

bool Failed(const Bench::Measured& measured)
{
    return measured.exitCode != 0 && measured.exitCode != kRefused;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int result = RunChildWork(argc, argv); result >= 0) {
        return result;
    }
    const std::string word = argc > 1 ? argv[1] : "";
    const QTemporaryDir folder;
    const std::string self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
    if (!folder.isValid() || !Bench::RunChild({self, "--generate", folder.path().toStdString(), word}).ok) {
        std::fprintf(stderr, "could not make the pictures\n");
        return 1;
    }
    std::printf("timed: %s --list FILE (whether the grid lists it), --make FILE (its thumbnail) and, for\n"
                "a PNG, --bare FILE (libspng alone decodes it whole), one process per file and step, at most\n"
                "8 GiB of address space and %d s of processor time each\n",
                self.c_str(), static_cast<int>(kChildCpuSeconds));
    std::printf("peak memory includes up to %.1f MiB of this launcher\n\n", Bench::OwnPeakMiB());
    std::printf("%-46s %9s | %7s %8s %-8s | %7s %7s %8s %9s %-9s | %7s %8s %6s | %6s\n", "", "bytes", "list s",
                "peak MiB", "listed", "make s", "cpu s", "peak MiB", "thumb B", "outcome", "bare s", "peak MiB",
                "ratio", "/ 8K");
    bool failed = false;
    double screenCpuSeconds = 0;  // the costliest PNG of the 8K screen's, once measured
    for (const Picture& picture : Pictures(word)) {
        const QString path = QDir(folder.path()).filePath(QString::fromStdString(picture.file));
        const Bench::Measured listed = Bench::RunChild({self, "--list", path.toStdString()});
        const Bench::Measured made = Bench::RunChild({self, "--make", path.toStdString()});
        std::printf("%-46s %9lld | %7.2f %8.1f %-8s | %7.2f %7.2f %8.1f %9lld %-9s", picture.what.c_str(),
                    static_cast<long long>(QFileInfo(path).size()), listed.seconds, listed.peakMiB,
                    Outcome(listed, "listed", "left out"), made.seconds, made.cpuSeconds, made.peakMiB,
                    static_cast<long long>(QFileInfo(ThumbnailPath(path)).size()), Outcome(made, "thumbnail", "none"));
        if (picture.file.ends_with(".png")) {
            const Bench::Measured bare = Bench::RunChild({self, "--bare", path.toStdString()});
            std::printf(" | %7.2f %8.1f %6.2f", bare.cpuSeconds, bare.peakMiB,
                        made.cpuSeconds / std::max(bare.cpuSeconds, 0.01));
            failed = failed || Failed(bare);
        }
        if (picture.compared == Compared::Screen) {
            screenCpuSeconds = std::max(screenCpuSeconds, made.cpuSeconds);
        } else if (picture.compared == Compared::Shape && screenCpuSeconds > 0) {
            std::printf(" | %6.2f", made.cpuSeconds / screenCpuSeconds);
        }
        std::printf("\n");
        std::fflush(stdout);
        failed = failed || Failed(listed) || Failed(made);
    }
    return failed ? 1 : 0;
}
