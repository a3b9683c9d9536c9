// The thumbnail maker on a file of any bytes: a thumbnail that fits the bound, or a refusal,
// within the fuzz run's time and memory limits. A file the maker turns into a thumbnail must
// also have been listed, since the listing is the header check the maker makes first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>
#include <QtGlobal>

#include "ZOVed/Thumbs/ThumbMaker.h"
#include "fuzz/FuzzInputFile.h"

namespace {

constexpr int kThumbSide = 255;

// The decoders' complaints about broken pictures would drown the fuzzer's own output.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Corvane::Fuzzing::FuzzInputFile folder;
    static const auto previous = qInstallMessageHandler(Quiet);
    (void)previous;
    const QString path = QString::fromStdString(folder.Write("picture", data, size).string());
    const bool listed = ZOVed::IsRecognisedPicture(path);
    const ZOVed::StoredThumbnail made = ZOVed::MakeStoredThumbnail(path, kThumbSide, kThumbSide);
    if (!made.Jpeg.isEmpty() && (!listed || made.Size.width() > kThumbSide || made.Size.height() > kThumbSide)) {
        std::abort();
    }
    return 0;
}
