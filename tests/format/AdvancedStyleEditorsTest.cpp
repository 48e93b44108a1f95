/*
 * Drives the style editors of the format inspector against a real document and checks what reaches
 * the styles, the undo stack and the notifications. Tests fetch a style and a view configuration
 * from the document's project, show an editor with them, then act through its handlers or its
 * pickers' menus, and read both the model and the controls. The document is the state they share,
 * so an edit has to be closed with a turn of the event loop before undo groups and notifications
 * are counted. The part list, the cell style list and the merging of picker values are also
 * checked without an editor. The groups run from the frame through the bar and box editors to the
 * cell editor.
 */
#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLFontPicker.h"
#include "controls/ui/PLShadowPicker.h"
#include "document/PLDocument.h"
#include "format/PLBarPartItem.h"
#include "format/PLCellStyleTableItem.h"
#include "format/PLStyleEditRules.h"
#include "format/ui/PLBarPartsOutlineView.h"
#include "format/ui/PLFormatViewEntryController.h"
#include "format/ui/PLStyleEditAdvancedBarController.h"
#include "format/ui/PLStyleEditAdvancedBoxController.h"
#include "format/ui/PLStyleEditAdvancedController.h"
#include "format/ui/PLStyleEditAdvancedTableController.h"
#include "format/ui/PLStyleEditSimpleController.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLApplicationValues.h"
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
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Expected undo names are looked up by key in the string table, not spelled out, so the
// comparisons do not depend on the language the tests run in.
QString undoText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QString::fromLatin1(key));
}

/// Picks a colour in the picker as the user does: the colour becomes the current one and its action runs.
template <class Editor> void pickColor(PLColorPicker* picker, const QColor& color, Editor&& action)
{
    // An invalid QColor becomes a null colour, which is how the tests imitate a picker that has no
    // colour at all. The colour has to be set before the action runs, because the handlers called
    // this way take their new value from the picker.
    picker->setCurrentColor(color.isValid() ? PLColor::colorWithColor(color) : nullptr);
    action();
}

// Triggers the first menu entry through its QAction, so the picker's own wiring leads to the
// editor and no handler is called by hand. That is the difference from pickColor, which leaves the
// menu out.
void chooseDefault(PLPopUpButton* picker)
{
    picker->menu()->actions().at(0)->trigger();
}

// Maps a null colour to an invalid QColor, so a missing colour can be compared without
// dereferencing it. Two missing colours therefore compare equal, and a missing one differs from
// black, since an invalid QColor is not equal to a valid one.
QColor colorOf(const PLColorPtr& color)
{
    return color ? color->color() : QColor();
}

// GoogleTest builds a new fixture for each test, so styles, undo groups and selections made in one
// test cannot reach the next.
class AdvancedStyleEditorsTest : public ::testing::Test
{
protected:
    // The document member already exists when this body runs. Whatever its creation left in the
    // event queue is delivered here, so it cannot be counted later as the effect of a test's edit.
    AdvancedStyleEditorsTest() { endTurn(); }
    PLProject& project() { return *document.project(); }
    PLUndoManager& undo() { return *document.undoManager(); }
    // Returns the style held by the document's own style manager. Setup code and editor thus work
    // on the same object, and a change made by an editor can be read back through the pointer the
    // test already has.
    PLStylePtr standard(const char* type)
    {
        return project().styleManager()->standardStyleWithName(QString::fromLatin1(type));
    }
    // A null name gives a null configuration, which stands for an editor opened without a view.
    std::shared_ptr<PLContentViewDisplayConfig> view(const char* name)
    {
        return name ? project().displayConfigForViewWithName(QString::fromLatin1(name)) : nullptr;
    }
    // Delivers the pending events and so ends one turn of the event loop. Tests call it after
    // their setup, to keep that out of the counted step, and again after an edit, before they
    // compare undo groups and notifications.
    static void endTurn() { QApplication::processEvents(); }
    template <class Editor>
    void show(Editor& editor, const PLStylePtr& style, const std::shared_ptr<PLContentViewDisplayConfig>& config)
    {
        // The order matters: hiding an editor makes it drop its style, so it is unhidden before
        // the style is set, and the configuration and style are in place before setupView and
        // refreshData run. The same editor may be passed again with another style or view, as the
        // frame and the columns menu tests do.
        editor.setHidden(false);
        editor.setCurrentConfig(config);
        editor.setCurrentStyle(style);
        editor.setupView();
        editor.refreshData();
    }

    // Editors are locals of the test bodies, so they are destroyed before the document whose
    // styles they edit.
    PLDocument document;
};

// The frame.

TEST_F(AdvancedStyleEditorsTest, TheFrameShowsThePartEditorsOfTheStyleAndTheView)
{
    const PLStylePtr custom = project().styleManager()->addNewCustomStyle();
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    struct Case
    {
        const char* name;
        PLStylePtr style;
        const char* view;
        bool nameShown, cell, bar, box, cellLine, barLine, footer;
    };
    // The flags follow from which parts are visible. A part has a bottom line when another visible
    // part comes below it: in the Gantt view the cell part has the bar part below it and gets a
    // line, while the bar part is the last and gets none. The custom style shows all three parts,
    // so cell and bar have lines. The footer needs a style, and the name field needs a custom one.
    const Case cases[] = {
        { "custom", custom, "PLTaskGantt", true, true, true, true, true, true, true },
        { "network", normal, "PLTaskNetworkDiagram", false, false, false, true, false, false, true },
        { "gantt", normal, "PLTaskGantt", false, true, true, false, true, false, true },
        { "sheet", normal, "PLTaskSheet", false, true, false, false, false, false, true },
        { "no view", normal, nullptr, false, true, false, false, false, false, true },
        { "nothing", nullptr, nullptr, false, false, false, false, false, false, false },
    };
    // One frame goes through all the cases, so each case also checks that nothing is left over
    // from the one before. The network case, for example, has to hide the cell and bar parts that
    // the custom style has just shown.
    PLStyleEditAdvancedController frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(frame, c.style, view(c.view));
        EXPECT_EQ(!frame.edtNameContainer()->isHidden(), c.nameShown);
        EXPECT_EQ(!frame.cpcTable()->isHidden(), c.cell);
        EXPECT_EQ(!frame.cpcBar()->isHidden(), c.bar);
        EXPECT_EQ(!frame.cpcBox()->isHidden(), c.box);
        EXPECT_EQ(frame.cpcTable()->isBottomLineVisible(), c.cellLine);
        EXPECT_EQ(frame.cpcBar()->isBottomLineVisible(), c.barLine);
        EXPECT_FALSE(frame.cpcBox()->isBottomLineVisible());
        EXPECT_EQ(!frame.footerPanel()->isHidden(), c.footer);
        // A hidden part editor has forgotten the style and folded away; a shown one edits the frame's style.
        for (PLStyleEditAdvancedBaseController* editor : std::initializer_list<PLStyleEditAdvancedBaseController*> {
                 frame.cpcTable(), frame.cpcBar(), frame.cpcBox() }) {
            if (editor->isHidden()) {
                EXPECT_EQ(editor->currentStyle(), nullptr);
                EXPECT_EQ(editor->closingHeight(), 0);
            } else {
                EXPECT_EQ(editor->currentStyle(), c.style);
                EXPECT_GT(editor->closingHeight(), 0);
            }
        }
        if (c.nameShown) {
            EXPECT_EQ(frame.edtName()->text(), c.style->name());
        }
        // Hiding the whole frame brings the box part back, even after cases such as the plain
        // sheet where it was hidden. The next case starts from that state.
        frame.viewDidHide();
        EXPECT_FALSE(frame.cpcBox()->isHidden());
    }
}

TEST_F(AdvancedStyleEditorsTest, TheFrameRenamesACustomStyleButNeverToNothing)
{
    const PLStylePtr custom = project().styleManager()->addNewCustomStyle();
    // Closes the creation of the custom style as a turn of its own, so that neither its
    // notifications nor its undo group count towards the rename.
    endTurn();
    PLStyleEditAdvancedController frame;
    show(frame, custom, view("PLTaskGantt"));
    // Set up without a notification name, because the first half expects no notification of any
    // kind, while the second half asks for the count of one name.
    NotificationRecorder all(QString(), &document);
    const int steps = undo().undoGroupCount();
    const QString before = custom->name();
    frame.edtName()->setText(QString());
    // The field on show refuses to end its edit with an empty name.
    EXPECT_FALSE(frame.nameShouldEndEditing(QString()));
    // The change handler has to cope with an empty field by itself, since it is called here
    // although ending the edit was refused. Next it gets the name the style already has. Neither
    // call may rename, record an undo group or notify.
    frame.styleNameDidChange();
    frame.edtName()->setText(before);
    frame.styleNameDidChange();
    endTurn();
    EXPECT_EQ(custom->name(), before);
    EXPECT_EQ(undo().undoGroupCount(), steps);
    EXPECT_EQ(all.count(), 0);

    frame.edtName()->setText(QStringLiteral("Critical path"));
    frame.styleNameDidChange();
    endTurn();
    EXPECT_EQ(custom->name(), QStringLiteral("Critical path"));
    // A real rename costs exactly one notification and one undo group.
    EXPECT_EQ(all.count(StylesDidChange), 1);
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);
}

TEST_F(AdvancedStyleEditorsTest, ResetAllResetsTheShownPartsInOneNamedStep)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    // One conspicuous colour is put into all three parts, so that a part that was reset can be
    // told from one that was left alone. The later inequality checks rely on the defaults not
    // being this red.
    const QColor red(200, 0, 0);
    normal->cellStyle()->setFontColor(PLColor::colorWithColor(red));
    normal->barStyle()->setBarStrokeColor(PLColor::colorWithColor(red), 0);
    normal->boxStyle()->setStrokeColor(PLColor::colorWithColor(red));
    // Ends the setup as its own undo group. Otherwise the undo further down could take back the
    // red colours together with the reset, and the test could not see them return.
    endTurn();
    PLStyleEditAdvancedController frame;
    show(frame, normal, view("PLTaskGantt"));
    NotificationRecorder styles(StylesDidChange, &document);
    const int steps = undo().undoGroupCount();
    frame.resetAllClicked();
    endTurn();
    // The reset touches both the cell and the bar part, yet it has to end up as a single group
    // with a single name and one notification, so that one undo restores both.
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);
    EXPECT_EQ(undo().undoActionName(), undoText("PLUndoActionResetFormats"));
    EXPECT_EQ(styles.count(), 1);
    EXPECT_NE(colorOf(normal->cellStyle()->fontColor()), red);
    EXPECT_NE(colorOf(normal->barStyle()->barStrokeColorForBarType(0)), red);
    // The Gantt chart shows no boxes: the box part keeps its colour.
    EXPECT_EQ(colorOf(normal->boxStyle()->strokeColor()), red);
    undo().undo();
    endTurn();
    EXPECT_EQ(colorOf(normal->cellStyle()->fontColor()), red);
    EXPECT_EQ(colorOf(normal->barStyle()->barStrokeColorForBarType(0)), red);

    // Without a style nothing happens.
    PLStyleEditAdvancedController empty;
    empty.resetAllClicked();
    endTurn();
    // The count is back at steps and not at steps + 1, because the undo above took the reset's
    // group away. The frame without a style has to leave it there.
    EXPECT_EQ(undo().undoGroupCount(), steps);
}

TEST_F(AdvancedStyleEditorsTest, TheEntryPageSwitchesBetweenTheSimpleAndTheAdvancedEditor)
{
    PLFormatViewEntryController page;
    page.setCurrentDocument(&document);
    page.setCurrentConfig(view("PLTaskGantt"));
    page.setCurrentStyle(standard("PLTaskTypeNormal"));
    page.setupView();
    // The simple editor is the page's starting state, and the button has to be enabled before its
    // handler is called, since advancedClicked is run here directly and not through a click.
    ASSERT_TRUE(page.btnShowAdvancedEdit()->isEnabled());
    EXPECT_FALSE(page.simpleEditor()->isHidden());
    EXPECT_TRUE(page.advancedEditor()->isHidden());

    page.advancedClicked();
    EXPECT_EQ(page.displayType(), PLStyleEditorKind::Advanced);
    EXPECT_TRUE(page.simpleEditor()->isHidden());
    EXPECT_FALSE(page.advancedEditor()->isHidden());
    EXPECT_FALSE(page.advancedEditor()->cpcBar()->isHidden());
    EXPECT_TRUE(page.advancedEditor()->cpcBox()->isHidden());
    // Compares the two bar styles themselves and not their colours: the editor has to hold the
    // very bar style of the selected style, or its edits would go elsewhere.
    EXPECT_EQ(page.advancedEditor()->cpcBar()->barStyle(), standard("PLTaskTypeNormal")->barStyle());

    page.simpleClicked();
    EXPECT_TRUE(page.advancedEditor()->isHidden());
    EXPECT_FALSE(page.simpleEditor()->isHidden());
    page.advancedClicked();
    // Shown again, freshly filled: the same part editors with the style.
    EXPECT_FALSE(page.advancedEditor()->cpcBar()->isHidden());
    EXPECT_TRUE(page.advancedEditor()->cpcBox()->isHidden());
    // The two rows are the standard row and the usage detail row of a style without column styles.
    // Showing the editor a second time has to fill the list anew; appending to the old rows would
    // give four.
    EXPECT_EQ(page.advancedEditor()->cpcTable()->styleListData().size(), 2);
}

// The bar style editor.

TEST(BarPartTree, PartsComeInTheirOrderWithTheMiddleBarsUnderTheStart)
{
    const PLBarPartItemPtr root = PLBarPartItem::makePartTree();
    // The root is a mere container with part number 0. The numbers under it are the parts'
    // identities, not their rows: row 1 holds part 3, and parts 9 to 11 sit one level down under
    // part 1.
    EXPECT_EQ(root->barPart(), 0u);
    QList<uint64_t> top;
    for (const PLBarPartItemPtr& item : root->childs())
        top.append(item->barPart());
    EXPECT_EQ(top, (QList<uint64_t> { 1, 3, 4, 5, 6, 7, 8 }));
    QList<uint64_t> middle;
    for (const PLBarPartItemPtr& item : root->childs().first()->childs()) {
        middle.append(item->barPart());
        // Just the end of the title is compared, so the items may put something before the
        // localized bar type name.
        EXPECT_TRUE(item->title().endsWith(PLLocalizedString(QStringLiteral("PLFormatPopovers"),
            item->barPart() == 9        ? QStringLiteral("PLBarTypeNormal")
                : item->barPart() == 10 ? QStringLiteral("PLBarTypeProgress")
                                        : QStringLiteral("PLBarTypeBaseline"))));
        EXPECT_TRUE(item->childs().isEmpty());
    }
    EXPECT_EQ(middle, (QList<uint64_t> { 9, 10, 11 }));
    // Parts 4 to 8 map to a text position. The line ending 3 and the bar 9 have no text and give
    // nullopt, so a caller has to test the result before using it.
    struct Case
    {
        uint64_t part;
        std::optional<PLBarPartText> text;
    };
    for (const Case& c : { Case { 4, PLBarPartText::Left }, Case { 5, PLBarPartText::Top },
             Case { 6, PLBarPartText::Inside }, Case { 7, PLBarPartText::Bottom }, Case { 8, PLBarPartText::Right },
             Case { 3, std::nullopt }, Case { 9, std::nullopt } })
        EXPECT_EQ(plBarPartText(c.part), c.text) << c.part;
    // The text numbering is the bar style's own.
    EXPECT_EQ(int(PLBarPartText::Inside), int(PLBarTextPosition::Inside));
    // Two of the values are compared as integers, since the two enums are separate types and the
    // compiler would not notice if their numbering drifted apart.
    EXPECT_EQ(int(PLBarPartText::Top), int(PLBarTextPosition::Top));
}

TEST_F(AdvancedStyleEditorsTest, TheOutlineIsOpenAndSelectingAPartShowsItsTabAndValues)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    PLBarStyle& bar = *normal->barStyle();
    // The values go to different targets: fill and shape to bar type 1, the ending shape to the
    // end of the bar. A tab that read the wrong part would then most likely show something else
    // than 5 or 7.
    bar.setBarFillColor(PLColor::colorWithColor(QColor(1, 2, 3)), 1);
    bar.setBarShapeStyle(5, 1);
    bar.setEndLineEndingShapeStyle(7);
    endTurn();
    PLStyleEditAdvancedBarController editor;
    show(editor, normal, view("PLTaskGantt"));
    PLBarPartsOutlineView* outline = editor.outlineView();
    EXPECT_FALSE(outline->rootIsDecorated());
    EXPECT_FALSE(outline->itemsExpandable());
    // Row 0 is the start of the bar, the one top-level part with children, so the three bars below
    // it are visible only while this row is expanded.
    const QModelIndex start = outline->model()->index(0, 0);
    EXPECT_TRUE(outline->isExpanded(start));
    EXPECT_EQ(outline->model()->rowCount(start), 3);
    EXPECT_EQ(outline->model()->rowCount(), 7);
    EXPECT_EQ(outline->sizeHintForRow(0), PLBarPartsOutlineView::rowHeight);
    // Without any selection by the test the first part is current, and as it is a line ending,
    // that tab is the one on show.
    EXPECT_EQ(editor.currentBarPart(), 1u);
    EXPECT_EQ(editor.currentTab(), PLBarPartTab::LineEnding);

    // Part numbers and bar types are separate numberings: part 10 is bar type 1, so the fill and
    // the shape set above have to appear here.
    editor.selectPart(10);
    EXPECT_EQ(editor.currentTab(), PLBarPartTab::Bar);
    EXPECT_EQ(editor.curBarType(), 1);
    EXPECT_EQ(colorOf(editor.fillColor()->currentColor()), QColor(1, 2, 3));
    EXPECT_EQ(editor.barShape()->currentIndex(), 5);
    editor.selectPart(3);
    EXPECT_EQ(editor.currentTab(), PLBarPartTab::LineEnding);
    EXPECT_EQ(editor.barEndingShape()->currentIndex(), 7);
    editor.selectPart(6);
    EXPECT_EQ(editor.currentTab(), PLBarPartTab::Text);
    // An assertion and not an expectation, because the attributes are dereferenced on the next
    // line.
    ASSERT_TRUE(editor.currentTextAttributes());
    EXPECT_EQ(editor.currentTextAttributes()->font(), bar.textStyle(PLBarTextPosition::Inside).font());
    // A refresh (after an undo) keeps the part.
    editor.refreshData();
    EXPECT_EQ(editor.currentBarPart(), 6u);
    EXPECT_EQ(editor.currentTab(), PLBarPartTab::Text);

    // The images differ from one shape to the next, as the chart draws them.
    EXPECT_NE(PLStyleEditAdvancedBarController::barShapeImage(1).toImage(),
        PLStyleEditAdvancedBarController::barShapeImage(2).toImage());
    EXPECT_NE(PLStyleEditAdvancedBarController::lineEndingImage(0).toImage(),
        PLStyleEditAdvancedBarController::lineEndingImage(3).toImage());
    // The combo indices are used directly as the shape numbers checked above, 5 for the bar and 7
    // for the ending. Adding or dropping an entry changes which numbers can be chosen, so the
    // counts are fixed here.
    EXPECT_EQ(editor.barShape()->count(), 8);
    EXPECT_EQ(editor.barEndingShape()->count(), 21);
}

TEST_F(AdvancedStyleEditorsTest, TheWheelOverThePartListScrollsThePage)
{
    QScrollArea page;
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    PLStyleEditAdvancedBarController editor;
    layout->addWidget(editor.view());
    // Makes the content far taller than the 300 pixel page, so that there is something to scroll.
    // The layout is filled before setWidget because the scroll area takes the widget's size from
    // it.
    layout->addSpacing(2000);
    page.setWidget(inner);
    page.resize(400, 300);
    page.show();
    editor.setHidden(false);
    const QPoint at = editor.outlineView()->viewport()->rect().center();
    const QPoint global = editor.outlineView()->viewport()->mapToGlobal(at);
    // An angle delta of -240 is two notches of an ordinary wheel, at 120 each, turned so that the
    // content moves up. The event goes straight to the list's viewport, so the page can move only
    // if the list does not keep the event for itself.
    QWheelEvent wheel(QPointF(at), QPointF(global), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.outlineView()->viewport(), &wheel);
    EXPECT_GT(page.verticalScrollBar()->value(), 0);
}

TEST_F(AdvancedStyleEditorsTest, AStrokeColourBringsItsFillForEachBarAndEnding)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    PLBarStyle& bar = *normal->barStyle();
    PLStyleEditAdvancedBarController editor;
    show(editor, normal, view("PLTaskGantt"));
    const QColor blue(0, 0, 255);
    struct Case
    {
        uint64_t part;
        QColor fill;
        /// The step is named for the outline of the part chosen, though the fill changes with it.
        const char* action;
    };
    // For the same blue outline the normal bar, part 9, gets the pale fill (204, 204, 255), which
    // equals one fifth blue mixed with four fifths white: 0.8 * 255 = 204 for red and green. The
    // progress bar, the baseline bar and both endings take the outline colour itself as their
    // fill.
    const Case cases[] = { { 9, QColor(204, 204, 255), "PLUndoActionSetBarStyleBarStrokeColor" },
        { 10, blue, "PLUndoActionSetBarStyleProgressBarStrokeColor" },
        { 11, blue, "PLUndoActionSetBarStyleBaselineBarStrokeColor" },
        { 1, blue, "PLUndoActionSetBarStyleBarStartStrokeColor" },
        { 3, blue, "PLUndoActionSetBarStyleBarEndStrokeColor" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        editor.selectPart(c.part);
        // The endings have pickers and handlers of their own on the line ending tab, while the
        // three bars share one pair. The part selected just before decides which part of the style
        // those handlers write to.
        const bool ending = c.part == 1 || c.part == 3;
        PLColorPicker* stroke = ending ? editor.barEndingStrokeColor() : editor.strokeColor();
        pickColor(stroke, blue, [&] {
            if (ending)
                editor.onBarEndingStrokeColorChanged();
            else
                editor.onStrokeColorChanged();
        });
        endTurn();
        const int32_t type = plBarPartBarType(c.part);
        const PLColorPtr fill = c.part == 1 ? bar.startLineEndingFillColor()
            : c.part == 3                   ? bar.endLineEndingFillColor()
                                            : bar.barFillColorForBarType(type);
        const PLColorPtr strokeColor = c.part == 1 ? bar.startLineEndingStrokeColor()
            : c.part == 3                          ? bar.endLineEndingStrokeColor()
                                                   : bar.barStrokeColorForBarType(type);
        EXPECT_EQ(colorOf(strokeColor), blue);
        EXPECT_EQ(colorOf(fill), c.fill);
        // Outline and fill change together, yet the step has a single name. It differs by part, so
        // it has to be chosen from the current part and not from the handler alone.
        EXPECT_EQ(undo().undoActionName(), undoText(c.action));
        // The same colour again records nothing.
        const int steps = undo().undoGroupCount();
        // Outline and fill both have their final values by now, so the second run has to notice
        // that nothing would change. An empty undo group would make the user's next undo appear to
        // do nothing.
        pickColor(stroke, blue, [&] {
            if (ending)
                editor.onBarEndingStrokeColorChanged();
            else
                editor.onStrokeColorChanged();
        });
        endTurn();
        EXPECT_EQ(undo().undoGroupCount(), steps);
    }
}

TEST_F(AdvancedStyleEditorsTest, DefaultEntriesRestoreFillAndStrokeAndThePickersShowThem)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    PLBarStyle& bar = *normal->barStyle();
    // The expected values are computed from the same entry type, with the project's own theme and
    // font family, so the test does not depend on particular default colours.
    const auto defaults = PLBarStyle::defaultStyleForEntryType(
        QStringLiteral("PLTaskTypeNormal"), project().currentTheme(), project().fontFamily());
    const PLColorPtr green = PLColor::colorWithColor(QColor(0, 160, 0));
    bar.setBarStrokeColor(green, 0);
    bar.setBarFillColor(green, 0);
    bar.setEndLineEndingStrokeColor(green);
    endTurn();
    PLStyleEditAdvancedBarController editor;
    show(editor, normal, view("PLTaskGantt"));

    editor.selectPart(9);
    // A single choice in the outline picker has to bring back the fill too, just as choosing an
    // outline colour sets one. Both pickers are checked afterwards, because the fill picker was
    // not touched and has to be refreshed by the editor.
    chooseDefault(editor.strokeColor());
    endTurn();
    EXPECT_EQ(colorOf(bar.barStrokeColorForBarType(0)), colorOf(defaults->barStrokeColorForBarType(0)));
    EXPECT_EQ(colorOf(bar.barFillColorForBarType(0)), colorOf(defaults->barFillColorForBarType(0)));
    EXPECT_EQ(colorOf(editor.fillColor()->currentColor()), colorOf(defaults->barFillColorForBarType(0)));
    EXPECT_EQ(colorOf(editor.strokeColor()->currentColor()), colorOf(defaults->barStrokeColorForBarType(0)));
    // The selection has moved from the chosen default entry, index 0, to index 2, the entry for
    // the current colour, so the picker shows a colour and not a command.
    EXPECT_EQ(editor.strokeColor()->indexOfSelectedItem(), 2);
    // Already the default: the fill's default entry records nothing.
    const int steps = undo().undoGroupCount();
    // The outline's default has already restored the fill, so this choice finds nothing to change.
    chooseDefault(editor.fillColor());
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), steps);

    editor.selectPart(3);
    chooseDefault(editor.barEndingStrokeColor());
    endTurn();
    EXPECT_EQ(colorOf(bar.endLineEndingStrokeColor()), colorOf(defaults->endLineEndingStrokeColor()));
    EXPECT_EQ(colorOf(bar.endLineEndingFillColor()), colorOf(defaults->endLineEndingFillColor()));
    EXPECT_EQ(colorOf(editor.barEndingFillColor()->currentColor()), colorOf(defaults->endLineEndingFillColor()));
    EXPECT_EQ(colorOf(editor.barEndingStrokeColor()->currentColor()), colorOf(defaults->endLineEndingStrokeColor()));

    // A fill picker without a colour changes nothing and shows the stored colour again.
    editor.selectPart(10);
    const QColor stored = colorOf(bar.barFillColorForBarType(1));
    const int before = undo().undoGroupCount();
    // The invalid colour reaches the handler as null. The handler has to keep the stored fill and
    // put it back into the picker, or the control would show no colour while the style still has
    // one.
    pickColor(editor.fillColor(), QColor(), [&] { editor.onFillColorChanged(); });
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), before);
    EXPECT_EQ(colorOf(editor.fillColor()->currentColor()), stored);
}

TEST_F(AdvancedStyleEditorsTest, TheBarFontIsOneStepAndOneNotificationAndKeepsEachFamily)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    PLBarStyle& bar = *normal->barStyle();
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // The left text's font is the reference for family and size; the other four texts are set to
    // it below.
    const QFont base = bar.leftTextFont()->font();
    // Stays empty on a machine without a second installed family. The checks that need mixed
    // families are then skipped, and the inside text is expected in the base family like the
    // others.
    QString other;
    for (const QString& family : families) {
        if (family != base.family() && isFontFamilyInstalled(family)) {
            other = family;
            break;
        }
    }
    PLStyleEditAdvancedBarController editor;
    show(editor, normal, view("PLTaskGantt"));
    // All five alike: the picker shows their family and size.
    for (const PLBarTextPosition position : { PLBarTextPosition::Left, PLBarTextPosition::Right, PLBarTextPosition::Top,
             PLBarTextPosition::Bottom, PLBarTextPosition::Inside })
        bar.setTextFont(PLFont::fontWithFont(base), position);
    endTurn();
    editor.refreshData();
    EXPECT_EQ(editor.barFontPicker()->currentFamily(), base.family());
    EXPECT_DOUBLE_EQ(editor.barFontPicker()->currentSize(), fontSize(base));

    if (!other.isEmpty()) {
        bar.setTextFont(PLFont::fontWithFont(*convertFontToFamily(base, other)), PLBarTextPosition::Inside);
        endTurn();
        editor.refreshData();
        // One text out of five with another family is enough for the picker to show neither a
        // family nor a size: the empty name and 0 stand for several values.
        EXPECT_TRUE(editor.barFontPicker()->currentFamily().isEmpty());
        EXPECT_DOUBLE_EQ(editor.barFontPicker()->currentSize(), 0);
    }

    NotificationRecorder all(QString(), &document);
    const int steps = undo().undoGroupCount();
    QMenu* sizes = editor.barFontPicker()->menu()->actions().at(PLFontPicker::sizeIndex)->menu();
    ASSERT_TRUE(sizes);
    QAction* fourteen = nullptr;
    for (QAction* action : sizes->actions()) {
        // The size entries carry their value in a dynamic property, so the entry is found by
        // number and not by its text, which could be localized.
        if (action->property("fontSize").toDouble() == 14)
            fourteen = action;
    }
    ASSERT_TRUE(fourteen);
    fourteen->trigger();
    endTurn();
    // The size is written to five texts, but they have to go out as one change: one notification
    // and one undo group with the general bar style name.
    EXPECT_EQ(all.count(PLBarStyleDidChange), 1);
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);
    EXPECT_EQ(undo().undoActionName(), undoText("PLUndoActionSetBarStyle"));
    for (const PLBarTextPosition position : { PLBarTextPosition::Left, PLBarTextPosition::Right, PLBarTextPosition::Top,
             PLBarTextPosition::Bottom, PLBarTextPosition::Inside }) {
        const QFont font = bar.textFont(position)->font();
        EXPECT_DOUBLE_EQ(fontSize(font), 14);
        // Choosing a size must not level the families: the inside text keeps the other family
        // while its size becomes 14 like the rest. QFontInfo gives the family the font really
        // resolves to, which may be spelled differently from the requested name.
        const bool inside = position == PLBarTextPosition::Inside && !other.isEmpty();
        EXPECT_EQ(font.family(), inside ? QFontInfo(*convertFontToFamily(base, other)).family() : base.family())
            << int(position);
    }
    undo().undo();
    endTurn();
    EXPECT_DOUBLE_EQ(fontSize(bar.leftTextFont()->font()), fontSize(base));
}

TEST_F(AdvancedStyleEditorsTest, TextPartsWriteOnlyWhatChangedAndAShadowCanGo)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    PLBarStyle& bar = *normal->barStyle();
    // The right text is the one behind part 8, which is selected below. It needs a shadow first,
    // so that removing it is a real change.
    bar.setTextShadow(PLShadow { QSizeF(1, -1), 2, Qt::black }, PLBarTextPosition::Right);
    endTurn();
    PLStyleEditAdvancedBarController editor;
    show(editor, normal, view("PLTaskGantt"));
    editor.selectPart(8);
    ASSERT_EQ(editor.currentTab(), PLBarPartTab::Text);

    // The format committed unchanged records nothing.
    const int steps = undo().undoGroupCount();
    editor.onBarTextFormatChanged();
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), steps);

    // No shadow chosen: the text loses it.
    editor.barTextShadowPicker()->setCurrentShadow(std::nullopt);
    // Value and selected entry are both set by hand, since no menu is used here, and the handler
    // then runs on a picker that stands on an entry without a shadow.
    editor.barTextShadowPicker()->selectItemAtIndex(2);
    editor.onBarTextShadowChanged();
    endTurn();
    EXPECT_FALSE(bar.textShadow(PLBarTextPosition::Right));
    EXPECT_FALSE(editor.currentTextAttributes()->shadow());

    // A missing text colour changes nothing and shows the stored colour again.
    const QColor stored = colorOf(bar.rightTextFontColor());
    const int before = undo().undoGroupCount();
    pickColor(editor.barTextColorPicker(), QColor(), [&] { editor.onBarTextColorChanged(); });
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), before);
    EXPECT_EQ(colorOf(editor.barTextColorPicker()->currentColor()), stored);
    pickColor(editor.barTextColorPicker(), QColor(10, 20, 30), [&] { editor.onBarTextColorChanged(); });
    endTurn();
    EXPECT_EQ(colorOf(bar.rightTextFontColor()), QColor(10, 20, 30));

    // The font dialog's attributes arrive through the picker's delegate: stored once, and not again.
    QFont big = bar.rightTextFont()->font();
    setFontSize(big, 15);
    // Stands in for the font dialog: it gets the current attributes and returns them with just the
    // font replaced, so colour and shadow pass through unchanged. Run a second time on the stored
    // result it returns equal attributes, and the editor has to recognise that and record nothing.
    const auto converter = [&big](const PLTextAttributes& attributes) {
        PLTextAttributes converted = attributes;
        converted.setFont(big);
        return converted;
    };
    editor.changePanelAttributes(converter);
    endTurn();
    EXPECT_DOUBLE_EQ(fontSize(bar.rightTextFont()->font()), 15);
    const int afterAttributes = undo().undoGroupCount();
    editor.changePanelAttributes(converter);
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), afterAttributes);

    // Without a style every action does nothing.
    editor.setHidden(true);
    // Hiding the editor has just made it drop its style, so the handlers run with nothing to edit
    // and have to return without recording a step.
    editor.onBarTextColorChanged();
    editor.onBarFontChanged();
    editor.onResetClicked();
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), afterAttributes);
}

// The box style editor.

TEST_F(AdvancedStyleEditorsTest, TheBoxEditorReplacesOneTextAttributeAndResetsInOneStep)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    PLBoxStyle& box = *normal->boxStyle();
    PLStyleEditAdvancedBoxController editor;
    show(editor, normal, view("PLTaskNetworkDiagram"));
    // Kept as a value and not a reference, so it still holds the old font and shadow after the
    // edits below.
    const PLTextAttributes before = box.textAttributes();

    editor.pbShapeStyle()->setCurrentIndex(2);
    editor.onShapeStyleDidChange();
    endTurn();
    EXPECT_EQ(box.boxShapeType(), 2);

    // The box keeps font, colour and shadow together in one attribute value. Changing the colour
    // therefore means replacing the whole value, and the font and shadow have to be carried over
    // from the old one.
    pickColor(editor.fontColor(), QColor(0, 128, 0), [&] { editor.onFontColorChanged(); });
    endTurn();
    EXPECT_EQ(box.textAttributes().foregroundColor(), QColor(0, 128, 0));
    EXPECT_EQ(box.textAttributes().font(), before.font());
    EXPECT_EQ(box.textAttributes().shadow(), before.shadow());

    QFont font = before.font();
    font.setItalic(true);
    // The handler works from the entry the picker stands on, so besides setting the font the
    // current entry has to be selected, as it would be after a choice by the user.
    editor.fpFont()->setCurrentFont(font);
    editor.fpFont()->selectItemAtIndex(PLFontPicker::currentIndex);
    editor.onFontChanged();
    endTurn();
    EXPECT_TRUE(box.textAttributes().font().italic());
    EXPECT_EQ(box.textAttributes().foregroundColor(), QColor(0, 128, 0));

    // The default fill is the fill already: nothing recorded, the picker stays on its current entry.
    const int steps = undo().undoGroupCount();
    chooseDefault(editor.cpFillColor());
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), steps);
    EXPECT_EQ(editor.cpFillColor()->indexOfSelectedItem(), 2);

    editor.onResetClicked();
    endTurn();
    // Shape, text colour and italics were changed in three separate steps, but the reset takes
    // them back in one.
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);
    EXPECT_EQ(undo().undoActionName(), undoText("PLUndoActionResetBoxStyle"));
    const auto defaults
        = PLBoxStyle::defaultStyleForEntryType(box.defaultStyleName(), normal->theme(), normal->fontFamily());
    EXPECT_EQ(box.boxShapeType(), defaults->boxShapeType());
    EXPECT_EQ(box.textAttributes().foregroundColor(), defaults->textAttributes().foregroundColor());
    EXPECT_FALSE(box.textAttributes().font().italic());
}

// The cell style editor.

TEST_F(AdvancedStyleEditorsTest, TheCellListGroupsAndSortsTheColumnStyles)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    // Flattens the items into strings so that grouping and order can be compared in one go.
    // Headings have no column key, so they appear as their text with a # in front, which keeps
    // them apart from real keys.
    const auto keys = [](const QList<PLCellStyleTableItem>& items) {
        QStringList result;
        for (const PLCellStyleTableItem& item : items)
            result.append(item.isGroup() ? QStringLiteral("#") + item.displayString() : item.columnNameKey());
        return result;
    };
    EXPECT_EQ(keys(PLCellStyleTableItem::itemsForStyle(*normal)),
        (QStringList { QStringLiteral("PLStandardColumn"), QStringLiteral("PLUsageDetailColumn") }));

    // Added in mixed order, with a resource column between two task columns, so the result cannot
    // be right by insertion order alone. The last name belongs to no known column: its style is
    // stored but gets no row in the list below. Each entry gets its own copy of the row style.
    for (const char* identifier : { "PLTaskStart", "PLResourceName", "PLTaskBaseFinish", "SomethingElse" })
        normal->setColumnStyle(normal->cellStyle()->copy(), QString::fromLatin1(identifier));
    endTurn();
    const QList<PLCellStyleTableItem> items = PLCellStyleTableItem::itemsForStyle(*normal);
    const QString taskHeading = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Task Columns"));
    const QString resourceHeading
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Resource Columns"));
    const QString name = project().taskColumns()->columns().value(QStringLiteral("PLTaskBaseFinish"))->localizedTitle();
    const QString start = project().taskColumns()->columns().value(QStringLiteral("PLTaskStart"))->localizedTitle();
    // Columns are sorted by their localized titles and not by their keys, so the expected order is
    // worked out from the titles at run time.
    QStringList tasks = { name < start ? QStringLiteral("PLTaskBaseFinish") : QStringLiteral("PLTaskStart"),
        name < start ? QStringLiteral("PLTaskStart") : QStringLiteral("PLTaskBaseFinish") };
    EXPECT_EQ(keys(items),
        (QStringList { QStringLiteral("PLStandardColumn"), QStringLiteral("PLUsageDetailColumn"), "#" + taskHeading,
            tasks[0], tasks[1], "#" + resourceHeading, QStringLiteral("PLResourceName") }));
    // Row 3 is the first task column, after the two built-in rows 0 and 1 and the heading in row
    // 2. The item has to refer to the style's own cell style, since edits go through it.
    EXPECT_EQ(items[3].cellStyle(), normal->columnStyles().value(tasks[0]));
    EXPECT_EQ(items[1].cellStyle(), normal->usageDetailStyle());
}

TEST(CellStylePickerValues, SeveralStylesShowWhatTheyShare)
{
    const auto cell = [](const QColor& text, const QColor& background) {
        auto style = PLCellStyle::defaultStyleForEntryType(
            QStringLiteral("PLTaskTypeNormal"), QStringLiteral("PLThemeLight"), interfaceFontFamily());
        // These styles belong to no document, so their setters are told not to register undo.
        style->setRegisterUndo(false);
        style->setFontColor(PLColor::colorWithColor(text));
        style->setCellColor(background.isValid() ? PLColor::colorWithColor(background) : nullptr);
        return style;
    };
    const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);
    struct Case
    {
        const char* name;
        QList<PLCellStylePtr> styles;
        QColor text;
        bool textMultiple;
        QColor background;
        bool backgroundMultiple;
    };
    // A value is shown when all the styles agree on it. Otherwise the value is empty and its
    // multiple flag is set, and that flag is what tells "they differ" from "none of them has one".
    // The parts are judged separately: differing text colours leave a shared background visible.
    const Case cases[] = {
        { "one", { cell(red, white) }, red, false, white, false },
        { "alike", { cell(red, white), cell(red, white) }, red, false, white, false },
        { "texts differ", { cell(red, white), cell(blue, white) }, QColor(), true, white, false },
        // Missing on one side only counts as a difference; missing on both does not.
        { "one without background", { cell(red, white), cell(red, QColor()) }, red, false, QColor(), true },
        { "both without background", { cell(red, QColor()), cell(red, QColor()) }, red, false, QColor(), false },
        // Once different, a third style agreeing with the first does not bring the value back.
        { "differs once", { cell(red, white), cell(blue, white), cell(red, white) }, QColor(), true, white, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLCellStylePickerValues values = plCellStylePickerValues(c.styles);
        EXPECT_EQ(colorOf(values.fontColor), c.text);
        EXPECT_EQ(values.fontColorMultiple, c.textMultiple);
        EXPECT_EQ(colorOf(values.cellColor), c.background);
        EXPECT_EQ(values.cellColorMultiple, c.backgroundMultiple);
        // The cells are all made from the same defaults and differ in colours only, so the font
        // has to count as shared in each case.
        EXPECT_FALSE(values.fontMultiple);
        EXPECT_FALSE(values.fontColorMultipleDefaults);
    }
}

TEST_F(AdvancedStyleEditorsTest, TwoSelectedRowsChangeTogetherWithOneNotification)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    normal->setColumnStyle(normal->cellStyle()->copy(), QStringLiteral("PLTaskStart"));
    normal->columnStyles().value(QStringLiteral("PLTaskStart"))->setFontColor(PLColor::colorWithColor(QColor(Qt::red)));
    endTurn();
    PLStyleEditAdvancedTableController editor;
    show(editor, normal, view("PLTaskSheet"));
    // Rows 0 and 1 are the standard and usage detail styles, row 2 is the task heading and row 3
    // is the style for PLTaskStart.
    ASSERT_EQ(editor.styleListData().size(), 4);
    EXPECT_EQ(editor.selectedRows(), QList<int> { 0 });
    EXPECT_FALSE(editor.btnRemoveStyle()->isEnabled());

    // One built-in row and one column row with different text colours. The picker has to show
    // several values with no colour, and removing is enabled because at least one selected row can
    // go.
    editor.selectRows({ 0, 3 });
    EXPECT_TRUE(editor.textColorPicker()->isMultiple());
    EXPECT_FALSE(editor.textColorPicker()->currentColor());
    EXPECT_TRUE(editor.btnRemoveStyle()->isEnabled());

    NotificationRecorder cells(PLCellStyleDidChange, &document);
    const int steps = undo().undoGroupCount();
    pickColor(editor.textColorPicker(), QColor(0, 90, 0), [&] { editor.onTextColorChanged(); });
    endTurn();
    // Two cell styles are written, but listeners hear of it once and a single undo takes both
    // back.
    EXPECT_EQ(cells.count(), 1);
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);
    EXPECT_EQ(colorOf(normal->cellStyle()->fontColor()), QColor(0, 90, 0));
    EXPECT_EQ(colorOf(normal->columnStyles().value(QStringLiteral("PLTaskStart"))->fontColor()), QColor(0, 90, 0));
    // The window's answer keeps the list and the selection.
    EXPECT_TRUE(editor.didPostNotification());
    // After its own edit the editor has a flag set, and the refresh that answers the notification
    // clears it again. With the flag set, list and selection survive, so the user can go on
    // editing the same two rows.
    editor.refreshData();
    EXPECT_FALSE(editor.didPostNotification());
    EXPECT_EQ(editor.selectedRows(), (QList<int> { 0, 3 }));
    EXPECT_FALSE(editor.textColorPicker()->isMultiple());

    // The selection never becomes empty, and a heading never joins it.
    editor.styleList()->selectionModel()->clearSelection();
    // Row 2 is the heading. Clearing the selection and then selecting the heading alone both have
    // to leave the previous rows selected, so the pickers do not lose the styles they edit.
    editor.styleList()->selectionModel()->select(
        editor.styleList()->model()->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(editor.selectedRows(), (QList<int> { 0, 3 }));
}

TEST_F(AdvancedStyleEditorsTest, AddingAndRemovingColumnStylesSelectsTheRightRow)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    PLStyleEditAdvancedTableController editor;
    show(editor, normal, view("PLResourceSheet"));
    editor.addColumnStyle(QStringLiteral("PLTaskBaseFinish"));
    editor.addColumnStyle(QStringLiteral("PLResourceName"));
    endTurn();
    ASSERT_EQ(editor.styleListData().size(), 6);
    // The rows are now standard, usage detail, task heading, PLTaskBaseFinish, resource heading
    // and PLResourceName. That makes six, and the column added last sits in row 5.
    EXPECT_EQ(editor.selectedRows(), QList<int> { 5 });
    EXPECT_TRUE(normal->columnStyles().contains(QStringLiteral("PLResourceName")));
    // Adding it again replaces it with a fresh copy of the row style.
    const PLCellStylePtr first = normal->columnStyles().value(QStringLiteral("PLResourceName"));
    editor.addColumnStyle(QStringLiteral("PLResourceName"));
    // A different object under the same key shows that the style was replaced and not kept, while
    // the row count stays at six.
    EXPECT_NE(normal->columnStyles().value(QStringLiteral("PLResourceName")), first);
    EXPECT_EQ(editor.styleListData().size(), 6);

    // The only resource column style goes, with its heading; the new last row is selected.
    editor.onBtnRemoveStyleClicked();
    endTurn();
    EXPECT_FALSE(normal->columnStyles().contains(QStringLiteral("PLResourceName")));
    ASSERT_EQ(editor.styleListData().size(), 4);
    // Style and heading were rows 5 and 4, so four rows are left and the old selection, 5, no
    // longer exists. It is moved to the last remaining row, 3.
    EXPECT_EQ(editor.selectedRows(), QList<int> { 3 });
    // The built-in rows cannot be removed.
    editor.selectRows({ 0, 1 });
    const int steps = undo().undoGroupCount();
    editor.onBtnRemoveStyleClicked();
    endTurn();
    // With nothing but built-in rows selected the handler has to do nothing at all, not even
    // record an empty step.
    EXPECT_EQ(undo().undoGroupCount(), steps);
    EXPECT_EQ(editor.styleListData().size(), 4);
    // The task column style and the standard row: the style goes, row 0 is selected.
    editor.selectRows({ 0, 3 });
    editor.onBtnRemoveStyleClicked();
    // The selection mixes a row that has to stay with one that can go. Row 3 is removed, its
    // heading goes too as it has no columns left, and the two built-in rows remain.
    EXPECT_EQ(editor.styleListData().size(), 2);
    EXPECT_EQ(editor.selectedRows(), QList<int> { 0 });
}

TEST_F(AdvancedStyleEditorsTest, TheColumnsMenuFollowsTheStyleAndTheView)
{
    PLStyleEditAdvancedTableController editor;
    show(editor, standard("PLTaskTypeNormal"), view("PLTaskSheet"));
    const QList<QAction*> own = editor.columnsMenu()->actions();
    ASSERT_FALSE(own.isEmpty());
    // For a standard style the menu lists the columns directly, so its first entry is a real
    // column and not a submenu. Triggering it adds a heading and a style to the two built-in rows,
    // which makes four.
    EXPECT_FALSE(own.first()->menu());
    own.first()->trigger();
    EXPECT_EQ(editor.styleListData().size(), 4);

    // A custom style is not tied to one kind of entry, so the same editor now offers its columns
    // in three submenus. The actions fetched for the first style must not be used after this,
    // since the menu may have been rebuilt.
    show(editor, project().styleManager()->addNewCustomStyle(), view("PLTaskSheet"));
    const QList<QAction*> three = editor.columnsMenu()->actions();
    ASSERT_EQ(three.size(), 3);
    for (QAction* group : three)
        EXPECT_TRUE(group->menu() && !group->menu()->actions().isEmpty());
}

TEST_F(AdvancedStyleEditorsTest, ASizeChosenInTheFontMenuChangesTheStylesFont)
{
    // The picker has a font of its own here: choosing a size rebuilds the very menu the size came from.
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    PLStyleEditAdvancedTableController editor;
    show(editor, normal, view("PLTaskSheet"));
    ASSERT_TRUE(editor.fontPicker()->currentFont());
    // Picks a size the style does not have yet: 12 if it is 11, otherwise 11. The current size
    // would change nothing, and the test would pass without proving anything.
    const double size = fontSize(normal->cellStyle()->font()->font()) == 11 ? 12 : 11;
    QMenu* sizes = editor.fontPicker()->menu()->actions().at(PLFontPicker::sizeIndex)->menu();
    ASSERT_TRUE(sizes);
    QAction* chosen = nullptr;
    for (QAction* action : sizes->actions()) {
        if (action->property("fontSize").toDouble() == size)
            chosen = action;
    }
    ASSERT_TRUE(chosen);
    // Goes through the menu and not the handler, because the menu is rebuilt while its own action
    // is still being handled.
    chosen->trigger();
    endTurn();
    EXPECT_DOUBLE_EQ(fontSize(normal->cellStyle()->font()->font()), size);
    EXPECT_DOUBLE_EQ(editor.fontPicker()->currentSize(), size);
}

TEST_F(AdvancedStyleEditorsTest, AFontAbove36PointsFromTheDialogChangesNothing)
{
    const PLStylePtr normal = standard("PLTaskTypeNormal");
    normal->setColumnStyle(normal->cellStyle()->copy(), QStringLiteral("PLTaskStart"));
    endTurn();
    PLStyleEditAdvancedTableController editor;
    show(editor, normal, view("PLTaskSheet"));
    // Leaves out row 2, the heading, so three cell styles are selected and the converter runs over
    // their fonts in turn.
    editor.selectRows({ 0, 1, 3 });
    // Compared later as a pointer, so even replacing the font by an equal one would be noticed.
    const PLFontPtr before = normal->cellStyle()->font();
    NotificationRecorder cells(PLCellStyleDidChange, &document);
    const int steps = undo().undoGroupCount();
    int converted = 0;
    // The second style's font grows past the limit: neither the first nor any other changes.
    editor.changePanelFont([&converted](const QFont& font) {
        QFont result = font;
        // The counter makes just the second call return 48 points, above the limit of 36, while
        // the others return an allowed 20. The first style's font is acceptable on its own, so the
        // test fails if fonts are stored one by one before all of them have been checked.
        setFontSize(result, ++converted == 2 ? 48 : 20);
        return result;
    });
    endTurn();
    EXPECT_EQ(normal->cellStyle()->font(), before);
    EXPECT_EQ(undo().undoGroupCount(), steps);
    EXPECT_EQ(cells.count(), 0);

    // The same selection with 20 points throughout is accepted. This shows that it was the size
    // that stopped the first attempt, and that the styles change together in one step with one
    // notification.
    editor.changePanelFont([](const QFont& font) {
        QFont result = font;
        setFontSize(result, 20);
        return result;
    });
    endTurn();
    EXPECT_DOUBLE_EQ(fontSize(normal->cellStyle()->font()->font()), 20);
    EXPECT_DOUBLE_EQ(fontSize(normal->columnStyles().value(QStringLiteral("PLTaskStart"))->font()->font()), 20);
    EXPECT_EQ(cells.count(), 1);
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);
}

} // namespace
