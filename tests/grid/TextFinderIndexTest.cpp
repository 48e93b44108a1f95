// The find index of a sheet: pieces, look-ups, visible ranges, edits and matches.

#include "grid/PLTextFinderIndex.h"

#include <gtest/gtest.h>

namespace {

/// "ab" (row 0, column 1), "cde" (row 0, column 2), "f" (row 3, column 1).
PLTextFinderIndex example()
{
    PLTextFinderIndex index;
    index.append(0, 1, QStringLiteral("ab"));
    index.append(0, 2, QStringLiteral("cde"));
    index.append(1, 1, QString());
    index.append(3, 1, QStringLiteral("f"));
    return index;
}

} // namespace

TEST(TextFinderIndex, PiecesAreContiguousAndEmptyTextsAddNothing)
{
    const PLTextFinderIndex index = example();
    ASSERT_EQ(index.entries().size(), 3u);
    EXPECT_EQ(index.entries()[0].range, (PLTextRange { 0, 2 }));
    EXPECT_EQ(index.entries()[1].range, (PLTextRange { 2, 3 }));
    EXPECT_EQ(index.entries()[2].range, (PLTextRange { 5, 1 }));
    EXPECT_EQ(index.entries()[2].rowIndex, 3u);
    EXPECT_EQ(index.length(), 6u);
    EXPECT_EQ(PLTextFinderIndex().length(), 0u);
}

TEST(TextFinderIndex, ACharacterIsFoundInItsPieceAndNothingAtOrPastTheLength)
{
    const PLTextFinderIndex index = example();
    struct Case
    {
        uint64_t character;
        int piece;
    };
    for (const Case& c : { Case { 0, 0 }, Case { 1, 0 }, Case { 2, 1 }, Case { 4, 1 }, Case { 5, 2 }, Case { 6, -1 },
             Case { 100, -1 } }) {
        const PLTextFinderIndexEntry* entry = index.entryForCharacterIndex(c.character);
        const PLTextFinderIndexEntry* expected = c.piece < 0 ? nullptr : &index.entries()[size_t(c.piece)];
        EXPECT_EQ(entry, expected) << c.character;
    }
    // A range running past its piece is cut at the piece's end.
    EXPECT_EQ(index.rangeWithinPiece({ 1, 4 }), (PLTextRange { 1, 1 }));
    EXPECT_EQ(index.rangeWithinPiece({ 3, 1 }), (PLTextRange { 3, 1 }));
    EXPECT_EQ(index.rangeWithinPiece({ 6, 1 }), (PLTextRange { 6, 0 }));
}

TEST(TextFinderIndex, VisibleRangesAreOnePerRowInsideTheVisibleColumns)
{
    const PLTextFinderIndex index = example();
    const std::vector<PLTextRange> visible = index.visibleTextRanges(0, 3, 1, 2);
    EXPECT_EQ(visible, (std::vector<PLTextRange> { { 0, 5 }, { 5, 1 } }));
    EXPECT_EQ(PLTextFinderIndex::visibleCharacterRange(visible), (PLTextRange { 0, 6 }));
    // Column 2 alone: only "cde"; rows 1 and 2 have no piece.
    EXPECT_EQ(index.visibleTextRanges(0, 3, 2, 2), (std::vector<PLTextRange> { { 2, 3 } }));
    EXPECT_TRUE(index.visibleTextRanges(1, 2, 1, 2).empty());
    EXPECT_EQ(PLTextFinderIndex::visibleCharacterRange({}), (PLTextRange { 0, 0 }));
    // No lower bound when the first row or column is not known.
    EXPECT_EQ(index.visibleTextRanges(PLNotFound, 0, PLNotFound, 1), (std::vector<PLTextRange> { { 0, 2 } }));
}

TEST(TextFinderIndex, MatchesIgnoreCaseAndNeverSpanTwoPieces)
{
    PLTextFinderIndex index;
    index.append(0, 0, QStringLiteral("Design"));
    index.append(0, 1, QStringLiteral("Review"));
    index.append(2, 0, QStringLiteral("design review"));
    // "nRe" exists only across the first two pieces.
    EXPECT_TRUE(index.findAll(QStringLiteral("nRe")).empty());
    EXPECT_EQ(index.findAll(QStringLiteral("DESIGN")), (std::vector<PLTextRange> { { 0, 6 }, { 12, 6 } }));
    EXPECT_EQ(index.findAll(QStringLiteral("e")).size(), 6u);
    EXPECT_TRUE(index.findAll(QString()).empty());
    EXPECT_EQ(index.findAllInRange(QStringLiteral("review"), { 6, 6 }), (std::vector<PLTextRange> { { 6, 6 } }));
}

TEST(TextFinderIndex, AnEditReplacesOnlyItsRowAndMovesTheLaterPieces)
{
    PLTextFinderIndex index = example();
    index.replaceRow(0, { { 1, QStringLiteral("abxy") }, { 2, QString() } });
    ASSERT_EQ(index.entries().size(), 2u);
    EXPECT_EQ(index.entries()[0].range, (PLTextRange { 0, 4 }));
    EXPECT_EQ(index.entries()[1].range, (PLTextRange { 4, 1 }));
    EXPECT_EQ(index.length(), 5u);
    EXPECT_EQ(index.findAll(QStringLiteral("xy")), (std::vector<PLTextRange> { { 2, 2 } }));
    // A row that had no pieces gets its pieces in row order.
    index.replaceRow(2, { { 0, QStringLiteral("new") } });
    ASSERT_EQ(index.entries().size(), 3u);
    EXPECT_EQ(index.entries()[1].rowIndex, 2u);
    EXPECT_EQ(index.entries()[1].range, (PLTextRange { 4, 3 }));
    EXPECT_EQ(index.entries()[2].range, (PLTextRange { 7, 1 }));
    EXPECT_EQ(index.length(), 8u);
}
