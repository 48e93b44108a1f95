/*
 * Runs kanbanColumnCaption over a table of percentages: 0 and 100 read as plain values, while
 * those between carry ">=", as such a column starts at its own percentage.
 */
#include "views/kanban/PLKanbanColumnCaption.h"

#include <gtest/gtest.h>

namespace {

TEST(KanbanColumnCaption, LowerBoundOnlyBetweenTheEnds)
{
    const std::pair<int64_t, QString> cases[]
        = { { 0, QStringLiteral("0%") }, { 1, QStringLiteral(">= 1%") }, { 25, QStringLiteral(">= 25%") },
              { 50, QStringLiteral(">= 50%") }, { 99, QStringLiteral(">= 99%") }, { 100, QStringLiteral("100%") } };
    for (const auto& [percent, caption] : cases)
        EXPECT_EQ(kanbanColumnCaption(percent), caption) << percent;
}

} // namespace
