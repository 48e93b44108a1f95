/*
 * Checks how a usage view configuration manages its detail lines, its assignments switch and its
 * cell selection. Changes run through the fixture's step(), which gives each its own undo group,
 * and a recorder on the document counts the notifications they cause. Stored state is checked by
 * encoding a configuration, or a hand-written record, into an archive and decoding it in the same
 * project. Many expectations rest on the defaults of a new configuration: a single Work line and
 * assignments shown.
 */
#include "foundation/PLUndoSupport.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "viewconfig/ViewConfigTestSupport.h"

namespace {

// Returns the catalogue's own description object, so tests can compare lines by pointer.
PLColumnDescriptionPtr detailLine(const QString& identifier)
{
    return PLGridAssignmentColumns::detailUsageColumns().value(identifier);
}

// Adds builders for a fresh configuration and for one decoded from hand-written keys.
class UsageDetailLinesTest : public ProjectFixture
{
protected:
    std::shared_ptr<PLTaskUsageViewDisplayConfig> makeConfig()
    {
        return PLContentViewDisplayConfig::create<PLTaskUsageViewDisplayConfig>(
            QStringLiteral("PLTaskUsage"), &project);
    }
    /// A stored task usage configuration: the base's keys, then what `writeUsage` adds.
    std::shared_ptr<PLTaskUsageViewDisplayConfig> readStored(std::function<void(PLArchiveWriter&)> writeUsage)
    {
        // The lambda holds source and writeUsage by value, so both last as long as the record. Its
        // qualified encodeWithCoder call bypasses virtual dispatch; only the base's keys are
        // written and the usage keys are left to the test.
        const auto source = makeConfig();
        const auto record
            = testRecord(PLTaskUsageViewDisplayConfig::className(), [source, writeUsage](PLArchiveWriter& coder) {
                  source->PLTimelineClientDisplayConfig::encodeWithCoder(coder);
                  writeUsage(coder);
              });
        // Encodes the record and decodes the result as a task usage configuration. An invalid
        // archive gives null, so callers must check before using it.
        return projectArchiveRead<PLTaskUsageViewDisplayConfig>(record, project);
    }
};

TEST_F(UsageDetailLinesTest, LinesKeepCatalogueOrderWhateverTheAddingOrder)
{
    const QStringList orders[] = {
        { PLUsageDetailCost, PLUsageDetailActualWork, PLUsageDetailWorkVariance },
        { PLUsageDetailWorkVariance, PLUsageDetailCost, PLUsageDetailActualWork },
        { PLUsageDetailActualWork, PLUsageDetailWorkVariance, PLUsageDetailCost },
    };
    // Four lines from three additions, because Work is there from the start.
    const QStringList expected { PLUsageDetailWork, PLUsageDetailActualWork, PLUsageDetailWorkVariance,
        PLUsageDetailCost };
    for (const QStringList& order : orders) {
        const auto config = makeConfig();
        for (const QString& identifier : order)
            config->addDetailColumn(detailLine(identifier));
        EXPECT_EQ(config->detailColumnIdentifiers(), expected) << order.join(QLatin1Char(' ')).toStdString();
        // The lines are the shared descriptions, not copies.
        EXPECT_EQ(config->detailColumns().at(3), detailLine(PLUsageDetailCost));
    }
}

TEST_F(UsageDetailLinesTest, AddAndRemoveAreUndoableAndNeverLeaveNoLine)
{
    const auto config = makeConfig();
    NotificationRecorder recorder { PLDisplayConfigDidChanged, &document };
    // Removing the only line is ignored: no notification is sent, and the group closed by step()
    // leaves nothing to undo.
    step([&] { config->removeDetailColumn(detailLine(PLUsageDetailWork)); });
    EXPECT_EQ(config->detailColumnIdentifiers(), QStringList { PLUsageDetailWork });
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undoManager().canUndo());
    // Adding a line that is already shown changes nothing either.
    step([&] { config->addDetailColumn(detailLine(PLUsageDetailWork)); });
    EXPECT_FALSE(undoManager().canUndo());

    step([&] { config->addDetailColumn(detailLine(PLUsageDetailCost)); });
    EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionUsageDetailColumns")));
    // Work can go now because Cost remains.
    step([&] { config->removeDetailColumn(detailLine(PLUsageDetailWork)); });
    EXPECT_EQ(config->detailColumnIdentifiers(), QStringList { PLUsageDetailCost });
    // The line returns to its catalogue place before Cost and isn't appended.
    undo();
    EXPECT_EQ(config->detailColumnIdentifiers(), (QStringList { PLUsageDetailWork, PLUsageDetailCost }));
    redo();
    EXPECT_EQ(config->detailColumnIdentifiers(), QStringList { PLUsageDetailCost });
    // The first undo brings Work back, the second takes Cost away, which leaves the starting
    // state.
    undo();
    undo();
    EXPECT_EQ(config->detailColumnIdentifiers(), QStringList { PLUsageDetailWork });
    redo();
    EXPECT_EQ(config->detailColumnIdentifiers(), (QStringList { PLUsageDetailWork, PLUsageDetailCost }));

    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(recorder.notifications.isEmpty());
    for (const PLNotification& notification : recorder.notifications)
        EXPECT_EQ(
            notification.userInfo.value(PLChangedValueKey).toString(), QStringLiteral("PLDisplayConfigDetailColumns"));
}

TEST_F(UsageDetailLinesTest, ShowAssignmentsIsUndoableAndNamesTheConfiguration)
{
    const auto config = makeConfig();
    NotificationRecorder recorder { PLDisplayConfigDidChanged, &document };
    // Assignments are already shown, so setting the same value must not notify.
    step([&] { config->setShowAssignments(true); });
    EXPECT_EQ(recorder.count(), 0);
    step([&] { config->setShowAssignments(false); });
    // Stops the test here if nothing was recorded, since first() needs an entry.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(codingObject<PLUsageViewDisplayConfig>(recorder.notifications.first().userInfo.value(PLDisplayConfigKey)),
        config);
    // Unlike a change of detail lines, this notification doesn't name a changed value.
    EXPECT_FALSE(recorder.notifications.first().userInfo.contains(PLChangedValueKey));
    EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionToggleShowAssignments")));
    undo();
    EXPECT_TRUE(config->showAssignments());
    redo();
    EXPECT_FALSE(config->showAssignments());
}

TEST_F(UsageDetailLinesTest, ResetLeavesLinesWidthAndSelection)
{
    const auto config = makeConfig();
    // The setup is kept off the undo stack, so that the single undo() at the end can only revert
    // the reset.
    config->setRegisterUndo(false);
    config->addDetailColumn(detailLine(PLUsageDetailCost));
    config->setShowAssignments(false);
    config->setDrawsTodayIndicator(true);
    config->selectedUsageCells().add(7);
    config->setRegisterUndo(true);
    step([&] { config->reset(); });
    EXPECT_TRUE(config->showAssignments());
    EXPECT_FALSE(config->drawsTodayIndicator());
    EXPECT_TRUE(config->drawsHorizontalGridLines() && config->drawsVerticalGridLines());
    // Work and the added Cost line both survive the reset.
    EXPECT_EQ(config->detailColumns().size(), 2);
    EXPECT_EQ(config->detailColumnWidth(), 50);
    EXPECT_TRUE(config->selectedUsageCells().contains(7));
    // Undoing the reset brings back the value set during the setup, not the default.
    undo();
    EXPECT_FALSE(config->showAssignments());
}

TEST_F(UsageDetailLinesTest, ArchiveKeepsLinesSelectionAndTheSheetsCells)
{
    const auto config = makeConfig();
    config->setRegisterUndo(false);
    config->addDetailColumn(detailLine(PLUsageDetailActualCost));
    config->setShowAssignments(false);
    config->selectedUsageCells().addRange(10, 3);
    config->selectedUsageRows().add(4);
    config->setCurrentCell({ 1, 2 });
    config->setFocusedCell({ 3, 4 });
    config->setClickedCell({ 5, 6 });
    // This cell isn't kept: it reads back as a default coordinate, while the three cells set above
    // it survive.
    config->setFocusedUsageCell({ 9, 9 });
    const auto read = projectArchiveRoundTrip<PLTaskUsageViewDisplayConfig>(config, project);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->detailColumnIdentifiers(), (QStringList { PLUsageDetailWork, PLUsageDetailActualCost }));
    EXPECT_FALSE(read->showAssignments());
    EXPECT_EQ(read->selectedUsageCells(), config->selectedUsageCells());
    EXPECT_EQ(read->selectedUsageRows(), PLIndexSet(4));
    EXPECT_EQ(read->currentCell(), (PLGridCoord { 1, 2 }));
    EXPECT_EQ(read->focusedCell(), (PLGridCoord { 3, 4 }));
    EXPECT_EQ(read->clickedCell(), (PLGridCoord { 5, 6 }));
    EXPECT_EQ(read->focusedUsageCell(), PLGridCoord {});
}

TEST_F(UsageDetailLinesTest, StoredFilesOfEveryVersionKeepTheirChoices)
{
    // One stored record and the state it must decode to. The variants are used so that a key can
    // be left out, which differs from storing an empty list or false.
    struct Case
    {
        const char* name;
        int64_t version;
        QVariant detailLines; // invalid: the key is missing
        QVariant showAssignments; // invalid: the key is missing
        QStringList lines;
        bool shows;
    };
    // Missing keys fall back to the defaults. Unknown identifiers are dropped, repeats collapse
    // and catalogue order is restored, so Future, Cost, Work, Cost becomes Work, Cost. If nothing
    // known remains, the Work line is used, as a configuration always has a line.
    const Case cases[] = {
        { "first version with its switch off", 1, QStringList { PLUsageDetailCost }, false, { PLUsageDetailCost },
            false },
        { "first version without its switch", 1, QStringList { PLUsageDetailWork }, QVariant(), { PLUsageDetailWork },
            true },
        { "no detail key", 2, QVariant(), true, { PLUsageDetailWork }, true },
        { "unknown and repeated lines", 2,
            QStringList {
                QStringLiteral("PLUsageDetailFuture"), PLUsageDetailCost, PLUsageDetailWork, PLUsageDetailCost },
            true, { PLUsageDetailWork, PLUsageDetailCost }, true },
        { "only unknown lines", 2, QStringList { QStringLiteral("Other"), QStringLiteral("-") }, true,
            { PLUsageDetailWork }, true },
    };
    for (const Case& c : cases) {
        // Capturing the case by reference works because the record is written and read before this
        // iteration ends.
        const auto read = readStored([&c](PLArchiveWriter& coder) {
            coder.encodeInteger(c.version, QStringLiteral("PLUsageViewDisplayConfigVersion"));
            if (c.showAssignments.isValid())
                coder.encodeBool(c.showAssignments.toBool(), QStringLiteral("PLDisplayConfigShowAssignments"));
            if (c.detailLines.isValid())
                coder.encodeObject(c.detailLines, QStringLiteral("PLDisplayConfigDetailColumns"));
        });
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->detailColumnIdentifiers(), c.lines) << c.name;
        EXPECT_EQ(read->showAssignments(), c.shows) << c.name;
        EXPECT_TRUE(read->selectedUsageCells().isEmpty()) << c.name;
    }
}

TEST_F(UsageDetailLinesTest, ColumnsOfNoKnownPrefixAreNone)
{
    const auto config = makeConfig();
    // Being a valid detail line identifier isn't enough; this lookup doesn't find detail lines.
    EXPECT_FALSE(config->columnDescriptionForColumnWithName(QStringLiteral("PLUsageDetailWork")));
    EXPECT_FALSE(config->columnDescriptionForColumnWithName(QStringLiteral("Name")));
    // A task usage configuration also resolves resource columns, and returns the same description
    // the project's resource columns hold.
    EXPECT_EQ(config->columnDescriptionForColumnWithName(QStringLiteral("PLResourceName")),
        project.resourceColumns()->columnWithIdentifier(QStringLiteral("PLResourceName")));
}

} // namespace
