/*
 * Drives the two filter sheets over a small project: the editor, where custom filters and their
 * rules are made, renamed and deleted, and the parameter sheet, which asks for the values a filter
 * needs and then applies it. Editor changes reach the project's filter dictionaries while the
 * sheet is still open; OK leaves them as one undo step, and Cancel restores the earlier state
 * without one. The tests therefore look at dictionaries, rule items and undo groups as well as at
 * the controls. Refused entries are read from the error popover, a single shared object that
 * teardown closes before the window goes.
 */
#include "controls/ui/PLButton.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLFilterEditSheetController.h"
#include "dialogs/ui/PLFilterParamSheetController.h"
#include "dialogs/ui/PLFilterParamTableCellViewController.h"
#include "dialogs/ui/PLFilterRuleTableCellViewController.h"
#include "filters/PLFilterDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "inspectors/InspectorTestSupport.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "support/Waiting.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Expected captions are fetched by key instead of being written out, so the checks hold for
// whatever text the table supplies.
QString filterSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLFilterEditSheetStrings"), QLatin1String(key));
}

QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

/// A document of four tasks (T1 … T4) over a shown window that carries the sheets.
class FilterSheets : public InspectorFixture
{
protected:
    // The result of the wait is dropped on purpose: a window that is not exposed within 2000 ms
    // does not fail the setup. Tests that depend on focus call activate() and assert its result.
    void SetUp() override
    {
        makeTasks(4);
        host = std::make_unique<QWidget>();
        host->resize(900, 600);
        host->show();
        (void)QTest::qWaitForWindowExposed(host.get(), 2000);
    }
    void TearDown() override
    {
        // The popover is shared by all tests, so one left open by a refused entry would carry over
        // into the next test.
        PLErrorPopover::sharedPopover()->closePopover();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Widgets in an inactive window get no focus events, and the name and value fields are edited
    // by focus and keys. Tests that type or check the focus call this first.
    static bool activate(QWidget* sheet)
    {
        sheet->activateWindow();
        return QTest::qWaitForWindowActive(sheet, TestWaitBoundMs);
    }
    int undoSteps()
    {
        // Runs pending events before counting, so that work posted by the last click is included.
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    PLFilterEditSheetController* openEditor()
    {
        // The call returns while the sheet is still open, which lets a test go on and operate it.
        return PLFilterEditSheetController::runModalSheetWithProject(&project, host.get());
    }
    // Puts a filter straight into the project's dictionary, past the editor and without an undo
    // step. It has no rules yet, so callers add them when the test needs any.
    std::shared_ptr<PLFilterDescription> customFilter(int32_t type, const QString& title)
    {
        auto filter = std::make_shared<PLFilterDescription>();
        auto& dictionary = type == PLTaskFilterType ? project.taskFilters() : project.resourceFilters();
        // The name is worked out from the dictionary the filter is about to enter and then serves
        // as its key. The title is only for display and need not be unique.
        filter->setName(PLFilterDescription::newCustomFilterName(type, dictionary));
        filter->setTitle(title);
        filter->setIsCustom(true);
        filter->setFilterType(type);
        dictionary.insert(filter->name(), filter);
        return filter;
    }
    PLColumnDescriptionPtr taskColumn(const char* identifier) const
    {
        return project.taskColumns()->columnWithIdentifier(QLatin1String(identifier));
    }
    QStringList customTaskTitles() const
    {
        QStringList titles;
        // The const reference selects the reading access, so looping over the dictionary does not
        // detach it.
        const PLProject& owner = project;
        for (const auto& filter : owner.taskFilters()) {
            if (filter->isCustom())
                titles.append(filter->title());
        }
        // Sorting makes the result independent of the order in which the dictionary holds the
        // filters.
        titles.sort();
        return titles;
    }
    // Replaces the whole content of a field as a user would, then ends the edit. Return commits
    // the text; passing Escape tests that the edit is given up.
    static void typeInto(QLineEdit* field, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        // Typing an empty string sends no key at all and would leave the old text standing, so the
        // selection is deleted with Backspace instead.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, end);
    }
    QStringList taskRows() const
    {
        QStringList names = rowNames(project);
        names.removeAll(project.projectTask()->name());
        return names;
    }

    std::unique_ptr<QWidget> host;
};

} // namespace

// The editor

TEST_F(FilterSheets, EditorOpensWithTheGroupsAndTheCustomFiltersOnly)
{
    auto* empty = openEditor();
    ASSERT_NE(empty, nullptr);
    // The project also has filters that are not custom, such as PLTaskFilterDateRange. They are
    // not listed, so only the two group rows remain.
    ASSERT_EQ(empty->filters().size(), 2);
    EXPECT_TRUE(empty->filters()[0].isGroup);
    EXPECT_TRUE(empty->filters()[0].isTask);
    EXPECT_EQ(empty->filters()[0].caption, filterSheetText("TaskFilterGroupCaption"));
    EXPECT_EQ(empty->filters()[1].caption, filterSheetText("ResourceFilterGroupCaption"));
    EXPECT_EQ(empty->selectedRow(), -1);
    EXPECT_EQ(empty->currentFilter(), nullptr);
    EXPECT_TRUE(empty->rules().isEmpty());
    EXPECT_FALSE(empty->rulesHeaderRow()->isVisible());
    EXPECT_TRUE(empty->addFilterButton()->showDownArrow());
    // The add button and the context menu share one menu object, so a change to the menu shows in
    // both places.
    EXPECT_EQ(empty->addFilterButton()->popupMenu(), empty->contextMenu());
    empty->cancelButton()->click();

    // With only a resource filter, row 1 (the resource group) is selected and no filter is current.
    customFilter(PLResourceFilterType, QStringLiteral("Mine"));
    auto* sheet = openEditor();
    ASSERT_EQ(sheet->filters().size(), 3);
    EXPECT_TRUE(sheet->filters()[1].isGroup);
    EXPECT_FALSE(sheet->filters()[2].isTask);
    EXPECT_EQ(sheet->filters()[2].caption, QStringLiteral("Mine"));
    // Row 1 is where the first task filter would stand. With none present it is the resource
    // group, and opening the sheet selects it although a user could not.
    EXPECT_EQ(sheet->selectedRow(), 1);
    EXPECT_EQ(sheet->currentFilter(), nullptr);
    // The user cannot select a group row.
    EXPECT_FALSE(sheet->userSelectsRow(0));
    EXPECT_TRUE(sheet->userSelectsRow(2));
    EXPECT_EQ(sheet->currentFilter(), sheet->filters()[2].filter);
    sheet->cancelButton()->click();
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(FilterSheets, CustomFiltersAreListedByTitleAndTheFirstIsCurrent)
{
    customFilter(PLTaskFilterType, QStringLiteral("zeta"))->addRule(std::make_shared<PLFilterRuleItem>());
    customFilter(PLTaskFilterType, QStringLiteral("Alpha"))->addRule(std::make_shared<PLFilterRuleItem>());
    auto* sheet = openEditor();
    // Two groups and two filters make four rows: the task group at 0, Alpha at 1, zeta at 2 and
    // the resource group at 3. Alpha was inserted second, so the order comes from the titles.
    ASSERT_EQ(sheet->filters().size(), 4);
    EXPECT_EQ(sheet->filters()[1].caption, QStringLiteral("Alpha"));
    EXPECT_EQ(sheet->filters()[2].caption, QStringLiteral("zeta"));
    EXPECT_EQ(sheet->selectedRow(), 1);
    EXPECT_EQ(sheet->currentFilter()->title(), QStringLiteral("Alpha"));
    ASSERT_EQ(sheet->rules().size(), 1);
    // A rule without field shows no field and no value page.
    EXPECT_EQ(sheet->rules()[0]->fieldPopup()->currentIndex(), -1);
    EXPECT_FALSE(sheet->rules()[0]->valuePages()->isVisibleTo(sheet->rules()[0]));
    sheet->cancelButton()->click();
}

// Follows two new filters from creation through OK, undo, redo and reopening. The first gets four
// rules, one of them added from the middle, to tell the order on screen from the order in the
// filter.
TEST_F(FilterSheets, AddingAFilterAndItsRulesIsOneUndoStep)
{
    auto* sheet = openEditor();
    sheet->addTaskFilter();
    const auto filter = sheet->currentFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->name(), QStringLiteral("PLTaskCustomFilter"));
    EXPECT_EQ(filter->title(), filterSheetText("NewFilterTitle"));
    EXPECT_TRUE(filter->isCustom());
    EXPECT_TRUE(filter->showSummaries());
    EXPECT_EQ(project.taskFilters().value(filter->name()), filter) << "new filters go into the project at once";
    ASSERT_EQ(filter->rules().size(), 1);
    ASSERT_EQ(sheet->rules().size(), 1);
    // A copy: the rule rows are made again when the sheet shows another filter.
    const auto fields = sheet->rules()[0]->fieldColumns();
    ASSERT_GE(fields.size(), 4);
    // A new filter is never empty: it starts with one rule on the first field offered.
    EXPECT_EQ(filter->rules()[0]->columnDescription(), fields[0]);

    // The next rules take the next fields of the list.
    sheet->onBtnAddRule1Clicked();
    sheet->onBtnAddRule1Clicked();
    ASSERT_EQ(filter->rules().size(), 3);
    EXPECT_EQ(filter->rules()[1]->columnDescription()->identifier(), fields[1]->identifier());
    EXPECT_EQ(filter->rules()[2]->columnDescription()->identifier(), fields[2]->identifier());
    // A rule added from the first row shows below it but stands last in the filter.
    sheet->rules()[0]->addButton()->click();
    ASSERT_EQ(sheet->rules().size(), 4);
    // Counted by field index, the rows now show 0, 3, 1, 2 while the filter holds 0, 1, 2, 3. The
    // position on screen is not stored, which is why the reopened sheet has field 3 in the last
    // row.
    EXPECT_EQ(sheet->rules()[1]->ruleItem(), filter->rules().last());
    EXPECT_EQ(filter->rules().last()->columnDescription()->identifier(), fields[3]->identifier());

    // A second filter of the same kind gets the next name; titles may repeat.
    sheet->addTaskFilter();
    EXPECT_EQ(sheet->currentFilter()->name(), QStringLiteral("PLTaskCustomFilter2"));
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_EQ(customTaskTitles(), QStringList(2, filterSheetText("NewFilterTitle")));
    // Two filters and five rules were made, yet undo takes them all back together, because the
    // step covers the editor session and not the single click.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectFilters")));
    undo()->undo();
    EXPECT_TRUE(customTaskTitles().isEmpty());
    undo()->redo();
    EXPECT_EQ(customTaskTitles().size(), 2);
    const PLProject& owner = project;
    ASSERT_TRUE(owner.taskFilters().contains(QStringLiteral("PLTaskCustomFilter")));
    EXPECT_EQ(owner.taskFilters().value(QStringLiteral("PLTaskCustomFilter"))->rules().size(), 4);

    // Reopened, the rule added in the middle stands last.
    auto* again = openEditor();
    ASSERT_EQ(again->currentFilter()->name(), QStringLiteral("PLTaskCustomFilter"));
    EXPECT_EQ(again->rules()[3]->ruleItem()->columnDescription()->identifier(), fields[3]->identifier());
    again->cancelButton()->click();
}

TEST_F(FilterSheets, ARuleRowShowsWholeAtTheEditorsOpeningSize)
{
    // The rule area was narrower than a row: the value field and the rule's buttons lay outside it.
    auto* sheet = openEditor();
    sheet->addTaskFilter();
    // Sizes and positions mean nothing until the posted layout work has run, so the test waits
    // before it measures.
    ASSERT_TRUE(waitForPostedWork("the rule area's layout"));
    ASSERT_EQ(sheet->rules().size(), 1);
    PLFilterRuleTableCellViewController* row = sheet->rules()[0];
    // Two levels up: the row's parent is the content of the scrolling area, and the parent of that
    // is the visible part.
    const QWidget* viewport = row->parentWidget()->parentWidget();
    for (const QWidget* control : { static_cast<const QWidget*>(row->scalarField()->parentWidget()),
             static_cast<const QWidget*>(row->deleteButton()), static_cast<const QWidget*>(row->addButton()) }) {
        // mapTo() gives the position in viewport coordinates. contains() wants the whole rectangle
        // inside, so a control cut off at the edge fails too.
        const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
        EXPECT_TRUE(viewport->rect().contains(shown)) << control->metaObject()->className();
    }
    // Lying inside the viewport is not enough, as a field squeezed to nothing would pass; it must
    // also keep its minimum width.
    EXPECT_GE(row->scalarField()->width(), row->scalarField()->minimumSizeHint().width());
}

TEST_F(FilterSheets, CancelPutsEveryFilterBackWithoutAnUndoStep)
{
    auto kept = customFilter(PLTaskFilterType, QStringLiteral("Kept"));
    kept->addRule(std::make_shared<PLFilterRuleItem>(
        taskColumn("PLTaskNameForDisclosure"), PLFilterOperator::Contains, QStringLiteral("a")));
    // The archived bytes cover the whole filter, so a property that Cancel did not restore shows
    // up even if the test never names it.
    const QByteArray before = PLArchiveWriter::archivedData(codingVariant(kept));
    auto* sheet = openEditor();
    ASSERT_EQ(sheet->currentFilter(), kept);
    sheet->optionsPopup()->setCurrentIndex(1);
    // The index was set from code, so the handler that a user's choice would lead to is called by
    // hand.
    sheet->onOptionChanged();
    EXPECT_EQ(kept->filterOption(), 1) << "edits reach the filter at once";
    sheet->onBtnRemoveFilterClicked();
    EXPECT_FALSE(std::as_const(project).taskFilters().contains(kept->name()));
    sheet->addResourceFilter();
    EXPECT_TRUE(std::as_const(project).resourceFilters().contains(QStringLiteral("PLResourceCustomFilter")));
    sheet->cancelButton()->click();

    const PLProject& owner = project;
    // The filter is looked up again by name because Cancel may put back a different object than
    // the one held in kept. Equal archives are what counts.
    ASSERT_TRUE(owner.taskFilters().contains(kept->name()));
    EXPECT_EQ(PLArchiveWriter::archivedData(codingVariant(owner.taskFilters().value(kept->name()))), before);
    EXPECT_FALSE(owner.resourceFilters().contains(QStringLiteral("PLResourceCustomFilter")));
    EXPECT_EQ(undoSteps(), 0) << "a cancelled editor leaves nothing to undo";
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(FilterSheets, AFilterWithoutRulesCannotBeLeftOrConfirmed)
{
    // A second filter with a rule gives the test somewhere to go when it tries to leave the
    // emptied one.
    customFilter(PLTaskFilterType, QStringLiteral("B"))->addRule(std::make_shared<PLFilterRuleItem>());
    auto* sheet = openEditor();
    sheet->addTaskFilter();
    // The new filter's row depends on how its localized title sorts against "B", so it is read and
    // not assumed.
    const int emptied = sheet->selectedRow();
    sheet->rules()[0]->deleteButton()->click();
    EXPECT_TRUE(sheet->currentFilter()->rules().isEmpty());
    EXPECT_TRUE(sheet->rules().isEmpty());

    // The two filters occupy rows 1 and 2, so the other one is 2 if the emptied filter is at 1,
    // and 1 otherwise.
    EXPECT_FALSE(sheet->userSelectsRow(emptied == 1 ? 2 : 1));
    EXPECT_EQ(sheet->selectedRow(), emptied);
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), filterSheetText("AtLeastOneRuleIsRequired"));
    // Adding and deleting would each change the number of rows, and together they could cancel
    // out; the refusal of OK below is checked separately.
    const qsizetype count = sheet->filters().size();
    sheet->addTaskFilter();
    sheet->onBtnRemoveFilterClicked();
    EXPECT_EQ(sheet->filters().size(), count) << "neither adding nor deleting leaves the filter";
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded());

    // One rule is all it takes for OK to go through again.
    sheet->onBtnAddRule1Clicked();
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->isEnded());
}

TEST_F(FilterSheets, RenamingRefusesBlanksAndEscapeKeepsTheTitle)
{
    auto filter = customFilter(PLTaskFilterType, QStringLiteral("Old"));
    filter->addRule(std::make_shared<PLFilterRuleItem>(
        taskColumn("PLTaskNameForDisclosure"), PLFilterOperator::IsEqual, QVariant()));
    auto* sheet = openEditor();
    ASSERT_TRUE(activate(sheet));
    sheet->renameFilter();
    QLineEdit* name = sheet->nameFieldOfRow(1);
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_EQ(sheet->focusWidget(), name);

    // Three spaces are not empty as a string, so this shows that a name of blanks alone is refused
    // as well.
    typeInto(name, QStringLiteral("   "));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->focusWidget(), name) << "a blank name keeps the edit";
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), errorText("ValueNotEmpty"));
    EXPECT_EQ(filter->title(), QStringLiteral("Old"));
    // The refused edit is still open, so this types into the same field. Escape brings back the
    // stored title, not the blanks typed before.
    typeInto(name, QStringLiteral("Other"), Qt::Key_Escape);
    EXPECT_EQ(name->text(), QStringLiteral("Old"));
    EXPECT_EQ(filter->title(), QStringLiteral("Old"));
    EXPECT_FALSE(sheet->isEnded()) << "Escape in the name ends the edit, not the sheet";

    sheet->renameFilter();
    // The field is fetched again for the second rename, so the test does not rely on the row's
    // widgets staying the same.
    typeInto(sheet->nameFieldOfRow(1), QStringLiteral("Renamed"));
    EXPECT_EQ(filter->title(), QStringLiteral("Renamed"));
    EXPECT_FALSE(sheet->isEnded()) << "Return ends the name's edit, not the sheet";
    // The filter has its new title at once; the caption in the list is read only after pending
    // events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->filters()[1].caption, QStringLiteral("Renamed"));
    EXPECT_EQ(sheet->selectedRow(), 1);
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    undo()->undo();
    // Renaming changes the title and not the name, so the dictionary key still finds the filter
    // after undo.
    EXPECT_EQ(std::as_const(project).taskFilters().value(filter->name())->title(), QStringLiteral("Old"));
}

TEST_F(FilterSheets, ContextMenuOffersNewRenameAndDelete)
{
    auto* sheet = openEditor();
    QMenu* menu = sheet->contextMenu();
    ASSERT_EQ(menu->actions().size(), 4);
    ASSERT_NE(menu->actions()[0]->menu(), nullptr);
    EXPECT_EQ(menu->actions()[0]->text(), filterSheetText("NewFilter"));
    const QList<QAction*> kinds = menu->actions()[0]->menu()->actions();
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0]->text(), filterSheetText("AddTaskFilter"));
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    EXPECT_EQ(menu->actions()[2]->text(), filterSheetText("RenameFilter"));
    EXPECT_EQ(menu->actions()[3]->text(), filterSheetText("DeleteFilter"));
    // The submenu lists the task kind first, so index 1 makes a resource filter. The new filter
    // becomes current even though the list held none before.
    kinds[1]->trigger();
    ASSERT_NE(sheet->currentFilter(), nullptr);
    EXPECT_EQ(sheet->currentFilter()->filterType(), PLResourceFilterType);
    sheet->cancelButton()->click();
}

// The rule rows

TEST_F(FilterSheets, RuleRowsOfferWhatTheFieldsDataTypeAllows)
{
    auto* sheet = openEditor();
    sheet->addTaskFilter();
    PLFilterRuleTableCellViewController* row = sheet->rules()[0];
    // The same rule item is kept for the whole loop, so the checks also prove that changing the
    // field edits the rule and does not replace it.
    const auto rule = row->ruleItem();
    struct Case
    {
        PLFilterDataType type;
        // The value pages are 0 for text, 1 for scalars, 2 for dates, 3 for flags and 4 for lists.
        int page;
        // These are codes in popup order, not item indexes: for Text the third item has index 2
        // but carries code 6.
        QList<int32_t> operators;
        int listItems;
    };
    const Case cases[] = {
        { PLFilterDataType::Text, 0, { 0, 1, 6, 7 }, 0 },
        { PLFilterDataType::Duration, 1, { 0, 1, 2, 3, 4, 5 }, 0 },
        { PLFilterDataType::Work, 1, { 0, 1, 2, 3, 4, 5 }, 0 },
        { PLFilterDataType::Integer, 1, { 0, 1, 2, 3, 4, 5 }, 0 },
        { PLFilterDataType::Decimal, 1, { 0, 1, 2, 3, 4, 5 }, 0 },
        { PLFilterDataType::Date, 2, { 0, 1, 2, 3, 4, 5 }, 0 },
        { PLFilterDataType::Flag, 3, { 0 }, 0 },
        { PLFilterDataType::TaskType, 4, { 0, 1 }, 3 },
        { PLFilterDataType::ConstraintType, 4, { 0, 1 }, 8 },
    };
    for (const Case& test : cases) {
        const auto& fields = row->fieldColumns();
        int index = 0;
        // Takes the first field of the wanted type. If the project offers none, index ends at the
        // size of the list and the assertion below stops the test.
        while (index < fields.size() && fields[index]->filterDataType() != test.type)
            ++index;
        ASSERT_LT(index, fields.size()) << int(test.type);
        row->setSelectedFieldIndex(index);
        EXPECT_EQ(rule->columnDescription(), fields[index]) << int(test.type);
        // Matters from the second case on: the previous case left the last operator chosen, for
        // instance 7 after Text, and a new field must go back to 0.
        EXPECT_EQ(rule->operatorCode(), 0) << int(test.type);
        EXPECT_EQ(row->valuePages()->currentIndex(), test.page) << int(test.type);
        // Pages 0 to 2 each have an operator popup of their own, the list page has a separate one,
        // and the flag page has none to check.
        QComboBox* operators = test.page < 3 ? row->operatorPopup(test.page)
            : test.page == 4                 ? row->listOperatorPopup()
                                             : nullptr;
        if (operators) {
            QList<int32_t> codes;
            for (int item = 0; item < operators->count(); ++item)
                codes.append(operators->itemData(item, PLFilterRuleTableCellViewController::OperatorRole).toInt());
            EXPECT_EQ(codes, test.operators) << int(test.type);
            // Choosing an operator writes its code.
            operators->setCurrentIndex(operators->count() - 1);
            row->onOperatorChanged(operators);
            EXPECT_EQ(rule->operatorCode(), test.operators.last()) << int(test.type);
        }
        if (test.page < 3) {
            // The other field is one of exactly the same type.
            QComboBox* valueType = row->valueTypePopup(test.page);
            // Item 1 compares with another field and item 0 with a constant. Switching back to 0
            // must also clear the column from the rule, or the old comparison would stay in force.
            valueType->setCurrentIndex(1);
            row->onValueTypeChanged(valueType);
            ASSERT_NE(rule->valueColumn(), nullptr) << int(test.type);
            EXPECT_EQ(rule->valueColumn()->filterDataType(), test.type);
            EXPECT_EQ(row->constantPages(test.page)->currentIndex(), 1);
            EXPECT_GE(row->valueFieldPopup(test.page)->count(), 1);
            valueType->setCurrentIndex(0);
            row->onValueTypeChanged(valueType);
            EXPECT_FALSE(rule->value().isValid()) << "a constant is entered first";
        }
        if (test.type == PLFilterDataType::Flag) {
            EXPECT_EQ(rule->value(), QVariant(true)) << "a flag field means set";
            EXPECT_TRUE(row->flagBox()->isChecked());
            // Unlike the combo boxes, the check box needs no handler call here: setChecked() alone
            // reaches the rule.
            row->flagBox()->setChecked(false);
            EXPECT_EQ(rule->value(), QVariant(false));
        }
        if (test.listItems) {
            EXPECT_EQ(row->listPopup()->count(), test.listItems);
            // A list starts without a choice, so the rule has no value until an item is picked.
            // What is stored then is the item's index, here 2.
            EXPECT_FALSE(rule->value().isValid());
            row->listPopup()->setCurrentIndex(2);
            row->onValueChanged();
            EXPECT_EQ(rule->value().toInt(), 2);
        }
    }
    // CostAccrual does not occur in the table above, so its three titles and their order are
    // checked through the static function.
    EXPECT_EQ(PLFilterRuleTableCellViewController::listTitles(PLFilterDataType::CostAccrual),
        (QStringList { PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLCostAccrualStart")),
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLCostAccrualProrated")),
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLCostAccrualEnd")) }));
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty()) << PLLocalizedStringMissingKeys().join(u' ').toStdString();
    sheet->cancelButton()->click();
}

TEST_F(FilterSheets, TypedConstantsAreStoredAsTheProjectReadsThem)
{
    auto* sheet = openEditor();
    sheet->addTaskFilter();
    ASSERT_TRUE(activate(sheet));
    PLFilterRuleTableCellViewController* row = sheet->rules()[0];
    // Selects a field by its identifier and reports whether the rule really took it, so a field
    // that is not offered fails at the assertion and not in a later value check.
    const auto select = [row](const char* identifier) {
        const auto& fields = row->fieldColumns();
        for (int index = 0; index < fields.size(); ++index) {
            if (fields[index]->identifier() == QLatin1String(identifier))
                row->setSelectedFieldIndex(index);
        }
        return row->ruleItem()->columnDescription()->identifier() == QLatin1String(identifier);
    };
    ASSERT_TRUE(select("PLTaskDurationString"));
    typeInto(row->scalarField(), QStringLiteral("3"));
    PLDurationFormat format = project.durationFormat();
    // The expected text takes the same way through PLTask as a typed duration: "3" becomes a
    // duration, then a string. The parser receives the format by pointer and may change it, so the
    // result is written in the format it leaves.
    const QString expected = PLTask::durationStringValue(
        PLTask::durationFromStringValue(QStringLiteral("3"), &format, &project), format, &project);
    // A duration is kept as formatted text, and the field shows that text in place of the bare 3
    // that was typed.
    EXPECT_EQ(row->ruleItem()->value(), QVariant(expected));
    EXPECT_EQ(row->scalarField()->text(), expected);

    ASSERT_TRUE(select("PLTaskCost"));
    // A number followed by a letter is refused as a whole; the 12 is not kept, and the rule stays
    // without a value.
    typeInto(row->scalarField(), QStringLiteral("12x"));
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), errorText("ValueNotNumber"));
    EXPECT_FALSE(row->ruleItem()->value().isValid());
    typeInto(row->scalarField(), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(row->ruleItem()->value().toDouble(), 12.5);

    ASSERT_TRUE(select("PLTaskNameForDisclosure"));
    typeInto(row->textField(), QStringLiteral("abc"));
    EXPECT_EQ(row->ruleItem()->value(), QVariant(QStringLiteral("abc")));
    sheet->cancelButton()->click();
}

TEST_F(FilterSheets, AFilterThatAsksForValuesKeepsNoConstants)
{
    auto filter = customFilter(PLTaskFilterType, QStringLiteral("Ask"));
    filter->setNeedsParamEntry(true);
    // The constant "x" is there to be lost: opening the editor on a filter that asks for its
    // values removes it from the rule.
    filter->addRule(std::make_shared<PLFilterRuleItem>(
        taskColumn("PLTaskNameForDisclosure"), PLFilterOperator::Contains, QStringLiteral("x")));
    // The value here is an archived column, which makes the rule a comparison of two fields. There
    // is nothing to ask the user, so it survives.
    filter->addRule(std::make_shared<PLFilterRuleItem>(
        taskColumn("PLTaskStart"), PLFilterOperator::IsLessThan, codingVariant(taskColumn("PLTaskFinish"))));
    auto* sheet = openEditor();
    ASSERT_EQ(sheet->rules().size(), 2);
    EXPECT_FALSE(filter->rules()[0]->value().isValid());
    EXPECT_FALSE(sheet->rules()[0]->textField()->isEnabled());
    ASSERT_NE(filter->rules()[1]->valueColumn(), nullptr) << "field comparisons stay";
    EXPECT_EQ(sheet->rules()[1]->valueFieldPopup(2)->currentText(), taskColumn("PLTaskFinish")->localizedTitle());

    // Switching the box off gives the constants their controls back.
    sheet->needsParamEntryBox()->click();
    EXPECT_FALSE(filter->needsParamEntry());
    EXPECT_TRUE(sheet->rules()[0]->textField()->isEnabled());
    sheet->cancelButton()->click();
    // The box was switched off in the editor, so finding it on again shows that Cancel restores
    // this setting too.
    EXPECT_TRUE(std::as_const(project).taskFilters().value(filter->name())->needsParamEntry());
}

// The parameter sheet

TEST_F(FilterSheets, ParameterValuesBelongToTheViewTheyWereEnteredIn)
{
    const auto range = std::as_const(project).taskFilters().value(QStringLiteral("PLTaskFilterDateRange"));
    ASSERT_NE(range, nullptr);
    auto* sheet = PLFilterParamSheetController::runModalSheetWithProject(&project, range, host.get());
    ASSERT_NE(sheet, nullptr);
    // Both rules of the range compare with a constant, so each gets a row of its own: the start
    // with a lower bound and an upper bound.
    ASSERT_EQ(sheet->params().size(), 2);
    EXPECT_EQ(sheet->optionLabel()->text(), filterSheetText("All"));
    EXPECT_EQ(sheet->params()[0]->fieldLabel()->text(), taskColumn("PLTaskStart")->localizedTitle());
    EXPECT_EQ(sheet->params()[0]->operatorLabel()->text(), filterSheetText("OperatorIsGreatherThanOrEqualTo"));
    EXPECT_EQ(sheet->params()[1]->operatorLabel()->text(), filterSheetText("OperatorIsLessThanOrEqualTo"));
    // Page numbers belong to this sheet: dates are on page 1 here, but on page 2 in the editor's
    // rule rows.
    EXPECT_EQ(sheet->params()[0]->valuePages()->currentIndex(), 1);
    EXPECT_FALSE(sheet->params()[0]->value().isValid());

    // Both limits are midnight in UTC, so comparing them later does not depend on the time zone of
    // the machine.
    const QDateTime from = QDateTime(QDate(2025, 3, 3), QTime(0, 0), Qt::UTC);
    const QDateTime to = QDateTime(QDate(2025, 3, 20), QTime(0, 0), Qt::UTC);
    sheet->params()[0]->dateField()->setObjectValue(from);
    sheet->params()[1]->dateField()->setObjectValue(to);
    sheet->okButton()->click();
    // OK does two things at once, storing the values and making the filter current, and they share
    // a single undo step.
    EXPECT_EQ(project.currentFilter(), range);
    EXPECT_EQ(undoSteps(), 1);
    // Stored values are nested three deep: by filter name, then by view name, then by a key for
    // the rule's index. The middle level is what keeps the views apart.
    const QVariantMap stored
        = project.filterValues().value(range->name()).toMap().value(QStringLiteral("PLTaskGantt")).toMap();
    EXPECT_EQ(stored.value(range->paramKeyForRuleAtIndex(0)).toDateTime(), from);
    EXPECT_EQ(stored.value(range->paramKeyForRuleAtIndex(1)).toDateTime(), to);

    // Another view starts without values, and Cancel there stores nothing.
    project.setCurrentViewName(QStringLiteral("PLTaskSheet"));
    auto* other = PLFilterParamSheetController::runModalSheetWithProject(&project, range, host.get());
    EXPECT_FALSE(other->params()[0]->value().isValid());
    other->params()[0]->dateField()->setObjectValue(to);
    other->cancelButton()->click();
    EXPECT_FALSE(project.filterValues().value(range->name()).toMap().contains(QStringLiteral("PLTaskSheet")));
    // After the change of view and the Cancel the range filter is not the current one, and the
    // count of 1 is still the step from the first OK.
    EXPECT_NE(project.currentFilter(), range);
    EXPECT_EQ(undoSteps(), 1);

    // Back in the Gantt view the values entered there come back.
    project.setCurrentViewName(QStringLiteral("PLTaskGantt"));
    auto* again = PLFilterParamSheetController::runModalSheetWithProject(&project, range, host.get());
    EXPECT_EQ(again->params()[0]->value().toDateTime(), from);
    EXPECT_EQ(again->params()[1]->value().toDateTime(), to);
    again->cancelButton()->click();
}

TEST_F(FilterSheets, ParameterSheetRefusesANumberItCannotRead)
{
    const auto costs = std::as_const(project).taskFilters().value(QStringLiteral("PLTaskFilterCostsGreatherThan"));
    auto* sheet = PLFilterParamSheetController::runModalSheetWithProject(&project, costs, host.get());
    ASSERT_TRUE(activate(sheet));
    ASSERT_EQ(sheet->params().size(), 1);
    QLineEdit* field = sheet->params()[0]->valueField();
    EXPECT_EQ(sheet->focusWidget(), field) << "editing starts in the first row";
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("ten"));
    // click() from code does not take the focus away from the field, so the typed text is still
    // being edited at this point. OK has to read and check it before it may close the sheet.
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded());
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), errorText("ValueNotNumber"));
    // A refused value must not apply the filter halfway, so no filter is current yet.
    EXPECT_EQ(project.currentFilter(), nullptr);

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("100"));
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_EQ(project.currentFilter(), costs);
    // The number has also arrived in the filter's own rule.
    EXPECT_DOUBLE_EQ(costs->rules()[0]->value().toDouble(), 100.0);
}

TEST_F(FilterSheets, ParameterSheetSkipsFieldComparisonsAndShowsFlags)
{
    auto filter = customFilter(PLTaskFilterType, QStringLiteral("Flags"));
    filter->setNeedsParamEntry(true);
    // Option 1 joins the rules with "any"; the label of the sheet must follow it.
    filter->setFilterOption(1);
    filter->addRule(std::make_shared<PLFilterRuleItem>(
        taskColumn("PLTaskStart"), PLFilterOperator::IsLessThan, codingVariant(taskColumn("PLTaskFinish"))));
    filter->addRule(
        std::make_shared<PLFilterRuleItem>(taskColumn("PLTaskMilestone"), PLFilterOperator::IsEqual, QVariant()));
    auto* sheet = PLFilterParamSheetController::runModalSheetWithProject(&project, filter, host.get());
    EXPECT_EQ(sheet->optionLabel()->text(), filterSheetText("Any"));
    // Two rules give only one row, because the first compares two fields. Row and rule indexes
    // therefore differ: row 0 of the sheet belongs to rule 1 of the filter.
    ASSERT_EQ(sheet->params().size(), 1);
    EXPECT_EQ(sheet->params()[0]->valuePages()->currentIndex(), 3);
    EXPECT_FALSE(sheet->params()[0]->flagBox()->isChecked()) << "no stored value: the box is off";
    sheet->params()[0]->flagBox()->setChecked(true);
    sheet->okButton()->click();
    EXPECT_EQ(filter->rules()[1]->value(), QVariant(true));
    // The skipped comparison must come through OK unchanged, still holding its column.
    EXPECT_NE(filter->rules()[0]->valueColumn(), nullptr);
    EXPECT_EQ(undoSteps(), 1);
}
