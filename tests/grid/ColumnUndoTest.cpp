/*
 * Checks that column changes made through undoValues can be undone and redone, and that a reset
 * brings back a column's standard values. The fixture takes columns from a task catalogue, while
 * the document supplies the undo manager and is the object whose column notifications are
 * recorded. Tests compare a column's title, width and alignments with valuesOf and expectValues.
 * Actions pile up on the one undo manager, so the test that runs several cases clears them in
 * between.
 */
#include "document/PLDocument.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

class ColumnUndo : public ::testing::Test
{
protected:
    PLColumnDescriptionPtr column(const QString& identifier) const
    {
        return catalogue->columnWithIdentifier(identifier);
    }

    PLDocument document;
    PLDocumentInterface* documentInterface = &document;
    PLUndoManager* undo = document.undoManager();
    std::shared_ptr<PLGridTaskColumns> catalogue = PLGridColumn::create<PLGridTaskColumns>(nullptr);
    // Declared after documentInterface, because members are initialized in declaration order and
    // the recorder needs that pointer.
    NotificationRecorder changes { PLColumnsDidChange, documentInterface };
};

struct Values
{
    // Null for a column without a title of its own, which is kept apart from an empty title.
    QString title;
    int64_t width;
    int64_t header;
    int64_t data;
};

Values valuesOf(const PLColumnDescription& column)
{
    return { column.title(), column.width(), storedValue(column.headerAlignment()),
        storedValue(column.dataAlignment()) };
}

void expectValues(const PLColumnDescription& column, const Values& expected)
{
    EXPECT_EQ(column.title(), expected.title);
    // QString compares a null and an empty string as equal, so the null state needs its own check.
    EXPECT_EQ(column.title().isNull(), expected.title.isNull());
    EXPECT_EQ(column.width(), expected.width);
    EXPECT_EQ(storedValue(column.headerAlignment()), expected.header);
    EXPECT_EQ(storedValue(column.dataAlignment()), expected.data);
}

TEST_F(ColumnUndo, EachChangeIsNamedUndoneAndRedone)
{
    struct Case
    {
        const char* label;
        QVariantMap values;
        Values applied;
        QString actionName;
    };
    // The column starts with no title, width 79 and alignments 0, so the fields a case leaves
    // alone are expected to keep these values. The last case changes two values at once and is
    // named as a reset.
    const Case cases[] = {
        { "width", { { PLColumnWidthKey, 120 } }, { QString(), 120, 0, 0 }, QStringLiteral("Column Width") },
        { "caption", { { PLColumnCaptionKey, QStringLiteral("Begin") } }, { QStringLiteral("Begin"), 79, 0, 0 },
            QStringLiteral("Column Title") },
        { "header", { { PLColumnHeaderAlignmentKey, 2 } }, { QString(), 79, 2, 0 },
            QStringLiteral("Header Alignment") },
        { "width and values", { { PLColumnWidthKey, 90 }, { PLColumnDataAlignmentKey, 1 } }, { QString(), 90, 0, 1 },
            QStringLiteral("Reset Column") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PLColumnDescriptionPtr start = column(QStringLiteral("PLTaskStart"));
        const Values before = valuesOf(*start);
        changes.clear();

        start->undoValues(documentInterface, c.values);
        expectValues(*start, c.applied);
        EXPECT_EQ(undo->undoActionName(), c.actionName);
        // The assertion ends the test if nothing was posted, since the next check reads the first
        // notification.
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(
            codingObject<PLColumnDescription>(changes.notifications[0].userInfo.value(PLColumnDescriptionKey)), start);

        undo->undo();
        expectValues(*start, before);
        // The count runs on from the change itself: one notification for the change and one for
        // the undo.
        EXPECT_EQ(changes.count(), 2);
        // The undo registered its own inverse: redo applies the change again, under the same name.
        ASSERT_TRUE(undo->canRedo());
        EXPECT_EQ(undo->redoActionName(), c.actionName);
        undo->redo();
        expectValues(*start, c.applied);
        // The redo left the change applied; undoing it once more gives the next case the starting
        // values.
        undo->undo();
        expectValues(*start, before);
        // The last undo leaves a redo action behind; dropping the column's actions keeps it out of
        // the next case.
        undo->removeAllActionsWithTarget(start.get());
    }
}

TEST_F(ColumnUndo, NoValuesRegisterNothingButStillNotify)
{
    const PLColumnDescriptionPtr start = column(QStringLiteral("PLTaskStart"));
    start->undoValues(documentInterface, {});
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(changes.count(), 1);
    expectValues(*start, { QString(), 79, 0, 0 });
}

// Undoing a new caption of a column without a title leaves it without a title, rather than giving it its
// own localized name as a title (which would be archived and shown twice in menus).
TEST_F(ColumnUndo, UndoingACaptionRestoresNoTitle)
{
    const PLColumnDescriptionPtr start = column(QStringLiteral("PLTaskStart"));
    const QString name = start->localizedName();
    start->undoValues(documentInterface, { { PLColumnCaptionKey, QStringLiteral("Begin") } });
    undo->undo();
    EXPECT_TRUE(start->title().isNull());
    EXPECT_EQ(start->caption(), name);
    EXPECT_EQ(start->localizedTitle(), name);
    undo->redo();
    EXPECT_EQ(start->localizedTitle(), name + QStringLiteral(" (Begin)"));

    // A real title comes back as it was.
    start->undoValues(documentInterface, { { PLColumnCaptionKey, QString() } });
    // A null caption clears the title.
    EXPECT_TRUE(start->title().isNull());
    undo->undo();
    EXPECT_EQ(start->title(), QStringLiteral("Begin"));
}

TEST_F(ColumnUndo, ResetToDefault)
{
    const PLColumnDescriptionPtr start = column(QStringLiteral("PLTaskStart"));
    start->setTitle(QStringLiteral("Begin"));
    start->setWidth(200);
    start->setHeaderAlignment(PLTextAlignmentCenter);
    start->setDataAlignment(PLTextAlignmentRight);
    start->resetToDefault();
    expectValues(*start, { QString(), 79, 0, 0 });

    const PLColumnDescriptionPtr text3 = column(QStringLiteral("PLTaskCustomColumnText3"));
    text3->setTitle(QStringLiteral("Notes"));
    text3->setWidth(300);
    text3->resetToDefault();
    // A custom column keeps its title and width through the reset, where PLTaskStart went back to
    // no title and 79.
    expectValues(*text3, { QStringLiteral("Notes"), 300, 0, 0 });

    // Other kinds look in their own catalogue.
    const auto resources = PLGridColumn::create<PLGridResourceColumns>(nullptr);
    for (const PLColumnDescriptionPtr& resource : resources->columns()) {
        // Left out because a reset need not bring back the title and width of a custom column, as
        // PLTaskCustomColumnText3 shows above.
        if (resource->isCustomColumn())
            continue;
        // Read before anything is changed, as the reset must lead back to exactly these values.
        const Values standard = valuesOf(*resource);
        resource->setTitle(QStringLiteral("x"));
        // Adding to the standard width makes sure the new one differs, whatever the column's own
        // width is.
        resource->setWidth(standard.width + 7);
        resource->resetToDefault();
        SCOPED_TRACE(resource->identifier().toStdString());
        expectValues(*resource, standard);
    }
}

} // namespace
