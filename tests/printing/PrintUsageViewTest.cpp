#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLTimescale.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/AssignmentTestSupport.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintUsageView.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/PopplerTools.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A task of ten working days from Monday 3 March 2025 whose resource works 8 hours a day, printed from a
/// usage sheet with a name column over a timescale of 91 day columns of 30 points (March to May), on A4
/// landscape.
class PrintUsageViewTest : public AssignmentInTask
{
protected:
    void SetUp() override
    {
        AssignmentInTask::SetUp();
        // A resource of the sheet shows its fields (a fresh one is a placeholder that shows none).
        resource->setIsNull(false);
        setTaskDays(10);
        assignment = assignInProject(*resource, 1.0);
        project.setNeedsRecalc(true);
        project.recalcProject();

        settings = std::make_shared<PLPrintInfo>(&document);
        quietly([&] {
            settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
            settings->setPaperOrientation(1);
            settings->setPrintEmptyPages(true);
        });
        PLTimelineSetup setup;
        setup.units = { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Day };
        setup.rangeBegin = at(0, 0);
        setup.rangeEnd = at(91, 0);
        setup.customColumnWidth = 30;
        timeline.setSetup(setup);
        useConfig(QStringLiteral("PLTaskUsage"));
    }

    void useConfig(const QString& view)
    {
        config = std::dynamic_pointer_cast<PLUsageViewDisplayConfig>(project.displayConfigForViewWithName(view));
        ASSERT_TRUE(config);
        config->setRegisterUndo(false);
        config->setNotify(false);
        config->setGridColor(PLColor::colorWithColor(QColor(0, 0, 0)));
    }

    template <class F> void quietly(F change)
    {
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        change();
        settings->setRegisterUndo(true);
        settings->setNotify(true);
        settings->undoManager()->removeAllActions();
    }

    /// A sheet of one name column and a row per entry, each rowHeight high.
    std::shared_ptr<PLPrintTableGeometry> sheet(
        const QString& nameColumn, const std::vector<PLEntry*>& entries, uint64_t rowHeight = 17)
    {
        auto geometry = std::make_shared<PLPrintTableGeometry>();
        geometry->displayConfig = config.get();
        geometry->headerStyle = config->headerStyle();
        geometry->document = &document;
        const PLColumnDescriptionPtr description = config->columnDescriptionForColumnWithName(nameColumn);
        EXPECT_TRUE(description) << nameColumn.toStdString();
        if (!description)
            return geometry;
        PLPrintTableColumn column;
        column.identifier = description->identifier();
        column.width = 150;
        auto header = std::make_shared<PLHeaderGridCell>();
        header->setColumnDescription(description);
        header->setIdentifier(description->identifier());
        header->setObjectValue(description->caption());
        header->setWidth(150);
        header->setCellStyle(geometry->headerStyle.get());
        std::shared_ptr<PLTextGridCell> data = PLGridCellFactory::cellWithClassName(description->cellClass());
        data->setColumnDescription(description);
        data->setIdentifier(description->identifier());
        data->setWidth(150);
        data->setDocument(&document);
        data->setIsEditable(false);
        column.headerCell = header;
        column.dataCell = data;
        geometry->columns.push_back(column);
        const auto normal = project.styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
        const auto work = project.styleManager()->standardStyleWithName(QStringLiteral("PLResourceTypeWork"));
        for (PLEntry* entry : entries) {
            PLRowInfo row;
            row.entry = entry;
            row.rowStyle = dynamic_cast<PLResource*>(entry) ? work : normal;
            row.rowHeight = row.scaledRowHeight = rowHeight;
            geometry->rows.push_back(row);
        }
        geometry->greatestRowHeight = double(rowHeight);
        return geometry;
    }

    PLUsagePrintSource source(const QStringList& details = { PLUsageDetailWork })
    {
        PLUsagePrintSource record;
        record.config = config.get();
        for (const QString& detail : details)
            record.details.append(PLGridAssignmentColumns::detailUsageColumns().value(detail));
        record.timeline = timeline;
        return record;
    }

    std::unique_ptr<PLPrintUsageView> usageView(
        std::shared_ptr<PLPrintTableGeometry> geometry, const QStringList& details = { PLUsageDetailWork })
    {
        auto view = std::make_unique<PLPrintUsageView>(&document, std::move(geometry), source(details));
        view->setToday(at(2, 0));
        view->setConfig(settings);
        return view;
    }

    std::unique_ptr<PLPrintUsageView> taskUsageView(const QStringList& details = { PLUsageDetailWork })
    {
        // The sheet's rows are as high as their lines.
        const uint64_t lines = std::max<uint64_t>(uint64_t(details.size()), 1);
        return usageView(
            sheet(QStringLiteral("PLTaskNameForDisclosure"), { task.get(), assignment.get() }, 17 * lines + lines - 1),
            details);
    }

    std::shared_ptr<PLAssignment> assignment;
    std::shared_ptr<PLPrintInfo> settings;
    std::shared_ptr<PLUsageViewDisplayConfig> config;
    PLTimelineGeometry timeline;
};

QImage usagePaintPage(PLPrintView& view, uint64_t page)
{
    view.setCurPage(page);
    QImage image(
        int(std::ceil(view.pageRect().width())), int(std::ceil(view.pageRect().height())), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.drawPage(painter);
    return image;
}

/// Whether a rectangle of the image holds a pixel darker than the given grey level (text, lines).
bool usageHasDarkPixel(const QImage& image, const QRectF& rect, int level = 100)
{
    for (int y = int(std::ceil(rect.top())); y < int(std::floor(rect.bottom())); ++y) {
        for (int x = int(std::ceil(rect.left())); x < int(std::floor(rect.right())); ++x) {
            if (qGray(image.pixel(x, y)) < level)
                return true;
        }
    }
    return false;
}

bool usageIsRed(const QColor& color)
{
    return color.red() > 180 && color.red() - color.green() > 60 && color.red() - color.blue() > 60;
}

} // namespace

TEST_F(PrintUsageViewTest, DetailLinesShareTheRowWithoutTheSeparators)
{
    struct Case
    {
        QStringList details;
        double rowHeight;
        double expected;
    };
    const QStringList three { PLUsageDetailWork, PLUsageDetailCost, PLUsageDetailActualWork };
    const Case cases[] = {
        // Three lines in a 40-point row with 1-point separators: (40 − 2) / 3.
        { three, 40, 12 },
        { three, 41, 13 },
        { { PLUsageDetailWork }, 17, 17 },
        // A row lower than its separators still gives every line a point.
        { three, 2, 1 },
        // Without a line the row is not divided (no division by zero).
        { {}, 23, 23 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details.join(QLatin1Char(',')).toStdString() + " " + std::to_string(c.rowHeight));
        auto view = taskUsageView(c.details);
        EXPECT_EQ(view->detailRowHeightForRowHeight(c.rowHeight), c.expected);
        EXPECT_EQ(view->needsBaseline(), false);
    }
    EXPECT_TRUE(taskUsageView({ PLUsageDetailWork, PLUsageDetailBaseWork })->needsBaseline());
    EXPECT_TRUE(taskUsageView({ PLUsageDetailCostVariance })->needsBaseline());
}

TEST_F(PrintUsageViewTest, TimelineFollowsTheTableWithTheDetailNameColumnFirst)
{
    // Without the fitted timeline every column keeps its width.
    quietly([&] { settings->setFitTimeline(false); });
    auto view = taskUsageView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    const auto& pages = view->horizontalPageData();
    ASSERT_EQ(view->usageStartPageIndex(), 0u);
    ASSERT_GT(pages.size(), 2u);
    EXPECT_EQ(view->horizontalUsagePages(), pages.size());
    const double I = view->scaledIndikatorWidth();
    EXPECT_GT(view->indikatorWidth(), 15);
    // The first page holds the detail-name column beside its columns; the others only columns.
    const PLHorizontalPageDataItem& first = pages[0];
    const double E = first.timelineColumnWidth;
    EXPECT_DOUBLE_EQ(E, 30);
    EXPECT_DOUBLE_EQ(first.timelineWidth, double(first.lastTimelineIndex + 1) * E + I);
    uint64_t next = 0;
    for (const PLHorizontalPageDataItem& page : pages) {
        EXPECT_EQ(page.firstTimelineIndex, next);
        next = page.lastTimelineIndex + 1;
    }
    EXPECT_EQ(next, 91u);
    // The header is three tiers of the header font's rows.
    EXPECT_DOUBLE_EQ(view->minimumTableHeaderHeight(), 3 * view->calculateMinimumColumnSize().headerRowHeight);
    // A date maps to the page whose range holds it.
    size_t index = 99;
    const PLHorizontalPageDataItem* page = view->pageDataForStartDate(at(50, 12), &index);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, &pages[index]);
    EXPECT_LE(page->timelineRangeStart, at(50, 12));
    EXPECT_GT(page->timelineRangeFinish, at(50, 12));
    EXPECT_EQ(view->pageDataForStartDate(at(200, 0), nullptr), nullptr);
    EXPECT_EQ(view->pageDataForFinishDate(pages[1].timelineRangeFinish, &index), &pages[1]);

    // Fit width: the whole timeline beside the table, the detail column included.
    quietly([&] { settings->setContentScaleType(PLPrintContentScaleType::FitWidth); });
    auto fitted = taskUsageView();
    ASSERT_FALSE(fitted->hadError());
    ASSERT_EQ(fitted->horizontalPageData().size(), 1u);
    const PLHorizontalPageDataItem& all = fitted->horizontalPageData()[0];
    EXPECT_EQ(all.lastTimelineIndex, 90u);
    EXPECT_NEAR(all.tableWidth + all.timelineWidth, fitted->contentRect().width(), 1e-9);
    EXPECT_NEAR(all.timelineColumnWidth * 91 + fitted->scaledIndikatorWidth(), all.timelineWidth, 1e-6);
}

TEST_F(PrintUsageViewTest, EntriesAreRegisteredOnlyOnPagesWhereTheyHaveValues)
{
    // Work only in the first two weeks of March: the pages from April on carry no entry.
    auto view = usageView(sheet(QStringLiteral("PLTaskNameForDisclosure"), { task.get(), assignment.get() }),
        { PLUsageDetailWork, PLUsageDetailCost });
    ASSERT_FALSE(view->hadError());
    const auto& pages = view->horizontalPageData();
    const auto& printPages = view->pages();
    ASSERT_EQ(printPages.size(), pages.size() * view->verticalPageData().size());
    for (size_t h = 0; h < pages.size(); ++h) {
        SCOPED_TRACE(h);
        // The cheap test agrees with asking every period of the page.
        for (PLEntry* entry : std::initializer_list<PLEntry*> { task.get(), assignment.get(), resource.get() }) {
            bool any = false;
            for (uint64_t c = pages[h].firstTimelineIndex; c <= pages[h].lastTimelineIndex && !any; ++c) {
                const PLDateTime d = timeline.dateForColumn(c);
                const QVariantMap values = entry->usageDetailValuesForDetails(view->detailIdentifiers(), false, d,
                    addTimescaleUnits(d, 1, PLTimelineUnitType::Day), PLTimelineUnitType::Day);
                for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                    any = any || it.key() != PLUsageDetailOverallocated;
            }
            EXPECT_EQ(view->entryHasValueOnPage(*entry, pages[h]), any);
        }
        const bool march = pages[h].timelineRangeStart < at(12, 0);
        EXPECT_EQ(printPages[h].entries.size(), march ? 2 : 0);
    }
    // Without empty pages the pages past the work are skipped.
    quietly([&] { settings->setPrintEmptyPages(false); });
    auto skipping = usageView(sheet(QStringLiteral("PLTaskNameForDisclosure"), { task.get(), assignment.get() }));
    uint64_t kept = 0;
    for (const PLPrintPage& page : skipping->pages())
        kept += page.isEmpty() ? 0 : 1;
    EXPECT_EQ(skipping->pageCount(), kept);
    EXPECT_LT(skipping->pageCount(), view->pageCount());
    // Far fewer questions than rows × periods.
    EXPECT_LT(skipping->lastValueRequests(), 2u * 91u);
}

TEST_F(PrintUsageViewTest, GraphAreaGetsItsOwnPagesWhenItDoesNotFitUnderTheRows)
{
    config->setSummaryGraphAreaVisible(true);
    // One graph of 90 points fits under the two rows (60 on paper); six of 150 (600 on paper) do not.
    for (const int graphs : { 1, 6 }) {
        SCOPED_TRACE(graphs);
        for (const auto& old : config->summaryGraphs())
            config->removeSummaryGraph(old);
        for (int i = 0; i < graphs; ++i) {
            auto graph = config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 0);
            ASSERT_NE(graph, nullptr);
            graph->setResource(resource);
            graph->setLineHeight(graphs == 1 ? 90 : 150);
        }
        auto view = taskUsageView();
        ASSERT_FALSE(view->hadError());
        const size_t across = view->horizontalPageData().size();
        EXPECT_EQ(view->graphAreaHeight(), uint64_t(std::trunc(config->summaryGraphAreaHeight() / 1.5)));
        if (graphs == 1) {
            ASSERT_EQ(view->verticalPageData().size(), 1u);
            EXPECT_EQ(view->verticalPageData()[0].graphHeight, 60);
            // Pages under the rows stay timeline pages that may be empty.
            EXPECT_TRUE(view->pages().back().isEmpty());
        } else {
            ASSERT_EQ(view->verticalPageData().size(), 2u);
            EXPECT_EQ(view->verticalPageData()[1].tableHeight, 0);
            ASSERT_EQ(view->pages().size(), 2 * across);
            // One graph page per horizontal page, none of them skipped.
            for (size_t h = 0; h < across; ++h)
                EXPECT_FALSE(view->pages()[across + h].isEmpty());
        }
    }
}

TEST_F(PrintUsageViewTest, PagesDrawValuesShadingTodayLineAndDetailNames)
{
    config->setDrawsWorkfreeIndicator(true);
    config->setDrawsVerticalGridLines(false);
    config->setWorkfreeColor(PLColor::colorWithColor(QColor(255, 160, 0, 90)));
    config->setTodayColor(PLColor::colorWithColor(QColor(255, 0, 0)));
    quietly([&] { settings->setPrintTodayIndicator(true); });
    // A row whose usage colour is the view's background is not filled.
    const auto normal = project.styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    if (normal->usageDetailStyle() && normal->usageDetailStyle()->cellColor())
        config->setBackgroundColor(PLColor::colorWithColor(normal->usageDetailStyle()->cellColor()->color()));
    auto view = taskUsageView({ PLUsageDetailWork, PLUsageDetailCost });
    ASSERT_FALSE(view->hadError());
    const auto& pages = view->horizontalPageData();
    const QRectF r = view->contentRect();
    const double HH = view->tableHeaderHeight();
    const double I = view->scaledIndikatorWidth();

    const QImage image = usagePaintPage(*view, 0);
    const PLHorizontalPageDataItem& page = pages[0];
    const double C = page.timelineColumnWidth;
    const double left = r.x() + page.tableWidth + I;
    const PLRowInfo& row = view->entries()[0];
    const double rowTop = r.y() + HH - 0.5;
    const double rowHeight = double(row.printRowHeight) + 1;
    const double dh = view->detailRowHeightForRowHeight(rowHeight);
    const auto cell
        = [&](uint64_t column, int line) { return QRectF(left + double(column) * C, rowTop + line * (dh + 1), C, dh); };
    // Monday (column 0) has the work "8h" in its first line; Saturday (column 5) none.
    EXPECT_TRUE(usageHasDarkPixel(image, cell(0, 0).adjusted(1, 1, -1, -1)));
    EXPECT_FALSE(usageHasDarkPixel(image, cell(5, 0).adjusted(1, 1, -1, -1)));
    // Sunday (column 6) is shaded in the task's row.
    const QColor sunday = image.pixelColor(int(cell(6, 0).center().x()), int(cell(6, 0).center().y()));
    EXPECT_GT(sunday.red(), sunday.blue() + 30) << sunday.name().toStdString();
    // The today line at the left edge of Wednesday (column 2), from the bottom tier down through the rows: seen
    // left of the right-aligned value in the task's row, which is not filled.
    const QRectF today = view->todayIndicatorPath().boundingRect();
    EXPECT_NEAR(today.x(), left + 2 * C - 1, 1);
    EXPECT_GE(today.bottom(), rowTop + rowHeight);
    bool red = false;
    for (int dx = -2; dx <= 1; ++dx)
        red = red || usageIsRed(image.pixelColor(int(left + 2 * C) + dx, int(rowTop + 3)));
    EXPECT_TRUE(red);
    // The detail-name column on the first timeline page only: shaded, with the line captions.
    const QRectF names(r.x() + page.tableWidth + 1, rowTop + 1, I - 2, rowHeight - 2);
    EXPECT_NE(image.pixelColor(int(names.right() - 2), int(names.bottom() - 2)), QColor(Qt::white));
    EXPECT_TRUE(usageHasDarkPixel(image, names));
    const QImage later = usagePaintPage(*view, 2);
    const QRectF laterStart(r.x() + pages[2].tableWidth + 1, rowTop + 1, I - 2, rowHeight - 2);
    EXPECT_FALSE(usageHasDarkPixel(later, laterStart));
}

// A printed usage grid is the grid's own painting: a task row shows its hours as the grid shows them, also the
// row of a task the sheet marks blank (its resource was assigned on an empty row), which the printout left
// empty while the screen showed its values.
TEST_F(PrintUsageViewTest, TaskRowsShowTheirValuesAsTheGridDoes)
{
    task->setIsNull(true);
    auto geometry = sheet(QStringLiteral("PLTaskNameForDisclosure"), { task.get(), assignment.get() });
    geometry->rows[0].isEmpty = true;
    auto view = usageView(geometry);
    ASSERT_FALSE(view->hadError());
    const auto& page = view->horizontalPageData()[0];
    const QRectF r = view->contentRect();
    const double rowTop = r.y() + view->tableHeaderHeight();
    const double left = r.x() + page.tableWidth + view->scaledIndikatorWidth();
    const QImage image = usagePaintPage(*view, 0);
    for (uint64_t row = 0; row < 2; ++row) {
        const double top = rowTop + double(row) * (double(view->entries()[0].printRowHeight) + 1);
        const QRectF monday(
            left + 1, top + 1, page.timelineColumnWidth - 2, double(view->entries()[row].printRowHeight) - 2);
        EXPECT_TRUE(usageHasDarkPixel(image, monday)) << "row " << row;
    }
}

// The printed timescale speaks in the usage header's font at the print scale, as the grid's header does.
TEST_F(PrintUsageViewTest, TheTimescalePrintsInTheHeadersFontAtThePrintScale)
{
    quietly([&] { settings->setContentScaling(0.5); });
    auto view = taskUsageView();
    ASSERT_FALSE(view->hadError());
    EXPECT_DOUBLE_EQ(fontSize(view->headerFont()), fontSize(timelineHeaderFont(*config, 0.5)));
}

TEST_F(PrintUsageViewTest, ResourceGraphMarksFullUsageAndOverAllocationAtScreenProportions)
{
    config->setSummaryGraphAreaVisible(true);
    for (const auto& old : config->summaryGraphs())
        config->removeSummaryGraph(old);
    auto graph = config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 0);
    ASSERT_NE(graph, nullptr);
    graph->setLineHeight(150);
    resource->setMaxUnits(1);
    graph->setResource(resource);
    if (graph->values().isEmpty())
        graph->addNewValue();
    auto series = graph->values().front();
    series->setShowLabel(false);
    project.setEffectiveDates(timeline.rangeBegin(), timeline.rangeEnd());
    // A scale of one half must not shrink the graphs.
    quietly([&] { settings->setContentScaleType(PLPrintContentScaleType::Custom); });
    quietly([&] { settings->setContentScaling(0.5); });
    auto view = taskUsageView();
    ASSERT_FALSE(view->hadError());
    graph->peakUnits = 2;
    // Thursday (day 3) at 150 %, the next Monday (day 7) at 50 %, Friday (day 4) without work.
    std::vector<PLSummaryGraphDetailValue> slots;
    for (uint64_t i = 0; i < 91; ++i) {
        PLSummaryGraphDetailValue slot;
        slot.hasValue = true;
        slot.start = slot.finish = at(int64_t(i), 0);
        slot.sum = i == 3 ? 720 : i == 7 ? 240 : 0;
        slot.maximum = 480;
        slots.push_back(slot);
    }
    series->values() = slots;
    const size_t v = view->verticalPageData().size() - 1;
    const auto& vItem = view->verticalPageData()[v];
    const QImage image = usagePaintPage(*view, v * view->horizontalPageData().size());
    const PLHorizontalPageDataItem& page = view->horizontalPageData()[0];
    const QRectF r = view->contentRect();
    const double top = r.y() + vItem.tableHeight + (vItem.tableHeight <= 0 ? view->lastHeaderHeight() : 0);
    const double bottom = top + 100;
    const double left = r.x() + page.tableWidth + view->scaledIndikatorWidth();
    const double C = page.timelineColumnWidth;
    const auto column = [&](int i, double y) { return image.pixelColor(int(left + (i + 0.5) * C), int(y)); };
    // Peak units 2: the red full-usage line at half the bar area; 150 % red above it up to three quarters.
    EXPECT_TRUE(usageIsRed(column(10, bottom - 50))) << column(10, bottom - 50).name().toStdString();
    EXPECT_TRUE(usageIsRed(column(3, bottom - 62)));
    EXPECT_FALSE(usageIsRed(column(3, bottom - 25)));
    EXPECT_NE(column(3, bottom - 25), QColor(Qt::white));
    EXPECT_EQ(column(3, bottom - 80), QColor(Qt::white));
    EXPECT_NE(column(7, bottom - 12), QColor(Qt::white));
    EXPECT_EQ(column(7, bottom - 37), QColor(Qt::white));
    // A day without work draws nothing.
    EXPECT_EQ(column(4, bottom - 3), QColor(Qt::white));
}

namespace {

QString usagePdfTool(const QString& tool, const QStringList& arguments)
{
    return popplerToolOutput(tool, arguments);
}

} // namespace

TEST_F(PrintUsageViewTest, TaskAndResourceUsagePrintToPdf)
{
    PLLocalizedStringResetMissingKeys();
    struct Case
    {
        QString view;
        QString nameColumn;
        PLEntry* entry;
        QString name;
    };
    const Case cases[] = {
        { QStringLiteral("PLTaskUsage"), QStringLiteral("PLTaskNameForDisclosure"), task.get(),
            QStringLiteral("Build") },
        { QStringLiteral("PLResourceUsage"), QStringLiteral("PLResourceName"), resource.get(), QStringLiteral("Anna") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.toStdString());
        useConfig(c.view);
        auto view = usageView(sheet(c.nameColumn, { c.entry }, 35), { PLUsageDetailWork, PLUsageDetailCost });
        ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString pdf = folder.filePath(QStringLiteral("usage.pdf"));
        QString error;
        ASSERT_TRUE(writePrintPdf(*view, pdf, &error)) << error.toStdString();
        const QString info = usagePdfTool(QStringLiteral("pdfinfo"), { pdf });
        if (info.isNull())
            GTEST_SKIP() << "pdfinfo is missing";
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(view->pageCount()))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595")))) << info.toStdString();
        const QString first = usagePdfTool(QStringLiteral("pdftotext"),
            { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                QStringLiteral("-") });
        ASSERT_FALSE(first.isNull());
        const QString work = PLGridAssignmentColumns::detailUsageColumns().value(PLUsageDetailWork)->caption();
        EXPECT_TRUE(first.contains(work)) << first.toStdString();
        EXPECT_TRUE(first.contains(c.name)) << first.toStdString();
        // The value of a working day, as the entry writes it ("8h" in the project's work format).
        const QString eight = c.entry
                                  ->usageDetailValuesForDetails(
                                      { PLUsageDetailWork }, false, at(0, 0), at(1, 0), PLTimelineUnitType::Day)
                                  .value(PLUsageDetailWork)
                                  .toString();
        ASSERT_FALSE(eight.isEmpty());
        // The text tool drops the narrow space of the work format.
        QString compact = eight;
        compact.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(first.contains(compact)) << eight.toStdString();
        // The header's month and the first day's label.
        const QString month = config->formatTimelineValue(at(0, 0), 0, int64_t(config->timelineDisplayFormat(0)));
        const QString day = config->formatTimelineValue(at(0, 0), 0, int64_t(config->timelineDisplayFormat(2)));
        EXPECT_TRUE(first.contains(month)) << month.toStdString();
        EXPECT_TRUE(first.contains(day.trimmed())) << day.toStdString();
        EXPECT_FALSE(first.contains(QRegularExpression(QStringLiteral("PL[A-Z][A-Za-z]+")))) << first.toStdString();
    }
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty())
        << PLLocalizedStringMissingKeys().join(QLatin1Char(' ')).toStdString();
}

TEST_F(PrintUsageViewTest, WeeksStartOnTheLocalesWeekdayFromTheFirstLayout)
{
    PLLocaleDictionary locale = project.localeDictionary();
    locale.setWeekStartDay(3);
    project.setLocaleDictionary(locale);
    // Read when the view lays out, before any header is drawn, and kept by the view.
    auto view = taskUsageView();
    EXPECT_EQ(view->firstWeekday(), 3u);
    usagePaintPage(*view, 0);
    EXPECT_EQ(view->firstWeekday(), 3u);
    locale.setWeekStartDay(1);
    project.setLocaleDictionary(locale);
    auto monday = taskUsageView();
    EXPECT_EQ(monday->firstWeekday(), 1u);
    EXPECT_EQ(view->firstWeekday(), 3u);
}

TEST_F(PrintUsageViewTest, CustomRangeHidesValuesBeforeItsStartAndLimitsTheColumns)
{
    config->setTimelineRangeFromDate(at(2, 0), at(40, 0));
    config->setUseCustomTimelineRange(true);
    PLUsagePrintSource record = source();
    record.customRangeColumnCount = 20;
    auto view = std::make_unique<PLPrintUsageView>(
        &document, sheet(QStringLiteral("PLTaskNameForDisclosure"), { task.get(), assignment.get() }), record);
    view->setConfig(settings);
    ASSERT_FALSE(view->hadError());
    EXPECT_EQ(view->horizontalPageData().back().lastTimelineIndex, 19u);

    const QImage image = usagePaintPage(*view, 0);
    const PLHorizontalPageDataItem& page = view->horizontalPageData()[0];
    const QRectF r = view->contentRect();
    const double left = r.x() + page.tableWidth + view->scaledIndikatorWidth();
    const double C = page.timelineColumnWidth;
    const double top = r.y() + view->tableHeaderHeight() - 0.5;
    const double height = double(view->entries()[0].printRowHeight);
    const auto cell = [&](int column) { return QRectF(left + column * C + 1, top + 1, C - 2, height - 2); };
    // Monday and Tuesday lie before the range: their work is not shown; Wednesday's is.
    EXPECT_FALSE(usageHasDarkPixel(image, cell(0)));
    EXPECT_FALSE(usageHasDarkPixel(image, cell(1)));
    EXPECT_TRUE(usageHasDarkPixel(image, cell(2)));
}

// The screen's timescale runs on for a margin of columns after the project's last finish; the printout ends
// with the column that holds it, so that no empty week of columns follows the values.
TEST_F(PrintUsageViewTest, TheColumnsEndWithTheLastFinish)
{
    struct Case
    {
        const char* label;
        PLTimelineUnitType bottom;
        PLDateTime lastFinish;
        uint64_t lastColumn;
    };
    const PLTimelineUnitType day = PLTimelineUnitType::Day;
    const PLTimelineUnitType week = PLTimelineUnitType::Week;
    const Case cases[] = {
        { "the task's finish, Friday 14 March", day, task->finish(), 11 },
        { "a finish at midnight ends the day before", day, at(5, 0), 4 },
        { "no finish: every column", day, PLNoDate, 90 },
        { "a finish after the timescale: every column", day, at(200, 0), 90 },
        // Weeks from Monday 3 March: the second week holds the finish, and no empty week follows it.
        { "week columns: the week of Friday 14 March", week, task->finish(), 1 },
        { "week columns: a finish at Monday's midnight ends the week before", week, at(14, 0), 1 },
    };
    const PLTimelineSetup days = timeline.setup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PLTimelineSetup setup = days;
        if (c.bottom == week)
            setup.units = { PLTimelineUnitType::Quarter, PLTimelineUnitType::Month, PLTimelineUnitType::Week };
        timeline.setSetup(setup);
        PLUsagePrintSource record = source();
        record.lastFinish = c.lastFinish;
        auto view = std::make_unique<PLPrintUsageView>(
            &document, sheet(QStringLiteral("PLTaskNameForDisclosure"), { task.get(), assignment.get() }), record);
        view->setConfig(settings);
        ASSERT_FALSE(view->hadError());
        EXPECT_EQ(view->horizontalPageData().back().lastTimelineIndex, c.lastColumn);
        if (c.lastFinish == task->finish()) {
            // For a person to look at: the printout ends with the task's last day.
            QDir().mkpath(QStringLiteral(PLENKO_TEST_OUTPUT_DIR));
            QString error;
            EXPECT_TRUE(
                writePrintPdf(*view, QStringLiteral(PLENKO_TEST_OUTPUT_DIR "/usage-to-last-finish.pdf"), &error))
                << error.toStdString();
        }
    }
}

TEST_F(PrintUsageViewTest, MonthlyGraphOnDayColumnsStartsAtThePageEdgeAndMovesOnAtTheMonth)
{
    config->setSummaryGraphAreaVisible(true);
    for (const auto& old : config->summaryGraphs())
        config->removeSummaryGraph(old);
    auto graph = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
    ASSERT_NE(graph, nullptr);
    graph->setLineHeight(90);
    graph->setSummaryUnit(PLTimelineUnitType::Month);
    auto series = graph->values().isEmpty() ? graph->addNewValue() : graph->values().front();
    series->setDisplayType(PLSummaryDisplayType::Bar);
    series->setShowLabel(false);
    // The configuration's own range is the printed timescale's, as on screen.
    project.setEffectiveDates(timeline.rangeBegin(), timeline.rangeEnd());
    config->updateTimelineRange();
    // March holds twice April's work.
    std::vector<PLSummaryGraphDetailValue> slots;
    for (const auto& [month, work] : { std::pair { 3, 960.0 }, std::pair { 4, 480.0 }, std::pair { 5, 0.0 } }) {
        PLSummaryGraphDetailValue slot;
        slot.hasValue = true;
        slot.start = dateTimeFromYearMonthDay(2025, month, 1);
        slot.finish = addTimescaleUnits(slot.start, 1, PLTimelineUnitType::Month) - 1440;
        slot.sum = work;
        slots.push_back(slot);
        graph->addToExtremes(slot);
    }
    series->values() = slots;
    graph->settleExtremes();
    auto view = taskUsageView();
    ASSERT_FALSE(view->hadError());

    // The second timeline page begins inside March and holds the start of April.
    const PLDateTime april = dateTimeFromYearMonthDay(2025, 4, 1);
    size_t h = 0;
    ASSERT_NE(view->pageDataForStartDate(april, &h), nullptr);
    ASSERT_GT(h, view->usageStartPageIndex());
    const PLHorizontalPageDataItem& page = view->horizontalPageData()[h];
    ASSERT_LT(dateTimeFromYearMonthDay(2025, 3, 1), page.timelineRangeStart);
    const size_t v = view->verticalPageData().size() - 1;
    const uint64_t index = v * view->horizontalPageData().size() + h;
    const QImage image = usagePaintPage(*view, index);
    series->values().clear();
    const QImage blank = usagePaintPage(*view, index);
    series->values() = slots;

    const auto& vItem = view->verticalPageData()[v];
    const QRectF r = view->contentRect();
    const double top = r.y() + vItem.tableHeight + (vItem.tableHeight <= 0 ? view->lastHeaderHeight() : 0);
    const double bottom = top + 60;
    const double left = r.x() + page.tableWidth;
    const double aprilX = left + std::floor(page.unitWidth * double(april - page.timelineRangeStart));
    // The height of the graph's ink in a column, counted up from the strip's bottom.
    const auto inkHeight = [&](double x) {
        int count = 0;
        bool started = false;
        for (int y = int(bottom) - 1; y > int(top); --y) {
            const bool ink = image.pixelColor(int(x), y) != blank.pixelColor(int(x), y);
            if (ink) {
                started = true;
                ++count;
            } else if (started) {
                break;
            }
        }
        return count;
    };
    const int march = inkHeight(left + 2);
    EXPECT_GT(march, 6);
    EXPECT_EQ(inkHeight(aprilX - 4), march);
    EXPECT_NEAR(inkHeight(aprilX + 4), march / 2.0, 2);
}
