/*
 * Checks the print settings of a document from construction through undo, notification, archiving
 * and copying. A fixture puts a known page layout into the shared page setup and builds the
 * settings on top of it, since new settings take their paper from there. Undo tests wrap changes
 * in explicit groups and compare values or whole archives before and after. Archive tests write
 * either real settings or hand-made records with chosen keys, then read them back through the same
 * helper. That covers old versions, damaged values, unknown keys and broken text tables. Byte
 * equality of archives serves as the measure for "nothing changed".
 */
#include "document/PLDocument.h"
#include "foundation/PLImage.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLPageSetup.h"
#include "platform/PLUndoManager.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintInfo.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The largest signed 64-bit value, held in an unsigned type. Archives store the IDs as signed
// integers, so this is the highest ID they can carry. New settings have it as the upper end of the
// ID range, and a negative stored ID falls back to it.
constexpr uint64_t noId = uint64_t(std::numeric_limits<int64_t>::max());

// A new QImage has undefined pixels, so the fill must come before the image is used; otherwise
// archives that contain it could differ from run to run.
PLImagePtr testImage(QRgb color)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(color);
    return PLImage::imageWithImage(image);
}

// Comparing these bytes takes in all archived values at once, without a list of getters that would
// have to grow with the class. It relies on equal settings being written as equal bytes, which the
// round trip test checks.
QByteArray archived(const std::shared_ptr<PLPrintInfo>& info)
{
    return PLArchiveWriter::archivedData(codingVariant(info));
}

/// The archive and the preview's page choice, which is copied but not archived.
QByteArray state(const std::shared_ptr<PLPrintInfo>& info)
{
    // The number goes behind the archive as decimal digits. Without it, changing the page choice
    // would leave the same bytes and the setter test would see no difference.
    return archived(info) + QByteArray::number(storedValue(info->printRange()));
}

// A failed read is reported with the reader's error text but does not stop the test. The caller
// gets null, so it has to assert on the result before using it.
std::shared_ptr<PLPrintInfo> readBack(const QByteArray& data)
{
    PLError error;
    auto info = codingObject<PLPrintInfo>(PLArchiveReader::unarchivedObject(data, &error));
    EXPECT_NE(info, nullptr) << error.localizedDescription().toStdString();
    return info;
}

// The page setup is shared by the whole process, so the fixture saves its layout and restores it
// after the test. The settings are declared after the document they point to, and members are
// destroyed in reverse order, so the fixture lets go of the settings first.
class PrintInfo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = PLPageSetup::shared().pageLayout();
        // This has to happen before the settings are built, because they read the layout in their
        // constructor. In points the sheet is 595 by 842. The layout's own margins are zero, so
        // the 28 points expected of new settings cannot come from it.
        PLPageSetup::shared().setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        info = std::make_shared<PLPrintInfo>(&document);
    }
    void TearDown() override { PLPageSetup::shared().setPageLayout(saved); }

    PLUndoManager& undo() { return *info->undoManager(); }
    /// One user action: its own undo group.
    void step(const std::function<void()>& change)
    {
        // The group makes the change one undo step, however many registrations the setter makes.
        // Two calls of step() therefore need two calls of undo() to take back.
        undo().beginUndoGrouping();
        change();
        undo().endUndoGrouping();
    }

    QPageLayout saved;
    PLDocument document;
    std::shared_ptr<PLPrintInfo> info;
};

} // namespace

// Pins the starting values that other tests build on: the setter test needs changes that differ
// from them, and the damaged archive test expects a return to them.
TEST_F(PrintInfo, NewSettingsTakeTheDocumentsPaperInLandscapeAndTheDefaults)
{
    // The shared layout is portrait, 595 by 842, and new settings turn it, so width and height are
    // swapped. The natural size below stays in the upright form.
    EXPECT_EQ(info->paperSize(), QSizeF(842, 595));
    // 1 stands for landscape and 0 for portrait.
    EXPECT_EQ(info->paperOrientation(), 1);
    EXPECT_EQ(info->naturalPaperSize(), QSizeF(595, 842));
    EXPECT_EQ(info->paperName(), QStringLiteral("A4"));
    // Null, not merely empty: no printer has been chosen yet.
    EXPECT_TRUE(info->printerName().isNull());
    for (double margin : { info->marginTop(), info->marginBottom(), info->marginLeft(), info->marginRight() })
        EXPECT_EQ(margin, 28.0);
    EXPECT_EQ(info->contentScaleType(), PLPrintContentScaleType::Natural);
    EXPECT_EQ(info->contentScaling(), 1.0);
    EXPECT_EQ(info->uiScaleFactor(), 1.0);
    EXPECT_EQ(info->headerHeight(), 24.0);
    EXPECT_EQ(info->footerHeight(), 24.0);
    EXPECT_EQ(info->legendHeight(), 30.0);
    EXPECT_EQ(info->legendTextWidth(), 40.0);
    EXPECT_EQ(info->headerColumns(), 3u);
    EXPECT_EQ(info->footerColumns(), 3u);
    EXPECT_TRUE(info->printNumberColumn());
    EXPECT_TRUE(info->fitTimeline());
    EXPECT_TRUE(info->showAllColumns());
    EXPECT_FALSE(info->drawsHeader());
    EXPECT_EQ(info->customPageNumberStart(), 1u);
    EXPECT_EQ(info->entriesPrintRangeProps(), PLPrintEntriesRangeProps::unlimited());
    // The ID range has no upper limit at the start.
    EXPECT_EQ(info->printRangeIdTo(), noId);
    EXPECT_EQ(info->printRangeDateFrom(), PLNoDate);
    EXPECT_TRUE(info->registerUndo());
    EXPECT_TRUE(info->notify());
    EXPECT_EQ(info->classVersion(), 60);
    EXPECT_TRUE(info->headerLeftText()->isEmpty());
    // The legend is the text that starts with content, a localized word. An archive without a
    // legend text still reads as empty, not as this word.
    EXPECT_EQ(info->legendText()->toPlainText(),
        PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("Legend")));

    // A landscape page layout is taken as it is.
    PLPageSetup::shared().setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(), QPageLayout::Point));
    // New settings are needed here, since those of the fixture took their paper in SetUp. The
    // sheet is already 842 by 595; turning it as in the portrait case would give 595 by 842.
    EXPECT_EQ(PLPrintInfo(&document).paperSize(), QSizeF(842, 595));
}

// Size, name and orientation depend on each other, so a change to one of them has to move the
// others, and one undo has to restore them all.
TEST_F(PrintInfo, OrientationTurnsThePaperAndUndoTurnsItBack)
{
    // From 842 by 595 the switch to portrait swaps the sides and gives 595 by 842. The size is
    // what changes, not just a flag next to it.
    step([&] { info->setPaperOrientation(0); });
    EXPECT_EQ(info->paperSize(), QSizeF(595, 842));
    EXPECT_EQ(info->paperOrientation(), 0);
    EXPECT_TRUE(info->needsRebuild());
    undo().undo();
    EXPECT_EQ(info->paperSize(), QSizeF(842, 595));
    EXPECT_EQ(info->paperOrientation(), 1);
    undo().redo();
    EXPECT_EQ(info->paperSize(), QSizeF(595, 842));

    // The size decides the orientation; a square sheet counts as landscape.
    step([&] { info->setPaperSize(QSizeF(500, 500)); });
    EXPECT_EQ(info->paperOrientation(), 1);
    step([&] { info->setPaperSize(QSizeF(300, 500), QStringLiteral("Custom")); });
    // 300 is less than 500, so the sheet counts as portrait, although no orientation was set.
    EXPECT_EQ(info->paperOrientation(), 0);
    EXPECT_EQ(info->paperName(), QStringLiteral("Custom"));
    undo().undo();
    EXPECT_EQ(info->paperSize(), QSizeF(500, 500));
    // The name is A4 again because setting 500 by 500 without a name had left the earlier name in
    // place. The undo takes back only the step that brought in "Custom".
    EXPECT_EQ(info->paperName(), QStringLiteral("A4"));
    EXPECT_EQ(info->paperOrientation(), 1);
}

// Some setters reset a second value along with their own. The undo step has to hold both, or going
// back would restore the mode but lose the number the user had entered.
TEST_F(PrintInfo, PairedValuesComeBackTogetherInOneUndo)
{
    step([&] { info->setContentScaleType(PLPrintContentScaleType::Custom); });
    step([&] { info->setContentScaling(0.7); });
    step([&] { info->setContentScaleType(PLPrintContentScaleType::Natural); });
    // Switching to Natural puts the 0.7 back to 1.0. The single undo below must then return both
    // Custom and 0.7.
    EXPECT_EQ(info->contentScaling(), 1.0);
    undo().undo();
    EXPECT_EQ(info->contentScaleType(), PLPrintContentScaleType::Custom);
    EXPECT_EQ(info->contentScaling(), 0.7);
    undo().redo();
    EXPECT_EQ(info->contentScaleType(), PLPrintContentScaleType::Natural);
    EXPECT_EQ(info->contentScaling(), 1.0);

    step([&] { info->setCustomPageNumbers(true); });
    step([&] { info->setCustomPageNumberStart(10); });
    step([&] { info->setCustomPageNumbers(false); });
    // Turning custom numbers off resets the first number from 10 to 1, so this pair follows the
    // same rule as the scale.
    EXPECT_EQ(info->customPageNumberStart(), 1u);
    undo().undo();
    EXPECT_TRUE(info->customPageNumbers());
    EXPECT_EQ(info->customPageNumberStart(), 10u);
}

// Header and footer images are set in separate steps. Undoing the footer must not touch the
// header, and an image always returns together with its position.
TEST_F(PrintInfo, ImageWithPositionUndoesOnlyItsOwnArea)
{
    const PLImagePtr header = testImage(qRgb(255, 0, 0));
    const PLImagePtr footer = testImage(qRgb(0, 0, 255));
    step([&] { info->setHeaderImage(header, PLPrintImagePosition::Left); });
    step([&] { info->setFooterImage(footer, PLPrintImagePosition::Right); });
    undo().undo();
    EXPECT_EQ(info->footerImage(), nullptr);
    EXPECT_EQ(info->footerImageType(), PLPrintImagePosition::None);
    EXPECT_EQ(info->headerImage(), header);
    EXPECT_EQ(info->headerImageType(), PLPrintImagePosition::Left);
    undo().undo();
    EXPECT_EQ(info->headerImage(), nullptr);
    // Redo runs in the order of the original changes, so the header comes back first and the
    // footer second.
    undo().redo();
    undo().redo();
    EXPECT_EQ(info->footerImage(), footer);
    EXPECT_EQ(info->footerImageType(), PLPrintImagePosition::Right);

    // No position, no image.
    step([&] { info->setLegendImage(header, PLPrintImagePosition::None); });
    // The position wins over the image that was passed in: None clears the area instead of storing
    // an image that has no place.
    EXPECT_EQ(info->legendImage(), nullptr);
}

// Add, move and remove are run on the resource columns while a task column stands by, to show that
// undo steps for one kind leave the other kind alone.
TEST_F(PrintInfo, RepeatingColumnsUndoPerEntryKind)
{
    step([&] { info->addRepeatingTaskColumn(QStringLiteral("PLTaskName")); });
    step([&] { info->addRepeatingResourceColumn(QStringLiteral("PLResourceName")); });
    step([&] { info->addRepeatingResourceColumn(QStringLiteral("PLResourceInitials")); });
    // The list is name, initials at this point. Moving index 1 to 0 gives initials, name, and
    // removing index 0 then leaves the name alone.
    step([&] { info->moveRepeatingResourceColumnsAtIndexes(PLIndexSet(1), 0); });
    EXPECT_EQ(info->repeatingResourceColumns(), QStringList({ "PLResourceInitials", "PLResourceName" }));
    step([&] { info->removeRepeatingResourceColumnsAtIndexes(PLIndexSet(0)); });
    EXPECT_EQ(info->repeatingResourceColumns(), QStringList({ "PLResourceName" }));
    // The three undos go back through the removal, the move and the adding of the initials. The
    // list passes from initials, name to name, initials and ends with the name only.
    undo().undo();
    undo().undo();
    undo().undo();
    EXPECT_EQ(info->repeatingResourceColumns(), QStringList({ "PLResourceName" }));
    EXPECT_EQ(info->repeatingTaskColumns(), QStringList({ "PLTaskName" }));
    // A number outside the entry kinds gives null and not an empty list, so callers that pass a
    // raw number have to check the result.
    EXPECT_EQ(info->arrayForEntryType(3), nullptr);
    EXPECT_EQ(info->arrayForEntryType(-1), nullptr);
}

// Every undoable setter: one change registers one named undo step, posts once, sets the layout flag as its
// kind of change needs, and undo then redo bring the archived state back exactly.
TEST_F(PrintInfo, EverySetterUndoesAndRedoesToTheSameArchive)
{
    struct Case
    {
        // Shown by SCOPED_TRACE when an expectation fails, since all cases share the same lines
        // below.
        const char* name;
        std::function<void(PLPrintInfo&)> change;
        // Key of the undo action's name in the string table. Some cases share a key: the header
        // and its line do, and so do the page choice and the entry range.
        const char* actionKey;
        // True or false is the state the change must leave the flag in, so false requires that a
        // flag set before is cleared. An empty value means that the change must not touch it.
        std::optional<bool> needsRebuild;
        // False for changes that are not expected to be silent when repeated. Adding a column is
        // one of them, and so is setting the entry range; for these the last part of the loop is
        // skipped.
        bool comparesFirst = true;
    };
    // One image for all cases, so that repeating a change passes the very same image and can count
    // as equal.
    const PLImagePtr image = testImage(qRgb(0, 128, 0));
    // A value here must differ from the one new settings have, or the case would change nothing.
    // Fit timeline, for example, starts as true and is therefore set to false. The same goes for a
    // new case added for a new setter.
    const Case cases[] = {
        { "printer", [](PLPrintInfo& p) { p.setPrinterName(QStringLiteral("Office")); }, "UndoPrintInfoChange", {} },
        { "paper", [](PLPrintInfo& p) { p.setPaperSize(QSizeF(612, 792)); }, "PLUndoActionSetPrintInfoPaperSize",
            true },
        { "named paper", [](PLPrintInfo& p) { p.setPaperSize(QSizeF(792, 612), QStringLiteral("Letter")); },
            "PLUndoActionSetPrintInfoPaperSize", true },
        { "orientation", [](PLPrintInfo& p) { p.setPaperOrientation(0); }, "PLUndoActionSetPrintInfoPaperOrientation",
            true },
        { "top", [](PLPrintInfo& p) { p.setMarginTop(10); }, "PLUndoActionSetPrintInfoMarginTop", true },
        { "bottom", [](PLPrintInfo& p) { p.setMarginBottom(11); }, "PLUndoActionSetPrintInfoMarginBottom", true },
        { "left", [](PLPrintInfo& p) { p.setMarginLeft(12); }, "PLUndoActionSetPrintInfoMarginLeft", true },
        { "right", [](PLPrintInfo& p) { p.setMarginRight(13); }, "PLUndoActionSetPrintInfoMarginRight", true },
        { "fit", [](PLPrintInfo& p) { p.setContentScaleType(PLPrintContentScaleType::FitWidth); },
            "PLUndoActionSetPrintInfoContentScaleType", true },
        { "scale", [](PLPrintInfo& p) { p.setContentScaling(0.5); }, "PLUndoActionSetPrintInfoContentScaling", true },
        { "endless", [](PLPrintInfo& p) { p.setEndlesPaper(true); }, "PLUndoActionSetPrintInfoEndlessPaper", true },
        { "header", [](PLPrintInfo& p) { p.setDrawsHeader(true); }, "PLUndoActionSetPrintInfoDrawsHeader", true },
        { "header line", [](PLPrintInfo& p) { p.setDrawsHeaderBorder(true); }, "PLUndoActionSetPrintInfoDrawsHeader",
            true },
        { "footer", [](PLPrintInfo& p) { p.setDrawsFooter(true); }, "PLUndoActionSetPrintInfoDrawsFooter", true },
        { "footer line", [](PLPrintInfo& p) { p.setDrawsFooterBorder(true); }, "PLUndoActionSetPrintInfoDrawsFooter",
            true },
        { "legend", [](PLPrintInfo& p) { p.setLegendPrintType(PLLegendPrintType::EveryPage); },
            "PLUndoActionSetPrintInfoLegendDisplayType", true },
        { "header height", [](PLPrintInfo& p) { p.setHeaderHeight(30); }, "PLUndoActionSetPrintInfoHeaderHeight",
            true },
        { "footer height", [](PLPrintInfo& p) { p.setFooterHeight(31); }, "PLUndoActionSetPrintInfoFooterHeight",
            true },
        { "legend height", [](PLPrintInfo& p) { p.setLegendHeight(50); }, "PLUndoActionSetPrintInfoLegendHeight",
            true },
        { "legend width", [](PLPrintInfo& p) { p.setLegendTextWidth(80); }, "PLUndoActionSetPrintInfoLegendTextWidth",
            false },
        { "header columns", [](PLPrintInfo& p) { p.setHeaderColumns(2); }, "PLUndoActionSetPrintInfoHeaderColumnsCount",
            false },
        { "footer columns", [](PLPrintInfo& p) { p.setFooterColumns(1); }, "PLUndoActionSetPrintInfoFooterColumnsCount",
            false },
        { "page choice", [](PLPrintInfo& p) { p.setPrintRange(PLPrintRange::AllPages); },
            "PLUndoActionSetPrintInfoPrintRange", false },
        { "custom numbers", [](PLPrintInfo& p) { p.setCustomPageNumbers(true); },
            "PLUndoActionSetPrintInfoUseCustomPageNumbers", false },
        { "first number", [](PLPrintInfo& p) { p.setCustomPageNumberStart(5); },
            "PLUndoActionSetPrintInfoCustomPageNumberStart", false },
        { "empty pages", [](PLPrintInfo& p) { p.setPrintEmptyPages(true); }, "PLUndoActionSetPrintInfoPrintEmptyPages",
            true },
        { "today", [](PLPrintInfo& p) { p.setPrintTodayIndicator(true); },
            "PLUndoActionSetPrintInfoPrintTodayIndicator", true },
        { "ID column", [](PLPrintInfo& p) { p.setPrintNumberColumn(false); },
            "PLUndoActionSetPrintInfoPrintNumberColumn", true },
        { "border", [](PLPrintInfo& p) { p.setPrintBorderType(PLPrintBorderType::OuterBorders); },
            "PLUndoActionSetPrintInfoBorderType", true },
        { "fit timeline", [](PLPrintInfo& p) { p.setFitTimeline(false); }, "PLUndoActionSetPrintInfoFitTimeline",
            true },
        { "all columns", [](PLPrintInfo& p) { p.setShowAllColumns(false); }, "PLUndoActionSetPrintInfoShowAllColumns",
            true },
        { "header image", [image](PLPrintInfo& p) { p.setHeaderImage(image); }, "PLUndoActionSetPrintInfoHeaderImage",
            false },
        { "legend image", [image](PLPrintInfo& p) { p.setLegendImage(image, PLPrintImagePosition::Right); },
            "PLUndoActionSetPrintInfoLegendImage", false },
        { "entry range",
            [](PLPrintInfo& p) {
                // An ID range from 3 to 9 with neither date set.
                p.setEntriesPrintRangeProps(
                    PLPrintEntriesRangeProps { false, PLPrintEntryRangeType::IdRange, PLNoDate, PLNoDate, 3, 9 });
            },
            "PLUndoActionSetPrintInfoPrintRange", true, false },
        { "assignment columns", [](PLPrintInfo& p) { p.addRepeatingAssignmentsColumn(QStringLiteral("PLWork")); },
            "PLUndoActionSetPrintInfoRepeatingColumns", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New settings for each case, so a value changed by one case cannot influence the next.
        auto settings = std::make_shared<PLPrintInfo>(&document);
        // The flag starts opposite to what the change should leave, and set where the change keeps it.
        const bool rebuildBefore = c.needsRebuild ? !*c.needsRebuild : true;
        settings->setNeedsRebuild(rebuildBefore);
        const QByteArray before = state(settings);
        // Created after the flag is set and bound to these settings, so posts from the preparation
        // or from the fixture's own settings are not counted.
        NotificationRecorder posts(PLPrintInfoDidChange, settings.get());
        PLUndoManager& manager = *settings->undoManager();
        manager.beginUndoGrouping();
        c.change(*settings);
        manager.endUndoGrouping();
        const QByteArray after = state(settings);
        // Guards the test itself: a change without effect would make the undo and redo comparisons
        // below pass for nothing.
        EXPECT_NE(after, before);
        EXPECT_EQ(posts.count(), 1);
        // With an empty value the flag must still be as it was before the change.
        EXPECT_EQ(settings->needsRebuild(), c.needsRebuild.value_or(rebuildBefore));
        EXPECT_EQ(manager.undoActionName(),
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(c.actionKey)));
        // Going by the whole state shows a value that came back only in part, such as an image
        // position without its image, and also any value the step should not have touched.
        manager.undo();
        EXPECT_EQ(state(settings), before);
        manager.redo();
        EXPECT_EQ(state(settings), after);
        if (!c.comparesFirst)
            continue;
        // Equal values change nothing.
        posts.clear();
        // Counted after the redo, so the step already made is included. The group that follows
        // stays empty if the setter sees an equal value, and an empty group must not add a step
        // the user could undo.
        const int groups = manager.undoGroupCount();
        manager.beginUndoGrouping();
        c.change(*settings);
        manager.endUndoGrouping();
        EXPECT_EQ(posts.count(), 0);
        EXPECT_EQ(manager.undoGroupCount(), groups);
    }
}

// Setters take values from outside, so they have to refuse a bad one completely: no post, no undo
// step and no change to the archive.
TEST_F(PrintInfo, BadValuesAreRefusedWithoutAnUndoStep)
{
    const QByteArray before = archived(info);
    NotificationRecorder posts(PLPrintInfoDidChange, info.get());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    [&] {
        info->setMarginTop(-1);
        // NaN needs a check of its own, because a comparison such as "less than zero" is false for
        // it and would let it through.
        info->setMarginLeft(nan);
        // Infinity is greater than zero, so a test of the sign is not enough either.
        info->setHeaderHeight(infinity);
        info->setContentScaling(0);
        info->setContentScaling(nan);
        // 1 to 3 columns are allowed; 0 and 4 are the nearest values outside.
        info->setHeaderColumns(0);
        info->setFooterColumns(4);
        info->setPaperSize(QSizeF(0, 842));
        info->setPaperSize(QSizeF(nan, 100), QStringLiteral("X"));
        info->setPaperOrientation(7);
        // The casts produce numbers that no enumerator has, as could happen with a value taken
        // from a control or a file.
        info->setPrintBorderType(PLPrintBorderType(9));
        info->setLegendPrintType(PLLegendPrintType(-1));
        info->setContentScaleType(PLPrintContentScaleType(5));
        // The unknown position refuses the whole call. Storing the image alone would change the
        // archive compared below.
        info->setHeaderImage(testImage(qRgb(1, 2, 3)), PLPrintImagePosition(3));
        info->setUiScaleFactor(-2);
    }();
    EXPECT_EQ(posts.count(), 0);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(archived(info), before);
    // The zoom is not part of the archive, so the comparison of bytes cannot cover it and it is
    // checked by itself.
    EXPECT_EQ(info->uiScaleFactor(), 1.0);
}

// Zoom belongs to the view and not to the settings. It has its own notification, so observers of
// the settings are not told of a change when only the zoom moved.
TEST_F(PrintInfo, ZoomIsNeitherUndoableNorArchived)
{
    info->setNeedsRebuild(true);
    NotificationRecorder zoom(PLPrintInfoZoomLevelDidChange, info.get());
    NotificationRecorder change(PLPrintInfoDidChange, info.get());
    const QByteArray before = archived(info);
    info->setUiScaleFactor(2.0);
    EXPECT_EQ(zoom.count(), 1);
    EXPECT_EQ(change.count(), 0);
    // The flag was set at the start, so this shows that a change of zoom clears it.
    EXPECT_FALSE(info->needsRebuild());
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(archived(info), before);
}

namespace {

/// Settings with every archived value away from its default, texts with formats, alignment and fields.
std::shared_ptr<PLPrintInfo> richSettings(PLDocument& document)
{
    auto info = std::make_shared<PLPrintInfo>(&document);
    info->setPrinterName(QStringLiteral("Office"));
    // Taller than wide, so the settings become portrait without a call that sets the orientation.
    info->setPaperSize(QSizeF(612, 792), QStringLiteral("Letter"));
    info->setMarginTop(10);
    // Not a whole number, so that rounding on the way through the archive would be noticed.
    info->setMarginBottom(11.5);
    info->setMarginLeft(12);
    info->setMarginRight(13);
    // The type is set before the scale and left alone afterwards, since a later switch to Natural
    // would put 0.75 back to 1.0.
    info->setContentScaleType(PLPrintContentScaleType::Custom);
    info->setContentScaling(0.75);
    info->setEndlesPaper(true);
    info->setDrawsHeader(true);
    info->setDrawsFooter(true);
    info->setDrawsHeaderBorder(true);
    info->setLegendPrintType(PLLegendPrintType::OwnPage);
    info->setHeaderHeight(40);
    info->setFooterHeight(41);
    info->setLegendHeight(60);
    info->setLegendTextWidth(90);
    info->setHeaderColumns(2);
    info->setFooterColumns(1);
    info->setHeaderImage(testImage(qRgb(200, 10, 10)), PLPrintImagePosition::Right);
    info->setFooterImage(testImage(qRgb(10, 10, 200)), PLPrintImagePosition::Left);
    info->addRepeatingTaskColumn(QStringLiteral("PLTaskName"));
    info->addRepeatingResourceColumn(QStringLiteral("PLResourceName"));
    info->addRepeatingAssignmentsColumn(QStringLiteral("PLWork"));
    // Numbering is turned on before the first number is given; turning it off later would reset
    // the 7 to 1.
    info->setCustomPageNumbers(true);
    info->setCustomPageNumberStart(7);
    info->setPrintEmptyPages(true);
    info->setPrintTodayIndicator(true);
    info->setPrintNumberColumn(false);
    info->setPrintBorderType(PLPrintBorderType::Frame);
    info->setFitTimeline(false);
    info->setShowAllColumns(false);
    // A range by dates from 1000 to 5000. Both IDs carry the highest value.
    info->setEntriesPrintRangeProps(
        PLPrintEntriesRangeProps { false, PLPrintEntryRangeType::DateRange, 1000, 5000, noId, noId });

    // The cursor edits the text held by the settings directly, without going through a setter.
    QTextCursor cursor(info->headerMiddleText());
    QTextCharFormat bold;
    bold.setFont(PLArchivedFont { QStringLiteral("Helvetica-Bold"), 12.0, 0 }.toFont());
    bold.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("Page "), bold);
    // A field takes up one object replacement character in the text; its identifier is kept in the
    // character format.
    insertPrintField(cursor, QStringLiteral("PLPrintPageNumber"));
    // The empty format ends the bold red run, so that only the first words carry it.
    cursor.insertText(QStringLiteral(" of "), QTextCharFormat());
    insertPrintField(cursor, QStringLiteral("PLPrintPageCount"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Must come before the new block is inserted: the block takes over the format of the current
    // one, so the second line is centred too. The round trip test expects this alignment on all
    // runs.
    cursor.mergeBlockFormat(centred);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second line"));
    QTextCursor footer(info->footerRightText());
    footer.insertText(QStringLiteral("Confidential"));
    return info;
}

} // namespace

// Compares the settings by their own operator as well as by single getters, so that a value the
// operator might leave out is still caught where it matters.
TEST_F(PrintInfo, ArchiveRoundTripKeepsEverySetting)
{
    const auto original = richSettings(document);
    const QByteArray data = archived(original);
    const auto read = readBack(data);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *original);
    EXPECT_EQ(read->paperOrientation(), 0);
    EXPECT_EQ(read->printRangeDateTo(), 5000);
    EXPECT_EQ(read->headerImageType(), PLPrintImagePosition::Right);
    // arg() replaces both %1 markers with the same character, one for the page number and one for
    // the page count.
    EXPECT_EQ(read->headerMiddleText()->toPlainText(),
        QStringLiteral("Page %1 of %1\nsecond line").arg(QChar(QChar::ObjectReplacementCharacter)));
    EXPECT_EQ(read->legendText()->toPlainText(), original->legendText()->toPlainText());
    // The fields keep their identifiers and the text its alignment.
    const QList<PLTextRun> runs = textRuns(*read->headerMiddleText());
    QStringList fields;
    for (const PLTextRun& run : runs) {
        if (!printFieldIdentifier(run.format).isEmpty())
            fields.append(printFieldIdentifier(run.format));
        // Holds for the second line as well, since its block took over the centring.
        EXPECT_EQ(run.alignment, Qt::AlignHCenter);
    }
    EXPECT_EQ(fields, QStringList({ "PLPrintPageNumber", "PLPrintPageCount" }));
    EXPECT_EQ(runs.first().format.foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(runs.first().format.font().bold());
    // Written again, the settings are the same bytes.
    EXPECT_EQ(archived(read), data);

    // Read settings are quiet until someone turns them on; a copy of them is live.
    EXPECT_FALSE(read->registerUndo());
    EXPECT_FALSE(read->notify());
    // The zoom is not archived, so reading leaves 0.0 and not the 1.0 of new settings. Whoever
    // shows read settings has to set it or work with a copy, which starts at 1.0.
    EXPECT_EQ(read->uiScaleFactor(), 0.0);
    const auto copy = read->copy();
    EXPECT_TRUE(copy->registerUndo());
    EXPECT_TRUE(copy->notify());
    EXPECT_EQ(copy->uiScaleFactor(), 1.0);
    EXPECT_TRUE(*copy == *read);
    // Equal content but a different text document, so an edit in one does not show in the other.
    EXPECT_NE(copy->headerMiddleText(), read->headerMiddleText());
}

// Edits the text and a column list of the copy and then looks at the original, because these are
// the parts a shallow copy would share.
TEST_F(PrintInfo, CopyIsIndependent)
{
    const auto original = richSettings(document);
    const auto copy = original->copy();
    EXPECT_TRUE(*copy == *original);
    // A new cursor stands at position 0, so the copy would read "Draft Confidential".
    QTextCursor(copy->footerRightText()).insertText(QStringLiteral("Draft "));
    copy->repeatingTaskColumns().append(QStringLiteral("PLTaskStart"));
    EXPECT_EQ(original->footerRightText()->toPlainText(), QStringLiteral("Confidential"));
    EXPECT_EQ(original->repeatingTaskColumns(), QStringList({ "PLTaskName" }));
    EXPECT_FALSE(*copy == *original);
    // Copying leaves no undo step behind, and the direct edits above go past the undoable setters.
    EXPECT_FALSE(copy->undoManager()->canUndo());
}

namespace {

/// An archive of the settings as a writer of the given version stored them, with only the keys written.
QByteArray settingsArchive(std::function<void(PLArchiveWriter&)> write)
{
    // The record carries the class name of the print settings, so the reader builds real settings
    // from it, while the callback decides which keys exist. Real settings could not be used here,
    // as they would write their own version and all their values.
    return PLArchiveWriter::archivedData(codingVariant(testRecord(PLPrintInfo::className(), std::move(write))));
}

} // namespace

// The same keys are written for all versions, and the stored version alone decides which of them
// are read. A key present in an archive too old for it must be ignored in favour of the value that
// version implied.
TEST_F(PrintInfo, OlderArchivesGetWhatTheirVersionLacked)
{
    struct Case
    {
        int64_t version;
        // Range keys count from version 40 on; 39 is the last version without them.
        bool readsRange;
        // Covers the image position and the border lines, which are ignored at 40 and read at 42.
        bool readsPositionsAndBorders;
        bool readsNumberColumn;
    };
    for (const Case& c : { Case { 39, false, false, false }, Case { 40, true, false, false },
             Case { 42, true, true, false }, Case { 60, true, true, true } }) {
        SCOPED_TRACE(c.version);
        const auto read = readBack(settingsArchive([&](PLArchiveWriter& coder) {
            coder.encodeInt64(c.version, QStringLiteral("PLPrintInfoClassVersion"));
            coder.encodeObject(codingVariant(testImage(qRgb(9, 9, 9))), QStringLiteral("PLHeaderImage"));
            // 2 is the position Right. It differs from Left, the place an older archive's image
            // gets, so the result shows whether the key was read.
            coder.encodeInt64(2, QStringLiteral("PLPrintHeaderImageType"));
            // False on purpose: an older archive is expected to give true here, so the two
            // outcomes can be told apart. The number column below works the same way.
            coder.encodeBool(false, QStringLiteral("PLPrintInfoDrawsHeaderBorder"));
            coder.encodeBool(false, QStringLiteral("PLPrintInfoPrintNumberColumn"));
            coder.encodeInt64(2, QStringLiteral("PLPrintEntryRange"));
            coder.encodeInt64(4, QStringLiteral("PLPrintEntryRangeIdFrom"));
            coder.encodeInt64(8, QStringLiteral("PLPrintEntryRangeIdTo"));
            coder.encodeBool(false, QStringLiteral("PLPrintEntryRangeConstrainTimeline"));
        }));
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->headerImage(), nullptr);
        // Reading lifts the settings to the current version, so they are written as such the next
        // time.
        EXPECT_EQ(read->classVersion(), 60);
        // The dates were not written, and a range that is read gives 0 for both of them.
        if (c.readsRange)
            EXPECT_EQ(read->entriesPrintRangeProps(),
                (PLPrintEntriesRangeProps { false, PLPrintEntryRangeType::IdRange, 0, 0, 4, 8 }));
        else
            EXPECT_EQ(read->entriesPrintRangeProps(), PLPrintEntriesRangeProps::unlimited());
        EXPECT_EQ(read->headerImageType(),
            c.readsPositionsAndBorders ? PLPrintImagePosition::Right : PLPrintImagePosition::Left);
        // Left is assumed only where an image exists. The footer has none, so its position stays
        // None in all versions.
        EXPECT_EQ(read->footerImageType(), PLPrintImagePosition::None);
        EXPECT_EQ(read->drawsHeaderBorder(), !c.readsPositionsAndBorders);
        // No footer key was written at all. A current archive then gives no line, while an older
        // one gives a line as it does for the header.
        EXPECT_EQ(read->drawsFooterBorder(), !c.readsPositionsAndBorders);
        EXPECT_EQ(read->printNumberColumn(), !c.readsNumberColumn);
        // Missing texts are empty, the legend's too.
        EXPECT_TRUE(read->headerLeftText()->isEmpty());
        EXPECT_TRUE(read->legendText()->isEmpty());
    }
}

// Early archives hold images as system image records. Those are converted up to version 40 and
// left out afterwards, and in both cases the rest of the settings must open.
TEST_F(PrintInfo, EarlyArchivesKeepTheirSystemImages)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 200, 0));
    const QByteArray png = PLImage::pngData(picture);
    // A record with the class name NSImage whose list of representations holds the PNG bytes
    // directly.
    const auto systemImage = testRecord(QStringLiteral("NSImage"), [png](PLArchiveWriter& coder) {
        coder.encodeObject(QVariantList { QVariant(png) }, QStringLiteral("NSReps"));
    });
    for (int64_t version : { 30, 41 }) {
        SCOPED_TRACE(version);
        const auto read = readBack(settingsArchive([&](PLArchiveWriter& coder) {
            coder.encodeInt64(version, QStringLiteral("PLPrintInfoClassVersion"));
            coder.encodeObject(codingVariant(systemImage), QStringLiteral("PLFooterImage"));
        }));
        ASSERT_NE(read, nullptr);
        if (version <= 40) {
            ASSERT_NE(read->footerImage(), nullptr);
            // PNG is lossless, so the colour has to match exactly.
            EXPECT_EQ(read->footerImage()->image().pixel(0, 0), qRgb(0, 200, 0));
            EXPECT_EQ(read->footerImageType(), PLPrintImagePosition::Left);
        } else {
            // The image is dropped, but the assertion above shows that the settings themselves
            // were still read.
            EXPECT_EQ(read->footerImage(), nullptr);
        }
    }
}

// One unusable value must not cost the user the whole document: it is replaced by the value of new
// settings and reading goes on.
TEST_F(PrintInfo, DamagedValuesFallBackToDefaultsAndTheArchiveStillOpens)
{
    struct Case
    {
        const char* name;
        std::function<void(PLArchiveWriter&)> write;
        std::function<void(const PLPrintInfo&)> check;
    };
    // Wraps a size the way archives hold it, as text of the form "{width, height}" inside an
    // NSValue record, so that unreadable text can be tried as well.
    const auto size = [](const QString& text) {
        return codingVariant(testRecord(QStringLiteral("NSValue"), [text](PLArchiveWriter& coder) {
            coder.encodeInt64(2, QStringLiteral("NS.special"));
            coder.encodeObject(text, QStringLiteral("NS.sizeval"));
        }));
    };
    // A case writes a single key and checks the getter that belongs to it. The expected values are
    // those of new settings.
    const Case cases[] = {
        { "negative margin", [](PLArchiveWriter& c) { c.encodeDouble(-5, QStringLiteral("PLPrintInfoMarginTop")); },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.marginTop(), 28.0); } },
        { "infinite height",
            [](PLArchiveWriter& c) {
                c.encodeDouble(std::numeric_limits<double>::infinity(), QStringLiteral("PLPrintHeaderHeight"));
            },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.headerHeight(), 24.0); } },
        { "zero scale", [](PLArchiveWriter& c) { c.encodeDouble(0, QStringLiteral("PLPrintInfoContentScaling")); },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.contentScaling(), 1.0); } },
        { "seven columns", [](PLArchiveWriter& c) { c.encodeInt64(7, QStringLiteral("PLPrintInfoHeaderColumns")); },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.headerColumns(), 3u); } },
        { "unknown fit", [](PLArchiveWriter& c) { c.encodeInt64(12, QStringLiteral("PLPrintInfoContentScaleType")); },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.contentScaleType(), PLPrintContentScaleType::Natural); } },
        { "unknown border", [](PLArchiveWriter& c) { c.encodeInt64(-3, QStringLiteral("PLPrintInfoBorderType")); },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.printBorderType(), PLPrintBorderType::None); } },
        { "unknown legend", [](PLArchiveWriter& c) { c.encodeInt64(3, QStringLiteral("PLPrintInfoLegendPrintType")); },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.legendPrintType(), PLLegendPrintType::None); } },
        { "negative ID", [](PLArchiveWriter& c) { c.encodeInt64(-1, QStringLiteral("PLPrintEntryRangeIdTo")); },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.printRangeIdTo(), noId); } },
        { "unreadable size",
            [size](PLArchiveWriter& c) {
                c.encodeObject(size(QStringLiteral("{abc, 5}")), QStringLiteral("PLPrintInfoPaperSize"));
            },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.paperSize(), QSizeF(842, 595)); } },
        { "negative size",
            [size](PLArchiveWriter& c) {
                // Readable as two numbers but not usable as paper. Both sides are given up, not
                // only the negative one.
                c.encodeObject(size(QStringLiteral("{-595, 842}")), QStringLiteral("PLPrintInfoPaperSize"));
            },
            [](const PLPrintInfo& p) { EXPECT_EQ(p.paperSize(), QSizeF(842, 595)); } },
        { "portrait size",
            [size](PLArchiveWriter& c) {
                // The counterpart to the two cases before: a good size is accepted, and the
                // portrait orientation follows from it although no orientation is stored.
                c.encodeObject(size(QStringLiteral("{595, 842}")), QStringLiteral("PLPrintInfoPaperSize"));
            },
            [](const PLPrintInfo& p) {
                EXPECT_EQ(p.paperSize(), QSizeF(595, 842));
                EXPECT_EQ(p.paperOrientation(), 0);
            } },
        { "text of another class",
            [](PLArchiveWriter& c) { c.encodeObject(QVariant(42), QStringLiteral("PLPrintInfoHeaderLeftText")); },
            [](const PLPrintInfo& p) { EXPECT_TRUE(p.headerLeftText()->isEmpty()); } },
        { "columns of another class",
            [](PLArchiveWriter& c) {
                // Only the entry of the wrong type is dropped. The 5 goes and the name after it
                // stays.
                c.encodeObject(QVariantList { 5, QStringLiteral("PLTaskName") },
                    QStringLiteral("PLPrintInfoRepeatingTaskColumns"));
            },
            [](const PLPrintInfo& p) {
                EXPECT_EQ(p.repeatingColumns(PLEntryType::Task), QStringList({ "PLTaskName" }));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A damaged size leaves the paper of new settings: A4 in landscape form here.
        const auto read = readBack(settingsArchive([&](PLArchiveWriter& coder) {
            // The current version makes sure that the stored key is really read. With an old one,
            // a default could come from the version rules and hide a value that was accepted.
            coder.encodeInt64(60, QStringLiteral("PLPrintInfoClassVersion"));
            c.write(coder);
        }));
        ASSERT_NE(read, nullptr);
        c.check(*read);
    }
}

// Opening and saving a document must not lose what a later version or another program put into it,
// even though nothing here can show or edit it.
TEST_F(PrintInfo, KeysAndTextsThisVersionDoesNotReadAreWrittenBack)
{
    // A text with an attribute this program does not edit, and a key of a later version.
    QByteArray runTable;
    // The table ties stretches of the text to entries of the attribute list. It has to fit the
    // text, or the text would be refused as in the run table test below.
    runTable.append(char(5)).append(char(0)).append(char(3)).append(char(1));
    const auto text = testRecord(QStringLiteral("NSMutableAttributedString"), [runTable](PLArchiveWriter& coder) {
        coder.encodeObject(QStringLiteral("Titleabc"), QStringLiteral("NSString"));
        coder.encodeObject(QVariantList { QVariantMap { { QStringLiteral("NSKern"), 2.5 } },
                               QVariantMap { { QStringLiteral("NSColor"), QColor(0, 0, 255) } } },
            QStringLiteral("NSAttributes"));
        coder.encodeObject(runTable, QStringLiteral("NSAttributeInfo"));
    });
    const QByteArray data = settingsArchive([&](PLArchiveWriter& coder) {
        coder.encodeInt64(60, QStringLiteral("PLPrintInfoClassVersion"));
        coder.encodeObject(codingVariant(text), QStringLiteral("PLPrintInfoHeaderLeftText"));
        coder.encodeObject(QStringLiteral("later"), QStringLiteral("PLPrintInfoSomethingNew"));
    });
    const auto read = readBack(data);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->headerLeftText()->toPlainText(), QStringLiteral("Titleabc"));
    // The colour, which can be edited, is read normally next to the spacing attribute that is
    // merely kept.
    EXPECT_EQ(textRuns(*read->headerLeftText()).last().format.foreground().color(), QColor(0, 0, 255));

    // Two passes of reading and writing, since data could survive the first and be lost in the
    // second.
    const auto again = readBack(archived(read));
    ASSERT_NE(again, nullptr);
    const QByteArray written = archived(again);
    // Read the stored keys through a reader that does not know the class.
    PLArchiveClassRegistry::unregisterClass(PLPrintInfo::className());
    // With the class unregistered, the reader delivers a plain record whose fields can be looked
    // up by key, including those the settings class does not offer.
    const auto raw = codingObject<PLArchivedObject>(PLArchiveReader::unarchivedObject(written));
    // Registered again before the assertions, because a failed one leaves the test at once. The
    // registry is shared, and later tests could no longer read any settings.
    PLPrintInfo::registerArchiveClass();
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(raw->field(QStringLiteral("PLPrintInfoSomethingNew")), nullptr);
    EXPECT_EQ(raw->field(QStringLiteral("PLPrintInfoSomethingNew"))->value.toString(), QStringLiteral("later"));
    const auto storedText
        = codingObject<PLArchivedObject>(raw->field(QStringLiteral("PLPrintInfoHeaderLeftText"))->value);
    ASSERT_NE(storedText, nullptr);
    const QVariantList attributes = storedText->field(QStringLiteral("NSAttributes"))->value.toList();
    // Checked first, since asking an empty list for its first entry is not allowed.
    ASSERT_EQ(attributes.size(), 2);
    EXPECT_EQ(attributes.first().toMap().value(QStringLiteral("NSKern")).toDouble(), 2.5);

    // Once edited, the text is written from what it holds.
    QTextCursor(again->headerLeftText()).insertText(QStringLiteral("New "));
    // The kept original must no longer be used at this point. Writing it again would give
    // "Titleabc" without the new word.
    const auto edited = readBack(archived(again));
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->headerLeftText()->toPlainText(), QStringLiteral("New Titleabc"));
}

// The text and the attribute list are valid in all cases, so a refusal can come only from the
// table.
TEST_F(PrintInfo, RunTablesThatDoNotFitTheTextLeaveItEmpty)
{
    struct Case
    {
        const char* name;
        QByteArray table;
    };
    // Tables that run past the text, end before it, point outside the attribute list or break off
    // inside a number.
    const Case cases[] = {
        { "too long", QByteArray("\x09\x00", 2) },
        { "too short", QByteArray("\x02\x00", 2) },
        { "index outside", QByteArray("\x03\x05", 2) },
        { "cut varint", QByteArray("\x83", 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray table = c.table;
        const auto text = testRecord(QStringLiteral("NSAttributedString"), [table](PLArchiveWriter& coder) {
            coder.encodeObject(QStringLiteral("abc"), QStringLiteral("NSString"));
            // A single entry without attributes, which is enough for a valid table and leaves
            // little room for a valid index.
            coder.encodeObject(QVariantList { QVariantMap() }, QStringLiteral("NSAttributes"));
            coder.encodeObject(table, QStringLiteral("NSAttributeInfo"));
        });
        // The record is written and read first, so the function gets it in the form the reader
        // delivers. The result must be refused as a whole, not cut off at the point where the
        // table stops making sense.
        EXPECT_FALSE(runsOfArchivedAttributedString(
            PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(codingVariant(text)))));
    }
}
