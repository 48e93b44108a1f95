/*
 * Exercises a combo box cell for a grid together with the layout and screen placement of its
 * drop-down list, and the factory that makes cells by class name. Fakes stand in for the editor,
 * the surrounding view and the list, so a test changes the editor state, calls the cell's hooks
 * and reads the result back from the fakes. In a lookup cell the value is the index of an item,
 * otherwise it is the text itself, and this difference runs through completion, acceptance and
 * selection. Openings of the list can be delayed by timers, so those tests wait for the due time
 * before they count openings.
 */
#include "controls/PLPopUpPlacement.h"
#include "grid/cells/CellPopUpFakes.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/PLComboPopUpLayout.h"
#include "grid/cells/PLGridCellFactory.h"
#include "platform/PLIndexSet.h"
#include "styles/PLCellStyle.h"
#include "support/LogCapture.h"
#include "support/NotificationRecorder.h"
#include "support/PixelChecks.h"
#include "support/Waiting.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The order matters because the tests use the positions 0, 1 and 2 as lookup values. "Flat" and
// "Front loaded" share their first letter, so it takes a second letter to tell them apart.
const QStringList kContours { QStringLiteral("Flat"), QStringLiteral("Back loaded"), QStringLiteral("Front loaded") };

/// A combo cell with the three contour items, completing, in the given modes.
std::unique_ptr<PLComboBoxGridCell> contourCell(bool lookup, bool onlyListEntries = false)
{
    // Items go in before the mode is set, and no item is selected here. Tests that need a
    // selection make it themselves.
    auto cell = std::make_unique<PLComboBoxGridCell>();
    for (const QString& item : kContours)
        cell->addItemWithObjectValue(item);
    cell->setCompletes(true);
    cell->setIsLookupCombo(lookup);
    cell->setAcceptsOnlyListEntries(onlyListEntries);
    return cell;
}

/// Types `typed` into the editor as one keystroke at the end: the selection moves, then the text changed.
void typeAtEnd(PLComboBoxGridCell& cell, FakeCellControlView& view, const QString& typed)
{
    // A reference, not a copy: a completion the cell writes into the editor must be visible to the
    // test afterwards.
    PlainCellEditor& editor = view.editor;
    // The selection is saved before the edit because the cell is told the old one. With "Back
    // loaded" and { 1, 10 } selected, typing "a" would replace the ten selected characters and
    // leave "Ba" with the caret at 2.
    const PLTextRange old = editor.selection;
    editor.text.replace(old.location, old.length, typed);
    editor.selection = { old.location + typed.size(), 0 };
    // Both calls are needed, in this order. The old selection is what shows whether the keystroke
    // was made at the end of the text, so it has to reach the cell before the text change that may
    // start a completion.
    cell.textViewDidChangeSelection(old);
    cell.textDidChange();
}

/// A data source with two items that differ in case.
class TwoItemSource : public PLComboBoxGridCellDataSource
{
public:
    int64_t numberOfItemsInComboBoxCell(PLComboBoxGridCell*) override { return items.size(); }
    QVariant comboBoxCellObjectValueForItemAtIndex(PLComboBoxGridCell*, int64_t index) override
    {
        // An index outside the list gives an invalid QVariant instead of reading past the end of
        // the items.
        return index >= 0 && index < items.size() ? QVariant(items.at(index)) : QVariant();
    }
    // Both items begin with the same two letters apart from case, so a prefix search that ignored
    // case would stop at "Alpha" for "al" as well.
    QStringList items { QStringLiteral("Alpha"), QStringLiteral("alpine") };
};

// Covers completion against the cell's own items, which ignores case. A completion also selects
// the item it found, and a text that matches nothing drops the selection.
TEST(ComboBoxGridCell, CompletesTypedTextAgainstTheItems)
{
    ComboPopUpScope popUps;
    const struct
    {
        const char* typed;
        const char* completed;
        int64_t selected;
    } cases[] = {
        { "b", "Back loaded", 1 }, // ignoring case, with the item's own capitals
        { "FRO", "Front loaded", 2 },
        { "fx", "fx", -1 }, // nothing matches: the selection goes
        { "", "", -1 }, // the empty text is a prefix of no item
        { "Back loaded and more", "Back loaded and more", -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto cell = contourCell(true);
        // Starting from a selected item makes the -1 cases meaningful: they show that the
        // selection was removed, not that there never was one.
        cell->selectItemAtIndex(0);
        EXPECT_EQ(cell->completedString(QString::fromUtf8(c.typed)).value(), QString::fromUtf8(c.completed));
        EXPECT_EQ(cell->indexOfSelectedItem(), c.selected);
    }
    // A text equal to an item apart from case completes nothing and keeps the selection.
    auto cell = contourCell(true);
    // The selected item is deliberately not the one that matches. "flat" equals item 0, yet the
    // selection must stay at 2, so an equal text neither moves nor clears it.
    cell->selectItemAtIndex(2);
    EXPECT_EQ(cell->completedString(QStringLiteral("flat")).value(), QStringLiteral("flat"));
    EXPECT_EQ(cell->indexOfSelectedItem(), 2);
    // No string in gives no string out, which is different from the empty text in the table above.
    EXPECT_FALSE(cell->completedString(std::nullopt).has_value());
}

// With a data source the comparison respects case, unlike the cell's own items: "Al" finds
// "Alpha", "al" finds "alpine", and "ALPHA" is refused.
TEST(ComboBoxGridCell, DataSourceCompletionAndAcceptanceAreExact)
{
    TwoItemSource source;
    PLComboBoxGridCell cell;
    cell.setUsesDataSource(true);
    cell.setDataSource(&source);
    EXPECT_EQ(cell.numberOfItems(), 2);
    EXPECT_EQ(cell.completedString(QStringLiteral("Al")).value(), QStringLiteral("Alpha"));
    EXPECT_EQ(cell.completedString(QStringLiteral("al")).value(), QStringLiteral("alpine"));
    QVariant value;
    EXPECT_TRUE(cell.isEntryAcceptable(QStringLiteral("alpine"), &value, nullptr));
    EXPECT_EQ(value, QVariant(QStringLiteral("alpine")));
    EXPECT_FALSE(cell.isEntryAcceptable(QStringLiteral("ALPHA"), &value, nullptr));

    // Without a source every query answers nothing and says so in the log.
    LogCapture log;
    // The cell still is in data source mode here, so it has nothing to ask. The log capture is
    // created before this point so that it catches the messages of the queries below.
    cell.setDataSource(nullptr);
    EXPECT_EQ(cell.numberOfItems(), 0);
    EXPECT_FALSE(cell.isEntryAcceptable(QStringLiteral("Alpha"), &value, nullptr));
    EXPECT_GE(log.count(QStringLiteral("No data source currently specified")), 1);
}

TEST(ComboBoxGridCell, TypingCompletesOnlyWhenCharactersAreAddedAtTheEnd)
{
    ComboPopUpScope popUps;
    FakeCellControlView view;
    view.editing = true;
    auto cell = contourCell(true);
    // Starting the edit ties the cell to the view, whose editor the completion then writes to. The
    // last argument is false, so the edit does not ask for the list.
    cell->editWithFrame(view.focused, &view, false);

    typeAtEnd(*cell, view, QStringLiteral("b"));
    EXPECT_EQ(view.editor.text, QStringLiteral("Back loaded"));
    // One character was typed and "Back loaded" has 11, so the completed tail starts at 1 and is
    // 10 long. As it is selected, the next keystroke replaces it.
    EXPECT_EQ(view.editor.selection, (PLTextRange { 1, 10 }));
    EXPECT_EQ(cell->indexOfSelectedItem(), 1);

    // Backspace removes the selected tail: the old selection reaches the end, nothing is completed again.
    const PLTextRange old = view.editor.selection;
    // The deletion is played by hand because typeAtEnd only inserts. The old selection { 1, 10 }
    // ends at 11, the end of the former text, and the new text is just the part in front of it.
    // Completing here would bring the deleted tail straight back.
    view.editor.text = QStringLiteral("B");
    view.editor.selection = { 1, 0 };
    cell->textViewDidChangeSelection(old);
    cell->textDidChange();
    EXPECT_EQ(view.editor.text, QStringLiteral("B"));

    // Replacing the text by one that matches nothing clears the selection and keeps the text.
    view.editor.text.clear();
    // The selection must be reset with the text, since typeAtEnd inserts at its location and a
    // leftover position would lie beyond the empty text.
    view.editor.selection = {};
    typeAtEnd(*cell, view, QStringLiteral("fx"));
    EXPECT_EQ(view.editor.text, QStringLiteral("fx"));
    EXPECT_EQ(cell->indexOfSelectedItem(), -1);

    // Typing in the middle completes nothing.
    view.editor.text = QStringLiteral("ac");
    // The caret stands between the two letters. After the insertion it is at 2 while the text has
    // 3 characters, so the keystroke did not end the text.
    view.editor.selection = { 1, 0 };
    typeAtEnd(*cell, view, QStringLiteral("b"));
    EXPECT_EQ(view.editor.text, QStringLiteral("abc"));
}

// A lookup cell turns the text into an item's index, a cell limited to list entries returns the
// item's own spelling, and a free cell returns the text as typed. The first two ignore case but
// need the whole text to match: "Flatter" is refused although it begins with "Flat".
TEST(ComboBoxGridCell, TheThreeAcceptanceModes)
{
    ComboPopUpScope popUps;
    const struct
    {
        const char* mode;
        bool lookup;
        bool onlyList;
        const char* text;
        bool accepted;
        QVariant value;
    } cases[] = {
        { "lookup", true, false, "back LOADED", true, QVariant(qlonglong(1)) },
        { "lookup", true, false, "flat", true, QVariant(qlonglong(0)) },
        { "lookup", true, false, "", false, QVariant() }, // an enumeration is not cleared by deleting its text
        { "lookup", true, false, "Flatter", false, QVariant() },
        { "list entries", false, true, "flat", true, QVariant(QStringLiteral("Flat")) },
        { "list entries", false, true, "Steep", false, QVariant() },
        { "free text", false, false, "Steep", true, QVariant(QStringLiteral("Steep")) },
        { "free text", false, false, "", true, QVariant(QLatin1String("")) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " / " + c.text);
        auto cell = contourCell(c.lookup, c.onlyList);
        // A marker value shows whether a refusal left the output argument alone. Callers may
        // therefore keep an earlier value in it.
        QVariant value = QStringLiteral("untouched");
        QString message;
        EXPECT_EQ(cell->isEntryAcceptable(QString::fromUtf8(c.text), &value, &message), c.accepted);
        EXPECT_TRUE(message.isEmpty()); // a refusal says nothing
        if (c.accepted)
            EXPECT_EQ(value, c.value);
        else
            EXPECT_EQ(value, QVariant(QStringLiteral("untouched")));
    }
}

TEST(ComboBoxGridCell, LookupValuesAreIndexesShownAsTheirItems)
{
    auto cell = contourCell(true);
    // The value is given as a 64-bit integer, the type in which the cell also hands the index
    // back.
    cell->setObjectValue(qlonglong(1));
    EXPECT_EQ(cell->stringValue(), QStringLiteral("Back loaded"));
    EXPECT_EQ(cell->objectValue(), QVariant(qlonglong(1)));
    // An index outside the list shows nothing and comes back unchanged.
    cell->setObjectValue(qlonglong(7));
    EXPECT_EQ(cell->stringValue(), QString());
    EXPECT_EQ(cell->objectValue(), QVariant(qlonglong(7)));
    // No value must stay no value. If it were read as the number 0, an empty cell would show
    // "Flat".
    cell->setObjectValue(QVariant());
    EXPECT_FALSE(cell->objectValue().isValid());
    // The grid edits a copy: it keeps the items and the mode.
    cell->setObjectValue(qlonglong(2));
    const auto copy = cell->copy();
    EXPECT_EQ(copy->stringValue(), QStringLiteral("Front loaded"));
    EXPECT_EQ(copy->objectValue(), QVariant(qlonglong(2)));
}

TEST(ComboBoxGridCell, ItemHeightAndVisibleCountOnlyGrow)
{
    PLComboBoxGridCell cell;
    // The rows run in order on one cell. Heights 12 and 14 both give 16, but 14.5 is taken as it
    // is, even though it is smaller than the 16 before it. The limit is therefore a fixed one
    // between 14 and 14.5 and not the current height.
    const struct
    {
        double height;
        double expected;
    } heights[] = { { 12, 16 }, { 14, 16 }, { 14.5, 14.5 }, { 20, 20 } };
    for (const auto& c : heights) {
        cell.setItemHeight(c.height);
        EXPECT_EQ(cell.itemHeight(), c.expected) << c.height;
    }
    // Here the earlier rows do matter: after 12 has been accepted, a request for 3 leaves 12 in
    // place and does not return to 10.
    const struct
    {
        int64_t count;
        int64_t expected;
    } counts[] = { { 5, 10 }, { 10, 10 }, { 12, 12 }, { 3, 12 } };
    for (const auto& c : counts) {
        cell.setNumberOfVisibleItems(c.count);
        EXPECT_EQ(cell.numberOfVisibleItems(), c.expected) << c.count;
    }
}

TEST(ComboBoxGridCell, SelectionRequestsOutsideTheListAreIgnored)
{
    ComboPopUpScope popUps;
    FakeCellControlView view;
    auto cell = contourCell(false);
    cell->setControlView(&view);
    // The recorder listens for the view as the sender, so the cell needs its control view before
    // the first selection.
    NotificationRecorder changes(PLComboBoxSelectionDidChange, &view);
    // Valid indexes are 0 to 2. The three requests cover the negative side, the first index past
    // the end and one far beyond it.
    for (int64_t index : { -1, 3, 99 })
        cell->selectItemAtIndex(index);
    EXPECT_EQ(cell->indexOfSelectedItem(), -1);
    cell->selectItemAtIndex(1);
    // Selecting the same item again is no change, so the recorder must still count a single
    // notification.
    cell->selectItemAtIndex(1);
    EXPECT_EQ(cell->indexOfSelectedItem(), 1);
    EXPECT_EQ(changes.count(), 1);
    // Removing the selection from an item that is not selected does nothing. Only the next call,
    // for item 1, clears the selection and sends the second notification.
    cell->deselectItemAtIndex(0);
    EXPECT_EQ(cell->indexOfSelectedItem(), 1);
    cell->deselectItemAtIndex(1);
    EXPECT_EQ(cell->indexOfSelectedItem(), -1);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(cell->itemObjectValueAtIndex(3).isValid());
    // The search for an object value is exact, in contrast to completion: another capital is
    // enough to get PLNotFound.
    EXPECT_EQ(cell->indexOfItemWithObjectValue(QStringLiteral("Back loaded")), 1u);
    EXPECT_EQ(cell->indexOfItemWithObjectValue(QStringLiteral("back loaded")), PLNotFound);
}

TEST(ComboBoxGridCell, GeometryGivesTheButtonSideExceptWhenPrinting)
{
    PLComboBoxGridCell cell;
    const QRectF frame(10, 20, 100, 18);
    // Of the 100 points of width, 4 are lost to the margins, which leaves 96. The button takes 13
    // more, half of that at scale 0.5, but still 13 at scale 2. In print the button's room goes
    // back to the text.
    const struct
    {
        double scale;
        bool printing;
        double textWidth;
    } cases[] = { { 1.0, false, 96 - 13 }, { 2.0, false, 96 - 13 }, { 0.5, false, 96 - 6.5 }, { 1.0, true, 96 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        cell.setScaleFactor(c.scale);
        cell.setPrinting(c.printing);
        const QRectF text = cell.textRectForCellRect(frame);
        EXPECT_DOUBLE_EQ(text.width(), c.textWidth);
        EXPECT_EQ(cell.textCellRect(), text);
        // The two conversions must undo each other in width, or the frame would change size each
        // time it is worked out from the text rectangle.
        EXPECT_DOUBLE_EQ(cell.cellRectForTextRect(text).width(), frame.width());
    }
}

// Focus, editability and a screen target are all needed for the arrow. Each of the last three rows
// takes away one of them, so a failure names the condition that was missed.
TEST(ComboBoxGridCell, OnlyTheFocusedEditableCellDrawsItsArrow)
{
    const QRectF frame(0, 0, 120, 18);
    const struct
    {
        const char* name;
        bool focused;
        bool editable;
        PLDrawTarget target;
        bool arrow;
    } cases[] = {
        { "focused", true, true, PLDrawTarget::Screen, true },
        { "not focused", false, true, PLDrawTarget::Screen, false },
        { "read-only", true, false, PLDrawTarget::Screen, false },
        { "printed", true, true, PLDrawTarget::Paper, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PLCellStyle style;
        PLComboBoxGridCell cell;
        cell.setCellStyle(&style);
        cell.setFocused(c.focused);
        cell.setIsEditable(c.editable);
        QImage image(120, 18, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PLDrawContext context;
            context.target = c.target;
            cell.drawWithFrame(painter, frame, context);
        }
        // Rounded outwards to whole pixels, so that the area checked covers the button's edges
        // too.
        const QRect button = cell.buttonRectForCellRect(frame).toAlignedRect();
        const QString name = QStringLiteral("combo-arrow-") + QString::fromUtf8(c.name);
        if (c.arrow)
            EXPECT_TRUE(areaHoldsDrawing(image, button, Qt::white, 40, name));
        else
            EXPECT_TRUE(areaIsFilledWith(image, button, Qt::white, 0, name));
    }
}

TEST(ComboBoxGridCell, PopUpListSize)
{
    // Each row takes the item height plus 2, and the number of rows is the smaller of items and
    // visible items. So 3 items give 3 * (16 + 2) = 54, and 25 items with 10 visible give 180. An
    // empty list has a fixed height of 100.
    const struct
    {
        int64_t items;
        int64_t visible;
        double itemHeight;
        double height;
    } cases[] = {
        { 0, 10, 16, 100 }, // an empty list
        { 1, 10, 16, 18 },
        { 3, 10, 16, 54 },
        { 10, 10, 16, 180 },
        { 25, 10, 16, 180 },
        { 12, 12, 16, 216 },
        { 3, 10, 20, 66 },
    };
    for (const auto& c : cases) {
        PLComboPopUpLayout layout;
        layout.numberOfItems = c.items;
        layout.numberOfVisibleItems = c.visible;
        layout.itemHeight = c.itemHeight;
        layout.textWidth = 80;
        EXPECT_DOUBLE_EQ(layout.size().height(), c.height) << c.items << " items, " << c.visible << " visible";
    }
    // Width: the text rectangle's, or the widest item + 10, plus the scroller when the cell has one.
    PLComboPopUpLayout layout;
    layout.numberOfItems = 2;
    layout.textWidth = 100;
    layout.scrollerWidth = 15;
    // The widest item needs 60 + 10 = 70, less than the text's 100, so the text decides: 100 + 15
    // = 115. With an item of 150 the item decides: 160 + 15 = 175, or 160 without the scroller.
    layout.itemTextWidths = { 40, 60 };
    EXPECT_DOUBLE_EQ(layout.size().width(), 115);
    layout.itemTextWidths = { 40, 150 };
    EXPECT_DOUBLE_EQ(layout.size().width(), 175);
    layout.hasVerticalScroller = false;
    EXPECT_DOUBLE_EQ(layout.size().width(), 160);
}

TEST(PopUpPlacement, BelowTheLineAboveNearTheBottomBelowAgainWhenTooTall)
{
    // A screen from y 0 to 800; the text line from 300 to 316.
    const struct
    {
        const char* name;
        double lineTop;
        double height;
        bool flipsOnTheLine; // the combo list: it flips to end 1 point above the line's bottom
        double expectedY;
    } cases[] = {
        { "room below", 300, 180, false, 317 },
        { "just fits below", 603, 180, false, 620 }, // 620 + 180 = 800
        { "bottom: calendar above the line", 700, 166, false, 700 - 1 - 166 },
        { "bottom: list above the anchor", 700, 180, true, 716 - 1 - 180 },
        { "too tall both ways: stays below", 400, 500, false, 417 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double lineBottom = c.lineTop + 16;
        // The last member is the edge from which the window flips upwards. The calendar uses the
        // line's top, and the list uses its bottom.
        const PLPopUpPlacement::Anchor anchor { 40, lineBottom, c.flipsOnTheLine ? lineBottom : c.lineTop };
        const QPointF origin = PLPopUpPlacement::origin(anchor, QSizeF(200, c.height), 0, 800);
        EXPECT_DOUBLE_EQ(origin.x(), 40);
        EXPECT_DOUBLE_EQ(origin.y(), c.expectedY);
    }
    // A screen that does not start at 0 (a second monitor above the first).
    const PLPopUpPlacement::Anchor high { 0, -50, -66 };
    EXPECT_DOUBLE_EQ(PLPopUpPlacement::origin(high, QSizeF(100, 100), -1000, 0).y(), -66 - 1 - 100);
}

TEST(ComboBoxGridCell, OpeningsAreDelayedAndThereIsOneListAtATime)
{
    ComboPopUpScope popUps;
    FakeCellControlView view;
    view.editing = true;
    auto cell = contourCell(false);
    // With an empty name the recorder takes in both the opening and the dismissal notice from this
    // view.
    NotificationRecorder notes(QString(), &view);

    // An edit started by the button opens the list 0.2 s later.
    cell->editWithFrame(view.focused, &view, true);
    EXPECT_EQ(popUps.popUp.openings, 0);
    EXPECT_TRUE(cell->popUpIsScheduled());
    ASSERT_TRUE(waitForTimersDueWithin(PLComboBoxGridCell::kEditPopUpDelay, "the list's delayed opening"));
    EXPECT_EQ(popUps.popUp.openings, 1);
    EXPECT_EQ(cell->popup(), &popUps.popUp);
    ASSERT_EQ(notes.count(), 1);
    EXPECT_EQ(notes.notifications.at(0).name, PLComboBoxWillPopUp);

    // Typing while the list is open schedules nothing.
    typeAtEnd(*cell, view, QStringLiteral("f"));
    EXPECT_FALSE(cell->popUpIsScheduled());
    popUps.popUp.close(true);
    EXPECT_EQ(cell->popup(), nullptr);
    // Closing the list must not reach the view as an event of its own.
    EXPECT_EQ(view.events, QStringList());
    ASSERT_EQ(notes.count(PLComboBoxWillDismiss), 1);

    // An opening scheduled by typing that falls due while the list was opened meanwhile is dropped.
    view.editor = {};
    typeAtEnd(*cell, view, QStringLiteral("b"));
    EXPECT_TRUE(cell->popUpIsScheduled());
    // Opens the list directly while the typing timer is still running. The count is 2 now and must
    // still be 2 after the wait, so the timer has to look at the state when it falls due.
    cell->popUp();
    EXPECT_EQ(popUps.popUp.openings, 2);
    ASSERT_TRUE(waitForTimersDueWithin(PLComboBoxGridCell::kTypingPopUpDelay, "the opening the typing scheduled"));
    EXPECT_EQ(popUps.popUp.openings, 2);

    // Ending the edit closes the list; an opening still waiting is dropped with it.
    popUps.popUp.close(false);
    typeAtEnd(*cell, view, QStringLiteral("a"));
    cell->endEditing();
    ASSERT_TRUE(waitForTimersDueWithin(PLComboBoxGridCell::kTypingPopUpDelay, "the opening the typing scheduled"));
    EXPECT_EQ(popUps.popUp.openings, 2);
}

TEST(ComboBoxGridCell, ButtonClicks)
{
    ComboPopUpScope popUps;
    FakeCellControlView view;
    auto cell = contourCell(false);
    const QRectF frame = view.focused;
    // Four points in from the right edge lies within the button, which is 13 wide at normal scale.
    // The other point is near the left edge, in the text.
    const QPointF onButton(frame.right() - 4, frame.center().y());
    const QPointF inText(frame.x() + 10, frame.center().y());

    // Not being edited: the grid is asked to edit the cell and open the list.
    EXPECT_FALSE(cell->trackMouseInView(inText, frame, &view));
    // A press only starts the tracking; the release decides what happens. Both halves are
    // therefore called in each case below.
    ASSERT_TRUE(cell->trackMouseInView(onButton, frame, &view));
    EXPECT_TRUE(cell->mouseReleasedInButton(onButton));
    EXPECT_EQ(view.editAndPopUpRequests, 1);
    // The cell does not open the list itself outside an edit. It only passes the request to the
    // view.
    EXPECT_EQ(popUps.popUp.openings, 0);

    // Released off the button: nothing.
    ASSERT_TRUE(cell->trackMouseInView(onButton, frame, &view));
    EXPECT_FALSE(cell->mouseReleasedInButton(inText));

    // During an edit the list opens at once; with the list open the click is left to the grid.
    view.editing = true;
    cell->editWithFrame(frame, &view, false);
    ASSERT_TRUE(cell->trackMouseInView(onButton, frame, &view));
    EXPECT_TRUE(cell->mouseReleasedInButton(onButton));
    EXPECT_EQ(popUps.popUp.openings, 1);
    ASSERT_TRUE(cell->trackMouseInView(onButton, frame, &view));
    // The press is still accepted with the list open, but the release reports false and the count
    // of openings stays at 1.
    EXPECT_FALSE(cell->mouseReleasedInButton(onButton));
    EXPECT_EQ(popUps.popUp.openings, 1);

    // A read-only cell takes no click.
    cell->setIsEditable(false);
    EXPECT_FALSE(cell->trackMouseInView(onButton, frame, &view));
}

TEST(ComboBoxGridCell, TheListMovesTheEditorTextOnlyInLookupCells)
{
    ComboPopUpScope popUps;
    for (bool lookup : { true, false }) {
        SCOPED_TRACE(lookup ? "lookup" : "free text");
        FakeCellControlView view;
        view.editing = true;
        view.editor.text = QStringLiteral("F");
        auto cell = contourCell(lookup);
        cell->editWithFrame(view.focused, &view, false);
        // Plays the list's part: the selected item changes first, then the cell is told about it.
        cell->setSelectedItem(2);
        cell->selectionDidChange();
        EXPECT_EQ(view.editor.text, lookup ? QStringLiteral("Front loaded") : QStringLiteral("F"));
        // Taking the item (Return in the list) puts its text into the editor, all selected, and stores nothing.
        cell->validateSelection();
        EXPECT_EQ(view.editor.text, QStringLiteral("Front loaded"));
        // "Front loaded" has 12 characters, so this range covers the whole text.
        EXPECT_EQ(view.editor.selection, (PLTextRange { 0, 12 }));
        // A lookup cell's value follows its selected item; any other keeps its value until the edit ends.
        EXPECT_EQ(cell->objectValue(), lookup ? QVariant(qlonglong(2)) : QVariant());
    }
}

TEST(ComboBoxGridCell, AcceptanceClosesTheOpenListAndDestructionForgetsIt)
{
    ComboPopUpScope popUps;
    FakeCellControlView view;
    view.editing = true;
    auto cell = contourCell(true);
    cell->performClickWithFrame(view.focused, &view);
    ASSERT_TRUE(popUps.popUp.isOpen());
    QVariant value;
    // Checking the entry is what ends the edit's use of the list, so it has to close the window as
    // a side effect and clear the cell's pointer to it.
    EXPECT_TRUE(cell->isEntryAcceptable(QStringLiteral("Flat"), &value, nullptr));
    EXPECT_FALSE(popUps.popUp.isOpen());
    EXPECT_EQ(cell->popup(), nullptr);

    cell->performClickWithFrame(view.focused, &view);
    ASSERT_TRUE(popUps.popUp.isOpen());
    // The cell is destroyed while its list is open. The list outlives it here, so it must lose its
    // pointer to the cell or it would call into a deleted object.
    cell.reset();
    EXPECT_EQ(popUps.popUp.cell(), nullptr);
}

// Each cell made must report the name it was asked for, so the names the factory knows and
// className() have to stay in step.
TEST(GridCellFactory, MakesTheComboAndDateCells)
{
    EXPECT_EQ(PLGridCellFactory::cellWithClassName(QStringLiteral("PLDatePickerGridCell"))->className(),
        QStringLiteral("PLDatePickerGridCell"));
    EXPECT_EQ(PLGridCellFactory::cellWithClassName(QStringLiteral("PLComboBoxGridCell"))->className(),
        QStringLiteral("PLComboBoxGridCell"));
}

} // namespace
