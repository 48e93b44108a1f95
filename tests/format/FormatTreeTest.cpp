/*
 * Checks the outline of the format window as plain data, without a widget. The tree is built from
 * a project, either whole or for one view, and is then kept up to date step by step. For added and
 * removed views and styles the tests mostly change the project first and then call the matching
 * tree method, watching the result or the announced row changes. The free functions that filter a
 * selection, choose the rows to delete and decide on the page sections are tested with tables of
 * cases.
 */
#include "document/PLDocument.h"
#include "format/PLFormatPageLayout.h"
#include "format/PLFormatTree.h"
#include "model/project/PLProject.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

using Type = PLFormatTreeItemType;

/// Records what the tree announces, to check that a change moves or inserts rows instead of rebuilding.
struct RecordingListener : PLFormatTreeListener
{
    // Each callback adds a short text such as "insert 8" to one list, so a test can compare the
    // kind, the row and the order of all changes at once.
    void treeWillReset() override { events.append(QStringLiteral("reset")); }
    void treeWillInsert(PLFormatTreeItem*, int row) override { events.append(QStringLiteral("insert %1").arg(row)); }
    void treeWillRemove(PLFormatTreeItem*, int row) override { events.append(QStringLiteral("remove %1").arg(row)); }
    // Both rows are recorded, since a move to the wrong place would otherwise look the same as a
    // correct one.
    void treeWillMove(PLFormatTreeItem*, int from, int to) override
    {
        events.append(QStringLiteral("move %1 %2").arg(from).arg(to));
    }
    QStringList events;
};

// Offers a new project and an empty tree. Each test fills the tree itself, because what the
// project holds at that moment decides which groups appear.
class FormatTreeTest : public ::testing::Test
{
protected:
    PLProject& project() { return *document.project(); }
    // Custom styles belong to no view, so their rows carry this configuration. Tests that compare
    // it by identity keep the returned pointer and do not call again.
    std::shared_ptr<PLContentViewDisplayConfig> defaultConfig()
    {
        return project().displayConfigWithStandardView(QStringLiteral("PLTaskGantt"));
    }
    // Registers the view with the project only. A tree that has already been built has to be told
    // separately.
    std::shared_ptr<PLContentViewDisplayConfig> addView(const QString& standard, const QString& name)
    {
        auto config = project().displayConfigWithStandardView(standard);
        project().addCustomView(config, name);
        return config;
    }
    QStringList captions(const PLFormatTreeItem* parent) const
    {
        QStringList result;
        for (const auto& child : parent->childs())
            result.append(child->caption());
        return result;
    }

    // Declared before the tree, so the tree is destroyed first, while the project its items refer
    // to still exists.
    PLDocument document;
    PLFormatTree tree;
};

// Without custom views and styles the root has a single child, and the accessors for the missing
// separator and style group return null.
TEST_F(FormatTreeTest, WholeOutlineListsTheEightViewsWithTheStylesTheirRowsUse)
{
    tree.initWholeTree(project(), defaultConfig());
    ASSERT_EQ(tree.root()->childCount(), 1);
    const PLFormatTreeItem* views = tree.viewsItem();
    ASSERT_EQ(views->itemType(), Type::ViewsGroup);
    ASSERT_EQ(views->childCount(), 8);
    EXPECT_EQ(tree.stylesItem(), nullptr);
    EXPECT_EQ(tree.customViewsSeparatorItem(), nullptr);
    for (int i = 0; i < 8; ++i) {
        const PLFormatTreeItem* view = views->child(i);
        EXPECT_EQ(view->itemType(), Type::StandardView);
        EXPECT_EQ(view->displayConfig()->name(), PLProject::standardViewNames()[i]);
        const QStringList types = view->displayConfig()->displayTypes();
        if (types.isEmpty()) {
            // The Kanban board's rows use no styles: no label either.
            EXPECT_EQ(view->childCount(), 0) << i;
            continue;
        }
        // The extra child is the label in row 0, so style s is found in row s + 1. A view with two
        // display types has three children.
        ASSERT_EQ(view->childCount(), types.size() + 1) << i;
        EXPECT_EQ(view->child(0)->itemType(), Type::UsedStylesLabel);
        EXPECT_FALSE(view->child(0)->isSelectable());
        for (int s = 0; s < types.size(); ++s) {
            EXPECT_EQ(view->child(s + 1)->itemType(), Type::UsedStyle);
            EXPECT_EQ(view->child(s + 1)->style()->key(), types[s]);
            EXPECT_EQ(view->child(s + 1)->displayConfig(), view->displayConfig());
        }
    }
    EXPECT_EQ(views->child(3)->displayConfig()->name(), QStringLiteral("PLKanbanView"));
    // The current view's row must refer to the project's own configuration object, not to an equal
    // copy.
    EXPECT_EQ(tree.currentViewItem()->displayConfig().get(), project().currentConfig());
}

// The views are added in the opposite order to their names, so the rows can only come out right if
// the tree sorts them.
TEST_F(FormatTreeTest, CustomViewsFollowASeparatorByNameAndCustomStylesFormTheirGroup)
{
    addView(QStringLiteral("PLTaskSheet"), QStringLiteral("b sheet"));
    addView(QStringLiteral("PLKanbanView"), QStringLiteral("A board"));
    PLStyleManager& styles = *project().styleManager();
    styles.addNewCustomStyle();
    styles.addNewCustomStyle();
    // Kept in a variable because the style rows must later be shown to carry this very object.
    const auto config = defaultConfig();
    tree.initWholeTree(project(), config);

    const PLFormatTreeItem* views = tree.viewsItem();
    // Eight standard views, one separator and two custom views.
    ASSERT_EQ(views->childCount(), 11);
    EXPECT_EQ(views->child(8), tree.customViewsSeparatorItem());
    EXPECT_EQ(views->child(8)->itemType(), Type::Separator);
    EXPECT_EQ(views->child(9)->caption(), QStringLiteral("A board"));
    EXPECT_EQ(views->child(10)->caption(), QStringLiteral("b sheet"));
    // A custom view always has its label, even without used styles.
    ASSERT_EQ(views->child(9)->childCount(), 1);
    EXPECT_EQ(views->child(9)->child(0)->itemType(), Type::UsedStylesLabel);
    EXPECT_EQ(views->child(9)->itemType(), Type::CustomView);

    // The separator between the two groups exists only together with the style group.
    ASSERT_EQ(tree.root()->childCount(), 3);
    EXPECT_EQ(tree.root()->child(1)->itemType(), Type::Separator);
    const PLFormatTreeItem* group = tree.stylesItem();
    ASSERT_EQ(group, tree.root()->child(2));
    ASSERT_EQ(group->childCount(), 2);
    // Two new styles would have the same name, so the second one gets a number.
    EXPECT_EQ(captions(group), (QStringList { QStringLiteral("New Style"), QStringLiteral("New Style 2") }));
    EXPECT_EQ(group->child(0)->displayConfig(), config);
    EXPECT_TRUE(group->child(0)->identifier().startsWith(QStringLiteral("PLCustomStyle")));
}

// In the partial outline viewsItem() is the row of the view itself, not a group with views below
// it. The other two children of the root are the separator and the style group.
TEST_F(FormatTreeTest, PartialOutlineHoldsTheOneViewAndTheCustomStyles)
{
    project().styleManager()->addNewCustomStyle();
    const auto current = project().displayConfigForViewWithName(project().currentViewName());
    tree.initPartialTree(project(), current, defaultConfig());
    ASSERT_EQ(tree.root()->childCount(), 3);
    EXPECT_EQ(tree.viewsItem(), tree.root()->child(0));
    EXPECT_EQ(tree.viewsItem()->displayConfig(), current);
    EXPECT_EQ(tree.stylesItem()->icon(), QStringLiteral("Library_StylesListTemplate"));
}

// Adding and removing must mirror each other, both in the resulting rows and in the announcements.
TEST_F(FormatTreeTest, FirstCustomViewBringsTheSeparatorAndTheLastTakesItAway)
{
    tree.initWholeTree(project(), defaultConfig());
    RecordingListener listener;
    tree.setListener(&listener);
    const auto config = addView(QStringLiteral("PLTaskSheet"), QStringLiteral("Mine"));
    PLFormatTreeItem* item = tree.addCustomViewItem(config);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isNewItem());
    // The separator goes in at row 8 and the view after it at row 9, each announced on its own.
    EXPECT_EQ(listener.events, (QStringList { QStringLiteral("insert 8"), QStringLiteral("insert 9") }));
    ASSERT_EQ(tree.viewsItem()->childCount(), 10);

    listener.events.clear();
    // The project gives up the view first. The tree then removes its row and returns the row to
    // select next.
    project().removeCustomView(config->name());
    PLFormatTreeItem* next = tree.removeCustomViewItem(item);
    // The rows go from the bottom up, so row 8 is still the separator when its removal is
    // announced.
    EXPECT_EQ(listener.events, (QStringList { QStringLiteral("remove 9"), QStringLiteral("remove 8") }));
    EXPECT_EQ(tree.customViewsSeparatorItem(), nullptr);
    ASSERT_EQ(tree.viewsItem()->childCount(), 8);
    // The row two places before the removed one: the last standard view.
    EXPECT_EQ(next, tree.viewsItem()->child(7));
    // The listener is a local variable and the tree outlives it, so the tree must let go of it
    // before the test ends.
    tree.setListener(nullptr);
}

// With the last style the separator and the group go as well. No style is left to select, so the
// views group is returned.
TEST_F(FormatTreeTest, FirstCustomStyleBringsSeparatorAndGroupAndTheLastTakesThemAway)
{
    tree.initWholeTree(project(), defaultConfig());
    PLStyleManager& styles = *project().styleManager();
    const PLStylePtr style = styles.addNewCustomStyle();
    PLFormatTreeItem* item = tree.addCustomStyleItem(style, defaultConfig());
    ASSERT_EQ(tree.root()->childCount(), 3);
    EXPECT_EQ(item->parent(), tree.stylesItem());
    styles.removeCustomStyle(style->key());
    EXPECT_EQ(tree.removeCustomStyleItem(item), tree.viewsItem());
    EXPECT_EQ(tree.root()->childCount(), 1);
    EXPECT_EQ(tree.stylesItem(), nullptr);
}

// The style after the removed one is selected next. Once the second is gone the third is the last
// row, so removing it falls back to the one above, the first.
TEST_F(FormatTreeTest, RemovingAStyleChoosesTheNextRowOrTheOneAboveForTheLast)
{
    PLStyleManager& styles = *project().styleManager();
    for (int i = 0; i < 3; ++i)
        styles.addNewCustomStyle();
    tree.initWholeTree(project(), defaultConfig());
    PLFormatTreeItem* group = tree.stylesItem();
    PLFormatTreeItem* second = group->child(1);
    PLFormatTreeItem* third = group->child(2);
    EXPECT_EQ(tree.removeCustomStyleItem(second), third);
    PLFormatTreeItem* first = group->child(0);
    EXPECT_EQ(tree.removeCustomStyleItem(third), first);
}

// Three styles start in rows 0 to 2 and the first is renamed so that it sorts last. The target row
// is its final place, 2, and not the 3 that a position counted before the move would give.
TEST_F(FormatTreeTest, RenamedStyleMovesToItsPlaceWithoutARebuild)
{
    PLStyleManager& styles = *project().styleManager();
    const PLStylePtr a = styles.addNewCustomStyle();
    styles.addNewCustomStyle();
    styles.addNewCustomStyle();
    tree.initWholeTree(project(), defaultConfig());
    RecordingListener listener;
    tree.setListener(&listener);
    a->setName(QStringLiteral("Zebra"));
    EXPECT_TRUE(tree.customStyleNameDidChange(*a));
    EXPECT_EQ(listener.events, (QStringList { QStringLiteral("move 0 2") }));
    EXPECT_EQ(tree.stylesItem()->child(2)->caption(), QStringLiteral("Zebra"));
    tree.setListener(nullptr);
}

// The item pointers are fetched before the switch and read after it, so the update has to exchange
// the styles inside the existing items.
TEST_F(FormatTreeTest, ThemeSwitchGivesEveryStyleItemItsTwinOfTheNewTheme)
{
    project().styleManager()->addNewCustomStyle();
    tree.initWholeTree(project(), defaultConfig());
    const PLFormatTreeItem* used = tree.viewsItem()->child(0)->child(1);
    const PLFormatTreeItem* custom = tree.stylesItem()->child(0);
    // Picks the opposite of the current theme, so the switch is a real change whichever theme a
    // new project starts in.
    const QString other = project().currentTheme() == QStringLiteral("PLThemeDark") ? QStringLiteral("PLThemeLight")
                                                                                    : QStringLiteral("PLThemeDark");
    project().setCurrentTheme(other);
    tree.updateStylesOfTree(*project().styleManager());
    EXPECT_EQ(used->style()->theme(), other);
    EXPECT_EQ(custom->style()->theme(), other);
    // The two twins share one key, which keeps the item's identifier valid across themes.
    EXPECT_EQ(custom->style()->key(), custom->identifier());
}

// The first selectable row decides what may be selected with it. Custom views and custom styles
// can each be selected in numbers, the other kinds one at a time.
TEST(FormatSelectionRule, KeepsTheFirstRowAndOnlyItsKindAmongCustomItems)
{
    struct Case
    {
        QList<Type> proposed;
        QList<int> kept;
    };
    // The results are positions in the proposed list. In the second case the style at 0 keeps the
    // style at 2 and drops the view at 1. In the fifth the label and the separator are passed
    // over, so the view at 2 becomes the first row.
    const Case cases[] = {
        { { Type::CustomView, Type::CustomView, Type::CustomStyle }, { 0, 1 } },
        { { Type::CustomStyle, Type::CustomView, Type::CustomStyle }, { 0, 2 } },
        { { Type::UsedStyle, Type::CustomView }, { 0 } },
        { { Type::StandardView, Type::StandardView }, { 0 } },
        { { Type::UsedStylesLabel, Type::Separator, Type::CustomView, Type::CustomView }, { 2, 3 } },
        { { Type::Separator }, {} },
        { { Type::ViewsGroup, Type::CustomView }, { 0 } },
    };
    for (const Case& test : cases)
        EXPECT_EQ(plFormatFilterProposedSelection(test.proposed), test.kept);
}

// A clicked row of -1 means that no row was clicked, as when the command comes from the keyboard
// or a menu bar.
TEST(FormatDeleteRows, TakesTheSelectionOrTheClickedRowOutsideIt)
{
    struct Case
    {
        QList<int> selected;
        int clicked;
        QList<int> rows;
    };
    // A click inside the selection acts on all of it, a click outside acts on that row alone: with
    // 3, 4 and 5 selected, row 4 gives all three and row 9 gives just 9. The result is in
    // ascending order, even for a selection made as 5, 3, 4.
    const Case cases[] = {
        { { 5, 3, 4 }, -1, { 3, 4, 5 } },
        { { 3, 4, 5 }, 4, { 3, 4, 5 } },
        { { 3, 4, 5 }, 9, { 9 } },
        { { 3 }, 9, { 9 } },
        { { 3 }, -1, { 3 } },
        { {}, -1, {} },
    };
    for (const Case& test : cases)
        EXPECT_EQ(plFormatRowsToDelete(test.selected, test.clicked), test.rows);
}

// Tests the decision about the sections directly, without building the page that uses it.
TEST_F(FormatTreeTest, DocumentPageSectionsFollowTheKindOfView)
{
    struct Case
    {
        const char* view;
        bool colors2, options2, options3, options4, advanced, graphArea;
    };
    // Graph area formats need a view with a chart beside its table, so both sheets have none
    // although they keep the advanced section.
    const Case cases[] = {
        { "PLTaskGantt", true, true, true, false, true, true },
        { "PLTaskGanttTracking", true, true, true, false, true, true },
        { "PLTaskNetworkDiagram", false, false, false, false, false, false },
        { "PLTaskSheet", true, true, false, false, true, false },
        { "PLTaskUsage", true, true, false, true, true, true },
        { "PLResourceSheet", true, true, false, false, true, false },
        { "PLResourceUsage", true, true, false, true, true, true },
    };
    for (const Case& test : cases) {
        const auto config = project().displayConfigForViewWithName(QString::fromLatin1(test.view));
        ASSERT_TRUE(config) << test.view;
        const PLFormatDocumentSections sections = plFormatDocumentSections(*config);
        EXPECT_FALSE(sections.name) << test.view;
        EXPECT_EQ(sections.colors2, test.colors2) << test.view;
        EXPECT_EQ(sections.options2, test.options2) << test.view;
        EXPECT_EQ(sections.options3, test.options3) << test.view;
        EXPECT_EQ(sections.options4, test.options4) << test.view;
        EXPECT_EQ(sections.advanced, test.advanced) << test.view;
        EXPECT_EQ(sections.graphAreaFormats, test.graphArea) << test.view;
    }
    // Compared with the standard sheet in the table, this view differs in being custom, and that
    // alone turns the name section on.
    const auto custom = addView(QStringLiteral("PLTaskSheet"), QStringLiteral("Mine"));
    EXPECT_TRUE(plFormatDocumentSections(*custom).name);
}

} // namespace
