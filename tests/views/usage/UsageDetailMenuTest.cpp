/*
 * Checks the menu of usage detail lines against the display configuration of a task usage view:
 * the menu items follow the column catalogue, toggling a line rewrites the configuration's list of
 * shown lines, and the focus survives when its line is hidden. Each test starts from a new
 * configuration that shows the work line alone. The geometry does not follow the configuration, so
 * the focus test copies the new number of lines into it after a toggle.
 */
#include "grid/PLRowInfo.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "viewconfig/ViewConfigTestSupport.h"
#include "views/usage/PLUsageDetailGeometry.h"
#include "views/usage/PLUsageDetailMenu.h"
#include "views/usage/PLUsageDetailSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class UsageDetailMenu : public ProjectFixture
{
protected:
    void SetUp() override
    {
        config
            = PLContentViewDisplayConfig::create<PLTaskUsageViewDisplayConfig>(QStringLiteral("PLTaskUsage"), &project);
    }
    std::shared_ptr<PLTaskUsageViewDisplayConfig> config;
};

TEST_F(UsageDetailMenu, EveryLineOfTheCatalogueInOrderWithTheShownOnesChecked)
{
    const QList<PLUsageDetailMenuItem> items = PLUsageDetailMenu::items(*config);
    const QStringList names = PLGridAssignmentColumns::detailUsageColumnNames();
    // Fatal on a mismatch, because the loop indexes the names by item position.
    ASSERT_EQ(items.size(), names.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool separator = names[i] == QStringLiteral("-");
        EXPECT_EQ(items[i].separator, separator) << i;
        EXPECT_EQ(items[i].identifier, separator ? QString() : names[i]) << i;
        EXPECT_EQ(items[i].checked, names[i] == PLUsageDetailWork) << i;
        if (!separator) {
            EXPECT_EQ(items[i].caption, PLGridAssignmentColumns::detailUsageColumns().value(names[i])->caption());
        }
    }
}

TEST_F(UsageDetailMenu, ToggledLinesNeverLeaveTheGridWithoutALine)
{
    EXPECT_TRUE(PLUsageDetailMenu::toggle(*config, PLUsageDetailCost));
    EXPECT_TRUE(PLUsageDetailMenu::toggle(*config, PLUsageDetailActualWork));
    // Cost was switched on before actual work but comes after it here, so the list does not follow
    // the order of toggling.
    EXPECT_EQ(config->detailColumnIdentifiers(),
        (QStringList { PLUsageDetailWork, PLUsageDetailActualWork, PLUsageDetailCost }));
    EXPECT_TRUE(PLUsageDetailMenu::toggle(*config, PLUsageDetailWork));
    EXPECT_TRUE(PLUsageDetailMenu::toggle(*config, PLUsageDetailCost));
    // The only line left stays.
    EXPECT_FALSE(PLUsageDetailMenu::toggle(*config, PLUsageDetailActualWork));
    EXPECT_EQ(config->detailColumnIdentifiers(), QStringList { PLUsageDetailActualWork });
    EXPECT_FALSE(PLUsageDetailMenu::toggle(*config, QStringLiteral("-")));
}

TEST_F(UsageDetailMenu, HidingTheFocusedLineKeepsTheFocusOnItsRowAndColumn)
{
    PLUsageDetailMenu::toggle(*config, PLUsageDetailCost);
    PLUsageDetailMenu::toggle(*config, PLUsageDetailActualWork);
    // Default rows are enough: the cell arithmetic uses their number, not their heights.
    std::vector<PLRowInfo> rows(3);
    PLUsageDetailGeometry geometry;
    geometry.setRows(&rows);
    geometry.setPeriodCount(20);
    geometry.setLineCount(uint64_t(config->detailColumns().size()));
    // The cost line (the last of three) of sheet row 1 at column 5 is focused, then hidden.
    const int64_t cell = geometry.cellIndexForRow(geometry.gridRowForTableRow(1, 2), 5);
    const PLUsageDetailFocus focus = PLUsageDetailSelection::focusForSingleCell(PLIndexSet(uint64_t(cell)), geometry);
    ASSERT_EQ(focus.detailRow, 2);
    ASSERT_TRUE(PLUsageDetailMenu::toggle(*config, PLUsageDetailCost));
    geometry.setLineCount(uint64_t(config->detailColumns().size()));
    const int64_t kept = PLUsageDetailSelection::cellKeepingFocus(focus, uint64_t(focus.detailRow), geometry);
    const PLUsageDetailFocus after = PLUsageDetailSelection::focusForSingleCell(PLIndexSet(uint64_t(kept)), geometry);
    EXPECT_EQ(after.tableRow, 1);
    EXPECT_EQ(after.column, 5);
    EXPECT_EQ(after.detailRow, 1);
}

} // namespace
