// Reading a DeviceInfoMapBuffer's content: entries as the engine writes them, a key named twice,
// and content that ends early or claims more than it holds, which must never be read past.
#include "Corvane/Operation/Scan/Records/PersistentBufferWriter.h"
#include "ZOVed/Engine/DeviceInfoMap.h"

#include <QTest>

using namespace ZOVed;

namespace {

using Entries = std::vector<std::pair<std::string, std::u16string>>;

std::vector<std::uint8_t> Content(std::uint32_t count, const Entries& entries)
{
    Corvane::PersistentBufferWriter writer;
    writer.WriteU32(count);
    for (const auto& [key, value] : entries) {
        writer.WriteText(key);
        writer.WriteWideText(value);
    }
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

} // namespace

class DeviceInfoMapTest : public QObject {
    Q_OBJECT

private slots:
    void readsEveryEntryAndStopsBehindTheLast()
    {
        auto bytes = Content(2, {{"DeviceName", u"Anna’s zUdodu"}, {"SerialNumber", u"F2L1"}});
        bytes.push_back(0xAB);  // what follows the map is not the map's
        std::span<const std::uint8_t> cursor(bytes);
        DeviceInfoMap map;

        QVERIFY(LoadStrMapFromBuf(map, cursor));
        QCOMPARE(map.size(), std::size_t{2});
        QVERIFY(map.at("DeviceName") == u"Anna’s zUdodu");
        QCOMPARE(cursor.size(), std::size_t{1});
        QCOMPARE(cursor.front(), std::uint8_t{0xAB});
    }

    void aCountOfZeroLeavesTheMapEmpty()
    {
        const auto bytes = Content(0, {});
        std::span<const std::uint8_t> cursor(bytes);
        DeviceInfoMap map;
        QVERIFY(LoadStrMapFromBuf(map, cursor));
        QVERIFY(map.empty());
        QVERIFY(cursor.empty());
    }

    void theLaterOfTwoEqualKeysWins()
    {
        const auto bytes = Content(2, {{"DeviceName", u"first"}, {"DeviceName", u"second"}});
        std::span<const std::uint8_t> cursor(bytes);
        DeviceInfoMap map;
        QVERIFY(LoadStrMapFromBuf(map, cursor));
        QCOMPARE(map.size(), std::size_t{1});
        QVERIFY(map.at("DeviceName") == u"second");
    }

    void malformedContentIsNeverReadPast_data()
    {
        // Two entries: "A" = "1" (4 + 2 + 4 + 4 bytes) and "BB" = "2", behind a 4-byte count.
        QTest::addColumn<std::uint32_t>("count");
        QTest::addColumn<int>("keptBytes");  // -1: all of them
        QTest::addColumn<int>("entriesRead");
        QTest::newRow("a count claiming more entries than there are") << std::uint32_t{3} << -1 << 2;
        QTest::newRow("a count of four billion") << std::uint32_t{0xFFFFFFFF} << -1 << 2;
        QTest::newRow("cut inside the second key") << std::uint32_t{2} << 4 + 14 + 4 + 1 << 1;
        QTest::newRow("cut inside the first value") << std::uint32_t{2} << 4 + 6 + 4 + 1 << 0;
        QTest::newRow("cut inside the count") << std::uint32_t{2} << 3 << 0;
        QTest::newRow("nothing at all") << std::uint32_t{2} << 0 << 0;
    }

    void malformedContentIsNeverReadPast()
    {
        QFETCH(std::uint32_t, count);
        QFETCH(int, keptBytes);
        QFETCH(int, entriesRead);
        auto bytes = Content(count, {{"A", u"1"}, {"BB", u"2"}});
        if (keptBytes >= 0) {
            // Exactly the kept bytes, so one byte read past them is caught by the sanitizers.
            bytes.resize(static_cast<std::size_t>(keptBytes));
            bytes.shrink_to_fit();
        }
        std::span<const std::uint8_t> cursor(bytes);
        DeviceInfoMap map;

        QVERIFY(!LoadStrMapFromBuf(map, cursor));
        QCOMPARE(static_cast<int>(map.size()), entriesRead);
    }

    void aTextWithoutItsTerminatorIsRefused()
    {
        Corvane::PersistentBufferWriter writer;
        writer.WriteU32(1);
        writer.WriteU32(2);
        writer.WriteU8('A');
        writer.WriteU8('B');  // the key's two bytes hold no zero byte
        writer.WriteWideText(u"value");
        std::span<const std::uint8_t> cursor = writer.Bytes();
        DeviceInfoMap map;
        QVERIFY(!LoadStrMapFromBuf(map, cursor));
        QVERIFY(map.empty());
    }
};

QTEST_GUILESS_MAIN(DeviceInfoMapTest)
#include "DeviceInfoMapTest.moc"
