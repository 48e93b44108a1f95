/*
 * Tests the style catalogue of a live project: its built standard styles, adding, removing,
 * renaming and importing custom ones, the change of theme and the font family. Changes that are to
 * be undone as a whole run through step(), which puts them into one undo group. A custom style has
 * a twin under the same key in the other theme, so adding, renaming and removing are checked on
 * both. The recorder collects the document's notifications about the number of styles, from which
 * the adding test reads the action and the key.
 */
#include "document/PLDocument.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

class StyleManagerTest : public ::testing::Test
{
protected:
    // Starts each test with an empty stack, so that undo() reaches nothing but the test's own
    // changes.
    void SetUp() override { undoManager().removeAllActions(); }
    PLUndoManager& undoManager() { return *document.undoManager(); }
    // Runs the change inside one undo group, so a single undo() takes back everything it
    // registered. The result is kept in a variable while the group is closed, so change must
    // return a value; callers with nothing to give back return 0.
    template <class F> auto step(F change)
    {
        undoManager().beginUndoGrouping();
        auto result = change();
        undoManager().endUndoGrouping();
        return result;
    }
    PLStyleManager& manager() { return *project.styleManager(); }
    // The name of a new style is a localised text. The tests look it up in the strings table
    // instead of comparing with the wording of one language.
    QString newStyleName() const
    {
        return PLLocalizedString(QStringLiteral("PLLibrariesStrings"), QStringLiteral("NewStyle"));
    }
    // The task is appended to the project because removeCustomStyle gets only a key and has to
    // find the entries that name the style by itself.
    std::shared_ptr<PLTask> addTask()
    {
        auto task = std::make_shared<PLTask>();
        task->setProject(&project);
        task->setUid(int64_t(project.newTaskUID()));
        project.appendTask(task);
        return task;
    }

    // The document stands first because the project reference is bound from it. The recorder
    // stands last, so it is destroyed before the document it watches.
    PLDocument document;
    PLProject& project = *document.project();
    NotificationRecorder recorder { QStringLiteral("NumberOfStylesDidChange"), &document };
};

TEST_F(StyleManagerTest, StandardStylesOfBothThemes)
{
    ASSERT_TRUE(project.styleManager());
    EXPECT_EQ(manager().standardStyleNames().size(), 17);
    for (const QString& theme : themeNames()) {
        for (const QString& type : manager().standardStyleNames()) {
            const PLStylePtr style = manager().standardStyleWithName(type, theme);
            ASSERT_TRUE(style) << type.toStdString();
            EXPECT_EQ(style->theme(), theme);
            EXPECT_EQ(style->key(), type);
            EXPECT_EQ(style->project(), &project);
        }
    }
    // A lookup without a theme uses the current one. styleWithName accepts entry types as well as
    // custom keys and gives null for a name that is neither.
    EXPECT_EQ(manager().styleWithName(PLTaskTypeMilestone), manager().standardStyleWithName(PLTaskTypeMilestone));
    EXPECT_FALSE(manager().styleWithName(QStringLiteral("PLCustomStyleMissing")));
    EXPECT_FALSE(manager().styleWithName(QStringLiteral("NoType")));
    EXPECT_EQ(manager().getStandardStyleEqualTo(*manager().standardStyleWithName(PLAssignmentType)),
        manager().standardStyleWithName(PLAssignmentType));
}

TEST_F(StyleManagerTest, FreeNamesCountUpFromTwo)
{
    const QString base = newStyleName();
    // The first style gets the bare name and there is no " 1": the numbers start at 2.
    EXPECT_EQ(manager().addNewCustomStyle()->name(), base);
    EXPECT_EQ(manager().addNewCustomStyle()->name(), base + QStringLiteral(" 2"));
    EXPECT_EQ(manager().addNewCustomStyle()->name(), base + QStringLiteral(" 3"));
    EXPECT_EQ(manager().validCustomStyleName(QStringLiteral("Other")), QStringLiteral("Other"));

    // Only the numbered name taken: the base name itself is free.
    const PLStylePtr first = manager().customStyleWithName(manager().sortedCustomStyles().first()->key());
    // The first style in sort order is the one with the bare name, so after its removal 2 and 3
    // are still taken.
    manager().removeCustomStyle(first->key());
    EXPECT_EQ(manager().validCustomStyleName(base), base);
    EXPECT_EQ(manager().addNewCustomStyle()->name(), base);
    // The bare name is in use again and so are 2 and 3, which makes 4 the next free number.
    EXPECT_EQ(manager().addNewCustomStyle()->name(), base + QStringLiteral(" 4"));
}

TEST_F(StyleManagerTest, AddingIsUndoneInEveryTheme)
{
    const PLStylePtr style = step([&] { return manager().addNewCustomStyle(); });
    const QString key = style->key();
    EXPECT_TRUE(key.startsWith(QStringLiteral("PLCustomStyle")));
    EXPECT_TRUE(style->isCustomStyle());
    // The style goes into both themes, but the addition is announced once.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications.back().userInfo.value(QStringLiteral("PLAction")), QStringLiteral("add"));
    EXPECT_EQ(recorder.notifications.back().userInfo.value(QStringLiteral("PLStyleKey")), key);
    for (const QString& theme : themeNames())
        EXPECT_TRUE(manager().customStyleWithName(key, theme));

    undoManager().undo();
    for (const QString& theme : themeNames())
        EXPECT_FALSE(manager().customStyleWithName(key, theme));
    // Undoing an addition is announced as "delete", just as listeners would hear of a removal.
    EXPECT_EQ(recorder.notifications.back().userInfo.value(QStringLiteral("PLAction")), QStringLiteral("delete"));
    undoManager().redo();
    for (const QString& theme : themeNames())
        EXPECT_TRUE(manager().customStyleWithName(key, theme));
}

TEST_F(StyleManagerTest, RemovingGivesEntriesTheirTablesBackOnUndo)
{
    const QString key = step([&] { return manager().addNewCustomStyle(); })->key();
    const QString other = step([&] { return manager().addNewCustomStyle(); })->key();
    const auto named = addTask();
    // The task uses the doomed style in one view and another style in a second view. Only the
    // first entry of its table may be cleared.
    named->setCustomStyleName(key, QStringLiteral("PLTaskGantt"), false, false);
    named->setCustomStyleName(other, QStringLiteral("PLTaskSheet"), false, false);
    const auto unrelated = addTask();
    unrelated->setCustomStyleName(other, QStringLiteral("PLTaskGantt"), false, false);
    // Drops the steps that added the styles, so the undo below can reach only the removal.
    undoManager().removeAllActions();

    step([&] {
        manager().removeCustomStyle(key);
        return 0;
    });
    EXPECT_FALSE(manager().customStyleWithName(key, PLThemeDark));
    EXPECT_TRUE(named->customStyleNameForView(QStringLiteral("PLTaskGantt")).isEmpty());
    EXPECT_EQ(named->customStyleNameForView(QStringLiteral("PLTaskSheet")), other);
    // A change after the removal to an entry that did not name the style survives its undo.
    unrelated->setCustomStyleName(QString(), QStringLiteral("PLTaskGantt"), false, false);

    // The assignment just above left no step on the stack, so this undo meets the removal itself.
    // It brings back the style in both themes and the name in the task's view.
    undoManager().undo();
    for (const QString& theme : themeNames())
        EXPECT_TRUE(manager().customStyleWithName(key, theme));
    EXPECT_EQ(named->customStyleNameForView(QStringLiteral("PLTaskGantt")), key);
    EXPECT_TRUE(unrelated->customStyleNameForView(QStringLiteral("PLTaskGantt")).isEmpty());
    undoManager().redo();
    EXPECT_FALSE(manager().customStyleWithName(key));
    EXPECT_TRUE(named->customStyleNameForView(QStringLiteral("PLTaskGantt")).isEmpty());
}

TEST_F(StyleManagerTest, RenamingATwinIsOneStep)
{
    // Adding is a step of its own, so the undo further down takes back the name and leaves the
    // style in the catalogue.
    const PLStylePtr light = step([&] { return manager().addNewCustomStyle(); });
    const PLStylePtr dark = manager().customStyleWithName(light->key(), PLThemeDark);
    ASSERT_TRUE(dark);
    // The rename goes through the dark twin and the light one has to follow. Both changes belong
    // to the same group, or one undo would leave the twins with different names.
    step([&] {
        dark->setName(QStringLiteral("Highlights"));
        return 0;
    });
    EXPECT_EQ(light->name(), QStringLiteral("Highlights"));
    // One undo renames both back.
    undoManager().undo();
    EXPECT_EQ(light->name(), newStyleName());
    EXPECT_EQ(dark->name(), newStyleName());

    // A copy carries the key but does not speak for the catalogue's styles.
    const PLStylePtr copy = light->copy();
    copy->setName(QStringLiteral("Copy"));
    EXPECT_EQ(light->name(), newStyleName());
}

// Printed pages look a style's twin up in the paper's theme; the catalogue's theme stays the screen's.
TEST_F(StyleManagerTest, ThemeAndTheTwinsOfAnotherTheme)
{
    NotificationRecorder all { QString(), &document };
    manager().setCurrentTheme(PLThemeDark);
    // The recorder was listening before the switch, so a change of theme must go by without any
    // notification.
    EXPECT_EQ(all.count(), 0);
    const PLStylePtr dark = manager().standardStyleWithName(PLTaskTypeNormal);
    EXPECT_EQ(dark->theme(), PLThemeDark);
    EXPECT_NEAR(manager().focusIndicatorColor()->alphaComponent(), 0.2, 0.01);

    const PLStylePtr light = manager().styleInTheme(dark, PLThemeLight);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->theme(), PLThemeLight);
    EXPECT_EQ(light->key(), dark->key());
    EXPECT_EQ(light, manager().standardStyleWithName(PLTaskTypeNormal, PLThemeLight));
    // A style that already has the wanted theme comes back as the same object, and null gives
    // null.
    EXPECT_EQ(manager().styleInTheme(dark, PLThemeDark), dark);
    EXPECT_EQ(manager().styleInTheme(nullptr, PLThemeLight), nullptr);
    const PLStylePtr custom = manager().addNewCustomStyle();
    EXPECT_EQ(manager().styleInTheme(custom, PLThemeLight)->theme(), PLThemeLight);
    EXPECT_EQ(manager().styleInTheme(custom, PLThemeLight)->key(), custom->key());
    EXPECT_EQ(manager().currentTheme(), PLThemeDark);
}

TEST_F(StyleManagerTest, ImportTakesStylesOfAnotherProject)
{
    PLProject other;
    PLStyleManager& theirs = *other.styleManager();
    // The style exists only in the other project. The import keeps its key, so the same key has to
    // find it here afterwards.
    const PLStylePtr custom = theirs.addNewCustomStyle();
    custom->boxStyle()->setBoxShapeType(PLBoxStyleShapeTypeMilestone);
    // Gets the same default name as the style to be imported, to set up the clash of names checked
    // below.
    const PLStylePtr mine = manager().addNewCustomStyle();

    step([&] { return manager().importStyleWithName(custom->key(), theirs); });
    const PLStylePtr imported = manager().customStyleWithName(custom->key());
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->project(), &project);
    EXPECT_EQ(imported->boxStyle()->boxShapeType(), PLBoxStyleShapeTypeMilestone);
    // Names are not made free on import.
    EXPECT_EQ(imported->name(), mine->name());
    undoManager().undo();
    EXPECT_FALSE(manager().customStyleWithName(custom->key()));

    // A standard style takes the other's values in place.
    theirs.standardStyleWithName(PLTaskTypeNormal)->boxStyle()->setBoxShapeType(PLBoxStyleShapeTypeSummary);
    EXPECT_TRUE(manager().importStyleWithName(PLTaskTypeNormal, theirs));
    EXPECT_EQ(
        manager().standardStyleWithName(PLTaskTypeNormal)->boxStyle()->boxShapeType(), PLBoxStyleShapeTypeSummary);
    // A key the other catalogue does not have makes the import return false.
    EXPECT_FALSE(manager().importStyleWithName(QStringLiteral("PLCustomStyleNone"), theirs));
}

TEST_F(StyleManagerTest, FontFamilyReachesEveryStyleAndComesBack)
{
    const PLStylePtr custom = manager().addNewCustomStyle();
    const PLFontPtr customFont = custom->cellStyle()->font();
    const PLFontPtr darkFont = manager().standardStyleWithName(PLTaskTypeSummary, PLThemeDark)->boxStyle()->font();
    // Must be taken before the family changes, since it holds the values that are put back later.
    const PLStyleFontFamilyUndo snapshot = manager().undoValuesForChangeFontFamily();
    // 17 standard styles in two themes make 34 items, and the custom style with its twin adds 2,
    // so 36 in all.
    EXPECT_EQ(snapshot.items.size(), 34 + 2);

    manager().setFontFamily(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(manager().fontFamily(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(custom->fontFamily(), QStringLiteral("DejaVu Serif"));
    // Restoring has to bring back the very fonts held from before, in standard and custom styles
    // alike, as well as the catalogue's own family name.
    manager().setUndoValuesForChangeFontFamily(snapshot);
    EXPECT_EQ(custom->cellStyle()->font(), customFont);
    EXPECT_EQ(manager().standardStyleWithName(PLTaskTypeSummary, PLThemeDark)->boxStyle()->font(), darkFont);
    EXPECT_EQ(manager().fontFamily(), snapshot.fontFamily);
}

} // namespace
