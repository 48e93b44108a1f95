#include "document/PLDocument.h"
#include "grid/cells/CellPopUpFakes.h"
#include "grid/cells/PLMultiComboBoxCellTextGridCell.h"
#include "grid/cells/PLResourcesTextGridCell.h"
#include "model/ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"

#include <gtest/gtest.h>

namespace {

/// A multi-value cell listing Bob and Alice, being edited in a plain editor.
class MultiValueCell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cell.addItemsWithObjectValues({ QStringLiteral("Bob"), QStringLiteral("Alice") });
        cell.setCompletes(true);
        cell.setControlView(&view);
        cell.setInEditing(true);
        view.editing = true;
    }

    /// The editor holds `typed` with the insertion point at `caret`, which stood at `before` until the change.
    void changeText(const QString& typed, qsizetype caret, qsizetype before)
    {
        view.editor.text = typed;
        view.editor.selection = { caret, 0 };
        cell.textViewDidChangeSelection({ before, 0 });
        cell.textDidChange();
    }

    PLMultiComboBoxCellTextGridCell cell;
    FakeCellControlView view;
};

} // namespace

TEST_F(MultiValueCell, TypingForwardTidiesTheSeparatorsAndCompletesTheItemAtTheInsertionPoint)
{
    struct Case
    {
        QString typed;
        qsizetype caret;
        qsizetype before;
        QString text;
        PLTextRange selection;
    };
    const Case cases[] = {
        { QStringLiteral("b"), 1, 0, QStringLiteral("Bob"), { 1, 2 } },
        { QStringLiteral("Alice;b"), 7, 6, QStringLiteral("Alice; Bob"), { 8, 2 } },
        { QStringLiteral("a;  b"), 5, 4, QStringLiteral("a; Bob"), { 4, 2 } },
        // The doubled separator goes; the empty item after the last separator completes nothing.
        { QStringLiteral("x;;"), 3, 2, QStringLiteral("x; "), { 2, 0 } },
        { QStringLiteral("Bob;"), 4, 3, QStringLiteral("Bob; "), { 4, 0 } },
        // A completed item in front of the insertion point stays as typed, the one under it completes.
        { QStringLiteral("Bob;  al"), 8, 7, QStringLiteral("Bob; Alice"), { 7, 3 } },
        // A blank alone completes to nothing and the editor keeps it.
        { QStringLiteral(" "), 1, 0, QStringLiteral(" "), { 1, 0 } },
        // A full name is no candidate: nothing is added.
        { QStringLiteral("Bob"), 3, 2, QStringLiteral("Bob"), { 3, 0 } },
        // Deleting never rearranges the text.
        { QStringLiteral("Alice;;b"), 6, 7, QStringLiteral("Alice;;b"), { 6, 0 } },
        { QStringLiteral("b"), 0, 1, QStringLiteral("b"), { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        changeText(c.typed, c.caret, c.before);
        EXPECT_EQ(view.editor.text, c.text);
        EXPECT_EQ(view.editor.selection.location, c.selection.location);
        EXPECT_EQ(view.editor.selection.length, c.selection.length);
    }
}

TEST_F(MultiValueCell, CompletionTakesTheFirstLongerItemInListOrderApartFromCase)
{
    cell.addItemWithObjectValue(QStringLiteral("Bobby"));
    EXPECT_EQ(cell.completedString(QStringLiteral("bO")), QStringLiteral("Bob"));
    EXPECT_EQ(cell.indexOfSelectedItem(), 0);
    EXPECT_EQ(cell.completedString(QStringLiteral("bob")), QStringLiteral("Bobby"));
    EXPECT_EQ(cell.indexOfSelectedItem(), 2);
    EXPECT_EQ(cell.completedString(QStringLiteral("Bobby")), QStringLiteral("Bobby"));
    EXPECT_EQ(cell.indexOfSelectedItem(), -1);
    EXPECT_EQ(cell.completedString(QString()), QString());
    EXPECT_EQ(cell.indexOfSelectedItem(), -1);
    EXPECT_EQ(cell.completedString(std::nullopt), std::nullopt);
}

TEST_F(MultiValueCell, APickGoesIntoTheSegmentAtTheInsertionPoint)
{
    struct Case
    {
        QString text;
        PLTextRange selection;
        QString result;
        qsizetype caret;
    };
    const Case cases[] = {
        { QString(), { 0, 0 }, QStringLiteral("Alice"), 5 },
        { QStringLiteral("Bob"), { 3, 0 }, QStringLiteral("Bob; Alice"), 10 },
        { QStringLiteral("Bo"), { 2, 0 }, QStringLiteral("Bo; Alice"), 9 },
        // The completed tail of Bob selected: the insertion point is not at the end.
        { QStringLiteral("Bob"), { 2, 1 }, QStringLiteral("Alice"), 5 },
        // Right after "a", before its separator: the pick replaces a, not the last segment.
        { QStringLiteral("a;b;c"), { 1, 0 }, QStringLiteral("Alice;b;c"), 5 },
        { QStringLiteral("a; b;c"), { 3, 0 }, QStringLiteral("a; Alice;c"), 8 },
        { QStringLiteral("a;;c"), { 2, 0 }, QStringLiteral("a;Alice;c"), 7 },
        { QStringLiteral("a;b"), { 3, 0 }, QStringLiteral("a; Alice"), 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        view.editor.text = c.text;
        view.editor.selection = c.selection;
        cell.setSelectedItem(1);
        cell.validateSelection();
        EXPECT_EQ(view.editor.text, c.result);
        EXPECT_EQ(view.editor.selection.location, c.caret);
        EXPECT_EQ(view.editor.selection.length, 0);
    }
    // Nothing picked: nothing changes.
    view.editor.text = QStringLiteral("Bob");
    cell.setSelectedItem(-1);
    cell.validateSelection();
    EXPECT_EQ(view.editor.text, QStringLiteral("Bob"));
}

TEST_F(MultiValueCell, TypingOpensTheListLaterAndLeavesNoItemSelectedWhileItIsOpen)
{
    changeText(QStringLiteral("b"), 1, 0);
    EXPECT_TRUE(cell.popUpIsScheduled());

    ComboPopUpScope scope;
    cell.popUp();
    ASSERT_EQ(cell.popup(), &scope.popUp);
    changeText(QStringLiteral("Bob; a"), 6, 5);
    EXPECT_EQ(view.editor.text, QStringLiteral("Bob; Alice"));
    EXPECT_EQ(cell.indexOfSelectedItem(), -1);
    EXPECT_EQ(scope.popUp.selected, -1);
    // Moving through the list never changes the text.
    cell.selectItemAtIndex(0);
    cell.selectionDidChange();
    EXPECT_EQ(view.editor.text, QStringLiteral("Bob; Alice"));
    scope.popUp.close(false);
}

TEST(ResourcesTextCell, ListsTheProjectsResourcesInProjectOrderAndTakesAnyText)
{
    PLDocument document;
    PLProject& project = *document.project();
    appendResource(project, QStringLiteral("Zoe"), PLResourceType::Work);
    appendResource(project, QStringLiteral("Adam"), PLResourceType::Work);
    appendResource(project, QString(), PLResourceType::Work);

    PLResourcesTextGridCell cell;
    EXPECT_TRUE(cell.wraps());
    EXPECT_FALSE(cell.isLookupCombo());
    cell.setDocument(&document);
    cell.setObjectValue(QStringLiteral("Zoe"));
    ASSERT_EQ(cell.objectValues(), (QVariantList { QStringLiteral("Zoe"), QStringLiteral("Adam") }));
    QVariant value;
    EXPECT_TRUE(cell.isEntryAcceptable(QStringLiteral("Zoe; nobody[50%]"), &value, nullptr));
    EXPECT_EQ(value, QVariant(QStringLiteral("Zoe; nobody[50%]")));

    // A resource added later is offered the next time the list is read.
    appendResource(project, QStringLiteral("Eve"), PLResourceType::Work);
    document.postNotification(PLNumberOfResourcesDidChange);
    EXPECT_EQ(cell.completedString(QStringLiteral("e")), QStringLiteral("Eve"));
}
