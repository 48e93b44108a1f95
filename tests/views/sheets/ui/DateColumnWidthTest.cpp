#include "ResourceSheetFixture.h"
#include "SmallOutline.h"
#include "foundation/PLDrawContext.h"
#include "grid/cells/PLCellPaintOptions.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/resources/PLResource.h"
#include "platform/PLCoding.h"
#include "styles/PLStyle.h"
#include "support/DefaultLocale.h"
#include "support/TaskSheetSetup.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

/// Dates whose texts are the widest a format writes: four-digit years (past the two-digit window), two-digit
/// days and months, every month name and the hours of both halves of the day.
QList<QDateTime> widestDates()
{
    QList<QDateTime> dates;
    for (int month = 1; month <= 12; ++month) {
        for (const int hour : { 0, 10, 12, 22, 23 })
            dates.append(QDateTime(QDate(2088, month, 28), QTime(hour, 58), QTimeZone::utc()));
    }
    return dates;
}

/// The date columns of the sheet whose texts are cut in the rows' fonts at the sheet's zoom, as the cell
/// paints them ("column: text in the style"); empty when every date shows whole.
QStringList cutDates(PLGridView& sheet)
{
    QStringList cut;
    for (uint64_t column = 0; column < sheet.columnCount(); ++column) {
        const auto* shown = dynamic_cast<PLDatePickerGridCell*>(sheet.dataCellAtIndex(column));
        if (!shown)
            continue;
        const QString identifier = shown->identifier();
        for (uint64_t row = 0; row < sheet.entryCount(); ++row) {
            const std::shared_ptr<PLCellStyle> style = sheet.styleForCellAtRow(row, column);
            PLDatePickerGridCell cell;
            cell.setCellStyle(style.get());
            cell.setScaleFactor(sheet.scaleFactor());
            const QFont font = cell.displayAttributes()->font;
            const double room = cell.textRectForCellRect(QRectF(0, 0, double(sheet.getColWidth(column)), 40)).width();
            for (const QDateTime& date : widestDates()) {
                const QString text = shown->dateFormatter().stringForObjectValue(date);
                if (QFontMetricsF(font).elidedText(text, Qt::ElideRight, room) != text) {
                    cut << QStringLiteral("%1: %2 in %3").arg(identifier, text, font.toString());
                    break;
                }
            }
        }
    }
    return cut;
}

struct DateFormatCase
{
    const char* locale;
    bool withTime;
};

const DateFormatCase kDateFormats[] = {
    { "en_US", true }, // 12/28/2088, 10:58 PM
    { "en_GB", true }, // 28/12/2088, 22:58
    { "de_DE", true }, // 28.12.2088, 22:58
    { "en_US", false }, // 12/28/2088
};

const double kZooms[] = { 1.0, 1.25, 1.5, 2.0 };

/// Shows the columns of the catalogue as the configuration's table, with or without the time of day; the
/// configuration's changes leave no undo step.
void showDateTable(PLDocumentInterface& document, PLGridViewDisplayConfig& config, const PLGridColumn& catalogue,
    const QString& table, std::initializer_list<const char*> identifiers, bool withTime)
{
    QList<PLColumnDescriptionPtr> columns;
    for (const char* identifier : identifiers) {
        const PLColumnDescriptionPtr column = catalogue.columnWithIdentifier(QString::fromLatin1(identifier));
        EXPECT_TRUE(column) << identifier;
        if (column)
            columns.append(column);
    }
    document.undoManager()->disableUndoRegistration();
    config.setShowsDatesWithTime(withTime);
    config.setColumns(columns, table);
    document.undoManager()->enableUndoRegistration();
}

/// The sheet at every zoom of the table shows its dates whole, and keeps the standard widths it shows wider.
void expectDatesWholeAtEveryZoom(PLGridView& sheet)
{
    ASSERT_GE(sheet.entryCount(), 1u);
    for (const double zoom : kZooms) {
        sheet.setScaleFactor(zoom);
        EXPECT_EQ(cutDates(sheet), QStringList()) << zoom;
    }
    // The file keeps the standard widths.
    for (const auto& header : sheet.headerCells())
        EXPECT_EQ(header->columnDescription()->width(), header->columnDescription()->standardWidth());
}

} // namespace

// A date column at its standard width shows the widest text of its format whole at every zoom, in the font
// of each row's style (a summary's bold one too), in the task and the resource sheet: four-digit years came with
// dates past 2045 and cut the time at 125 % ("10/12/2082, 0…").
TEST(DateColumnWidths, TheSheetsShowTheWidestDateWholeAtEveryZoom)
{
    for (const DateFormatCase& format : kDateFormats) {
        SCOPED_TRACE(format.locale);
        SCOPED_TRACE(format.withTime);
        const DefaultLocale locale(QLocale(QString::fromLatin1(format.locale)));
        {
            PLDocument document;
            PLProject& project = *document.project();
            SmallOutline outline { document, false };
            auto* config = dynamic_cast<PLGridViewDisplayConfig*>(project.currentConfig());
            ASSERT_TRUE(config);
            showDateTable(document, *config, *project.taskColumns(), QStringLiteral("TaskTableEntryColumns"),
                { "PLTaskNameForDisclosure", "PLTaskStart", "PLTaskFinish", "PLTaskBaseStart", "PLTaskActualFinish",
                    "PLTaskEarlyStart", "PLTaskLateFinish", "PLTaskDeadline", "PLTaskCustomColumnDate1" },
                format.withTime);
            PLTasksView sheet(&document);
            showEntryTableForTest(sheet, document);
            sheet.reloadData();
            ASSERT_EQ(sheet.columnCount(), 9u);
            ASSERT_TRUE(outline.s->summary());
            expectDatesWholeAtEveryZoom(sheet);
        }
        PLDocument document;
        PLProject& project = *document.project();
        appendResource(project, QStringLiteral("Crane"), PLResourceType::Work)->setIsNull(false);
        project.applyResourceFilter();
        auto config = std::dynamic_pointer_cast<PLGridViewDisplayConfig>(
            project.displayConfigForViewWithName(QStringLiteral("PLResourceSheet")));
        ASSERT_TRUE(config);
        showDateTable(document, *config, *project.resourceColumns(), QStringLiteral("ResourceTableEntryColumns"),
            { "PLResourceName", "PLResourceStart", "PLResourceFinish", "PLResourceBaseStart" }, format.withTime);
        ResourceTestSheet sheet(&document);
        ASSERT_EQ(sheet.columnCount(), 4u);
        expectDatesWholeAtEveryZoom(sheet);
    }
}

// The row that gains a style with a wider font (a task that becomes a summary) widens the date columns with
// it; a width the user gave stays as it is.
TEST(DateColumnWidths, AWiderRowStyleWidensTheColumnAndAUsersWidthStays)
{
    PLDocument document;
    PLProject& project = *document.project();
    const auto lone = appendTask(project, QStringLiteral("Lone"));
    const auto part = appendTask(project, QStringLiteral("Part"));
    rebuildProject(project);
    PLTasksView sheet(&document);
    showEntryTableForTest(sheet, document);
    sheet.reloadData();
    sheet.setScaleFactor(1.5);
    EXPECT_EQ(cutDates(sheet), QStringList());
    PLIndexSet rows;
    rows.add(1);
    project.indentTasksAtRows(rows);
    sheet.reloadData();
    ASSERT_TRUE(lone->summary());
    EXPECT_EQ(cutDates(sheet), QStringList());

    const uint64_t start = sheet.indexOfColumnWithIdentifier(QStringLiteral("PLTaskStart"));
    ASSERT_NE(start, PLNotFound);
    const PLColumnDescriptionPtr description = sheet.headerCells()[start]->columnDescription();
    description->setWidth(40);
    document.postNotification(
        QStringLiteral("PLColumnsDidChange"), { { PLColumnDescriptionKey, codingVariant(description) } });
    EXPECT_EQ(sheet.getColWidth(start), uint64_t(40 * 1.5));
}

// As painted: a date cell at its column's width draws the same pixels as in room to spare (no ellipsis, no
// cut time) in the summary's bold font at 125 %.
TEST(DateColumnWidths, TheCellPaintsTheWholeDateAtTheColumnsWidth)
{
    PLDocument document;
    SmallOutline outline { document, false };
    PLTasksView sheet(&document);
    showEntryTableForTest(sheet, document);
    sheet.reloadData();
    sheet.setScaleFactor(1.25);
    const uint64_t finish = sheet.indexOfColumnWithIdentifier(QStringLiteral("PLTaskFinish"));
    ASSERT_NE(finish, PLNotFound);
    const auto* shown = dynamic_cast<PLDatePickerGridCell*>(sheet.dataCellAtIndex(finish));
    ASSERT_TRUE(shown);
    const double width = double(sheet.getColWidth(finish));
    const auto paint = [&](double cellWidth) {
        PLDatePickerGridCell cell;
        cell.setShowsTime(shown->showsTime());
        PLCellPaintOptions options;
        options.document = &document;
        options.style = sheet.styleForCellAtRow(0, finish).get();
        options.scaleFactor = 1.25;
        options.value = QDateTime(QDate(2088, 12, 28), QTime(23, 58), QTimeZone::utc());
        cell.setPaintOptions(options);
        QImage image(int(width) + 200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        cell.drawWithFrame(painter, QRectF(0, 0, cellWidth, 40), PLDrawContext());
        painter.end();
        return image.copy(0, 0, int(width), 40);
    };
    ASSERT_TRUE(outline.s->summary());
    EXPECT_EQ(paint(width), paint(width + 200));
}
