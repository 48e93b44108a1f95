/*
 * Sends key and mouse events to the table, the outline and the text field, and checks what reaches
 * the deleting delegate or where the focus goes. RecordingListDelegate logs the commands and
 * answers with flags a test can switch, which decides whether the view falls back to its own
 * handling. ListWindow supplies an active window with a filled table and a second field that can
 * hold the focus. The cell test needs no window and paints straight into an image.
 */
#include "controls/ui/PLColumnsTableView.h"
#include "controls/ui/PLDeleteingOutlineView.h"
#include "controls/ui/PLDeletingTableViewDelegate.h"
#include "controls/ui/PLImageAndTextCell.h"
#include "controls/ui/PLTableTextField.h"
#include "support/PixelChecks.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Clearing handles makes every recorded command report that it was not handled. Deletion by rows
// is approved each time, and deletedRows holds the rows of the latest request.
struct RecordingListDelegate : PLDeletingTableViewDelegate
{
    QStringList calls;
    bool handles = true;
    bool allowSelection = true;
    QList<int> deletedRows;
    bool shouldDeleteItemsAtIndexes(QAbstractItemView*, const QList<int>& rows) override
    {
        deletedRows = rows;
        return true;
    }
    bool insertBefore(QAbstractItemView*) override { return record("insertBefore:"); }
    bool insertAfter(QAbstractItemView*) override { return record("insertAfter:"); }
    bool performEnter(QAbstractItemView*) override { return record("performEnter:"); }
    bool deleteSelection(QAbstractItemView*) override { return record("delete:"); }
    bool shouldSelectRow(QAbstractItemView*, const QModelIndex&) override { return allowSelection; }
    bool record(const QString& call)
    {
        calls << call;
        return handles;
    }
};

// window comes first because table and other take it as their parent in their own initialisers.
// Only column 0 has items, which leaves column 1 free for an index widget.
struct ListWindow
{
    QWidget window;
    QStandardItemModel model { 4, 2 };
    PLColumnsTableView* table = new PLColumnsTableView(&window);
    QLineEdit* other = new QLineEdit(&window);
    RecordingListDelegate delegate;
    ListWindow()
    {
        for (int row = 0; row < 4; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("Row %1").arg(row)));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        layout->addWidget(other);
        table->setModel(&model);
        table->setDeletingDelegate(&delegate);
        window.resize(300, 300);
        window.show();
        // hasFocus() is true only in the active window, so the constructor waits for activation
        // before a test moves the focus.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        QApplication::processEvents();
    }
    // Qt's item views open their editors as children of the viewport, so the search starts there
    // and does not find the field named other.
    bool editing() const
    {
        const QLineEdit* editor = table->viewport()->findChild<QLineEdit*>();
        return editor != nullptr && editor->isVisible();
    }
    QPoint rowCentre(int row) const { return table->visualRect(model.index(row, 0)).center(); }
    QList<int> selectedRows() const { return table->selectedRowIndexes(); }
};

} // namespace

// Return alone is performEnter, with Alt insertAfter, and with Alt and Shift insertBefore. Delete
// and Backspace both give delete, but only with a selection, so the early Backspace leaves no
// entry in the log.
TEST(DeletingTableView, KeysGoToTheDelegate)
{
    ListWindow w;
    w.table->setFocus();
    QTest::keyClick(w.table, Qt::Key_Return, Qt::AltModifier); // no selection: insert after
    QTest::keyClick(w.table, Qt::Key_Backspace); // no selection: the table's own handling
    EXPECT_EQ(w.delegate.calls, (QStringList { "insertAfter:" }));
    w.table->selectRow(1);
    QTest::keyClick(w.table, Qt::Key_Return, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(w.table, Qt::Key_Return);
    QTest::keyClick(w.table, Qt::Key_Delete);
    QTest::keyClick(w.table, Qt::Key_Backspace);
    EXPECT_EQ(
        w.delegate.calls, (QStringList { "insertAfter:", "insertBefore:", "performEnter:", "delete:", "delete:" }));
}

TEST(DeletingTableView, ReturnWithoutPerformEnterEditsTheFirstColumn)
{
    ListWindow w;
    // performEnter now returns false, and the table answers by editing column 0 of the selected
    // row.
    w.delegate.handles = false;
    w.table->setFocus();
    w.table->selectRow(2);
    QTest::keyClick(w.table, Qt::Key_Return);
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(w.table->currentIndex(), w.model.index(2, 0));
}

TEST(DeletingTableView, QuietSelection)
{
    ListWindow w;
    // The focus has to start outside the table, because a plain click is swallowed only while the
    // table does not have it.
    w.other->setFocus();
    QTest::mouseClick(w.table->viewport(), Qt::LeftButton, {}, w.rowCentre(1));
    EXPECT_TRUE(w.table->hasFocus());
    EXPECT_TRUE(w.selectedRows().isEmpty()); // the first click only focuses
    QTest::mouseClick(w.table->viewport(), Qt::LeftButton, {}, w.rowCentre(1));
    EXPECT_EQ(w.selectedRows(), (QList<int> { 1 }));
    // The second click selects the row but must not open an editor.
    EXPECT_FALSE(w.editing());
    // A click with a modifier goes to the table: Ctrl extends.
    QTest::mouseClick(w.table->viewport(), Qt::LeftButton, Qt::ControlModifier, w.rowCentre(3));
    EXPECT_EQ(w.selectedRows(), (QList<int> { 1, 3 }));
    // A refused row keeps the selection.
    w.delegate.allowSelection = false;
    QTest::mouseClick(w.table->viewport(), Qt::LeftButton, {}, w.rowCentre(0));
    EXPECT_EQ(w.selectedRows(), (QList<int> { 1, 3 }));
}

// dragEnded() takes a global position. Inside the table it returns false without asking the
// delegate; 40 past the right edge, at the same height, it passes on the selected row.
TEST(ColumnsTableView, DragOutRemovesOnlyOutsideTheTable)
{
    ListWindow w;
    w.table->selectRow(2);
    EXPECT_FALSE(w.table->dragEnded(w.table->mapToGlobal(QPoint(20, 20))));
    EXPECT_TRUE(w.delegate.deletedRows.isEmpty());
    EXPECT_TRUE(w.table->dragEnded(w.table->mapToGlobal(QPoint(w.table->width() + 40, 20))));
    EXPECT_EQ(w.delegate.deletedRows, (QList<int> { 2 }));
}

TEST(DeletingOutlineView, SharesTheKeyTable)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem("Parent"));
    model.item(0)->appendRow(new QStandardItem("Child"));
    PLDeleteingOutlineView outline;
    RecordingListDelegate delegate;
    outline.setModel(&model);
    outline.setDeletingDelegate(&delegate);
    outline.show();
    outline.expandAll();
    // The index is the child, row 0 under parent row 0. Making it current also selects it, which
    // gives Backspace something to delete.
    outline.setCurrentIndex(model.index(0, 0, model.index(0, 0)));
    QTest::keyClick(&outline, Qt::Key_Backspace);
    EXPECT_EQ(delegate.calls, (QStringList { "delete:" }));
}

TEST(TableTextField, EscapeRestoresAndGivesTheKeyboardToTheTable)
{
    ListWindow w;
    auto* field = new PLTableTextField;
    w.table->setIndexWidget(w.model.index(0, 1), field);
    field->setText("4 h");
    field->setFocus();
    // Typing starts an edit, so Escape goes back to the value from before the first key.
    QTest::keyClicks(field, "x");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), "4 h");
    EXPECT_TRUE(w.table->hasFocus());
    // Not editing: the value stays and the table still gets the keyboard.
    field->setFocus();
    // A value set in code is not an edit, so Escape has nothing to restore and "5 h" stays.
    field->setText("5 h");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), "5 h");
    EXPECT_TRUE(w.table->hasFocus());
}

// A 10 by 10 image in a row 24 high is centred at y = (24 − 10) / 2 = 7. It ends at x = 12, so the
// text is looked for from x = 16, clear of the image.
TEST(ImageAndTextCell, PaintsImageTextAndSeparators)
{
    QStandardItemModel model(3, 1);
    QImage red(10, 10, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    model.setItem(0, 0, new QStandardItem("Text"));
    model.item(0)->setData(red, Qt::DecorationRole);
    model.setItem(1, 0, new QStandardItem("Hidden by the separator"));
    // The separator role takes precedence over the item's text, which must not be painted.
    model.item(1)->setData(true, PLImageAndTextCell::SeparatorRole);
    model.setItem(2, 0, new QStandardItem("Plain"));
    PLImageAndTextCell cell;
    cell.setDrawGradient(true);
    QImage image(200, 24, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 24);
    option.palette.setColor(QPalette::Text, Qt::black);

    image.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends its drawing before the pixels are read.
        QPainter painter(&image);
        cell.paint(&painter, option, model.index(0, 0));
    }
    // The image at x + 3, centred: (3, 7) to (12, 16).
    EXPECT_TRUE(pixelIs(image, { 3, 7 }, Qt::red, 0, "image-and-text"));
    EXPECT_TRUE(pixelIs(image, { 2, 7 }, Qt::white, 0, "image-and-text"));
    EXPECT_TRUE(areaHoldsDrawing(image, QRect(16, 5, 60, 14), Qt::white, 60, "image-and-text"));

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        cell.paint(&painter, option, model.index(1, 0));
    }
    // No text: only the gradient one point high, 8 below the middle.
    EXPECT_TRUE(areaIsFilledWith(image, QRect(0, 0, 200, 20), Qt::white, 0, "image-and-text-separator"));
    EXPECT_TRUE(pixelIs(image, { 100, 20 }, QColor(135, 135, 135), 8, "image-and-text-separator"));
}
