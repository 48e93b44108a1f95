/*
 * Builds small MPP blocks byte by byte with the fixture writers, wraps them in PLMppStream and
 * checks what the block readers return. Property blocks are read alone; the other data comes in
 * pairs, where a meta block supplies the offsets and a data block cuts or looks up its values by
 * them. The tests also fix how damage is met: MPP 9 properties and fixed data yield fewer or
 * missing values, while MPP 8 properties and the meta blocks raise a named exception when their
 * heads are cut. Lookups that find nothing must return the accessor's own missing result, which
 * differs between null, zero, PLNoDate and an empty string.
 */
#include "MppTestSupport.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppProps.h"
#include "mpp/PLMppUtility.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

using namespace MppFixture;

namespace {

// Looks the expected reason up in the string table under the exception's own name, so the
// comparisons don't depend on the wording of the table.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

// Props

TEST(MppProps, ItemsOfMpp9To14)
{
    // Key 0x2400015 is stored twice on purpose. Both items count, in count() and in keys(), but
    // the lookups below expect 7, so the first value wins. PLMppVarMeta12 does the opposite and
    // lets the last entry win.
    const PLMppProps9 props(PLMppStream(props9({
        { 0x2400015, u16(7) },
        { 0x2400008, utf16(QStringLiteral("Plan")) },
        { 0x2400015, u16(9) },
        { 0x2400010, QByteArray("\x24\x00\x00", 3) }, // odd size: one pad byte follows
        { 0x240001F, f64(600.0) },
        { 0x2400002, timeStamp(5845, 4800) },
        { 0x2400099, u16(0xFFFF) },
    })));
    EXPECT_TRUE(props.isComplete());
    EXPECT_EQ(props.count(), 7);
    EXPECT_EQ(props.keys().count(0x2400015), 2);
    EXPECT_EQ(props.shortValueOfType(0x2400015), 7);
    EXPECT_EQ(props.unicodeStringValueOfType(0x2400008), QStringLiteral("Plan"));
    // The value has three bytes, 24 00 00: one whole UTF-16 unit, '$', and half a unit that must
    // not become a character. The items after it are found only if the pad byte is skipped.
    EXPECT_EQ(props.unicodeStringValueOfType(0x2400010), QStringLiteral("$"));
    EXPECT_EQ(props.doubleValueOfType(0x240001F), 600.0);
    // Stored times count tenths of a minute and results count minutes, so 4800 becomes 480. Day
    // 5845 after 1983-12-31 is 2000-01-01, the zero of the result, and adds nothing.
    EXPECT_EQ(props.dateTimeValueOfType(0x2400002), 480);
    // The same 0xFFFF is no date when read as a day, but an ordinary number when read as a time:
    // 65535 / 10 gives 6553, with the fraction dropped.
    EXPECT_EQ(props.dateValueOfType(0x2400099), PLNoDate);
    EXPECT_EQ(props.timeValueOfType(0x2400099), 6553);
    EXPECT_TRUE(props.boolValueOfType(0x2400015));

    // Missing keys and values narrower than the accessor give the missing results.
    EXPECT_EQ(props.unicodeStringValueOfType(0x1234), QStringLiteral(""));
    // A missing string must be empty but not null, so callers can't use isNull() to tell an absent
    // key. byteArrayValueOfType() can tell, because it returns a null pointer.
    EXPECT_FALSE(props.unicodeStringValueOfType(0x1234).isNull());
    EXPECT_EQ(props.byteArrayValueOfType(0x1234), nullptr);
    // The stored value has two bytes and an int needs four. The result is 0 and not 7, so a narrow
    // value is never widened.
    EXPECT_EQ(props.intValueOfType(0x2400015), 0);
    EXPECT_EQ(props.doubleValueOfType(0x2400002), 0.0);
    EXPECT_EQ(props.dateTimeValueOfType(0x2400015), PLNoDate);
    // Keys are printed in decimal: 37748757 is 0x2400015. The dump shows the value's bytes in file
    // order, low byte first.
    EXPECT_NE(props.stringValue().indexOf(QStringLiteral("  Key: 37748757 Value:\n      00000: 07 00")), -1);
}

// In these blocks an item is a size, a key and one more 32-bit word, followed by the value. Damage
// raises nothing: the items read before it stay usable, and isComplete() is the sign that the
// block ended early.
TEST(MppProps, DamagedItemsEndTheBlockQuietly)
{
    // The third item announces size 0.
    QByteArray zeroSize = props9({ { 1, u16(1) }, { 2, u16(2) } }, 4);
    // Appends an item of size 0 under key 3 and then more bytes. Four items are announced, yet the
    // count stays at the two good ones read before it.
    zeroSize += u32(0) + u32(3) + u32(0) + u32(4) + u32(4) + u32(0) + u16(4);
    const PLMppProps9 stopped { PLMppStream(zeroSize) };
    EXPECT_FALSE(stopped.isComplete());
    EXPECT_EQ(stopped.count(), 2);

    // A value cut by the end of the stream is not taken, though the budget would allow it.
    QByteArray cut = props9({ { 1, u32(1) }, { 2, QByteArray(16, 'x') } });
    // Leaves 6 of the 16 value bytes. The item is dropped whole, not stored short.
    cut.chop(10);
    const PLMppProps9 cutBlock { PLMppStream(cut) };
    EXPECT_FALSE(cutBlock.isComplete());
    EXPECT_EQ(cutBlock.count(), 1);

    // More items announced than present; a header cut short; an empty stream.
    EXPECT_EQ(PLMppProps9(PLMppStream(props9({ { 1, u16(1) } }, 50))).count(), 1);
    EXPECT_EQ(PLMppProps9(PLMppStream(QByteArray(10, '\x05'))).count(), 0);
    EXPECT_EQ(PLMppProps14(PLMppStream()).count(), 0);
    // The size is -8 as a signed number. It has to end the block; used as a length, it would move
    // the read position backwards.
    const PLMppProps9 negative(PLMppStream(props9({}, 1) + u32(uint32_t(-8)) + u32(1) + u32(0)));
    EXPECT_EQ(negative.count(), 0);
}

// MPP 8 items carry four fields: a first word, the key, an attribute word and the value. Where the
// size stands depends on the item, so each entry here takes another way of finding it.
TEST(MppProps, ItemsOfMpp8)
{
    // For the first entry 6 is the size and the 99 in the attribute word must be ignored. In the
    // last two entries the attribute word is itself the size, 3 and 2.
    const QByteArray stream = props8(
        {
            { 6, 0x00400001, 99, utf16(QStringLiteral("ab")) }, // type 0x40: the size is the first word
            { 77, 0x00100002, 0x10000, u32(42) }, // 0x10000: four bytes
            { 0, 0x00200003, 3, QByteArray("xyz") }, // odd: a pad byte follows
            { 0, 0x00200004, 2, u16(5) },
        },
        0x4D);
    const PLMppProps8 props { PLMppStream(stream) };
    EXPECT_TRUE(props.isComplete());
    ASSERT_EQ(props.count(), 4);
    EXPECT_EQ(props.unicodeStringValueOfType(0x00400001), QStringLiteral("ab"));
    EXPECT_EQ(props.intValueOfType(0x00100002), 42);
    EXPECT_EQ(*props.byteArrayValueOfType(0x00200003), QByteArray("xyz"));
    EXPECT_EQ(props.shortValueOfType(0x00200004), 5);

    // An item of size 0 ends the block here too. It comes first, so the valid item behind it isn't
    // reached and the count is 0.
    EXPECT_EQ(PLMppProps8(PLMppStream(props8({ { 0, 1, 0, {} }, { 0, 2, 2, u16(1) } }))).count(), 0);
    // MPP 8 heads are read with end-of-data checks.
    for (const int keep : { 10, 14, 20, 27 }) {
        // Unlike the MPP 9 reader, this one raises PLEOFException when the data ends inside a
        // head. Callers of PLMppProps8 must therefore expect an exception where PLMppProps9 would
        // only report an incomplete block.
        const auto [name, reason] = raisedException([&] { PLMppProps8(PLMppStream(stream.left(keep))); });
        EXPECT_EQ(name, QStringLiteral("PLEOFException")) << keep;
        EXPECT_EQ(reason, errorText("PLEOFException"));
    }
}

// Fixed data

QByteArray metaWithOffsets(const QList<uint32_t>& offsets, int itemSize = 10)
{
    // Makes a fixed meta block with one item per offset and a matching count in the header. The
    // item size must be passed again to PLMppFixedMeta; the tests use the default of 10.
    QList<QByteArray> items;
    for (const uint32_t offset : offsets)
        items.append(fixedMetaItem(itemSize, offset));
    return fixedMeta(uint32_t(offsets.size()), items);
}

TEST(MppFixedMeta, ItemCountsAndFailures)
{
    const QList<QByteArray> items { fixedMetaItem(47, 0), fixedMetaItem(47, 100), fixedMetaItem(47, 200) };
    // A header count of 0 doesn't mean an empty block: the number of items then comes from the
    // stream, three records of 47 bytes.
    EXPECT_EQ(PLMppFixedMeta(PLMppStream(fixedMeta(0, items)), 47).itemCount(), 3);
    // Counts beyond the items the stream holds are cut to those items.
    for (const uint32_t count : { 5u, 0x7FFFFFFFu, 0xFFFFFFFFu }) {
        // Covers one count just too high and two at the edges of the signed range. 0xFFFFFFFF is
        // -1 as a signed number and must still give three items.
        const PLMppFixedMeta meta(PLMppStream(fixedMeta(count, items)), 47);
        EXPECT_EQ(meta.itemCount(), 3) << count;
        // The offset stands at byte 4 of each meta item. Finding 200 there shows that the third
        // item was cut at the right place.
        EXPECT_EQ(getInt(*meta.byteArrayValueAtIndex(2), 4), 200u);
    }
    const PLMppFixedMeta two(PLMppStream(fixedMeta(2, items)), 47);
    EXPECT_EQ(two.itemCount(), 2);
    EXPECT_EQ(two.byteArrayValueAtIndex(-1), nullptr);
    EXPECT_EQ(two.byteArrayValueAtIndex(2), nullptr);
    // An item size of 0 must give no items; dividing the stream length by it would fail.
    EXPECT_EQ(PLMppFixedMeta(PLMppStream(fixedMeta(3, items)), 0).itemCount(), 0);
    EXPECT_TRUE(two.stringValue().startsWith(QStringLiteral("BEGIN: FixedMeta\n  ItemCount: 2  Data at index: 0")));

    QByteArray wrongMagic = fixedMeta(0, items);
    wrongMagic[0] = 'x';
    EXPECT_EQ(raisedException([&] { PLMppFixedMeta(PLMppStream(wrongMagic), 47); }),
        std::make_pair(QStringLiteral("PLBadMagicNumber"), errorText("PLBadMagicNumber")));
    EXPECT_EQ(raisedException([&] { PLMppFixedMeta(PLMppStream(fixedMeta(0, {}).left(12)), 47); }).first,
        QStringLiteral("PLEOFException"));
}

struct ItemSizeCase
{
    int itemBytes;
    uint32_t headerCount;
    int32_t expected;
};

// Several record sizes may occur, so the reader picks from candidates by testing which one fits
// the length of the stream and the count in the header.
TEST(MppFixedMeta, OptimumItemSize)
{
    const QList<int32_t> candidates { 92, 93, 94, 95 };
    // 940 is 10 × 94 and no other candidate divides it. None divides 1000; the remainders are 80,
    // 70, 60 and 50, and 95, which leaves the least, is expected. With two exact fits and a header
    // count that matches neither, the first candidate, 92, is taken.
    const QList<ItemSizeCase> cases = {
        { 940, 0, 94 },
        { 1000, 0, 95 },
        // 4,324 = 46 × 94 = 47 × 92: the header's count decides between them.
        { 4324, 46, 94 },
        { 4324, 47, 92 },
        { 4324, 0, 92 },
        { 4324, 45, 92 },
    };
    for (const ItemSizeCase& c : cases) {
        const PLMppStream stream(fixedMeta(c.headerCount, { QByteArray(c.itemBytes, '\0') }));
        EXPECT_EQ(PLMppFixedMeta::optimumItemSizeWithStream(stream, candidates), c.expected)
            << c.itemBytes << " " << c.headerCount;
    }
    // Without candidates there is no size to choose, and the result is 0.
    EXPECT_EQ(PLMppFixedMeta::optimumItemSizeWithStream(PLMppStream(fixedMeta(0, {})), {}), 0);
    const PLMppFixedMeta chosen(PLMppStream(fixedMeta(46, { QByteArray(4324, '\0') })), candidates);
    EXPECT_EQ(chosen.itemSize(), 94);
    EXPECT_EQ(chosen.itemCount(), 46);
}

struct LengthCase
{
    QList<uint32_t> offsets;
    int32_t max;
    int32_t min;
    QList<int> sizes; // -1: an empty item
};

// A fixed data item has no stored length. It reaches to the next item's offset, the last one to
// the end of the stream, and the limits max and min then correct that length.
TEST(MppFixedData, ItemLengthsFollowTheOffsets)
{
    // Traced for the first case: 100 - 0 gives 100; 100 - 100 gives 0, which min raises to 60; 250
    // - 100 gives 150; and the last item gets the 50 bytes left of 300. A max of 0 means no limit;
    // 120 cuts the 150. If the next offset is lower, as in 200 then 100, the item runs to the end.
    // An offset at or past the end gives an empty item.
    const QList<LengthCase> cases = {
        { { 0, 100, 100, 250 }, 0, 60, { 100, 60, 150, 50 } },
        { { 0, 100, 100, 250 }, 120, 60, { 100, 60, 120, 50 } },
        { { 200, 100 }, 0, 0, { 100, 200 } },
        { { 200, 100 }, 50, 0, { 50, 50 } },
        { { 0, 300 }, 0, 0, { 300, -1 } },
        { { 0, 0 }, 0, 0, { -1, 300 } },
        { { 0, 400, 100 }, 0, 0, { 300, -1, 200 } },
        { { 0xFFFFFFF0, 10 }, 0, 0, { -1, 290 } },
    };
    QByteArray records;
    // The bytes count upwards, so the content check below fails if an item has the right size but
    // starts at the wrong place.
    for (int i = 0; i < 300; ++i)
        records.append(char(i));
    for (const LengthCase& c : cases) {
        const PLMppFixedMeta meta(PLMppStream(metaWithOffsets(c.offsets)), 10);
        const PLMppFixedData data(meta, PLMppStream(records), c.max, c.min);
        ASSERT_EQ(data.itemCount(), c.sizes.size());
        for (qsizetype i = 0; i < c.sizes.size(); ++i) {
            const QByteArray* item = data.byteArrayValueAtIndex(i);
            if (c.sizes[i] < 0) {
                EXPECT_EQ(item, nullptr) << i;
                continue;
            }
            ASSERT_NE(item, nullptr) << i;
            EXPECT_EQ(item->size(), c.sizes[i]) << "item " << i << " of case with max " << c.max;
            EXPECT_EQ(*item, records.mid(qsizetype(c.offsets[i]), c.sizes[i]));
        }
    }
    const PLMppFixedMeta meta(PLMppStream(metaWithOffsets({ 0, 100 })), 10);
    // The meta block still lists two items, but an empty data stream gives none.
    EXPECT_EQ(PLMppFixedData(meta, PLMppStream()).itemCount(), 0);
}

TEST(MppFixedData, EqualItemsAndLookups)
{
    const QByteArray records(700, 'r');
    // 700 bytes hold three items of 230 and a rest of 10. The rest is left out by default and
    // becomes a fourth, shorter item when the last argument is true.
    const PLMppFixedData plain = PLMppFixedData::withStream(PLMppStream(records), 230);
    ASSERT_EQ(plain.itemCount(), 3);
    EXPECT_EQ(plain.offsetAtIndex(2), 460);
    EXPECT_EQ(plain.byteArrayValueAtIndex(2)->size(), 230);
    const PLMppFixedData withRest = PLMppFixedData::withStream(PLMppStream(records), 230, true);
    ASSERT_EQ(withRest.itemCount(), 4);
    EXPECT_EQ(withRest.offsetAtIndex(3), 690);
    EXPECT_EQ(withRest.byteArrayValueAtIndex(3)->size(), 10);
    EXPECT_EQ(PLMppFixedData::withStream(PLMppStream(records), 0).itemCount(), 0);

    const PLMppFixedMeta meta(PLMppStream(metaWithOffsets({ 24, 0, 36, 690 })), 10);
    // Offsets may stand in any order here, since each item has the fixed size of 12 and doesn't
    // depend on its neighbour. The item at 690 gets only the 10 bytes left. A size of -1 sets no
    // limit, so the item at offset 0 takes all 700.
    PLMppFixedData calendars = PLMppFixedData::withItemSize(meta, PLMppStream(records), 12);
    EXPECT_EQ(calendars.byteArrayValueAtIndex(0)->size(), 12);
    EXPECT_EQ(calendars.byteArrayValueAtIndex(3)->size(), 10);
    EXPECT_EQ(PLMppFixedData::withItemSize(meta, PLMppStream(records), -1).byteArrayValueAtIndex(1)->size(), 700);
    EXPECT_EQ(calendars.indexFromOffset(36), 2);
    EXPECT_EQ(calendars.indexFromOffset(0), 1);
    // Only the exact start of an item is found: 37 lies inside the item at 36 and gives -1.
    EXPECT_EQ(calendars.indexFromOffset(37), -1);
    // Despite its name the method takes an index: with four items 3 is valid and 4 is not.
    EXPECT_TRUE(calendars.isValidOffset(3));
    EXPECT_FALSE(calendars.isValidOffset(4));
    EXPECT_EQ(calendars.byteArrayValueAtIndex(-1), nullptr);
    EXPECT_EQ(calendars.byteArrayValueAtIndex(4), nullptr);

    // Growing an item for fields past the stored record adds zero bytes.
    QByteArray* grown = calendars.resizeByteArrayValueAtIndex(3, 20);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(*grown, QByteArray(10, 'r') + QByteArray(10, '\0'));
    // The object keeps the grown array in place of the old item, so later lookups see the new
    // bytes. The returned pointer refers to that stored item.
    EXPECT_EQ(calendars.byteArrayValueAtIndex(3), grown);
    EXPECT_EQ(calendars.resizeByteArrayValueAtIndex(4, 20), nullptr);
    EXPECT_TRUE(calendars.stringValue().contains(QStringLiteral("   Data at index: 2 offset: 36 size: 12\n")));
}

// Var data

TEST(MppVarMeta, IndexLayoutsOfMpp9And12)
{
    // The records are written out by hand to fix the byte layout. MPP 9 packs the id 12345 (39 30
    // 00) into three bytes and the type into one, followed by the offset. MPP 12 uses four bytes
    // for the id, four for the offset and two for the type; the final FF FF must not leak into the
    // type.
    const QByteArray header9 = varMeta9({}, 1);
    const PLMppVarMeta9 meta9(PLMppStream(header9 + QByteArray("\x39\x30\x00\x01\x10\x00\x00\x00", 8)));
    EXPECT_EQ(meta9.offsetWithId(12345, 1), 16);
    const PLMppVarMeta12 meta12(
        PLMppStream(varMeta12({}, 1) + QByteArray("\x39\x30\x00\x00\x10\x00\x00\x00\x01\x00\xFF\xFF", 12)));
    EXPECT_EQ(meta12.offsetWithId(12345, 1), 16);

    // Entries are id, type and offset. Id 7 has type 3 twice: lookup by id returns the later
    // offset, 40, while access by index still shows both entries in file order.
    const PLMppVarMeta12 repeated(PLMppStream(varMeta12({ { 7, 3, 16 }, { 7, 3, 40 }, { 7, 4, 60 }, { 9, 1, 0 } })));
    EXPECT_EQ(repeated.itemCount(), 4);
    EXPECT_EQ(repeated.offsetWithId(7, 3), 40);
    EXPECT_EQ(repeated.offsetAtIndex(0), 16);
    EXPECT_EQ(repeated.offsetAtIndex(1), 40);
    EXPECT_EQ(repeated.offsetAtIndex(4), -1);
    EXPECT_EQ(repeated.offsetWithId(7, 5), -1);
    EXPECT_EQ(repeated.offsetWithId(8, 3), -1);
    EXPECT_EQ(repeated.typesWithId(7), (QList<int32_t> { 3, 4 }));
    EXPECT_TRUE(repeated.typesWithId(8).isEmpty());
    EXPECT_EQ(repeated.uniqueIdentifiers(), (QSet<int32_t> { 7, 9 }));
    EXPECT_TRUE(repeated.containsKey(9));
    EXPECT_FALSE(repeated.containsKey(8));
    EXPECT_TRUE(
        repeated.stringValue().contains(QStringLiteral("   Entries for Unique ID: 7\n      Type = 3 Offset = 40\n")));
}

TEST(MppVarMeta, DamagedIndexes)
{
    const QByteArray good = varMeta9({ { 1, 1, 0 }, { 2, 1, 8 } });
    QByteArray wrongMagic = good;
    wrongMagic[3] = 0;
    struct Case
    {
        QByteArray bytes;
        const char* name;
    };
    const QList<Case> cases = {
        { wrongMagic, "PLBadMagicNumber" },
        { good.left(20), "PLEOFException" },
        { good.left(30), "PLEOFException" },
        // A count the stream cannot hold is refused before anything is reserved for it.
        { varMeta9({ { 1, 1, 0 } }, 0x7FFFFFFF), "PLEOFException" },
        { varMeta12({ { 1, 1, 0 } }, 2), "PLEOFException" },
    };
    for (const Case& c : cases) {
        // Each case goes through the MPP 9 reader, even the one in MPP 12 layout: two records of 8
        // bytes need 16, and its single record offers 12.
        EXPECT_EQ(raisedException([&] { PLMppVarMeta9(PLMppStream(c.bytes)); }).first, QLatin1String(c.name))
            << c.bytes.toHex().constData();
    }
    // A negative count means no entries and isn't treated as damage.
    EXPECT_EQ(PLMppVarMeta9(PLMppStream(varMeta9({}, uint32_t(-3)))).itemCount(), 0);
}

TEST(MppVarData, ValuesByIdAndType)
{
    // add() returns the offset of the stored value, which the index entries below refer to. The
    // values are chosen so that each accessor meets one that is too short, empty, or longer than
    // it needs.
    Var2Data values;
    const uint32_t three = values.add("\x01\x02\x03");
    const uint32_t empty = values.add({});
    const uint32_t text = values.add(utf16(QStringLiteral("Notes")));
    const uint32_t zeroFirst = values.add(u16(0) + utf16(QStringLiteral("x")));
    const uint32_t stamp = values.add(timeStamp(5845, 600) + u16(0xAAAA));
    const uint32_t noDay = values.add(timeStamp(0, 600));
    const uint32_t marked = values.add(u16(0xFFFF) + u32(77));
    const uint32_t markedShort = values.add(u16(0xFFFF) + u16(77) + u8(1));
    const uint32_t number = values.add(f64(2.5));
    auto meta = std::make_shared<PLMppVarMeta12>(PLMppStream(varMeta12({
        { 1, 1, three }, { 1, 2, empty }, { 1, 3, text }, { 1, 4, zeroFirst }, { 1, 5, stamp }, { 1, 6, noDay },
        { 1, 7, marked }, { 1, 8, markedShort }, { 1, 9, number }, { 2, 3, text }, // shares the value of another id
    })));
    const PLMppVarData data(meta, PLMppStream(values.bytes()));
    // Ten index entries point at nine stored values, so the count follows the entries.
    EXPECT_EQ(data.itemCount(), 10);

    EXPECT_EQ(data.intValueWithId(1, 1), 0);
    EXPECT_EQ(data.shortValueWithId(1, 1), 0x0201);
    EXPECT_EQ(data.byteValueWithId(1, 1), 1);
    EXPECT_EQ(data.timeStampWithId(1, 1), PLNoDate);
    // An empty stored value gives an empty array, not null. Null is kept for values that can't be
    // found.
    ASSERT_NE(data.byteArrayValueWithId(1, 2), nullptr);
    EXPECT_EQ(data.byteArrayValueWithId(1, 2)->size(), 0);
    EXPECT_EQ(data.unicodeStringWithId(1, 2), QStringLiteral(""));
    EXPECT_EQ(data.intValueWithId(1, 2), 0);
    EXPECT_EQ(data.unicodeStringWithId(1, 3), QStringLiteral("Notes"));
    EXPECT_EQ(data.unicodeStringWithId(2, 3), QStringLiteral("Notes"));
    // The text is UTF-16 and this accessor reads single bytes, so it stops at the zero byte after
    // 'N'.
    EXPECT_EQ(data.stringWithId(1, 3), QStringLiteral("N"));
    EXPECT_EQ(data.unicodeStringWithId(1, 4), QStringLiteral(""));
    // The two bytes after the time stamp are ignored, and 600 tenths of a minute give 60 minutes.
    EXPECT_EQ(data.timeStampWithId(1, 5), 60);
    // Day 0 means no date, whatever the time beside it says.
    EXPECT_EQ(data.timeStampWithId(1, 6), PLNoDate);
    // The third argument is a byte position inside the value, here behind the two marker bytes. In
    // the second value only 3 of the 5 bytes remain from there, too few for an int, so the result
    // is 0.
    EXPECT_EQ(data.intValueWithId(1, 7, 2), 77);
    EXPECT_EQ(data.intValueWithId(1, 8, 2), 0);
    EXPECT_EQ(data.doubleValueWithId(1, 9), 2.5);
    EXPECT_EQ(data.longValueWithId(1, 9), getLong(f64(2.5), 0));
    EXPECT_EQ(data.doubleValueWithId(1, 1), 0.0);

    // Unknown ids and types.
    EXPECT_EQ(data.byteArrayValueWithId(3, 1), nullptr);
    // An unknown type gives a result that tests false, unlike the stored empty value above, which
    // gives an empty string.
    EXPECT_FALSE(data.unicodeStringWithId(1, 99));
    EXPECT_EQ(data.timeStampWithId(3, 5), PLNoDate);
    EXPECT_EQ(data.byteArrayValueAtOffset(-1), nullptr);
    EXPECT_TRUE(data.stringValueForId(1).startsWith(QStringLiteral("BEGIN VarData for 1\n   Data at offset: ")));
}

TEST(MppVarData, ValuesOutsideTheStreamAreMissing)
{
    Var2Data values;
    const uint32_t good = values.add("abcd");
    const uint32_t runsPast = values.add(u32(0));
    QByteArray bytes = values.bytes();
    // Overwrites the size word in front of the second value with 1000, far more than the stream
    // holds.
    bytes.replace(int(runsPast), 4, u32(1000));
    auto meta = std::make_shared<PLMppVarMeta9>(PLMppStream(varMeta9({
        { 1, 1, good },
        { 1, 2, 5000 }, // beyond the stream: never the bytes an earlier read left
        { 1, 3, runsPast }, // its size runs past the stream
        { 1, 4, 0xFFFFFFF0 },
    })));
    const PLMppVarData data(meta, PLMppStream(bytes));
    EXPECT_EQ(*data.byteArrayValueWithId(1, 1), QByteArray("abcd"));
    for (const int type : { 2, 3, 4 }) {
        EXPECT_EQ(data.byteArrayValueWithId(1, type), nullptr) << type;
        EXPECT_EQ(data.intValueWithId(1, type), 0) << type;
    }

    // An offset inside the stream that leaves no room for the size word.
    auto cut = std::make_shared<PLMppVarMeta9>(PLMppStream(varMeta9({ { 1, 1, uint32_t(bytes.size() - 2) } })));
    // This offset is treated differently from those above: it starts inside the stream, so the
    // read of the size word begins and hits the end. The constructor raises the exception, before
    // any lookup.
    EXPECT_EQ(raisedException([&] { PLMppVarData(cut, PLMppStream(bytes)); }).first, QStringLiteral("PLEOFException"));
}

} // namespace
