/*
 * Builds one shared popover of editing controls and ties each control to a column of the
 * assignment it shows. Typed text is marked as changed, checked through isValidValue when its
 * field ends editing, then written by commitTextControl; steppers and pop-up lists write at once
 * without that check. The assignment's change notices come back through the observers and refill
 * the controls, with m_filling set so that filling is not taken for an edit. Closing runs under
 * m_closeing, which makes the popover count as hidden and lets popoverShouldClose agree without
 * ending the edit again.
 */
#include "inspectors/ui/PLAssignmentPropsViewController.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "inspectors/PLAssignmentInspectorValues.h"
#include "inspectors/ui/PLInspectorStepper.h"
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

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves only the texts of this popover's own table; captions shared with other inspectors name
// their table at the call.
QString assignmentPropsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLAssignmentPropsStrings"), QString::fromLatin1(key));
}

// The order is the meaning: an item's index is written as the contour and the assignment's contour
// is used as the index. Choosing WorkContourBell, for instance, writes 6. Index 8, the custom
// contour, is left out here because initControls adds it only for an assignment that has it.
const char* const kPropsContourKeys[] = { "WorkContourFlat", "WorkContourBackLoaded", "WorkContourFrontLoaded",
    "WorkContourDoublePeak", "WorkContourEarlyPeak", "WorkContourLatePeak", "WorkContourBell", "WorkContourTurtle" };

} // namespace

// The first call creates the widgets, so it must come after the QApplication exists.
PLAssignmentPropsViewController* PLAssignmentPropsViewController::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLAssignmentPropsViewController* shared = new PLAssignmentPropsViewController;
    return shared;
}

PLAssignmentPropsViewController::PLAssignmentPropsViewController()
    : m_view(new QWidget)
{
    // The controls must exist before the size is taken, since the size hint comes from their
    // layout, and the popover is then given a view that already has its size.
    buildControls();
    m_view->resize(m_view->sizeHint());
    m_popover = new PLNonVibrantPopover(m_view);
    // It closes only when the controller closes it.
    m_popover->setBehavior(PLPopover::ApplicationDefined);
    m_popover->setCanBecomeKey(true);
    m_popover->setDelegate(this);
}

// Creates the rows, then wires them. The controls fall into three groups: text fields and date
// pickers, which go through marks and validation; steppers, which write their number directly; and
// pop-up lists, which write on the user's choice.
void PLAssignmentPropsViewController::buildControls()
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(12, 10, 12, 10);
    m_lblTitle = new QLabel(assignmentPropsText("EditAssignmentTitle"), m_view);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    // A row with one control lets it span both control columns; a row with a stepper gives the
    // field the first and the stepper the second. The row counter is captured by reference, so
    // this helper may be used only while buildControls runs.
    const auto addRow = [this, grid, &row](const QString& caption, QWidget* control, QWidget* second = nullptr) {
        grid->addWidget(new QLabel(caption, m_view), row, 0, Qt::AlignRight);
        grid->addWidget(control, row, 1, 1, second ? 1 : 2);
        if (second)
            grid->addWidget(second, row, 2);
        ++row;
    };
    // Every stepper starts at 0. A click moves units by 0.1, the three work values by 60 and cost
    // by 1; progress runs from 0 to 1 in steps of 0.1 because it is kept as a fraction, not as a
    // percentage.
    const auto stepper = [this](double maximum, double increment) {
        auto* control = new PLInspectorStepper(m_view);
        control->setRange(0, maximum);
        control->setIncrement(increment);
        return control;
    };
    m_cbResource = new QComboBox(m_view);
    // This must come first: a combo box has a line edit and a completer only once it is editable,
    // and the lines below use both.
    m_cbResource->setEditable(true);
    // Without this, pressing Enter would add the typed name to the list, which must hold the
    // entries of m_resources alone.
    m_cbResource->setInsertPolicy(QComboBox::NoInsert);
    m_cbResource->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_cbResource->completer()->setCompletionMode(QCompleter::InlineCompletion);
    m_cbResource->lineEdit()->setPlaceholderText(assignmentPropsText("EnterOrSelectResource"));
    addRow(assignmentPropsText("Resource"), m_cbResource);
    m_edtStart = new PLDatePicker(m_view);
    addRow(assignmentPropsText("Start"), m_edtStart);
    m_edtFinish = new PLDatePicker(m_view);
    addRow(assignmentPropsText("Finish"), m_edtFinish);
    m_edtUnits = new QLineEdit(m_view);
    m_stUnits = stepper(1e6, 0.1);
    addRow(assignmentPropsText("Units"), m_edtUnits, m_stUnits);
    m_edtWork = new QLineEdit(m_view);
    m_stWork = stepper(1e12, 60);
    addRow(assignmentPropsText("Work"), m_edtWork, m_stWork);
    m_edtOvertimeWork = new QLineEdit(m_view);
    m_stOvertimeWork = stepper(1e12, 60);
    addRow(assignmentPropsText("OvertimeWork"), m_edtOvertimeWork, m_stOvertimeWork);
    m_pbWorkContour = new QComboBox(m_view);
    for (const char* key : kPropsContourKeys)
        m_pbWorkContour->addItem(PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key)));
    addRow(assignmentPropsText("WorkContour"), m_pbWorkContour);
    m_edtCost = new QLineEdit(m_view);
    m_stCost = stepper(1e12, 1);
    addRow(assignmentPropsText("Cost"), m_edtCost, m_stCost);
    m_pbCostRateTable = new QComboBox(m_view);
    for (const char* key : { "CostRateTableA", "CostRateTableB", "CostRateTableC", "CostRateTableD", "CostRateTableE" })
        m_pbCostRateTable->addItem(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QLatin1String(key)));
    addRow(assignmentPropsText("CostRateTable"), m_pbCostRateTable);
    m_edtComplete = new QLineEdit(m_view);
    m_stComplete = stepper(1, 0.1);
    addRow(assignmentPropsText("Complete"), m_edtComplete, m_stComplete);
    m_edtActualWork = new QLineEdit(m_view);
    m_stActualWork = stepper(1e12, 60);
    addRow(assignmentPropsText("ActualWork"), m_edtActualWork, m_stActualWork);
    m_pbEntryStyle = new QComboBox(m_view);
    addRow(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryStyle")), m_pbEntryStyle);
    m_btnDone = new QPushButton(assignmentPropsText("Done"), m_view);
    layout->addWidget(m_btnDone, 0, Qt::AlignRight);

    for (QLineEdit* field : { m_cbResource->lineEdit(), m_edtUnits, m_edtWork, m_edtOvertimeWork, m_edtCost,
             m_edtComplete, m_edtActualWork }) {
        // The line edit inside the resource box is represented by the box itself, because
        // flagOfControl and columnOfControl know only the box. Passing the inner line edit would
        // give flag 0 and an empty column, and the typed name would never be written.
        QWidget* control = field == m_cbResource->lineEdit() ? static_cast<QWidget*>(m_cbResource) : field;
        PLValidatingField* helper = PLValidatingField::attach(field);
        // Typing only sets a mark. The action below finds the mark and writes; leaving an
        // untouched field therefore writes nothing and makes no undo record.
        helper->setTypingMark([this, control] { m_didChangeFlags |= flagOfControl(control); });
        helper->setTextShouldEndEditing(
            [this, control](const QString& text) { return isValidValue(valueOfControl(control, text), control); });
        helper->setAction([this, control] { commitTextControl(control); });
    }
    for (PLDatePicker* picker : { m_edtStart, m_edtFinish }) {
        picker->setTextShouldEndEditing(
            [this, picker](const QString& text) { return isValidValue(valueOfControl(picker, text), picker); });
        picker->setAction([this, picker] {
            // Filling sets the pickers too; no mark may be raised and nothing written then.
            if (m_filling)
                return;
            // A picker has no typing mark attached, so its action raises its own flag;
            // commitTextControl would otherwise ignore it.
            m_didChangeFlags |= flagOfControl(picker);
            commitTextControl(picker);
        });
    }
    // A stepper writes to the same column as the field beside it, so these names must agree with
    // those in columnOfControl.
    const std::pair<PLInspectorStepper*, const char*> steppers[]
        = { { m_stUnits, "PLAssignmentUnits" }, { m_stWork, "PLAssignmentWork" },
              { m_stOvertimeWork, "PLAssignmentOvertimeWork" }, { m_stCost, "PLAssignmentCost" },
              { m_stComplete, "PLAssignmentPercentWorkComplete" }, { m_stActualWork, "PLAssignmentActualWork" } };
    for (const auto& [control, column] : steppers) {
        // Copied to a plain variable because a lambda cannot capture a structured binding before
        // C++20.
        PLInspectorStepper* each = control;
        const QString name = QLatin1String(column);
        each->setAction([this, each, name] { setValue(each->value(), name); });
    }
    // The activated signal comes only from a choice by the user, never from setCurrentIndex, so
    // refilling the lists does not write back. The view is the context object, so the connections
    // end with it.
    QObject::connect(m_cbResource, &QComboBox::activated, m_view, [this] {
        // Choosing from the list is not typing, so the mark is set here for commitTextControl to
        // accept the change.
        m_didChangeFlags |= Resource;
        commitTextControl(m_cbResource);
    });
    QObject::connect(m_pbWorkContour, &QComboBox::activated, m_view, [this] { onWorkContourChange(); });
    QObject::connect(m_pbCostRateTable, &QComboBox::activated, m_view, [this] { onCostRateTableChanged(); });
    QObject::connect(m_pbEntryStyle, &QComboBox::activated, m_view, [this] { onEntryStyleChange(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, m_view, [this] { onButtonDoneClicked(); });
}

// Turns false as soon as a close begins, even while the window is still up. A change notice raised
// by the last commit then leaves the controls alone.
bool PLAssignmentPropsViewController::popoverVisible() const
{
    return m_popover->isShown() && !m_closeing;
}

// Ends the edit in the window that holds the view, which runs the field's check and commit. False
// means that a field refused and keeps its text.
bool PLAssignmentPropsViewController::endPopoverEditing()
{
    return endEditing(m_view->window());
}

// Moves the popover to another assignment, or shows it for the first time. The old assignment's
// pending edit has to end before m_currentAssignment is replaced; otherwise its text would be
// written to the new one.
bool PLAssignmentPropsViewController::showRelativeToRect(const QRectF& rect, QWidget* view, PLAssignment* assignment)
{
    if (!assignment)
        return false;
    if (m_popover->isShown()) {
        if (!endPopoverEditing()) {
            // m_currentView is a QPointer and turns null if the widget has been destroyed, hence
            // the test.
            QWidget* oldWindow = m_currentView ? m_currentView->window() : nullptr;
            if (view && oldWindow && view->window() != oldWindow) {
                // The refused field is in another window: bring it, with the popover, to the user.
                oldWindow->raise();
                oldWindow->activateWindow();
                if (QWidget* popoverWindow = m_popover->popoverWindow()) {
                    popoverWindow->raise();
                    popoverWindow->activateWindow();
                }
            }
            return false;
        }
        stopObserving();
    }
    m_currentView = view;
    // Shared ownership keeps the assignment alive while it is shown, even if the project lets go
    // of it.
    m_currentAssignment = std::static_pointer_cast<PLAssignment>(assignment->shared_from_this());
    m_currentTask = assignment->task();
    m_selectedResource = assignment->resource();
    // The list comes before the controls: rebuilding it puts the old text back into the box, and
    // initControls then replaces that with the new assignment's resource.
    updateResourceList(*assignment);
    initControls();
    m_popover->showRelativeToRect(rect, view, 0);
    if (popoverVisible())
        m_cbResource->setFocus(Qt::OtherFocusReason);
    observe();
    return true;
}

void PLAssignmentPropsViewController::observe()
{
    // Starting from an empty set keeps a repeated call from registering the same handlers twice.
    stopObserving();
    PLProject* project = m_currentAssignment ? m_currentAssignment->project() : nullptr;
    PLDocumentInterface* document = project ? project->document() : nullptr;
    if (!document)
        return;
    // Casting to void yields the address of the complete object, whichever base the pointer refers
    // to. The observers match on the object's address, and a pointer to an interface base may
    // differ from it.
    const void* object = dynamic_cast<const void*>(document);
    auto& center = PLNotificationCenter::defaultCenter();
    for (const QString& name : { PLAssignmentDidChange, PLEntryStyleDidChange })
        m_observers.push_back(center.observe(name, object, [this](const PLNotification&) { onAssignmentDidChange(); }));
    m_observers.push_back(center.observe(
        PLNumberOfResourcesDidChange, object, [this](const PLNotification&) { onNumberOfResourcesDidChange(); }));
    m_observers.push_back(center.observe(
        SchedulingMessageWillShow, object, [this](const PLNotification&) { onWillShowShedulingMessage(); }));
}

void PLAssignmentPropsViewController::stopObserving()
{
    // The tokens stand for the registrations, so dropping them is what ends the observation.
    m_observers.clear();
}

// Rebuilds the choices without disturbing the text in the box. With no project or no resource the
// list ends up empty, but the text still stays.
void PLAssignmentPropsViewController::updateResourceList(const PLAssignment& assignment)
{
    m_resources.clear();
    PLProject* project = assignment.project();
    const PLResource* resource = assignment.resource();
    if (project && resource) {
        // The project summary task takes budget resources only, every other task the others.
        const bool budget = assignment.task() && assignment.task() == project->projectTask().get();
        m_resources = PLAssignmentInspectorValues::resourceList(
            *project, resource->resourceType(), budget, assignment.task(), &assignment);
    }
    // Saved because both clear and the first addItem change the edit text: adding to an empty box
    // selects its first item. Index -1 and setEditText undo that below, so a half-typed name
    // survives.
    const QString text = m_cbResource->currentText();
    const QSignalBlocker blocker(m_cbResource);
    m_cbResource->clear();
    for (const PLResource* each : std::as_const(m_resources))
        m_cbResource->addItem(each->name());
    m_cbResource->setCurrentIndex(-1);
    m_cbResource->setEditText(text);
}

// Copies the assignment into all controls and drops any marks and pending edits. Called on opening
// and after each observed change; without an assignment or project it leaves everything as it is.
void PLAssignmentPropsViewController::initControls()
{
    PLAssignment* a = m_currentAssignment.get();
    PLProject* project = a ? a->project() : nullptr;
    if (!a || !project)
        return;
    // While this is set, setValue and the pickers' actions do nothing, so values put into the
    // controls are not written back as edits.
    m_filling = true;
    m_didChangeFlags = 0;
    const PLResource* resource = a->resource();
    const QString label = resource ? resource->materialLabel() : QString();
    {
        const QSignalBlocker blocker(m_cbResource);
        m_cbResource->setEditText(resource ? resource->name() : QString());
    }
    // A missing date becomes an empty variant rather than the PLNoDate value shown as if it were a
    // date.
    m_edtStart->setObjectValue(a->start() == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(a->start())));
    m_edtFinish->setObjectValue(a->finish() == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(a->finish())));
    const QSignalBlocker contourBlocker(m_pbWorkContour);
    const QSignalBlocker tableBlocker(m_pbCostRateTable);
    // Nine items mean that the last fill added the custom contour. It is removed so that it cannot
    // be picked for an assignment that has another contour.
    if (m_pbWorkContour->count() == 9)
        m_pbWorkContour->removeItem(8);
    if (PLContentViewDisplayConfig* config = project->currentConfig())
        PLEntryStyleMenus::updateStylePopUpButton(m_pbEntryStyle, *config, { a }, PLEntryStyleMenuVariant::EntryPopUp);
    else
        m_pbEntryStyle->clear();
    const PLNumberFormatter& currency = project->sharedCurrencyFormatter();
    const PLResourceType type = a->resourceType();
    const bool cost = type == PLResourceType::Cost;
    // A cost resource has no units or work to show, so those fields are emptied and their steppers
    // set to 0. Index -1 leaves the rate table without a choice.
    if (cost) {
        for (QLineEdit* field : { m_edtUnits, m_edtWork, m_edtOvertimeWork, m_edtActualWork })
            field->clear();
        for (PLInspectorStepper* each : { m_stUnits, m_stWork, m_stOvertimeWork, m_stActualWork })
            each->setValue(0);
        m_pbWorkContour->setCurrentIndex(int(a->workContour()));
        m_pbCostRateTable->setCurrentIndex(-1);
    } else {
        m_edtUnits->setText(a->unitString());
        m_stUnits->setValue(a->units());
        m_edtWork->setText(a->workString());
        m_stWork->setValue(a->work());
        if (type == PLResourceType::Work) {
            m_edtOvertimeWork->setText(a->overtimeWorkString());
            m_stOvertimeWork->setValue(double(int64_t(a->overtimeWork())));
        } else {
            m_edtOvertimeWork->clear();
            m_stOvertimeWork->setValue(0);
        }
        // The custom contour is number 8, just past the eight fixed items at 0 to 7, so the item
        // added here gets the matching index. It must be added before the index is set.
        if (int(a->workContour()) == 8)
            m_pbWorkContour->addItem(
                PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("WorkContourCustom")));
        m_pbWorkContour->setCurrentIndex(int(a->workContour()));
        m_pbCostRateTable->setCurrentIndex(int(a->costRateTable()));
        m_edtActualWork->setText(PLAssignment::workStringValue(a->actualWork(), project, type, label));
        m_stActualWork->setValue(double(int64_t(a->actualWork())));
    }
    // Every kind of assignment has a cost, as the sheet shows; only a cost resource's is typed.
    m_edtCost->setText(currency.stringFromNumber(a->cost()));
    m_stCost->setValue(a->cost());
    for (QWidget* control : { static_cast<QWidget*>(m_edtUnits), static_cast<QWidget*>(m_stUnits),
             static_cast<QWidget*>(m_edtWork), static_cast<QWidget*>(m_stWork), static_cast<QWidget*>(m_pbWorkContour),
             static_cast<QWidget*>(m_pbCostRateTable), static_cast<QWidget*>(m_edtActualWork),
             static_cast<QWidget*>(m_stActualWork) })
        control->setEnabled(!cost);
    // Overtime is open for work resources only. A type that is neither work nor cost thus has
    // units and work enabled, but overtime and cost disabled.
    m_edtOvertimeWork->setEnabled(type == PLResourceType::Work);
    m_stOvertimeWork->setEnabled(type == PLResourceType::Work);
    m_edtCost->setEnabled(cost);
    m_stCost->setEnabled(cost);
    // The assignment counts in percent, while the formatter and stepper use a fraction: 45 becomes
    // 0.45.
    const double percent = double(a->percentWorkComplete()) / 100.0;
    m_edtComplete->setText(PLNumberFormatter::percentFormatter().stringFromNumber(percent));
    m_stComplete->setValue(percent);
    for (QLineEdit* field : { m_cbResource->lineEdit(), m_edtUnits, m_edtWork, m_edtOvertimeWork, m_edtCost,
             m_edtComplete, m_edtActualWork }) {
        if (PLValidatingField* helper = PLValidatingField::of(field))
            helper->discardEditing();
    }
    // Cleared again so that no mark raised during filling is later taken for typing.
    m_didChangeFlags = 0;
    m_filling = false;
}

// Returns 0 for the steppers and pop-up lists, which write without marks. A control listed here
// needs an entry in columnOfControl too.
uint32_t PLAssignmentPropsViewController::flagOfControl(const QObject* control) const
{
    const std::pair<const QObject*, uint32_t> flags[] = { { m_cbResource, Resource }, { m_edtStart, Start },
        { m_edtFinish, Finish }, { m_edtUnits, Units }, { m_edtWork, Work }, { m_edtOvertimeWork, OvertimeWork },
        { m_edtCost, Cost }, { m_edtComplete, Complete }, { m_edtActualWork, ActualWork } };
    for (const auto& [each, flag] : flags) {
        if (each == control)
            return flag;
    }
    return 0;
}

QString PLAssignmentPropsViewController::columnOfControl(const QObject* control) const
{
    const std::pair<const QObject*, const char*> columns[] = { { m_cbResource, "PLAssignmentResourceName" },
        { m_edtStart, "PLAssignmentStart" }, { m_edtFinish, "PLAssignmentFinish" }, { m_edtUnits, "PLAssignmentUnits" },
        { m_edtWork, "PLAssignmentWork" }, { m_edtOvertimeWork, "PLAssignmentOvertimeWork" },
        { m_edtCost, "PLAssignmentCost" }, { m_edtComplete, "PLAssignmentPercentWorkComplete" },
        { m_edtActualWork, "PLAssignmentActualWork" } };
    for (const auto& [each, column] : columns) {
        if (each == control)
            return QLatin1String(column);
    }
    return QString();
}

// Turns a control's content into the form the assignment takes. Units, work and resource names go
// on as plain text, which the assignment checks itself; dates come from the picker, and its text
// argument is ignored.
QVariant PLAssignmentPropsViewController::valueOfControl(QWidget* control, const QString& text) const
{
    if (auto* picker = dynamic_cast<PLDatePicker*>(control))
        return picker->objectValue();
    if (control == m_edtComplete) {
        if (const std::optional<double> fraction = PLNumberFormatter::percentFormatter().numberFromString(text))
            return *fraction;
        // Text that the percent formatter cannot read is tried as a plain number and divided by
        // 100, so a 50 read here gives 0.5.
        if (const std::optional<double> number = PLNumberFormatter::decimalFormatter().numberFromString(text))
            return *number / 100.0;
        return {};
    }
    if (control == m_edtCost) {
        const PLProject* project = m_currentAssignment ? m_currentAssignment->project() : nullptr;
        if (const std::optional<double> amount
            = project ? project->sharedCurrencyFormatter().numberFromString(text) : std::nullopt)
            return *amount;
        if (const std::optional<double> plain = PLNumberFormatter::decimalFormatter().numberFromString(text))
            return *plain;
        // An unreadable amount is passed on as typed, so the assignment's check decides on it and
        // supplies the message.
        return text;
    }
    return text;
}

// Returns whether the field may end its editing. A refusal is shown at the control with the
// assignment's message; with no assignment or no column there is nothing to check and the answer
// is yes.
bool PLAssignmentPropsViewController::isValidValue(const QVariant& value, QWidget* control)
{
    if (!m_currentAssignment)
        return true;
    const QString column = columnOfControl(control);
    if (column.isEmpty())
        return true;
    // The current name is always good, in any case.
    if (control == m_cbResource && m_selectedResource
        && value.toString().compare(m_selectedResource->name(), Qt::CaseInsensitive) == 0) {
        PLValidatingField::accept();
        return true;
    }
    QString message;
    if (m_currentAssignment->isValidValue(value, column, &message)) {
        PLValidatingField::accept();
        return true;
    }
    PLValidatingField::refuse(control, message);
    return false;
}

void PLAssignmentPropsViewController::setValue(const QVariant& value, const QString& column)
{
    if (m_currentAssignment && !m_filling)
        m_currentAssignment->setValue(value, column, true, true, {});
}

// Writes a control once per change. The resource box takes its own path because a name can be
// refused and put back.
void PLAssignmentPropsViewController::commitTextControl(QWidget* control)
{
    const uint32_t flag = flagOfControl(control);
    if (!flag || !(m_didChangeFlags & flag))
        return;
    // Cleared before the write, since the write can bring a change notice that refills the
    // controls, and a second end of editing must find nothing to do. With units (8) and work (16)
    // both marked, 24 becomes 16 and work stays pending.
    m_didChangeFlags &= ~flag;
    if (control == m_cbResource) {
        onResourceChange();
        return;
    }
    QString text;
    // For a picker the cast gives null and the text stays empty, which is fine because
    // valueOfControl does not read it.
    if (auto* field = dynamic_cast<QLineEdit*>(control))
        text = field->text();
    setValue(valueOfControl(control, text), columnOfControl(control));
}

void PLAssignmentPropsViewController::onResourceChange()
{
    if (!m_currentAssignment)
        return;
    const QString name = m_cbResource->currentText();
    const PLResource* current = m_currentAssignment->resource();
    if (current && name.compare(current->name(), Qt::CaseInsensitive) == 0)
        return;
    QString message;
    // Checked here as well, because a name chosen from the list arrives without passing the
    // field's end-of-editing check.
    if (m_currentAssignment->isValidValue(name, QStringLiteral("PLAssignmentResourceName"), &message)) {
        setValue(name, QStringLiteral("PLAssignmentResourceName"));
        return;
    }
    {
        // The name goes back before the refusal is shown, and its mark is already cleared, so it
        // is not committed as a new edit.
        const QSignalBlocker blocker(m_cbResource);
        m_cbResource->setEditText(current ? current->name() : QString());
    }
    PLValidatingField::refuse(m_cbResource, message);
}

void PLAssignmentPropsViewController::onWorkContourChange()
{
    // An index of -1 means no choice and is not a contour; any other index is the contour's
    // number.
    if (m_pbWorkContour->currentIndex() >= 0)
        setValue(qlonglong(m_pbWorkContour->currentIndex()), QStringLiteral("PLAssignmentWorkContour"));
}

void PLAssignmentPropsViewController::onCostRateTableChanged()
{
    // Tables A to E are written as 0 to 4; -1, as shown for a cost resource, writes nothing.
    if (m_pbCostRateTable->currentIndex() >= 0)
        setValue(qlonglong(m_pbCostRateTable->currentIndex()), QStringLiteral("PLAssignmentCostRateTable"));
}

// The style is set together with the name of the project's current view, so it does not go through
// setValue and a column.
void PLAssignmentPropsViewController::onEntryStyleChange()
{
    PLProject* project = m_currentAssignment ? m_currentAssignment->project() : nullptr;
    if (!project)
        return;
    // The automatic item and "Edit" both take the assignment back to the view's style.
    const bool edit = m_pbEntryStyle->currentData(PLEntryStyleMenus::TagRole).toInt() == PLEntryStyleMenus::EditTag;
    const QString name = edit ? QString() : m_pbEntryStyle->currentData().toString();
    m_currentAssignment->setCustomStyleName(name, project->currentViewName(), true, true);
}

// Closes without asking the fields: the flag makes popoverShouldClose agree at once, so text that
// would be refused cannot hold the popover open.
void PLAssignmentPropsViewController::hidePopover()
{
    m_closeing = true;
    stopObserving();
    if (m_popover->isShown())
        m_popover->close();
    m_closeing = false;
}

void PLAssignmentPropsViewController::onButtonDoneClicked()
{
    // Set before editing ends, so the notice from the final commit does not refill a popover that
    // is about to close. A refusal takes the flag back, and the popover goes on following its
    // assignment.
    m_closeing = true;
    if (!endPopoverEditing()) {
        m_closeing = false;
        QApplication::beep();
        return;
    }
    stopObserving();
    PLErrorPopover::sharedPopover()->closePopover();
    m_popover->close();
    m_closeing = false;
}

// A close begun by this controller has already dealt with the fields or chosen to skip them; any
// other close must first get the edit to end.
bool PLAssignmentPropsViewController::popoverShouldClose(PLPopover*)
{
    if (m_closeing || endPopoverEditing())
        return true;
    QApplication::beep();
    return false;
}

// Releases the assignment and the plain pointers that belong with it, so none outlives the
// display. currentAssignment is null from here until the next showing.
void PLAssignmentPropsViewController::popoverDidClose(PLPopover*)
{
    stopObserving();
    PLErrorPopover::sharedPopover()->closePopover();
    m_currentView = nullptr;
    m_currentAssignment.reset();
    m_currentTask = nullptr;
    m_selectedResource = nullptr;
    m_closeing = false;
}

void PLAssignmentPropsViewController::onWillShowShedulingMessage()
{
    if (!m_popover->isShown())
        return;
    // The question's sheet cannot show under the popover: it closes whatever its fields hold.
    m_closeing = true;
    stopObserving();
    // Pending text is dropped, not validated or written, so no field can refuse and delay the
    // question.
    for (QLineEdit* field : { m_cbResource->lineEdit(), m_edtUnits, m_edtWork, m_edtOvertimeWork, m_edtCost,
             m_edtComplete, m_edtActualWork }) {
        if (PLValidatingField* helper = PLValidatingField::of(field))
            helper->discardEditing();
    }
    m_popover->close();
    m_closeing = false;
}

// A full refill: text still being typed gives way to the assignment's values. The list goes first
// because it restores the box's old text, which initControls then overwrites.
void PLAssignmentPropsViewController::onAssignmentDidChange()
{
    if (!popoverVisible() || !m_currentAssignment)
        return;
    updateResourceList(*m_currentAssignment);
    initControls();
}

// Only the choices change here, so the other fields and their marks are left alone and typing can
// go on.
void PLAssignmentPropsViewController::onNumberOfResourcesDidChange()
{
    if (m_currentAssignment)
        updateResourceList(*m_currentAssignment);
}
