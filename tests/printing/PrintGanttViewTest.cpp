#include "TablePrintFixture.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLTimescale.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "printing/ui/PLPrintGanttViewFromChart.h"
#include "printing/views/PLPrintGanttView.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintTimelineHeader.h"
#include "styles/PLCellStyle.h"
#include "styles/PLTextAttributes.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLGraphViewLayout.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The task sheet of the table fixture with a Gantt configuration and a timescale of 60 day columns from
/// the project start, printed on A4 landscape.
class PrintGanttViewTest : public TablePrintFixture
{
protected:
    void SetUp() override
    {
        makeSheet(8);
        ganttConfig
            = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), project());
        const PLDateTime begin = project()->startDate();
        PLTimelineSetup setup;
        setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Day };
        setup.rangeBegin = begin;
        setup.rangeEnd = begin + 60 * 1440;
        setup.automaticColumnWidth = 16;
        timeline.setSetup(setup);
    }
    std::unique_ptr<PLPrintGanttView> ganttView()
    {
        auto view = std::make_unique<PLPrintGanttView>(&document, geometry(), ganttConfig.get(), timeline);
        view->setConfig(settings);
        return view;
    }

    /// The top tier of the printed header of a page, drawn in rect of a white picture not clipped to it (a label
    /// placed to be cut at the page's left edge shows left of it); format -1 takes the configuration's.
    QImage paintTopTier(
        const PLPrintGanttView& view, const PLHorizontalPageDataItem& page, const QRectF& rect, int64_t format = -1)
    {
        const PLTimelineGeometry geometry = view.pageTimeline(page);
        QImage image(int(rect.right()) + 40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PLPrintHeaderTierFrame frame;
        frame.config = ganttConfig.get();
        frame.formats = { format, -1, -1 };
        frame.project = project();
        frame.page = &page;
        frame.geometry = &geometry;
        frame.font = view.headerFont();
        frame.contentRight = rect.right();
        frame.gridBottom = rect.bottom();
        painter.setFont(frame.font);
        drawPrintHeaderTier(painter, frame, 0, rect, rect.y(), rect.height(), true);
        return image;
    }

    std::shared_ptr<PLGanttViewDisplayConfig> ganttConfig;
    PLTimelineGeometry timeline;
};

QImage ganttPaintPage(PLPrintView& view, uint64_t page)
{
    view.setCurPage(page);
    QImage image(
        int(std::ceil(view.pageRect().width())), int(std::ceil(view.pageRect().height())), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.drawPage(painter);
    return image;
}

/// Whether a horizontal run of pixels holds anything but the white paper.
bool ganttRunIsDrawn(const QImage& image, double x0, double x1, double y)
{
    for (int x = int(std::ceil(x0)); x <= int(std::floor(x1)); ++x) {
        if (image.pixelColor(x, int(y)) != QColor(Qt::white))
            return true;
    }
    return false;
}

/// Whether anything is drawn from x0 to x1 inside a tier row (its edges left out).
bool ganttTierIsDrawn(const QImage& image, double x0, double x1, const QRectF& row)
{
    bool drawn = false;
    for (double y = row.y() + 1; y < row.bottom() - 1; ++y)
        drawn = drawn || ganttRunIsDrawn(image, x0, x1, y);
    return drawn;
}

} // namespace

TEST_F(PrintGanttViewTest, TimelinePagesFollowTheTableAndRepeatColumns)
{
    quietly([&] { settings->repeatingTaskColumns() = QStringList { QStringLiteral("PLTaskNameForDisclosure") }; });
    auto view = ganttView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    const auto& pages = view->horizontalPageData();
    const uint64_t tablePages = view->horizontalTablePages();
    ASSERT_GT(pages.size(), tablePages);
    EXPECT_EQ(view->pageCountHorizontal(), pages.size());
    EXPECT_EQ(view->pageColumns().size(), pages.size());
    ASSERT_LT(view->firstTimelinePage(), pages.size());
    // Every timeline column is on exactly one page, in order.
    uint64_t next = 0;
    for (size_t i = view->firstTimelinePage(); i < pages.size(); ++i) {
        if (pages[i].timelineWidth <= 0)
            continue;
        EXPECT_EQ(pages[i].firstTimelineIndex, next);
        next = pages[i].lastTimelineIndex + 1;
        EXPECT_LE(pages[i].tableWidth + pages[i].timelineWidth, view->contentRect().width() + 1e-9);
    }
    EXPECT_EQ(next, 60u);
    // The pages after the table start with the repeating column.
    for (size_t i = tablePages; i < pages.size(); ++i) {
        ASSERT_FALSE(view->pageColumns()[i].empty());
        EXPECT_TRUE(view->pageColumns()[i].front().repeating);
        EXPECT_EQ(view->pageColumns()[i].front().column->identifier, QStringLiteral("PLTaskNameForDisclosure"));
        EXPECT_GT(pages[i].tableWidth, 0);
    }
    // The narrowest column shows the widest day label and 4 points beside it.
    EXPECT_GE(view->minimumColumnWidth(), 5);
    EXPECT_GT(view->calculateMinimumColumnSize().headerRowHeight, 3);
    EXPECT_DOUBLE_EQ(view->minimumTableHeaderHeight(), 3 * view->calculateMinimumColumnSize().headerRowHeight);

    // A date on a later page maps to that page and to an x inside its timeline.
    const PLDateTime date = project()->startDate() + 50 * 1440 + 600;
    const size_t index = view->pageIndexForStart(date);
    ASSERT_LT(index, pages.size());
    EXPECT_LE(pages[index].timelineRangeStart, date);
    EXPECT_GT(pages[index].timelineRangeFinish, date);
    const double x = view->offsetXForStart(date, pages[index]);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, pages[index].timelineWidth);
}

TEST_F(PrintGanttViewTest, FitWidthPutsTheWholeTimelineOnTheLastTablePage)
{
    quietly([&] {
        settings->setContentScaleType(PLPrintContentScaleType::FitWidth);
        settings->setFitTimeline(true);
    });
    auto view = ganttView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    const auto& pages = view->horizontalPageData();
    ASSERT_EQ(pages.size(), view->horizontalTablePages());
    const PLHorizontalPageDataItem& last = pages.back();
    EXPECT_EQ(last.firstTimelineIndex, 0u);
    EXPECT_EQ(last.lastTimelineIndex, 59u);
    EXPECT_NEAR(last.tableWidth + last.timelineWidth, view->contentRect().width(), 1e-6);
    EXPECT_DOUBLE_EQ(last.timelineColumnWidth, last.timelineWidth / 60);
    EXPECT_EQ(view->firstTimelinePage(), pages.size() - 1);
}

// The printout that chooses its timescale takes the chart's where the whole chart fits beside the table,
// else the first coarser unit's preset that fits there, and the chart's when none does; fitting to the page
// keeps the chart's. The chart's configuration is not touched and no undo step is left.
TEST_F(PrintGanttViewTest, TheChosenTimescaleFitsTheChartBesideTheTable)
{
    using Unit = PLTimelineUnitType;
    struct Case
    {
        const char* name;
        int64_t days;
        PLPrintContentScaleType scale;
        Unit unit;
        bool besideTable;
    };
    const Case cases[] = {
        { "a week fits at days", 7, PLPrintContentScaleType::Natural, Unit::Day, true },
        { "two months go to weeks", 60, PLPrintContentScaleType::Natural, Unit::Week, true },
        { "three years go to quarters or years", 3 * 365, PLPrintContentScaleType::Natural, Unit::Quarter, true },
        { "a chosen scale chooses too", 120, PLPrintContentScaleType::Custom, Unit::Week, true },
        { "fitting the width keeps days", 60, PLPrintContentScaleType::FitWidth, Unit::Day, true },
        { "sixty years fit at no unit", 60 * 365, PLPrintContentScaleType::Natural, Unit::Day, false },
    };
    const PLDateTime begin = project()->startDate();
    const auto unitsBefore = std::array { ganttConfig->timelineUnitType(0), ganttConfig->timelineUnitType(1),
        ganttConfig->timelineUnitType(2) };
    const auto formatsBefore = std::array { ganttConfig->timelineDisplayFormat(0),
        ganttConfig->timelineDisplayFormat(1), ganttConfig->timelineDisplayFormat(2) };
    // A table of two columns, 251 points of the 786 of the content.
    auto table = std::make_shared<PLPrintTableGeometry>(*geometry());
    std::vector<PLPrintTableColumn> columns;
    for (const uint64_t width : { 100u, 150u }) {
        PLPrintTableColumn column = table->columns[columns.size() % table->columns.size()];
        column.width = width;
        column.frameWidth = double(width);
        columns.push_back(column);
    }
    table->columns = columns;
    table->verticalLineWidth = 1;
    document.undoManager()->removeAllActions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quietly([&] {
            settings->setPrintNumberColumn(false);
            settings->setContentScaleType(c.scale);
            if (c.scale == PLPrintContentScaleType::Custom)
                settings->setContentScaling(0.8);
        });
        PLTimelineSetup setup = timeline.setup();
        setup.rangeEnd = begin + c.days * 1440;
        timeline.setSetup(setup);
        auto view = std::make_unique<PLPrintGanttView>(&document, table, ganttConfig.get(), timeline);
        view->setFitsTimescaleToPages(true);
        view->setConfig(settings);
        ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
        const PLTimelineGeometry& printed = view->timeline();
        // Three years may print as quarters or, where the quarters' labels are wide, as years.
        if (c.unit == Unit::Quarter)
            EXPECT_TRUE(printed.bottomUnit() == Unit::Quarter || printed.bottomUnit() == Unit::Year);
        else
            EXPECT_EQ(printed.bottomUnit(), c.unit);
        const auto& pages = view->horizontalPageData();
        EXPECT_EQ(pages.size() == view->horizontalTablePages(), c.besideTable) << "no page of timeline alone";
        if (c.besideTable) {
            EXPECT_EQ(pages.back().firstTimelineIndex, 0u);
            EXPECT_EQ(pages.back().lastTimelineIndex + 1, printed.columnCount());
        }
        // Whatever the unit, the printed columns reach the end of the chart's timescale (sixty days are nine
        // weeks, not the eight whole ones: the tasks of the last days printed without their dates).
        EXPECT_GE(printed.dateForColumn(printed.columnCount()), setup.rangeEnd);
        if (printed.bottomUnit() != Unit::Day) {
            // The tiers are the unit's preset, labelled with its formats; the chart's are untouched.
            const auto preset = PLTimelineClientDisplayConfig::presetTiersForUnitType(printed.bottomUnit(), 1);
            for (int tier = 0; tier < 3; ++tier) {
                EXPECT_EQ(printed.unit(tier), preset[size_t(tier)].first) << tier;
                EXPECT_EQ(view->tierFormat(tier), int64_t(preset[size_t(tier)].second)) << tier;
            }
            // A bar of the project's first week lies on the page beside the table.
            size_t startPage = 0;
            size_t finishPage = 0;
            view->barRectForStart(
                begin + 1440, begin + 3 * 1440, QRectF(0, 0, 10, 16), nullptr, &startPage, &finishPage);
            EXPECT_EQ(startPage, pages.size() - 1);
            EXPECT_EQ(finishPage, pages.size() - 1);
            // The paper copy chooses the same.
            auto paper = view->printViewForPrinting();
            paper->setConfig(settings);
            auto* printing = dynamic_cast<PLPrintGanttView*>(paper.get());
            ASSERT_NE(printing, nullptr);
            EXPECT_EQ(printing->timeline().bottomUnit(), printed.bottomUnit());
            EXPECT_EQ(printing->pageCountHorizontal(), view->pageCountHorizontal());
        } else {
            for (int tier = 0; tier < 3; ++tier)
                EXPECT_EQ(view->tierFormat(tier), int64_t(formatsBefore[size_t(tier)])) << tier;
        }
        for (int tier = 0; tier < 3; ++tier) {
            EXPECT_EQ(ganttConfig->timelineUnitType(tier), unitsBefore[size_t(tier)]);
            EXPECT_EQ(ganttConfig->timelineDisplayFormat(tier), formatsBefore[size_t(tier)]);
        }
        EXPECT_FALSE(document.undoManager()->canUndo()) << "a printout leaves no undo step";
    }
}

TEST_F(PrintGanttViewTest, TheGanttPrintoutAnswersItsFixedHooks)
{
    auto view = ganttView();
    EXPECT_FALSE(view->canFitLastColumn());
    EXPECT_TRUE(view->hasTimeline());
    EXPECT_TRUE(view->hasLegend());
    EXPECT_EQ(view->minimumRowHeight(), 9);
    EXPECT_EQ(view->timelineRows(), 3u);
    // Without summary graphs the graph area takes no room.
    EXPECT_EQ(view->unscaledSummaryAreaHeight(), 0);
    EXPECT_EQ(view->summaryAreaHeight(), 0);
    const QRectF today = view->todayRect(project()->startDate() + 2 * 1440, view->horizontalPageData().back());
    EXPECT_EQ(today.width(), 1);
    auto printing = view->printViewForPrinting();
    ASSERT_NE(dynamic_cast<PLPrintGanttView*>(printing.get()), nullptr);
    EXPECT_TRUE(printing->printOperationActive());
    EXPECT_EQ(printing->pageCountHorizontal(), view->pageCountHorizontal());
}

TEST_F(PrintGanttViewTest, BarsRegisterOnTheirPagesAndLinksJoinShownBars)
{
    const auto tasks = project()->visibleTasks();
    ASSERT_GE(tasks.size(), 3u);
    const PLDateTime begin = project()->startDate();
    // A timescale of several pages whatever the table beside it takes of the first.
    PLTimelineSetup setup = timeline.setup();
    setup.rangeEnd = begin + 150 * 1440;
    timeline.setSetup(setup);
    // Linked first: a new link schedules the project again.
    project()->createLinkWithPredecessor(tasks[0].get(), tasks[1].get());
    project()->createLinkWithPredecessor(tasks[0].get(), tasks[2].get());
    const auto schedule = [](const std::shared_ptr<PLTask>& task, PLDateTime start, PLDateTime finish) {
        // Scheduled tasks show the dates set here (manual ones show their own manual dates).
        task->setTaskMode(PLTaskMode::Automatic);
        task->setStart(start);
        task->setFinish(finish);
    };
    schedule(tasks[0], begin + 1440, begin + 3 * 1440);
    schedule(tasks[1], begin + 1440, begin + 120 * 1440);
    schedule(tasks[2], begin + 2 * 1440, begin + 4 * 1440);
    tasks[2]->setHideBar(true);

    auto view = ganttView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    const size_t across = view->horizontalPageData().size();
    ASSERT_GT(across, view->firstTimelinePage() + 1);

    // The long bar is on every page from its start page to its finish page.
    const PLGanttPrintRow* wide = view->printRowForTask(tasks[1].get());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->firstPage, view->pageIndexForStart(tasks[1]->start()));
    EXPECT_EQ(wide->lastPage, view->pageIndexForFinish(tasks[1]->finish()));
    EXPECT_GT(wide->lastPage, wide->firstPage);
    const auto onPage = [&](size_t page, PLTask* task) {
        for (const auto& entry : view->pages()[page].entries) {
            if (entry.get() == task)
                return true;
        }
        return false;
    };
    for (size_t h = 0; h < across; ++h)
        EXPECT_EQ(onPage(h, tasks[1].get()), h >= wide->firstPage && h <= wide->lastPage) << h;
    // It runs from its start page's edge onwards: wider than one page's timeline.
    EXPECT_GT(wide->layout.barRect.width(), view->horizontalPageData()[wide->firstPage].timelineWidth);
    EXPECT_EQ(wide->horizontalPageIndex, wide->firstPage);

    // A hidden bar is neither laid out nor registered.
    EXPECT_EQ(view->printRowForTask(tasks[2].get()), nullptr);
    for (size_t h = 0; h < across; ++h)
        EXPECT_FALSE(onPage(h, tasks[2].get()));

    // Only the link between two shown bars prints, in the union of their tracking rectangles widened by 20.
    ASSERT_EQ(view->printLinks().size(), 1u);
    const PLGanttPrintLink& link = view->printLinks().front();
    const PLGanttPrintRow* first = view->printRowForTask(tasks[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(link.predecessorRect, first->layout.trackingRect);
    EXPECT_EQ(link.printRect, first->layout.trackingRect.united(wide->layout.trackingRect).adjusted(-20, 0, 20, 0));
    EXPECT_EQ(view->linksForVerticalPage(0).size(), 1u);
    EXPECT_TRUE(view->linksForVerticalPage(5).empty());
}

TEST_F(PrintGanttViewTest, PagesDrawBarsWhereTheirDatesAreWithTheTodayLine)
{
    quietly([&] {
        settings->repeatingTaskColumns() = QStringList { QStringLiteral("PLTaskNameForDisclosure") };
        settings->setPrintTodayIndicator(true);
    });
    ganttConfig->setDrawsWorkfreeIndicator(false);
    const auto tasks = project()->visibleTasks();
    // The pages do not depend on the tasks: a first layout tells where the second timeline page is.
    size_t second = 0;
    PLHorizontalPageDataItem page;
    {
        auto probe = ganttView();
        second = probe->firstTimelinePage() + 1;
        ASSERT_LT(second, probe->horizontalPageData().size());
        page = probe->horizontalPageData()[second];
    }
    const PLDateTime start = page.timelineRangeStart + 2 * 1440;
    for (const auto& task : tasks) {
        task->setTaskMode(PLTaskMode::Automatic);
        task->setStart(start);
        task->setFinish(start);
    }
    // Task 1 lies on the second timeline page; task 2 runs into it from the page before.
    tasks[0]->setStart(start);
    tasks[0]->setFinish(start + 3 * 1440);
    tasks[1]->setStart(page.timelineRangeStart - 3 * 1440);
    tasks[1]->setFinish(page.timelineRangeStart + 1440 + 1020);
    // One section over each task, as scheduled tasks have.
    for (const auto& task : tasks) {
        auto section = std::make_shared<PLTaskSection>();
        section->setStart(task->start());
        section->setFinish(task->finish());
        task->taskSections() = { section };
    }
    auto view = ganttView();
    const PLDateTime today = start + 5 * 1440 + 720;
    view->setToday(today);
    const QImage image = ganttPaintPage(*view, second);
    const QRectF r = view->contentRect();
    const PLHorizontalPageDataItem& laid = view->horizontalPageData()[second];
    const double left = r.x() + laid.tableWidth;
    const PLGanttPrintRow* bar = view->printRowForTask(tasks[0].get());
    const PLGanttPrintRow* continued = view->printRowForTask(tasks[1].get());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(continued, nullptr);
    // Vertical page 0 lies where the canvas is.
    const auto rowMiddle = [](const PLGanttPrintRow& row) { return row.layout.barRect.center().y(); };

    // The bar from its start's x to its finish's x, nothing before it in its row.
    const double xs = left + view->offsetXForStart(tasks[0]->start(), laid);
    const double xf = left + view->offsetXForFinish(tasks[0]->finish(), laid);
    const double y0 = rowMiddle(*bar);
    EXPECT_TRUE(ganttRunIsDrawn(image, xs + 2, xf - 3, y0));
    EXPECT_FALSE(ganttRunIsDrawn(image, left + 2, xs - 8, y0));

    // The continued bar starts right after the repeating columns and ends at its finish.
    const double y1 = rowMiddle(*continued);
    EXPECT_LT(continued->firstPage, second);
    EXPECT_TRUE(ganttRunIsDrawn(image, left + 1, left + 6, y1));
    const double end = left + view->offsetXForFinish(tasks[1]->finish(), laid);
    EXPECT_FALSE(ganttRunIsDrawn(image, end + 8, xs - 8, y1));

    // The today line crosses the rows below the bars, in the configuration's colour.
    const double xt = left + view->todayRect(today, laid).x();
    const double below = r.y() + view->tableHeaderHeight() + 100;
    EXPECT_NE(image.pixelColor(int(xt), int(below)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(int(xt) + 3, int(below)), QColor(Qt::white));
}

TEST_F(PrintGanttViewTest, HeaderTiersGetTheirOwnHeightAndLabelContinuedUnitsAtThePageEdge)
{
    quietly([&] { settings->repeatingTaskColumns() = QStringList { QStringLiteral("PLTaskNameForDisclosure") }; });
    auto view = ganttView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    // The table header is as tall as three tiers of the header font, so the labels do not overlap.
    const double tier = view->calculateMinimumColumnSize().headerRowHeight;
    EXPECT_GE(view->tableHeaderHeight(), 3 * tier);
    const size_t second = view->firstTimelinePage() + 1;
    ASSERT_LT(second, view->horizontalPageData().size());
    const PLHorizontalPageDataItem& page = view->horizontalPageData()[second];
    const QImage image = ganttPaintPage(*view, second);
    EXPECT_DOUBLE_EQ(view->lastHeaderHeight(), view->tableHeaderHeight());
    const QRectF r = view->contentRect();
    const double left = r.x() + page.tableWidth;
    const double right = left + page.timelineWidth;
    const double h = (view->tableHeaderHeight() - 1) / 3;

    // The month and week that began on an earlier page show their labels at this page's left edge.
    const auto inkIn = [&](double x0, double x1, double y0, double y1) {
        for (int y = int(std::ceil(y0)); y < int(std::floor(y1)); ++y) {
            if (ganttRunIsDrawn(image, x0, x1, y))
                return true;
        }
        return false;
    };
    for (int t = 0; t < 2; ++t) {
        const double y = r.y() + 1 + t * h;
        EXPECT_TRUE(inkIn(left + 2, left + 20, y + 2, y + h - 2)) << "tier " << t;
    }
    // No separator at the right edge of the page's timeline; separators between the day cells.
    bool separatorAtRight = false;
    int separators = 0;
    const QPainterPath& grid = view->gridPath();
    for (int i = 0; i + 1 < grid.elementCount(); ++i) {
        const auto a = grid.elementAt(i);
        const auto b = grid.elementAt(i + 1);
        if (!b.isLineTo() || a.x != b.x)
            continue;
        ++separators;
        if (a.x >= right - 0.5)
            separatorAtRight = true;
    }
    EXPECT_FALSE(separatorAtRight);
    EXPECT_GT(separators, 0);
}

// A month beginning just before a page's right edge is not labelled there, cut ("Octo…"): the next page labels
// it at its left edge. A month with room for its label keeps it. The month begun before the page is labelled at
// the page's left edge only as far as its part of the page holds: never across its separator into the next
// month, nor cut by the page's left edge. Both hold wherever the months fall: the page begins a few days before a
// month's end, at a month's start, on the last day of a year, on a leap day, on the day the clocks change.
TEST_F(PrintGanttViewTest, AHeaderLabelCutByThePagesRightEdgeIsLeftToTheNextPage)
{
    for (const PLDateTime begin : {
             dateTimeFromYearMonthDay(2026, 12, 28) + 480,
             dateTimeFromYearMonthDay(2026, 12, 24) + 480,
             dateTimeFromYearMonthDay(2026, 12, 10) + 480,
             dateTimeFromYearMonthDay(2027, 12, 31) + 480,
             dateTimeFromYearMonthDay(2028, 2, 29) + 480,
             dateTimeFromYearMonthDay(2027, 3, 28),
             dateTimeFromYearMonthDay(2027, 6, 1) + 480,
             dateTimeFromYearMonthDay(2027, 6, 30) + 1020,
         }) {
        SCOPED_TRACE(debugStringFromDateTime(begin).toStdString());
        PLTimelineSetup setup = timeline.setup();
        setup.rangeBegin = begin;
        setup.rangeEnd = begin + 60 * 1440;
        timeline.setSetup(setup);
        auto view = ganttView();
        ASSERT_FALSE(view->hadError());
        const size_t h = view->firstTimelinePage();
        const PLHorizontalPageDataItem& page = view->horizontalPageData()[h];
        // The month's separator, measured as the page's columns fall: from the start of the first column's day.
        const PLDateTime month = addTimescaleUnits(
            timescaleUnitStart(page.timelineRangeStart, PLTimelineUnitType::Month, 1), 1, PLTimelineUnitType::Month);
        const PLDateTime firstColumn = startOfDay(page.timelineRangeStart);
        const double monthX
            = month > firstColumn ? double((month - firstColumn) / 1440) * page.timelineColumnWidth - 1 : -1;
        for (const double room : { 8.0, 120.0 }) {
            SCOPED_TRACE(room);
            const QRectF rect(20, 10, std::max(monthX, 0.0) + room, 20);
            const QImage image = paintTopTier(*view, page, rect);
            // The month's own cell, right of its separator, holds text only when its label fits; where it does
            // not, nothing at all is drawn right of the separator (no earlier month's label reaches across it).
            const double from = rect.x() + monthX + (room > 100 ? 3 : 1);
            EXPECT_EQ(ganttTierIsDrawn(image, from, rect.right() - 1, rect), room > 100);
            EXPECT_FALSE(ganttTierIsDrawn(image, 0, rect.x() - 1, rect));
        }
    }
}

// A unit begun on an earlier page keeps a readable label at this page's left edge: its own label where the page
// shows room for it, else the unit's shorter form that fits ("Sep 2026", "Sep"), never a label cut by the page's
// edge ("2006" of "August 2006") nor an elided one. A unit that begins on the page and would be cut by its right
// edge is left to the next page.
TEST(PrintHeaderLabels, AUnitBegunBeforeThePageKeepsAReadableLabelAtItsLeftEdge)
{
    const QFont font = systemFontOfSize(8);
    const QFontMetricsF metrics(font);
    const QStringList forms { QStringLiteral("September 2026"), QStringLiteral("Sep 2026"), QStringLiteral("September"),
        QStringLiteral("Sep") };
    const QString shortest = QStringLiteral("Sep");
    // The unit's forms from the longest: the first that fits the room, else the narrowest.
    const auto fitting = [&](double room) {
        for (const QString& form : forms) {
            if (metrics.horizontalAdvance(form) <= room)
                return form;
        }
        return shortest;
    };
    const double inset = 2;
    const double full = std::ceil(metrics.horizontalAdvance(forms[0]));
    const double sep = std::ceil(metrics.horizontalAdvance(QStringLiteral("Sep")));
    const double sep2026 = std::ceil(metrics.horizontalAdvance(forms[1]));
    const QRectF page(100, 0, 400, 20);
    struct Case
    {
        const char* what;
        double cellX;
        double cellRight;
        QString text;
        double left;
    };
    const Case cases[] = {
        { "begun before, room for the whole label", 40, page.left() + inset + full + 4, forms[0], page.left() + inset },
        { "begun before, ends with room for the year form", 40, page.left() + inset + sep2026 + 2, forms[1],
            page.left() + inset },
        { "begun before, ends with room for the short form", 40, page.left() + inset + sep + 1, forms[3],
            page.left() + inset },
        { "begun before, goes past the right edge of a narrow page", 40, page.right() + 300, forms[0],
            page.left() + inset },
        { "begun before, ends with no room for any form", 40, page.left() + inset + 3, QString(), 0 },
        { "begins on the page with room", 200, 200 + full + 10, forms[0], 200 + inset },
        { "begins near the right edge and goes on", page.right() - 20, page.right() + 100, QString(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PLPrintHeaderLabel placed
            = printHeaderLabel(forms[0], metrics, c.cellX, c.cellRight, page, inset, true, fitting);
        EXPECT_EQ(placed.text, c.text);
        if (c.text.isEmpty())
            continue;
        EXPECT_DOUBLE_EQ(placed.left, c.left);
        // Drawn whole: within the page and before the unit's separator.
        EXPECT_GE(placed.left, page.left());
        EXPECT_LE(placed.left + metrics.horizontalAdvance(placed.text), std::min(c.cellRight, page.right()) + 0.5);
    }
    // A page narrower than every form of a unit that spans it shows none.
    const QRectF narrow(100, 0, sep - 4, 20);
    EXPECT_EQ(printHeaderLabel(forms[0], metrics, 40, 900, narrow, inset, true, fitting).text, QString());
}

// As printed: the page in the middle of a long month shows the month's label in a form that fits its part of
// the page, at its left edge, and nothing left of it (the label had been left to a next page that never came
// within the month, or cut to its year by the page's edge).
TEST_F(PrintGanttViewTest, APageInsideAMonthLabelsTheMonthAtItsLeftEdge)
{
    PLTimelineSetup setup = timeline.setup();
    setup.rangeBegin = dateTimeFromYearMonthDay(2026, 9, 10) + 480;
    setup.rangeEnd = setup.rangeBegin + 60 * 1440;
    timeline.setSetup(setup);
    auto view = ganttView();
    ASSERT_FALSE(view->hadError());
    const size_t h = view->firstTimelinePage();
    ASSERT_LT(h, view->horizontalPageData().size());
    const PLHorizontalPageDataItem& page = view->horizontalPageData()[h];
    // The month's long form: wider than the part of the page below, which lies inside September.
    int64_t longForm = -1;
    for (int64_t code = 60; code < 80 && longForm < 0; ++code) {
        if (ganttConfig->formatTimelineValue(page.timelineRangeStart, 0, code) == QStringLiteral("September 2026"))
            longForm = code;
    }
    ASSERT_GE(longForm, 0);
    const QFontMetricsF metrics(view->headerFont());
    const double room = std::ceil(metrics.horizontalAdvance(QStringLiteral("Sep"))) + 8;
    ASSERT_LT(room, metrics.horizontalAdvance(QStringLiteral("September 2026")));
    const QRectF rect(20, 10, room, 20);
    const QImage image = paintTopTier(*view, page, rect, longForm);
    EXPECT_TRUE(ganttTierIsDrawn(image, rect.x() + 1, rect.right() - 1, rect));
    EXPECT_FALSE(ganttTierIsDrawn(image, 0, rect.x() - 1, rect));
}

TEST_F(PrintGanttViewTest, HeaderShadesWorkFreeDaysAndStartsWeeksOnTheLocaleWeekday)
{
    // Day columns are sliced into days and their weekends shaded; hour columns are shaded whole at night,
    // and not at all with a tile factor above 1.
    struct Case
    {
        uint64_t tile;
        PLTimelineUnitType bottom;
        bool shaded;
    };
    const Case cases[] = {
        { 1, PLTimelineUnitType::Day, true },
        { 2, PLTimelineUnitType::Day, true },
        { 1, PLTimelineUnitType::Hour, true },
        { 2, PLTimelineUnitType::Hour, false },
    };
    for (const Case& c : cases) {
        PLTimelineSetup setup = timeline.setup();
        setup.tileFactor = c.tile;
        setup.units[2] = c.bottom;
        setup.units[1] = c.bottom == PLTimelineUnitType::Hour ? PLTimelineUnitType::Day : PLTimelineUnitType::Week;
        setup.rangeEnd = setup.rangeBegin + (c.bottom == PLTimelineUnitType::Hour ? 3 : 60) * 1440;
        timeline.setSetup(setup);
        auto view = ganttView();
        ASSERT_FALSE(view->hadError());
        const size_t first = view->firstTimelinePage();
        ASSERT_LT(first, view->horizontalPageData().size());
        // The page with the longest stretch of time: it holds weekends and nights.
        size_t pageIndex = first;
        for (size_t i = first; i < view->horizontalPageData().size(); ++i) {
            const auto& p = view->horizontalPageData()[i];
            const auto& best = view->horizontalPageData()[pageIndex];
            if (p.timelineRangeFinish - p.timelineRangeStart > best.timelineRangeFinish - best.timelineRangeStart)
                pageIndex = i;
        }
        ganttPaintPage(*view, pageIndex);
        const QRectF shaded = view->workFreePath().boundingRect();
        EXPECT_EQ(!view->workFreePath().isEmpty(), c.shaded) << c.tile << " " << int(c.bottom);
        if (c.shaded) {
            // The slices run from the header's bottom down into the rows.
            EXPECT_NEAR(shaded.top(), view->contentRect().y() + view->tableHeaderHeight() - 0.5, 1e-9);
            EXPECT_GT(shaded.bottom(), view->contentRect().y() + view->tableHeaderHeight() + 20);
        }
    }

    // The first weekday comes from the project's locale once a header is drawn.
    PLLocaleDictionary locale = project()->localeDictionary();
    locale.setWeekStartDay(3);
    project()->setLocaleDictionary(locale);
    auto view = ganttView();
    EXPECT_EQ(view->firstWeekday(), 1u);
    ganttPaintPage(*view, view->firstTimelinePage());
    EXPECT_EQ(view->firstWeekday(), 3u);
}

namespace {

/// A slot of one day from day, as the graph model fills them.
PLSummaryGraphDetailValue ganttGraphSlot(PLDateTime day, double sum, double maximum)
{
    PLSummaryGraphDetailValue slot;
    slot.hasValue = true;
    slot.start = day;
    slot.finish = day;
    slot.sum = sum;
    slot.maximum = maximum;
    return slot;
}

bool ganttIsRed(const QColor& color)
{
    return color.red() > 180 && color.red() - color.green() > 60 && color.red() - color.blue() > 60;
}

/// The horizontal page with the most timeline columns.
size_t ganttWidestTimelinePage(const PLPrintGanttView& view)
{
    size_t best = view.firstTimelinePage();
    const auto& pages = view.horizontalPageData();
    for (size_t i = best; i < pages.size(); ++i) {
        if (pages[i].lastTimelineIndex - pages[i].firstTimelineIndex
            > pages[best].lastTimelineIndex - pages[best].firstTimelineIndex)
            best = i;
    }
    return best;
}

} // namespace

TEST_F(PrintGanttViewTest, ResourceGraphMarksFullUsageAndOverAllocation)
{
    // Peak units above the maximum: the red full-usage line; below it: bars scaled to the whole strip.
    for (const double peak : { 1.5, 1.0 }) {
        SCOPED_TRACE(peak);
        ganttConfig->setSummaryGraphAreaVisible(true);
        for (const auto& old : ganttConfig->summaryGraphs())
            ganttConfig->removeSummaryGraph(old);
        auto graph = ganttConfig->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 0);
        ASSERT_NE(graph, nullptr);
        graph->setLineHeight(90);
        auto resource = PLResource::resourceWithProject(project());
        resource->setMaxUnits(1);
        graph->setResource(resource);
        if (graph->values().isEmpty())
            graph->addNewValue();
        auto series = graph->values().front();
        series->setShowLabel(false);
        project()->setEffectiveDates(timeline.rangeBegin(), timeline.rangeEnd());
        ganttConfig->updateTimelineRange();
        // Work-free days are shaded through the graphs as on the screen; the bars alone are under test here.
        ganttConfig->setDrawsWorkfreeIndicator(false);
        auto view = ganttView();
        ASSERT_FALSE(view->hadError());
        graph->peakUnits = peak;
        ASSERT_GT(view->graphAreaHeight(), 0u);
        const size_t h = ganttWidestTimelinePage(*view);
        const PLHorizontalPageDataItem& page = view->horizontalPageData()[h];
        ASSERT_GE(page.lastTimelineIndex - page.firstTimelineIndex, 10u);
        // One slot per day column, 480 working minutes available: the page's day 3 at 150 %, day 5 at 50 %.
        std::vector<PLSummaryGraphDetailValue> slots;
        const PLDateTime begin = startOfDay(timeline.rangeBegin());
        for (uint64_t i = 0; i < 60; ++i) {
            const uint64_t k = i - page.firstTimelineIndex;
            slots.push_back(ganttGraphSlot(begin + int64_t(i) * 1440, k == 3 ? 720 : k == 5 ? 240 : 0, 480));
        }
        series->values() = slots;
        const size_t v = view->verticalPageData().size() - 1;
        const QImage image = ganttPaintPage(*view, v * view->horizontalPageData().size() + h);
        const auto& vItem = view->verticalPageData()[v];
        const QRectF r = view->contentRect();
        const double top = r.y() + vItem.tableHeight + (vItem.tableHeight <= 0 ? view->lastHeaderHeight() : 0);
        const double bottom = top + graph->lineHeight() / 1.5 * view->scaleFactor();
        const double left = r.x() + page.tableWidth;
        const double C = page.timelineColumnWidth;
        const auto column = [&](int i, double y) { return image.pixelColor(int(left + (i + 0.5) * C), int(y)); };

        if (peak > 1) {
            // The full usage is two thirds of the strip: day 3 fills it and goes red above, day 5 reaches half.
            const double full = (bottom - top) / 1.5;
            // The red line of full usage.
            EXPECT_TRUE(ganttIsRed(column(10, bottom - full))) << column(10, bottom - full).name().toStdString();
            EXPECT_TRUE(ganttIsRed(column(3, bottom - full - full / 4)));
            EXPECT_FALSE(ganttIsRed(column(3, bottom - full / 2)));
            EXPECT_NE(column(3, bottom - full / 2), QColor(Qt::white));
            EXPECT_NE(column(5, bottom - full / 4), QColor(Qt::white));
            EXPECT_EQ(column(5, bottom - full * 3 / 4), QColor(Qt::white));
        } else {
            bool red = false;
            for (double y = top + 1; y < bottom - 1; ++y)
                red = red || ganttIsRed(column(10, y));
            EXPECT_FALSE(red);
            // 50 % of the whole strip.
            EXPECT_NE(column(5, bottom - (bottom - top) / 4), QColor(Qt::white));
            EXPECT_EQ(column(5, bottom - (bottom - top) * 3 / 4), QColor(Qt::white));
        }
        EXPECT_EQ(column(4, bottom - 3), QColor(Qt::white));
    }
}

TEST_F(PrintGanttViewTest, GraphLabelsShowWorkAndCostOfSlotsWithValues)
{
    auto graph = ganttConfig->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
    ASSERT_NE(graph, nullptr);
    auto view = ganttView();
    const PLDateTime day = project()->startDate();
    PLSummaryGraphDetailValue empty = ganttGraphSlot(day, 480, 0);
    empty.hasValue = false;
    const QRectF bar(0, 0, 10, 20);
    struct Case
    {
        const char* name;
        PLSummaryGraphDetailValue slot;
        QRectF bar;
        PLSummaryType type;
        QString field;
        QString label;
        double value;
    };
    const Case cases[] = {
        { "work", ganttGraphSlot(day, 480, 0), bar, PLSummaryType::Sum, QStringLiteral("PLUsageDetailWork"),
            PLTask::workStringValue(480, project()), 480 },
        { "zero-high bar", ganttGraphSlot(day, 480, 0), QRectF(0, 0, 10, 0), PLSummaryType::Sum,
            QStringLiteral("PLUsageDetailWork"), PLTask::workStringValue(480, project()), 480 },
        { "cost", ganttGraphSlot(day, 12.5, 0), bar, PLSummaryType::Sum, QStringLiteral("PLUsageDetailCost"),
            project()->sharedCurrencyFormatter().stringFromNumber(12.5), 12.5 },
        { "cost without value", empty, bar, PLSummaryType::Sum, QStringLiteral("PLUsageDetailCost"), QString(), 0 },
        { "slot not laid out", ganttGraphSlot(day, 480, 0), QRectF(), PLSummaryType::Sum,
            QStringLiteral("PLUsageDetailWork"), QString(), 0 },
        { "fresh maximum", ganttGraphSlot(day, 480, PLSummaryGraphDetailValue::freshMaximum), bar,
            PLSummaryType::Maximum, QStringLiteral("PLUsageDetailWork"), QString(), 0 },
        { "other field", ganttGraphSlot(day, 3, 0), bar, PLSummaryType::Sum, QStringLiteral("PLUsageDetailPeak"),
            QString(), 3 },
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(view->labelForDetailValues(c.slot, c.bar, *graph, c.type, c.field, &value), c.label) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }

    // The slot of a date: start and last day inclusive; 0 when none holds it.
    auto series = graph->values().isEmpty() ? graph->addNewValue() : graph->values().front();
    series->values() = { ganttGraphSlot(day, 0, 0), ganttGraphSlot(day + 1440, 0, 0) };
    series->values()[1].finish = day + 3 * 1440;
    EXPECT_EQ(PLPrintGanttView::detailValueIndexForDate(day + 600, *series), 0u);
    EXPECT_EQ(PLPrintGanttView::detailValueIndexForDate(day + 3 * 1440, *series), 1u);
    EXPECT_EQ(PLPrintGanttView::detailValueIndexForDate(day + 9 * 1440, *series), 0u);
}

TEST_F(PrintGanttViewTest, ValueGraphDrawsTheChartsBarsLinesAndLabelsInTheirPeriods)
{
    // The work of the page's third day is the graph's largest (a full bar), the fourth's half of it; the project
    // finishes at the start of the page's ninth day, whose slot the chart's layout leaves out.
    struct Case
    {
        const char* name;
        PLSummaryDisplayType display;
        bool labels;
        /// A second bar series with a quarter of the first's work on the third day.
        bool secondBars;
    };
    const Case cases[] = {
        { "bars", PLSummaryDisplayType::Bar, false, false },
        { "bars with labels", PLSummaryDisplayType::Bar, true, false },
        { "line", PLSummaryDisplayType::Line, false, false },
        { "two bar series", PLSummaryDisplayType::Bar, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool labels = c.labels;
        for (const auto& old : ganttConfig->summaryGraphs())
            ganttConfig->removeSummaryGraph(old);
        ganttConfig->setSummaryGraphAreaVisible(true);
        auto graph = ganttConfig->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
        ASSERT_NE(graph, nullptr);
        graph->setLineHeight(90);
        graph->setSummaryUnit(PLTimelineUnitType::Day);
        auto series = graph->values().isEmpty() ? graph->addNewValue() : graph->values().front();
        series->setDisplayType(c.display);
        series->setShowLabel(labels);
        ASSERT_EQ(series->columnIdentifier(), QStringLiteral("PLUsageDetailWork"));
        auto view = ganttView();
        const size_t h = ganttWidestTimelinePage(*view);
        const PLHorizontalPageDataItem& page = view->horizontalPageData()[h];
        ASSERT_GE(page.lastTimelineIndex - page.firstTimelineIndex, 10u);
        const PLDateTime day = startOfDay(page.timelineRangeStart) + 2 * 1440;
        project()->setEffectiveDates(timeline.rangeBegin(), day + 6 * 1440);
        // The chart's timescale reaches past the project's finish, as the chart's own range does.
        ganttConfig->updateTimelineRange();
        std::vector<PLSummaryGraphDetailValue> slots;
        for (int i = -10; i < 60; ++i) {
            slots.push_back(ganttGraphSlot(day + i * 1440, i == 0 || i == 6 ? 480 : i == 1 ? 240 : 0, 0));
            graph->addToExtremes(slots.back());
        }
        series->values() = slots;
        std::shared_ptr<PLSummaryGraphValue> second;
        if (c.secondBars) {
            second = graph->addNewValue();
            second->setDisplayType(PLSummaryDisplayType::Bar);
            second->setShowLabel(false);
            for (int i = -10; i < 60; ++i) {
                second->values().push_back(ganttGraphSlot(day + i * 1440, i == 0 ? 120 : 0, 0));
                graph->addToExtremes(second->values().back());
            }
        }
        graph->settleExtremes();

        // What the graph draws: the page against the same page painted without the series' slots (the
        // underlay of work-free days stays out of the comparison).
        const size_t v = view->verticalPageData().size() - 1;
        const uint64_t pageIndex = v * view->horizontalPageData().size() + h;
        const QImage image = ganttPaintPage(*view, pageIndex);
        const std::vector<PLSummaryGraphDetailValue> secondSlots = second ? second->values() : slots;
        series->values().clear();
        if (second)
            second->values().clear();
        const QImage blank = ganttPaintPage(*view, pageIndex);
        series->values() = slots;
        if (second)
            second->values() = secondSlots;
        const auto graphInk = [&](double x0, double x1, double y) {
            for (int x = int(std::ceil(x0)); x <= int(std::floor(x1)); ++x) {
                if (image.pixelColor(x, int(y)) != blank.pixelColor(x, int(y)))
                    return true;
            }
            return false;
        };
        const auto& vItem = view->verticalPageData()[v];
        const QRectF r = view->contentRect();
        const double s = view->scaleFactor();
        const double top = r.y() + vItem.tableHeight + (vItem.tableHeight <= 0 ? view->lastHeaderHeight() : 0);
        const double bottom = top + 90 / 1.5 * s;
        const double left = r.x() + page.tableWidth;
        // Where the page puts the start of the nth day from the third (periods lie by their dates on the page).
        const auto dayX = [&](int n) {
            return left + std::floor(page.unitWidth * double(day + n * 1440 - page.timelineRangeStart));
        };

        // The chart's own layout pass at the page's column width gives the full bar's screen height.
        PLGraphViewLayout layout;
        const PLTimelineGeometry geometry = view->pageTimeline(page);
        layout.layoutSlots(
            ganttConfig->summaryGraphs(), geometry, PLGraphLayoutSetup::make(geometry, *ganttConfig, project(), true));
        ASSERT_NE(layout.row(0), nullptr);
        const double full = layout.row(0)->maxBarHeight / 1.5 * s;
        ASSERT_GT(full, 20);
        // The printed label line: the label font at its size / 1.5 × scale.
        QFont labelFont = graph->labelStyle() ? graph->labelStyle()->textAttributes().font() : QFont();
        // A font without a point size prints at 11 points.
        labelFont.setPointSizeF((labelFont.pointSizeF() > 0 ? labelFont.pointSizeF() : 11) / 1.5 * s);
        const QFontMetricsF metrics(labelFont);
        const double D = std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
        // Ink rising without a gap from the strip's bottom (no ground line: bars stand on the bottom).
        const auto barHeightAt = [&](double x) {
            int height = 0;
            for (int y = int(bottom) - 1; y > top && graphInk(x, x, y); --y)
                ++height;
            return height;
        };
        const auto barHeight = [&](int n) { return barHeightAt(std::floor((dayX(n) + dayX(n + 1)) / 2)); };
        // The slot past the project's finish shows neither bar, line nor label.
        for (double y = top + 1; y < bottom - 1; ++y)
            EXPECT_FALSE(graphInk(dayX(6) + 2, dayX(7) - 2, y)) << y;
        if (c.display == PLSummaryDisplayType::Line) {
            // The line passes through the middle of each day at its value's height, and fills nothing below.
            const auto inkNear = [&](double x, double y) {
                for (double dy = -2; dy <= 2; ++dy) {
                    if (graphInk(x - 2, x + 2, y + dy))
                        return true;
                }
                return false;
            };
            const double mid0 = (dayX(0) + dayX(1)) / 2;
            EXPECT_TRUE(inkNear(mid0, bottom - full));
            EXPECT_TRUE(inkNear((dayX(1) + dayX(2)) / 2, bottom - full / 2));
            EXPECT_FALSE(graphInk(mid0 - 1, mid0 + 1, bottom - full / 4));
            continue;
        }
        if (c.secondBars) {
            // Each bar series takes its own half of the day, in series order.
            const double w = dayX(1) - dayX(0);
            EXPECT_NEAR(barHeightAt(std::floor(dayX(0) + w / 4)), full, 2);
            EXPECT_NEAR(barHeightAt(std::floor(dayX(0) + w * 3 / 4)), full / 4, 2);
            continue;
        }
        EXPECT_NEAR(barHeight(0), full, 2);
        EXPECT_NEAR(barHeight(1), full / 2, 2);
        // A zero value has no bar (its label, when shown, sits on the bottom).
        EXPECT_LE(barHeight(2), labels ? D : 0);

        // A label stands on top of the full bar, only when the series shows labels.
        const double barTop = bottom - full;
        bool labelDrawn = false;
        for (double y = barTop - D; y < barTop - 1.5; ++y)
            labelDrawn = labelDrawn || graphInk(dayX(0) + 1, dayX(1) - 2, y);
        EXPECT_EQ(labelDrawn, labels);
        // Nothing above the label.
        for (double y = top + 1; y < barTop - D - 2; ++y)
            EXPECT_FALSE(graphInk(dayX(0) + 1, dayX(1) - 2, y)) << y;

        // The title stands in the table part, right-aligned.
        if (h == 0) {
            bool title = false;
            for (double y = top + 2; y < bottom - 2; ++y)
                title = title || ganttRunIsDrawn(image, left - 60, left - 6, y);
            EXPECT_TRUE(title);
        }
    }
}

TEST_F(PrintGanttViewTest, LegendShowsASampleBarPerUsedStyleAndItsCriticalTwin)
{
    quietly([&] {
        settings->setLegendPrintType(PLLegendPrintType::EveryPage);
        settings->setLegendHeight(80);
    });
    for (const bool critical : { false, true }) {
        SCOPED_TRACE(critical);
        ganttConfig->setIndicateCriticalTasks(critical);
        auto view = ganttView();
        ASSERT_FALSE(view->hadError());
        ASSERT_FALSE(view->usedStyles().isEmpty());
        const QImage image = ganttPaintPage(*view, view->firstTimelinePage());
        const QRectF legend = view->legendRect();
        ASSERT_GT(legend.width(), 0);
        const int cells = int(view->usedStyles().size()) * (critical ? 2 : 1);
        const auto cellDrawn = [&](int k) {
            const double x = legend.x() + 5 + 100 * k;
            for (double y = legend.y() + 6; y < legend.y() + 30; ++y) {
                if (ganttRunIsDrawn(image, x + 2, x + 78, y))
                    return true;
            }
            return false;
        };
        for (int k = 0; k < cells; ++k)
            EXPECT_TRUE(cellDrawn(k)) << k;
        if (legend.x() + 5 + 100 * (cells + 1) < legend.right()) {
            EXPECT_FALSE(cellDrawn(cells));
        }
    }
}

namespace {

/// The text of one page of a PDF through pdftotext; a null string when the tool is missing.
QString ganttPdfPageText(const QString& pdf, int page)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess process;
    const QString number = QString::number(page);
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The printed timescale speaks in the header's font at the print scale, as the chart's header does at the view's
// zoom: a font sized in logical points keeps its size (it printed at a fixed 11 points, far larger than the
// table's text).
TEST_F(PrintGanttViewTest, TheTimescalePrintsInTheHeadersFontAtThePrintScale)
{
    for (const double scale : { 1.0, 0.5 }) {
        SCOPED_TRACE(scale);
        quietly([&] { settings->setContentScaling(scale); });
        auto view = ganttView();
        ASSERT_FALSE(view->hadError());
        const QFont expected = timelineHeaderFont(*ganttConfig, scale);
        EXPECT_DOUBLE_EQ(fontSize(view->headerFont()), fontSize(expected));
        EXPECT_EQ(view->headerFont().family(), expected.family());
        // A tier is as high as the font's lines: the header holds the tiers shown.
        EXPECT_LE(view->tableHeaderHeight(),
            3 * (std::ceil(QFontMetricsF(timelineHeaderFont(*ganttConfig, 1)).height()) + 4) * scale + 2);
    }
}

TEST_F(PrintGanttViewTest, ChartPrintsToPdfWithItsPagesAndHeaderLabels)
{
    PLLocalizedStringResetMissingKeys();
    // Pages without bars print too, so every timeline page is in the file; five months make several of them.
    quietly([&] { settings->setPrintEmptyPages(true); });
    PLTimelineSetup longer = timeline.setup();
    longer.rangeEnd = longer.rangeBegin + 150 * 1440;
    timeline.setSetup(longer);
    // Made the way the chart's content view makes it: from its sheet, configuration and timescale.
    auto view = printGanttViewForChart(&document, *sheetView, ganttConfig.get(), timeline);
    view->setConfig(settings);
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    ASSERT_GT(view->pageCount(), 2u);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
    QString error;
    ASSERT_TRUE(writePrintPdf(*view, pdf, &error)) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // One page object per printed page.
    const QString text = QString::fromLatin1(bytes);
    EXPECT_EQ(uint64_t(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)")))), view->pageCount());

    // The first timeline page shows the month it begins in, labelled at its left edge.
    const size_t h = view->firstTimelinePage() + 1;
    ASSERT_LT(h, view->horizontalPageData().size());
    const PLHorizontalPageDataItem& page = view->horizontalPageData()[h];
    const PLDateTime month = timescaleUnitStart(page.timelineRangeStart, timeline.unit(0), view->firstWeekday());
    const QString label = ganttConfig->formatTimelineValue(
        month, page.startColumnIndex[0], int64_t(ganttConfig->timelineDisplayFormat(0)));
    ASSERT_FALSE(label.isEmpty());
    const QString pageText = ganttPdfPageText(pdf, int(h) + 1);
    if (pageText.isNull())
        GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(pageText.contains(label)) << label.toStdString() << " in " << pageText.toStdString();

    // No page shows a string-table key: column titles, durations, link texts and the timescale's words are
    // the tables' texts.
    QString everyPage;
    for (int number = 1; number <= int(view->pageCount()); ++number)
        everyPage += ganttPdfPageText(pdf, number);
    const QRegularExpression key(QStringLiteral("PL[A-Z][A-Za-z]+"));
    EXPECT_FALSE(everyPage.contains(key)) << key.match(everyPage).captured().toStdString();
    EXPECT_FALSE(everyPage.contains(QLatin1Char('\''))) << "a quoted word of a date pattern left empty";
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty())
        << PLLocalizedStringMissingKeys().join(QLatin1Char(' ')).toStdString();
}

TEST_F(PrintGanttViewTest, CollapsedSummaryOfACyclicOutlineIsLaidOutOnce)
{
    // A collapsed summary rolling up two tasks; then a damaged outline makes the summary a child of its own
    // child, as a broken file can. The printout reads the sheet's rows as they were.
    const auto tasks = project()->visibleTasks();
    ASSERT_GE(tasks.size(), 3u);
    const auto& summary = tasks[0];
    for (size_t i : { 1, 2 }) {
        tasks[i]->setDrawRollup(true);
        summary->addChildTask(tasks[i]);
    }
    summary->setDrawRollup(true);
    summary->setIsExpanded(false);
    summary->rollupTasksDidChange();
    ASSERT_TRUE(summary->summary());
    ASSERT_FALSE(summary->rollupTasks().isEmpty());
    sheet->reloadData();
    const auto rows = geometry();

    tasks[2]->addChildTask(summary);
    ASSERT_EQ(summary->summaryTask(), tasks[2].get());
    // The child is a collapsed summary too, so the walk would go round the loop.
    tasks[2]->setIsExpanded(false);
    tasks[2]->rollupTasksDidChange();
    ASSERT_TRUE(showsRollupOnRow(*tasks[2]));
    auto view = std::make_unique<PLPrintGanttView>(&document, rows, ganttConfig.get(), timeline);
    view->setConfig(settings);
    const PLGanttPrintRow* printed = view->printRowForTask(summary.get());
    // Mend the outline before anything else walks it.
    project()->projectTask()->addChildTask(summary);
    ASSERT_NE(printed, nullptr);
    // Each task of the loop is rolled up once: the summary's two children, not the summary again.
    EXPECT_EQ(printed->layout.rollups.size(), 2u);
}

// The table part of a printed chart: every column of the sheet, or with "show all columns" off only what
// the sheet shows left of the split, its last column cut where the split cuts it; the timeline takes the
// room beside the last table page and starts a page of its own when not one column fits there.
TEST_F(PrintGanttViewTest, TheTablePartHoldsTheSheetsColumnsOrWhatTheSplitShows)
{
    struct Case
    {
        const char* name;
        std::vector<uint64_t> widths;
        bool showAll;
        double onScreen;
        size_t tablePages;
        size_t columnsOnLastTablePage;
        double lastTableWidth;
        uint64_t besideTable;
    };
    // Content width 786; day columns of 40 points; every column has a grid line of 1 but the last printed.
    const std::vector<Case> cases {
        { "all columns by default", { 100, 150, 200, 120 }, true, 353, 1, 4, 573, 5 },
        { "the visible part, cut inside a column", { 100, 150, 200, 120 }, false, 353, 1, 3, 352, 10 },
        { "the visible part, cut at a column's edge", { 100, 150, 200, 120 }, false, 252, 1, 2, 251, 13 },
        { "a sheet that is not shown prints whole", { 100, 150, 200, 120 }, false, 0, 1, 4, 573, 5 },
        { "a split wider than the sheet", { 100, 150, 200, 120 }, false, 1000, 1, 4, 573, 5 },
        { "no room beside the table", { 380, 380 }, true, 0, 1, 2, 761, 0 },
        { "a table across two pages", { 300, 300, 300, 100 }, true, 0, 2, 2, 401, 9 },
    };
    PLTimelineSetup setup = timeline.setup();
    setup.customColumnWidth = 40;
    timeline.setSetup(setup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quietly([&] {
            settings->setPrintNumberColumn(false);
            settings->setShowAllColumns(c.showAll);
        });
        auto hand = std::make_shared<PLPrintTableGeometry>(*geometry());
        std::vector<PLPrintTableColumn> columns;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            PLPrintTableColumn column = hand->columns[i % hand->columns.size()];
            column.width = c.widths[i];
            column.frameWidth = double(c.widths[i]);
            columns.push_back(column);
        }
        hand->columns = columns;
        hand->verticalLineWidth = 1;
        hand->onScreenWidth = c.onScreen;
        PLPrintGanttView view(&document, hand, ganttConfig.get(), timeline);
        view.setConfig(settings);
        ASSERT_FALSE(view.hadError()) << view.errorMsg().toStdString();
        ASSERT_LT(view.minimumColumnWidth(), 40);
        ASSERT_DOUBLE_EQ(view.contentRect().width(), 786);
        const auto& pages = view.horizontalPageData();
        ASSERT_EQ(view.horizontalTablePages(), c.tablePages);
        const PLHorizontalPageDataItem& last = pages[c.tablePages - 1];
        EXPECT_EQ(view.pageColumns()[c.tablePages - 1].size(), c.columnsOnLastTablePage);
        EXPECT_DOUBLE_EQ(last.tableWidth, c.lastTableWidth);
        const uint64_t beside = last.timelineWidth > 0 ? last.lastTimelineIndex - last.firstTimelineIndex + 1 : 0;
        EXPECT_EQ(beside, c.besideTable);
        EXPECT_EQ(view.firstTimelinePage(), beside > 0 ? c.tablePages - 1 : c.tablePages);
        // The columns beside the table share the room left there.
        if (beside > 0) {
            EXPECT_DOUBLE_EQ(last.tableWidth + last.timelineWidth, 786);
        }
        // Every page after the table starts at the first column the page before did not show.
        ASSERT_GT(pages.size(), c.tablePages);
        EXPECT_EQ(pages[c.tablePages].firstTimelineIndex, beside);
    }
}
