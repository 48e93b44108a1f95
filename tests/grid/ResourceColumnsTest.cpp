/*
 * Creates the resource column catalogue, looks columns up by identifier and compares filter type,
 * starting width and minimum width with a fixed table. A second pass goes over the whole catalogue
 * to check header alignment, and the two columns drawn by special cells are checked last.
 */
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"

#include <gtest/gtest.h>

// The resource columns the filters and sorts are offered, and the widths the sheet starts with.
TEST(ResourceColumns, FilterTypesAndWidthsThatDifferFromTheTaskColumns)
{
    const auto catalogue = PLGridColumn::create<PLGridResourceColumns>(nullptr);
    struct Case
    {
        const char* identifier;
        PLFilterDataType filter;
        int64_t width;
        int64_t minimum;
    };
    // In each entry the starting width is at least the minimum. For the e-mail and group columns
    // the two are equal, 120, so those columns start at their narrowest.
    const Case cases[] = {
        { "PLResourceState", PLFilterDataType::None, 50, 30 },
        { "PLResourceStreet", PLFilterDataType::Text, 50, 30 },
        { "PLResourceZip", PLFilterDataType::Text, 50, 30 },
        { "PLResourceCity", PLFilterDataType::Text, 50, 30 },
        { "PLResourceCountry", PLFilterDataType::Text, 50, 30 },
        { "PLResourcePhone", PLFilterDataType::Text, 50, 30 },
        { "PLResourceEmailAddress", PLFilterDataType::Text, 120, 120 },
        { "PLResourceGroup", PLFilterDataType::Text, 120, 120 },
        { "PLResourceCostBudget", PLFilterDataType::Decimal, 50, 40 },
        { "PLResourceWorkBudget", PLFilterDataType::Work, 50, 40 },
        { "PLResourceMaxUnits", PLFilterDataType::None, 50, 40 },
        { "PLResourcePeakUnits", PLFilterDataType::None, 50, 40 },
        { "PLResourceStandardRate", PLFilterDataType::None, 50, 40 },
        { "PLResourceOvertimeRate", PLFilterDataType::None, 50, 40 },
        { "PLResourceCode", PLFilterDataType::Text, 50, 20 },
        { "PLResourceImage", PLFilterDataType::None, 50, 30 },
        { "PLResourceTags", PLFilterDataType::None, 60, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        const PLColumnDescriptionPtr column = catalogue->columnWithIdentifier(QString::fromLatin1(c.identifier));
        // A missing column ends the test here, before the null pointer is used; the entries after
        // it then go unchecked.
        ASSERT_TRUE(column);
        EXPECT_EQ(column->filterDataType(), c.filter);
        EXPECT_EQ(column->width(), c.width);
        EXPECT_EQ(column->minimumWidth(), c.minimum);
    }
    // The information column is the only one whose header is centred.
    for (const PLColumnDescriptionPtr& column : catalogue->columns()) {
        // Comparing two booleans catches both mistakes: an information header that is not centred,
        // and a centred header on another column.
        const bool info = column->identifier() == QLatin1String("PLResourceInfo");
        EXPECT_EQ(column->headerAlignment() == PLTextAlignment::Center, info) << column->identifier().toStdString();
    }
    // The results of these look-ups are used unchecked because both identifiers are in the table
    // above, where a missing column would already have ended the test.
    EXPECT_EQ(catalogue->columnWithIdentifier(QStringLiteral("PLResourceImage"))->cellClass(),
        QStringLiteral("PLImageGridCell"));
    EXPECT_EQ(catalogue->columnWithIdentifier(QStringLiteral("PLResourceTags"))->cellClass(),
        QStringLiteral("PLTagsGridCell"));
}
