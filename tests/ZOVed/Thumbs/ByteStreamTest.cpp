// The buffered byte stream the JPEG walk and the PNG decoder read through: reads and skips that
// cross its blocks give the file's bytes in order and say when the data ends first; its public
// face hands out no way to take bytes it has not read.
#include <QBuffer>
#include <QTest>

#include <array>

#include "ZOVed/Thumbs/ByteStream.h"

using namespace ZOVed;

namespace {

template <typename Stream>
concept HandsOutItsBuffer = requires(Stream& stream) {
    stream.Ahead();
    stream.Take(1);
};
static_assert(!HandsOutItsBuffer<ByteStream>, "only the stream itself takes from its buffer");

// Bytes whose value tells where they lie.
QByteArray Numbered(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

} // namespace

class ByteStreamTest : public QObject {
    Q_OBJECT
private slots:
    void ReadsAcrossBlocksAndEndsWhereTheDataDoes()
    {
        const QByteArray bytes = Numbered(200'000);
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        ByteStream stream(device);

        QVERIFY(stream.Skip(65'530));
        std::array<char, 12> across{};
        QVERIFY(stream.Read(across));
        QCOMPARE(QByteArray(across.data(), 12), bytes.mid(65'530, 12));
        QCOMPARE(stream.Next(), static_cast<unsigned char>(bytes[65'542]));

        // Across the next two blocks' bounds.
        QByteArray read(100'000, '\0');
        QVERIFY(stream.Read(std::span(read.data(), static_cast<std::size_t>(read.size()))));
        QCOMPARE(read, bytes.mid(65'543, 100'000));

        // 34,457 bytes are left: a skip of more takes them all and says the data ended.
        QVERIFY(!stream.Skip(34'458));
        QCOMPARE(stream.Next(), -1);
        QVERIFY(!stream.Read(across));
    }
};

QTEST_MAIN(ByteStreamTest)
#include "ByteStreamTest.moc"
