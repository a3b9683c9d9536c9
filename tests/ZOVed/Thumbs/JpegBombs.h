#pragma once
// Hostile JPEGs for the thumbnail maker's tests, its fuzz seeds and its benchmark, made from real
// JPEGs that Qt writes, then altered the way an attacker would: a frame header that claims a
// far larger picture than the file holds, one scan repeated thousands of times, or a great many
// comments.
#include <QByteArray>
#include <QSize>

namespace ZOVed::TestPictures {

// The most data a comment or any other segment holds: its length field counts itself.
inline constexpr int kMostSegmentDataBytes = 0xFFFF - 2;

// A JPEG of a few hundred bytes (and as many bytes of comments as asked for) whose frame header
// claims side x side pixels; progressive ones make the decoder keep coefficients for every
// claimed block.
QByteArray ClaimedSizeJpeg(int side, bool progressive, bool grey, int commentBytes = 0);
// A progressive colour JPEG of a few hundred bytes (and as many bytes of comments as asked for)
// whose frame header claims the size, with every component at full resolution (4:4:4), as an
// editor or a camera's highest setting writes them.
QByteArray FullColourClaimedSizeJpeg(const QSize& size, int commentBytes);
// A progressive JPEG of a flat picture whose last scan (the luma refinement, which visits every
// coefficient of every block) follows itself `copies` times in all.
QByteArray RepeatedScanJpeg(const QSize& size, int copies);
// A small JPEG with `count` comment segments of `commentBytes` zeros each right after its start
// of image.
QByteArray ManyCommentsJpeg(int count, int commentBytes = 0);

} // namespace ZOVed::TestPictures
