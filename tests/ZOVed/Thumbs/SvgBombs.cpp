/*
 * Builds hostile SVG text: each generator assembles an element body and hands it to Document,
 * which wraps it in a square svg root and declares the xlink namespace that the use references
 * need.
 */
#include "SvgBombs.h"

namespace ZOVed::TestPictures {

namespace {

QByteArray Document(int side, const QByteArray& body)
{
    const QByteArray size = QByteArray::number(side);
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           size + "\" height=\"" + size + "\">\n" + body + "</svg>\n";
}

} // namespace

QByteArray SeeThroughRectanglesSvg(int count, int side)
{
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        // The inset cycles through 0 to 15, so with a width of side - 16 every rectangle ends
        // inside the canvas.
        const QByteArray inset = QByteArray::number(i % 16);
        // The colour is 0x102030 plus (i * 7919) % 0xEFCFCF, padded to six hex digits; for
        // example, i = 1 gives #103f1f.
        body += "<rect x=\"" + inset + "\" y=\"" + inset + "\" width=\"" + QByteArray::number(side - 16) +
                "\" height=\"" + QByteArray::number(side - 16) + "\" fill=\"#" +
                QByteArray::number(0x102030 + i * 7919 % 0xEFCFCF, 16).rightJustified(6, '0') +
                "\" fill-opacity=\"0.5\"/>\n";
    }
    return Document(side, body);
}

QByteArray ReusedShapeSvg(int inner, int outer)
{
    // Each use of #g redraws all `inner` references, so the text grows by inner + outer lines
    // while the shape is drawn inner x outer times.
    QByteArray body = "<defs>\n<rect id=\"s\" width=\"900\" height=\"900\" fill=\"#336699\" fill-opacity=\"0.5\"/>\n"
                      "<g id=\"g\">\n";
    for (int i = 0; i < inner; ++i) {
        body += "<use xlink:href=\"#s\" x=\"" + QByteArray::number(i % 50) + "\"/>\n";
    }
    body += "</g>\n</defs>\n";
    for (int i = 0; i < outer; ++i) {
        body += "<use xlink:href=\"#g\" y=\"" + QByteArray::number(i % 50) + "\"/>\n";
    }
    return Document(1000, body);
}

} // namespace ZOVed::TestPictures
