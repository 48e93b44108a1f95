/*
 * Drives the document, general and Kanban pages of the format window, and the font menu they
 * share, against real model objects. A page test points the page at a document, usually at one
 * view's configuration too, and builds the controls. It then acts on a picker, check box or
 * handler as a user would and compares the model, the posted notifications and the number of undo
 * groups with what is expected. Undo groups close at the end of an event-loop turn, so a turn has
 * to be ended between the set-up, the action and the count.
 */
#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLFontPicker.h"
#include "controls/ui/PLShadowPicker.h"
#include "document/PLDocument.h"
#include "format/ui/PLFontFamilyMenuModel.h"
#include "format/ui/PLFormatViewDocumentController.h"
#include "format/ui/PLFormatViewGeneralController.h"
#include "format/ui/PLFormatViewKanbanController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleManager.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The reset test starts from whichever of the two themes is not expected, so a reset that left the
// theme alone would fail.
const QString Light = QStringLiteral("PLThemeLight");
const QString Dark = QStringLiteral("PLThemeDark");

/// A user's choice in a colour picker: the colour from the panel, or the default entry.
void pickColor(PLColorPicker* picker, const QColor& color)
{
    // Calls the handler that the colour panel reports to, so the picker runs its normal change
    // path and no panel has to be opened.
    picker->colorPanelDidChangeColor(PLColor::colorWithColor(color));
}

// Takes the common pop-up base class, so one helper serves the colour pickers and the shadow
// pickers.
void chooseDefault(PLPopUpButton* picker)
{
    // Triggering the action, instead of setting an index, makes the picker react as it does to a
    // user's choice. This relies on the default entry being the first action of the menu.
    picker->menu()->actions().at(0)->trigger();
}

/// Closes the undo manager's group of this event-loop turn.
void endTurn()
{
    // A test that compares group counts calls this once before the first count, so that its set-up
    // edits cannot merge with the action, and once more after the action, so that the new group is
    // closed when it is counted.
    QApplication::processEvents();
}

// Gives each test a new document and removes the user defaults the tests write.
class FormatPagesTest : public ::testing::Test
{
protected:
    // The document member is constructed before this body runs, so whatever its creation recorded
    // is closed off and cannot share a group with the first edit of a test.
    FormatPagesTest() { endTurn(); }
    // The user defaults are shared by the whole process and outlive the fixture. A theme or panel
    // setting left behind would change the starting point of later tests.
    ~FormatPagesTest() override
    {
        PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDefaultsTheme"));
        PLUserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("PLDefaultsShowAdvancedStyleEditView"));
    }
    PLProject& project() { return *document.project(); }
    // Returns the configuration the project itself holds under that name, so edits through it are
    // edits of the document. The tests use displayConfigWithStandardView() instead when they need
    // a newly made configuration.
    std::shared_ptr<PLContentViewDisplayConfig> view(const char* name)
    {
        return project().displayConfigForViewWithName(QString::fromLatin1(name));
    }
    PLUndoManager& undo() { return *document.undoManager(); }
    // Document and configuration are set before setupView(), which fills the controls from them.
    // Calling it again with another configuration switches the same page to that view, and several
    // tests depend on this. The page gets the address of the fixture's document, which outlives
    // the pages because they are locals of the test bodies.
    template <class Page> void show(Page& page, const std::shared_ptr<PLContentViewDisplayConfig>& config)
    {
        page.setCurrentDocument(&document);
        page.setCurrentConfig(config);
        page.setupView();
    }

    PLDocument document;
};

// Needs no document: the font menu is filled by static functions from the installed fonts alone.
// The test follows one combo box through three states: the plain list, the list with a placeholder
// on top, and the plain list again.
TEST(FormatFontMenu, ListsInstalledFamiliesInTheirFontsAndKeepsAPlaceholderForOthers)
{
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(installed.isEmpty());
    const QString family = installed.first();
    // QFont would resolve any name; the list leaves out what the font manager does not have.
    const QVector<PLFontFamilyEntry> entries
        = PLFontFamilyMenuModel::familyEntries({ QStringLiteral("No Such Family Here"), family });
    // The invented name must drop out in either case, so the size depends only on whether the font
    // manager knows the other family.
    ASSERT_EQ(entries.size(), isFontFamilyInstalled(family) ? 1 : 0);
    EXPECT_EQ(entries.first().family, family);

    QComboBox popUp;
    PLFormatViewBaseController::initFontMenu(&popUp);
    // The row count without a placeholder, the baseline for the counts below.
    const int listed = popUp.count();
    EXPECT_EQ(listed, PLFontFamilyMenuModel::installedFamilies().size());
    // A strict comparison checks two things at once: the names are sorted, and no family is listed
    // twice.
    for (int i = 1; i < listed; ++i)
        EXPECT_LT(popUp.itemText(i - 1), popUp.itemText(i));
    EXPECT_EQ(popUp.itemData(0, Qt::FontRole).value<QFont>().family(), popUp.itemText(0));

    // A family that is not installed gets a row of its own at the top, marked by the tag -1 and
    // selected. The row's text merely has to contain the name, while selectedFontFamily() must
    // return the exact name, so that an unknown family is not altered by being shown.
    PLFormatViewBaseController::selectFontFamily(QStringLiteral("Missing Family"), &popUp);
    EXPECT_EQ(popUp.count(), listed + 1);
    EXPECT_EQ(popUp.currentIndex(), 0);
    EXPECT_TRUE(popUp.itemText(0).contains(QStringLiteral("Missing Family")));
    EXPECT_EQ(popUp.itemData(0, PLFontFamilyMenuModel::TagRole).toInt(), -1);
    EXPECT_EQ(PLFormatViewBaseController::selectedFontFamily(&popUp), QStringLiteral("Missing Family"));
    // Once more: still one placeholder.
    PLFormatViewBaseController::selectFontFamily(QStringLiteral("Other Missing"), &popUp);
    // The second unknown family replaces the first placeholder. With 40 installed families the
    // menu holds 41 rows here, not 42.
    EXPECT_EQ(popUp.count(), listed + 1);

    // The placeholder occupies row 0, so row 1 is the first installed family. Selecting it drops
    // the placeholder, the rows move up by one and the selection ends at index 0.
    PLFormatViewBaseController::selectFontFamily(popUp.itemText(1), &popUp);
    EXPECT_EQ(popUp.count(), listed);
    EXPECT_EQ(popUp.currentIndex(), 0);
}

// The general page edits all views together, so it is set up without a configuration. One
// differing view is enough to put a picker into its multiple state.
TEST_F(FormatPagesTest, GeneralPageShowsSharedColoursOrTheMultipleStateAndSetsAllViewsInOneStep)
{
    view("PLTaskSheet")->setGridColor(PLColor::colorWithColor(QColor(10, 20, 30)));
    endTurn();
    PLFormatViewGeneralController page;
    page.setCurrentDocument(&document);
    page.setupView();
    PLColorPicker* grid = page.colorPicker(PLFormatViewGeneralController::Grid);
    PLColorPicker* background = page.colorPicker(PLFormatViewGeneralController::Document);
    EXPECT_TRUE(grid->isMultiple());
    // In the multiple state there is no single colour to report, hence null. The picker stays
    // enabled, because choosing a colour is the way to make the views agree again.
    EXPECT_EQ(grid->currentColor(), nullptr);
    EXPECT_FALSE(background->isMultiple());
    ASSERT_TRUE(background->currentColor());
    EXPECT_TRUE(grid->isEnabled());

    // The views do not share one grid colour at this point, so the old colours are kept by view
    // name. The undo has to give each view its own colour back, not one common value.
    QMap<QString, QColor> before;
    for (const auto& config : project().viewDisplayConfigs())
        before.insert(config->name(), config->gridColor()->color());
    // Listens for one notification name from this document. The expected count is 1 for the whole
    // change, however many views it touches.
    NotificationRecorder changes(PLDisplayConfigDidChanged, &document);
    const int groups = undo().undoGroupCount();
    pickColor(grid, Qt::red);
    endTurn();
    EXPECT_EQ(changes.count(), 1);
    for (const auto& config : project().viewDisplayConfigs())
        EXPECT_EQ(config->gridColor()->color(), QColor(Qt::red)) << config->name().toStdString();
    // Reads the model again. All views are red now, so the picker leaves the multiple state and
    // has a colour to report.
    page.refreshData();
    EXPECT_FALSE(grid->isMultiple());
    EXPECT_EQ(grid->currentColor()->color(), QColor(Qt::red));

    // Setting every view forms a single group, which is why one undo() below is enough to restore
    // them all.
    EXPECT_EQ(undo().undoGroupCount(), groups + 1);
    undo().undo();
    for (const auto& config : project().viewDisplayConfigs())
        EXPECT_EQ(config->gridColor()->color(), before.value(config->name())) << config->name().toStdString();
}

// All views are made green first, so the default entry has a visible change to make in each of
// them.
TEST_F(FormatPagesTest, GeneralPageDefaultEntryAppliesAFreshConfigurationsColour)
{
    for (const auto& config : project().viewDisplayConfigs())
        config->setTodayColor(PLColor::colorWithColor(QColor(Qt::green)));
    endTurn();
    PLFormatViewGeneralController page;
    page.setCurrentDocument(&document);
    page.setupView();
    PLColorPicker* today = page.colorPicker(PLFormatViewGeneralController::Today);
    // The expected colour comes from a configuration made on the spot. The project's own views
    // cannot supply it, as they are all green by now.
    const QColor fresh = project().displayConfigWithStandardView(QStringLiteral("PLTaskGantt"))->todayColor()->color();
    chooseDefault(today);
    // The default is chosen through the menu's first action, but the picker must come to rest on
    // entry 2. The header text picker of the document page ends on the same index.
    EXPECT_EQ(today->indexOfSelectedItem(), 2);
    for (const auto& config : project().viewDisplayConfigs())
        EXPECT_EQ(config->todayColor()->color(), fresh);
}

// The page is filled first and cleared afterwards, so the test sees the controls change from
// enabled to disabled and not merely start out that way.
TEST_F(FormatPagesTest, GeneralPageWithoutADocumentIsEmptyAndDisabled)
{
    PLFormatViewGeneralController page;
    page.setCurrentDocument(&document);
    page.setupView();
    EXPECT_TRUE(page.btnReset()->isEnabled());
    page.clearData();
    EXPECT_FALSE(page.btnReset()->isEnabled());
    EXPECT_FALSE(page.pbTheme()->isEnabled());
    // An index of -1 is how a combo box says that nothing is selected.
    EXPECT_EQ(page.pbFontFamily()->currentIndex(), -1);
    for (int kind = 0; kind < PLFormatViewGeneralController::ColorKindCount; ++kind) {
        EXPECT_FALSE(page.colorPicker(PLFormatViewGeneralController::ColorKind(kind))->isEnabled());
        EXPECT_EQ(page.colorPicker(PLFormatViewGeneralController::ColorKind(kind))->currentColor(), nullptr);
    }
    // Calling the handler directly gets round the disabled button, so the handler itself has to do
    // nothing without a document. The empty undo stack also shows that filling and clearing the
    // page recorded nothing.
    page.onBtnResetClicked();
    EXPECT_FALSE(undo().canUndo());
}

// Changes four settings away from their defaults, resets them through the page and checks the
// order of the notifications as well as the values. One undo must then bring all four back.
TEST_F(FormatPagesTest, GeneralResetIsOneStepInTheDefaultThemeWithItsNotificationsInOrder)
{
    // An empty defaultTheme stands for a missing user default, in which case the light theme is
    // expected.
    struct Case
    {
        QString defaultTheme;
        bool summaryShown;
        QString expectedTheme;
    };
    // The first case starts in the dark theme with the summary shown and must end in the light
    // theme after four notifications. The second starts in the light theme with the summary hidden
    // and must end in the dark theme after three.
    const Case cases[] = {
        { QString(), true, Light },
        { Dark, false, Dark },
    };
    for (const Case& test : cases) {
        // Each case has its own document, hiding the fixture's, so that neither the settings nor
        // the undo groups of one case reach the next.
        PLDocument document;
        PLProject& project = *document.project();
        endTurn();
        if (test.defaultTheme.isEmpty())
            PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDefaultsTheme"));
        else
            PLUserDefaults::standardUserDefaults().setObject(test.defaultTheme, QStringLiteral("PLDefaultsTheme"));
        // This pointer is read again after the reset and after the undo, so both have to change
        // the configuration in place and not replace it.
        PLContentViewDisplayConfig* current = project.currentConfig();
        current->setShowsProjectSummary(test.summaryShown);
        // Starting from the opposite theme guarantees that the reset has to switch it, which is
        // what makes PLCurrentThemeDidChanged due.
        project.setCurrentTheme(test.expectedTheme == Light ? Dark : Light);
        project.setFontFamily(QStringLiteral("Some Family"));
        current->setGridColor(PLColor::colorWithColor(QColor(Qt::blue)));
        endTurn();
        const QColor blue(Qt::blue);

        PLFormatViewGeneralController page;
        page.setCurrentDocument(&document);
        page.setupView();
        // Created after the set-up, so the edits above are not recorded. No name is given because
        // the order between different notifications is what counts here.
        NotificationRecorder all(QString(), &document);
        const int groups = document.undoManager()->undoGroupCount();
        page.onBtnResetClicked();
        endTurn();
        QStringList names;
        for (const PLNotification& note : all.notifications)
            names.append(note.name);
        QStringList expected { PLDisplayConfigDidChanged, StylesDidChange, PLCurrentThemeDidChanged };
        // The reset turns the project summary off. If it was on, that posts a filter change, and
        // it has to come before the other three.
        if (test.summaryShown)
            expected.prepend(PLCurrentFilterDidChange);
        // The page's own notifications close the reset; what the undo manager posts is no concern here.
        QStringList own;
        // Keeps the order and any repetition of the four names, so a notification posted twice or
        // too early makes the lists differ.
        for (const QString& name : std::as_const(names)) {
            if (name == PLDisplayConfigDidChanged || name == StylesDidChange || name == PLCurrentThemeDidChanged
                || name == PLCurrentFilterDidChange)
                own.append(name);
        }
        EXPECT_EQ(own, expected);
        EXPECT_EQ(project.currentTheme(), test.expectedTheme);
        EXPECT_EQ(project.fontFamily(), interfaceFontFamily());
        EXPECT_FALSE(current->showsProjectSummary());
        EXPECT_NE(current->gridColor()->color(), blue);
        EXPECT_EQ(document.undoManager()->undoGroupCount(), groups + 1);

        document.undoManager()->undo();
        EXPECT_EQ(project.fontFamily(), QStringLiteral("Some Family"));
        EXPECT_NE(project.currentTheme(), test.expectedTheme);
        EXPECT_EQ(current->showsProjectSummary(), test.summaryShown);
        EXPECT_EQ(current->gridColor()->color(), blue);
    }
}

// Runs one page through four views, so sections have to come back as well as disappear: the
// network diagram hides everything the Gantt view showed, and the sheet after it needs some of
// that again.
TEST_F(FormatPagesTest, DocumentPageArrangesItsSectionsForEachKindOfView)
{
    using Page = PLFormatViewDocumentController;
    struct Case
    {
        const char* view;
        bool colors2, options2, options3, options4, advanced;
    };
    // The third options section belongs to the Gantt view and the fourth to the usage view, so no
    // row has both. The network diagram has none of the listed sections.
    const Case cases[] = {
        { "PLTaskGantt", true, true, true, false, true },
        { "PLTaskNetworkDiagram", false, false, false, false, false },
        { "PLTaskSheet", true, true, false, false, true },
        { "PLResourceUsage", true, true, false, true, true },
    };
    Page page;
    for (const Case& test : cases) {
        show(page, view(test.view));
        // These are standard views, and the name section is for custom views only.
        EXPECT_FALSE(page.isSectionShown(Page::SectionName)) << test.view;
        EXPECT_EQ(page.isSectionShown(Page::SectionColors2), test.colors2) << test.view;
        EXPECT_EQ(page.isSectionShown(Page::SectionOptions2), test.options2) << test.view;
        EXPECT_EQ(page.isSectionShown(Page::SectionOptions3), test.options3) << test.view;
        EXPECT_EQ(page.isSectionShown(Page::SectionOptions4), test.options4) << test.view;
        // The page is never put on screen here, so isVisible() would be false for all its
        // children. isHidden() tells whether the panel itself was hidden.
        EXPECT_EQ(!page.cpcAdvanced()->isHidden(), test.advanced) << test.view;
    }
    // A sheet has no graph area: its pickers are off instead of silently doing nothing.
    show(page, view("PLTaskSheet"));
    EXPECT_TRUE(page.styleColorPicker(Page::HeaderStyle, Page::TextColor)->isEnabled());
    EXPECT_FALSE(page.styleColorPicker(Page::GraphAreaTitleStyle, Page::TextColor)->isEnabled());
    EXPECT_FALSE(page.styleFontPicker(Page::GraphAreaLabelStyle)->isEnabled());
}

// A new project takes a family that the format window lists (the toolkit's default font may name an alias
// such as "Sans Serif", which no font installs), and the document page shows it without a placeholder.
TEST_F(FormatPagesTest, ANewProjectsFamilyIsOneTheFontMenuOffers)
{
    const QString family = project().fontFamily();
    ASSERT_FALSE(family.isEmpty());
    const auto& installed = PLFontFamilyMenuModel::installedFamilies();
    // The comparison is by exact name, since the menu would answer a name that merely resolves to
    // some font with a placeholder.
    EXPECT_TRUE(std::any_of(installed.begin(), installed.end(), [&family](const PLFontFamilyEntry& entry) {
        return entry.family == family;
    })) << family.toStdString();
    PLFormatViewDocumentController page;
    show(page, view("PLTaskGantt"));
    EXPECT_EQ(page.pbFontFamily()->currentText(), family);
    EXPECT_EQ(PLFormatViewBaseController::selectedFontFamily(page.pbFontFamily()), family);
}

// The pop-ups of a page stand in one column of one width, whichever section holds them (the chart's
// colours sit in a section of their own, under a longer label).
TEST_F(FormatPagesTest, ThePopUpsOfAPageLineUpInOneColumn)
{
    // Positions are compared within a page and not between the two pages.
    PLFormatViewDocumentController documentPage;
    PLFormatViewGeneralController generalPage;
    show(documentPage, view("PLTaskGantt"));
    show(generalPage, view("PLTaskGantt"));
    struct Case
    {
        const char* page;
        QWidget* widget;
        QList<QWidget*> popUps;
    };
    Case cases[] = {
        { "document", &documentPage,
            { documentPage.pbTheme(), documentPage.pbFontFamily(), documentPage.colorPicker(0),
                documentPage.colorPicker(1), documentPage.colorPicker(2), documentPage.colorPicker(3),
                documentPage.colorPicker(4) } },
        { "general", &generalPage,
            { generalPage.pbTheme(), generalPage.pbFontFamily(),
                generalPage.colorPicker(PLFormatViewGeneralController::Document),
                generalPage.colorPicker(PLFormatViewGeneralController::Grid),
                generalPage.colorPicker(PLFormatViewGeneralController::Workfree) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // A fixed size gives the layout the same room on each run. The page must also be shown and
        // its events processed, because the geometry is not final before that.
        c.widget->resize(440, 900);
        c.widget->show();
        QApplication::processEvents();
        // The pop-ups may have different parents, so their own positions cannot be compared.
        // Mapping each origin into the page gives them one coordinate system. Equal left and right
        // edges then mean an equal width too.
        const QRect first(c.popUps.first()->mapTo(c.widget, QPoint(0, 0)), c.popUps.first()->size());
        for (QWidget* popUp : c.popUps) {
            const QRect rect(popUp->mapTo(c.widget, QPoint(0, 0)), popUp->size());
            EXPECT_EQ(rect.left(), first.left()) << popUp->metaObject()->className();
            EXPECT_EQ(rect.right(), first.right()) << popUp->metaObject()->className();
        }
        c.widget->hide();
    }
}

// Uses one page for both values. The second round has to close the panel the first one opened, so
// the setting must be read at each set-up and not just once.
TEST_F(FormatPagesTest, DocumentPageOpensTheAdvancedPanelByTheUserDefault)
{
    PLFormatViewDocumentController page;
    for (bool open : { true, false }) {
        // Has to be written before show(), since the page takes the setting over while it is being
        // set up.
        PLUserDefaults::standardUserDefaults().setBool(open, QStringLiteral("PLDefaultsShowAdvancedStyleEditView"));
        show(page, view("PLTaskGantt"));
        EXPECT_EQ(page.cpcAdvanced()->isPanelExpanded(), open);
    }
}

// Covers controls that edit a single view: check boxes, the link layout pop-up and, at the end, a
// plain refresh that must leave the undo stack alone.
TEST_F(FormatPagesTest, DocumentPageOptionsAndLinkLayoutWriteTheirViewOnly)
{
    using Page = PLFormatViewDocumentController;
    Page page;
    const auto config = view("PLTaskGantt");
    // A second view of the object that config keeps alive. Changes made through the page can be
    // read here at once.
    auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(config.get());
    show(page, config);
    // The starting values are remembered and later compared for inequality, so the test does not
    // depend on which state is the default.
    const bool indents = gantt->showIndents();
    const bool progress = gantt->drawsProgress();
    for (int i = 0; i < page.optionCount(); ++i) {
        // The boxes are numbered by position, which says nothing about their meaning. Comparing
        // with the text the page itself uses finds the right ones even if the order changes.
        QCheckBox* box = page.optionCheckBox(i);
        if (box->text() == Page::inspectorsText("IndicateOutlineLevel")
            || box->text() == Page::inspectorsText("ShowProgressBar"))
            box->click();
    }
    EXPECT_NE(gantt->showIndents(), indents);
    EXPECT_NE(gantt->drawsProgress(), progress);
    EXPECT_EQ(view("PLTaskGanttTracking")->showsProjectSummary(), false);

    // The entries show an icon and no text. Their index is stored directly as the link layout
    // type, so the order of the entries must not be changed on its own.
    ASSERT_EQ(page.pbLinkLayout()->count(), 3);
    EXPECT_TRUE(page.pbLinkLayout()->itemText(0).isEmpty());
    EXPECT_FALSE(page.pbLinkLayout()->itemIcon(0).isNull());
    EXPECT_EQ(page.pbLinkLayout()->currentIndex(), gantt->linkLayoutType());
    // Picks an index that is sure to differ from the current one: type 0 leads to 1, while types 1
    // and 2 lead to 0.
    const int other = gantt->linkLayoutType() == 0 ? 1 : 0;
    page.pbLinkLayout()->setCurrentIndex(other);
    // A combo box emits activated() for a user's choice but not for setCurrentIndex(), so the
    // signal is sent by hand to reach the page.
    Q_EMIT page.pbLinkLayout()->activated(other);
    EXPECT_EQ(gantt->linkLayoutType(), other);

    // Filling the controls never writes into the model.
    endTurn();
    const int groups = undo().undoGroupCount();
    page.refreshData();
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), groups);
}

// Goes through every combination of style kind and property. Each edit must reach its own style
// object and post that style's notification exactly once.
TEST_F(FormatPagesTest, DocumentPageStyleActionsWriteTheirStyleAndPostOneNotificationEach)
{
    using Page = PLFormatViewDocumentController;
    Page page;
    const auto config = view("PLTaskGantt");
    auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(config.get());
    show(page, config);
    // This array and the next are indexed by the page's style kind, so their order and length must
    // follow that enumeration. A new kind without an entry here would read past the end.
    const QString notifications[]
        = { PLHeaderStyleDidChanged, PLSummaryTitleStyleDidChanged, PLSummaryLabelStyleDidChanged };
    // The style objects are fetched once and read after each edit, so the page has to change them
    // in place. A replaced style would leave these pointers with the old values.
    const std::shared_ptr<PLCellStyle> styles[]
        = { gantt->headerStyle(), gantt->summaryGraphsLegendStyle(), gantt->summaryGraphsStyle() };
    for (int kind = 0; kind < Page::CellStyleKindCount; ++kind) {
        const auto style = Page::CellStyleKind(kind);
        for (int property = 0; property < Page::CellStylePropertyCount; ++property) {
            // A new recorder for each property starts the counts at zero.
            NotificationRecorder all(QString(), &document);
            const int groups = undo().undoGroupCount();
            switch (property) {
            case Page::TextColor:
                pickColor(page.styleColorPicker(style, Page::TextColor), QColor(1, 2, 3));
                EXPECT_EQ(styles[kind]->fontColor()->color(), QColor(1, 2, 3));
                break;
            case Page::BackgroundColor:
                pickColor(page.styleColorPicker(style, Page::BackgroundColor), QColor(4, 5, 6));
                EXPECT_EQ(styles[kind]->cellColor()->color(), QColor(4, 5, 6));
                break;
            // Starts from a copy of the style's current font and changes the size alone. The
            // braces are needed because a variable is declared inside a case.
            case Page::FontProperty: {
                QFont font = styles[kind]->font()->font();
                setFontSize(font, 17);
                page.styleFontPicker(style)->changeFont(font);
                EXPECT_EQ(fontSize(styles[kind]->font()->font()), 17);
                break;
            }
            default:
                chooseDefault(page.styleShadowPicker(style));
                break;
            }
            endTurn();
            // An edit must be announced by the notification of its style kind alone. The general
            // cell style notification has to stay away, or listeners would handle one change
            // twice.
            EXPECT_EQ(all.count(notifications[kind]), 1) << kind << " " << property;
            EXPECT_EQ(all.count(QStringLiteral("PLCellStyleDidChange")), 0) << kind << " " << property;
            // For the shadow, choosing the default entry must post its notification, but the
            // number of undo groups is left open.
            if (property != Page::ShadowProperty) {
                EXPECT_EQ(undo().undoGroupCount(), groups + 1) << kind << " " << property;
            }
        }
    }
    // The default entry applies a fresh default of the style's type.
    const PLCellStylePtr defaults = PLCellStyle::defaultStyleForEntryType(
        QStringLiteral("PLHeaderStyleType"), gantt->headerStyle()->theme(), gantt->headerStyle()->fontFamily());
    // The loop above left the header text at the colour (1, 2, 3), so the default entry really has
    // something to replace.
    chooseDefault(page.styleColorPicker(Page::HeaderStyle, Page::TextColor));
    ASSERT_TRUE(defaults->fontColor());
    EXPECT_EQ(gantt->headerStyle()->fontColor()->color(), defaults->fontColor()->color());
    EXPECT_EQ(page.styleColorPicker(Page::HeaderStyle, Page::TextColor)->indexOfSelectedItem(), 2);
}

// The three edits lie in different places: the view's configuration, the project and a style of
// the style manager. The reset has to gather them all into one undo group.
TEST_F(FormatPagesTest, DocumentPageResetRestoresViewStylesAndFamilyInOneUndo)
{
    PLFormatViewDocumentController page;
    const auto config = view("PLTaskGantt");
    show(page, config);
    config->setBackgroundColor(PLColor::colorWithColor(QColor(Qt::yellow)));
    project().setFontFamily(QStringLiteral("Some Family"));
    const PLStylePtr normal = project().styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    normal->changeBackgroundColor(PLColor::colorWithColor(QColor(Qt::magenta)));
    // Closes the group of the edits. Otherwise the reset would join it, and the undo below would
    // take back the edits as well.
    endTurn();
    NotificationRecorder all(QString(), &document);
    page.onBtnResetClicked();
    endTurn();
    EXPECT_NE(config->backgroundColor()->color(), QColor(Qt::yellow));
    EXPECT_EQ(project().fontFamily(), interfaceFontFamily());
    // At least one of each is required, not exactly one: this test leaves the number open and is
    // concerned with the values and the undo.
    EXPECT_GE(all.count(PLDisplayConfigDidChanged), 1);
    EXPECT_GE(all.count(StylesDidChange), 1);
    undo().undo();
    EXPECT_EQ(config->backgroundColor()->color(), QColor(Qt::yellow));
    EXPECT_EQ(project().fontFamily(), QStringLiteral("Some Family"));
    // Undo has to restore the colour on the style object fetched before the reset, because other
    // holders of that pointer must see it too.
    EXPECT_EQ(normal->cellStyle()->cellColor()->color(), QColor(Qt::magenta));
}

// Takes the name field through a blank, an unchanged and an already used name. Its handler is
// called by hand, since setText() does not count as finished editing.
TEST_F(FormatPagesTest, CustomViewNameIsRefusedWhenBlankAndRenamedThroughTheProject)
{
    auto custom = project().displayConfigWithStandardView(QStringLiteral("PLTaskSheet"));
    project().addCustomView(custom, QStringLiteral("Mine"));
    // A second custom view whose only purpose is to occupy the name for the collision below.
    project().addCustomView(
        project().displayConfigWithStandardView(QStringLiteral("PLTaskSheet")), QStringLiteral("Taken"));
    PLFormatViewDocumentController page;
    // The same kind of view is shown twice, first as the standard sheet and then as a custom view,
    // so the name section can only depend on the view being custom.
    show(page, view("PLTaskSheet"));
    EXPECT_FALSE(page.isSectionShown(PLFormatViewDocumentController::SectionName));
    show(page, custom);
    EXPECT_TRUE(page.isSectionShown(PLFormatViewDocumentController::SectionName));
    EXPECT_EQ(page.edtName()->text(), QStringLiteral("Mine"));

    page.edtName()->setText(QStringLiteral("   "));
    page.onCustomViewNameChanged();
    EXPECT_EQ(custom->name(), QStringLiteral("Mine"));
    // Ends the turn before counting, so that the check for the unchanged name starts from a closed
    // group. Entering the same name again must not leave an empty undo step.
    endTurn();
    const int groups = undo().undoGroupCount();
    page.edtName()->setText(QStringLiteral("Mine"));
    page.onCustomViewNameChanged();
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), groups);
    page.edtName()->setText(QStringLiteral("Taken"));
    page.onCustomViewNameChanged();
    // A name in use is not refused: a number is added, so "Taken" becomes "Taken 2".
    EXPECT_EQ(custom->name(), QStringLiteral("Taken 2"));

    // With the focus in a blank field the page refuses to end editing.
    page.show();
    page.edtName()->setText(QString());
    page.edtName()->setFocus();
    QApplication::processEvents();
    // Whether the field gets the focus depends on the window system activating the window, so the
    // check is made only where it did.
    if (page.edtName()->hasFocus()) {
        EXPECT_FALSE(page.nameFieldMayEndEditing());
    }
    page.clearData();
    EXPECT_FALSE(page.edtName()->isEnabled());
    EXPECT_FALSE(page.btnReset()->isEnabled());
}

// Follows one page through a default choice, a picked colour, an option, a reset with undo and
// finally the cleared state.
TEST_F(FormatPagesTest, KanbanPageBlendsTheCardDefaultAndPostsOneNotificationPerChange)
{
    using Page = PLFormatViewKanbanController;
    Page page;
    const auto config = view("PLKanbanView");
    auto* kanban = dynamic_cast<PLKanbanViewDisplayConfig*>(config.get());
    ASSERT_TRUE(kanban);
    show(page, config);
    EXPECT_FALSE(page.isNameSectionShown());
    for (int picker = 0; picker < Page::PickerCount; ++picker)
        EXPECT_TRUE(page.colorPicker(Page::Picker(picker))->isEnabled()) << picker;

    const PLCellStylePtr box = kanban->boxStyle();
    // Built with the theme and family of the present box style, as the default differs with them
    // and would otherwise not be comparable.
    const PLCellStylePtr defaults = PLCellStyle::defaultStyleForEntryType(
        QStringLiteral("PLKanbanBoxStyleType"), box->theme(), box->fontFamily());
    ASSERT_TRUE(defaults->cellColor());
    // The picker offers the plain default colour, yet choosing it stores a blend. The checks below
    // depend on the two being kept apart.
    EXPECT_EQ(page.colorPicker(Page::BoxBgColor)->defaultColor()->color(), defaults->cellColor()->color());
    NotificationRecorder all(QString(), &document);
    chooseDefault(page.colorPicker(Page::BoxBgColor));
    // Repeats the blend the page is expected to apply: the default cell colour with white at a
    // fraction of 0.8.
    const QColor blended
        = defaults->cellColor()->blendedColorWithFraction(0.8, PLColor::colorWithCalibratedWhite(1, 1))->color();
    EXPECT_EQ(kanban->boxStyle()->cellColor()->color(), blended);
    // The picker must show the colour that was stored, not the unblended one it offers as the
    // default.
    EXPECT_EQ(page.colorPicker(Page::BoxBgColor)->currentColor()->color(), blended);
    EXPECT_EQ(all.count(QStringLiteral("PLKanbanBoxStyleDidChanged")), 1);
    EXPECT_EQ(all.count(QStringLiteral("PLCellStyleDidChange")), 0);

    // Drops the box notifications, so the count for the header starts at zero.
    all.clear();
    pickColor(page.colorPicker(Page::HeaderBgColor), QColor(9, 8, 7));
    EXPECT_EQ(kanban->headerStyle()->cellColor()->color(), QColor(9, 8, 7));
    EXPECT_EQ(all.count(QStringLiteral("PLKanbanHeaderStyleDidChanged")), 1);

    const bool notes = kanban->showNotes();
    page.optionCheckBox(Page::ShowNotes)->click();
    EXPECT_NE(kanban->showNotes(), notes);

    // Ending the turn here and after the pick gives the cyan colour a group of its own. The single
    // undo after the reset then returns to cyan and not to the colour before it.
    endTurn();
    pickColor(page.colorPicker(Page::DocumentColor), QColor(Qt::cyan));
    endTurn();
    page.onBtnResetClicked();
    endTurn();
    EXPECT_NE(kanban->backgroundColor()->color(), QColor(Qt::cyan));
    undo().undo();
    EXPECT_EQ(kanban->backgroundColor()->color(), QColor(Qt::cyan));

    page.clearData();
    EXPECT_FALSE(page.colorPicker(Page::BoxBorderColor)->isEnabled());
    EXPECT_FALSE(page.btnReset()->isEnabled());
    // Nothing is compared afterwards: the handler merely has to return when the page has no
    // document.
    page.onBtnResetClicked();
}

} // namespace
