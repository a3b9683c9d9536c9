#pragma once
// PNGs written chunk by chunk for the thumbnail tests, their fuzz seeds and the benchmarks: any
// colour type, bit depth and interlacing, beside what Qt's writer makes, and hostile files built
// from the same pieces.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <vector>

namespace ZOVed::TestPictures {

enum PngColourType { Grey = 0, Colour = 2, Palette = 3, GreyAlpha = 4, ColourAlpha = 6 };

struct PngHeader {
    QSize size;
    int bitDepth = 8;
    PngColourType colourType = ColourAlpha;
    bool interlaced = false;
};

// A number as PNG writes it: 32 bits, big-endian.
QByteArray PngNumber(quint32 value);
// A chunk whose length field claims `claimedBytes` of data, or just the data it holds with 0.
QByteArray PngChunk(const char* type, const QByteArray& data, quint32 claimedBytes = 0);
// Signature, header, the chunks `before`, one pixel-data chunk of `compressed`, the chunks
// `after`, and the end.
QByteArray PngFile(const PngHeader& header, const QByteArray& compressed, const QByteArray& before = {},
                   const QByteArray& after = {});
// The bytes of every row the header's picture is stored in, pass after pass when interlaced,
// filter byte not counted.
std::vector<qint64> PngRowLengths(const PngHeader& header);
// The bytes the header's rows take before compression: every pass's rows when interlaced, each
// after its filter byte.
qint64 PngRawBytes(const PngHeader& header);
// The picture's pixels as the header lays them out (not palette): each sample the top bits of
// the pixel's 16-bit value, rows unfiltered, compressed; `before` goes ahead of the pixel data.
QByteArray WrittenPng(const QImage& picture, const PngHeader& header, const QByteArray& before = {});
// The colours WrittenPng stores for the picture, as a decoder gives them back in 8-bit red, green
// and blue, alpha and transparency left out: each sample scaled to 8 bits, grey in all three.
QImage WrittenPngColours(const QImage& picture, const PngHeader& header);

} // namespace ZOVed::TestPictures
