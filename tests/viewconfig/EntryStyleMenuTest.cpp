/*
 * Checks the menu of entry styles at two levels. plEntryStyleMenu() works out the content (enabled
 * state, parent title, items and marked index) from a display configuration and the selected
 * entries, and PLEntryStyleMenus puts such content into a QMenu or a QComboBox. The tests use the
 * Gantt configuration of a generated plan, and custom styles are given to tasks under that
 * configuration's name. Expected texts are looked up in the same string tables as the real ones,
 * so the tests do not depend on the language.
 */
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLStyleManager.h"
#include "support/GeneratedPlan.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/ui/PLEntryStyleMenus.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using Item = PLEntryStyleMenuItem;

class EntryStyleMenuTest : public ::testing::Test
{
protected:
    EntryStyleMenuTest()
    {
        // The tests use the tasks at indexes 1 to 4 through at(), which requires them to exist, so
        // the generated plan must have at least five tasks.
        fillGeneratedPlan(project(), 6, true);
        config = project().displayConfigForViewWithName(QStringLiteral("PLTaskGantt"));
    }
    PLProject& project() { return *document.project(); }
    // Returns a plain pointer to a task the project owns; it is valid only as long as the document
    // keeps that task.
    PLTask* task(int i) { return project().tasks().at(i).get(); }
    QString text(const char* table, const char* key)
    {
        return PLLocalizedString(QString::fromLatin1(table), QString::fromLatin1(key));
    }
    // Builds the expected title of the parent item: the word for the entry style with the current
    // value in brackets, so "Beta" gives "... (Beta)".
    QString parent(const QString& value)
    {
        return QStringLiteral("%1 (%2)").arg(text("PLInspectorsStrings", "EntryStyle"), value);
    }

    // Declared before the configuration, so the configuration pointer is released first and the
    // document goes last.
    PLDocument document;
    std::shared_ptr<PLContentViewDisplayConfig> config;
};

TEST_F(EntryStyleMenuTest, TheFirstEntrysCustomStyleDecidesAndAFurtherOneOnlyClearsIt)
{
    PLStyleManager& styles = *project().styleManager();
    const PLStylePtr a = styles.addNewCustomStyle();
    const PLStylePtr b = styles.addNewCustomStyle();
    // Tasks 1 and 3 get different custom styles while 2 and 4 keep none, which is enough to build
    // each combination below.
    task(1)->setCustomStyleName(a->key(), config->name(), false, false);
    task(3)->setCustomStyleName(b->key(), config->name(), false, false);
    struct Case
    {
        QList<int> tasks;
        // Holds the key of the style that should be marked, "auto" for the automatic item at index
        // 0, or nothing when no item may be marked and the index is -1.
        QString marked;
        QString parentTitle;
    };
    const QString multiple = text("LocalizableStrings", "Multiple");
    const QString automatically = text("LocalizableStrings", "Automatically");
    // The order of the selection counts. Tasks 1 and 2: the first has style a and the second has
    // none, so a stays marked. Tasks 2 and 1: the first has none but a later one does, so the
    // result is "Multiple". Tasks 1 and 3 have two different styles, also "Multiple". Tasks 2 and
    // 4 have none, so the automatic item is marked.
    const Case cases[] = {
        { { 1, 2 }, a->key(), parent(a->name()) },
        { { 2, 1 }, QString(), parent(multiple) },
        { { 1, 3 }, QString(), parent(multiple) },
        { { 2, 4 }, QStringLiteral("auto"), parent(automatically) },
    };
    for (const Case& test : cases) {
        QList<const PLEntry*> entries;
        for (int i : test.tasks)
            entries.append(task(i));
        const PLEntryStyleMenuContent menu = plEntryStyleMenu(*config, entries, PLEntryStyleMenuVariant::Menu);
        ASSERT_TRUE(menu.enabled);
        EXPECT_EQ(menu.parentTitle, test.parentTitle);
        if (test.marked.isEmpty())
            EXPECT_EQ(menu.markedIndex, -1);
        else if (test.marked == QStringLiteral("auto"))
            EXPECT_EQ(menu.markedIndex, 0);
        else
            EXPECT_EQ(menu.items.at(menu.markedIndex).style->key(), test.marked);
    }
}

TEST_F(EntryStyleMenuTest, MixedKindsOrTypesGetTheMultipleAutomaticTitleAndTheFirstKindsStyles)
{
    const auto resource = project().resources().first();
    // Makes task 2 a different type from task 1. The first selection below then mixes a task with
    // a resource, the second mixes two types of task.
    task(2)->setMilestone(true);
    const QString autoMultiple = text("PLInspectorsStrings", "EntryStyleAutoMultiple");
    const QList<QList<const PLEntry*>> mixed = { { task(1), resource.get() }, { task(1), task(2) } };
    for (const auto& entries : mixed) {
        const PLEntryStyleMenuContent menu = plEntryStyleMenu(*config, entries, PLEntryStyleMenuVariant::Menu);
        EXPECT_EQ(menu.items.first().kind, Item::Automatic);
        EXPECT_EQ(menu.items.first().title, autoMultiple);
        QStringList keys;
        // Items without a style, such as separators and the edit item, are skipped so that only
        // the style keys are compared, in menu order.
        for (const Item& item : menu.items) {
            if (item.style)
                keys.append(item.style->key());
        }
        // The first entry's kind: the task types; no custom section without custom styles.
        EXPECT_EQ(keys, PLTask::entryTypes());
        EXPECT_EQ(std::count_if(menu.items.begin(), menu.items.end(),
                      [](const Item& item) { return item.kind == Item::Separator; }),
            2);
        EXPECT_EQ(menu.items.last().kind, Item::Edit);
    }
    // The counterpart: two tasks of the same type get a title that names the type. Only
    // containment is checked, as the title has other text around the type name.
    const PLEntryStyleMenuContent one
        = plEntryStyleMenu(*config, { task(1), task(3) }, PLEntryStyleMenuVariant::SelectionPopUp);
    EXPECT_NE(one.items.first().title, autoMultiple);
    EXPECT_TRUE(one.items.first().title.contains(
        PLLocalizedString(QStringLiteral("PLEntryTypesStrings"), QStringLiteral("PLTaskTypeNormal"))));
}

TEST_F(EntryStyleMenuTest, WidgetsCarryTheStylesTheMarkAndTheEditItem)
{
    PLStyleManager& styles = *project().styleManager();
    // "Beta" is created before "Alpha" on purpose: creation order and name order differ, so the
    // later check for sorting in the pop-up means something.
    const PLStylePtr b = styles.addNewCustomStyle();
    b->setName(QStringLiteral("Beta"));
    const PLStylePtr a = styles.addNewCustomStyle();
    a->setName(QStringLiteral("Alpha"));
    task(1)->setCustomStyleName(b->key(), config->name(), false, false);

    QAction parentItem(QStringLiteral("Style"));
    PLStylePtr chosen;
    PLEntryStyleMenus::updateStyleMenu(
        &parentItem, *config, { task(1) }, [&chosen](const PLStylePtr& style) { chosen = style; });
    ASSERT_TRUE(parentItem.menu());
    EXPECT_TRUE(parentItem.isEnabled());
    EXPECT_EQ(parentItem.text(), parent(QStringLiteral("Beta")));
    // The edit item closes the menu and is recognised by its data, which does not change with the
    // language as its title does.
    QAction* edit = parentItem.menu()->actions().last();
    EXPECT_EQ(edit->data().toString(), QStringLiteral("formatView:"));
    // The menu lists the custom styles in the catalogue's order.
    QStringList titles;
    for (QAction* action : parentItem.menu()->actions()) {
        if (action->isCheckable())
            titles.append(action->text());
    }
    QStringList catalogue;
    for (const QString& key : styles.customStyleNames())
        catalogue.append(styles.customStyleWithName(key)->name());
    // The custom styles come last among the checkable items, so the last two titles are compared
    // with the two styles in the catalogue.
    EXPECT_EQ(titles.mid(titles.size() - 2), catalogue);
    // Selecting by key returns the title of the item found, or an empty string for a key the menu
    // does not hold.
    EXPECT_EQ(PLEntryStyleMenus::selectCustomStyleWithName(a->key(), parentItem.menu()), QStringLiteral("Alpha"));
    EXPECT_EQ(PLEntryStyleMenus::selectCustomStyleWithName(QStringLiteral("none"), parentItem.menu()), QString());
    for (QAction* action : parentItem.menu()->actions()) {
        if (action->text() == QStringLiteral("Alpha"))
            action->trigger();
    }
    // Compares pointers: the callback receives the style object itself and not a copy.
    EXPECT_EQ(chosen, a);

    QComboBox popUp;
    PLEntryStyleMenus::updateStylePopUpButton(&popUp, *config, { task(1) }, PLEntryStyleMenuVariant::EntryPopUp);
    EXPECT_TRUE(popUp.isEnabled());
    // Pop-up items carry the style's key as their data, so the selection can be read back even if
    // two styles share a name.
    EXPECT_EQ(popUp.currentData().toString(), b->key());
    // Sorted by name in the pop-ups.
    EXPECT_LT(popUp.findText(QStringLiteral("Alpha")), popUp.findText(QStringLiteral("Beta")));
    // The edit item is recognised by its tag, which is kept under a role separate from the style
    // keys.
    EXPECT_EQ(popUp.itemData(popUp.count() - 1, PLEntryStyleMenus::TagRole).toInt(), PLEntryStyleMenus::EditTag);
    PLEntryStyleMenus::selectCustomStyleWithName(a->key(), &popUp);
    EXPECT_EQ(popUp.currentText(), QStringLiteral("Alpha"));

    // The pop-up and the menu were filled above, so an empty selection must also remove the old
    // items and not just disable the widgets.
    PLEntryStyleMenus::updateStylePopUpButton(&popUp, *config, {}, PLEntryStyleMenuVariant::SelectionPopUp);
    EXPECT_FALSE(popUp.isEnabled());
    EXPECT_EQ(popUp.count(), 0);
    PLEntryStyleMenus::updateStyleMenu(&parentItem, *config, {}, {});
    EXPECT_FALSE(parentItem.isEnabled());
    EXPECT_EQ(parentItem.menu(), nullptr);
}

} // namespace
