#include "ZOVed/Thumbs/PngThumbDecoder.h"

#include "ZOVed/Thumbs/BoxShrink.h"
#include "ZOVed/Thumbs/ByteStream.h"
#include "ZOVed/Thumbs/PictureBounds.h"
#include "ZOVed/Thumbs/SpngContext.h"
#include "ZOVed/Thumbs/SpngErrors.h"
#include "ZOVed/Thumbs/SpngMemory.h"
#include "ZOVed/Thumbs/ThumbImage.h"

#include <array>
#include <span>
#include <vector>

namespace ZOVed {

namespace {

constexpr int kRgbBytes = 3;
// libspng inflates a compressed text or profile into a buffer that doubles, and doubles it only
// while the limit, less what it already keeps (some bytes of its own beside the chunks' data),
// leaves room for the whole buffer: at the bound alone a text would stop at half of it. This
// headroom lets one reach the bound, and no further.
constexpr std::size_t kKeptChunkHeadroom = 1024;

// libspng asks for a few kilobytes at a time; the stream reads the file a block at a time.
int ReadFromStream(spng_ctx*, void* user, void* to, std::size_t length)
{
    auto* in = static_cast<ByteStream*>(user);
    return in->Read(std::span(static_cast<char*>(to), length)) ? SPNG_OK : SPNG_IO_EOF;
}

// The bits one pixel takes, from the header libspng has checked.
int BitsPerPixel(const spng_ihdr& header)
{
    switch (header.color_type) {
    case SPNG_COLOR_TYPE_TRUECOLOR: return 3 * header.bit_depth;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2 * header.bit_depth;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4 * header.bit_depth;
    default: return header.bit_depth;  // grey, or an index into the palette
    }
}

SpngContext NewContext(ByteStream& in)
{
    SpngContext context(spng_ctx_new2(SpngMemory::Allocator(), 0));
    if (context &&
        (spng_set_png_stream(context.get(), ReadFromStream, &in) != SPNG_OK || !SetPngLimits(context.get()))) {
        context.reset();
    }
    return context;
}

// Where the pixels of an interlaced picture's pass start in a row, and how far apart they lie.
struct PassColumns {
    int first, step;
};
constexpr std::array<PassColumns, 7> kAdam7Columns{{{0, 8}, {4, 8}, {0, 4}, {2, 4}, {0, 2}, {1, 2}, {0, 1}}};

// Decodes the rows one by one into the box filter; the outcome of the last step.
PictureOutcome DecodeRows(spng_ctx* context, const spng_ihdr& header, BoxShrink& shrink)
{
    std::vector<uchar> row(static_cast<std::size_t>(header.width) * kRgbBytes);
    for (;;) {
        spng_row_info info{};
        if (const int error = spng_get_row_info(context, &info); error != SPNG_OK) {
            return OutcomeOfSpngError(error);
        }
        // The last row comes with the end of the image.
        const int error = spng_decode_row(context, row.data(), row.size());
        if (error != SPNG_OK && error != SPNG_EOI) {
            return OutcomeOfSpngError(error);
        }
        // An interlaced row holds its pass's pixels at their own columns, the others as left.
        const PassColumns columns = header.interlace_method == SPNG_INTERLACE_NONE
                                        ? PassColumns{0, 1}
                                        : kAdam7Columns[static_cast<std::size_t>(info.pass)];
        shrink.AddRow(static_cast<int>(info.row_num), row.data(), PixelOrder::Rgb, kRgbBytes, columns.first,
                      columns.step);
        if (error == SPNG_EOI) {
            return PictureOutcome::Made;
        }
    }
}

PngThumbnail Decode(QIODevice& device, int maxW, int maxH)
{
    ByteStream in(device);
    const SpngContext context = NewContext(in);
    if (!context) {
        return {};
    }
    spng_ihdr header{};
    if (const int error = spng_get_ihdr(context.get(), &header); error != SPNG_OK) {
        return {{}, OutcomeOfSpngError(error)};
    }
    if (!PictureBounds::PngAllowed(header.width, header.height, BitsPerPixel(header))) {
        return {{}, PictureOutcome::Refused};
    }
    // Reads the chunks up to the pixel data; colour comes out as 8-bit red, green, blue, and
    // whatever alpha the picture has is dropped, so a transparent pixel keeps its colour.
    if (const int error = spng_decode_image(context.get(), nullptr, 0, SPNG_FMT_RGB8, SPNG_DECODE_PROGRESSIVE);
        error != SPNG_OK) {
        return {{}, OutcomeOfSpngError(error)};
    }
    const QSize size(static_cast<int>(header.width), static_cast<int>(header.height));
    BoxShrink shrink(size, FittedThumbSize(size, maxW, maxH));
    const PictureOutcome outcome = DecodeRows(context.get(), header, shrink);
    return {outcome == PictureOutcome::Made ? shrink.Bitmap() : QImage(), outcome};
}

} // namespace

bool SetPngLimits(spng_ctx* context)
{
    // The sides are held by the decoder as it reads the header; the pixel bounds are checked
    // once it has read it.
    const auto mostSide = static_cast<std::uint32_t>(PictureBounds::kMostSide);
    const auto mostKept = static_cast<std::size_t>(PictureBounds::kMostPngKeptChunkBytes) + kKeptChunkHeadroom;
    // Unknown chunks are kept, so that they count towards the limits instead of being read past
    // without end. The number of kept chunks is held at libspng's own default: this version
    // refuses to raise it before any chunk is read.
    return spng_set_image_limits(context, mostSide, mostSide) == SPNG_OK &&
           spng_set_chunk_limits(context, mostKept, mostKept) == SPNG_OK &&
           spng_set_option(context, SPNG_KEEP_UNKNOWN_CHUNKS, 1) == SPNG_OK;
}

PngThumbnail DecodePngThumbnail(QIODevice& device, int maxW, int maxH)
{
    const SpngMemory memory;
    PngThumbnail thumbnail = Decode(device, maxW, maxH);
    thumbnail.PeakDecoderBytes = memory.Peak();
    return thumbnail;
}

} // namespace ZOVed
