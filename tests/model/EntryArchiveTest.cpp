/*
 * Writes one record with PLArchiveWriter and reads it back with PLArchiveReader, checking what the
 * decode functions give for present, missing, negative and oversized values. The same bytes are
 * read under both number layouts, since the caller names the layout. A refused number makes its
 * reader invalid, so each case gets a reader of its own.
 */
#include "model/archive/PLEntryArchive.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

QByteArray recordWithNumbers()
{
    PLArchiveWriter writer;
    // 2^40 is 1,099,511,627,776, above the signed 32-bit limit of 2,147,483,647, so only the
    // 64-bit layout can take it.
    writer.encodeInt64(int64_t(1) << 40, QStringLiteral("Wide"));
    writer.encodeInt32(-90, QStringLiteral("Negative"));
    writer.encodeInt32(45, QStringLiteral("Minutes"));
    // 0.1 has no exact binary form, so its float and double values differ and show which width was
    // used.
    writer.encodeDouble(0.1, QStringLiteral("Amount"));
    writer.encodeObject(QStringLiteral("Dig"), QStringLiteral("Name"));
    writer.encodeBool(true, QStringLiteral("Milestone"));
    writer.encodeInt64(std::numeric_limits<int64_t>::min(), QStringLiteral("NoDate"));
    return writer.finishEncoding();
}

} // namespace

// Records of the earliest layout hold 32-bit integers and floats, the present ones 64-bit integers and
// doubles; both are read through the same tables.
TEST(EntryArchive, NumbersAreReadInTheWidthOfTheirLayout)
{
    const QByteArray data = recordWithNumbers();
    for (const PLArchivedNumbers numbers : { PLArchivedNumbers::Current, PLArchivedNumbers::Early }) {
        SCOPED_TRACE(numbers == PLArchivedNumbers::Early ? "early" : "current");
        PLArchiveReader reader(data);
        EXPECT_EQ(decodeAmount(reader, QStringLiteral("Amount"), numbers),
            numbers == PLArchivedNumbers::Early ? double(0.1f) : 0.1);
        EXPECT_EQ(decodeWholeNumber(reader, QStringLiteral("Negative"), numbers), -90);
        // Durations are never negative; a missing one is 0.
        int64_t minutes = -1;
        // Preset to -1 so that the 0 expected afterwards must have been written by the decoder.
        int64_t negative = -1;
        int64_t missing = -1;
        decodeDurations(
            reader, numbers, { { "Minutes", &minutes }, { "Negative", &negative }, { "Missing", &missing } });
        EXPECT_EQ(minutes, 45);
        EXPECT_EQ(negative, 0);
        EXPECT_EQ(missing, 0);
        EXPECT_TRUE(reader.isValid());
    }

    PLArchiveReader present(data);
    EXPECT_EQ(decodeWholeNumber(present, QStringLiteral("Wide"), PLArchivedNumbers::Current), int64_t(1) << 40);
    EXPECT_TRUE(present.isValid());
    // A number too wide for the earliest layout is damage: the archive is refused.
    PLArchiveReader early(data);
    EXPECT_EQ(decodeWholeNumber(early, QStringLiteral("Wide"), PLArchivedNumbers::Early), 0);
    EXPECT_FALSE(early.isValid());
}

TEST(EntryArchive, TablesReadEachMemberUnderItsKey)
{
    PLArchiveReader reader(recordWithNumbers());
    QString name;
    // A missing text has to come back null and a missing flag false, so both start out as the
    // opposite.
    QString contact = QStringLiteral("kept only if read");
    bool milestone = false;
    bool summary = true;
    PLDateTime noDate = 0;
    PLDateTime missingDate = 7;
    decodeTexts(reader, { { "Name", &name }, { "Contact", &contact } });
    decodeFlags(reader, { { "Milestone", &milestone }, { "Summary", &summary } });
    decodeDates(reader, { { "NoDate", &noDate }, { "Start", &missingDate } });
    EXPECT_EQ(name, QStringLiteral("Dig"));
    EXPECT_TRUE(contact.isNull());
    EXPECT_TRUE(milestone);
    EXPECT_FALSE(summary);
    // The stored smallest 64-bit value is read as PLNoDate, while a missing date becomes 0.
    EXPECT_EQ(noDate, PLNoDate);
    EXPECT_EQ(missingDate, 0);
    EXPECT_TRUE(reader.isValid());
}
