/*
 * Checks the cell that shows a task's name in an outline, from its encoded value to a click in a
 * real sheet. One string carries the arrow, the level and the name; setObjectValue takes it apart,
 * and the level, the scale and the indent switch then decide where the arrow and the text lie.
 * Drawing and mouse tracking use the same places, so the value and the settings must be set before
 * a rectangle is asked for. The last test sends the click through the grid, where the sheet folds
 * the summary and reloads its rows.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLDisclosureTextGridCell.h"
#include "model/entries/PLOutlineName.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "platform/PLIndexSet.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "support/PixelChecks.h"
#include "support/TestSheet.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The same size as the image drawn below and starting at zero, so places in the cell are also
// pixels of the image.
const QRectF kOutlineCell(0, 0, 200, 20);

TEST(DisclosureTextGridCell, DecodesTheEncodedName)
{
    PLDisclosureTextGridCell cell;
    // After PL comes O for an open arrow, C for a closed one or N for none, then four digits
    // holding the level plus 1000, then the name. PLO1002Design is therefore an open row of level
    // 2 named Design. PLN1000 is the shortest value that is taken apart, with an empty name at
    // level 0.
    const struct
    {
        QString value;
        QString text;
        bool arrow;
        bool open;
        int64_t level;
    } cases[] = {
        { QStringLiteral("PLO1002Design"), QStringLiteral("Design"), true, true, 2 },
        { QStringLiteral("PLC1001Build"), QStringLiteral("Build"), true, false, 1 },
        { QStringLiteral("PLN1003Test"), QStringLiteral("Test"), false, false, 3 },
        { QStringLiteral("PLN1000"), QString(), false, false, 0 },
        // Six characters or fewer, or another prefix: plain text.
        { QStringLiteral("PLO100"), QStringLiteral("PLO100"), false, false, 0 },
        { QStringLiteral("XYZ1002Name"), QStringLiteral("XYZ1002Name"), false, false, 0 },
        // The deepest level the digits hold.
        { PLEncodedOutlineName(QLatin1Char('N'), 8999, QStringLiteral("Deep")), QStringLiteral("Deep"), false, false,
            8999 },
    };
    for (const auto& c : cases) {
        // One cell serves all rows, so the state left by the row before is cleared; the open state
        // of a row then comes from its own value.
        cell.setIsOpen(false);
        cell.setObjectValue(c.value);
        EXPECT_EQ(cell.stringValue(), c.text) << c.value.toStdString();
        EXPECT_EQ(cell.showDisclosureButton(), c.arrow) << c.value.toStdString();
        // A row without an arrow has no open or closed state worth checking.
        if (c.arrow) {
            EXPECT_EQ(cell.isOpen(), c.open) << c.value.toStdString();
        }
        EXPECT_EQ(cell.indentLevel(), c.level) << c.value.toStdString();
    }
    // A number is shown as it is.
    cell.setObjectValue(42);
    EXPECT_EQ(cell.stringValue(), QStringLiteral("42"));
    // The row before left the level at 8999, so this also shows that a plain value sets the level
    // back to 0.
    EXPECT_EQ(cell.indentLevel(), 0);
}

TEST(DisclosureTextGridCell, LevelsPastFourDigitsNeverEatTheName)
{
    // A level of 9000 or more (a damaged or foreign file) is written as the deepest one.
    const QString encoded = PLEncodedOutlineName(QLatin1Char('O'), 12345, QStringLiteral("2nd floor"));
    // The level is held to 8999, and 8999 plus 1000 gives 9999, the largest number of four digits.
    // The name begins with a digit on purpose: a fifth digit in the level, or reading one too
    // many, would change it.
    EXPECT_EQ(encoded, QStringLiteral("PLO99992nd floor"));
    PLDisclosureTextGridCell cell;
    cell.setObjectValue(encoded);
    EXPECT_EQ(cell.stringValue(), QStringLiteral("2nd floor"));
    EXPECT_EQ(cell.indentLevel(), 8999);
    // Levels below zero are held to 0 and written as 1000, which keeps the four digits at the
    // lower end too.
    EXPECT_EQ(PLEncodedOutlineName(QLatin1Char('N'), -1, QStringLiteral("x")), QStringLiteral("PLN1000x"));

    // A task of such a level gives the clamped value.
    PLDocument document;
    PLProject* project = document.project();
    project->createTasks(1, 0);
    PLTask* task = project->visibleTasks().at(0).get();
    task->setValue(QStringLiteral("9 lives"), QStringLiteral("PLTaskName"), false, false, {});
    // Without the limit 9500 would be written as 10500, and its last digit would end up in front
    // of the name.
    task->setOutlineLevel(9500);
    // The name is set under one column and read under another: this one gives it in the encoded
    // form that the cell expects.
    cell.setObjectValue(task->valueForColumn(QStringLiteral("PLTaskNameForDisclosure")));
    EXPECT_EQ(cell.stringValue(), QStringLiteral("9 lives"));
    EXPECT_EQ(cell.indentLevel(), 8999);
}

TEST(DisclosureTextGridCell, GeometryFollowsLevelScaleAndPrinting)
{
    // Places are counted from the cell's left edge. Each level indents by 10 points times the
    // scale and the arrow room is 14 times the scale, while the margins, 2 before the text and 1
    // before the arrow, are not scaled. Level 3 at scale 0.5 gives an indent of 15, so the arrow
    // lies at 1 + 15 = 16 and the text at 2 + 15 + 7 = 24. Printing drops the arrow room, which
    // leaves 2 + 15 = 17.
    const struct
    {
        const char* name;
        QString value;
        double scale;
        bool showIndent;
        bool printing;
        double textX;
        double arrowX;
        double arrowSide;
    } cases[] = {
        // 2 + floor(20 + 14) = 36; the arrow after the indent at 21.
        { "level 2", QStringLiteral("PLO1002Design"), 1, true, false, 36, 21, 13 },
        // The arrow room stays in rows without arrow, so names of one level line up.
        { "no arrow", QStringLiteral("PLN1000Name"), 1, true, false, 16, 1, 13 },
        { "indents hidden", QStringLiteral("PLO1002Design"), 1, false, false, 16, 1, 13 },
        // floor(15 + 7) = 22 before the base margin; the arrow is 6.5 points.
        { "scale 0.5", QStringLiteral("PLC1003Name"), 0.5, true, false, 24, 16, 6.5 },
        // Printing: the indent alone.
        { "printing", QStringLiteral("PLO1002Design"), 1, true, true, 22, 21, 13 },
        { "printing at 0.5", QStringLiteral("PLO1003Design"), 0.5, true, true, 17, 16, 6.5 },
    };
    for (const auto& c : cases) {
        PLDisclosureTextGridCell cell;
        cell.setScaleFactor(c.scale);
        cell.setShowIndent(c.showIndent);
        cell.setPrinting(c.printing);
        cell.setMinimumLineHeight(17);
        cell.setObjectValue(c.value);
        // The cell is moved by 10 and 5, so a rectangle that forgets the cell's origin fails; the
        // checks take the offset off again.
        const QRectF text = cell.textRectForCellRect(kOutlineCell.translated(10, 5));
        EXPECT_DOUBLE_EQ(text.x() - 10, c.textX) << c.name;
        // The right margin is 2 in each row, whatever the scale, the level or the printing.
        EXPECT_DOUBLE_EQ(text.right(), kOutlineCell.translated(10, 5).right() - 2) << c.name;
        const QRectF arrow = cell.buttonRectForCellRect(kOutlineCell.translated(10, 5));
        EXPECT_DOUBLE_EQ(arrow.x() - 10, c.arrowX) << c.name;
        EXPECT_DOUBLE_EQ(arrow.width(), c.arrowSide) << c.name;
        EXPECT_DOUBLE_EQ(arrow.height(), c.arrowSide) << c.name;
        // The first line is 17 high: an arrow of 13 starts 2 below the top and one of 6.5 starts
        // 5.25 below it. An arrow taller than the line would start at the top and not above it.
        EXPECT_DOUBLE_EQ(arrow.y() - 5, std::max(0.0, (17 - c.arrowSide) / 2))
            << c.name << ": centred in the first line";
        // The cell rectangle of the text rectangle starts where the cell does.
        EXPECT_DOUBLE_EQ(cell.cellRectForTextRect(text).x(), 10.0) << c.name;
    }
}

QImage drawnOutlineCell(const QString& value, const PLDrawContext& context)
{
    // The cell gets only a bare pointer, so the style is held here until the drawing is done.
    auto style = std::make_shared<PLCellStyle>();
    style->setFont(PLFont::fontWithFont(systemFontOfSize(11)));
    style->setFontColor(PLColor::colorWithColor(QColor(Qt::black)));
    PLDisclosureTextGridCell cell;
    cell.setCellStyle(style.get());
    // With this height the arrow starts 2 below the top, which the pixel areas in the drawing test
    // count on.
    cell.setMinimumLineHeight(17);
    cell.setObjectValue(value);
    QImage image(200, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the checks look for anything that differs from white.
    image.fill(Qt::white);
    QPainter painter(&image);
    cell.drawWithFrame(painter, kOutlineCell, context);
    return image;
}

TEST(DisclosureTextGridCell, DrawsTheArrowAfterTheIndentAndTheNameAfterIt)
{
    const QImage open = drawnOutlineCell(QStringLiteral("PLO1002Design"), PLDrawContext::screen());
    // The arrow square at 21 holds the arrow; the indent before it is empty.
    EXPECT_TRUE(areaHoldsDrawing(open, QRect(21, 2, 13, 13), Qt::white, 40, QStringLiteral("outline-open")));
    // Stops a pixel short of the arrow's square at 21.
    EXPECT_TRUE(areaIsFilledWith(open, QRect(0, 0, 20, 20), Qt::white, 10, QStringLiteral("outline-open")));
    // The name starts at 36.
    EXPECT_TRUE(areaIsFilledWith(open, QRect(34, 0, 2, 20), Qt::white, 10, QStringLiteral("outline-open")));
    EXPECT_TRUE(areaHoldsDrawing(open, QRect(36, 0, 40, 20), Qt::white, 60, QStringLiteral("outline-open")));

    // Down and right arrows differ.
    const QImage closed = drawnOutlineCell(QStringLiteral("PLC1002Design"), PLDrawContext::screen());
    // Compares the arrow squares alone, at the same place and with the same name and level, so
    // only the direction of the arrow can make them differ.
    EXPECT_NE(open.copy(21, 2, 13, 13), closed.copy(21, 2, 13, 13));

    // No arrow on a plain row, and none when printing.
    const QImage plain = drawnOutlineCell(QStringLiteral("PLN1002Design"), PLDrawContext::screen());
    // The arrow's room stays empty but is not given up: the area ends just before the name at 36.
    EXPECT_TRUE(areaIsFilledWith(plain, QRect(0, 0, 35, 20), Qt::white, 10, QStringLiteral("outline-plain")));
    // Only the drawing context says paper here; the cell's own printing switch is not set by the
    // helper. The name then starts at 2 + 20 = 22.
    const QImage printed = drawnOutlineCell(QStringLiteral("PLO1002Design"), PLDrawContext::paper());
    EXPECT_TRUE(areaIsFilledWith(printed, QRect(0, 0, 21, 20), Qt::white, 10, QStringLiteral("outline-printed")));
    EXPECT_TRUE(areaHoldsDrawing(printed, QRect(22, 0, 30, 20), Qt::white, 60, QStringLiteral("outline-printed")))
        << "the name follows the indent alone";
}

TEST(DisclosureTextGridCell, APressOnTheArrowClicksOnlyWhenReleasedOnIt)
{
    PLDisclosureTextGridCell cell;
    cell.setMinimumLineHeight(17);
    int clicks = 0;
    cell.setButtonClickHandler([&clicks] { ++clicks; });
    // At level 2 the arrow covers 21 to 34 across and 2 to 15 down, so this point is well inside
    // it.
    const QPointF onArrow(27, 8);
    // Being taken and being clicked are separate answers. A press on the arrow's place is taken
    // even in a row without an arrow, but gives no click. A press beside it, or in a disabled
    // cell, is not taken, and a release on the arrow afterwards must not click either.
    const struct
    {
        const char* name;
        QString value;
        bool enabled;
        QPointF press;
        QPointF release;
        bool taken;
        int clicks;
    } cases[] = {
        { "press and release on the arrow", QStringLiteral("PLO1002A"), true, onArrow, onArrow, true, 1 },
        { "released outside", QStringLiteral("PLO1002A"), true, onArrow, QPointF(80, 8), true, 0 },
        { "pressed beside the arrow", QStringLiteral("PLO1002A"), true, QPointF(60, 8), onArrow, false, 0 },
        { "row without arrow", QStringLiteral("PLN1002A"), true, onArrow, onArrow, true, 0 },
        { "disabled cell", QStringLiteral("PLC1002A"), false, onArrow, onArrow, false, 0 },
    };
    for (const auto& c : cases) {
        clicks = 0;
        cell.setIsEnabled(c.enabled);
        cell.setObjectValue(c.value);
        EXPECT_EQ(cell.trackMouse(c.press, kOutlineCell), c.taken) << c.name;
        // Sent also when the press was not taken, to show that a release alone does nothing.
        cell.mouseUp(c.release);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_FALSE(cell.isTrackingArrow()) << c.name;
    }
}

// A sheet that folds the summary whose arrow was clicked, as the task sheet does.
class FoldingSheet : public TestSheet
{
public:
    using TestSheet::TestSheet;
    void didClickInButtonOfCell(PLTextGridCell* cell, uint64_t row, uint64_t column) override
    {
        // Recorded before the entry is looked at, so each click counts, whether or not its row
        // holds a task.
        clicked.push_back({ row, column });
        EXPECT_TRUE(cell);
        PLTask* task = dynamic_cast<PLTask*>(entryAtIndex(row));
        if (!task)
            return;
        const PLIndexSet rows(row);
        if (task->isExpanded())
            document()->project()->collapseTasksAtRows(rows);
        else
            document()->project()->expandTasksAtRows(rows);
        // The rows have changed by the fold, and the sheet's entry count follows only after a
        // reload.
        reloadData();
    }
    std::vector<std::pair<uint64_t, uint64_t>> clicked;
};

TEST(DisclosureTextGridCell, TheArrowFoldsASummaryThroughTheGrid)
{
    PLDocument document;
    PLProject* project = document.project();
    project->createTasks(3, 0);
    for (int i = 0; i < 3; ++i)
        project->visibleTasks().at(i)->setValue(
            QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
    const PLIndexSet children { 1, 2 };
    // Indenting the second and third task makes the first their summary, so folding it takes the
    // sheet from three rows to one.
    project->indentTasksAtRows(children);
    FoldingSheet sheet(&document);
    sheet.resize(800, 300);
    sheet.reloadData();
    sheet.show();
    ASSERT_EQ(sheet.entryCount(), 3u);
    ASSERT_TRUE(dynamic_cast<PLTask*>(sheet.entryAtIndex(0))->summary());
    const uint64_t name = sheet.indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    ASSERT_NE(name, PLNotFound);
    auto* cell = dynamic_cast<PLDisclosureTextGridCell*>(sheet.dataCellAtIndex(name));
    ASSERT_TRUE(cell);
    // The grid gives the cell the configuration's indent switch.
    sheet.setShowIndents(false);
    // The switch reaches the column's cell through this update, which is why it is repeated after
    // each change.
    sheet.updateColumns();
    EXPECT_FALSE(cell->showIndent());
    sheet.setShowIndents(true);
    sheet.updateColumns();
    EXPECT_TRUE(cell->showIndent());

    sheet.selectCellAtRow(0, int64_t(name), false);
    // The arrow's place depends on the level in the value, so the cell must hold this row's value
    // before its rectangle is asked for.
    cell->setObjectValue(sheet.valueForCellAtRow(0, int64_t(name)));
    const QRectF arrow = cell->buttonRectForCellRect(sheet.rectForCellAtRow(0, name));
    // The rectangle is in the sheet's document coordinates, while mouse events need a point in the
    // widget.
    const QPoint arrowPoint = sheet.widgetPointFromDocument(arrow.center()).toPoint();

    // Released beside the arrow: nothing.
    QTest::mousePress(&sheet, Qt::LeftButton, Qt::NoModifier, arrowPoint);
    // The release is 60 to the right, outside the arrow, so the press is tracked and then dropped.
    QTest::mouseRelease(&sheet, Qt::LeftButton, Qt::NoModifier, arrowPoint + QPoint(60, 0));
    EXPECT_TRUE(sheet.clicked.empty());
    EXPECT_EQ(sheet.entryCount(), 3u);

    // Press and release on it: the summary folds, and unfolds on the next click.
    QTest::mousePress(&sheet, Qt::LeftButton, Qt::NoModifier, arrowPoint, 1000);
    EXPECT_TRUE(cell->isTrackingArrow());
    QTest::mouseRelease(&sheet, Qt::LeftButton, Qt::NoModifier, arrowPoint);
    ASSERT_EQ(sheet.clicked.size(), 1u);
    // The row and the column must be those of the clicked cell, as the sheet finds the task to
    // fold by its row.
    EXPECT_EQ(sheet.clicked[0], std::make_pair(uint64_t(0), name));
    EXPECT_EQ(sheet.entryCount(), 1u);
    // The arrow's point still holds, because the summary stays in the first row at the same level.
    // The wait of 1000 ms keeps this press from counting as the second half of a double click.
    QTest::mousePress(&sheet, Qt::LeftButton, Qt::NoModifier, arrowPoint, 1000);
    QTest::mouseRelease(&sheet, Qt::LeftButton, Qt::NoModifier, arrowPoint);
    EXPECT_EQ(sheet.clicked.size(), 2u);
    EXPECT_EQ(sheet.entryCount(), 3u);
}

} // namespace
