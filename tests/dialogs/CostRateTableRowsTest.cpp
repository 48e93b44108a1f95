/*
 * Checks how PLCostRateTableRows adds, deletes and redates the rows of a cost rate table. The rows
 * form an unbroken chain in time: the first has no start, the last has an open end, and every
 * other end equals the next row's start. Each case builds a fresh table from day offsets, applies
 * one kind of edit and compares the resulting chain, so no case depends on the one before.
 */
#include "dialogs/PLCostRateTableRows.h"

#include <gtest/gtest.h>

namespace {

constexpr PLDateTime kDay = dateTimeFromYearMonthDay(2025, 3, 3);

/// A table of rows starting at the given days after kDay (the first row has no start).
PLCostRateTable tableWithStarts(std::initializer_list<int> days)
{
    // The standard row comes first, so the given days become rows 1, 2 and so on. Days 2 and 4
    // give three rows: no start to 2, 2 to 4, and 4 to the open end.
    PLCostRateTable table { PLResourceCostRateTableItem::costRateTableItem() };
    for (int day : days) {
        auto row = PLResourceCostRateTableItem::costRateTableItem();
        row->setStartDate(kDay + day * PLMinutesPerDay);
        // Closes the row that was last so far before the new one is appended; after the append,
        // last() would be the new row itself.
        table.last()->setEndDate(row->startDate());
        table.append(row);
    }
    return table;
}

/// Start and end of every row, in days after kDay; -1 for no start, 999 for the open end.
QList<std::pair<int64_t, int64_t>> spans(const PLCostRateTable& table)
{
    QList<std::pair<int64_t, int64_t>> result;
    for (const auto& row : table) {
        // The two special dates are sorted out before the division, since they are markers and not
        // distances from kDay.
        const auto day = [](PLDateTime date) -> int64_t {
            if (date == PLNoDate)
                return -1;
            if (date == PLDistantFutureDateTime)
                return 999;
            return (date - kDay) / PLMinutesPerDay;
        };
        result.append({ day(row->startDate()), day(row->endDate()) });
    }
    return result;
}

using Spans = QList<std::pair<int64_t, int64_t>>;

} // namespace

TEST(CostRateTableRows, AddingAndDeletingKeepEveryRowEndingWhereTheNextStarts)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int> starts;
        int addCount;
        int deleteRow;
        bool deleted;
        Spans expected;
    };
    // Ten hours into day 5, so a new row's start has to be cut back to the beginning of that day.
    const PLDateTime currentDate = kDay + 5 * PLMinutesPerDay + 600;
    const Case cases[] = {
        { "add to the standard row: 00:00 of the current date", {}, 1, -1, false, { { -1, 5 }, { 5, 999 } } },
        { "add again: one day later", {}, 2, -1, false, { { -1, 5 }, { 5, 6 }, { 6, 999 } } },
        { "add after a dated row", { 10 }, 1, -1, false, { { -1, 10 }, { 10, 11 }, { 11, 999 } } },
        { "delete the middle row", { 2, 4 }, 0, 1, true, { { -1, 4 }, { 4, 999 } } },
        { "delete the last row", { 2, 4 }, 0, 2, true, { { -1, 2 }, { 2, 999 } } },
        { "the standard row stays", { 2 }, 0, 0, false, { { -1, 2 }, { 2, 999 } } },
        { "a row that is not there", { 2 }, 0, 5, false, { { -1, 2 }, { 2, 999 } } },
    };
    for (const Case& c : cases) {
        PLCostRateTable table = tableWithStarts(c.starts);
        for (int i = 0; i < c.addCount; ++i) {
            const qsizetype added = PLCostRateTableRows::addRow(table, currentDate);
            EXPECT_EQ(added, table.size() - 1) << c.what;
        }
        // A deleteRow of -1 means that the case only adds rows; the refused deletions use row 0
        // and an index past the end.
        if (c.deleteRow >= 0) {
            EXPECT_EQ(PLCostRateTableRows::deleteRow(table, c.deleteRow), c.deleted) << c.what;
        }
        EXPECT_EQ(spans(table), c.expected) << c.what;
    }
}

TEST(CostRateTableRows, ADateMustLieBetweenThePreviousAndTheNextStart)
{
    struct Case
    {
        const char* what;
        int row;
        PLDateTime date;
        const char* refusal;
        PLDateTime limit;
    };
    const PLDateTime day = PLMinutesPerDay;
    const Case cases[] = {
        { "between its neighbours", 2, kDay + 5 * day, "", PLNoDate },
        { "not after the previous start", 2, kDay + 2 * day, "DateValueGreaterThanPreviousValue", PLNoDate },
        { "before the previous start", 2, kDay, "DateValueGreaterThanPreviousValue", PLNoDate },
        // Past the next row's start the row would end before it starts.
        { "on the next start", 2, kDay + 8 * day, "ValueSmallerThanValue", kDay + 8 * day },
        { "past the next start", 2, kDay + 9 * day, "ValueSmallerThanValue", kDay + 8 * day },
        { "the last row has no next", 3, kDay + 30 * day, "", PLNoDate },
        { "no date", 1, PLNoDate, "ValueNotEmpty", PLNoDate },
        { "the first dated row follows the standard row", 1, kDay - 100 * day, "", PLNoDate },
    };
    for (const Case& c : cases) {
        // Row 1 starts on day 2, row 2 on day 4 and row 3 on day 8. A new start for row 2 must
        // therefore lie after day 2 and before day 8, both bounds excluded.
        PLCostRateTable table = tableWithStarts({ 2, 4, 8 });
        const PLCostRateTableRows::DateRefusal refusal = PLCostRateTableRows::checkStartDate(table, c.row, c.date);
        EXPECT_EQ(refusal.key, QString::fromLatin1(c.refusal)) << c.what;
        EXPECT_EQ(refusal.limit, c.limit) << c.what;
        const bool applied = PLCostRateTableRows::setStartDate(table, c.row, c.date);
        // The check and the setter have to agree: an empty key means the date is accepted, and any
        // other key means nothing is applied.
        EXPECT_EQ(applied, refusal.key.isEmpty()) << c.what;
        if (applied) {
            EXPECT_EQ(table.at(c.row)->startDate(), c.date) << c.what;
            EXPECT_EQ(table.at(c.row - 1)->endDate(), c.date) << c.what;
        }
        // Runs after refusals too, so a rejected date must not leave a gap or an overlap behind.
        for (qsizetype i = 0; i + 1 < table.size(); ++i) {
            EXPECT_EQ(table.at(i)->endDate(), table.at(i + 1)->startDate()) << c.what;
        }
    }
}
