#include "SmallOutline.h"
#include "grid/ui/PLTableViewPartner.h"
#include "styles/PLBarStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/TaskSheetSetup.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

// Styles changed in place: the sheet beside a chart repaints both, lays out again only the rows whose style
// now asks for other heights, and ends with the rows a full reload would build.

namespace {

// A chart beside the sheet that counts the sheet's requests to draw its rows again.
class RestyleChartPartner : public PLTableViewPartner
{
public:
    // With a scale of 1 and heights handed back unchanged, the chart adds nothing to the sheet's
    // own layout, so differences between two snapshots come from the styles.
    void setScaleFactor(double) override { }
    double scaleFactor() const override { return 1; }
    double headerHeight() const override { return 40; }
    double scaledHeaderHeight() const override { return 40; }
    double scaledDefaultRowHeightForRowHeight(double rowHeight) override { return rowHeight; }
    void scrollEntryAtRowIntoView(uint64_t) override { }
    int64_t focusedRow() const override { return -1; }
    void tableRowHeightWillChange(PLRowInfo&, uint64_t) override { }
    double scaledRowHeightForRowHeight(double rowHeight, uint64_t) override { return rowHeight; }
    // Counted here and after a reload, because the sheet may reach the chart by either way; tests
    // compare this total and do not care which one was used.
    void tableRowHeightDidChange(uint64_t, uint64_t) override { ++redraws; }
    void tableRowHeightChangedFromHeight(uint64_t, uint64_t, double, uint64_t) override { }
    void tableViewSelectionMovedFromRect(const QRectF&, const QRectF&) override { }
    void updateSelectionPath() override { }
    bool needsSelectionPathUpdate() const override { return false; }
    void tableViewWillReloadDataWithCount(uint64_t) override { }
    void tableViewDidReloadData() override { ++redraws; }
    void tableDidProcessRowData(PLRowInfo&, uint64_t) override { }
    void tableViewDidUnselectAll() override { }
    void tableViewDraggingRectChanged(const QRectF&) override { }

    int redraws = 0;
};

class ReloadCountingSheet : public PLTasksView
{
public:
    explicit ReloadCountingSheet(PLDocumentInterface* document)
        : PLTasksView(document)
    {
        showEntryTableForTest(*this, *document);
    }
    // Overrides the virtual method, so reloads the sheet starts by itself are counted as well as
    // those the test asks for.
    void reloadData() override
    {
        ++reloads;
        PLTasksView::reloadData();
    }
    int reloads = 0;
};

// The layout values of one row. The defaulted comparison covers all of them, so two snapshots are
// equal only when heights and positions both match.
struct RestyledRow
{
    uint64_t rowHeight = 0;
    uint64_t scaledRowHeight = 0;
    uint64_t minRowHeight = 0;
    uint64_t rowOriginY = 0;
    bool operator==(const RestyledRow&) const = default;
};

// Copies the numbers out of the rows, so a snapshot stays as it was when the sheet builds its rows
// again.
std::vector<RestyledRow> restyledRows(const PLGridView& sheet)
{
    std::vector<RestyledRow> rows;
    for (const PLRowInfo& row : sheet.rowInfos())
        rows.push_back({ row.rowHeight, row.scaledRowHeight, row.minRowHeight, row.rowOriginY });
    return rows;
}

class TasksViewRestyle : public ::testing::Test
{
protected:
    // The chart is attached before the first reload, and the events are run so that leftover work
    // from the setup does not show up in a test's counts. Row 0 must be the summary task, as the
    // tests use row 0 for the summary style and row 1 for the normal one.
    void SetUp() override
    {
        sheet = std::make_unique<ReloadCountingSheet>(&document);
        sheet->resize(800, 400);
        sheet->setPartnerView(&partner);
        sheet->reloadData();
        QApplication::processEvents();
        ASSERT_EQ(sheet->entryAtIndex(0), outline.s.get());
        summary = sheet->rowInfos()[0].rowStyle;
        // The styles are compared as pointers. If the summary row shared the normal style,
        // changing one would change both kinds of row and the tests could not tell them apart.
        ASSERT_TRUE(summary && summary != normal()) << "the summary row has a style of its own";
    }
    // The sheet holds a pointer to the chart, so it is detached while both still exist.
    void TearDown() override { sheet->setPartnerView(nullptr); }

    PLStylePtr normal() const
    {
        return document.project()->styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    }
    /// The rows as a reload of every row builds them now, leaving the sheet as it was.
    std::vector<RestyledRow> rowsOfAFullReload()
    {
        // The forced reload goes through the counting override, so the count is saved and put
        // back; otherwise this check would look like a reload by the sheet.
        const int reloads = sheet->reloads;
        sheet->reloadData();
        sheet->reloads = reloads;
        return restyledRows(*sheet);
    }

    PLDocument document;
    SmallOutline outline { document, false };
    RestyleChartPartner partner;
    std::unique_ptr<ReloadCountingSheet> sheet;
    PLStylePtr summary;
};

} // namespace

TEST_F(TasksViewRestyle, AColourChangeOnlyRepaints)
{
    const PLColorPtr red = PLColor::colorWithColor(QColor(200, 30, 30));
    // The cases run on the same document and their colours stay in place, which is why each one
    // takes fresh snapshots and counts before it applies its change.
    const struct
    {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        { "bar colour of the summary style", [&] { summary->changeBarColor(red); } },
        { "text colour of the normal style", [&] { normal()->changeTextColor(red); } },
        { "cell colour of the summary rows", [&] { summary->cellStyle()->setCellColor(red); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const std::vector<RestyledRow> before = restyledRows(*sheet);
        const uint64_t height = sheet->rowsHeight();
        const int reloads = sheet->reloads;
        const int redraws = partner.redraws;
        c.apply();
        // The sheet answers a style change when events run, so the counters and the two pending
        // flags are meaningful only after this.
        QApplication::processEvents();
        EXPECT_EQ(sheet->reloads, reloads) << "no row is built again";
        EXPECT_FALSE(sheet->needsReload());
        EXPECT_FALSE(sheet->needsRestyle());
        EXPECT_GT(partner.redraws, redraws) << "the chart draws its bars in the new colours";
        EXPECT_EQ(restyledRows(*sheet), before);
        EXPECT_EQ(sheet->rowsHeight(), height);
        EXPECT_EQ(sheet->minViewSize().height(), double(height));
        // A reload gives the same rows, so skipping it for a colour loses nothing.
        EXPECT_EQ(rowsOfAFullReload(), before);
    }
}

TEST_F(TasksViewRestyle, AFontChangeLaysOutTheRowsOfItsStyleAsAReloadWould)
{
    const struct
    {
        const char* style;
        bool summaryStyle;
        // The normal style gives the empty rows and the default row height: only a reload computes those.
        bool reloads;
    } cases[] = {
        { "summary", true, false },
        { "normal", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const PLStylePtr style = c.summaryStyle ? summary : normal();
        // The other row is the control: it must keep its height while the styled one grows.
        const uint64_t styledRow = c.summaryStyle ? 0 : 1;
        const uint64_t otherRow = c.summaryStyle ? 1 : 0;
        const std::vector<RestyledRow> before = restyledRows(*sheet);
        const int reloads = sheet->reloads;
        const int redraws = partner.redraws;
        ASSERT_TRUE(style->cellStyle() && style->cellStyle()->font());
        // Qt reports a pixel size of -1 for a font set in points, so the size is tripled in the
        // unit the font uses: 12 pixels become 36, or 9 points become 27.
        QFont big = style->cellStyle()->font()->font();
        // The style's font may be sized in points or in pixels.
        if (big.pixelSize() > 0)
            big.setPixelSize(big.pixelSize() * 3);
        else
            big.setPointSizeF(big.pointSizeF() * 3);
        style->cellStyle()->setFont(PLFont::fontWithFont(big));
        QApplication::processEvents();
        // The summary case must get by without a reload, while the normal case takes exactly one,
        // however many rows it touches.
        EXPECT_EQ(sheet->reloads, reloads + (c.reloads ? 1 : 0));
        EXPECT_GT(partner.redraws, redraws);
        const std::vector<RestyledRow> after = restyledRows(*sheet);
        EXPECT_GT(after[styledRow].rowHeight, before[styledRow].rowHeight) << "the larger text grows its rows";
        EXPECT_EQ(after[otherRow].rowHeight, before[otherRow].rowHeight) << "rows of other styles keep theirs";
        // The total height ends one unit below the last row: a last row starting at 100 with a
        // height of 20 gives 121. A row that grew without moving the rows after it would break
        // this.
        EXPECT_EQ(sheet->rowsHeight(), after.back().rowOriginY + after.back().scaledRowHeight + 1);
        EXPECT_EQ(sheet->minViewSize().height(), double(sheet->rowsHeight()));
        // `after` was captured before this reload, so it is the sheet's own layout that is being
        // compared with the rebuilt one.
        EXPECT_EQ(after, rowsOfAFullReload());

        // Its undo brings the rows back as they were.
        document.undoManager()->undo();
        QApplication::processEvents();
        EXPECT_EQ(restyledRows(*sheet), before);
    }
}
