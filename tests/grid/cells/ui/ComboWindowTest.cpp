#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/ui/PLComboWindow.h"
#include "grid/cells/ui/PopUpHostView.h"
#include "platform/PLNotificationCenter.h"
#include "support/TestImages.h"
#include "support/Waiting.h"

#include <QKeyEvent>
#include <QListView>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

/// Counts the presses of a key that reach a widget, and keeps them from it.
struct KeyCounter : QObject
{
    // Qt asks the filter installed last first, so a counter made after the list has opened comes
    // before older filters on the same widget. A count of 0 therefore means the key was taken
    // before it got to the widget's filters.
    KeyCounter(QWidget* widget, int key)
        : m_key(key)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is tested first because the cast is valid only for key events. Releases pass
        // through, so one keyClick counts once.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != m_key)
            return false;
        ++count;
        // Returning true ends the delivery; the widget never acts on the key.
        return true;
    }
    int count = 0;

private:
    int m_key;
};

/// The host's cell as a combo cell with the three contour items, being edited, its list open.
struct OpenList
{
    // Items and lookup mode are set before the edit starts, and the observer is in place before
    // popUp(), so the opening notice is recorded too.
    explicit OpenList(bool lookup = false, const QPoint& position = QPoint(100, 100))
        : host(position)
    {
        for (const char* item : { "Flat", "Back loaded", "Front loaded" })
            cell.addItemWithObjectValue(QString::fromUtf8(item));
        cell.setIsLookupCombo(lookup);
        cell.setMinimumLineHeight(16);
        cell.editWithFrame(host.cellRect, &host, false);
        observer = PLNotificationCenter::defaultCenter().observe(QString(), &host, [this](const PLNotification& note) {
            if (note.name == PLComboBoxWillPopUp || note.name == PLComboBoxWillDismiss)
                host.events.append(note.name);
        });
        cell.popUp();
        window = PLComboWindow::sharedWindow();
    }
    // Closes the shared window while the cell and the host it points to are still alive.
    ~OpenList() { window->closePopup(); }

    void key(Qt::Key key) { QTest::keyClick(host.editorView, key); }
    int row() const { return window->selectedRow(); }

    // Declared first and so destroyed last: the cell is edited in this host, and the observer's
    // callback writes to its event list.
    PopUpHostView host;
    PLComboBoxGridCell cell;
    PLComboWindow* window = nullptr;
    PLObserverToken observer;
};

TEST(ComboWindow, OpensBelowTheCellSizedForItsItems)
{
    OpenList list;
    ASSERT_TRUE(list.host.active);
    ASSERT_TRUE(list.window->isVisible());
    EXPECT_EQ(list.cell.popup(), list.window);
    EXPECT_FALSE(list.window->isActiveWindow()) << "the keyboard stays in the cell's editor";
    EXPECT_TRUE(list.host.editorView->hasFocus());
    EXPECT_EQ(list.window->height(), 54); // three rows of 16 with 2 between
    const QRectF text = list.cell.textCellRect();
    // The list must be wide enough for the cell's text plus a vertical scroll bar, whose width
    // depends on the style in use, so it is asked for rather than fixed.
    const int scroller = list.window->tableView()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_GE(list.window->width(), int(text.width()) + scroller);
    const QPoint lineBottom = list.host.mapToGlobal(QPointF(text.x(), text.y() + 16)).toPoint();
    EXPECT_EQ(list.window->geometry().topLeft(), lineBottom + QPoint(0, 1));
    EXPECT_EQ(list.window->tableView()->model()->rowCount(), 3);
    saveTestImage(list.window->grab().toImage(), QStringLiteral("combo-popup-list"));
    EXPECT_EQ(list.host.events, QStringList { PLComboBoxWillPopUp });
}

// The row goes from -1 (none) to 0, 1 and 2, stays at 2 for the extra Down, and returns to 1. The
// typed "ba" is then replaced by the item of row 1 when Return is pressed.
TEST(ComboWindow, ArrowKeysMoveTheListAndReturnTakesTheItem)
{
    OpenList list;
    ASSERT_TRUE(list.host.active);
    EXPECT_EQ(list.row(), -1);
    list.key(Qt::Key_Up);
    EXPECT_EQ(list.row(), -1) << "nothing above no row";
    list.key(Qt::Key_Down);
    EXPECT_EQ(list.row(), 0) << "Down with no row selects the first";
    list.key(Qt::Key_Down);
    list.key(Qt::Key_Down);
    list.key(Qt::Key_Down);
    EXPECT_EQ(list.row(), 2) << "nothing below the last row";
    list.key(Qt::Key_Up);
    EXPECT_EQ(list.row(), 1);
    saveTestImage(list.window->grab().toImage(), QStringLiteral("combo-popup-list-selected"));
    EXPECT_EQ(list.host.text(), QString()) << "outside lookup mode the highlight moves, the text stays";
    // Other keys reach the editor while the list is open.
    QTest::keyClicks(list.host.editorView, QStringLiteral("ba"));
    EXPECT_EQ(list.host.text(), QStringLiteral("ba"));
    EXPECT_TRUE(list.window->isVisible());

    // Return takes the item into the editor, then goes on to the editor, which ends the edit with it: one
    // key commits the item. (The stand-in's editor only counts it.)
    KeyCounter editorKeys(list.host.editorView, Qt::Key_Return);
    list.key(Qt::Key_Return);
    EXPECT_FALSE(list.window->isVisible());
    EXPECT_EQ(list.cell.popup(), nullptr);
    EXPECT_EQ(list.host.text(), QStringLiteral("Back loaded"));
    EXPECT_EQ(list.host.selectedText(), QStringLiteral("Back loaded"));
    EXPECT_EQ(editorKeys.count, 1);
    EXPECT_EQ(list.host.events, (QStringList { PLComboBoxWillPopUp, PLComboBoxWillDismiss }));
}

TEST(ComboWindow, UpDownAndEscapeStayWithTheList)
{
    OpenList list;
    ASSERT_TRUE(list.host.active);
    KeyCounter editorKeys(list.host.editorView, Qt::Key_Escape);
    // The counter watches Escape alone, so this Down does not affect it.
    list.key(Qt::Key_Down);
    list.key(Qt::Key_Escape);
    EXPECT_FALSE(list.window->isVisible());
    EXPECT_EQ(editorKeys.count, 0) << "Escape closes the list and does not end the edit";
}

// In lookup mode each arrow key writes the item into the editor at once. Two Downs reach row 1,
// "Back loaded", and Escape closes the list without restoring the earlier text.
TEST(ComboWindow, LookupCellsPreviewAndEscapeKeepsThePreview)
{
    OpenList list(true);
    ASSERT_TRUE(list.host.active);
    list.key(Qt::Key_Down);
    list.key(Qt::Key_Down);
    EXPECT_EQ(list.host.text(), QStringLiteral("Back loaded"));
    list.host.editing = false; // so that the list asks for the editor back
    list.key(Qt::Key_Escape);
    EXPECT_FALSE(list.window->isVisible());
    EXPECT_EQ(list.host.text(), QStringLiteral("Back loaded"));
    EXPECT_EQ(
        list.host.events, (QStringList { PLComboBoxWillPopUp, QStringLiteral("showEditor"), PLComboBoxWillDismiss }));
}

TEST(ComboWindow, ClickingElsewhereClosesWithoutReachingTheOtherWindow)
{
    OpenList list;
    ASSERT_TRUE(list.host.active);
    // A click in the cell's own text goes to the editor and keeps the list.
    QTest::mouseClick(list.host.editorView->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_TRUE(list.window->isVisible());
    // A click in another window only closes the list.
    QTest::mouseClick(&list.host.other, Qt::LeftButton);
    EXPECT_FALSE(list.window->isVisible());
    // The press that closes the list is used up by it, so the button gets no click. Only the
    // second click, with the list closed, raises the count to 1.
    EXPECT_EQ(list.host.otherClicks, 0);
    EXPECT_EQ(list.cell.popup(), nullptr);
    // Closed, the list lets clicks through again.
    QTest::mouseClick(&list.host.other, Qt::LeftButton);
    EXPECT_EQ(list.host.otherClicks, 1);
}

TEST(ComboWindow, AClickOnARowTakesIt)
{
    OpenList list;
    ASSERT_TRUE(list.host.active);
    QListView* view = list.window->tableView();
    // visualRect() answers in viewport coordinates, so the click must be sent to the viewport and
    // not to the list view itself.
    const QRect row = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(list.window->isVisible());
    EXPECT_EQ(list.host.text(), QStringLiteral("Front loaded"));
}

TEST(ComboWindow, MovingTheWindowClosesWithoutTheEditor)
{
    OpenList list;
    ASSERT_TRUE(list.host.active);
    // Makes the host report no editor, the state in which Escape would ask for it back. A moved
    // window must close the list without that, so "showEditor" is missing from the expected
    // events.
    list.host.editing = false;
    list.host.move(list.host.pos() + QPoint(30, 10));
    // The list closes only once the posted work of the move has been handled.
    ASSERT_TRUE(waitForPostedWork("the host window's move"));
    EXPECT_FALSE(list.window->isVisible());
    EXPECT_EQ(list.host.events, (QStringList { PLComboBoxWillPopUp, PLComboBoxWillDismiss }));
}

TEST(ComboWindow, NearTheBottomOfTheScreenTheListGoesAbove)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Leaves roughly 44 pixels under the text line, while the three items need 54, so the list has
    // to open upwards.
    OpenList list(false, QPoint(100, screen.bottom() - 120));
    ASSERT_TRUE(list.window->isVisible());
    const QRectF text = list.cell.textCellRect();
    // The anchor is the bottom of the text line, the same point as when the list opens below. The
    // calendar differs: it goes above the line's top.
    const int anchor = int(list.host.mapToGlobal(QPointF(text.x(), text.y() + 16)).y());
    EXPECT_EQ(list.window->geometry().bottom() + 1, anchor - 1);
}

TEST(ComboWindow, ACellThatGoesAwayClosesItsList)
{
    PopUpHostView host;
    // Held by pointer so that the test can destroy the cell while its list is open.
    auto cell = std::make_unique<PLComboBoxGridCell>();
    cell->addItemWithObjectValue(QStringLiteral("One"));
    cell->editWithFrame(host.cellRect, &host, false);
    cell->popUp();
    PLComboWindow* window = PLComboWindow::sharedWindow();
    ASSERT_TRUE(window->isVisible());
    cell.reset();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->cell(), nullptr);
    // The shared window outlives the cell. Had it kept the pointer, this key would be passed to a
    // destroyed object.
    QTest::keyClick(host.editorView, Qt::Key_Down); // no cell to reach
}

} // namespace
