/*
 * Checks what the setters and commands of cell and bar styles leave behind: which undo step, under
 * which name, and which notifications. The fixture attaches ready-made parts to the project of a
 * document, the tests edit them inside step() and then walk the undo manager back and forth.
 * Several rules differ between the parts, for instance when a value counts as changed and what a
 * reset registers, and the tests pin these down one by one. Two table-driven tests run a list of
 * bar edits through the same checks: that copies stay independent, and that the steps can be told
 * apart by name.
 */
#include "document/PLDocument.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "styles/PLBarStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Style parts of a project with a document: their setters register undo and post notifications.
class StyleUndoTest : public ::testing::Test
{
protected:
    // The parts are built without a project. Giving them one connects their setters to the undo
    // manager and the recorder, and the stack is emptied last so that nothing from this
    // preparation counts as a step.
    void SetUp() override
    {
        cell->setProject(&project);
        header->setProject(&project);
        bar->setProject(&project);
        undoManager().removeAllActions();
    }

    PLUndoManager& undoManager() { return *document.undoManager(); }
    // Groups whatever the callable registers into one step. Calls that register nothing must add
    // no group, which several tests check through undoGroupCount().
    template <class F> void step(F change)
    {
        undoManager().beginUndoGrouping();
        change();
        undoManager().endUndoGrouping();
    }
    // Action names reach the user as localized words, so the expected name is looked up in the
    // same strings by its key and not written out.
    QString actionName(const char* key)
    {
        return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(key));
    }

    // Built first and destroyed last: project refers into it, recorder holds its address, and the
    // style parts declared below are gone before the project they point to.
    PLDocument document;
    PLProject& project = *document.project();
    NotificationRecorder recorder { QString(), &document };
    PLCellStylePtr cell = PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily());
    PLCellStylePtr header
        = PLCellStyle::defaultStyleForEntryType(PLHeaderStyleType, PLThemeLight, interfaceFontFamily());
    PLBarStylePtr bar = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily());
};

TEST_F(StyleUndoTest, CellSettersCompareByIdentity)
{
    const PLColorPtr yellow = PLColor::yellowColor();
    // The first colour of the cell: one step, one notification that carries the cell itself in its
    // userInfo, and an action name that says what was set.
    step([&] { cell->setCellColor(yellow); });
    EXPECT_EQ(recorder.count(QStringLiteral("PLCellStyleDidChange")), 1);
    EXPECT_EQ(recorder.notifications.back().userInfo.value(QStringLiteral("PLCellStyle")), codingVariant(cell));
    EXPECT_EQ(undoManager().undoActionName(), actionName("PLUndoActionSetCellStyleColor"));
    EXPECT_TRUE(colorsEqual(cell->effectiveBackgroundColor(), yellow));

    // The very same colour: nothing at all.
    recorder.clear();
    step([&] { cell->setCellColor(yellow); });
    EXPECT_EQ(recorder.count(), 0);
    // Still the one group of the first step; the empty group around the repeated colour was not
    // kept.
    EXPECT_EQ(undoManager().undoGroupCount(), 1);
    // An equal colour of another object: undo and notification.
    step([&] { cell->setCellColor(yellow->copy()); });
    EXPECT_EQ(recorder.count(QStringLiteral("PLCellStyleDidChange")), 1);

    // Two steps to take back: the first undo leads from the copied colour to yellow, the second
    // from yellow to no colour at all.
    undoManager().undo();
    undoManager().undo();
    EXPECT_FALSE(cell->cellColor());
    // Without a colour of its own the cell shows the background of the view on screen.
    EXPECT_TRUE(colorsEqual(cell->effectiveBackgroundColor(), project.currentConfig()->effectiveBackgroundColor()));
    undoManager().redo();
    // One redo replays the first step, and it puts back the same colour object and not just an
    // equal one.
    EXPECT_EQ(cell->cellColor(), yellow);
}

TEST_F(StyleUndoTest, HeaderStylesPostTheirOwnNotification)
{
    // The type of a cell style decides which notification it posts. Observers of the header must
    // use this exact spelling, which ends in "Changed" unlike that of ordinary cells, and they
    // hear nothing under the cell name.
    step([&] { header->setFontColor(PLColor::blueColor()); });
    EXPECT_EQ(recorder.count(QStringLiteral("PLHeaderStyleDidChanged")), 1);
    EXPECT_EQ(recorder.count(QStringLiteral("PLCellStyleDidChange")), 0);
}

TEST_F(StyleUndoTest, CellResetAndUndo)
{
    // The cell is still as the defaults made it, so the reset finds nothing to change and stays
    // silent. A bar behaves differently, see BarResetRegistersEvenWhenTheValuesMatch.
    cell->resetStyles();
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undoManager().canUndo());

    // Undo and notification are separate switches. With both off, red becomes the starting point
    // without leaving a trace, and the undo after the reset has to lead back to it.
    cell->setNotify(false);
    cell->setRegisterUndo(false);
    cell->setFontColor(PLColor::redColor());
    cell->setNotify(true);
    cell->setRegisterUndo(true);
    step([&] { cell->resetStyles(); });
    EXPECT_TRUE(colorsEqual(cell->fontColor(), PLColor::blackColor()));
    EXPECT_EQ(undoManager().undoActionName(), actionName("PLUndoActionResetCellStyle"));
    undoManager().undo();
    EXPECT_TRUE(colorsEqual(cell->fontColor(), PLColor::redColor()));
    undoManager().redo();
    EXPECT_TRUE(colorsEqual(cell->fontColor(), PLColor::blackColor()));
}

TEST_F(StyleUndoTest, CellUndoDictionaryIsOneStep)
{
    // Prepares two snapshots, without and with colour and shadow, and puts the cell back to the
    // first. The step under test then changes two values at once through a single call.
    const QVariantMap before = cell->undoDictionary();
    cell->setRegisterUndo(false);
    cell->setCellColor(PLColor::greenColor());
    cell->setShadow(PLShadow { QSizeF(1, 1), 2, Qt::black });
    cell->setRegisterUndo(true);
    const QVariantMap after = cell->undoDictionary();
    cell->setRegisterUndo(false);
    cell->setUndoDictionary(before);
    cell->setRegisterUndo(true);
    // Leaves the snapshot step as the sole entry on the stack, whatever the preparation did.
    undoManager().removeAllActions();

    step([&] { cell->setUndoDictionary(after); });
    EXPECT_TRUE(colorsEqual(cell->cellColor(), PLColor::greenColor()));
    // From here on the recorder sees just the undo, which must post one StylesDidChange for the
    // whole snapshot and not one notification for each value.
    recorder.clear();
    undoManager().undo();
    EXPECT_FALSE(cell->cellColor());
    EXPECT_FALSE(cell->shadow());
    EXPECT_EQ(recorder.count(QStringLiteral("StylesDidChange")), 1);
    undoManager().redo();
    EXPECT_TRUE(colorsEqual(cell->cellColor(), PLColor::greenColor()));
    EXPECT_TRUE(cell->shadow());
}

TEST_F(StyleUndoTest, BarSnapshotUndoKeepsTheUndoSwitch)
{
    // Gives the bar its own current values. That still registers a step, so there is something to
    // undo although the bar looks the same.
    step([&] { bar->setUndoDictionary(bar->undoDictionary()); });
    // Undone while the bar registers nothing (as during bulk work): it takes the snapshot back, registers
    // the redo step and stays silent afterwards.
    bar->setRegisterUndo(false);
    undoManager().undo();
    // Undo must leave the switch as it found it. Turning it on to register the redo step and
    // forgetting to turn it off would make the rest of the bulk work undoable.
    EXPECT_FALSE(bar->registerUndo());
    EXPECT_TRUE(undoManager().canRedo());
}

TEST_F(StyleUndoTest, LineEndingOutlineUndoRestoresTheFillToo)
{
    // A fill that differs from the blue used below, so that the undo can be seen to restore yellow
    // and not merely a default.
    step([&] { bar->setStartLineEndingFillColor(PLColor::yellowColor()); });
    const PLColorPtr oldStroke = bar->startLineEndingStrokeColor();
    // Setting the outline colour of a line ending sets its fill as well. Both belong to one step,
    // which carries the name of the outline; an undo that restored the outline alone would leave a
    // blue fill.
    step([&] { bar->setStartLineEndingStrokeColor(PLColor::blueColor()); });
    EXPECT_TRUE(colorsEqual(bar->startLineEndingFillColor(), PLColor::blueColor()));
    EXPECT_EQ(undoManager().undoActionName(), actionName("PLUndoActionSetBarStyleBarStartStrokeColor"));
    undoManager().undo();
    EXPECT_EQ(bar->startLineEndingStrokeColor(), oldStroke);
    EXPECT_TRUE(colorsEqual(bar->startLineEndingFillColor(), PLColor::yellowColor()));
    undoManager().redo();
    EXPECT_TRUE(colorsEqual(bar->startLineEndingStrokeColor(), PLColor::blueColor()));
    EXPECT_TRUE(colorsEqual(bar->startLineEndingFillColor(), PLColor::blueColor()));
}

TEST_F(StyleUndoTest, BarSettersWithUndo)
{
    // The progress bar starts with shape 1, as the undo further down shows, so 4 is a real change.
    step([&] { bar->setBarShapeStyle(4, PLBarTypeProgress); });
    EXPECT_EQ(recorder.count(QStringLiteral("PLBarStyleDidChange")), 1);
    step([&] { bar->setTopTextFormat(QStringLiteral("%PLTaskName")); });
    // Text above the bar needs room, so the minimum height grows with it. The undo must work the
    // height out again and not just clear the text.
    const double taller = bar->minimumRowHeight();
    undoManager().undo();
    EXPECT_TRUE(bar->topTextFormat().isEmpty());
    EXPECT_LT(bar->minimumRowHeight(), taller);
    // Steps come off in reverse order: the first undo removed the text, this one takes the shape
    // from 4 back to 1.
    undoManager().undo();
    EXPECT_EQ(bar->barShapeStyleForBarType(PLBarTypeProgress), 1);
    undoManager().redo();
    EXPECT_EQ(bar->barShapeStyleForBarType(PLBarTypeProgress), 4);

    // An equal background colour, and the font already in its slot, are no change.
    step([&] { bar->setBackgroundColor(PLColor::whiteColor()); });
    recorder.clear();
    // Read after white has been set, so the two calls below have to leave both this count and the
    // emptied recorder alone.
    const int groups = undoManager().undoGroupCount();
    step([&] { bar->setBackgroundColor(PLColor::whiteColor()); });
    step([&] { bar->setRightTextFont(bar->rightTextFont()); });
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(undoManager().undoGroupCount(), groups);
}

// Everything a bar style draws its bars with, as text so that a failure shows the values.
QStringList shapeValues(const PLBarStyle& style)
{
    // Writes colours with their alpha, so a change of transparency alone shows too, and gives an
    // unset colour a text of its own.
    const auto color
        = [](const PLColorPtr& c) { return c ? c->color().name(QColor::HexArgb) : QStringLiteral("none"); };
    QStringList values;
    for (int32_t type : { PLBarTypeNormal, PLBarTypeProgress, PLBarTypeBaseline }) {
        values << QString::number(style.barShapeStyleForBarType(type))
               << QString::number(style.drawBarStokeForBarType(type))
               << QString::number(style.drawBarFillForBarType(type))
               << QString::number(style.barStrokeLineWidthForBarType(type))
               << color(style.barStrokeColorForBarType(type)) << color(style.barFillColorForBarType(type));
    }
    // What exists once per bar style and not once per bar type. The shadow is listed as present or
    // absent, not with its offset, blur and colour.
    values << QString::number(style.startLineEndingShapeStyle()) << QString::number(style.endLineEndingShapeStyle())
           << QString::number(style.drawStartLineEndingStroke()) << QString::number(style.drawStartLineEndingFill())
           << QString::number(style.drawEndLineEndingStroke()) << QString::number(style.drawEndLineEndingFill())
           << QString::number(style.startLineEndingStrokeLineWidth())
           << QString::number(style.endLineEndingStrokeLineWidth()) << color(style.startLineEndingStrokeColor())
           << color(style.startLineEndingFillColor()) << color(style.endLineEndingStrokeColor())
           << color(style.endLineEndingFillColor()) << color(style.backgroundColor())
           << QString::number(style.drawBarShadow()) << QString::number(style.barShadow().has_value());
    return values;
}

// Copies share their bar shapes and colours until one changes: every way of changing them leaves the
// other style as it was, whichever of the two changes, and undoing the change restores the changed one.
TEST_F(StyleUndoTest, BarShapeChangesReachOnlyTheStyleChanged)
{
    // One row for each way of changing a bar. A row must move at least one value that shapeValues
    // lists away from the default, or the check for a difference fails: the progress bar, for
    // example, has shape 1 by default and gets 5.
    const struct
    {
        const char* name;
        std::function<void(PLBarStyle&)> change;
    } changes[] = {
        { "bar shape", [](PLBarStyle& s) { s.setBarShapeStyle(5, PLBarTypeProgress); } },
        { "bar outline", [](PLBarStyle& s) { s.setBarStrokeColor(PLColor::orangeColor(), PLBarTypeBaseline); } },
        { "bar fill", [](PLBarStyle& s) { s.setBarFillColor(PLColor::orangeColor(), PLBarTypeNormal); } },
        { "bar flags", [](PLBarStyle& s) { s.setDrawBarFill(false, PLBarTypeNormal); } },
        { "bar width", [](PLBarStyle& s) { s.setBarStrokeLineWidth(3, PLBarTypeNormal); } },
        { "start ending", [](PLBarStyle& s) { s.setStartLineEndingShapeStyle(4); } },
        { "end ending colour", [](PLBarStyle& s) { s.setEndLineEndingStrokeColor(PLColor::orangeColor()); } },
        { "start ending fill", [](PLBarStyle& s) { s.setStartLineEndingFillColor(PLColor::orangeColor()); } },
        { "end ending width", [](PLBarStyle& s) { s.setEndLineEndingStrokeLineWidth(2.5); } },
        { "background", [](PLBarStyle& s) { s.setBackgroundColor(PLColor::orangeColor()); } },
        { "shadow",
            [](PLBarStyle& s) {
                s.setBarShadow(PLShadow { QSizeF(1, -1), 3, Qt::gray });
            } },
        { "draw shadow", [](PLBarStyle& s) { s.setDrawBarShadow(true); } },
        { "bar command", [](PLBarStyle& s) { s.changeBarColor(PLColor::orangeColor()); } },
    };
    for (const auto& [name, change] : changes) {
        // Runs each row in both directions, since separating shared data may work when the copy
        // changes and still fail when the original does.
        for (const bool changeCopy : { true, false }) {
            SCOPED_TRACE(std::string(name) + (changeCopy ? " on the copy" : " on the original"));
            // A fresh pair for every run, so that a change from an earlier row cannot hide a
            // missing separation.
            const PLBarStylePtr original
                = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, interfaceFontFamily());
            // The project is set before copying, and the copy has to take it over: the runs that
            // change the copy are undone through the same undo manager.
            original->setProject(&project);
            const PLBarStylePtr copy = original->copy();
            PLBarStyle& changed = changeCopy ? *copy : *original;
            const PLBarStyle& kept = changeCopy ? *original : *copy;
            const QStringList before = shapeValues(kept);
            // Both styles must start out equal. Otherwise the comparisons with before, which was
            // read from the kept style, would say nothing about the changed one.
            ASSERT_EQ(shapeValues(changed), before);
            ASSERT_TRUE(changed.isEqual(kept));

            step([&] { change(changed); });
            EXPECT_FALSE(changed.isEqual(kept));
            EXPECT_NE(shapeValues(changed), before);
            // The heart of the test: the style that was not touched still has its old values,
            // although it shared them with the other until the change.
            EXPECT_EQ(shapeValues(kept), before);

            // Undo is a change as well, so it too must restore the one style without reaching
            // through to the other.
            undoManager().undo();
            EXPECT_EQ(shapeValues(changed), before);
            EXPECT_EQ(shapeValues(kept), before);
        }
    }
}

TEST_F(StyleUndoTest, BarCommandsPostOnce)
{
    // With this shape the command posts its one notification but leaves no step. The "bar type"
    // row in the next test uses 1, which does register one.
    step([&] { bar->changeBarShape(5); });
    EXPECT_EQ(recorder.count(QStringLiteral("PLBarStyleDidChange")), 1);
    EXPECT_FALSE(undoManager().canUndo());

    recorder.clear();
    // Read before the colour command, to compare with the fill after the undo. The command goes
    // through several setters, yet has to post once and come undone in one go.
    const PLColorPtr before = bar->barFillColorForBarType(PLBarTypeProgress);
    step([&] { bar->changeBarColor(PLColor::redColor()); });
    EXPECT_EQ(recorder.count(QStringLiteral("PLBarStyleDidChange")), 1);
    undoManager().undo();
    EXPECT_TRUE(colorsEqual(bar->barFillColorForBarType(PLBarTypeProgress), before));
    // Looks at the text inside the bar after the undo as well: were the command to recolour it,
    // the undo would have to bring white back.
    EXPECT_EQ(bar->insideTextFontColor()->color(), QColor(Qt::white));
}

// Each step of a bar style says which part changed, in words: the bar of a bar type, the start or the end,
// and the commands of the simple editor (bar colour, bar type) as a whole, not by their last inner setter.
TEST_F(StyleUndoTest, BarStepsAreNamedForThePartTheyChange)
{
    const PLColorPtr orange = PLColor::orangeColor();
    // Every row has to register a step on a bar with default values. A row that set what the bar
    // already has might register nothing, and the loop would then read the name of some other step
    // or none.
    const struct
    {
        const char* part;
        std::function<void(PLBarStyle&)> change;
    } changes[] = {
        { "task bar shape", [](PLBarStyle& s) { s.setBarShapeStyle(5, PLBarTypeNormal); } },
        { "progress bar shape", [](PLBarStyle& s) { s.setBarShapeStyle(5, PLBarTypeProgress); } },
        { "baseline bar shape", [](PLBarStyle& s) { s.setBarShapeStyle(5, PLBarTypeBaseline); } },
        { "start shape", [](PLBarStyle& s) { s.setStartLineEndingShapeStyle(4); } },
        { "end shape", [](PLBarStyle& s) { s.setEndLineEndingShapeStyle(4); } },
        { "task bar outline colour", [&](PLBarStyle& s) { s.setBarStrokeColor(orange, PLBarTypeNormal); } },
        { "progress bar outline colour", [&](PLBarStyle& s) { s.setBarStrokeColor(orange, PLBarTypeProgress); } },
        { "baseline bar outline colour", [&](PLBarStyle& s) { s.setBarStrokeColor(orange, PLBarTypeBaseline); } },
        { "task bar fill colour", [&](PLBarStyle& s) { s.setBarFillColor(orange, PLBarTypeNormal); } },
        { "progress bar fill colour", [&](PLBarStyle& s) { s.setBarFillColor(orange, PLBarTypeProgress); } },
        { "baseline bar fill colour", [&](PLBarStyle& s) { s.setBarFillColor(orange, PLBarTypeBaseline); } },
        { "task bar outline", [](PLBarStyle& s) { s.setDrawBarStroke(false, PLBarTypeNormal); } },
        { "progress bar outline", [](PLBarStyle& s) { s.setDrawBarStroke(true, PLBarTypeProgress); } },
        { "baseline bar outline", [](PLBarStyle& s) { s.setDrawBarStroke(true, PLBarTypeBaseline); } },
        { "task bar fill", [](PLBarStyle& s) { s.setDrawBarFill(false, PLBarTypeNormal); } },
        { "progress bar fill", [](PLBarStyle& s) { s.setDrawBarFill(false, PLBarTypeProgress); } },
        { "baseline bar fill", [](PLBarStyle& s) { s.setDrawBarFill(false, PLBarTypeBaseline); } },
        { "task bar outline width", [](PLBarStyle& s) { s.setBarStrokeLineWidth(3, PLBarTypeNormal); } },
        { "progress bar outline width", [](PLBarStyle& s) { s.setBarStrokeLineWidth(3, PLBarTypeProgress); } },
        { "baseline bar outline width", [](PLBarStyle& s) { s.setBarStrokeLineWidth(3, PLBarTypeBaseline); } },
        { "start outline colour", [&](PLBarStyle& s) { s.setStartLineEndingStrokeColor(orange); } },
        { "end outline colour", [&](PLBarStyle& s) { s.setEndLineEndingStrokeColor(orange); } },
        { "start fill colour", [&](PLBarStyle& s) { s.setStartLineEndingFillColor(orange); } },
        { "end fill colour", [&](PLBarStyle& s) { s.setEndLineEndingFillColor(orange); } },
        { "bar colour", [&](PLBarStyle& s) { s.changeBarColor(orange); } },
        { "bar type", [](PLBarStyle& s) { s.changeBarShape(1); } },
    };
    // Maps an action name to the part that used it first, so that a clash can name both parts in
    // the failure message.
    QHash<QString, QString> partNamed;
    for (const auto& [part, change] : changes) {
        SCOPED_TRACE(part);
        step([&] { change(*bar); });
        const QString name = undoManager().undoActionName();
        EXPECT_FALSE(name.isEmpty());
        // A name with this prefix is the bare key, which means that the strings hold no words for
        // it.
        EXPECT_FALSE(name.startsWith(QStringLiteral("PLUndoAction"))) << name.toStdString();
        // Two parts with the same name would leave the user guessing what Undo is about to change,
        // for instance the outline of the task bar or that of the baseline.
        EXPECT_FALSE(partNamed.contains(name))
            << name.toStdString() << " names the " << partNamed.value(name).toStdString() << " too";
        partNamed.insert(name, QString::fromLatin1(part));
        // Undone, the step keeps its name for redo, whatever its inner setters are named.
        undoManager().undo();
        // The undo also returns the bar to its defaults, so the next row starts from the same
        // values as this one.
        EXPECT_EQ(undoManager().redoActionName(), name);
    }
}

TEST_F(StyleUndoTest, BarResetRegistersEvenWhenTheValuesMatch)
{
    // The fresh defaults hold a font value of their own, and fonts compare by identity.
    step([&] { bar->resetStyles(); });
    // The cell reset above stays silent on default values; here even the first reset posts and
    // leaves a step.
    EXPECT_EQ(recorder.count(QStringLiteral("PLBarStyleDidChange")), 1);
    EXPECT_EQ(undoManager().undoActionName(), actionName("PLUndoActionResetBarStyle"));

    step([&] { bar->setBarShapeStyle(6, PLBarTypeNormal); });
    // Three steps are now on the stack: a reset, shape 6 and another reset. The undo below takes
    // back the last one alone, so the shape returns from 1 to 6 and not to the values before the
    // first reset.
    step([&] { bar->resetStyles(); });
    EXPECT_EQ(bar->barShapeStyleForBarType(PLBarTypeNormal), 1);
    recorder.clear();
    undoManager().undo();
    EXPECT_EQ(bar->barShapeStyleForBarType(PLBarTypeNormal), 6);
    // Undoing a reset restores many values but is announced once, like the reset itself.
    EXPECT_EQ(recorder.count(QStringLiteral("PLBarStyleDidChange")), 1);
    undoManager().redo();
    EXPECT_EQ(bar->barShapeStyleForBarType(PLBarTypeNormal), 1);
}

TEST_F(StyleUndoTest, WithoutDocumentNothingIsRegistered)
{
    // A project made on its own belongs to no document. The setter has to work without an undo
    // manager or a notification sender and still change the value, which is why no step() is
    // needed around it.
    PLProject loose;
    auto part = PLBarStyle::defaultStyleForEntryType(PLTaskTypeMilestone, PLThemeLight, interfaceFontFamily());
    part->setProject(&loose);
    part->setBarShapeStyle(3, PLBarTypeNormal);
    EXPECT_EQ(part->barShapeStyleForBarType(PLBarTypeNormal), 3);
    // The fixture's document stands by as a witness: the edit must not end up in its undo manager
    // or its recorder.
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_EQ(recorder.count(), 0);
}

} // namespace
