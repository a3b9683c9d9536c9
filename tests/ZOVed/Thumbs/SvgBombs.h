#pragma once
// Hostile SVG documents for the thumbnail maker's tests, its fuzz fixtures and its benchmark:
// many see-through shapes over a large canvas, each blended over every pixel it covers, and
// one shape drawn many times over through nested references.
#include <QByteArray>

namespace ZOVed::TestPictures {

// `count` half-transparent rectangles, each covering most of a side x side canvas.
QByteArray SeeThroughRectanglesSvg(int count, int side);
// One rectangle drawn inner x outer times: a group of `inner` references to it, referred to
// `outer` times.
QByteArray ReusedShapeSvg(int inner, int outer);

} // namespace ZOVed::TestPictures
