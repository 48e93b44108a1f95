/*
 * Exercises how the style catalogue is archived and how the bar, box and cell formats a task keeps
 * for a view are converted into catalogued custom styles. The archive tests write with one project
 * and read into the catalogue of another, so the two sides share no style objects. The conversion
 * tests put encoded formats on a task, convert it, and follow the key the task then holds for the
 * view back into the catalogue. Formats and custom style names must be set before the conversion,
 * which takes them from the task. Custom styles are looked up theme by theme, because each theme
 * has a table of its own.
 */
#include "document/PLDocument.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"

#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Tasks file both formats and custom style names under the name of a view, so the string used to
// set a format must also be the one used to ask for the resulting key.
const QString gantt = QStringLiteral("PLTaskGantt");
const QString network = QStringLiteral("PLTaskNetworkDiagram");

// Holds a source project to write from and a second one to read into. The conversion tests work on
// the source project alone.
class StyleArchiveTest : public ::testing::Test
{
protected:
    PLStyleManager& manager() { return *project.styleManager(); }

    // Writes with `write` and reads the catalogue of a fresh project from it.
    void load(const std::function<void(PLKeyedArchiver&)>& write)
    {
        // Each coder gets its project before any style passes through it. Styles that are read
        // therefore belong to readProject, which the round trip test checks.
        PLKeyedArchiver archiver;
        archiver.setProject(&project);
        write(archiver);
        // The data is taken from the archiver here, so write must have encoded everything by now.
        PLKeyedUnarchiver unarchiver(archiver.finishEncoding());
        unarchiver.setProject(&readProject);
        unarchiver.setDocument(&readDocument);
        // ASSERT_TRUE returns from the function it stands in, which has to be void. That is why
        // load gives no result back.
        ASSERT_TRUE(readManager().loadStylesWithCoder(unarchiver));
    }
    PLStyleManager& readManager() { return *readProject.styleManager(); }

    // The task knows its project but is not appended to it, which is enough for a conversion that
    // is handed the entry itself.
    std::shared_ptr<PLTask> task(int64_t uid)
    {
        auto t = std::make_shared<PLTask>();
        t->setProject(&project);
        t->setUid(uid);
        return t;
    }

    // Members are initialised in the order of their declaration, so each document has to stand
    // before the project reference bound from it.
    PLDocument document;
    PLProject& project = *document.project();
    PLDocument readDocument;
    PLProject& readProject = *readDocument.project();
};

TEST_F(StyleArchiveTest, CatalogueRoundTripByTheme)
{
    // Renamed through the style of a single theme, yet the name is expected in every theme after
    // reading.
    const PLStylePtr custom = manager().addNewCustomStyle();
    custom->setName(QStringLiteral("Blue"));
    // Only the dark milestone changes. Reading 7 in dark and the built shape in light shows that
    // the themes are stored apart.
    manager().standardStyleWithName(PLTaskTypeMilestone, PLThemeDark)->boxStyle()->setBoxShapeType(7);
    load([&](PLKeyedArchiver& archiver) { manager().saveStylesWithCoder(archiver); });

    for (const QString& theme : themeNames()) {
        const PLStylePtr read = readManager().customStyleWithName(custom->key(), theme);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name(), QStringLiteral("Blue"));
        EXPECT_EQ(read->project(), &readProject);
    }
    EXPECT_EQ(readManager().standardStyleWithName(PLTaskTypeMilestone, PLThemeDark)->boxStyle()->boxShapeType(), 7);
    EXPECT_EQ(readManager().standardStyleWithName(PLTaskTypeMilestone, PLThemeLight)->boxStyle()->boxShapeType(),
        PLBoxStyleShapeTypeMilestone);

    // After the clean-up no theme has a header or kanban box style, while the assignment style
    // stays. A newly built catalogue has 17 names as well, so the regular types are still
    // complete.
    readManager().cleanUpStyles();
    for (const QString& theme : themeNames()) {
        EXPECT_FALSE(readManager().standardStyleWithName(PLHeaderStyleType, theme));
        EXPECT_FALSE(readManager().standardStyleWithName(PLKanbanBoxStyleType, theme));
        EXPECT_TRUE(readManager().standardStyleWithName(PLAssignmentType, theme));
    }
    EXPECT_EQ(readManager().standardStyleNames().size(), 17);
}

// The flat form has no level for themes. A custom style read from it has to appear in every theme,
// a standard one only replaces the light style, and a name that is no entry type is dropped.
TEST_F(StyleArchiveTest, FlatTablesOfOlderDocuments)
{
    // The last argument is the project. With null the styles belong to no catalogue while they are
    // being prepared.
    const PLStylePtr a
        = PLStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily(), nullptr);
    a->setKey(QStringLiteral("PLCustomStyleA"));
    a->setNameWithoutNotify(QStringLiteral("Same"));
    // The copy takes over the name, so two keys now share "Same". On reading, the style of key A
    // keeps the name and that of key B becomes "Same 2".
    const PLStylePtr b = a->copy();
    b->setKey(QStringLiteral("PLCustomStyleB"));
    const PLStylePtr milestone
        = PLStyle::defaultStyleForEntryType(PLTaskTypeMilestone, PLThemeLight, interfaceFontFamily(), nullptr);
    milestone->boxStyle()->setBoxShapeType(9);
    // Held from before the load so that the later comparison by pointer proves the dark style was
    // left in place and not rebuilt with equal values.
    const PLStylePtr darkBefore = readManager().standardStyleWithName(PLTaskTypeMilestone, PLThemeDark);

    load([&](PLKeyedArchiver& archiver) {
        archiver.encodeObject(QVariantMap { { PLTaskTypeMilestone, codingVariant(milestone) },
                                  { QStringLiteral("NoSuchType"), codingVariant(milestone) } },
            QStringLiteral("PLStyleManagerStandardStyles"));
        archiver.encodeObject(QVariantMap { { a->key(), codingVariant(a) }, { b->key(), codingVariant(b) } },
            QStringLiteral("PLStyleManagerCustomStyles"));
    });
    for (const QString& theme : themeNames()) {
        EXPECT_EQ(readManager().customStyleWithName(a->key(), theme)->name(), QStringLiteral("Same"));
        EXPECT_EQ(readManager().customStyleWithName(b->key(), theme)->name(), QStringLiteral("Same 2"));
    }
    // Compared by pointer, since the themes must not share one object: a change to the light style
    // would otherwise show in the dark one.
    EXPECT_NE(readManager().customStyleWithName(a->key(), PLThemeLight),
        readManager().customStyleWithName(a->key(), PLThemeDark));
    EXPECT_EQ(readManager().standardStyleWithName(PLTaskTypeMilestone, PLThemeLight)->boxStyle()->boxShapeType(), 9);
    EXPECT_EQ(readManager().standardStyleWithName(PLTaskTypeMilestone, PLThemeDark), darkBefore);
    EXPECT_FALSE(readManager().standardStyleWithName(QStringLiteral("NoSuchType"), PLThemeLight));
}

TEST_F(StyleArchiveTest, EmptyArchiveKeepsTheBuiltCatalogue)
{
    // The same object has to be found after the load, so an archive without style tables counts as
    // success and replaces nothing.
    const PLStylePtr before = readManager().standardStyleWithName(PLTaskTypeNormal);
    load([](PLKeyedArchiver&) {});
    EXPECT_EQ(readManager().standardStyleWithName(PLTaskTypeNormal), before);
    EXPECT_TRUE(readManager().customStyles().isEmpty());
}

class ConversionTest : public StyleArchiveTest
{
protected:
    // The red fill sets this bar apart from the standard style's bar, so converting it has to
    // yield a custom style. Each call builds a new object.
    PLBarStylePtr redBar() const
    {
        PLBarStylePtr bar = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily());
        bar->setBarFillColor(PLColor::redColor(), PLBarTypeNormal);
        return bar;
    }
};

TEST_F(ConversionTest, BarAndBoxOfOneViewMakeOneStyle)
{
    const auto t = task(5);
    const PLBarStylePtr bar = redBar();
    PLBoxStylePtr box = PLBoxStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily());
    box->setBoxShapeType(PLBoxStyleShapeTypeMilestone);
    // Both formats stand under the same view. They have to end up in one style, so the catalogue
    // grows by one and not by two.
    t->setBarStyles({ { gantt, codingVariant(bar) } });
    t->setBoxStyles({ { gantt, codingVariant(box) } });
    manager().convertFormatsToStylesOfEntry(*t);

    const QString key = t->customStyleNameForView(gantt);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(manager().customStyles().size(), 1);
    for (const QString& theme : themeNames()) {
        const PLStylePtr style = manager().customStyleWithName(key, theme);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->key(), key);
        EXPECT_TRUE(style->barStyle()->isEqual(*bar));
        EXPECT_EQ(style->boxStyle()->boxShapeType(), PLBoxStyleShapeTypeMilestone);
        // The values and the theme of the converted style, in every theme.
        EXPECT_EQ(style->theme(), PLThemeLight);
        // 5 is the uid given to the task, and the generated name has to contain it.
        EXPECT_TRUE(style->name().contains(QStringLiteral("5")));
    }
}

TEST_F(ConversionTest, EqualStylesAreSharedAndStandardOnesLeftAlone)
{
    const PLBarStylePtr bar = redBar();
    const auto first = task(1);
    const auto second = task(2);
    first->setBarStyles({ { gantt, codingVariant(bar) } });
    second->setBarStyles({ { gantt, codingVariant(bar) } });
    // The first conversion adds a style. The second finds that style by its values and takes over
    // its key, so the count stays at one.
    manager().convertFormatsToStylesOfEntry(*first);
    manager().convertFormatsToStylesOfEntry(*second);
    EXPECT_EQ(manager().customStyles().size(), 1);
    EXPECT_EQ(second->customStyleNameForView(gantt), first->customStyleNameForView(gantt));
    // Formats read as objects of their own but with equal values find the same style too.
    const auto equal = task(4);
    equal->setBarStyles({ { gantt, codingVariant(bar->copy()) } });
    manager().convertFormatsToStylesOfEntry(*equal);
    EXPECT_EQ(equal->customStyleNameForView(gantt), first->customStyleNameForView(gantt));
    EXPECT_EQ(manager().customStyles().size(), 1);

    // The standard style's own bar: nothing to convert, the entry keeps what it had.
    const auto third = task(3);
    // This view has a name but no format, and the catalogue holds no style of that key. The
    // conversion still has to leave the name alone.
    third->setCustomStyleName(QStringLiteral("PLCustomStyleKept"), network, false, false);
    third->setBarStyles({ { gantt, codingVariant(manager().standardStyleWithName(PLTaskTypeNormal)->barStyle()) } });
    manager().convertFormatsToStylesOfEntry(*third);
    EXPECT_TRUE(third->customStyleNameForView(gantt).isEmpty());
    EXPECT_EQ(third->customStyleNameForView(network), QStringLiteral("PLCustomStyleKept"));
    EXPECT_EQ(manager().customStyles().size(), 1);
}

// Every converted style gets a key of its own, a custom key of a UUID, found in every theme, next to the
// custom styles the catalogue had and whether or not someone holds a copy of a theme's table.
TEST_F(ConversionTest, ConvertedStylesGetKeysOfTheirOwn)
{
    const QString existing = manager().addNewCustomStyle()->key();
    // This copy shares its data with the dark table. Adding styles must detach the catalogue from
    // it, so at the end it still holds just the one style from above.
    const PLStyleManager::StyleTable held = manager().customStylesByTheme().value(PLThemeDark);
    QSet<QString> keys;
    for (int64_t uid = 1; uid <= 300; ++uid) {
        const auto t = task(uid);
        PLBarStylePtr bar = redBar();
        // The red share runs from 1/300 to 1, so no two bars are equal and no style can be shared:
        // 300 tasks have to give 300 keys.
        bar->setBarFillColor(PLColor::colorWithRed(double(uid) / 300, 0.5, 0.25, 1), PLBarTypeNormal);
        t->setBarStyles({ { gantt, codingVariant(bar) } });
        manager().convertFormatsToStylesOfEntry(*t);
        const QString key = t->customStyleNameForView(gantt);
        ASSERT_TRUE(key.startsWith(QStringLiteral("PLCustomStyle"))) << key.toStdString();
        // "PLCustomStyle" has 13 characters, so mid(13) is the rest of the key. QUuid::fromString
        // gives a null UUID for text it cannot parse.
        EXPECT_FALSE(QUuid::fromString(key.mid(13)).isNull()) << key.toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 300);
    EXPECT_FALSE(keys.contains(existing));
    // The tables also hold the style added before the loop, which makes 301 keys in each theme.
    keys.insert(existing);
    for (const QString& theme : themeNames()) {
        const PLStyleManager::StyleTable& table = manager().customStylesByTheme().value(theme);
        EXPECT_EQ(QSet<QString>(table.keyBegin(), table.keyEnd()), keys);
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            EXPECT_EQ(it.value()->key(), it.key());
    }
    EXPECT_EQ(held.size(), 1);
}

// The view's custom style is the base: the old bar replaces its bar, a box format equal to its box keeps
// it, and its other parts carry over. The catalogued style and the old formats stay as they were.
TEST_F(ConversionTest, FormatsReplaceOnlyTheirPartsOfTheViewsStyle)
{
    const PLStylePtr custom = manager().addNewCustomStyle();
    custom->boxStyle()->setBoxShapeType(PLBoxStyleShapeTypeMilestone);
    custom->cellStyle()->setCellColor(PLColor::orangeColor());
    // Held so that the end of the test can tell by pointer whether the catalogued style still has
    // its own bar.
    const PLBarStylePtr customBar = custom->barStyle();
    const auto t = task(6);
    const PLBarStylePtr bar = redBar();
    // An old box format of equal values, read without a style.
    const PLBoxStylePtr box = custom->boxStyle()->copy();
    // The parent is checked again at the end. The conversion must put copies into the new style
    // and not attach the task's own formats to it.
    box->setParent(nullptr);
    t->setCustomStyleName(custom->key(), gantt, false, false);
    t->setBarStyles({ { gantt, codingVariant(bar) } });
    t->setBoxStyles({ { gantt, codingVariant(box) } });
    manager().convertFormatsToStylesOfEntry(*t);

    const QString key = t->customStyleNameForView(gantt);
    // The other bar makes the result differ from the view's style, so it is added under a new key
    // instead of overwriting that style.
    ASSERT_NE(key, custom->key());
    EXPECT_EQ(manager().customStyles().size(), 2);
    for (const QString& theme : themeNames()) {
        const PLStylePtr style = manager().customStyleWithName(key, theme);
        ASSERT_TRUE(style);
        EXPECT_TRUE(style->barStyle()->isEqual(*bar));
        EXPECT_EQ(style->boxStyle()->boxShapeType(), PLBoxStyleShapeTypeMilestone);
        EXPECT_TRUE(style->cellStyle()->isEqual(*custom->cellStyle()));
        EXPECT_TRUE(style->usageDetailStyle()->isEqual(*custom->usageDetailStyle()));
        // Parts of its own, attached to it.
        for (const PLStylePart* part : std::initializer_list<const PLStylePart*> { style->cellStyle().get(),
                 style->usageDetailStyle().get(), style->barStyle().get(), style->boxStyle().get() }) {
            EXPECT_EQ(part->parent(), style.get());
            EXPECT_EQ(part->project(), &project);
        }
        // Equal values are not enough here. With a shared part, an edit to one style would also
        // change the other, or the task's old format.
        EXPECT_NE(style->barStyle(), bar);
        EXPECT_NE(style->boxStyle(), box);
        EXPECT_NE(style->boxStyle(), custom->boxStyle());
    }
    EXPECT_EQ(custom->barStyle(), customBar);
    EXPECT_FALSE(custom->barStyle()->isEqual(*bar));
    EXPECT_EQ(customBar->parent(), custom.get());
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_EQ(box->parent(), nullptr);
}

// Two tables of one view format the same column, and the style has room for one format per column:
// the one from table B has to win over that from table A.
TEST_F(ConversionTest, CellFormatsBecomeColumnStyles)
{
    const auto t = task(8);
    const PLCellStylePtr late
        = PLCellStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeLight, interfaceFontFamily());
    const PLCellStylePtr early
        = PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily());
    // Cell formats are nested three deep: view, then table, then column.
    QVariantMap tables;
    tables.insert(QStringLiteral("A"), QVariantMap { { QStringLiteral("PLTaskName"), codingVariant(early) } });
    tables.insert(QStringLiteral("B"), QVariantMap { { QStringLiteral("PLTaskName"), codingVariant(late) } });
    t->setCellStyles({ { QStringLiteral("PLTaskSheet"), tables } });
    manager().convertFormatsToStylesOfEntry(*t);
    const PLStylePtr style = manager().styleWithName(t->customStyleNameForView(QStringLiteral("PLTaskSheet")));
    ASSERT_TRUE(style);
    const PLCellStylePtr column = style->columnStyles().value(QStringLiteral("PLTaskName"));
    ASSERT_TRUE(column);
    EXPECT_TRUE(column->isEqual(*late));
    EXPECT_EQ(column->parent(), style.get());
    // The old formats outlive the style they were converted through and point at no style.
    EXPECT_EQ(late->parent(), nullptr);
    EXPECT_EQ(early->parent(), nullptr);
}

TEST_F(ConversionTest, CustomStyleOfAViewKeepsItsOriginalName)
{
    const PLStylePtr custom = manager().addNewCustomStyle();
    // Read before the conversion, so that a renaming of the original by way of its copy, which
    // carries the same key, would show.
    const QString name = custom->name();
    const auto t = task(4);
    t->setCustomStyleName(custom->key(), gantt, false, false);
    manager().convertFormatsToStylesOfEntry(*t);
    // The copy equals the catalogued style, so the entry keeps the key; the original keeps its name.
    EXPECT_EQ(t->customStyleNameForView(gantt), custom->key());
    EXPECT_EQ(custom->name(), name);
    EXPECT_EQ(manager().customStyles().size(), 1);
}

} // namespace
