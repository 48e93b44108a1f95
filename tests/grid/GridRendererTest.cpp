#include "document/PLDocument.h"
#include "grid/PLGridRenderer.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestSheet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

/// A sheet of two named tasks, the first critical, with critical tasks indicated.
struct AttentionSheet
{
    PLDocument document;
    std::unique_ptr<TestSheet> sheet;

    AttentionSheet()
    {
        document.project()->createTasks(2, 0);
        const auto& tasks = document.project()->visibleTasks();
        for (const auto& task : tasks) {
            task->setIsNull(false);
            task->setName(QStringLiteral("WWWWWWWWWW"));
        }
        sheet = std::make_unique<TestSheet>(&document);
        sheet->displayConfig()->setIndicateCriticalTasks(true);
        tasks.at(0)->setCritical(true);
        tasks.at(1)->setCritical(false);
        sheet->reloadData();
    }

    QImage paint(const PLDrawContext& context) const
    {
        const QRectF area(0, 0, 400, double(sheet->rowInfos().at(2).rowOriginY));
        QImage image(area.size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        sheet->renderer().paintContent(painter, area, sheet->paintGeometry(), sheet->paintState(), context);
        return image;
    }

    /// Pixels of the row's band close to the colour.
    int pixelsNear(const QImage& image, uint64_t row, const QColor& color) const
    {
        const PLRowInfo& info = sheet->rowInfos().at(row);
        int count = 0;
        for (int y = int(info.rowOriginY); y < int(info.rowOriginY + info.scaledRowHeight) && y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (std::abs(pixel.red() - color.red()) < 60 && std::abs(pixel.green() - color.green()) < 60
                    && std::abs(pixel.blue() - color.blue()) < 60)
                    ++count;
            }
        }
        return count;
    }
};

} // namespace

// A critical task's texts take the attention colour through the cell's paint options: the style, shared by
// every row of its kind, is the same before and after the paint.
TEST(GridRenderer, AttentionRowsTakeTheirColourWithoutChangingTheSharedStyle)
{
    AttentionSheet s;
    const QColor attention = s.sheet->displayConfig()->attentionColor()->color();
    const auto& rows = s.sheet->rowInfos();
    ASSERT_EQ(rows.at(0).rowStyle, rows.at(1).rowStyle) << "both rows share one style";
    std::vector<const PLCellStyle*> styles;
    for (const auto& cell : s.sheet->dataCells())
        styles.push_back(rows.at(0).styleForCell(cell->identifier()).get());
    std::vector<QColor> colours;
    for (const PLCellStyle* style : styles)
        colours.push_back(style ? style->textAttributes().foregroundColor() : QColor());

    const QImage image = s.paint(PLDrawContext::screen());
    saveTestImage(image, QStringLiteral("grid-renderer-attention"));
    EXPECT_GT(s.pixelsNear(image, 0, attention), 10) << "the critical row's texts are in the attention colour";
    EXPECT_EQ(s.pixelsNear(image, 1, attention), 0) << "the other row keeps the style's colour";
    for (size_t i = 0; i < styles.size(); ++i) {
        if (!styles[i])
            continue;
        EXPECT_FALSE(styles[i]->useAttentionColor()) << i;
        EXPECT_EQ(styles[i]->textAttributes().foregroundColor(), colours[i]) << i;
    }

    // Without the indication, no row is painted in it.
    s.sheet->displayConfig()->setIndicateCriticalTasks(false);
    EXPECT_EQ(s.pixelsNear(s.paint(PLDrawContext::screen()), 0, attention), 0);
}

// One renderer for the screen and for paper: the same rectangle of a sheet, critical row included, painted for
// the screen and for a printed page has its texts, lines and marks in the same places.
TEST(GridRenderer, ScreenAndPaperPaintTheSameRectangle)
{
    AttentionSheet s;
    const QImage screen = s.paint(PLDrawContext::screen());
    const QImage paper = s.paint(PLDrawContext::paper());
    // Each cell's inside, and the grid line closing it; a printed name cell leaves out the disclosure room.
    std::vector<QRect> areas;
    const PLColumnLayout& columns = *s.sheet->paintGeometry().columns;
    for (uint64_t row = 0; row < 2; ++row) {
        const PLRowInfo& info = s.sheet->rowInfos().at(row);
        for (uint64_t column = 0; column < columns.count() && columns.x(column) < screen.width(); ++column) {
            const QRect cell(int(columns.x(column)) + 2, int(info.rowOriginY) + 2, int(columns.width(column)) - 4,
                int(info.scaledRowHeight) - 4);
            areas.push_back(cell);
            // A hairline on screen, half a point on paper: a pixel apart at most.
            areas.push_back(QRect(cell.right() + 1, cell.top(), 4, cell.height()));
        }
    }
    EXPECT_TRUE(sameInkInAreas(screen, Qt::white, paper, Qt::white, areas, QStringLiteral("grid-paired")));
    const QColor attention = s.sheet->displayConfig()->attentionColor()->color();
    EXPECT_GT(s.pixelsNear(paper, 0, attention), 10) << "the critical row keeps its attention colour on paper";
}

// The options of a data cell come from its row (entry value, style, flags) and the draw context (printing).
TEST(GridRenderer, CellOptionsComeFromTheRowAndTheDrawContext)
{
    AttentionSheet s;
    const PLGridRenderer& renderer = s.sheet->renderer();
    const PLRowInfo& row = s.sheet->rowInfos().at(0);
    for (const auto& cell : s.sheet->dataCells()) {
        const QString id = cell->identifier();
        const PLCellPaintOptions screen = renderer.cellOptions(*cell, row, 1.5, PLDrawContext::screen());
        EXPECT_EQ(screen.value, row.entry->valueForColumn(id)) << id.toStdString();
        EXPECT_EQ(screen.style, row.styleForCell(id).get()) << id.toStdString();
        EXPECT_EQ(screen.row, &row);
        EXPECT_EQ(screen.document, s.sheet->document());
        EXPECT_DOUBLE_EQ(screen.scaleFactor, 1.5);
        EXPECT_EQ(screen.minimumLineHeight, row.scaledMinimumRowHeight);
        EXPECT_FALSE(screen.printing);
        EXPECT_FALSE(screen.attentionTextColor.isValid());
        for (const PLDrawContext& context : { PLDrawContext::printPreview(), PLDrawContext::paper() })
            EXPECT_TRUE(renderer.cellOptions(*cell, row, 1, context).printing) << id.toStdString();
    }
    const PLRowInfo& empty = s.sheet->rowInfos().back();
    ASSERT_FALSE(s.sheet->dataCells().empty());
    const PLCellPaintOptions options
        = renderer.cellOptions(*s.sheet->dataCells().front(), empty, 1, PLDrawContext::screen());
    EXPECT_TRUE(options.empty);
    EXPECT_FALSE(options.value.isValid());
}
