/*
 * Drives the small Qt controls one at a time, mostly by sending mouse and key events through QTest
 * and reading the control's state back. Tests that depend on keyboard focus first show a window,
 * activate it and wait, because Qt gives a widget focus only inside an active window; the result
 * of that wait is discarded, so the test carries on either way. ControlTable supplies the two
 * row-selection tests with a live table holding one control per row. The painting tests render
 * into an image filled with black beforehand, so an area the view leaves unpainted cannot pass for
 * its background colour.
 */
#include "controls/ui/PLBlueButton.h"
#include "controls/ui/PLButton.h"
#include "controls/ui/PLColoredBackgroundView.h"
#include "controls/ui/PLComboBox.h"
#include "controls/ui/PLCostField.h"
#include "controls/ui/PLExpandingTextField.h"
#include "controls/ui/PLFlippedBackgroundView.h"
#include "controls/ui/PLMatrix.h"
#include "controls/ui/PLPlaceholderTextView.h"
#include "controls/ui/PLPopUpButton.h"
#include "controls/ui/PLSearchField.h"
#include "controls/ui/PLStepper.h"
#include "controls/ui/PLTableViewPopUpButton.h"
#include "document/PLProcessValues.h"
#include "support/PixelChecks.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A table of three rows whose first column holds a control per row.
template <typename Control> struct ControlTable
{
    // Has to stay ahead of table, whose initializer takes its address. The window is also the
    // table's parent and deletes it.
    QWidget window;
    QStandardItemModel model { 3, 2 };
    QTableView* table = new QTableView(&window);
    QList<Control*> controls;
    ControlTable()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        table->setModel(&model);
        // Whole rows must be selected for selectedRow() to work: Qt's selectedRows() lists a row
        // only when all its columns are selected.
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int row = 0; row < 3; ++row) {
            auto* control = new Control;
            // The index is valid for the table only after setModel() above. The table takes
            // ownership of the control and reparents it to its viewport.
            table->setIndexWidget(model.index(row, 0), control);
            controls << control;
        }
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // Lets pending layout and show events run, so the controls have their final geometry
        // before a test clicks on them.
        QApplication::processEvents();
    }
    int selectedRow() const
    {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        // Gives -1 both for no selection and for several selected rows, so a test that expects a
        // row number also proves that it is the single one.
        return rows.size() == 1 ? rows.front().row() : -1;
    }
};

} // namespace

// Separates a choice made by the user, which runs the action, from selections made in code, which
// stay silent.
TEST(PopUpButton, ChoosingAnItemSelectsAndReportsIt)
{
    PLPopUpButton button;
    button.addItem("Low", 1);
    button.addSeparator();
    // The separator occupies index 1, so this item lands at index 2. Index and tag are different
    // things: "Low" has index 0 but tag 1.
    button.addItem("High", 2);
    EXPECT_EQ(button.indexOfSelectedItem(), 0);
    QList<int> activated;
    button.setAction([&](int index) { activated << index; });
    // Triggering the item's QAction stands for choosing it in the menu, without having to open
    // one.
    button.itemAtIndex(2)->trigger();
    EXPECT_EQ(button.indexOfSelectedItem(), 2);
    EXPECT_EQ(button.titleOfSelectedItem(), "High");
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front(), 2);
    // Selections in code report nothing; a missing tag leaves the selection alone.
    EXPECT_TRUE(button.selectItemWithTag(1));
    EXPECT_FALSE(button.selectItemWithTag(7));
    EXPECT_EQ(button.indexOfSelectedItem(), 0);
    // The entries end at index 2, so 9 is out of range. Unlike a missing tag, this clears the
    // selection, and it does so without running the action.
    button.selectItemAtIndex(9);
    EXPECT_EQ(button.selectedItem(), nullptr);
    EXPECT_EQ(activated.count(), 1);
}

// Goes through both states of one button, since the focus policy and the response to a click have
// to follow setEnabled() in each direction.
TEST(PopUpButton, DisabledButtonTakesNoFocusAndOpensNoMenu)
{
    QWidget window;
    auto* button = new PLPopUpButton(&window);
    button->addItem("One");
    button->resize(120, 24);
    window.show();
    button->setEnabled(false);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->menu()->isVisible());
    button->setEnabled(true);
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->hasFocus());
    // The click has returned while the menu is still up, so the button must open it without
    // waiting in a nested event loop; a blocking menu would hang the test here.
    EXPECT_TRUE(button->menu()->isVisible());
    // An open pop-up grabs mouse and keyboard, so it is closed before later tests send their own
    // events.
    button->menu()->close();
}

// With the flag set, a click in an unselected row is spent on selecting that row and emits no
// clicked signal. The next click finds the row selected and goes through.
TEST(SelectRowFirst, FirstClickSelectsTheRowSecondClickActs)
{
    ControlTable<PLButton> t;
    int clicks = 0;
    for (PLButton* button : t.controls) {
        button->setSelectsTableRow(true);
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    }
    QTest::mouseClick(t.controls[1], Qt::LeftButton);
    EXPECT_EQ(t.selectedRow(), 1);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(t.controls[1], Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // Without the flag the click acts at once.
    t.controls[2]->setSelectsTableRow(false);
    // Row 2 is not selected at this point, so the count going from 1 to 2 shows that the first
    // click was not held back.
    QTest::mouseClick(t.controls[2], Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // The table is not the button's direct parent, because index widgets live in the viewport; the
    // lookup has to climb further up.
    EXPECT_EQ(PLButton::embeddingTableViewForView(t.controls[0]), t.table);
}

// The same two-click rule for a control whose effect is a menu: the first click moves the
// selection to row 2 and the menu stays closed, the second opens it.
TEST(SelectRowFirst, TablePopUpButtonOpensOnlyInTheSelectedRow)
{
    ControlTable<PLTableViewPopUpButton> t;
    for (PLTableViewPopUpButton* button : t.controls) {
        button->addItem("A");
        button->setSelectsTableRow(true);
    }
    QTest::mouseClick(t.controls[2], Qt::LeftButton);
    EXPECT_EQ(t.selectedRow(), 2);
    EXPECT_FALSE(t.controls[2]->menu()->isVisible());
    QTest::mouseClick(t.controls[2], Qt::LeftButton);
    EXPECT_TRUE(t.controls[2]->menu()->isVisible());
    t.controls[2]->menu()->close();
}

// The tooltip stands in for a title that does not fit, so it has to be worked out again at each
// resize and removed once there is room.
TEST(Button, TitleBecomesTheTooltipOnlyWhileTooNarrow)
{
    PLButton button("A rather long title");
    button.show(); // resize events reach shown widgets
    button.resize(20, 24);
    EXPECT_EQ(button.toolTip(), "A rather long title");
    // Ten pixels more than the size hint leave room for the full title whatever the font.
    button.resize(button.sizeHint().width() + 10, 24);
    EXPECT_TRUE(button.toolTip().isEmpty());
}

// A button that has a menu and no action of its own uses the click to open the menu. The down
// arrow comes and goes with the menu, so passing null removes both.
TEST(Button, MenuWithoutActionOpensOnClick)
{
    QWidget window;
    auto* button = new PLButton("Add", &window);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    auto* menu = new QMenu;
    menu->addAction("Task");
    button->setPopupMenu(menu);
    EXPECT_TRUE(button->showDownArrow());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    button->setPopupMenu(nullptr);
    EXPECT_FALSE(button->showDownArrow());
}

// Covers the limits of the range: clamping, the silent step at the top, wrapping, and a value set
// from outside the range.
TEST(Stepper, StepsWithinItsRange)
{
    PLStepper stepper;
    stepper.setRange(0, 10);
    stepper.setIncrement(4);
    stepper.setValue(8);
    QList<double> changed;
    stepper.setAction([&](double value) { changed << value; });
    // 8 + 4 would be 12, so the step stops at the maximum of 10 and reports that one change.
    stepper.step(1);
    EXPECT_EQ(stepper.value(), 10);
    stepper.step(1);
    EXPECT_EQ(changed.count(), 1); // at the top nothing changes
    stepper.setValueWraps(true);
    // A wrapping step from the top lands on the minimum itself; the overshoot of 4 is not carried
    // over into the range.
    stepper.step(1);
    EXPECT_EQ(stepper.value(), 0);
    // Wrapping applies to steps, not to values set in code: 42 is clamped to 10.
    stepper.setValue(42);
    EXPECT_EQ(stepper.value(), 10);
}

// Either delete key empties the whole amount instead of removing one character, and the field then
// shows "0" rather than nothing.
TEST(CostField, DeleteKeysClearToTheFormattedZeroAndReturnGivesUpTheKeyboard)
{
    QWidget window;
    auto* field = new PLCostField(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    for (const Qt::Key key : { Qt::Key_Backspace, Qt::Key_Delete }) {
        field->setFocus();
        // Set again in each pass, as the previous key left "0" behind. It is also the value that
        // Escape brings back further down.
        field->setText("1,250");
        QTest::keyClick(field, key);
        EXPECT_EQ(field->text(), "0") << key;
    }
    // The same clearing reached by command name; the true result says that the field handled the
    // command.
    EXPECT_TRUE(field->doCommand("delete:"));
    EXPECT_EQ(field->text(), "0");
    QTest::keyClick(field, Qt::Key_Escape); // the clearing counts as an editing
    EXPECT_EQ(field->text(), "1,250");
    QTest::keyClicks(field, "5");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->hasFocus());
}

// The size hint depends on focus as well as on text: it grows on focus, holds through Return, and
// falls back to the default when the focus moves on.
TEST(ExpandingTextField, GrowsWhileEditingAndKeepsTheSizeAfterReturn)
{
    QWidget window;
    auto* field = new PLExpandingTextField(&window);
    auto* other = new QLineEdit(&window);
    field->setGeometry(0, 0, 120, 22);
    other->move(0, 200);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    field->setPlainText("one two three four five six seven eight nine ten eleven twelve");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->sizeHint(), QSize(120, 22)); // without the keyboard: the default height
    field->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(field->growsWhileEditing());
    const int grown = field->sizeHint().height();
    // Twelve words cannot fit on one line of a field 120 pixels wide, so the wrapped text needs
    // more than the default 22.
    EXPECT_GT(grown, 22);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->sizeHint().height(), grown);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->sizeHint().height(), 22);
    field->setPlainText("   ");
    field->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->sizeHint().height(), 22); // blank text needs no room
}

// The placeholder shows when three things hold together: it is not blank, the view has no focus,
// and the view has no text. Each expectation below breaks or restores one of them.
TEST(PlaceholderTextView, HiddenWhileFocusedAndForBlankPlaceholders)
{
    QWidget window;
    auto* view = new PLPlaceholderTextView(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 200);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    view->setPlaceholder("   ");
    EXPECT_FALSE(view->showsPlaceholder());
    view->setPlaceholder("Notes");
    other->setFocus();
    EXPECT_TRUE(view->showsPlaceholder());
    view->setFocus();
    EXPECT_FALSE(view->showsPlaceholder());
    other->setFocus();
    view->setPlainText("text");
    EXPECT_FALSE(view->showsPlaceholder());
}

// Escape empties the field and hands the focus to the remembered widget. The field then forgets
// that widget, so it serves for one return and must be set again for another.
TEST(SearchField, EscapeGivesTheKeyboardBackOnce)
{
    QWidget window;
    auto* field = new PLSearchField(&window);
    auto* previous = new QLineEdit(&window);
    previous->move(0, 40);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    field->setLastResponder(previous);
    field->setFocus();
    QTest::keyClicks(field, "abc");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(previous->hasFocus());
    EXPECT_EQ(field->lastResponder(), nullptr);
}

TEST(BlueButton, DisabledButtonTakesNoClick)
{
    QWidget window;
    auto* button = new PLBlueButton("OK", &window);
    window.show();
    int clicks = 0;
    // Connected before the button is disabled, so the counter would catch a click that slipped
    // through.
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isEnabled());
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ColoredBackgroundView, FillAndBottomBorder)
{
    PLColoredBackgroundView view;
    view.resize(60, 20);
    view.setBackgroundColor(QColor(250, 0, 0));
    view.setDrawsBorder(true);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    view.render(&image);
    EXPECT_TRUE(pixelIs(image, { 30, 5 }, QColor(250, 0, 0), 2, "colored-background"));
    // Row 19 is the last of the 20 rows, where the border replaces the fill.
    EXPECT_TRUE(pixelIs(image, { 30, 19 }, processValues()->separatorLineColor, 2, "colored-background"));
}

// The matrix itself reports the focus after a click on one of its radio buttons, and that click
// also changes the selection; no second one is needed.
TEST(Matrix, TakesTheKeyboardOnlyWhileEnabledAndHandlesTheSameClick)
{
    QWidget window;
    auto* matrix = new PLMatrix(&window);
    auto* first = new QRadioButton("One");
    auto* second = new QRadioButton("Two");
    matrix->addButton(first, 0, 0, 0);
    matrix->addButton(second, 1, 0, 1);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(matrix->hasFocus());
    EXPECT_EQ(matrix->selectedId(), 1); // the same click acts
    matrix->setEnabled(false);
    EXPECT_EQ(matrix->focusPolicy(), Qt::NoFocus);
}

// Text set in code does not count as editing. The typed character starts it, and the text found at
// that moment, "Days", is what Escape restores while the focus stays.
TEST(ComboBox, EscapeRestoresTheValueFromBeforeTheEditing)
{
    QWidget window;
    auto* combo = new PLComboBox(&window);
    combo->addItems({ "Hours", "Days" });
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    combo->setFocus();
    combo->setEditText("Days");
    QTest::keyClicks(combo->lineEdit(), "x");
    EXPECT_TRUE(combo->inEdit());
    EXPECT_EQ(combo->oldValue(), "Days");
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(combo->currentText(), "Days");
    EXPECT_TRUE(combo->hasFocus());
}

// A widget that claims to be opaque must cover every pixel, so drawing the background is not
// enough: without a colour, or with an alpha of 100 out of 255, the claim has to be false.
TEST(FlippedBackgroundView, OpaqueOnlyWithAnOpaqueColour)
{
    PLFlippedBackgroundView view;
    view.setDrawBackground(true);
    EXPECT_FALSE(view.isOpaque());
    view.setBackgroundColor(QColor(0, 0, 0, 100));
    EXPECT_FALSE(view.isOpaque());
    view.setBackgroundColor(Qt::green);
    EXPECT_TRUE(view.isOpaque());
    view.resize(10, 10);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    view.render(&image);
    EXPECT_TRUE(pixelIs(image, { 5, 5 }, Qt::green, 0, "flipped-background"));
}
