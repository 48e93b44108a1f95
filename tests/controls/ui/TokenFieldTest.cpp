/*
 * Drives a token field in a small scroll area with simulated and hand-built Qt events. The
 * window's constructor wires a recording delegate and a height callback before it fills the field;
 * a test then sends input and reads both the field's state and what the delegate noted. The
 * delegate answers from flags that a test sets before the input they should affect. Tokens stand
 * for attachments owned by the window and are compared by pointer, so those objects must stay
 * alive until the checks are done.
 */
#include "controls/PLTokenItemRepresentedObject.h"
#include "controls/ui/PLTokenField.h"
#include "platform/PLKeys.h"
#include "support/PixelChecks.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Attachment : PLTokenItemRepresentedObject
{
    QString name;
    explicit Attachment(QString n)
        : name(std::move(n))
    { }
    QString tokenTitle() const override { return name; }
    QImage tokenImage() const override { return {}; }
};

// Notes the calls it gets and answers them from its flags. With the defaults a double click is
// unhandled, no drag starts and no token has a menu, since withMenu is null.
struct RecordingDelegate : PLTokenFieldDelegate
{
    int selectionChanges = 0;
    int addRequests = 0;
    QList<QList<PLTokenItemRepresentedObject*>> deletions;
    QList<PLTokenItemRepresentedObject*> doubleClicked;
    bool handlesDoubleClick = false;
    bool startsDrags = false;
    int dragStarts = 0;
    QList<QByteArray> dropped;
    PLTokenItemRepresentedObject* withMenu = nullptr;
    QList<PLTokenItemRepresentedObject*> menusAsked;

    void tokenFieldSelectionDidChange(PLTokenField*) override { ++selectionChanges; }
    void tokenFieldAddNewToken(PLTokenField*) override { ++addRequests; }
    void tokenFieldDeleteRepresentedObjects(PLTokenField*, const QList<PLTokenItemRepresentedObject*>& o) override
    {
        deletions.append(o);
    }
    bool tokenFieldDidDblClickItem(PLTokenField*, PLTokenItemRepresentedObject* object) override
    {
        doubleClicked.append(object);
        return handlesDoubleClick;
    }
    bool tokenFieldBeginDragWithEvent(PLTokenField*, QMouseEvent*, QPointF) override
    {
        ++dragStarts;
        return startsDrags;
    }
    void tokenFieldDidPerformDragOperation(PLTokenField* field, const QMimeData*) override
    {
        // Reads the field's stored bytes instead of the mime data argument, so a late call still
        // shows whether the field kept the dropped data.
        dropped.append(field->draggedData());
    }
    bool tokenFieldHasMenuForRepresentedObject(PLTokenField*, PLTokenItemRepresentedObject* object) override
    {
        return object == withMenu;
    }
    QMenu* tokenFieldMenuForRepresentedObject(PLTokenField*, PLTokenItemRepresentedObject* object) override
    {
        menusAsked.append(object);
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Open"));
        return menu;
    }
};

/// A token field of five attachments in a scroll area 300 points wide.
struct TokenWindow
{
    QScrollArea area;
    PLTokenField* field = new PLTokenField;
    RecordingDelegate delegate;
    std::vector<std::unique_ptr<Attachment>> objects;
    QList<double> heights;

    // Frame and scroll bars are off so that tokens get the full width. The delegate and the height
    // callback come before setCount; otherwise laying out the first value would leave no entry in
    // heights.
    explicit TokenWindow(int count = 5, int width = 300)
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidget(field);
        area.resize(width, 60);
        area.show();
        field->setDelegate(&delegate);
        field->setScrollViewHeightConstraint([this](double h) { heights.append(h); });
        setCount(count);
    }

    // Replaces the attachments and hands the field raw pointers to the new ones. Pointers taken
    // from objects before the call are dead afterwards, so a test must fetch them again. With 0
    // the field gets an empty list.
    void setCount(int count)
    {
        objects.clear();
        QList<PLTokenItemRepresentedObject*> list;
        for (int i = 0; i < count; ++i) {
            objects.push_back(std::make_unique<Attachment>(QStringLiteral("file-%1.png").arg(i)));
            list.append(objects.back().get());
        }
        field->setObjectValue(list);
    }

    // The index is not checked and must be below items().size(). The point is in the field's own
    // coordinates and follows the current layout, so ask again after a resize.
    QPoint centerOf(int index) const { return field->items()[size_t(index)]->itemRect().center().toPoint(); }
};

TEST(TokenField, ValueLaysTokensOutAndWritesTheHeight)
{
    TokenWindow w(12, 300);
    const auto& items = w.field->items();
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0]->itemRect().topLeft(), QPointF(0, 2));
    EXPECT_EQ(items[1]->itemRect().x(), items[0]->itemRect().right() + 2);
    const double lastY = items.back()->itemRect().y();
    EXPECT_GT(lastY, 2.0) << "the tokens wrap";
    // Rows are 19 points apart and the first starts at y 2, so a last token at y 40 gives (40 - 2)
    // / 19 + 1 = 3 rows. The field then needs 3 * 20 = 60 points and the callback gets 62.
    const double rows = (lastY - 2.0) / 19.0 + 1.0;
    EXPECT_DOUBLE_EQ(w.field->neededSize().height(), rows * 20.0);
    ASSERT_FALSE(w.heights.isEmpty());
    EXPECT_DOUBLE_EQ(w.heights.last(), rows * 20.0 + 2.0);

    // The limit applies when the scroll area changes its frame, not when the value is set.
    w.field->setMaxHeight(30);
    w.setCount(12);
    EXPECT_GT(w.heights.last(), 30.0);
    w.area.resize(280, 60);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.heights.last(), 30.0);
    EXPECT_DOUBLE_EQ(w.field->neededSize().width(), 280.0);
}

TEST(TokenField, SelectionByClicks)
{
    TokenWindow w;
    QTest::mouseClick(w.field, Qt::LeftButton, {}, w.centerOf(2));
    EXPECT_EQ(w.field->selectedIndexes(), (std::set<qsizetype> { 2 }));
    // Shift extends the selection from the token clicked before, 2, to 4 and takes in 3 between
    // them. Control then takes only 3 out.
    QTest::mouseClick(w.field, Qt::LeftButton, Qt::ShiftModifier, w.centerOf(4));
    EXPECT_EQ(w.field->selectedIndexes(), (std::set<qsizetype> { 2, 3, 4 }));
    QTest::mouseClick(w.field, Qt::LeftButton, Qt::ControlModifier, w.centerOf(3));
    EXPECT_EQ(w.field->selectedIndexes(), (std::set<qsizetype> { 2, 4 }));
    EXPECT_EQ(w.field->selectedRepresentedObjects(),
        (QList<PLTokenItemRepresentedObject*> { w.objects[2].get(), w.objects[4].get() }));
    EXPECT_EQ(w.delegate.selectionChanges, 3);
    // A click beside the tokens clears the selection.
    QTest::mouseClick(w.field, Qt::LeftButton, {}, QPoint(295, 50));
    EXPECT_TRUE(w.field->selectedIndexes().empty());
    EXPECT_EQ(w.delegate.selectionChanges, 4);

    // A double click the delegate does not handle selects like a single click.
    QTest::mouseDClick(w.field, Qt::LeftButton, {}, w.centerOf(1));
    EXPECT_EQ(w.field->selectedIndexes(), (std::set<qsizetype> { 1 }));
    EXPECT_EQ(w.delegate.doubleClicked.size(), 1);
    w.delegate.handlesDoubleClick = true;
    // The selection still moves from 1 to 0, but without a notification, so the count is saved
    // first to show that it stands still.
    const int changes = w.delegate.selectionChanges;
    QTest::mouseDClick(w.field, Qt::LeftButton, {}, w.centerOf(0));
    EXPECT_EQ(w.field->selectedIndexes(), (std::set<qsizetype> { 0 }));
    EXPECT_EQ(w.delegate.doubleClicked.last(), w.objects[0].get());
    EXPECT_EQ(w.delegate.selectionChanges, changes) << "a handled double click ends the click";
}

// Tries the threshold from both sides: 4 points of movement must not ask the delegate, 6 must. The
// distance counts from the press, as the second move lies only 2 points from the first.
TEST(TokenField, DraggingStartsOnlyAfterFivePoints)
{
    TokenWindow w;
    w.delegate.startsDrags = true;
    const QPoint start = w.centerOf(1);
    QTest::mousePress(w.field, Qt::LeftButton, {}, start);
    QMouseEvent near(QEvent::MouseMove, start + QPoint(4, 0), w.field->mapToGlobal(start + QPoint(4, 0)), Qt::NoButton,
        Qt::LeftButton, {});
    QApplication::sendEvent(w.field, &near);
    EXPECT_EQ(w.delegate.dragStarts, 0);
    QMouseEvent far(QEvent::MouseMove, start + QPoint(6, 0), w.field->mapToGlobal(start + QPoint(6, 0)), Qt::NoButton,
        Qt::LeftButton, {});
    QApplication::sendEvent(w.field, &far);
    EXPECT_EQ(w.delegate.dragStarts, 1);
    QTest::mouseRelease(w.field, Qt::LeftButton, {}, start + QPoint(6, 0));
    EXPECT_TRUE(w.field->selectedIndexes().empty()) << "a drag is no click";

    // Selects 1 and 3 but not 2. The drag image still spans from the left edge of the first to the
    // right edge of the last, so the place of token 2 counts in its width.
    w.field->commandClickedTokenAtIndex(1);
    w.field->commandClickedTokenAtIndex(3);
    const QImage image = w.field->dragImage();
    const QRectF first = w.field->items()[1]->itemRect();
    const QRectF last = w.field->items()[3]->itemRect();
    EXPECT_EQ(image.width(), int(last.right() - first.left()));
}

TEST(TokenField, MenuChevronAndScrollingToAToken)
{
    TokenWindow w(30);
    // withMenu is still null while the constructor fills the field, so the value is set a second
    // time to let the field ask the delegate again. The item references below are taken after
    // that, since a new value may replace the items.
    w.delegate.withMenu = w.objects[1].get();
    QList<PLTokenItemRepresentedObject*> list;
    for (const auto& object : w.objects)
        list.append(object.get());
    w.field->setObjectValue(list);
    const PLTokenItem& item = *w.field->items()[1];
    ASSERT_TRUE(item.hasMenu());
    EXPECT_FALSE(w.field->items()[0]->hasMenu());
    // A click on the token's text selects it; a click on the chevron (or just beside it) also asks for its menu.
    QTest::mouseClick(
        w.field, Qt::LeftButton, {}, QPoint(int(item.itemRect().left()) + 6, int(item.itemRect().center().y())));
    EXPECT_TRUE(w.delegate.menusAsked.isEmpty());
    // The click lands one point to the right of the chevron's corner, to cover the margin that
    // still counts as the chevron.
    const QRectF chevron = item.buttonRectForBounds(item.itemRect());
    QTest::mouseClick(w.field, Qt::LeftButton, {}, (chevron.topRight() + QPointF(1, 0)).toPoint());
    EXPECT_EQ(w.delegate.menusAsked, (QList<PLTokenItemRepresentedObject*> { w.objects[1].get() }));
    EXPECT_EQ(w.field->selectedIndexes(), (std::set<qsizetype> { 1 }));
    // An open popup would take the mouse input of what follows. Closing one can uncover another,
    // hence the loop until none is left.
    for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
        popup->close();

    const PLTokenItem& far = *w.field->items()[12];
    ASSERT_GT(far.itemRect().top(), 30);
    w.field->scrollRepresentedObjectIntoView(w.objects[12].get());
    EXPECT_EQ(w.area.verticalScrollBar()->value(), int(far.itemRect().top()));
    Attachment stranger(QStringLiteral("file-12.png"));
    // Back to the top first, so that a wrong scroll to token 12, which has the same title, would
    // show.
    w.area.verticalScrollBar()->setValue(0);
    w.field->scrollRepresentedObjectIntoView(&stranger);
    EXPECT_EQ(w.area.verticalScrollBar()->value(), 0) << "an equal title is not the same object";
}

TEST(TokenField, KeysAddDeleteAndSwallow)
{
    TokenWindow w;
    w.field->setFocus();
    QTest::keyClick(w.field, Qt::Key_Backspace);
    EXPECT_TRUE(w.delegate.deletions.isEmpty()) << "nothing selected";
    QTest::mouseClick(w.field, Qt::LeftButton, {}, w.centerOf(2));
    QTest::keyClick(w.field, Qt::Key_Delete);
    ASSERT_EQ(w.delegate.deletions.size(), 1);
    EXPECT_EQ(w.delegate.deletions[0], (QList<PLTokenItemRepresentedObject*> { w.objects[2].get() }));
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down })
        QTest::keyClick(w.field, key);
    EXPECT_EQ(w.delegate.addRequests, 3);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(w.field, &up);
    EXPECT_TRUE(up.isAccepted()) << "navigation keys are swallowed";
    // An unaccepted key press climbs to the parent widgets, so the flag stays false only if none
    // of them takes the letter either.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w.field, &letter);
    EXPECT_FALSE(letter.isAccepted()) << "other keys go on";
}

TEST(TokenField, DropsOfTheAcceptedTypeOnly)
{
    TokenWindow w;
    w.field->setAcceptedPBoardType(QStringLiteral("text/uri-list"));
    QMimeData other;
    other.setData(QStringLiteral("text/plain"), "x");
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, {});
    QApplication::sendEvent(w.field, &refused);
    EXPECT_FALSE(refused.isAccepted());
    QDropEvent refusedDrop(QPointF(5, 5), Qt::CopyAction, &other, Qt::LeftButton, {});
    QApplication::sendEvent(w.field, &refusedDrop);
    EXPECT_FALSE(refusedDrop.isAccepted());

    QMimeData files;
    files.setData(QStringLiteral("text/uri-list"), "file:///tmp/a.png\r\n");
    // The enter has to come before the drop, because Qt delivers a drop to the widget that
    // accepted the drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(w.field, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(w.field, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The bytes are kept exactly, line ending included, and can be read before the delegate hears
    // of the drop.
    EXPECT_EQ(w.field->draggedData(), QByteArray("file:///tmp/a.png\r\n"));
    EXPECT_TRUE(w.delegate.dropped.isEmpty()) << "told 0.1 s later";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.delegate.dropped.isEmpty(); }, TestWaitBoundMs));
    EXPECT_EQ(w.delegate.dropped.first(), QByteArray("file:///tmp/a.png\r\n"));
}

TEST(TokenField, DrawsTokensAndThePlaceholder)
{
    TokenWindow w(3);
    w.field->commandClickedTokenAtIndex(1);
    // A new QImage holds undefined pixels, so the expected colours can be relied on only where
    // render has painted.
    QImage image(w.field->size(), QImage::Format_ARGB32);
    w.field->render(&image);
    const QPalette palette = w.field->palette();
    const QRectF selected = w.field->items()[1]->itemRect();
    EXPECT_TRUE(pixelIs(image, QPoint(int(selected.left()) + 3, int(selected.center().y())),
        palette.color(QPalette::Active, QPalette::Highlight), 16, QStringLiteral("token-field-selected")));
    const QRectF plain = w.field->items()[0]->itemRect();
    EXPECT_TRUE(pixelIs(image, QPoint(int(plain.left()) + 3, int(plain.center().y())),
        PLTokenItem::tokenFillColorForDrawingMode(PLTokenItem::Normal, palette), 16,
        QStringLiteral("token-field-normal")));
    EXPECT_TRUE(pixelIs(image, QPoint(w.field->width() - 3, w.field->height() - 3), palette.color(QPalette::Base), 8,
        QStringLiteral("token-field-background")));

    // The placeholder needs a field without tokens. The check asks only for some drawing that
    // differs from the base colour, so it does not depend on the exact shape of the letters.
    TokenWindow empty(0);
    empty.field->setPlaceholderString(QStringLiteral("No attachments"));
    QImage blank(empty.field->size(), QImage::Format_ARGB32);
    empty.field->render(&blank);
    EXPECT_TRUE(areaHoldsDrawing(
        blank, QRect(0, 0, 120, 18), palette.color(QPalette::Base), 30, QStringLiteral("token-field-placeholder")));
}

} // namespace
