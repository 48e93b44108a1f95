/*
 * Checks the colour picker together with its three sources of colour: the menu entries, the matrix
 * inside the menu and the shared colour panel. One picker at a time is linked to the panel; colour
 * changes there go to that picker and run its action, until the link passes to another picker or
 * the panel closes. The panel and the global active flag outlive a single test, so the fixture
 * resets both when it is destroyed.
 */
#include "controls/PLColorMatrixGeometry.h"
#include "controls/PLColorPickerGeometry.h"
#include "controls/ui/PLColorMatrix.h"
#include "controls/ui/PLColorPanel.h"
#include "controls/ui/PLColorPicker.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The window is declared first because the two pickers are created with it as their parent; they
// are deleted along with it.
struct PickerWindow
{
    QWidget window;
    PLColorPicker* first = new PLColorPicker(&window);
    PLColorPicker* second = new PLColorPicker(&window);
    QList<int> actions;
    PickerWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        // Records the index passed by the action, so tests can check both how often it ran and for
        // which entry.
        first->setAction([this](int index) { actions << index; });
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
    // This body runs before the members are destroyed, so the pickers still exist while the panel
    // closes. Clearing the delegate keeps the shared panel from pointing at a deleted picker, and
    // resetting the flag gives the next test a clean start.
    ~PickerWindow()
    {
        PLColorPanel::shared().close();
        PLColorPanel::shared().setDelegate(nullptr);
        setColorPickerPanelActive(false);
    }
};

} // namespace

TEST(ColorPicker, MenuEntriesAtTheirIndexes)
{
    PLColorPicker picker;
    ASSERT_EQ(picker.numberOfItems(), 7);
    EXPECT_EQ(picker.itemAtIndex(0)->text(), "Default");
    EXPECT_TRUE(picker.itemAtIndex(1)->isSeparator());
    EXPECT_EQ(picker.itemAtIndex(2)->text(), "Current");
    // The last entry carries -1 as its data; triggering it opens the panel, as a later test shows.
    EXPECT_EQ(picker.itemAtIndex(6)->data().toInt(), -1);
    EXPECT_EQ(picker.indexOfSelectedItem(), 2);
    picker.setIsMultiple(true);
    // The suffix must go away again when the flag is cleared, so the plain title is checked after
    // it.
    EXPECT_EQ(picker.itemAtIndex(2)->text(), "Current: Multiple Colors");
    picker.setIsMultiple(false);
    EXPECT_EQ(picker.itemAtIndex(2)->text(), "Current");
    picker.setHasMultipleDefaultColors(true);
    EXPECT_EQ(picker.itemAtIndex(0)->text(), "Default: Multiple Colors");
}

TEST(ColorPicker, ObjectValueAfterDefaultIsACopyOfTheDefault)
{
    PLColorPicker picker;
    picker.setSendsColorAsObjectValue(true);
    picker.setDefaultColor(PLColor::redColor());
    picker.setCurrentColor(PLColor::blueColor());
    picker.itemAtIndex(0)->trigger();
    // With the flag on, the object value holds the colour itself. Blue was current before, so red
    // can only come from the default.
    EXPECT_EQ(picker.objectValue().value<QColor>(), PLColor::redColor()->color());
    ASSERT_NE(picker.currentColor(), nullptr);
    EXPECT_TRUE(*picker.currentColor() == *PLColor::redColor());
    EXPECT_NE(picker.currentColor(), picker.defaultColor()); // a copy
    picker.setSendsColorAsObjectValue(false);
    // With the flag off the value reads as the integer 0, the index of the Default entry just
    // triggered.
    EXPECT_EQ(picker.objectValue().toInt(), 0);
}

TEST(ColorPicker, MatrixPickSetsTheColourAndRunsTheAction)
{
    PickerWindow w;
    // Starts from blue so that the null colour after the click is a real change.
    w.first->setCurrentColor(PLColor::blueColor());
    w.first->showPopUp();
    ASSERT_TRUE(w.first->menu()->isVisible());
    PLColorMatrix* matrix = w.first->colorMatrix();
    QTest::mouseClick(matrix, Qt::LeftButton, {}, PLColorMatrixGeometry::swatchRect(0).center().toPoint());
    EXPECT_FALSE(w.first->menu()->isVisible());
    EXPECT_EQ(w.first->currentColor(), nullptr); // the no-colour swatch is no colour
    // A pick in the matrix is reported under index 2, the Current entry, whichever swatch was
    // clicked.
    EXPECT_EQ(w.actions, (QList<int> { 2 }));
}

TEST(ColorPicker, OtherWithoutColourOpensThePanelOnWhite)
{
    PickerWindow w;
    w.first->itemAtIndex(6)->trigger();
    EXPECT_TRUE(PLColorPanel::shared().isVisible());
    ASSERT_NE(w.first->currentColor(), nullptr);
    EXPECT_TRUE(*w.first->currentColor() == *PLColor::whiteColor());
    EXPECT_EQ(PLColorPanel::shared().dialog()->currentColor(), QColor(Qt::white));
    EXPECT_TRUE(w.first->colorPanelActive());
    EXPECT_TRUE(colorPickerPanelActive());
    // Opening the panel sets the picker to white but is not a choice by the user, so the action
    // has not run yet.
    EXPECT_TRUE(w.actions.isEmpty());
    // Colour changes in the panel go to the linked picker and run its action.
    PLColorPanel::shared().dialog()->setCurrentColor(QColor(10, 20, 30));
    EXPECT_EQ(w.first->currentColor()->color(), QColor(10, 20, 30));
    EXPECT_EQ(w.actions.size(), 1);
}

// The panel has OK and Cancel: OK keeps the colour shown while choosing; Cancel and Escape take back the colour
// it was opened with, so a change can be backed out. Closed by the program, it keeps the colour.
TEST(ColorPicker, CancelAndEscapeInThePanelTakeBackTheColourOkKeepsIt)
{
    PickerWindow w;
    QColorDialog* panel = PLColorPanel::shared().dialog();
    // Looks the button up at each call and returns null when the dialog holds no button box. The
    // loop asserts both buttons before it runs a case that clicks one.
    const auto button = [panel](QDialogButtonBox::StandardButton which) -> QAbstractButton* {
        auto* box = panel->findChild<QDialogButtonBox*>();
        return box ? box->button(which) : nullptr;
    };
    struct Case
    {
        const char* name;
        std::function<void()> end;
        QColor kept;
    };
    // The cases differ only in how the panel is closed. Blue is the colour it was opened with and
    // (10, 20, 30) the one chosen in it.
    const Case cases[] = {
        { "Escape", [panel] { QTest::keyClick(panel, Qt::Key_Escape); }, QColor(Qt::blue) },
        { "Cancel", [&] { button(QDialogButtonBox::Cancel)->click(); }, QColor(Qt::blue) },
        { "OK", [&] { button(QDialogButtonBox::Ok)->click(); }, QColor(10, 20, 30) },
        { "closed by the program", [] { PLColorPanel::shared().close(); }, QColor(10, 20, 30) },
    };
    for (const Case& c : cases) {
        // Goes back to blue on each pass, because the OK case leaves the picker with the chosen
        // colour.
        w.first->setCurrentColor(PLColor::blueColor());
        w.first->showColorPanel();
        ASSERT_TRUE(panel->isVisible()) << c.name;
        ASSERT_NE(button(QDialogButtonBox::Ok), nullptr) << c.name;
        ASSERT_NE(button(QDialogButtonBox::Cancel), nullptr) << c.name;
        panel->setCurrentColor(QColor(10, 20, 30));
        // The change has already reached the picker, so Cancel has to put the old colour back;
        // leaving the new one unapplied would not be enough.
        ASSERT_EQ(w.first->currentColor()->color(), QColor(10, 20, 30)) << c.name << ": the colour shows at once";
        c.end();
        EXPECT_FALSE(panel->isVisible()) << c.name;
        ASSERT_NE(w.first->currentColor(), nullptr) << c.name;
        EXPECT_EQ(w.first->currentColor()->color(), c.kept) << c.name;
        // Each way of closing must also end the link, or the next pass would start with a picker
        // still tied to the panel.
        EXPECT_FALSE(w.first->colorPanelActive()) << c.name;
    }
}

// The panel belongs to the window it was opened from (a window manager keeps it above that window, never behind
// it) and comes up with the keyboard; opened from another window it goes with that one.
TEST(ColorPicker, ThePanelComesUpOverTheWindowThatOpenedItWithTheKeyboard)
{
    PickerWindow w;
    w.first->showColorPanel();
    QColorDialog* panel = PLColorPanel::shared().dialog();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isWindow());
    EXPECT_EQ(panel->parentWidget(), &w.window);
    // The native window exists only once the dialog has been created on the platform, and the next
    // line dereferences it.
    ASSERT_TRUE(panel->windowHandle());
    EXPECT_EQ(panel->windowHandle()->transientParent(), w.window.windowHandle());
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel)) << "the panel takes the keyboard";

    // This window is destroyed before w, and Qt deletes child widgets with their parent. The
    // shared panel therefore has to leave it in time, as the destructor of w uses the panel once
    // more.
    PickerWindow other;
    other.first->showColorPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parentWidget(), &other.window);
    EXPECT_EQ(panel->windowHandle()->transientParent(), other.window.windowHandle());
    // The panel outlives the windows it served.
}

TEST(ColorPicker, LinkPassesToTheSecondPickerAndClosingClearsTheFlag)
{
    PickerWindow w;
    int secondActions = 0;
    w.second->setAction([&](int) { ++secondActions; });
    w.first->showColorPanel();
    // Showing the panel for the second picker takes the link from the first without closing the
    // panel in between.
    w.second->showColorPanel();
    EXPECT_FALSE(w.first->colorPanelActive());
    EXPECT_TRUE(w.second->colorPanelActive());
    PLColorPanel::shared().dialog()->setCurrentColor(QColor(200, 0, 0));
    // The first picker's action must stay silent, which shows that the change went to the linked
    // picker only.
    EXPECT_TRUE(w.actions.isEmpty());
    EXPECT_EQ(secondActions, 1);
    PLColorPanel::shared().close();
    EXPECT_FALSE(w.second->colorPanelActive());
    EXPECT_FALSE(colorPickerPanelActive());
    // After closing, the panel holds no pointer to a picker.
    EXPECT_EQ(PLColorPanel::shared().delegate(), nullptr);
}

TEST(ColorPicker, PressOnTheLeftPartTogglesTheLink)
{
    PickerWindow w;
    w.first->resize(120, 24);
    // With a width of 120, x 20 lies in the colour part and x 110 in the arrow part.
    QTest::mouseClick(w.first, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_TRUE(w.first->colorPanelActive());
    QTest::mouseClick(w.first, Qt::LeftButton, {}, QPoint(20, 12));
    // The second press on the same part unlinks the picker and clears the global flag as well.
    EXPECT_FALSE(w.first->colorPanelActive());
    EXPECT_FALSE(colorPickerPanelActive());
    // The arrow part opens the menu.
    QTest::mouseClick(w.first, Qt::LeftButton, {}, QPoint(110, 12));
    EXPECT_TRUE(w.first->menu()->isVisible());
    w.first->menu()->close();
}

TEST(ColorPicker, SelectsItsTableRowFirst)
{
    QWidget window;
    QStandardItemModel model(2, 1);
    auto* table = new QTableView(&window);
    (new QVBoxLayout(&window))->addWidget(table);
    table->setModel(&model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* picker = new PLColorPicker;
    picker->setSelectsTableRow(true);
    // The table takes ownership of the picker and sets its size, so the width is read only after
    // the window is shown.
    table->setIndexWidget(model.index(1, 0), picker);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    const QPoint arrow(picker->width() - 8, picker->height() / 2);
    QTest::mouseClick(picker, Qt::LeftButton, {}, arrow);
    EXPECT_TRUE(table->selectionModel()->isRowSelected(1, {}));
    // The first click only selects row 1; the same click on the selected row then opens the menu.
    EXPECT_FALSE(picker->menu()->isVisible());
    QTest::mouseClick(picker, Qt::LeftButton, {}, arrow);
    EXPECT_TRUE(picker->menu()->isVisible());
    picker->menu()->close();
}

TEST(ColorPicker, ConvertAttributesTakesTheCurrentColour)
{
    PLColorPicker picker;
    PLTextAttributes attributes;
    picker.setCurrentColor(PLColor::redColor());
    EXPECT_EQ(picker.convertAttributes(attributes).foregroundColor(), PLColor::redColor()->color());
    picker.setCurrentColor(nullptr);
    // Without a colour the result has no foreground colour at all, rather than a default one.
    EXPECT_FALSE(picker.convertAttributes(attributes).hasForegroundColor());
}
