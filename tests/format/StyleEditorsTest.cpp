/*
 * Checks the style editors at two levels. Plain functions decide which sections, preview parts,
 * tabs, fonts and captions apply, and are tested with tables of cases; then the simple editor and
 * the entry page are run on a real document to see that their widgets and the stored styles
 * follow. In the editor tests a control is set, its handler called and the turn ended, after which
 * the style, the notifications and the number of undo groups are compared. Turns matter
 * throughout, because the changes of one turn form one undo step.
 */
#include "controls/ui/PLColorPicker.h"
#include "document/PLDocument.h"
#include "format/PLStyleEditRules.h"
#include "format/PLStylePreviewLayout.h"
#include "format/ui/PLFormatViewEntryController.h"
#include "format/ui/PLStyleEditAdvancedController.h"
#include "format/ui/PLStyleEditSimpleController.h"
#include "format/ui/PLStylePreviewView.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleManager.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The user default behind the entry page's check box for the advanced editor. It outlives a test's
// document, so the fixture's destructor removes it; otherwise later tests could start in the
// advanced editor.
const QString AdvancedDefaultKey = QStringLiteral("PLDefaultsShowAdvancedStyleEditView");

// Triggers the first entry of the picker's menu, the one for the default colour, as a click would.
// The editor then reacts through the picker's own signals, and no handler has to be called.
void chooseDefaultEntry(PLColorPicker* picker)
{
    picker->menu()->actions().at(0)->trigger();
}

class StyleEditorsTest : public ::testing::Test
{
protected:
    // The document is a member and already exists when this body runs. Ending the turn here keeps
    // whatever its creation left open out of the undo groups that the tests count.
    StyleEditorsTest() { endTurn(); }
    ~StyleEditorsTest() override { PLUserDefaults::standardUserDefaults().removeObjectForKey(AdvancedDefaultKey); }
    PLProject& project() { return *document.project(); }
    PLUndoManager& undo() { return *document.undoManager(); }
    PLStylePtr style(const char* type)
    {
        return project().styleManager()->standardStyleWithName(QString::fromLatin1(type));
    }
    std::shared_ptr<PLContentViewDisplayConfig> view(const char* name)
    {
        return project().displayConfigForViewWithName(QString::fromLatin1(name));
    }
    /// Closes the undo manager's group of this event-loop turn.
    static void endTurn() { QApplication::processEvents(); }
    // Brings the editor into the state it has on a page. The view and the style are set first,
    // because setupView() chooses the sections from both and refreshData() then fills the controls
    // from the style. The configuration may be null, which stands for a style shown without a
    // view.
    void show(PLStyleEditSimpleController& editor, const PLStylePtr& shown,
        const std::shared_ptr<PLContentViewDisplayConfig>& config)
    {
        editor.setHidden(false);
        editor.setCurrentConfig(config);
        editor.setCurrentStyle(shown);
        editor.setupView();
        editor.refreshData();
    }

    PLDocument document;
};

TEST_F(StyleEditorsTest, SectionsPreviewPartsAndArrangementFollowTheStyleAndTheView)
{
    const PLStylePtr custom = project().styleManager()->addNewCustomStyle();
    const PLStylePtr normal = style("PLTaskTypeNormal");
    struct Case
    {
        PLStylePtr style;
        const char* view;
        PLSimpleEditorSections sections;
        // A bit mask of the preview's parts. The sheet gives 2, the network diagram 8 and the
        // Gantt view 6 = 2 + 4; all three parts together are 14 = 2 + 4 + 8.
        uint64_t parts;
    };
    const auto sections = [](bool name, bool text, bool bar, bool box, bool barSeparator, bool boxSeparator) {
        PLSimpleEditorSections value;
        value.name = name;
        value.text = text;
        value.bar = bar;
        value.box = box;
        value.barSeparator = barSeparator;
        value.boxSeparator = boxSeparator;
        return value;
    };
    // A custom style shows the same sections with and without a view, since it can be used in any
    // of them. A standard style is narrowed to what the view draws: bars in the Gantt view, boxes
    // in the network diagram, text elsewhere.
    const Case cases[] = {
        { custom, "PLTaskGantt", sections(true, false, true, true, true, true), 14 },
        { custom, nullptr, sections(true, false, true, true, true, true), 14 },
        { normal, "PLTaskGantt", sections(false, false, true, false, false, false), 6 },
        { normal, "PLTaskNetworkDiagram", sections(false, false, false, true, false, false), 8 },
        { normal, "PLTaskSheet", sections(false, true, false, false, true, false), 2 },
        { normal, "PLKanbanView", sections(false, true, false, false, true, false), 2 },
        { normal, nullptr, sections(false, true, false, false, true, false), 14 },
    };
    // One editor goes through all the cases, so a section left hidden or shown by the case before
    // would be noticed.
    PLStyleEditSimpleController editor;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style->isCustomStyle() ? "custom " : "standard ") + (c.view ? c.view : "no view"));
        const auto config = c.view ? view(c.view) : nullptr;
        EXPECT_EQ(plSimpleEditorSections(*c.style, config.get()), c.sections);
        EXPECT_EQ(plPreviewVisibleParts(c.style.get(), config.get()), c.parts);
        show(editor, c.style, config);
        // isHidden() tells whether the section itself was hidden, whatever the state of its
        // parents, so it can be compared directly with the expected flag.
        EXPECT_EQ(editor.nameContainer()->isHidden(), !c.sections.name);
        EXPECT_EQ(editor.textContainer()->isHidden(), !c.sections.text);
        EXPECT_EQ(editor.barContainer()->isHidden(), !c.sections.bar);
        EXPECT_EQ(editor.boxContainer()->isHidden(), !c.sections.box);
        // Hiding the view brings the name section back, also after a standard style for which it
        // had been hidden.
        editor.viewDidHide();
        EXPECT_FALSE(editor.nameContainer()->isHidden());
    }
    // Without a style there is nothing to preview, even though a view is given.
    EXPECT_EQ(plPreviewVisibleParts(nullptr, view("PLTaskGantt").get()), 0u);

    // The entry page: both, the style alone, the view alone, neither.
    const auto gantt = view("PLTaskGantt");
    using Kind = PLStyleEditorKind;
    PLEntryPageArrangement both = plEntryPageArrangement(normal.get(), gantt.get(), Kind::Simple);
    EXPECT_TRUE(both.previewShown && both.globalShown && both.simpleShown && !both.advancedShown);
    EXPECT_EQ(both.visibleParts, 6u);
    PLEntryPageArrangement advanced = plEntryPageArrangement(normal.get(), gantt.get(), Kind::Advanced);
    // With the advanced editor chosen, the simple one gives way and the arrangement asks for the
    // notice about it.
    EXPECT_TRUE(advanced.advancedShown && !advanced.simpleShown && advanced.simpleHiddenNotice);
    PLEntryPageArrangement alone = plEntryPageArrangement(normal.get(), nullptr, Kind::Simple);
    EXPECT_TRUE(alone.simpleShown && alone.simpleResetFirst);
    EXPECT_EQ(alone.visibleParts, 14u);
    // A view without a style leaves the page as it is. That differs from the next case, where both
    // are missing and the arrangement falls back to its default values.
    EXPECT_TRUE(plEntryPageArrangement(nullptr, gantt.get(), Kind::Simple).unchanged);
    EXPECT_EQ(plEntryPageArrangement(nullptr, nullptr, Kind::Simple), PLEntryPageArrangement {});
}

TEST_F(StyleEditorsTest, TheAdvancedEditorsPartsFollowTheStyleAndTheView)
{
    const PLStylePtr custom = project().styleManager()->addNewCustomStyle();
    const PLStylePtr normal = style("PLTaskTypeNormal");
    struct Case
    {
        PLStylePtr style;
        const char* view;
        PLAdvancedEditorArrangement expected;
    };
    const auto parts = [](bool name, bool cell, bool bar, bool box, bool cellLine, bool barLine, bool footer) {
        PLAdvancedEditorArrangement value;
        value.name = name;
        value.cell = cell;
        value.bar = bar;
        value.box = box;
        value.cellLine = cellLine;
        value.barLine = barLine;
        value.footer = footer;
        return value;
    };
    // A line appears where another part follows below it. Cell and bar in the Gantt view need the
    // line after the cell but none after the bar; a single part, as in the network diagram or the
    // usage view, needs none. The custom style has all parts and so both lines.
    const Case cases[] = {
        { custom, "PLTaskSheet", parts(true, true, true, true, true, true, true) },
        { normal, "PLTaskNetworkDiagram", parts(false, false, false, true, false, false, true) },
        { normal, "PLTaskGantt", parts(false, true, true, false, true, false, true) },
        { normal, "PLResourceUsage", parts(false, true, false, false, false, false, true) },
        { normal, nullptr, parts(false, true, false, false, false, false, true) },
        { nullptr, nullptr, PLAdvancedEditorArrangement {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view ? c.view : "no view");
        const auto config = c.view ? view(c.view) : nullptr;
        EXPECT_EQ(plAdvancedEditorArrangement(c.style.get(), config.get()), c.expected);
    }
}

TEST(StyleEditRules, BarPartsMapToTheirTabsAndBarTypes)
{
    struct Case
    {
        uint64_t part;
        PLBarPartTab tab;
        int32_t barType;
    };
    using Tab = PLBarPartTab;
    // Parts 9, 10 and 11 are the three bar types and share a tab; their type is the part less 9,
    // so part 11 gives type 2. The other parts listed give type 0. Part 2 has a tab like the rest,
    // but it cannot be selected.
    const Case cases[] = {
        { 0, Tab::General, 0 },
        { 1, Tab::LineEnding, 0 },
        { 2, Tab::General, 0 },
        { 3, Tab::LineEnding, 0 },
        { 4, Tab::Text, 0 },
        { 6, Tab::Text, 0 },
        { 8, Tab::Text, 0 },
        { 9, Tab::Bar, 0 },
        { 10, Tab::Bar, 1 },
        { 11, Tab::Bar, 2 },
        { 12, Tab::General, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plBarPartTab(c.part), c.tab) << c.part;
        EXPECT_EQ(plBarPartBarType(c.part), c.barType) << c.part;
        EXPECT_EQ(plBarPartIsSelectable(c.part), c.part != 2) << c.part;
    }
    // The stroke brings its fill: 80 percent toward white for the normal bar, the colour itself otherwise.
    EXPECT_EQ(plFillForStrokeColor(0, QColor(255, 0, 0)), QColor(255, 204, 204));
    // Each channel moves 80 percent of its way to 255. From 0 that is 0.8 * 255 = 204, while a
    // channel already at 255 stays there, so pure red keeps its red and gains 204 in green and
    // blue.
    EXPECT_EQ(plFillForStrokeColor(0, QColor(0, 0, 0)), QColor(204, 204, 204));
    EXPECT_EQ(plFillForStrokeColor(1, QColor(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(plFillForStrokeColor(2, QColor(10, 20, 30)), QColor(10, 20, 30));
}

TEST(StyleEditRules, ColumnStylesGroupByPrefixAndARemovalNeverSelectsAHeading)
{
    using Group = PLColumnStyleGroup;
    EXPECT_EQ(plColumnStyleGroup(QStringLiteral("PLTaskStart")), Group::Task);
    EXPECT_EQ(plColumnStyleGroup(QStringLiteral("PLResourceName")), Group::Resource);
    EXPECT_EQ(plColumnStyleGroup(QStringLiteral("PLAssignmentWork")), Group::Assignment);
    // The group comes from the start of the name. A name without one of the three prefixes belongs
    // to no group.
    EXPECT_EQ(plColumnStyleGroup(QStringLiteral("Start")), Group::None);

    // Rows of the lists after removal: 0 standard, 1 usage details, then headings (H) and column rows.
    struct Case
    {
        // firstSelected is the row number before the removal, while headings describes the list
        // after it. The two can disagree: the number may lie past the new end.
        const char* name;
        int firstSelected;
        QList<bool> headings;
        int expected;
    };
    // The results follow one path: take the row before the first selected one, pull it back to the
    // last row if it lies past the end, and go one further up if it is a heading. For 6 with five
    // rows left, row 5 becomes row 4. For 3, row 2 is a heading, so row 1 is chosen.
    const Case cases[] = {
        // The last resource column style went, and its heading with it: the new last row.
        { "last resource row", 6, { false, false, true, false, false }, 4 },
        // The row before lands on a heading: the one before that.
        { "first task row", 3, { false, false, true, false }, 1 },
        { "built-in rows selected too", 1, { false, false, true, false }, 0 },
        { "middle row", 4, { false, false, true, false, false, false }, 3 },
        { "list of the built-in rows only", 3, { false, false }, 1 },
    };
    for (const Case& c : cases) {
        // value() returns false for a row outside the list, so asking about such a row does not
        // fail.
        const auto isHeading = [&c](int row) { return c.headings.value(row); };
        EXPECT_EQ(plRowAfterColumnStyleRemoval(c.firstSelected, int(c.headings.size()), isHeading), c.expected)
            << c.name;
    }
}

TEST(StyleEditRules, TheBarFontShowsWhatTheFiveTextsShare)
{
    const auto font = [](const char* family, double size, bool bold = false) {
        QFont value(QString::fromLatin1(family));
        setFontSize(value, size);
        value.setBold(bold);
        return value;
    };
    // Five equal fonts, one for each text of a bar. Every later case changes a single one of them,
    // at a different position, so a comparison that skipped the first, the middle or the last text
    // would be found out.
    const PLCommonTextFont same = plCommonTextFont(QList<QFont>(5, font("Sans", 9)));
    EXPECT_EQ(same.family, QStringLiteral("Sans"));
    EXPECT_FALSE(same.face.isEmpty());
    EXPECT_DOUBLE_EQ(same.size, 9);
    // One text bigger: family and face stay, the size is mixed.
    QList<QFont> sizes(5, font("Sans", 9));
    sizes[2] = font("Sans", 12);
    const PLCommonTextFont mixedSize = plCommonTextFont(sizes);
    EXPECT_EQ(mixedSize.family, QStringLiteral("Sans"));
    EXPECT_EQ(mixedSize.face, same.face);
    // A size of 0 stands for mixed, as no real font has it. For the face, the empty string has
    // that role.
    EXPECT_DOUBLE_EQ(mixedSize.size, 0);
    // One text bold: the face is mixed.
    QList<QFont> faces(5, font("Sans", 9));
    faces[4] = font("Sans", 9, true);
    EXPECT_TRUE(plCommonTextFont(faces).face.isEmpty());
    EXPECT_DOUBLE_EQ(plCommonTextFont(faces).size, 9);
    // Another family: nothing is common any more.
    QList<QFont> families(5, font("Sans", 9));
    families[0] = font("Serif", 9);
    // A face belongs to its family, so without a common family the result is wholly empty, even
    // though all five sizes are still 9.
    EXPECT_EQ(plCommonTextFont(families), PLCommonTextFont {});
}

TEST_F(StyleEditorsTest, BarTypeEntriesComeFromTheLineEndingsAndChooseThePreset)
{
    struct Case
    {
        int64_t start, end;
        int entry;
    };
    // Three pairs of line endings have an entry: 0/0, 2/2 and 0/3. Other pairs give -1, even when
    // their two values each occur in a known pair, as in 2/0.
    for (const Case& c : { Case { 0, 0, 0 }, Case { 2, 2, 1 }, Case { 0, 3, 2 }, Case { 2, 0, -1 }, Case { 3, 3, -1 } })
        EXPECT_EQ(plBarTypeEntryForLineEndings(c.start, c.end), c.entry) << c.start << "/" << c.end;

    const PLStylePtr normal = style("PLTaskTypeNormal");
    PLStyleEditSimpleController editor;
    show(editor, normal, view("PLTaskGantt"));
    // Preset 0 comes last, so that it is chosen while 2 is in effect and has to be written back
    // for real.
    for (int preset : { 1, 2, 0 }) {
        editor.pbBarType()->setCurrentIndex(preset);
        // Setting the index from code does not send the signal for a user's choice, so the handler
        // is called directly.
        editor.barTypeChanged();
        endTurn();
        EXPECT_EQ(plBarTypeEntryForLineEndings(
                      normal->barStyle()->startLineEndingShapeStyle(), normal->barStyle()->endLineEndingShapeStyle()),
            preset);
        // The way back: the refresh works out the entry from the stored line endings, so it must
        // arrive at the preset just chosen.
        editor.refreshData();
        EXPECT_EQ(editor.pbBarType()->currentIndex(), preset);
    }
    normal->barStyle()->setStartLineEndingShapeStyle(2);
    normal->barStyle()->setEndLineEndingShapeStyle(0);
    editor.refreshData();
    // Line endings that match no preset leave the box without a selection instead of showing a
    // wrong one.
    EXPECT_EQ(editor.pbBarType()->currentIndex(), -1);
    // The three images show three different shapes.
    const QImage images[] = { PLStyleEditSimpleController::barTypeImage(0).toImage(),
        PLStyleEditSimpleController::barTypeImage(1).toImage(),
        PLStyleEditSimpleController::barTypeImage(2).toImage() };
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    EXPECT_NE(images[0], images[2]);
}

TEST_F(StyleEditorsTest, DefaultEntriesWriteTheDefaultsOfTheStyleTypeAndAMissingColourChangesNothing)
{
    const PLStylePtr normal = style("PLTaskTypeNormal");
    // The defaults depend on the entry type, the theme and the font family. All three are taken
    // from the style under test, so the expected colours fit whatever the document starts with.
    const auto defaults = PLBarStyle::defaultStyleForEntryType(
        QStringLiteral("PLTaskTypeNormal"), normal->theme(), normal->fontFamily());
    const auto cellDefaults = PLCellStyle::defaultStyleForEntryType(
        QStringLiteral("PLTaskTypeNormal"), normal->theme(), normal->fontFamily());
    // Moves both colours off their defaults first; otherwise choosing the default entry would
    // change nothing that could be checked.
    normal->changeBarColor(PLColor::colorWithColor(QColor(0, 0, 200)));
    normal->changeTextColor(PLColor::colorWithColor(QColor(0, 150, 0)));
    endTurn();
    PLStyleEditSimpleController editor;
    show(editor, normal, view("PLTaskGantt"));
    EXPECT_EQ(editor.cpBarColor()->currentColor()->color(), QColor(0, 0, 200));

    NotificationRecorder styles(StylesDidChange, &document);
    const int steps = undo().undoGroupCount();
    chooseDefaultEntry(editor.cpBarColor());
    endTurn();
    ASSERT_TRUE(normal->barStyle()->barStrokeColorForBarType(0));
    EXPECT_EQ(normal->barStyle()->barStrokeColorForBarType(0)->color(), defaults->barStrokeColorForBarType(0)->color());
    // The picker for the bar text writes to the cell style's font colour, not to the bar style,
    // which is why the next check looks there.
    chooseDefaultEntry(editor.cpBarTextColor());
    endTurn();
    EXPECT_EQ(normal->cellStyle()->fontColor()->color(), cellDefaults->fontColor()->color());
    // Each choice was made in a turn of its own, so there are two steps.
    EXPECT_EQ(undo().undoGroupCount(), steps + 2);

    // A picker without a colour: nothing is written and the controls show the style again.
    editor.cpBarTextColor()->setCurrentColor(nullptr);
    // Counted after the picker has been emptied, so the comparison covers the handler alone.
    const int before = undo().undoGroupCount();
    editor.barTextColorChanged();
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), before);
    ASSERT_TRUE(editor.cpBarTextColor()->currentColor());
    // The refresh has filled the picker again from the style, which still holds the default colour
    // chosen above.
    EXPECT_EQ(editor.cpBarTextColor()->currentColor()->color(), cellDefaults->fontColor()->color());
}

TEST_F(StyleEditorsTest, TheBarTextCompletesToTheFirstCaptionInAnyCaseAndStoresItsFormat)
{
    const QStringList captions
        = { QStringLiteral("Duration"), QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Start") };
    struct Case
    {
        const char* typed;
        const char* completed;
    };
    // The first caption in list order that begins with the typed text wins, whatever the case: "n"
    // fits both Name and Notes and gives Name. Text that fits nothing is returned unchanged, and
    // empty text stays empty although every caption begins with it.
    for (const Case& c : { Case { "na", "Name" }, Case { "NO", "Notes" }, Case { "n", "Name" }, Case { "sTa", "Start" },
             Case { "xyz", "xyz" }, Case { "", "" } })
        EXPECT_EQ(plCompletedCaption(captions, QString::fromLatin1(c.typed)), QString::fromLatin1(c.completed))
            << c.typed;
    // The index, unlike the completion, needs the whole caption: "nOtEs" finds row 2, while "No"
    // is just a beginning and gives -1.
    EXPECT_EQ(plIndexOfCaption(captions, QStringLiteral("nOtEs")), 2);
    EXPECT_EQ(plIndexOfCaption(captions, QStringLiteral("No")), -1);
    EXPECT_EQ(plIndexOfCaption(captions, QString()), -1);

    const PLStylePtr normal = style("PLTaskTypeNormal");
    PLStyleEditSimpleController editor;
    show(editor, normal, view("PLTaskGantt"));
    const QStringList offered = editor.barTextCaptions();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(editor.edtBarText()->count(), offered.size());
    // Typed in lower case: the first caption in the sorted order that begins so.
    const QString target = offered.at(offered.size() / 2);
    const QString typed = target.left(2).toLower();
    // Searched for and not taken to be the target, since an earlier caption may begin with the
    // same two letters.
    QString expected;
    for (const QString& caption : offered) {
        if (caption.startsWith(typed, Qt::CaseInsensitive)) {
            expected = caption;
            break;
        }
    }
    QLineEdit* field = editor.edtBarText()->lineEdit();
    field->clear();
    // Real key events are needed, because the completion works on typing. The second key arrives
    // when the first may already have been completed, so it has to replace the added ending.
    QTest::keyClicks(field, typed);
    EXPECT_EQ(field->text(), expected);
    editor.barTextChanged();
    endTurn();
    // The style stores a format and not the caption. The expected format is made by the same
    // conversion, and the next check goes the other way, so the caption must survive the round
    // trip.
    EXPECT_EQ(normal->barStyle()->rightTextFormat(), PLBarStyle::formatForDisplayValue(expected, &project()));
    EXPECT_EQ(PLBarStyle::displayValueForFormat(normal->barStyle()->rightTextFormat(), &project()), expected);
}

TEST_F(StyleEditorsTest, RenameAndResetOfACustomStyleAreOneNamedStepEach)
{
    const PLStylePtr custom = project().styleManager()->addNewCustomStyle();
    endTurn();
    PLStyleEditSimpleController editor;
    show(editor, custom, view("PLTaskGantt"));
    EXPECT_EQ(editor.edtName()->text(), custom->name());

    NotificationRecorder all(QString(), &document);
    const int steps = undo().undoGroupCount();
    // Two edits that must leave no trace: the name unchanged, then an empty name. Neither may
    // notify anyone or open an undo step.
    editor.styleNameDidChange();
    editor.edtName()->setText(QString());
    editor.styleNameDidChange();
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), steps);
    EXPECT_EQ(all.count(), 0);

    editor.edtName()->setText(QStringLiteral("Red bars"));
    editor.styleNameDidChange();
    endTurn();
    EXPECT_EQ(custom->name(), QStringLiteral("Red bars"));
    // One rename sends each of the two notifications once. Outlines and views listening to them
    // would otherwise do their work twice.
    EXPECT_EQ(all.count(PLCustomStyleDidRename), 1);
    EXPECT_EQ(all.count(StylesDidChange), 1);
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);

    // One colour each for the bar, the box and the text, so that the reset has to reach all three
    // parts of the style.
    custom->changeBarColor(PLColor::colorWithColor(QColor(255, 0, 0)));
    custom->changeBoxColor(PLColor::colorWithColor(QColor(0, 255, 0)));
    custom->changeTextColor(PLColor::colorWithColor(QColor(0, 0, 255)));
    endTurn();
    const int beforeReset = undo().undoGroupCount();
    editor.btnResetClicked();
    endTurn();
    // The reset touches three parts but is one step, with its own name in the Undo menu. The
    // single undo below must therefore bring back all three colours.
    EXPECT_EQ(undo().undoGroupCount(), beforeReset + 1);
    EXPECT_EQ(undo().undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResetFormats")));
    EXPECT_NE(custom->barStyle()->barStrokeColorForBarType(0)->color(), QColor(255, 0, 0));
    EXPECT_NE(custom->boxStyle()->strokeColor()->color(), QColor(0, 255, 0));
    EXPECT_NE(custom->cellStyle()->fontColor()->color(), QColor(0, 0, 255));
    undo().undo();
    endTurn();
    EXPECT_EQ(custom->barStyle()->barStrokeColorForBarType(0)->color(), QColor(255, 0, 0));
    EXPECT_EQ(custom->boxStyle()->strokeColor()->color(), QColor(0, 255, 0));
    EXPECT_EQ(custom->cellStyle()->fontColor()->color(), QColor(0, 0, 255));
}

TEST_F(StyleEditorsTest, TheEntryPageArrangesItsPanelsAndKeepsItsEditorAcrossRefreshes)
{
    PLFormatViewEntryController page;
    page.setCurrentDocument(&document);
    // The document, view and style are only set here; setupView() arranges the panels from them.
    // The same holds for each later change in this test.
    page.setCurrentConfig(view("PLTaskNetworkDiagram"));
    page.setCurrentStyle(style("PLTaskTypeNormal"));
    page.setupView();
    EXPECT_FALSE(page.cpcPreview()->isHidden());
    EXPECT_FALSE(page.simpleEditor()->isHidden());
    EXPECT_EQ(page.previewView()->visibleParts(), 8u);
    EXPECT_TRUE(page.pbTheme()->isEnabled());
    EXPECT_EQ(page.simpleEditor()->currentStyle(), style("PLTaskTypeNormal"));
    EXPECT_TRUE(page.btnShowAdvancedEdit()->isEnabled());

    // The user default asks for the advanced editor: it opens with the next style set up, and stays on
    // show across refreshes.
    page.cbAlwaysShowAdvanced()->setChecked(true);
    EXPECT_TRUE(PLUserDefaults::standardUserDefaults().boolForKey(AdvancedDefaultKey));
    // Ticking the box stores the default but does not switch the editor under the user's hands.
    // The switch comes with the next setupView().
    EXPECT_EQ(page.displayType(), PLStyleEditorKind::Simple);
    page.setupView();
    EXPECT_EQ(page.displayType(), PLStyleEditorKind::Advanced);
    EXPECT_TRUE(page.simpleEditor()->isHidden());
    // A refresh must not fall back to the simple editor, nor lose the style that the advanced one
    // shows.
    page.refreshData();
    EXPECT_FALSE(page.advancedEditor()->isHidden());
    EXPECT_EQ(page.advancedEditor()->currentStyle(), style("PLTaskTypeNormal"));
    EXPECT_FALSE(page.advancedEditor()->cpcBox()->isHidden());
    // Back to the simple editor, which the remaining checks expect to see.
    page.cbAlwaysShowAdvanced()->setChecked(false);
    page.setupView();

    // A style without a view: all three parts, the theme and family disabled.
    page.setCurrentConfig(nullptr);
    page.setupView();
    // All three parts, 2 + 4 + 8 = 14, since no view narrows them. The text section shows for the
    // same reason as in the table of sections: a standard style without a view is edited by its
    // text.
    EXPECT_EQ(page.previewView()->visibleParts(), 14u);
    EXPECT_FALSE(page.pbTheme()->isEnabled());
    EXPECT_FALSE(page.pbFontFamily()->isEnabled());
    EXPECT_FALSE(page.simpleEditor()->isHidden());
    EXPECT_FALSE(page.simpleEditor()->textContainer()->isHidden());

    // Replaced: the preview forgets its style, the editors theirs.
    page.clearData();
    EXPECT_EQ(page.previewView()->style(), nullptr);
    EXPECT_EQ(page.simpleEditor()->currentStyle(), nullptr);
    EXPECT_FALSE(page.pbTheme()->isEnabled());
}

TEST_F(StyleEditorsTest, ASwitchOfEditorWaitsForTheNameFieldToGiveUpItsValue)
{
    const PLStylePtr custom = project().styleManager()->addNewCustomStyle();
    endTurn();
    PLFormatViewEntryController page;
    page.resize(420, 700);
    page.setCurrentDocument(&document);
    page.setCurrentConfig(view("PLTaskGantt"));
    page.setCurrentStyle(custom);
    page.setupView();
    page.show();
    page.activateWindow();
    // Focus is given only in an active window, and this test depends on the name field really
    // having it and losing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QLineEdit* name = page.simpleEditor()->edtName();
    // For a custom style the first control is the name field. The events are processed before the
    // check, so that a delayed change of focus is covered too.
    page.focusFirstControl();
    QApplication::processEvents();
    ASSERT_TRUE(name->hasFocus());
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    ASSERT_TRUE(name->text().isEmpty());

    // The switch first asks the focused field to give up its value. An empty name is refused, so
    // the field keeps the focus and its empty text, and the style keeps its old name.
    page.simpleClicked();
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(name->hasFocus());
    EXPECT_NE(custom->name(), QString());

    QTest::keyClicks(name, QStringLiteral("Late tasks"));
    // The same click with a valid name: the field now gives up its value, the style takes the name
    // and the focus leaves the field.
    page.simpleClicked();
    endTurn();
    EXPECT_EQ(custom->name(), QStringLiteral("Late tasks"));
    EXPECT_EQ(name->text(), QStringLiteral("Late tasks"));
    EXPECT_FALSE(name->hasFocus());
}

} // namespace
