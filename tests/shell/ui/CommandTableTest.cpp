/*
 * Checks how commands are named and routed. The first test turns the numeric ids into their stored
 * spellings and back, so a saved spelling keeps leading to the same command. The second looks
 * entries up in the window's table and in the task sheet's table and compares titles and
 * shortcuts. Both work on static tables, so no window or project is opened.
 */
#include "platform/PLCommandId.h"
#include "platform/PLCommandTable.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(CommandTable, EveryCommandKeepsItsStoredSpellingBothWays)
{
    QSet<QString> spellings;
    // Ids are taken as contiguous from 1 up to Count, so an enumerator added before Count is
    // covered without a change here.
    for (uint16_t index = 1; index < uint16_t(PLCommandId::Count); ++index) {
        const auto id = PLCommandId(index);
        const QString spelling = PLCommands::spelling(id);
        EXPECT_TRUE(spelling.endsWith(u':')) << index;
        // Two ids sharing a spelling could not both survive the way back, since one string leads
        // to a single id.
        EXPECT_FALSE(spellings.contains(spelling)) << spelling.toStdString();
        spellings.insert(spelling);
        EXPECT_EQ(PLCommands::fromSpelling(spelling), id) << spelling.toStdString();
    }
    // Stored spellings keep their letters, misspellings included; anything else names no command.
    EXPECT_EQ(PLCommands::fromSpelling(u"colapseChilds:"), PLCommandId::CollapseChildren);
    EXPECT_EQ(PLCommands::fromSpelling(u"tasksMoveBackFourWeek:"), PLCommandId::TasksMoveBackFourWeeks);
    EXPECT_TRUE(PLCommands::spelling(PLCommandId::None).isEmpty());
    // Each string misses for its own reason: empty, no final colon, a capital first letter, and
    // the enumerator's wording instead of the stored colapseChilds:.
    for (const char* unknown : { "", "createNewTask", "CreateNewTask:", "collapseChildren:" })
        EXPECT_EQ(PLCommands::fromSpelling(QString::fromLatin1(unknown)), PLCommandId::None) << unknown;
}

TEST(CommandTable, EachResponderAnswersForItsOwnCommandsWithTheirTitlesAndKeys)
{
    const auto& window = PLDocumentWindowController::commandTable();
    const std::pair<PLCommandId, QKeySequence::StandardKey> items[] = {
        { PLCommandId::Cut, QKeySequence::Cut },
        { PLCommandId::Copy, QKeySequence::Copy },
        { PLCommandId::Paste, QKeySequence::Paste },
        // The focused sheet, chart and lists take the Delete key themselves.
        { PLCommandId::DeleteItem, QKeySequence::UnknownKey },
        { PLCommandId::SelectAll, QKeySequence::SelectAll },
        { PLCommandId::PerformFindPanelAction, QKeySequence::Find },
        { PLCommandId::ShowPrintPreview, QKeySequence::Print },
        { PLCommandId::ZoomTimelineIn, QKeySequence::ZoomIn },
        { PLCommandId::ZoomTimelineOut, QKeySequence::ZoomOut },
    };
    for (const auto& [id, key] : items) {
        const auto* entry = window.find(id);
        // Stops the test here, as the checks below dereference the entry.
        ASSERT_NE(entry, nullptr) << PLCommands::spelling(id).data();
        EXPECT_NE(entry->titleKey, nullptr) << PLCommands::spelling(id).data();
        EXPECT_EQ(entry->key, key) << PLCommands::spelling(id).data();
    }
    // The sheet's rules are the sheet's, the window's routes the window's.
    EXPECT_EQ(window.find(PLCommandId::TasksIndent), nullptr);
    EXPECT_NE(PLTasksView::commandTable().find(PLCommandId::TasksIndent), nullptr);
    EXPECT_EQ(PLTasksView::commandTable().find(PLCommandId::ShowView), nullptr);
    EXPECT_NE(window.find(PLCommandId::ShowView), nullptr);
}

} // namespace
