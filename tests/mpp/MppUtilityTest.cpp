/*
 * Checks the low-level decoders of MPP data against bytes built in memory, so no sample file is
 * needed. The cases go from single numbers and dates, through bounds, stream position and text, to
 * stream lookup by name, chained blocks and the typed items inside them. Most tests are tables of
 * input and expected result run through one loop, and the failing input is printed with the
 * mismatch. Damaged or short input is expected to give an empty, zero or PLNoDate answer rather
 * than an exception.
 */
#include "MppTestSupport.h"
#include "mpp/PLMppUtility.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace MppFixture;

namespace {

// One encoded value, decoded from offset 0, and the date expected from it in minutes. The day,
// time stamp and tenths tables share it.
struct DateCase
{
    QByteArray bytes;
    PLDateTime expected;
};

TEST(MppUtility, DecodersGiveTheModelsDatesAndMinutes)
{
    // Day 5845 is minute 0 and a day has 1440 minutes, so day 1 gives (1 - 5845) * 1440 =
    // -8415360. Both 0 and 0xFFFF stand for no date.
    const QList<DateCase> dates = {
        { u16(0), PLNoDate },
        { u16(0xFFFF), PLNoDate },
        { u16(1), -8415360 },
        { u16(5845), 0 },
    };
    for (const DateCase& c : dates)
        EXPECT_EQ(getDate(c.bytes, 0), c.expected) << c.bytes.toHex().constData();

    // The time of day comes first, then the day.
    const QList<DateCase> stamps = {
        { timeStamp(5845, 14399), 1439 },
        { timeStamp(5845, 0xFFFF), 0 },
        { timeStamp(0, 600), PLNoDate },
        { timeStamp(0xFFFF, 600), PLNoDate },
        { timeStamp(1, 15), -8415360 + 1 },
    };
    // Times count tenths of a minute and the remainder is dropped: 14399 gives 1439. A time of
    // 0xFFFF counts as midnight, whereas a day of 0 or 0xFFFF makes the whole stamp PLNoDate.
    for (const DateCase& c : stamps)
        EXPECT_EQ(getTimeStamp(c.bytes, 0), c.expected) << c.bytes.toHex().constData();

    // Here one number counts tenths of a minute from day 0, which is 5845 * 1440 = 8416800 minutes
    // before minute 0, so 10 gives 1 - 8416800 = -8416799. The marker for no date covers a whole
    // minute: 347155190 to 347155199 all fall in minute 34715519, while the values just outside it
    // decode normally.
    const QList<DateCase> tenths = {
        { u32(9), PLNoDate },
        { u32(10), -8416799 },
        { u32(347155189), 26298718 },
        { u32(347155190), PLNoDate },
        { u32(347155195), PLNoDate },
        { u32(347155199), PLNoDate },
        { u32(347155200), 26298720 },
    };
    for (const DateCase& c : tenths)
        EXPECT_EQ(getTenthsDateTime(c.bytes, 0), c.expected) << c.bytes.toHex().constData();

    EXPECT_EQ(getTime(u16(14399), 0), 1439);
    EXPECT_EQ(getTime(u16(15), 0), 1);
    // Negative durations are cut towards zero; rounding down would give -2.
    EXPECT_EQ(minutesFromTenths(-15), -1);
    EXPECT_EQ(getInvertedInt(QByteArray(4, '\xFF'), 0), 0u);
    // Only six bytes count, so the seventh, 07, must not show up, and the set top bit of 86 must
    // not extend the sign.
    EXPECT_EQ(getInt48(QByteArray("\x01\x02\x03\x04\x05\x86\x07", 7), 0), 0x860504030201ull);
    EXPECT_EQ(getLong(u64(uint64_t(-5)), 0), -5);
    EXPECT_EQ(getDouble(f64(600.5), 0), 600.5);
}

TEST(MppUtility, ReadsOutsideTheBytesGiveTheMissingValue)
{
    // Eight bytes in all: each fixed-width read below starts before them or needs more than are
    // left from its offset.
    const QByteArray bytes = u32(0x01020304) + timeStamp(5845, 100);
    EXPECT_EQ(getInt(bytes, 6), 0u);
    EXPECT_EQ(getShort(bytes, -1), 0u);
    EXPECT_EQ(getByte(bytes, 8), 0u);
    EXPECT_EQ(getLong(bytes, 1), 0);
    EXPECT_EQ(getDouble(bytes, 4), 0.0);
    EXPECT_EQ(getTimeStamp(bytes, 6), PLNoDate);
    EXPECT_EQ(getTenthsDateTime(bytes, 5), PLNoDate);
    EXPECT_EQ(getUUIDString(bytes, 0), QString());
    EXPECT_EQ(getUnicodeString(bytes, 8, 100), QString());
    // Text differs from numbers here: a length past the end is cut to the bytes present.
    EXPECT_EQ(getUnicodeString(u16('a') + u16('b'), 2, 100), QStringLiteral("b"));
    EXPECT_EQ(getUnicodeString(bytes, -4, 8), QString());
    // A raw copy is not shortened: four bytes are left at offset 4, so asking for five gives a
    // null array.
    EXPECT_TRUE(copyByteArray(bytes, 4, 5).isNull());
    // A huge offset from a file never wraps round into the bytes.
    EXPECT_EQ(getInt(bytes, std::numeric_limits<int64_t>::max() - 1), 0u);
}

TEST(MppUtility, StreamReadsNumbersInPlaceAndStopsAtItsEnd)
{
    // Little-endian values of each width from the position on; a read past the end answers nothing and
    // leaves the position, so that the next read of a shorter value still succeeds.
    PLMppStream stream(u32(0x01020304) + u16(0xA0B0) + u8(0xFE));
    // The rows run in order on one stream, so each starts where the previous one left the
    // position. Width 0 succeeds with the value 0, which is not the same as no value.
    const struct
    {
        int width;
        std::optional<uint64_t> value;
        qsizetype position;
    } reads[] = {
        { 4, 0x01020304, 4 },
        { 4, std::nullopt, 4 },
        { 2, 0xA0B0, 6 },
        { 2, std::nullopt, 6 },
        { 1, 0xFE, 7 },
        { 1, std::nullopt, 7 },
        { 0, 0, 7 },
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(testing::Message() << "width " << read.width << " at " << stream.position());
        EXPECT_EQ(stream.readUnsigned(read.width), read.value);
        EXPECT_EQ(stream.position(), read.position);
    }
    ASSERT_TRUE(stream.seek(1));
    // The bytes are 04 03 02 01 B0 A0 FE, so four from position 1 are 03 02 01 B0. The read
    // crosses the borders of the values written.
    EXPECT_EQ(stream.readUnsigned(4), std::optional<uint64_t>(0xB0010203));
    EXPECT_EQ(stream.readUnsigned(-1), std::nullopt);
}

TEST(MppUtility, TextsAndUUIDs)
{
    QByteArray uuid;
    for (int i = 0; i < 16; ++i)
        uuid.append(char(i * 0x11));
    // The bytes are printed in stored order, with no swapping in the first three groups. The two
    // leading bytes prove that the offset is used.
    EXPECT_EQ(getUUIDString(QByteArray("xx") + uuid, 2), QStringLiteral("00112233-4455-6677-8899-AABBCCDDEEFF"));

    const QByteArray text = utf16(QStringLiteral("Abc"));
    EXPECT_EQ(getUnicodeString(text, 0, 8), QStringLiteral("Abc"));
    // Five bytes hold two whole UTF-16 units; the odd byte is dropped.
    EXPECT_EQ(getUnicodeString(text, 0, 5), QStringLiteral("Ab"));
    EXPECT_EQ(getUnicodeString(text, 0, 0), QStringLiteral(""));
    // A null QString compares equal to an empty one, so only this check tells a text of length 0
    // from no text.
    EXPECT_FALSE(getUnicodeString(text, 0, 0).isNull());
    EXPECT_EQ(getUnicodeString(u16(0) + text, 0, 8), QStringLiteral(""));
    EXPECT_EQ(getString(QByteArray("ab\0cd", 5), 0, 5), QStringLiteral("ab"));
    EXPECT_EQ(getString(QByteArray("abcd"), 3, 1), QStringLiteral(""));
    // Each byte becomes one character, so E9 is U+00E9 and is not read as UTF-8.
    EXPECT_EQ(getString(QByteArray("\xE9t\xE9"), 0, 3), QStringLiteral("\u00E9t\u00E9"));
}

// A pattern, a stream name and whether simple_regexp accepts the pair.
struct PatternCase
{
    const char* pattern;
    const char* entry;
    bool matches;
};

TEST(MppUtility, StreamNamesMatchThePatternRules)
{
    // Case is ignored, a dot stands for one character and a star for the rest. An entry that ends
    // early still matches, as Var does for Var2Data, but one longer than a pattern without a star
    // does not. A literal star in the entry uses up the pattern's star, so A* accepts A* but not
    // A*b.
    const QList<PatternCase> cases = {
        { "var2data", "Var2Data", true },
        { "Fix*", "FixFix   0", true },
        { "Var2Dat.", "Var2Data", true },
        { "Props", "Props14", false },
        { "Var2Data", "Var", true },
        { "", "", true },
        { "", "Props", false },
        { "Props9", "Props", true },
        { "*", "anything", true },
        { "A*", "A*b", false },
        { "Tab", "Tbl", false },
        { "Fix*", "Fi", true },
        { "FixDeferFix   0", "FixDeferFix   0", true },
        { "A*", "A*", true },
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(simple_regexp(c.pattern, c.entry), c.matches) << c.pattern << " / " << c.entry;
}

TEST(MppUtility, OpenStreamTakesTheExactNameBeforeAPatternMatch)
{
    PLMppMemoryStorage storage;
    storage.addStream("/Props", "short");
    storage.addStream("/Props9", "root");
    storage.addStream("/   114/Var", "prefix");
    storage.addStream("/   114/Var2Data", "values");
    storage.addStream("/   114/TBkndTask/FixFix   0", "records");
    storage.addStream("/other/Var2Data", "values");

    // Props would also match the pattern Props9, being its beginning, so the exact name has to be
    // tried first.
    EXPECT_EQ(openStream(storage, "/", "Props9")->data(), "root");
    EXPECT_EQ(openStream(storage, "/", "props")->data(), "short");
    EXPECT_EQ(openStream(storage, "/   114", "VAR2DATA")->data(), "values");
    // A pattern that is no exact name takes the first match in listing order, as the files are read.
    EXPECT_EQ(openStream(storage, "/   114", "Var2Dat.")->data(), "prefix");
    EXPECT_EQ(openStream(storage, "/other", "Var2Dat.")->data(), "values");
    EXPECT_EQ(openStream(storage, "/   114/TBkndTask", "Fix*")->data(), "records");
    EXPECT_FALSE(openStream(storage, "/   114", "Props"));
    EXPECT_FALSE(openStream(storage, "/missing", "Props"));
    // The storage names keep their blanks.
    EXPECT_FALSE(openStream(storage, "/114", "Var2Data"));
}

TEST(MppUtility, ChainedVarDataBlocks)
{
    ChainedVarData chain;
    QByteArray short20, long60;
    for (int i = 0; i < 20; ++i)
        short20.append(char('a' + i));
    for (int i = 0; i < 60; ++i)
        long60.append(char(i));
    // The first segment has room for 28 bytes of payload: 20 fit in it, while 60 need a chain.
    const uint32_t shortAt = chain.add(short20);
    const uint32_t longAt = chain.add(long60);
    const uint32_t textAt = chain.add(utf16(QStringLiteral("Standard")));
    const PLMppStream stream(chain.bytes());
    EXPECT_EQ(getVarDataBlock(stream, shortAt), short20);
    EXPECT_EQ(getVarDataBlock(stream, longAt), long60);
    EXPECT_EQ(varDataGetUnicodeString(stream, textAt), QStringLiteral("Standard"));
    // Offset 0 means no block, although the first block added would otherwise be expected there.
    EXPECT_FALSE(getVarDataBlock(stream, 0));
    EXPECT_FALSE(getVarDataBlock(stream, stream.size()));

    // Damaged chains: a last segment that claims more than 28 bytes, a chain that ends early, one that runs
    // on past its payload, one that loops.
    const auto segment
        = [](uint32_t next, const QByteArray& head) { return (u32(next) + head + QByteArray(36, '\0')).left(36); };
    // Keeps the damaged chain away from offset 0, which is refused anyway. The first segment is
    // then at 36, and the next ones at 72 and 108, the offsets used as links below.
    const QByteArray filler(36, '\0');
    QList<QByteArray> damaged;
    damaged << filler + segment(0xFFFFFFFF, u32(60));
    damaged << filler + segment(72, u32(100)) + segment(0xFFFFFFFF, {});
    damaged << filler + segment(72, u32(40)) + segment(108, {}) + segment(0xFFFFFFFF, {});
    // The segment at 72 links to itself. The zeros make the stream longer than the 1000 bytes
    // claimed, so its size alone does not rule the claim out.
    damaged << filler + segment(72, u32(1000)) + segment(72, {}) + QByteArray(1000, '\0');
    damaged << filler + segment(0xFFFFFFFF, u32(uint32_t(-4)));
    for (const QByteArray& bytes : damaged)
        EXPECT_FALSE(getVarDataBlock(PLMppStream(bytes), 36)) << bytes.toHex().constData();
}

TEST(MppUtility, ExtendedDataStaysInsideItsPayload)
{
    ChainedVarData chain;
    const uint32_t one = chain.add(ChainedVarData::extData({ { 247, u32(0xFFFFFFF0) } }));
    // The second item claims more bytes than the payload holds; the third's size wraps 32 bits.
    const uint32_t cut = chain.add(ChainedVarData::extData({ { 1, u32(7) } }) + u32(100) + u32(2) + u16(9));
    // The second item's data would start at 20, and 20 + 0xFFFFFFF8 is 12 in 32 bits, which looks
    // as if it lay inside the payload.
    const uint32_t wrapping = chain.add(ChainedVarData::extData({ { 1, u32(7) } }) + u32(0xFFFFFFF8) + u32(3));
    const PLMppStream stream(chain.bytes());

    const std::optional<PLMppExtData> ext = getExtData(stream, one);
    ASSERT_TRUE(ext);
    ASSERT_EQ(ext->items.size(), 1);
    // The item's offset points at its data, behind four bytes of size and four of type.
    EXPECT_EQ(ext->items[0].offset, 8u);
    EXPECT_EQ(ext->items[0].type, 247u);
    EXPECT_EQ(ext->items[0].size, 4u);
    EXPECT_EQ(getInvertedInt(ext->data, ext->items[0].offset), 15u);
    for (const uint32_t offset : { cut, wrapping }) {
        const std::optional<PLMppExtData> damaged = getExtData(stream, offset);
        ASSERT_TRUE(damaged);
        // A damaged item ends the list but keeps the sound one before it.
        EXPECT_EQ(damaged->items.size(), 1);
    }
    EXPECT_FALSE(getExtData(stream, 0));
}

TEST(MppUtility, HexDumps)
{
    const QByteArray bytes("\x41\x00\xFF", 3);
    // Bytes that do not print appear as blanks in the text column.
    EXPECT_EQ(hexDumpLine(bytes, 0, 3, true), QStringLiteral(" 41 00 FF   A  "));
    EXPECT_EQ(hexDumpLine(bytes, 1, 2, false), QStringLiteral(" 00 FF"));
    QByteArray twenty(20, 'x');
    // Line labels are decimal: the second line of 16 bytes starts at 00016.
    EXPECT_EQ(hexDump(twenty, 0, 20, false, 16, QStringLiteral("   ")),
        QStringLiteral("   00000:") + QStringLiteral(" 78").repeated(16) + QStringLiteral("\n   00016:")
            + QStringLiteral(" 78").repeated(4) + QStringLiteral("\n"));
    EXPECT_EQ(hexDump(twenty, 0, 0, true, 16, QStringLiteral("   ")), QString());
    // A length past the bytes is cut to them.
    EXPECT_EQ(hexDump(bytes, 2, 40, false, 16, QString()), QStringLiteral("00000: FF\n"));
}

} // namespace
