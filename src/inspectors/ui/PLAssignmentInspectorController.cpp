/*
 * Builds the page's controls, fills them from the merged values of the selected assignments and
 * writes edited columns back. updateData merges the selection into m_values, showValues fills the
 * controls from it and applyEnabling decides which can be used. Text fields and date pickers set a
 * mark in m_didChangeFlags, pass isValidValue and are written by commitTextControl if still
 * marked; steppers, the contour and cost rate popups and the check box write at once. Both ways
 * end in setValue, which hands the edit to PLInspectorEditPath. While the page is shown, model
 * notifications schedule updateData again; hiding drops the observers and clears the page.
 */
#include "inspectors/ui/PLAssignmentInspectorController.h"

#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "inspectors/PLInspectorCustomFields.h"
#include "inspectors/PLInspectorEditPath.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "inspectors/ui/PLInspectorCustomFieldsView.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
#include "inspectors/ui/PLInspectorRowView.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/ui/PLEntryStyleMenus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString assignmentPageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

// Comes from the LocalizableStrings table, not from the inspector's own table that
// assignmentPageText reads.
QString assignmentPageMultipleText()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple"));
}

// The tags have a role of their own, so they must be read with it; itemData and currentData
// without a role look at Qt::UserRole and would find nothing.
constexpr int kAssignmentPageTagRole = Qt::UserRole + 1;
// The order is part of the data: an item's position is the number written to the assignment.
// WorkContourBell stands at 6, so choosing it writes 6. The number 8, a custom contour, has no
// entry here because showValues adds its item only when needed.
const char* const kAssignmentPageContourKeys[] = { "WorkContourFlat", "WorkContourBackLoaded", "WorkContourFrontLoaded",
    "WorkContourDoublePeak", "WorkContourEarlyPeak", "WorkContourLatePeak", "WorkContourBell", "WorkContourTurtle" };

// Goes by the tag of the first item and not by its text, which changes with the language. The
// regular items carry tags from 0 up, so -1 cannot be mistaken for one of them.
bool hasMixedAssignmentItem(const QComboBox* popup)
{
    return popup->count() > 0
        && popup->itemData(0, kAssignmentPageTagRole).toLongLong() == PLAssignmentInspectorController::MixedTag;
}

// Moves every other item down one place, so positions no longer equal values until removeMarks
// takes the item out. Callers insert it only after removeMarks has run; otherwise a second one
// would pile up.
void insertMixedAssignmentItem(QComboBox* popup)
{
    popup->insertItem(0, assignmentPageMultipleText());
    popup->setItemData(0, qlonglong(PLAssignmentInspectorController::MixedTag), kAssignmentPageTagRole);
    popup->setCurrentIndex(0);
}

// Qt shows a placeholder only in an empty field, so a mixed value becomes visible as "Multiple"
// only when no text comes with it.
void showAssignmentText(QLineEdit* field, const std::optional<QString>& text, bool mixed)
{
    field->setText(text.value_or(QString()));
    field->setPlaceholderText(mixed ? assignmentPageMultipleText() : QString());
}

// A missing date and PLNoDate both become an invalid QVariant, which leaves the picker without a
// date instead of showing the marker value as a real day.
QVariant assignmentPageDate(const std::optional<PLDateTime>& date)
{
    return date && *date != PLNoDate ? QVariant(nsDateFromDateTime(*date)) : QVariant();
}

} // namespace

// The order matters: initView fills the popups, titles the sections and links the tab order, so
// the controls must exist by then. Called from a constructor, initView resolves to this class's
// version even if a subclass overrides it.
PLAssignmentInspectorController::PLAssignmentInspectorController(QWidget* parent)
    : PLInspectorChildViewController(parent)
{
    buildControls();
    initView();
}

PLAssignmentInspectorController::~PLAssignmentInspectorController() = default;

void PLAssignmentInspectorController::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createNavigationBar());
    // Each stepper runs from 0, so stepping cannot produce a negative value. The maximum and
    // increment are in the unit of the column the stepper writes, not in that of the text shown
    // beside it.
    const auto stepper = [this](double maximum, double increment) {
        auto* control = new PLInspectorStepper(this);
        control->setRange(0, maximum);
        control->setIncrement(increment);
        return control;
    };
    m_rows = new PLInspectorOutlineView(this);
    const auto fieldRow = [this](const char* caption, std::initializer_list<QWidget*> controls) {
        auto* row = m_rows->addFieldRow(assignmentPageText(caption));
        bool first = true;
        for (QWidget* control : controls) {
            row->dataView()->addControl(control, first ? 1 : 0);
            first = false;
        }
        return row;
    };
    // The box must be made editable first, because a combo box has a line edit and a completer
    // only then. NoInsert keeps typed names out of the list, whose items mirror m_resources.
    m_cbResource = new QComboBox(this);
    m_cbResource->setEditable(true);
    m_cbResource->setInsertPolicy(QComboBox::NoInsert);
    m_cbResource->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_cbResource->completer()->setCompletionMode(QCompleter::InlineCompletion);
    fieldRow("AssignmentResource", { m_cbResource });
    m_edtUnits = new QLineEdit(this);
    m_stUnits = stepper(1e6, 0.1);
    fieldRow("AssignmentUnits", { m_edtUnits, m_stUnits });
    m_edtWork = new QLineEdit(this);
    m_stWork = stepper(1e12, 60);
    fieldRow("AssignmentWork", { m_edtWork, m_stWork });
    m_edtOvertimeWork = new QLineEdit(this);
    m_stOvertimeWork = stepper(1e12, 60);
    fieldRow("AssignmentOvertimeWork", { m_edtOvertimeWork, m_stOvertimeWork });
    m_pbWorkContour = new QComboBox(this);
    fieldRow("AssignmentWorkContour", { m_pbWorkContour });
    m_edtCost = new QLineEdit(this);
    m_stCost = stepper(1e12, 1);
    fieldRow("AssignmentCost", { m_edtCost, m_stCost });
    m_pbCostRateTable = new QComboBox(this);
    fieldRow("AssignmentCostRateTable", { m_pbCostRateTable });
    m_dpStart = new PLDatePicker(this);
    fieldRow("AssignmentStart", { m_dpStart });
    m_dpFinish = new PLDatePicker(this);
    fieldRow("AssignmentFinish", { m_dpFinish });
    m_cbComplete = new QCheckBox(this);
    m_edtPercentComplete = new QLineEdit(this);
    // The percentage is held as a fraction: the range ends at 1, which is 100%, and one step of
    // 0.1 is 10%.
    m_stPercentComplete = stepper(1, 0.1);
    fieldRow("AssignmentComplete", { m_cbComplete, m_edtPercentComplete, m_stPercentComplete });
    createEntryStyleControls(this);
    // The row has its own caption, so the label that comes with the style popup would be a second
    // one.
    entryStyleLabel()->hide();
    fieldRow("EntryStyle", { entryStylePopup() });
    m_btnEditNotes = new QPushButton(this);
    auto* notesRow = fieldRow("PLEntryNotesLabel", { m_btnEditNotes });
    notesRow->dataView()->controlsLayout()->addStretch(1);

    // The section's height is taken from the size hint of the rows, so this has to follow the last
    // fieldRow call; a row added later would not be counted in it.
    m_section = new PLCollapseableHeaderViewController(m_rows, nullptr, this);
    m_rows->adjustSize();
    m_section->setContainerHeight(m_rows->sizeHint().height() + 8);
    layout->addWidget(m_section->view());
    // Custom fields: the rows follow the fields the document uses.
    m_customFieldsSection = PLInspectorCustomFieldsView::createSection(
        this, assignmentPageText("GroupCustomFields"), QStringLiteral("PLAssignmentCustomFieldsExpanded"),
        [this](const QVariant& value, const QString& column) { setValue(value, column); },
        [this] { PLInspectorOutlineView::alignLabelWidths({ m_rows }, 140, m_customFields->rows()); },
        [this] { return keyLoop(); }, &m_customFields);
    layout->addWidget(m_customFieldsSection->view());
    layout->addStretch(1);
    connectControls();
}

void PLAssignmentInspectorController::connectControls()
{
    // Gives each text field three hooks: typing sets its mark, leaving it asks isValidValue, and
    // its action commits. The value checked and the value written both come from
    // valueOfTextControl, so they are read from the text in the same way.
    for (QLineEdit* field :
        { m_cbResource->lineEdit(), m_edtUnits, m_edtWork, m_edtOvertimeWork, m_edtCost, m_edtPercentComplete }) {
        PLValidatingField* helper = PLValidatingField::attach(field);
        // The line edit inside the resource box is not known to flagOfControl or columnOfControl,
        // which compare with the box itself. Without this swap a typed name would get no mark and
        // never be written.
        QWidget* control = field == m_cbResource->lineEdit() ? static_cast<QWidget*>(m_cbResource) : field;
        helper->setTypingMark([this, control] { m_didChangeFlags |= flagOfControl(control); });
        helper->setTextShouldEndEditing(
            [this, control](const QString& text) { return isValidValue(valueOfTextControl(control, text), control); });
        helper->setAction([this, control] { commitTextControl(control); });
    }
    for (PLDatePicker* picker : { m_dpStart, m_dpFinish }) {
        picker->setTextShouldEndEditing(
            [this, picker](const QString& text) { return isValidValue(valueOfTextControl(picker, text), picker); });
        picker->setAction([this, picker] {
            // Filling the picker from showValues must not count as an edit, or showing a date
            // would write it back to the assignments.
            if (m_filling)
                return;
            // A picker has no typing mark like the text fields, so its action sets the flag
            // itself; commitTextControl would otherwise return without writing.
            m_didChangeFlags |= flagOfControl(picker);
            commitTextControl(picker);
        });
    }
    // Steppers need no mark and no parsing, since their value is already a number in the column's
    // unit. They bypass commitTextControl and isValidValue and write on each step.
    m_stUnits->setAction([this] { setValue(m_stUnits->value(), QStringLiteral("PLAssignmentUnits")); });
    m_stWork->setAction([this] { setValue(m_stWork->value(), QStringLiteral("PLAssignmentWork")); });
    m_stOvertimeWork->setAction(
        [this] { setValue(m_stOvertimeWork->value(), QStringLiteral("PLAssignmentOvertimeWork")); });
    m_stCost->setAction([this] { setValue(m_stCost->value(), QStringLiteral("PLAssignmentCost")); });
    m_stPercentComplete->setAction(
        [this] { setValue(m_stPercentComplete->value(), QStringLiteral("PLAssignmentPercentWorkComplete")); });
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so filling the
    // box does not come here. The mark is set first because onResourceChanged does nothing without
    // it.
    connect(m_cbResource, &QComboBox::activated, this, [this] {
        m_didChangeFlags |= AssignmentResource;
        onResourceChanged();
    });
    connect(m_pbWorkContour, &QComboBox::activated, this, [this] { onWorkContourChanged(); });
    connect(m_pbCostRateTable, &QComboBox::activated, this, [this] { onCostRateTableChanged(); });
    // clicked, unlike toggled, is not emitted by setChecked or setCheckState, so showing a
    // percentage does not write one.
    connect(m_cbComplete, &QCheckBox::clicked, this, [this] { onCompleteChanged(); });
    connect(m_btnEditNotes, &QPushButton::clicked, this, [this] { onEditNotesButtonClicked(); });
}

void PLAssignmentInspectorController::initView()
{
    PLInspectorChildViewController::initView();
    setTitle(assignmentPageText("AssignmentInspectorTitle"));
    m_section->setTitle(assignmentPageText("GroupAssignmentGeneral"));
    m_section->setUserDefaultsKey(QStringLiteral("PLAssignmentGeneralExpanded"));
    m_btnEditNotes->setText(assignmentPageText("PLEntryNotesEditButtonTitle"));
    {
        // The popup is emptied before it is filled, so running initView again does not double the
        // items. Exactly eight must be here afterwards: removeMarks and showValues count on
        // position 8 being the custom contour.
        const QSignalBlocker blocker(m_pbWorkContour);
        m_pbWorkContour->clear();
        for (int i = 0; i < 8; ++i) {
            m_pbWorkContour->addItem(
                PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(kAssignmentPageContourKeys[i])));
            m_pbWorkContour->setItemData(i, qlonglong(i), kAssignmentPageTagRole);
        }
    }
    {
        const QSignalBlocker blocker(m_pbCostRateTable);
        m_pbCostRateTable->clear();
        const char* tables[]
            = { "CostRateTableA", "CostRateTableB", "CostRateTableC", "CostRateTableD", "CostRateTableE" };
        // As with the contours, position and tag are the stored number: table A is 0 and table E
        // is 4.
        for (int i = 0; i < 5; ++i) {
            m_pbCostRateTable->addItem(assignmentPageText(tables[i]));
            m_pbCostRateTable->setItemData(i, qlonglong(i), kAssignmentPageTagRole);
        }
    }
    // Links each control to the one before it, so keyLoop alone sets the order in which Tab moves
    // through the page.
    const QList<QWidget*> loop = keyLoop();
    for (qsizetype i = 1; i < loop.size(); ++i)
        QWidget::setTabOrder(loop.at(i - 1), loop.at(i));
    m_section->restoreFromUserDefaults();
    m_customFieldsSection->restoreFromUserDefaults();
    PLInspectorOutlineView::alignLabelWidths({ m_rows }, 140);
    setInitialFirstResponder(m_cbResource);
}

// Steppers are left out, so Tab skips them. updateData also uses this list to enable the controls
// and therefore has to handle the steppers separately.
QList<QWidget*> PLAssignmentInspectorController::keyLoop() const
{
    return { m_cbResource, m_edtUnits, m_edtWork, m_edtOvertimeWork, m_pbWorkContour, m_pbCostRateTable, m_edtCost,
        m_dpStart, m_dpFinish, m_cbComplete, m_edtPercentComplete, entryStylePopup(), m_btnEditNotes };
}

QWidget* PLAssignmentInspectorController::initialFirstResponder() const
{
    return m_cbResource;
}

void PLAssignmentInspectorController::setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window)
{
    PLInspectorChildViewController::setDocument(document, window);
}

void PLAssignmentInspectorController::viewDidShow()
{
    PLInspectorChildViewController::viewDidShow();
    // Dropping the old observers first keeps a second call from registering each notification
    // twice. Without a document none are registered.
    observers().clear();
    if (!document())
        return;
    auto& center = PLNotificationCenter::defaultCenter();
    const void* object = documentObject();
    // The update is scheduled with a delay of 0 instead of being run inside the notification, so
    // the controls are not refilled while the model is still in the middle of telling its
    // observers.
    const auto refresh = [this](const PLNotification&) { scheduleOnce(0, [this] { updateData(); }); };
    for (const QString& name :
        { PLAssignmentDidChange, PLResourceDidChange, PLEntryStyleDidChange, PLColumnsDidChange })
        observers().push_back(center.observe(name, object, refresh));
    // A change in the number of resources affects only the list of names, so it rebuilds that list
    // and leaves the other fields alone.
    observers().push_back(center.observe(
        PLNumberOfResourcesDidChange, object, [this](const PLNotification&) { numberOfResourcesDidChange(); }));
}

void PLAssignmentInspectorController::viewWillHide()
{
    PLInspectorChildViewController::viewWillHide();
    // The observers go first so that nothing new is scheduled, then the waiting update is
    // cancelled. If it ran after clearData, it would work on a page that is already hidden.
    observers().clear();
    cancelScheduled();
    clearData();
}

// Brings the popups back to their regular items, so that position equals value again before the
// next fill. It also takes away the "Multiple" placeholders and the pickers' mixed state.
void PLAssignmentInspectorController::removeMarks()
{
    const QSignalBlocker contourBlocker(m_pbWorkContour);
    const QSignalBlocker tableBlocker(m_pbCostRateTable);
    if (hasMixedAssignmentItem(m_pbWorkContour))
        m_pbWorkContour->removeItem(0);
    // Nine items mean a custom contour at the end, but only once the mixed item is gone. With
    // eight regular items plus "Multiple" the count is also 9, and testing this first would remove
    // the last regular contour.
    if (m_pbWorkContour->count() == 9)
        m_pbWorkContour->removeItem(8);
    if (hasMixedAssignmentItem(m_pbCostRateTable))
        m_pbCostRateTable->removeItem(0);
    m_cbResource->lineEdit()->setPlaceholderText(QString());
    for (QLineEdit* field : { m_edtUnits, m_edtWork, m_edtOvertimeWork, m_edtCost, m_edtPercentComplete })
        field->setPlaceholderText(QString());
    m_dpStart->setIsMultiple(false);
    m_dpFinish->setIsMultiple(false);
}

// Rebuilds the page from the selection. All controls are enabled first and applyEnabling narrows
// that down at the end, so a restriction from an earlier selection does not stick. Without a
// project, a window or a selected entry the values stay untouched.
void PLAssignmentInspectorController::updateData()
{
    for (QWidget* control : keyLoop())
        control->setEnabled(true);
    for (PLInspectorStepper* stepper : { m_stUnits, m_stWork, m_stOvertimeWork, m_stCost, m_stPercentComplete })
        stepper->setEnabled(true);
    PLProject* project = this->project();
    PLInspectorWindowInterface* window = windowInterface();
    if (!project || !window || m_selectedEntries.isEmpty())
        return;
    auto* first = dynamic_cast<PLAssignment*>(window->entryAtIndex(m_selectedEntries.firstIndex()));
    if (!first)
        return;
    QList<const PLAssignment*> assignments;
    // A usage view mixes tasks or resources with their assignments: only the assignments take part.
    for (const auto& range : m_selectedEntries.ranges()) {
        // The end is exclusive: a range at 3 with length 2 gives rows 3 and 4.
        for (uint64_t row = range.location; row < range.location + range.length; ++row) {
            if (const auto* assignment = dynamic_cast<const PLAssignment*>(window->entryAtIndex(row)))
                assignments.append(assignment);
        }
    }
    // Counts all selected rows, also those that are not assignments. Only a single row gives a
    // current assignment; showValues, isValidValue and the resource list take a null pointer to
    // mean several.
    const bool single = m_selectedEntries.count() == 1;
    m_currentAssignment = single ? first : nullptr;
    removeMarks();
    // The merged values are kept in a member because showValues and applyEnabling both work from
    // them, and must see the same selection.
    m_values = PLAssignmentInspectorValues::merge(assignments, *project);
    m_filling = true;
    showValues();
    m_filling = false;
    m_customFields->showEntries(
        project, PLEntryType::Assignment, QList<const PLEntry*>(assignments.cbegin(), assignments.cend()));
    applyEnabling();
    // Cleared after filling, so that a mark set before or during the refresh cannot make
    // commitTextControl write a value the user did not enter.
    m_didChangeFlags = 0;
    PLInspectorChildViewController::updateData();
}

// Needs a project, which both callers make sure of. The items are added in the order of
// m_resources. With no current assignment, null is passed for both the task and the assignment.
void PLAssignmentInspectorController::updateResourceList(PLResourceType type, bool budget)
{
    m_resources = PLAssignmentInspectorValues::resourceList(
        *project(), type, budget, m_currentAssignment ? m_currentAssignment->task() : nullptr, m_currentAssignment);
    // The text in the box is saved and put back, since the user may be typing while the list is
    // rebuilt. Adding the first item to an empty combo box selects it, and resetting the index to
    // -1 clears the text, so the text must be restored last.
    const QString text = m_cbResource->currentText();
    const QSignalBlocker blocker(m_cbResource);
    m_cbResource->clear();
    for (const PLResource* resource : std::as_const(m_resources))
        m_cbResource->addItem(resource->name());
    m_cbResource->setCurrentIndex(-1);
    m_cbResource->setEditText(text);
}

void PLAssignmentInspectorController::numberOfResourcesDidChange()
{
    // With several assignments selected the resource box is empty and disabled, so there is no
    // list to rebuild.
    if (!m_currentAssignment || !m_currentAssignment->resource() || !project())
        return;
    updateResourceList(m_currentAssignment->resource()->resourceType(), m_currentAssignment->resource()->budget());
}

// Fills the controls from m_values and expects removeMarks to have run, because the popups are set
// by position. updateData holds m_filling during the call to keep the pickers from writing.
void PLAssignmentInspectorController::showValues()
{
    const PLAssignmentSelectionValues& v = m_values;
    PLProject* project = this->project();
    // A list of resources makes sense for one assignment with a known type; otherwise the box is
    // emptied and disabled, and only the name or the "Multiple" placeholder is shown.
    if (v.type && m_currentAssignment) {
        updateResourceList(*v.type, v.budget);
        m_cbResource->setEnabled(true);
    } else {
        m_resources.clear();
        const QSignalBlocker blocker(m_cbResource);
        m_cbResource->clear();
        m_cbResource->setEnabled(false);
    }
    {
        const QSignalBlocker blocker(m_cbResource);
        m_cbResource->setEditText(v.resourceName.value_or(QString()));
        m_cbResource->lineEdit()->setPlaceholderText(v.resourceMixed ? assignmentPageMultipleText() : QString());
    }
    showAssignmentText(m_edtUnits, v.unitText, v.unitsMixed);
    // A mixed or missing value leaves the stepper at 0, so the first step starts from there for
    // all selected assignments.
    m_stUnits->setValue(v.units.value_or(0));
    showAssignmentText(m_edtWork, v.workText, v.workMixed);
    m_stWork->setValue(v.work.value_or(0));
    showAssignmentText(m_edtOvertimeWork, v.overtimeText, v.overtimeMixed);
    m_stOvertimeWork->setValue(v.overtime.value_or(0));
    {
        const QSignalBlocker blocker(m_pbWorkContour);
        // The custom contour is offered only while the assignment has it. The eight regular items
        // fill positions 0 to 7, so the added one lands at 8 and the value can be used as the
        // index.
        if (v.contour && *v.contour == 8) {
            m_pbWorkContour->addItem(
                PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("WorkContourCustom")));
            m_pbWorkContour->setItemData(8, qlonglong(8), kAssignmentPageTagRole);
        }
        // Three cases: a shared value selects its item, a budget mark leaves the popup blank since
        // there is nothing to choose, and anything else is shown as "Multiple".
        if (v.contour)
            m_pbWorkContour->setCurrentIndex(int(*v.contour));
        else if (v.budgetMark)
            m_pbWorkContour->setCurrentIndex(-1);
        else
            insertMixedAssignmentItem(m_pbWorkContour);
    }
    {
        const QSignalBlocker blocker(m_pbCostRateTable);
        if (v.costRateTable)
            m_pbCostRateTable->setCurrentIndex(int(*v.costRateTable));
        else if (v.type == PLResourceType::Cost || v.budgetMark)
            m_pbCostRateTable->setCurrentIndex(-1);
        else
            insertMixedAssignmentItem(m_pbCostRateTable);
    }
    // The cost is merged as a number and formatted here with the project's currency, unlike units
    // and work, which arrive as finished text.
    const PLNumberFormatter& currency = project->sharedCurrencyFormatter();
    showAssignmentText(
        m_edtCost, v.cost ? std::optional<QString>(currency.stringFromNumber(*v.cost)) : std::nullopt, v.costMixed);
    m_stCost->setValue(v.cost.value_or(0));
    m_dpStart->setObjectValue(assignmentPageDate(v.start));
    m_dpStart->setIsMultiple(v.startMixed);
    m_dpFinish->setObjectValue(assignmentPageDate(v.finish));
    m_dpFinish->setIsMultiple(v.finishMixed);
    const PLNumberFormatter percent = PLNumberFormatter::percentFormatter();
    showAssignmentText(m_edtPercentComplete,
        v.percent ? std::optional<QString>(percent.stringFromNumber(*v.percent)) : std::nullopt, v.percentMixed);
    {
        const QSignalBlocker blocker(m_cbComplete);
        // Only exactly 1.0 checks the box, so 0.99 shows as unchecked. Mixed percentages show as
        // partially checked; in Qt the next click on that state gives checked, so it sets all
        // selected assignments to 100%.
        if (v.percent) {
            m_stPercentComplete->setValue(*v.percent);
            m_cbComplete->setTristate(false);
            m_cbComplete->setChecked(*v.percent == 1.0);
        } else {
            m_stPercentComplete->setValue(0);
            m_cbComplete->setTristate(true);
            m_cbComplete->setCheckState(Qt::PartiallyChecked);
        }
    }
    if (PLContentViewDisplayConfig* config = project->currentConfig()) {
        QList<const PLEntry*> entries;
        for (const auto& entry : entriesOfSelection())
            entries.append(entry.get());
        PLEntryStyleMenus::updateStylePopUpButton(
            entryStylePopup(), *config, entries, PLEntryStyleMenuVariant::SelectionPopUp);
    }
    // The fields have just received new text, so an edit still pending in their helpers belongs to
    // the old values and is dropped.
    for (QLineEdit* field :
        { m_cbResource->lineEdit(), m_edtUnits, m_edtWork, m_edtOvertimeWork, m_edtCost, m_edtPercentComplete }) {
        if (PLValidatingField* helper = PLValidatingField::of(field))
            helper->discardEditing();
    }
}

// Has the last word on the enabled state, after updateData and showValues have set it. The rules
// come from the merged values and from whether a single row is selected.
void PLAssignmentInspectorController::applyEnabling()
{
    const PLAssignmentInspectorEnabling on
        = PLAssignmentInspectorValues::enabling(m_values, m_selectedEntries.count() == 1);
    m_cbResource->setEnabled(on.resource && m_currentAssignment);
    for (QWidget* control : { static_cast<QWidget*>(m_edtUnits), static_cast<QWidget*>(m_stUnits),
             static_cast<QWidget*>(m_edtWork), static_cast<QWidget*>(m_stWork) })
        control->setEnabled(on.unitsAndWork);
    m_edtOvertimeWork->setEnabled(on.overtime);
    m_stOvertimeWork->setEnabled(on.overtime);
    m_pbWorkContour->setEnabled(on.contourAndCostRate);
    m_pbCostRateTable->setEnabled(on.contourAndCostRate);
    m_edtCost->setEnabled(on.cost);
    m_stCost->setEnabled(on.cost);
    for (QWidget* control :
        { static_cast<QWidget*>(m_dpStart), static_cast<QWidget*>(m_dpFinish), static_cast<QWidget*>(m_cbComplete),
            static_cast<QWidget*>(m_edtPercentComplete), static_cast<QWidget*>(m_stPercentComplete) })
        control->setEnabled(on.datesAndProgress);
    // Notes and entry style do not depend on the resource type or the budget flag, so they stay
    // usable for every selection.
    m_btnEditNotes->setEnabled(true);
    entryStylePopup()->setEnabled(true);
}

void PLAssignmentInspectorController::clearData()
{
    // This is a plain pointer into the model, so it is dropped together with the selection and
    // must not be kept while the page is hidden.
    m_currentAssignment = nullptr;
    m_resources.clear();
    m_selectedEntries.clear();
    {
        const QSignalBlocker blocker(m_cbResource);
        m_cbResource->clear();
        m_cbResource->setEditText(QString());
    }
    for (QLineEdit* field : { m_edtUnits, m_edtWork, m_edtOvertimeWork, m_edtCost, m_edtPercentComplete })
        field->clear();
    for (PLInspectorStepper* stepper : { m_stUnits, m_stWork, m_stOvertimeWork, m_stCost, m_stPercentComplete })
        stepper->setValue(0);
    // The marks are removed before the popups are set to -1, because taking out the current item
    // makes Qt select another one.
    removeMarks();
    m_pbWorkContour->setCurrentIndex(-1);
    m_pbCostRateTable->setCurrentIndex(-1);
    m_dpStart->setObjectValue(QVariant());
    m_dpFinish->setObjectValue(QVariant());
    m_cbComplete->setCheckState(Qt::Unchecked);
    m_didChangeFlags = 0;
    PLInspectorChildViewController::clearData();
}

// Writing

void PLAssignmentInspectorController::setValue(const QVariant& value, const QString& column)
{
    PLProject* project = this->project();
    if (!project)
        return;
    PLInspectorEditPath::Request request;
    request.project = project;
    request.entries = entriesOfSelection();
    request.entryType = PLEntryType::Assignment;
    request.value = value;
    request.column = column;
    request.singleRow = m_selectedEntries.count() == 1;
    // The callback may run after the page has been deleted, so it holds a guarded pointer. If the
    // edit changes nothing, no model notification would refresh the page, and updateData puts the
    // stored value back in place of what was entered.
    QPointer<PLAssignmentInspectorController> self(this);
    request.nothingChanged = [self] {
        if (self)
            self->updateData();
    };
    PLInspectorEditPath::apply(std::move(request));
}

// Writes the chosen position as the value. With "Multiple" on top, the cost rate table C stands at
// index 3 and 3 - 1 = 2 is written; without it, C stands at 2 and is written as it is. A blank
// popup or the mixed item itself writes nothing.
void PLAssignmentInspectorController::writePopup(QComboBox* popup, const char* column)
{
    if (popup->currentIndex() < 0 || popup->currentData(kAssignmentPageTagRole).toLongLong() == MixedTag)
        return;
    // While the mixed item stands first, every other item sits one place lower.
    const int index = popup->currentIndex() - (hasMixedAssignmentItem(popup) ? 1 : 0);
    setValue(qlonglong(index), QString::fromLatin1(column));
}

void PLAssignmentInspectorController::onWorkContourChanged()
{
    writePopup(m_pbWorkContour, "PLAssignmentWorkContour");
}

void PLAssignmentInspectorController::onCostRateTableChanged()
{
    writePopup(m_pbCostRateTable, "PLAssignmentCostRateTable");
}

// Writes the fraction 1.0 for a checked box and 0.0 for any other state, to the same column as the
// percentage field.
void PLAssignmentInspectorController::onCompleteChanged()
{
    setValue(m_cbComplete->checkState() == Qt::Checked ? 1.0 : 0.0, QStringLiteral("PLAssignmentPercentWorkComplete"));
}

// Reached both from a choice in the list and from the end of typing. The mark is taken off before
// the check and the write, so whichever comes second for the same edit finds no mark and does not
// write again.
void PLAssignmentInspectorController::onResourceChanged()
{
    if (!(m_didChangeFlags & AssignmentResource))
        return;
    m_didChangeFlags &= ~AssignmentResource;
    const QString name = m_cbResource->currentText();
    if (isValidValue(name, m_cbResource))
        setValue(name, QStringLiteral("PLAssignmentResourceName"));
}

void PLAssignmentInspectorController::onEditNotesButtonClicked()
{
    PLNotesEditController::sharedController()->showRelativeToRect(
        QRectF(m_btnEditNotes->rect()), m_btnEditNotes, project(), entriesOfSelection(), 0);
}

// Typing and checking

uint32_t PLAssignmentInspectorController::flagOfControl(const QObject* control) const
{
    if (control == m_cbResource)
        return AssignmentResource;
    if (control == m_edtUnits)
        return AssignmentUnits;
    if (control == m_edtWork)
        return AssignmentWork;
    if (control == m_edtOvertimeWork)
        return AssignmentOvertimeWork;
    if (control == m_edtCost)
        return AssignmentCost;
    if (control == m_dpStart)
        return AssignmentStart;
    if (control == m_dpFinish)
        return AssignmentFinish;
    if (control == m_edtPercentComplete)
        return AssignmentComplete;
    return 0;
}

// Must cover the same controls as flagOfControl: one with a flag but no column would skip the
// check in isValidValue and be written to an empty column name.
QString PLAssignmentInspectorController::columnOfControl(const QObject* control) const
{
    if (control == m_cbResource)
        return QStringLiteral("PLAssignmentResourceName");
    if (control == m_edtUnits)
        return QStringLiteral("PLAssignmentUnits");
    if (control == m_edtWork)
        return QStringLiteral("PLAssignmentWork");
    if (control == m_edtOvertimeWork)
        return QStringLiteral("PLAssignmentOvertimeWork");
    if (control == m_edtCost)
        return QStringLiteral("PLAssignmentCost");
    if (control == m_dpStart)
        return QStringLiteral("PLAssignmentStart");
    if (control == m_dpFinish)
        return QStringLiteral("PLAssignmentFinish");
    if (control == m_edtPercentComplete)
        return QStringLiteral("PLAssignmentPercentWorkComplete");
    return QString();
}

QVariant PLAssignmentInspectorController::valueOfTextControl(QWidget* control, const QString& text) const
{
    // A picker has already turned its text into a date, so the text passed in is not used.
    if (auto* picker = dynamic_cast<PLDatePicker*>(control))
        return picker->objectValue();
    // Text the percent formatter does not accept is tried as a plain number of percent: 50 becomes
    // 50 / 100 = 0.5. If that fails too, the empty value goes on to the check.
    if (control == m_edtPercentComplete) {
        if (const std::optional<double> fraction = PLNumberFormatter::percentFormatter().numberFromString(text))
            return *fraction;
        if (const std::optional<double> number = PLNumberFormatter::decimalFormatter().numberFromString(text))
            return *number / 100.0;
        return {};
    }
    // Tries the project's currency format first, then a plain number. Text that is neither is
    // passed on unchanged, so that the model's check can judge it.
    if (control == m_edtCost) {
        const PLProject* project = this->project();
        if (const std::optional<double> amount
            = project ? project->sharedCurrencyFormatter().numberFromString(text) : std::nullopt)
            return *amount;
        if (const std::optional<double> plain = PLNumberFormatter::decimalFormatter().numberFromString(text))
            return *plain;
        return text;
    }
    return text;
}

bool PLAssignmentInspectorController::isValidValue(const QVariant& value, QWidget* control)
{
    const QString column = columnOfControl(control);
    if (column.isEmpty())
        return true;
    QString message;
    // A single assignment is checked by the object itself, several by the static check, which has
    // no assignment to ask and is given the project instead.
    const bool valid = m_currentAssignment ? m_currentAssignment->isValidValue(value, column, &message)
                                           : PLAssignment::isValidValue(value, column, &message, project());
    if (valid) {
        PLValidatingField::accept();
        return true;
    }
    PLValidatingField::refuse(control, message);
    return false;
}

// The mark is required because merely leaving a field also commits it. A mixed field is empty
// behind its placeholder, and without this test its empty text would be written to all selected
// assignments.
void PLAssignmentInspectorController::commitTextControl(QWidget* control)
{
    const uint32_t flag = flagOfControl(control);
    if (!flag || !(m_didChangeFlags & flag))
        return;
    if (control == m_cbResource) {
        onResourceChanged();
        return;
    }
    // Cleared before the write, so that a second commit caused by the write itself does nothing.
    // For a picker the text stays empty, as valueOfTextControl reads its date.
    m_didChangeFlags &= ~flag;
    QString text;
    if (auto* field = dynamic_cast<QLineEdit*>(control))
        text = field->text();
    setValue(valueOfTextControl(control, text), columnOfControl(control));
}

bool PLAssignmentInspectorController::areEntriesValid()
{
    // Custom fields are committed first, and a refusal there stops before the general fields are
    // asked. endEditing then finishes the field being edited in this window.
    if (!m_customFields->commitAll())
        return false;
    return endEditing(window());
}
