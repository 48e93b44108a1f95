/*
 * Checks how a PLStyle keeps its cell, usage, bar and box parts and its per-column cell styles
 * together while it is edited, copied, undone and archived. The fixture ties styles to the project
 * of a real document, so edits reach that document's undo manager and the recorder sees what is
 * posted. Edits under test run inside step(), which makes them one undo group, and the tests then
 * call undo() and redo() themselves. Preparation is done with setRegisterUndo(false), and
 * recorder.clear() drops what it posted, so the counts that follow belong to the edit alone. The
 * archive tests read styles back through the keyed archiver, one from a record built by hand.
 */
#include "document/PLDocument.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"

#include <gtest/gtest.h>

namespace {

QString family()
{
    return interfaceFontFamily();
}

class StyleTest : public ::testing::Test
{
protected:
    // Drops whatever building the document may have registered, so canUndo() and undoGroupCount()
    // start from an empty stack. ImportAndUpdateValues relies on this when it expects exactly one
    // group.
    void SetUp() override { undoManager().removeAllActions(); }
    PLUndoManager& undoManager() { return *document.undoManager(); }
    // Whatever the callable registers becomes one undo step. A group in which nothing was
    // registered must leave nothing to undo: RenameIsUndoable depends on that when it sets the
    // same name again.
    template <class F> void step(F change)
    {
        undoManager().beginUndoGrouping();
        change();
        undoManager().endUndoGrouping();
    }
    // Passing the project is what links the style to the document's undo manager and to the
    // recorder; without it the undo checks would have nothing to look at.
    PLStylePtr style(const QString& type = PLTaskTypeNormal)
    {
        return PLStyle::defaultStyleForEntryType(type, PLThemeLight, family(), &project);
    }

    // The order of these members matters: project is a reference into document and recorder takes
    // its address, so document has to be built first and, in turn, is destroyed last.
    PLDocument document;
    PLProject& project = *document.project();
    NotificationRecorder recorder { QString(), &document };
};

TEST_F(StyleTest, DefaultStylesHaveThePartsOfTheirType)
{
    const PLStylePtr normal = style();
    // An assertion that stops the test, because the lines below dereference these parts.
    ASSERT_TRUE(normal->cellStyle() && normal->usageDetailStyle() && normal->barStyle() && normal->boxStyle());
    EXPECT_TRUE(normal->usageDetailStyle()->isUsageStyle());
    EXPECT_EQ(normal->boxStyle()->parent(), normal.get());
    EXPECT_EQ(normal->boxStyle()->project(), &project);
    // The name of a standard style is looked up from its type in the localized strings, so the
    // expected text is built the same way and holds in other languages too.
    EXPECT_EQ(normal->name(), PLLocalizedString(QStringLiteral("PLEntryTypesStrings"), PLTaskTypeNormal));
    EXPECT_FALSE(normal->isCustomStyle());

    // A resource type has neither box nor bar, so these pointers are null and code that walks the
    // parts of a style has to allow for that.
    const PLStylePtr resource = style(PLResourceTypeWork);
    EXPECT_FALSE(resource->boxStyle());
    EXPECT_FALSE(resource->barStyle());
    EXPECT_TRUE(resource->cellStyle());
    // Equality looks at the parts only; an absent part equals only an absent one.
    EXPECT_TRUE(normal->isEqual(*normal->copy()));
    EXPECT_FALSE(normal->isEqual(*resource));
    // Fingerprints have to agree with isEqual: a copy is another object with equal content and
    // must give the same value.
    EXPECT_EQ(normal->contentFingerprint(), normal->copy()->contentFingerprint());
}

TEST_F(StyleTest, TableRowHeightLeavesOutTheBar)
{
    const PLStylePtr normal = style();
    normal->barStyle()->setRegisterUndo(false);
    // Text above and below makes the bar taller than the cell. Without it both heights could come
    // out the same and the test could not tell which part decided them.
    normal->barStyle()->setTopTextFormat(QStringLiteral("%PLTaskName"));
    normal->barStyle()->setBottomTextFormat(QStringLiteral("%PLTaskName"));
    // The heights are worked out again here, after the texts are set; the checks below compare
    // that result with the heights of the single parts.
    normal->updateMinimumRowHeight();
    EXPECT_DOUBLE_EQ(normal->minimumTableRowHeight(), normal->cellStyle()->minimumRowHeight());
    EXPECT_DOUBLE_EQ(normal->minimumRowHeight(), normal->barStyle()->minimumRowHeight());
    EXPECT_GT(normal->minimumRowHeight(), normal->minimumTableRowHeight());
}

TEST_F(StyleTest, RenameIsUndoable)
{
    const PLStylePtr s = style();
    // Setting the name it already has is no change. The recorder has been listening since before
    // the style was built, so the zero below also shows that building a default style posts
    // nothing.
    step([&] { s->setName(s->name()); });
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_EQ(recorder.count(), 0);

    const QString old = s->name();
    step([&] { s->setName(QStringLiteral("Mine")); });
    EXPECT_EQ(recorder.count(QStringLiteral("PLCustomStyleDidRename")), 1);
    undoManager().undo();
    EXPECT_EQ(s->name(), old);
    undoManager().redo();
    EXPECT_EQ(s->name(), QStringLiteral("Mine"));
}

TEST_F(StyleTest, ColumnStylesWithUndo)
{
    const PLStylePtr s = style();
    const PLCellStylePtr column = PLCellStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeLight, family());
    step([&] { s->setColumnStyle(column, QStringLiteral("PLTaskName")); });
    // Compares pointers: the style keeps the very object it was given, not a copy, and makes
    // itself the parent of it.
    EXPECT_EQ(s->cellStyleForColumnWithIdentifier(QStringLiteral("PLTaskName")), column);
    // A column without a style of its own falls back to the general cell style.
    EXPECT_EQ(s->cellStyleForColumnWithIdentifier(QStringLiteral("PLTaskStart")), s->cellStyle());
    EXPECT_EQ(column->parent(), s.get());
    undoManager().undo();
    // Undo takes the entry out of the map altogether instead of leaving a null one under the
    // identifier, and redo puts the same object back.
    EXPECT_TRUE(s->columnStyles().isEmpty());
    undoManager().redo();
    EXPECT_EQ(s->columnStyles().value(QStringLiteral("PLTaskName")), column);

    step([&] { s->removeCellStyleForColumnWithIdentifier(QStringLiteral("PLTaskName")); });
    EXPECT_TRUE(s->columnStyles().isEmpty());
    undoManager().undo();
    EXPECT_EQ(s->columnStyles().value(QStringLiteral("PLTaskName")), column);

    // Removing through the setter where there is nothing still makes a step and posts.
    recorder.clear();
    // Earlier steps are still on the stack, so the check is on the difference and not on a fixed
    // number.
    const int before = undoManager().undoGroupCount();
    step([&] { s->setColumnStyle(nullptr, QStringLiteral("PLTaskNotes")); });
    EXPECT_EQ(undoManager().undoGroupCount(), before + 1);
    EXPECT_EQ(recorder.count(QStringLiteral("PLColumnStyleDidChange")), 1);
}

TEST_F(StyleTest, CommandsAreOneStepAndOneNotification)
{
    const PLStylePtr s = style();
    // The column style is preparation: with the switch off it leaves no step, so the single undo
    // below reverses the background command.
    s->setRegisterUndo(false);
    s->setColumnStyle(
        PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family()), QStringLiteral("PLTaskName"));
    s->setRegisterUndo(true);
    // Kept to show that the background command leaves the box alone; the comparison later is by
    // pointer.
    const PLColorPtr boxFill = s->boxStyle()->fillColor();
    recorder.clear();

    step([&] { s->changeBackgroundColor(PLColor::yellowColor()); });
    QStringList names;
    // The recorder collects notifications of several names, so the list is narrowed to those about
    // styles. It must come out as StylesDidChange alone: a PLCellStyleDidChange or
    // PLBarStyleDidChange from a single part would show here and make observers redraw more than
    // once.
    for (const PLNotification& notification : recorder.notifications) {
        if (notification.name.contains(QLatin1String("Style")))
            names.append(notification.name);
    }
    EXPECT_EQ(names, QStringList { QStringLiteral("StylesDidChange") });
    EXPECT_TRUE(colorsEqual(s->cellStyle()->cellColor(), PLColor::yellowColor()));
    EXPECT_TRUE(colorsEqual(s->usageDetailStyle()->cellColor(), PLColor::yellowColor()));
    EXPECT_TRUE(colorsEqual(s->barStyle()->backgroundColor(), PLColor::yellowColor()));
    EXPECT_TRUE(
        colorsEqual(s->columnStyles().value(QStringLiteral("PLTaskName"))->cellColor(), PLColor::yellowColor()));
    EXPECT_EQ(s->boxStyle()->fillColor(), boxFill);
    // Whatever the command does to keep its parts quiet, their switches must be on again
    // afterwards, or later edits of the cell would go unregistered and unannounced.
    EXPECT_TRUE(s->cellStyle()->registerUndo() && s->cellStyle()->notify());

    undoManager().undo();
    // The default parts have no background of their own, so undo has to bring back null and not
    // some default colour.
    EXPECT_FALSE(s->cellStyle()->cellColor());
    EXPECT_FALSE(s->barStyle()->backgroundColor());
    EXPECT_FALSE(s->columnStyles().value(QStringLiteral("PLTaskName"))->cellColor());
    undoManager().redo();
    EXPECT_TRUE(colorsEqual(s->cellStyle()->cellColor(), PLColor::yellowColor()));
}

TEST_F(StyleTest, ResetTakesTheInterfaceFamilyAndDropsColumnStyles)
{
    const PLStylePtr s = style();
    s->setRegisterUndo(false);
    s->setColumnStyle(
        PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family()), QStringLiteral("PLTaskName"));
    s->setRegisterUndo(true);
    // The cell has its own switch, apart from that of the style. Red is set without a step, so the
    // one undo below leads from the reset values back to red.
    s->cellStyle()->setRegisterUndo(false);
    s->cellStyle()->setFontColor(PLColor::redColor());
    s->cellStyle()->setRegisterUndo(true);

    step([&] { s->resetStyles(); });
    EXPECT_EQ(s->fontFamily(), interfaceFontFamily());
    EXPECT_TRUE(s->columnStyles().isEmpty());
    EXPECT_TRUE(colorsEqual(s->cellStyle()->fontColor(), PLColor::blackColor()));
    // Undo must return the edited colour, red, and not the default black that the reset put in.
    undoManager().undo();
    EXPECT_TRUE(colorsEqual(s->cellStyle()->fontColor(), PLColor::redColor()));
}

TEST_F(StyleTest, ImportAndUpdateValues)
{
    // Source and target differ in type, box shape and column identifier, so each check below can
    // tell whose value ended up in the result.
    const PLStylePtr source = style(PLTaskTypeMilestone);
    source->setRegisterUndo(false);
    source->setColumnStyle(
        PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family()), QStringLiteral("PLTaskName"));
    const PLStylePtr target = style();
    target->setRegisterUndo(false);
    target->setColumnStyle(
        PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family()), QStringLiteral("PLTaskNotes"));
    target->setRegisterUndo(true);

    // updateValues keeps column styles the source lacks; the copies belong to the target.
    const PLStylePtr updated = target->copy();
    updated->updateValues(*source);
    EXPECT_TRUE(updated->columnStyles().contains(QStringLiteral("PLTaskNotes")));
    EXPECT_EQ(updated->columnStyles().value(QStringLiteral("PLTaskName"))->parent(), updated.get());
    // The column style is copied rather than shared: an object in both maps could have just one
    // parent, and editing it would change both styles.
    EXPECT_NE(updated->columnStyles().value(QStringLiteral("PLTaskName")),
        source->columnStyles().value(QStringLiteral("PLTaskName")));
    // updateValues takes over the key as well, while importValues below leaves the target its own.
    EXPECT_EQ(updated->key(), PLTaskTypeMilestone);

    // importValues replaces them, as one step.
    step([&] { target->importValues(*source); });
    EXPECT_EQ(target->columnStyles().keys(), QStringList { QStringLiteral("PLTaskName") });
    EXPECT_EQ(target->boxStyle()->boxShapeType(), PLBoxStyleShapeTypeMilestone);
    EXPECT_EQ(target->key(), PLTaskTypeNormal);
    // Counted from the empty stack of SetUp, so the one group also shows that the preparation and
    // updateValues left no step behind.
    EXPECT_EQ(undoManager().undoGroupCount(), 1);
    undoManager().undo();
    EXPECT_EQ(target->boxStyle()->boxShapeType(), PLBoxStyleShapeTypeTask);
}

TEST_F(StyleTest, ProjectReachesColumnStylesToo)
{
    const PLStylePtr s = style();
    s->setRegisterUndo(false);
    s->setColumnStyle(
        PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family()), QStringLiteral("PLTaskName"));
    // Declared after the style and therefore destroyed before it. Setting the project to null
    // further down must reach the column styles too, or they would still hold the address of a
    // project that is gone.
    PLProject other;
    s->setProject(&other);
    EXPECT_EQ(s->columnStyles().value(QStringLiteral("PLTaskName"))->project(), &other);
    EXPECT_EQ(s->boxStyle()->project(), &other);
    s->setProject(nullptr);
    EXPECT_EQ(s->columnStyles().value(QStringLiteral("PLTaskName"))->project(), nullptr);
}

TEST_F(StyleTest, FontFamilySnapshotRestoresEveryPart)
{
    const PLStylePtr s = style();
    // Taken before the family changes. The fonts are compared by pointer afterwards: restoring
    // puts the same font objects back in both parts instead of building equal ones.
    const QVariantMap snapshot = s->undoValuesForChangeFontFamily();
    const PLFontPtr boxFont = s->boxStyle()->font();
    const PLFontPtr cellFont = s->cellStyle()->font();
    s->setFontFamily(QStringLiteral("DejaVu Serif"));
    s->setUndoValuesForChangeFontFamily(snapshot);
    EXPECT_EQ(s->boxStyle()->font(), boxFont);
    EXPECT_EQ(s->cellStyle()->font(), cellFont);
    EXPECT_EQ(s->fontFamily(), family());
}

TEST_F(StyleTest, ArchiveRoundTripWithParts)
{
    const PLStylePtr s = style(PLTaskTypeSummary);
    s->setRegisterUndo(false);
    s->setColumnStyle(
        PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family()), QStringLiteral("PLTaskName"));
    // The key decides whether a style is custom. With this one the stored name has to survive the
    // archive, unlike the name of a standard style in the next test.
    s->setKey(QStringLiteral("PLCustomStyle-1"));
    s->setNameWithoutNotify(QStringLiteral("Custom"));

    PLKeyedArchiver archiver;
    archiver.encodeObject(s, QStringLiteral("root"));
    PLKeyedUnarchiver unarchiver(archiver.finishEncoding());
    // Project and document are handed over before decoding, since the style and its parts are
    // built during the decode call.
    unarchiver.setProject(&project);
    unarchiver.setDocument(&document);
    const auto read = unarchiver.decodeObjectOfClass<PLStyle>(QStringLiteral("root"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name(), QStringLiteral("Custom"));
    EXPECT_TRUE(read->isCustomStyle());
    ASSERT_TRUE(read->boxStyle());
    // Parts have to point at the style just read, not at the one that was archived.
    EXPECT_EQ(read->boxStyle()->parent(), read.get());
    EXPECT_EQ(read->boxStyle()->boxShapeType(), PLBoxStyleShapeTypeSummary);
    EXPECT_EQ(read->columnStyles().value(QStringLiteral("PLTaskName"))->parent(), read.get());
    // The style was archived with its undo switch off, yet the one read back starts with both
    // switches on: they are working state and not content.
    EXPECT_TRUE(read->registerUndo() && read->notify());
}

TEST_F(StyleTest, OlderStylesGetAUsagePartFromTheirType)
{
    const PLCellStylePtr cell = PLCellStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeLight, family());
    // Builds the record key by key, so that it holds a cell style but nothing for the usage part.
    // Reading must fill that gap from the type in PLStyleKey.
    const auto record = testRecord(QStringLiteral("PLStyle"), [&](PLArchiveWriter& coder) {
        coder.encodeInteger(1, QStringLiteral("PLObjectVersion"));
        coder.encodeObject(QVariant(PLTaskTypeSummary), QStringLiteral("PLStyleKey"));
        coder.encodeObject(QVariant(QStringLiteral("Stored")), QStringLiteral("PLStyleName"));
        coder.encodeObject(cell, QStringLiteral("PLStyleCellStyle"));
    });
    const auto read = archiveRoundTrip<PLStyle>(codingVariant(record));
    ASSERT_TRUE(read);
    // A standard style's stored name is ignored.
    EXPECT_EQ(read->name(), PLLocalizedString(QStringLiteral("PLEntryTypesStrings"), PLTaskTypeSummary));
    ASSERT_TRUE(read->usageDetailStyle());
    EXPECT_TRUE(read->usageDetailStyle()->isUsageStyle());
    EXPECT_EQ(read->usageDetailStyle()->defaultStyleName(), PLTaskTypeSummary);
    EXPECT_EQ(read->theme(), PLThemeLight);

    // With a version and nothing else there is no type to go by, and the usage part is made for a
    // normal task.
    const auto bare = testRecord(QStringLiteral("PLStyle"),
        [](PLArchiveWriter& coder) { coder.encodeInteger(1, QStringLiteral("PLObjectVersion")); });
    const auto normal = archiveRoundTrip<PLStyle>(codingVariant(bare));
    ASSERT_TRUE(normal && normal->usageDetailStyle());
    EXPECT_EQ(normal->usageDetailStyle()->defaultStyleName(), PLTaskTypeNormal);
}

} // namespace
