#include "platform/PLChunkedTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr size_t piece = PLChunkedTable<uint32_t>::pieceSize;

// Growing by single entries and by jumps, across the first piece's doublings and into later pieces: every
// entry keeps its value, new ones take the value given, and the pieces walked in order are the table.
TEST(ChunkedTable, GrowsAcrossPiecesKeepingItsEntries)
{
    struct Case
    {
        const char* what;
        std::vector<size_t> sizes; // grown to each in turn; values set between the steps
    };
    const Case cases[] = {
        { "small, one vector", { 1, 2, 65, 1000 } },
        { "the first piece exactly full", { 100, piece } },
        { "one past the first piece", { piece - 1, piece + 1 } },
        { "a jump over several pieces", { 10, 3 * piece + 7 } },
        { "a smaller size leaves the table", { 2 * piece + 5, piece, 2 * piece + 6 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PLChunkedTable<uint32_t> table;
        std::vector<uint32_t> expected;
        for (const size_t size : c.sizes) {
            const uint32_t fill = uint32_t(size) * 3u + 1u;
            table.resize(size, fill);
            if (size > expected.size())
                expected.resize(size, fill);
            // Distinct values in every piece, written through the table.
            for (size_t i = 0; i < expected.size(); i += 4099) {
                table[i] = uint32_t(i);
                expected[i] = uint32_t(i);
            }
            table.push_back(7);
            expected.push_back(7);
        }
        ASSERT_EQ(table.size(), expected.size());
        std::vector<uint32_t> walked;
        table.forEachPiece(
            [&](const uint32_t* values, size_t count) { walked.insert(walked.end(), values, values + count); });
        EXPECT_EQ(walked, expected);
        for (size_t i = 0; i < expected.size(); i += 997)
            ASSERT_EQ(table[i], expected[i]) << "entry " << i;

        table.clear();
        EXPECT_TRUE(table.empty());
        table.push_back(5);
        EXPECT_EQ(table[0], 5u);
    }
}

} // namespace
