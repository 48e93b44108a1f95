/*
 * Fills one shared popover from a resource and writes the user's edits back to it.
 * showRelativeToRect ends any editing under way, takes the new resource, shows the popover, fills
 * the controls through initControls and then subscribes to the document's notifications, which
 * fill them again after a change. A text edit is marked while typing, checked when the field is
 * left and written by onTextFieldChanged; steppers, menus and the budget box write at once. The
 * ways of closing share m_closeing, which lets the close pass unchecked and keeps late
 * notifications from refilling the controls.
 */
#include "inspectors/ui/PLResourcePropsViewController.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLCostRateTableSheetController.h"
#include "inspectors/PLResourceInspectorValues.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "inspectors/ui/PLResourceCalendarSheet.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/ui/PLEntryStyleMenus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Keys are plain Latin-1 literals looked up in the popover's own string table; the entry style
// caption is the one row that reads another table.
QString resourcePropsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLResourcePropsStrings"), QString::fromLatin1(key));
}

// Calendar tags sit in their own role, not in Qt::UserRole, so findData and currentData must name
// this role; with their default role they would not find the tag.
constexpr int kResourcePropsTagRole = Qt::UserRole + 1;

} // namespace

// The first call builds widgets, so the QApplication must exist by then. Later calls return the
// same object.
PLResourcePropsViewController* PLResourcePropsViewController::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLResourcePropsViewController* shared = new PLResourcePropsViewController;
    return shared;
}

PLResourcePropsViewController::PLResourcePropsViewController()
    : m_view(new QWidget)
{
    // The controls must be in the layout before sizeHint is asked for, or the view would be sized
    // as an empty widget.
    buildControls();
    m_view->resize(m_view->sizeHint());
    m_popover = new PLNonVibrantPopover(m_view);
    // It closes only when the controller closes it.
    m_popover->setBehavior(PLPopover::ApplicationDefined);
    m_popover->setCanBecomeKey(true);
    m_popover->setDelegate(this);
}

void PLResourcePropsViewController::buildControls()
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(12, 10, 12, 10);
    m_lblTitle = new QLabel(resourcePropsText("ResourcePropsTitle"), m_view);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    // A lone control spans columns 1 and 2; with a second one, such as a stepper, it keeps to
    // column 1. The row counter is captured by reference, so the order of the calls is the order
    // on screen.
    const auto addRow = [this, grid, &row](const QString& caption, QWidget* control, QWidget* second = nullptr) {
        auto* label = new QLabel(caption, m_view);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(control, row, 1, 1, second ? 1 : 2);
        if (second)
            grid->addWidget(second, row, 2);
        ++row;
    };
    // Makes the fields for totals: read-only and without focus, so that Tab goes past them to the
    // controls that can be edited.
    const auto display = [this] {
        auto* field = new QLineEdit(m_view);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        return field;
    };
    const auto stepper = [this](double maximum, double increment) {
        auto* control = new PLInspectorStepper(m_view);
        control->setRange(0, maximum);
        control->setIncrement(increment);
        return control;
    };

    m_edtName = new QLineEdit(m_view);
    m_edtName->setMinimumWidth(220);
    addRow(resourcePropsText("Name"), m_edtName);
    m_edtType = display();
    addRow(resourcePropsText("Type"), m_edtType);
    m_edtMaterialLabel = new QLineEdit(m_view);
    addRow(resourcePropsText("MaterialLabel"), m_edtMaterialLabel);
    m_edtMaxUnits = new QLineEdit(m_view);
    // This stepper counts in percent while the resource holds a fraction: 1.5 is shown as 150, one
    // step makes it 160, and 1.6 is written back.
    m_stMaxUnits = stepper(1e6, 10);
    addRow(resourcePropsText("MaxUnits"), m_edtMaxUnits, m_stMaxUnits);
    m_pbCalendar = new QComboBox(m_view);
    addRow(resourcePropsText("Calendar"), m_pbCalendar);
    m_btnEditWorkingTime = new QPushButton(resourcePropsText("EditWorkingTimes"), m_view);
    addRow(QString(), m_btnEditWorkingTime);
    m_edtStandardRate = new QLineEdit(m_view);
    m_stStandardRate = stepper(1e12, 1);
    addRow(resourcePropsText("StandardRate"), m_edtStandardRate, m_stStandardRate);
    m_edtOvertimeRate = new QLineEdit(m_view);
    m_stOvertimeRate = stepper(1e12, 1);
    addRow(resourcePropsText("OvertimeRate"), m_edtOvertimeRate, m_stOvertimeRate);
    m_edtCostPerUse = new QLineEdit(m_view);
    m_stCostPerUse = stepper(1e12, 1);
    addRow(resourcePropsText("CostPerUse"), m_edtCostPerUse, m_stCostPerUse);
    m_pbCostAccrual = new QComboBox(m_view);
    addRow(resourcePropsText("CostAccrual"), m_pbCostAccrual);
    m_btnCostRateTable = new QPushButton(resourcePropsText("CostRateTableEdit"), m_view);
    addRow(resourcePropsText("CostRateTable"), m_btnCostRateTable);
    m_cbBudget = new QCheckBox(m_view);
    addRow(resourcePropsText("Budget"), m_cbBudget);
    m_pbEntryStyle = new QComboBox(m_view);
    addRow(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryStyle")), m_pbEntryStyle);
    m_edtStart = display();
    addRow(resourcePropsText("Start"), m_edtStart);
    m_edtFinish = display();
    addRow(resourcePropsText("Finish"), m_edtFinish);
    m_edtUnits = display();
    addRow(resourcePropsText("Units"), m_edtUnits);
    m_edtWork = display();
    addRow(resourcePropsText("Work"), m_edtWork);
    m_edtOvertimeWork = display();
    addRow(resourcePropsText("OvertimeWork"), m_edtOvertimeWork);
    m_edtCost = display();
    addRow(resourcePropsText("Cost"), m_edtCost);
    m_cbOverallocated = new QCheckBox(m_view);
    m_cbOverallocated->setTristate(true);
    m_cbOverallocated->setEnabled(false);
    addRow(resourcePropsText("Overallocated"), m_cbOverallocated);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnDone = new QPushButton(resourcePropsText("Done"), m_view);
    buttons->addWidget(m_btnDone);
    layout->addLayout(buttons);

    // The editable text fields. The same set appears in columnOfField, flagOfField and
    // onWillShowShedulingMessage, so a new field has to be added in each of them.
    for (QLineEdit* field :
        { m_edtName, m_edtMaterialLabel, m_edtMaxUnits, m_edtStandardRate, m_edtOvertimeRate, m_edtCostPerUse }) {
        PLValidatingField* helper = PLValidatingField::attach(field);
        // The mark tells a typed text from one that was only visited: onTextFieldChanged writes
        // nothing for a field whose bit is not set.
        helper->setTypingMark([this, field] { m_didChangeFlags |= flagOfField(field); });
        helper->setTextShouldEndEditing(
            [this, field](const QString& text) { return textShouldEndEditing(field, text); });
        helper->setAction([this, field] { onTextFieldChanged(field); });
    }
    // Steppers have no typing mark and do not pass through isValidValue here; their range,
    // starting at 0, is the limit this class puts on them.
    m_stMaxUnits->setAction([this] { onStepperMaxUnitsClicked(); });
    m_stStandardRate->setAction([this] { onStepperStandardRateClicked(); });
    m_stOvertimeRate->setAction([this] { onStepperOvertimeRateClicked(); });
    m_stCostPerUse->setAction([this] { onStepperCostPerUseClicked(); });
    // QComboBox::activated and QCheckBox::clicked come from the user's choice, not from
    // setCurrentIndex or setChecked, so filling the controls does not write values back.
    QObject::connect(m_pbCalendar, &QComboBox::activated, m_view, [this] { onCalendarChanged(); });
    QObject::connect(m_pbCostAccrual, &QComboBox::activated, m_view, [this] { onCostAccrualChanged(); });
    QObject::connect(m_pbEntryStyle, &QComboBox::activated, m_view, [this] { onEntryStyleChanged(); });
    QObject::connect(m_cbBudget, &QCheckBox::clicked, m_view, [this] { onBudgetChanged(); });
    QObject::connect(m_btnEditWorkingTime, &QPushButton::clicked, m_view, [this] { onBtnEditWorkingTimeCkicked(); });
    QObject::connect(m_btnCostRateTable, &QPushButton::clicked, m_view, [this] { onCostRateTableClicked(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, m_view, [this] { onBtnDoneClicked(); });
}

// Counts as hidden as soon as closing starts, although the popover may still be on screen;
// onResourceDidChange and focusInitialControl rely on this.
bool PLResourcePropsViewController::popoverVisible() const
{
    return m_popover->isShown() && !m_closeing;
}

bool PLResourcePropsViewController::endPopoverEditing()
{
    return endEditing(m_view->window());
}

bool PLResourcePropsViewController::showRelativeToRect(const QRectF& rect, QWidget* view, PLResource* resource)
{
    if (m_popover->isShown()) {
        // Editing ends while m_curResource is still the old resource, so a text waiting to be
        // written goes to the one it was typed for. On a refusal nothing has been changed yet:
        // resource, view and observers stay as they were.
        if (!endPopoverEditing()) {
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
    // If the popover is already up, this call fills the controls itself; on a first showing it
    // only stores the resource, and the initControls call below does the filling.
    setCurrentResource(resource);
    m_currentView = view;
    // The literal 0 is an int, so this picks the overload with preferredEdge; the overload taking
    // a resource would need a conversion to a null pointer and loses.
    showRelativeToRect(rect, view, 0);
    initControls();
    // Comes after setCurrentResource because the document to observe is found through
    // m_curResource.
    observe();
    return true;
}

void PLResourcePropsViewController::showRelativeToRect(const QRectF& rect, QWidget* view, int preferredEdge)
{
    m_popover->showRelativeToRect(rect, view, preferredEdge);
}

void PLResourcePropsViewController::setCurrentResource(PLResource* resource)
{
    // Shares ownership, so the resource outlives its removal from the project while the popover
    // holds it. shared_from_this needs a resource already owned by a shared_ptr. The observers are
    // not renewed here; showRelativeToRect does that.
    m_curResource = resource ? std::static_pointer_cast<PLResource>(resource->shared_from_this()) : nullptr;
    if (m_popover->isShown())
        initControls();
}

void PLResourcePropsViewController::observe()
{
    // Old tokens go first, so repeated calls do not pile up subscriptions, and a resource without
    // a project or document ends up with none.
    stopObserving();
    PLProject* project = m_curResource ? m_curResource->project() : nullptr;
    PLDocumentInterface* document = project ? project->document() : nullptr;
    if (!document)
        return;
    // The cast yields the address of the whole document object. With multiple inheritance the
    // PLDocumentInterface part can lie at another address, and the two would not compare equal.
    const void* object = dynamic_cast<const void*>(document);
    auto& center = PLNotificationCenter::defaultCenter();
    // The handler does not look at the notification, so it refills the controls whichever resource
    // of this document the change was about.
    for (const QString& name : { PLResourceDidChange, PLEntryStyleDidChange })
        m_observers.push_back(center.observe(name, object, [this](const PLNotification&) { onResourceDidChange(); }));
    m_observers.push_back(center.observe(
        SchedulingMessageWillShow, object, [this](const PLNotification&) { onWillShowShedulingMessage(); }));
}

void PLResourcePropsViewController::stopObserving()
{
    // Ending the subscriptions consists of dropping their tokens. Doing so twice does no harm,
    // which matters because a closing method and popoverDidClose can both call it.
    m_observers.clear();
}

void PLResourcePropsViewController::focusInitialControl()
{
    if (popoverVisible())
        m_edtName->setFocus(Qt::OtherFocusReason);
}

void PLResourcePropsViewController::updateCalendars()
{
    const QSignalBlocker blocker(m_pbCalendar);
    m_pbCalendar->clear();
    if (!m_curResource)
        return;
    // Adding the first item to an empty combo box also selects it, so a caller must set the wanted
    // row afterwards, as initControls does. The tag is stored as qlonglong, the type initControls
    // searches for.
    for (const PLInspectorPopupItem& item : PLResourceInspectorValues::calendarItems(m_curResource->project())) {
        m_pbCalendar->addItem(item.title);
        m_pbCalendar->setItemData(m_pbCalendar->count() - 1, qlonglong(item.tag), kResourcePropsTagRole);
    }
}

void PLResourcePropsViewController::initControls()
{
    PLResource* r = m_curResource.get();
    PLProject* project = r ? r->project() : nullptr;
    // Without a resource or its project the controls keep their former contents; no partial fill
    // takes place.
    if (!r || !project)
        return;
    // While this is set, onTextFieldChanged ignores field actions. No return may be added between
    // here and the end of the method, or text edits would stay blocked.
    m_filling = true;
    const PLResourceType type = r->type();
    const bool work = type == PLResourceType::Work;
    const bool cost = type == PLResourceType::Cost;
    const PLNumberFormatter& currency = project->sharedCurrencyFormatter();
    // Replaces the text and drops the field's editing state with it, so what the user had typed
    // but not yet ended gives way to the resource's value.
    const auto show = [](QLineEdit* field, const QString& text, bool enabled) {
        field->setText(text);
        field->setEnabled(enabled);
        if (PLValidatingField* helper = PLValidatingField::of(field))
            helper->discardEditing();
    };
    updateCalendars();
    {
        const QSignalBlocker blocker(m_pbCostAccrual);
        m_pbCostAccrual->clear();
        for (const PLInspectorPopupItem& item : PLResourceInspectorValues::accrualItems())
            m_pbCostAccrual->addItem(item.title);
    }
    show(m_edtName, r->name(), true);
    show(m_edtMaterialLabel, type == PLResourceType::Material ? r->materialLabel() : QString(),
        type == PLResourceType::Material);
    if (work) {
        show(m_edtMaxUnits, PLNumberFormatter::percentFormatter().stringFromNumber(r->maxUnits()), true);
        m_stMaxUnits->setValue(r->maxUnits() * 100.0);
        const QSignalBlocker blocker(m_pbCalendar);
        // Looks for the row whose tag equals the calendar index, not for the row of that number.
        // If none matches, findData gives -1 and the box shows no selection.
        m_pbCalendar->setCurrentIndex(m_pbCalendar->findData(qlonglong(r->baseCalendarIndex()), kResourcePropsTagRole));
        const QString overtime
            = PLResource::rateStringValueWithRate(r->overtimeRate(), r->overtimeRateFormat(), type, project);
        show(m_edtOvertimeRate, overtime, true);
        // The stepper's number is read back from the text just made, so that it is in the same
        // unit of time as the rate the user sees.
        m_stOvertimeRate->setValue(floatValueForRate(overtime));
    } else {
        show(m_edtMaxUnits, QString(), false);
        show(m_edtOvertimeRate, QString(), false);
        const QSignalBlocker blocker(m_pbCalendar);
        // Resources other than work ones show no calendar; onCalendarChanged ignores the index -1.
        m_pbCalendar->setCurrentIndex(-1);
    }
    m_stMaxUnits->setEnabled(work);
    m_pbCalendar->setEnabled(work);
    m_stOvertimeRate->setEnabled(work);
    m_btnEditWorkingTime->setEnabled(work && PLResourceCalendarSheet::isAvailable());
    if (cost) {
        show(m_edtStandardRate, QString(), false);
        show(m_edtCostPerUse, QString(), false);
    } else {
        const QString standard
            = PLResource::rateStringValueWithRate(r->standardRate(), r->standardRateFormat(), type, project);
        show(m_edtStandardRate, standard, true);
        m_stStandardRate->setValue(floatValueForRate(standard));
        show(m_edtCostPerUse, currency.stringFromNumber(r->costPerUse()), true);
        m_stCostPerUse->setValue(r->costPerUse());
    }
    m_stStandardRate->setEnabled(!cost);
    m_stCostPerUse->setEnabled(!cost);
    {
        const QSignalBlocker blocker(m_pbCostAccrual);
        // The enum counts from 1 and the rows from 0: a stored value of 3 selects row 2.
        m_pbCostAccrual->setCurrentIndex(int(r->accrueAt()) - 1);
    }
    m_pbCostAccrual->setEnabled(true);
    {
        const QSignalBlocker blocker(m_cbBudget);
        m_cbBudget->setChecked(r->budget());
    }
    // The budget mark can be switched only while the resource has no assignments.
    m_cbBudget->setEnabled(r->assignments().isEmpty());
    // Must follow the enabling by type above, since it only takes away: a work resource has its
    // rates enabled first and disabled here if it is a budget resource.
    if (r->budget()) {
        for (QWidget* control : { static_cast<QWidget*>(m_edtMaxUnits), static_cast<QWidget*>(m_stMaxUnits),
                 static_cast<QWidget*>(m_edtStandardRate), static_cast<QWidget*>(m_stStandardRate),
                 static_cast<QWidget*>(m_edtOvertimeRate), static_cast<QWidget*>(m_stOvertimeRate),
                 static_cast<QWidget*>(m_edtCostPerUse), static_cast<QWidget*>(m_stCostPerUse),
                 static_cast<QWidget*>(m_pbCostAccrual) })
            control->setEnabled(false);
    }

    // The totals, shown only.
    m_edtType->setText(r->localizedResourceTypeString());
    const PLDateFormatter& longDate = project->sharedLongDateFormatter();
    // PLNoDate marks a missing date and gives an empty field instead of being formatted.
    m_edtStart->setText(r->start() == PLNoDate ? QString() : longDate.stringFromDate(nsDateFromDateTime(r->start())));
    m_edtFinish->setText(
        r->finish() == PLNoDate ? QString() : longDate.stringFromDate(nsDateFromDateTime(r->finish())));
    // Cleared first for all types, as only a work resource sets it again below; otherwise a mark
    // from the resource shown before could remain.
    m_cbOverallocated->setCheckState(Qt::Unchecked);
    if (cost) {
        m_edtUnits->clear();
        m_edtWork->clear();
        m_edtOvertimeWork->clear();
    } else {
        m_edtUnits->setText(PLAssignment::unitStringValue(r->peakUnits(), 0, type, r->materialLabel(), project));
        m_edtWork->setText(PLResource::workStringValueWithWork(r->work(), project, r));
        if (work) {
            m_edtOvertimeWork->setText(PLResource::workStringValueWithWork(r->overtimeWork(), project, r));
            m_cbOverallocated->setCheckState(r->overAllocated() ? Qt::Checked : Qt::Unchecked);
        } else {
            m_edtOvertimeWork->clear();
        }
    }
    m_edtCost->setText(currency.stringFromNumber(r->cost()));

    // The style menu depends on the project's current view configuration; with none there is
    // nothing to offer and the box is emptied.
    if (PLContentViewDisplayConfig* config = project->currentConfig())
        PLEntryStyleMenus::updateStylePopUpButton(m_pbEntryStyle, *config, { r }, PLEntryStyleMenuVariant::EntryPopUp);
    else
        m_pbEntryStyle->clear();
    // Cleared after all fields are filled, so that no mark from before or during the filling
    // passes for typing by the user.
    m_didChangeFlags = 0;
    m_btnCostRateTable->setEnabled((work || cost) && !r->budget());
    m_filling = false;
}

double PLResourcePropsViewController::floatValueForRate(const QString& text) const
{
    return PLResourceInspectorValues::floatValueForRate(text, m_curResource ? m_curResource->project() : nullptr);
}

// Writing

void PLResourcePropsViewController::setValue(const QVariant& value, const QString& column)
{
    // The common way to the resource for fields, steppers, calendar, accrual and budget. The entry
    // style goes through setCustomStyleName, and the two sheets receive the resource itself.
    if (m_curResource)
        m_curResource->setValue(value, column, true, true, nullptr);
}

QString PLResourcePropsViewController::columnOfField(const QLineEdit* field) const
{
    // Fields are told apart by pointer. An unknown one gives an empty column, which isValidValue
    // takes as nothing to check.
    if (field == m_edtName)
        return QStringLiteral("PLResourceName");
    if (field == m_edtMaterialLabel)
        return QStringLiteral("PLResourceMaterialLabel");
    if (field == m_edtMaxUnits)
        return QStringLiteral("PLResourceMaxUnits");
    if (field == m_edtStandardRate)
        return QStringLiteral("PLResourceStandardRate");
    if (field == m_edtOvertimeRate)
        return QStringLiteral("PLResourceOvertimeRate");
    if (field == m_edtCostPerUse)
        return QStringLiteral("PLResourceCostPerUse");
    return QString();
}

// Must pair each field with one separate bit, as the marks of several fields can be set in
// m_didChangeFlags together. An unknown field gives 0, which onTextFieldChanged treats as
// unmarked.
uint32_t PLResourcePropsViewController::flagOfField(const QLineEdit* field) const
{
    if (field == m_edtName)
        return Name;
    if (field == m_edtMaterialLabel)
        return MaterialLabel;
    if (field == m_edtMaxUnits)
        return MaxUnits;
    if (field == m_edtStandardRate)
        return StandardRate;
    if (field == m_edtOvertimeRate)
        return OvertimeRate;
    if (field == m_edtCostPerUse)
        return CostPerUse;
    return 0;
}

QVariant PLResourcePropsViewController::valueOfField(const QLineEdit* field, const QString& text) const
{
    const PLProject* project = m_curResource ? m_curResource->project() : nullptr;
    // Yields a fraction. A text read by the percent formatter is already one; a plain number that
    // only the decimal formatter reads is divided by 100, so 150 becomes 1.5. Empty or unreadable
    // text gives an invalid QVariant, left for the resource to judge.
    if (field == m_edtMaxUnits) {
        if (text.trimmed().isEmpty())
            return {};
        if (const std::optional<double> fraction = PLNumberFormatter::percentFormatter().numberFromString(text))
            return *fraction;
        if (const std::optional<double> number = PLNumberFormatter::decimalFormatter().numberFromString(text))
            return *number / 100.0;
        return {};
    }
    // Tries the project's currency format first, then a plain number, so the amount may be typed
    // without a currency sign. Without a project only the plain form is tried.
    if (field == m_edtCostPerUse) {
        if (const std::optional<double> number
            = project ? project->sharedCurrencyFormatter().numberFromString(text) : std::nullopt)
            return *number;
        if (const std::optional<double> plain = PLNumberFormatter::decimalFormatter().numberFromString(text))
            return *plain;
        return {};
    }
    // Names, labels and rates go on as typed. For rates, isValidValue parses the text for its
    // check alone, and setValue still receives the text with any unit in it.
    return text;
}

bool PLResourcePropsViewController::isValidValue(const QVariant& value, QWidget* control)
{
    auto* field = qobject_cast<QLineEdit*>(control);
    const QString column = field ? columnOfField(field) : QString();
    if (!m_curResource || column.isEmpty())
        return true;
    QVariant checked = value;
    // The resource is asked about the number, not the text, so the rate is parsed first. An empty
    // rate is checked as an invalid QVariant rather than parsed.
    if (field == m_edtStandardRate || field == m_edtOvertimeRate) {
        const QString text = value.toString();
        if (text.isEmpty()) {
            checked = QVariant();
        } else {
            const PLProject* project = m_curResource->project();
            // The project's default rate format is the starting value handed to the parser by
            // address. What it holds afterwards is not used here, since this is only a check.
            PLRateFormat format = rateFormatFromStored(project ? project->standardRateFormat() : 2);
            checked = PLResource::rateFromStringValue(text, &format, m_curResource->type(), project);
        }
    }
    QString message;
    if (m_curResource->isValidValue(checked, column, &message)) {
        PLValidatingField::accept();
        return true;
    }
    PLValidatingField::refuse(control, message);
    return false;
}

bool PLResourcePropsViewController::textShouldEndEditing(QLineEdit* field, const QString& text)
{
    // Uses the same conversion as onTextFieldChanged, so the value checked on leaving the field
    // comes from the same rules as the value written.
    return isValidValue(valueOfField(field, text), field);
}

void PLResourcePropsViewController::onTextFieldChanged(QLineEdit* field)
{
    const uint32_t flag = flagOfField(field);
    if (m_filling || !(m_didChangeFlags & flag))
        return;
    // The mark goes before the write. Should the action come a second time for the same text, or a
    // notification refill the controls during setValue, the text is not written again.
    m_didChangeFlags &= ~flag;
    setValue(valueOfField(field, field->text()), columnOfField(field));
}

void PLResourcePropsViewController::onStepperMaxUnitsClicked()
{
    // Turns the percentage back into the fraction the resource stores: 160 becomes 1.6.
    setValue(m_stMaxUnits->value() / 100.0, QStringLiteral("PLResourceMaxUnits"));
}

void PLResourcePropsViewController::onStepperStandardRateClicked()
{
    setValue(m_stStandardRate->value(), QStringLiteral("PLResourceStandardRate"));
}

void PLResourcePropsViewController::onStepperOvertimeRateClicked()
{
    setValue(m_stOvertimeRate->value(), QStringLiteral("PLResourceOvertimeRate"));
}

void PLResourcePropsViewController::onStepperCostPerUseClicked()
{
    setValue(m_stCostPerUse->value(), QStringLiteral("PLResourceCostPerUse"));
}

void PLResourcePropsViewController::onCalendarChanged()
{
    // The item's tag is the calendar's place in the project's whole list.
    const QVariant tag = m_pbCalendar->currentData(kResourcePropsTagRole);
    // Rows without a usable tag, or with a negative one, are ignored, so only a real place in the
    // list reaches the resource.
    if (m_pbCalendar->currentIndex() >= 0 && tag.isValid() && tag.toLongLong() >= 0)
        setValue(tag.toLongLong(), QStringLiteral("PLResourceCalendar"));
}

void PLResourcePropsViewController::onCostAccrualChanged()
{
    if (m_pbCostAccrual->currentIndex() >= 0)
        setValue(qlonglong(m_pbCostAccrual->currentIndex()), QStringLiteral("PLResourceAccrueAt"));
}

void PLResourcePropsViewController::onBudgetChanged()
{
    setValue(m_cbBudget->isChecked(), QStringLiteral("PLResourceBudget"));
}

void PLResourcePropsViewController::onEntryStyleChanged()
{
    PLProject* project = m_curResource ? m_curResource->project() : nullptr;
    if (!project)
        return;
    // The automatic item and "Edit" both take the resource back to the view's automatic style.
    const bool edit = m_pbEntryStyle->currentData(PLEntryStyleMenus::TagRole).toInt() == PLEntryStyleMenus::EditTag;
    // The style's name is in the default user role and its tag in TagRole. For the "Edit" item the
    // name is left empty, whatever the item holds.
    const QString name = edit ? QString() : m_pbEntryStyle->currentData().toString();
    // The style belongs to a pair of resource and view, hence the current view's name; it is not a
    // column, so setValue is not used.
    m_curResource->setCustomStyleName(name, project->currentViewName(), true, true);
}

void PLResourcePropsViewController::onBtnEditWorkingTimeCkicked()
{
    // m_currentView is a QPointer and turns null if the view is destroyed; the sheet is then run
    // with a null window.
    if (m_curResource)
        PLResourceCalendarSheet::run(m_curResource.get(), m_currentView ? m_currentView->window() : nullptr);
}

void PLResourcePropsViewController::onCostRateTableClicked()
{
    if (m_curResource)
        PLCostRateTableSheetController::runModalSheetWithResource(
            m_curResource.get(), m_currentView ? m_currentView->window() : nullptr);
}

// Closing

void PLResourcePropsViewController::hidePopover()
{
    // Closes without first asking the fields to end their editing. The flag makes
    // popoverShouldClose agree at once, and it must be set before close is called.
    m_closeing = true;
    stopObserving();
    if (m_popover->isShown())
        m_popover->close();
    m_closeing = false;
}

void PLResourcePropsViewController::onBtnDoneClicked()
{
    // Set before the editing ends, so a change notification caused by the last field's write does
    // not refill the controls of a popover about to close. On a refusal it is reset, and the
    // popover stays open and observed.
    m_closeing = true;
    if (!endPopoverEditing()) {
        m_closeing = false;
        return;
    }
    stopObserving();
    PLErrorPopover::sharedPopover()->closePopover();
    m_popover->close();
    m_closeing = false;
}

// The flag is tested first, so a close begun by the controller does not end the editing again;
// another close has to get past the fields, and a refusal is answered with a beep.
bool PLResourcePropsViewController::popoverShouldClose(PLPopover*)
{
    // The controller's own closing (hidePopover, Done after its check, a scheduling question) is never refused.
    if (m_closeing || endPopoverEditing())
        return true;
    QApplication::beep();
    return false;
}

// The cleanup shared by the ways of closing. Releasing the resource here may destroy it if this
// was the last owner; from then on currentResource gives null and the edit handlers do nothing
// until the next showing.
void PLResourcePropsViewController::popoverDidClose(PLPopover*)
{
    stopObserving();
    PLErrorPopover::sharedPopover()->closePopover();
    m_currentView = nullptr;
    m_curResource.reset();
    m_closeing = false;
}

void PLResourcePropsViewController::onWillShowShedulingMessage()
{
    if (!m_popover->isShown())
        return;
    // The question's sheet cannot show under the popover: it closes whatever its fields hold.
    m_closeing = true;
    stopObserving();
    // Unfinished texts are dropped before the close, so that none is left to be checked or written
    // while the question is being put.
    for (QLineEdit* field :
        { m_edtName, m_edtMaterialLabel, m_edtMaxUnits, m_edtStandardRate, m_edtOvertimeRate, m_edtCostPerUse }) {
        if (PLValidatingField* helper = PLValidatingField::of(field))
            helper->discardEditing();
    }
    m_popover->close();
    m_closeing = false;
}

void PLResourcePropsViewController::onResourceDidChange()
{
    // Notifications that arrive during closing are ignored, because popoverVisible is already
    // false by then.
    if (popoverVisible())
        initControls();
}
