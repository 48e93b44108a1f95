/*
 * Covers the info popover from its timers to the grid that feeds it. setCurrentInfo() starts a
 * wait, the display timer opens the popover and the hide timer closes it, while an empty list
 * cancels whichever stage is running. The first fixture drives the popover directly, mostly by
 * calling the timer handlers instead of waiting. The second moves the pointer over a sheet and
 * records what the sheet reports. The popover is shared, so both fixtures clear it after each
 * test, before the view it points to is destroyed.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLTaskInfoGridCell.h"
#include "grid/cells/ui/PLTaskInfoPopover.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/tasks/PLTask.h"
#include "support/TestSheet.h"
#include "support/Waiting.h"

#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Alternates the types, starting with Notes: three infos are Notes, Warning, Notes.
PLTaskInfoPopover::InfoList someInfos(int count)
{
    PLTaskInfoPopover::InfoList list;
    for (int i = 0; i < count; ++i) {
        auto info = std::make_shared<PLEntryStateInfoData>();
        info->setType(i % 2 ? PLEntryStateInfoData::Warning : PLEntryStateInfoData::Notes);
        info->setInfoString(QStringLiteral("Line %1 of the infos").arg(i + 1));
        list.append(info);
    }
    return list;
}

class TaskInfoPopoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        popover = PLTaskInfoPopover::sharedPopover();
        // Without animation a change of state can be checked right after the call that caused it.
        popover->setAnimates(false);
        view.resize(400, 300);
        view.show();
    }
    void TearDown() override
    {
        // The popover outlives the fixture's view, so it must drop its pointer to it here; the
        // intervals are put back because one test shortens them.
        popover->setCurrentInfo({}, {}, nullptr);
        popover->displayTimer()->setInterval(PLTaskInfoPopover::DisplayDelay);
        popover->hideTimer()->setInterval(PLTaskInfoPopover::HideDelay);
    }

    PLTaskInfoPopover* popover = nullptr;
    QWidget view;
};

TEST_F(TaskInfoPopoverTest, ShowsAfterRestMovesWhileShownAndHidesByItself)
{
    EXPECT_EQ(PLTaskInfoPopover::sharedPopover(), popover) << "one popover for every grid";
    EXPECT_EQ(popover->displayTimer()->interval(), 1000);
    EXPECT_EQ(popover->hideTimer()->interval(), 10000);
    EXPECT_TRUE(popover->displayTimer()->isSingleShot());
    EXPECT_TRUE(popover->hideTimer()->isSingleShot());
    EXPECT_EQ(popover->popoverAppearance(), 1) << "dark";
    EXPECT_EQ(popover->behavior(), int(PLPopover::ApplicationDefined));

    // Idle → waiting: nothing shows yet.
    popover->setCurrentInfo(someInfos(2), QRectF(10, 20, 30, 17), &view);
    EXPECT_TRUE(popover->displayTimer()->isActive());
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(popover->taskInfoView()->infos().size(), 2);

    // The wait fires: shown below the cell, the hide countdown runs.
    popover->onDisplayTooltip();
    EXPECT_TRUE(popover->isShown());
    EXPECT_FALSE(popover->displayTimer()->isActive());
    EXPECT_TRUE(popover->hideTimer()->isActive());
    // Kept to prove later that the popover really moved on screen, and did not just store the new
    // rectangle.
    const QRectF firstOrigin = popover->backgroundView()->screenOriginRect();

    // Another row while shown: moved at once, not waiting again.
    popover->setCurrentInfo(someInfos(3), QRectF(10, 60, 30, 17), &view);
    EXPECT_TRUE(popover->isShown());
    EXPECT_FALSE(popover->displayTimer()->isActive());
    EXPECT_TRUE(popover->hideTimer()->isActive());
    EXPECT_EQ(popover->currentDisplayRect(), QRectF(10, 60, 30, 17));
    EXPECT_NE(popover->backgroundView()->screenOriginRect(), firstOrigin);

    popover->onHideTooltip();
    EXPECT_FALSE(popover->isShown());
}

// Two cases: an empty list during the wait stops the timer before anything is shown, and an empty
// list while shown closes the popover and stops the hide countdown.
TEST_F(TaskInfoPopoverTest, AnEmptyListCancelsTheWaitAndClosesIt)
{
    popover->setCurrentInfo(someInfos(1), QRectF(10, 20, 30, 17), &view);
    popover->setCurrentInfo({}, QRectF(), &view);
    EXPECT_FALSE(popover->displayTimer()->isActive());
    EXPECT_EQ(popover->currentDisplayView(), nullptr);

    popover->setCurrentInfo(someInfos(1), QRectF(10, 20, 30, 17), &view);
    popover->onDisplayTooltip();
    ASSERT_TRUE(popover->isShown());
    popover->setCurrentInfo({}, QRectF(), nullptr);
    EXPECT_FALSE(popover->isShown());
    EXPECT_FALSE(popover->hideTimer()->isActive());
    EXPECT_EQ(popover->currentDisplayRect(), QRectF());
}

TEST_F(TaskInfoPopoverTest, TheTimersRunTheStatesOnTheirOwn)
{
    // Short intervals, the same wiring: every move restarts the wait; the rest shows it; the countdown hides it.
    popover->displayTimer()->setInterval(40);
    popover->hideTimer()->setInterval(120);
    // Each move comes from a timer due before the rest would end, which fires first however busy the machine is.
    QObject moving;
    int moves = 0;
    bool shownWhileMoving = false;
    // Moves come at about 0, 15, 30 and 45 ms. If they did not restart the 40 ms wait, the popover
    // would be open by the fourth, and the check made before each new setCurrentInfo() would
    // notice. The lambda captures itself by reference in order to schedule its next run.
    std::function<void()> move = [&] {
        shownWhileMoving = shownWhileMoving || popover->isShown();
        popover->setCurrentInfo(someInfos(1), QRectF(10, 20, 30, 17), &view);
        if (++moves < 4)
            QTimer::singleShot(15, Qt::PreciseTimer, &moving, move);
    };
    move();
    ASSERT_TRUE(waitUntil([&moves] { return moves == 4; }, "the pointer's four moves"));
    EXPECT_FALSE(shownWhileMoving) << "a moving pointer never opens it";
    EXPECT_TRUE(waitUntil([this] { return popover->isShown(); }, "the rest opens it"));
    EXPECT_TRUE(waitUntil([this] { return !popover->isShown(); }, "the countdown hides it"));
}

TEST(TaskInfoView, LinesAreSixteenPointsWithSixBetween)
{
    PLTaskInfoView view;
    for (int n : { 1, 2, 3 }) {
        view.setInfos(someInfos(n));
        // For three lines this is 48 + 12 + 8 = 68. The last icon starts at 4 + 2 × 22 = 48 and
        // ends at 64, leaving 4 points below as there are above.
        EXPECT_EQ(view.height(), 16 * n + 6 * (n - 1) + 8) << n;
        EXPECT_EQ(view.imageRectOfLine(n - 1), QRectF(4, 4 + (n - 1) * 22, 16, 16));
        EXPECT_GT(view.width(), 26 + 8);
    }
    QImage image(view.size(), QImage::Format_ARGB32);
    // A dark background, so that white drawing stands out; the text search below accepts only a
    // lightness above 200.
    image.fill(QColor(50, 50, 50));
    QPainter painter(&image);
    view.paintInfos(painter);
    painter.end();
    // The white rounded square behind the first icon, and white text after it.
    EXPECT_EQ(image.pixelColor(3, 12), QColor(Qt::white));
    bool textDrawn = false;
    // The exact glyph pixels depend on the font, so the line's rectangle is searched until one
    // bright pixel is found.
    const QRectF text = view.textRectOfLine(0);
    for (int x = int(text.left()); x < int(text.right()) && !textDrawn; ++x)
        for (int y = int(text.top()); y < int(text.bottom()) && !textDrawn; ++y)
            textDrawn = image.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(textDrawn);
}

// A sheet that records what it tells the popover.
class HoverSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    // Notes the number of infos and the rectangle of every report. The popover hears of it only
    // when `forward` is set, so tests that just count reports start no timers.
    void infoColumnHoverChanged(const QVariant& infos, const QRectF& rect) override
    {
        told.push_back({ PLTaskInfoGridCell::infosOfValue(infos).size(), rect });
        if (forward)
            TestSheet::infoColumnHoverChanged(infos, rect);
    }
    std::vector<std::pair<qsizetype, QRectF>> told;
    bool forward = false;
};

class InfoColumnHover : public ::testing::Test
{
protected:
    // Only the first task gets a note, which gives row 0 an info and leaves row 1 without any.
    // Data is in place before reloadData(), and the column index is checked because the tests
    // compute rectangles from it.
    void SetUp() override
    {
        PLProject* project = document.project();
        project->createTasks(2, 0);
        for (int i = 0; i < 2; ++i)
            project->visibleTasks().at(i)->setValue(
                QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
        project->visibleTasks().at(0)->setNotes(QStringLiteral("Call the supplier"));
        ASSERT_FALSE(project->visibleTasks().at(0)->entryStateInfos().isEmpty());
        sheet = std::make_unique<HoverSheet>(&document);
        sheet->resize(800, 300);
        sheet->reloadData();
        sheet->show();
        info = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskInfo"));
        ASSERT_NE(info, PLNotFound);
        ASSERT_TRUE(sheet->haveInfoColumn());
        PLTaskInfoPopover::sharedPopover()->setAnimates(false);
    }
    // Runs before the fixture's members are destroyed, so the shared popover no longer points to
    // the sheet when it goes.
    void TearDown() override { PLTaskInfoPopover::sharedPopover()->setCurrentInfo({}, {}, nullptr); }
    QPointF in(uint64_t row, uint64_t column) { return sheet->rectForCellAtRow(row, column).center(); }

    PLDocument document;
    std::unique_ptr<HoverSheet> sheet;
    uint64_t info = PLNotFound;
};

// Reports are counted, not just read: entering gives two, each further move in the column one, and
// leaving it one. Moving on from the name column out of the grid adds none, since the info column
// was already left.
TEST_F(InfoColumnHover, TheGridTellsThePopoverOfTheRowUnderThePointer)
{
    const uint64_t name = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    sheet->mouseMovedOverGrid(in(0, info));
    // Entering resets (nothing), then the row's infos with its cell, cut to the row's minimum height.
    ASSERT_EQ(sheet->told.size(), 2u);
    EXPECT_EQ(sheet->told[0].first, 0);
    EXPECT_GE(sheet->told[1].first, 1);
    QRectF cell = sheet->rectForCellAtRow(0, info);
    // In a row taller than its minimum, the popover's rectangle covers only the top part. The
    // sheet also reports it in widget coordinates, so the corner is converted while the size is
    // kept.
    cell.setHeight(std::min(cell.height(), double(sheet->getMinimunRowHeight(0))));
    EXPECT_EQ(sheet->told[1].second, QRectF(sheet->widgetPointFromDocument(cell.topLeft()), cell.size()));

    // Every move is told again (the popover's wait restarts).
    sheet->mouseMovedOverGrid(in(0, info) + QPointF(1, 0));
    EXPECT_EQ(sheet->told.size(), 3u);

    // A row without infos and an empty row hand over an empty list, which closes the popover.
    sheet->mouseMovedOverGrid(in(1, info));
    EXPECT_EQ(sheet->told.back().first, 0);
    // Row 5 lies beyond the two tasks.
    sheet->mouseMovedOverGrid(in(5, info));
    EXPECT_EQ(sheet->told.back().first, 0);

    // Leaving the column, to another column or out of the grid, says so once.
    sheet->mouseMovedOverGrid(in(0, info));
    const size_t before = sheet->told.size();
    sheet->mouseMovedOverGrid(in(0, name));
    EXPECT_EQ(sheet->told.size(), before + 1);
    EXPECT_EQ(sheet->told.back().first, 0);
    sheet->mouseMovedOverGrid(std::nullopt);
    EXPECT_EQ(sheet->told.size(), before + 1);
}

TEST_F(InfoColumnHover, RestingOverACellWithInfosStartsThePopoversWait)
{
    // Lets the reports through to the real popover, so sheet and popover are tested together.
    sheet->forward = true;
    PLTaskInfoPopover* popover = PLTaskInfoPopover::sharedPopover();
    QTest::mouseMove(sheet.get(), sheet->widgetPointFromDocument(in(0, info)).toPoint());
    sheet->mouseMovedOverGrid(in(0, info));
    EXPECT_TRUE(popover->displayTimer()->isActive());
    popover->onDisplayTooltip();
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->currentDisplayView(), sheet.get());
    sheet->mouseMovedOverGrid(std::nullopt);
    EXPECT_FALSE(popover->isShown()) << "leaving the column closes it";
}

TEST_F(InfoColumnHover, ADoubleClickOnTheNotesIconReachesTheSheet)
{
    std::vector<std::pair<QRectF, uint64_t>> opened;
    sheet->onNotesIconDoubleClicked = [&opened](const QRectF& rect, uint64_t row) { opened.push_back({ rect, row }); };
    const QRectF cell = sheet->rectForCellAtRow(0, info);
    // The task's only info is its note: the first icon.
    const QPointF onNotes = cell.topLeft() + QPointF(5, 5);
    sheet->mouseDown(onNotes, 1, {});
    EXPECT_TRUE(opened.empty()) << "a single click selects";
    sheet->mouseDown(onNotes, 2, {});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, 0u);
    // The rectangle handed over begins one point below the cell's top, so it is the icon's place
    // and not the cell's own rectangle.
    EXPECT_EQ(opened[0].first.topLeft(), cell.topLeft() + QPointF(0, 1));
}

} // namespace
