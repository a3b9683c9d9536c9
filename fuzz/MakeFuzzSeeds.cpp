// make-fuzz-seeds OUT_DIR: writes small sound inputs for each harness, made by the project's own
// writers, into OUT_DIR/<harness>/, where a fuzz run starts from them.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Corvane/Api/DeviceInfoMapBuffer.h"
#include "Corvane/Operation/Scan/IthmbTable.h"
#include "Corvane/Operation/Scan/Records/PersistentBuffer.h"
#include "Corvane/Operation/Scan/Records/RI_Photo.h"
#include "Corvane/Operation/Scan/Records/VozeradoInfosBuffer.h"
#include "BmpBombs.h"
#include "PlatformStandIns/BackupWriter/MbdbWriter.h"
#include "TestPictures.h"
#include "TestPng.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace fs = std::filesystem;
using namespace Corvane;

namespace {

void WriteSeed(const fs::path& dir, const std::string& name, std::span<const std::uint8_t> bytes)
{
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::span<const std::uint8_t> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Writes a persistent buffer's content and frees the buffer.
void WriteBufferSeed(const fs::path& dir, const std::string& name, void* buffer)
{
    WriteSeed(dir, name, PersistentBufferContent(buffer));
    FreePersistentBuffer(buffer);
}

void MakeMbdbSeeds(const fs::path& dir)
{
    StandIn::BackupFile folder;
    folder.domain = "CameraRollDomain";
    folder.relativePath = "Media/DCIM";
    folder.isFolder = true;
    folder.mode = 040755;
    StandIn::BackupFile photo;
    photo.domain = "CameraRollDomain";
    photo.relativePath = "Media/DCIM/100APPLE/IMG_0001.JPG";
    photo.size = 4096;
    photo.mode = 0100644;
    photo.inode = 7;
    photo.lastModified = 1'500'000'000;
    WriteSeed(dir, "two-records", BytesOf(StandIn::MbdbWriter::Encode({folder, photo})));
    WriteSeed(dir, "empty", BytesOf(StandIn::MbdbWriter::Encode({})));
}

void MakeRecordsSeeds(const fs::path& dir)
{
    RI_Photo photo;
    photo.DevFileName = u"IMG_0001.HEIC";
    photo.DevPath = u"/DCIM/100APPLE/IMG_0001.HEIC";
    photo.Uuid = "0123456789ABCDEF";
    RI_Photo video;
    video.PathFile = u"/tmp/Été 😀.mov";
    video.Flags.Set(RI_FLAG_VIDEO);
    std::vector<VozeradoInfoBase*> records{&photo, &video};
    WriteBufferSeed(dir, "two-records", WriteVozeradoInfosBuffer(records));
    WriteBufferSeed(dir, "none", WriteVozeradoInfosBuffer(std::span<VozeradoInfoBase* const>{}));
}

void MakeDeviceInfoSeeds(const fs::path& dir)
{
    WriteBufferSeed(dir, "three-entries",
                    SaveStrMapToBuf({{"DeviceName", u"Ana\u2019s zUdodu"}, {"SerialNumber", u"F2LXK0Q1HG7F"},
                                     {"ProductVersion", u"14.3"}}));
    WriteBufferSeed(dir, "none", SaveStrMapToBuf({}));
}

// Two entries of the smallest frames: a coloured one and an empty one. The first byte picks the
// table entry, as the harness reads it.
void MakeThumbnailCacheSeeds(const fs::path& dir)
{
    const auto smallest = std::min_element(g_IthmbTable.begin(), g_IthmbTable.end(), [](const auto& a, const auto& b) {
        return a.width * a.height < b.width * b.height;
    });
    const auto frameBytes = static_cast<std::size_t>(smallest->width * smallest->height * 2);
    std::vector<std::uint8_t> cache{static_cast<std::uint8_t>(smallest - g_IthmbTable.begin())};
    for (const std::uint8_t fill : {std::uint8_t{0x1F}, std::uint8_t{0}}) {
        cache.insert(cache.end(), frameBytes, fill);
        for (std::uint8_t id = 0; id < 16; ++id)
            cache.push_back(static_cast<std::uint8_t>(fill + id));
        cache.insert(cache.end(), 12, 0);
    }
    WriteSeed(dir, "two-entries", cache);
}

void WriteSeed(const fs::path& dir, const std::string& name, const QByteArray& bytes)
{
    WriteSeed(dir, name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())));
}

// Small pictures in the formats the thumbnail view meets most and a run-length BMP, small enough
// to mutate quickly (the hostile pictures it must refuse are among the committed fixtures).
void MakeThumbMakerSeeds(const fs::path& dir)
{
    QImage picture(40, 24, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 40, 24);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    using namespace ZOVed::TestPictures;
    WriteSeed(dir, "baseline.jpg", JpegBytes(picture, false));
    WriteSeed(dir, "progressive.jpg", JpegBytes(picture, true));
    WriteSeed(dir, "progressive-grey.jpg", JpegBytes(picture.convertToFormat(QImage::Format_Grayscale8), true));
    WriteSeed(dir, "picture.png", Encoded(picture, "PNG"));
    // The PNG layouts the decoder takes its own roads for: passes, and samples below a byte.
    WriteSeed(dir, "interlaced.png", WrittenPng(picture, {picture.size(), 8, ColourAlpha, true}));
    WriteSeed(dir, "grey-2-bit.png", WrittenPng(picture, {picture.size(), 2, Grey}));
    WriteSeed(dir, "picture.bmp", Encoded(picture, "BMP"));
    WriteSeed(dir, "run-length.bmp", WholeBmp(picture.size(), BmpPixels::Rle8));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make-fuzz-seeds OUT_DIR\n";
        return 2;
    }
    const fs::path out(argv[1]);
    MakeMbdbSeeds(out / "MbdbFuzzer");
    MakeRecordsSeeds(out / "RecordsBufferFuzzer");
    MakeDeviceInfoSeeds(out / "DeviceInfoBufferFuzzer");
    MakeThumbnailCacheSeeds(out / "ThumbnailCacheFuzzer");
    MakeThumbMakerSeeds(out / "ThumbMakerFuzzer");
    return 0;
}
