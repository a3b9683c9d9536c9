#include "tests/Corvane/Operation/Scan/HugeFramePng.h"

#include <vector>

#include <zlib.h>

namespace {

void AppendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& png, const char* type, const std::string& data)
{
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    png += typed;
    AppendBigEndian(png, static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// One filtered row (a filter byte and the row's zero samples), deflated on its own and flushed so
// that the bytes can follow themselves: repeated, they inflate to the row as often.
std::string DeflatedRow(std::size_t rowBytes)
{
    std::vector<Bytef> row(rowBytes, 0);
    std::vector<Bytef> out(compressBound(static_cast<uLong>(rowBytes)) + 64);
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    const std::string bytes(reinterpret_cast<const char*>(out.data()), stream.total_out);
    deflateEnd(&stream);
    return bytes;
}

} // namespace

std::string HugeFramePng(std::uint32_t side)
{
    const std::size_t rowBytes = 1 + std::size_t{side} * 8;
    const std::string row = DeflatedRow(rowBytes);
    const std::vector<Bytef> zeros(rowBytes, 0);
    const uLong rowSum = adler32(adler32(0, nullptr, 0), zeros.data(), static_cast<uInt>(rowBytes));
    uLong sum = adler32(0, nullptr, 0);
    // The zlib stream: its header, the rows, an empty last block, the sum of what it inflates to.
    std::string stream = "\x78\x01";
    stream.reserve(2 + row.size() * side + 9);
    for (std::uint32_t n = 0; n < side; ++n) {
        stream += row;
        sum = adler32_combine(sum, rowSum, static_cast<z_off_t>(rowBytes));
    }
    stream += std::string("\x01\x00\x00\xFF\xFF", 5);
    AppendBigEndian(stream, static_cast<std::uint32_t>(sum));

    std::string header;
    AppendBigEndian(header, side);
    AppendBigEndian(header, side);
    header += std::string("\x10\x06\x00\x00\x00", 5);  // 16 bits, RGBA, deflate, no filter method, no interlace
    std::string png = "\x89PNG\r\n\x1A\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", stream);
    AppendChunk(png, "IEND", "");
    return png;
}
