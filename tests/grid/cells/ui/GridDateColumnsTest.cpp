#include "document/PLDocument.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "model/tasks/PLTask.h"
#include "support/TestSheet.h"

#include <gtest/gtest.h>

namespace {

TEST(GridDateColumns, TheSheetsDateColumnsUseTheDateCellOfTheConfiguration)
{
    PLDocument document;
    document.project()->createTasks(1, 0);
    const auto& created = document.project()->visibleTasks().at(0);
    created->setIsNull(false);
    created->setTaskMode(PLTaskMode::Automatic);
    TestSheet sheet(&document);
    sheet.reloadData();
    const uint64_t start = sheet.indexOfColumnWithIdentifier(QStringLiteral("PLTaskStart"));
    // The index is used for a lookup next, so a missing column must stop the test here; the cast
    // below is guarded in the same way.
    ASSERT_NE(start, PLNotFound);
    auto* cell = dynamic_cast<PLDatePickerGridCell*>(sheet.dataCellAtIndex(start));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(sheet.displayConfig(), nullptr);
    EXPECT_EQ(cell->showsTime(), sheet.displayConfig()->showsDatesWithTime());
    EXPECT_EQ(cell->controlView(), &sheet);
    // The task's start comes as a system date and shows as a date.
    PLEntry* task = sheet.entryAtIndex(0);
    ASSERT_NE(task, nullptr);
    const QVariant value = task->valueForColumn(QStringLiteral("PLTaskStart"));
    ASSERT_EQ(value.typeId(), QMetaType::QDateTime);
    cell->setObjectValue(value);
    EXPECT_EQ(cell->currentDate(), dateTimeFromNSDate(value));
    EXPECT_FALSE(cell->stringValue().isEmpty());
    QVariant accepted;
    // Round trip: the value is turned into its editing text and parsed again. The result must
    // equal the original exactly, even if the text shows no time.
    ASSERT_TRUE(cell->isEntryAcceptable(cell->dateFormatter().editingStringForObjectValue(value), &accepted, nullptr));
    EXPECT_EQ(accepted, value) << "the shown text gives the value back (with the time of day kept)";

    // Without a focused cell there is no cell rectangle to open a pop-up at; the notifications name the grid.
    EXPECT_TRUE(sheet.focusedCellRect().isNull());
    // Converting to void* keeps the address of the base object it starts from, and bases of one
    // object can have different addresses. The sender must therefore be compared as a PLGridView.
    EXPECT_EQ(sheet.notificationSender(), static_cast<const void*>(static_cast<PLGridView*>(&sheet)));
    EXPECT_EQ(sheet.currentFieldEditor(), nullptr);
}

TEST(GridDateColumns, TheGridAsDataSourceHasNoItems)
{
    PLDocument document;
    TestSheet sheet(&document);
    // Declared after the sheet, so it is destroyed before its data source.
    PLComboBoxGridCell cell;
    cell.setUsesDataSource(true);
    cell.setDataSource(&sheet);
    EXPECT_EQ(cell.numberOfItems(), 0);
    // With nothing to match, the typed text comes back unchanged, yet it is refused as an entry
    // and no item gets selected.
    EXPECT_EQ(cell.completedString(QStringLiteral("ab")).value(), QStringLiteral("ab"));
    QVariant value;
    EXPECT_FALSE(cell.isEntryAcceptable(QStringLiteral("ab"), &value, nullptr));
    cell.selectCompleted();
    EXPECT_EQ(cell.indexOfSelectedItem(), -1);
}

} // namespace
