/*
 * Shows and edits the selected resources on one inspector page. A refresh in updateData collects
 * the selection, merges it into m_values, fills the controls from that and then enables them by
 * rules computed from the same values. Edits go the other way: each control ends in setValue,
 * which hands the value, a column name and the whole selection to PLInspectorEditPath. Text fields
 * pass through a check first and are written only while their bit in m_didChangeFlags is set.
 * Observers exist only between viewDidShow and viewWillHide.
 */
#include "inspectors/ui/PLResourceInspectorController.h"

#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLCostRateTableSheetController.h"
#include "inspectors/PLInspectorCustomFields.h"
#include "inspectors/PLInspectorEditPath.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "inspectors/ui/PLInspectorCustomFieldsView.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
#include "inspectors/ui/PLInspectorRowView.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "inspectors/ui/PLResourceCalendarSheet.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/ui/PLEntryStyleMenus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString resourcePageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

QString resourcePageMultipleText()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple"));
}

// Popup items carry their value as a tag under this role, so the code never depends on an item's
// position or title.
constexpr int kResourcePageTagRole = Qt::UserRole + 1;
// Marks the "Multiple" item; no real item may use this tag, or writePopup would ignore the choice.
constexpr int64_t kResourcePageMixedTag = -1;

// Qt makes the first item current when it is added to an empty popup, so the right selection has
// to be set afterwards with showResourcePopupValue.
void fillResourcePopup(QComboBox* popup, const QList<PLInspectorPopupItem>& items)
{
    const QSignalBlocker blocker(popup);
    popup->clear();
    for (const auto& item : items) {
        popup->addItem(item.title);
        popup->setItemData(popup->count() - 1, qlonglong(item.tag), kResourcePageTagRole);
    }
}

// Looking at item 0 is enough, because showResourcePopupValue inserts the mixed item there and
// nowhere else.
bool hasMixedResourceItem(const QComboBox* popup)
{
    return popup->count() > 0 && popup->itemData(0, kResourcePageTagRole).toLongLong() == kResourcePageMixedTag;
}

/// Selects the item of the tag, or inserts and selects the mixed item when there is no shared value.
void showResourcePopupValue(QComboBox* popup, const std::optional<int64_t>& tag)
{
    const QSignalBlocker blocker(popup);
    if (!tag) {
        // Nothing here looks for an earlier mixed item, so removeMixedItems has to run before each
        // refill.
        popup->insertItem(0, resourcePageMultipleText());
        popup->setItemData(0, qlonglong(kResourcePageMixedTag), kResourcePageTagRole);
        popup->setCurrentIndex(0);
        return;
    }
    // A tag that is not in the list gives index −1, which leaves the popup without a selection.
    popup->setCurrentIndex(popup->findData(qlonglong(*tag), kResourcePageTagRole));
}

// No value means that the resources differ: the field stays empty and the placeholder says so. An
// empty string is a shared value and clears the placeholder too, which is what clearData uses.
void showResourceText(QLineEdit* field, const std::optional<QString>& text)
{
    field->setText(text.value_or(QString()));
    field->setPlaceholderText(text ? QString() : resourcePageMultipleText());
    if (PLValidatingField* helper = PLValidatingField::of(field))
        helper->discardEditing();
}

} // namespace

// The controls must exist before initView, which sets their titles and the tab order.
PLResourceInspectorController::PLResourceInspectorController(QWidget* parent)
    : PLInspectorChildViewController(parent)
{
    buildControls();
    initView();
}

PLResourceInspectorController::~PLResourceInspectorController() = default;

// Creates the rows of both sections, the custom fields section and the table of text fields, and
// connects the controls last.
void PLResourceInspectorController::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createNavigationBar());
    const auto popup = [this] {
        auto* box = new QComboBox(this);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return box;
    };
    const auto stepper = [this](double maximum, double increment) {
        auto* control = new PLInspectorStepper(this);
        control->setRange(0, maximum);
        control->setIncrement(increment);
        return control;
    };
    // Adds one row with its controls in order; a null caption gives a row without caption text, as
    // for the check box and the working-time button.
    const auto fieldRow
        = [](PLInspectorOutlineView* rows, const char* caption, std::initializer_list<QWidget*> controls) {
              auto* row = rows->addFieldRow(caption ? resourcePageText(caption) : QString());
              bool first = true;
              for (QWidget* control : controls) {
                  row->dataView()->addControl(control, first ? 1 : 0);
                  first = false;
              }
              return row;
          };

    auto* general = new PLInspectorOutlineView(this);
    m_edtResourceName = new QLineEdit(this);
    fieldRow(general, "ResourceName", { m_edtResourceName });
    m_pbResourceType = popup();
    fieldRow(general, "ResourceType", { m_pbResourceType });
    m_cbBudget = new QCheckBox(this);
    fieldRow(general, nullptr, { m_cbBudget });
    m_edtMateriallabel = new QLineEdit(this);
    fieldRow(general, "ResourceMaterialLabel", { m_edtMateriallabel });
    m_edtMaxUnits = new QLineEdit(this);
    // This stepper counts in percent while the model holds a fraction: 150 here is 1.5 there, and
    // one step of 10 is 0.1.
    m_stMaxUnits = stepper(1e6, 10);
    fieldRow(general, "ResourceMaxUnits", { m_edtMaxUnits, m_stMaxUnits });
    m_pbCalendar = popup();
    fieldRow(general, "ResourceCalendar", { m_pbCalendar });
    m_btnEditWorkingTime = new QPushButton(this);
    fieldRow(general, nullptr, { m_btnEditWorkingTime });
    m_edtStandardRate = new QLineEdit(this);
    m_stStandardRate = stepper(1e12, 1);
    fieldRow(general, "ResourceStandardRate", { m_edtStandardRate, m_stStandardRate });
    m_edtOvertimeRate = new QLineEdit(this);
    m_stOvertimeRate = stepper(1e12, 1);
    fieldRow(general, "ResourceOvertimeRate", { m_edtOvertimeRate, m_stOvertimeRate });
    m_edtCostPerUse = new QLineEdit(this);
    m_stCostPerUse = stepper(1e12, 1);
    fieldRow(general, "ResourceCostPerUse", { m_edtCostPerUse, m_stCostPerUse });
    m_pbCostAccrual = popup();
    fieldRow(general, "ResourceCostAccrual", { m_pbCostAccrual });
    m_btnCostRateTable = new QPushButton(this);
    fieldRow(general, "ResourceCostRateTable", { m_btnCostRateTable });
    createEntryStyleControls(this);
    // The row below has its own caption, so the label created with the popup is hidden.
    entryStyleLabel()->hide();
    fieldRow(general, "EntryStyle", { entryStylePopup() });
    m_btnNotesEdit = new QPushButton(this);
    auto* notesRow = fieldRow(general, "PLEntryNotesLabel", { m_btnNotesEdit });
    notesRow->dataView()->controlsLayout()->addStretch(1);

    auto* extras = new PLInspectorOutlineView(this);
    // The order of these captions is shared by contactColumns below, by the contacts array in
    // showValues and by the index test in applyEnabling. A field added or moved here has to be
    // added or moved in all of them.
    for (const char* caption : { "ResourceInitials", "ResourceCode", "ResourceEmail", "ResourcePhone", "ResourceState",
             "ResourceCountry", "ResourceZip", "ResourceCity", "ResourceStreet" }) {
        auto* field = new QLineEdit(this);
        m_contactFields.append(field);
        fieldRow(extras, caption, { field });
    }

    m_sectionRows[0] = general;
    m_sectionRows[1] = extras;
    const std::pair<const char*, const char*> sections[] = { { "GroupResourceGeneral", "PLResourceGeneralExpanded" },
        { "GroupResourceExtras", "PLResourceExtrasExpanded" } };
    for (int i = 0; i < 2; ++i) {
        auto* section = new PLCollapseableHeaderViewController(m_sectionRows[i], nullptr, this);
        section->setTitle(resourcePageText(sections[i].first));
        section->setUserDefaultsKey(QString::fromLatin1(sections[i].second));
        m_sectionRows[i]->adjustSize();
        // The container height is taken from the rows' size hint, so all rows of a section have to
        // be added before this loop.
        section->setContainerHeight(m_sectionRows[i]->sizeHint().height() + 8);
        m_sections[i] = section;
        layout->addWidget(section->view());
    }
    // Custom fields: the rows follow the fields the document uses.
    m_customFieldsSection = PLInspectorCustomFieldsView::createSection(
        this, resourcePageText("GroupCustomFields"), QStringLiteral("PLResourceCustomFieldsExpanded"),
        [this](const QVariant& value, const QString& column) { setValue(value, column); }, [this] { initLabelWidth(); },
        [this] { return keyLoop(); }, &m_customFields);
    layout->addWidget(m_customFieldsSection->view());
    layout->addStretch(1);

    // Ties each field to its typing bit and its model column. The checks, the writes and the
    // clearing all work from this table, so a text field missing here would be neither checked nor
    // written.
    m_textFields = {
        { m_edtResourceName, ResName, "PLResourceName" },
        { m_edtMateriallabel, ResMaterialLabel, "PLResourceMaterialLabel" },
        { m_edtMaxUnits, ResMaxUnits, "PLResourceMaxUnits" },
        { m_edtStandardRate, ResStandardRate, "PLResourceStandardRate" },
        { m_edtOvertimeRate, ResOvertimeRate, "PLResourceOvertimeRate" },
        { m_edtCostPerUse, ResCostPerUse, "PLResourceCostPerUse" },
    };
    const char* contactColumns[]
        = { "PLResourceInitials", "PLResourceCode", "PLResourceEmailAddress", "PLResourcePhone", "PLResourceState",
              "PLResourceCountry", "PLResourceZip", "PLResourceCity", "PLResourceStreet" };
    // The bit of a contact field is ResInitials shifted by its index, so the phone field at index
    // 3 gets ResInitials << 3. These nine bits must stay clear of the six used above, or typing in
    // one field would mark another as changed.
    for (qsizetype i = 0; i < m_contactFields.size(); ++i)
        m_textFields.append({ m_contactFields.at(i), uint32_t(ResInitials) << i, contactColumns[i] });
    // Has to come after the table is complete, since it attaches the helpers by walking it.
    connectControls();
}

// Gives every text field its three hooks, which mark typing, check the text and write it, and
// routes the other controls to their handlers.
void PLResourceInspectorController::connectControls()
{
    for (const TextField& text : std::as_const(m_textFields)) {
        // The field and the flag are copied into locals so that the lambdas can hold them by value
        // instead of a reference to the table entry.
        QLineEdit* field = text.field;
        const uint32_t flag = text.flag;
        PLValidatingField* helper = PLValidatingField::attach(field);
        helper->setTypingMark([this, flag] { m_didChangeFlags |= flag; });
        helper->setTextShouldEndEditing(
            [this, field](const QString& typed) { return textShouldEndEditing(field, typed); });
        helper->setAction([this, field] { onTextFieldChanged(field); });
    }
    m_stMaxUnits->setAction([this] { onStepperMaxUnitsClicked(); });
    m_stStandardRate->setAction([this] { onStepperStandardRateClicked(); });
    m_stOvertimeRate->setAction([this] { onStepperOvertimeRateClicked(); });
    m_stCostPerUse->setAction([this] { onStepperCostPerUseClicked(); });
    // The activated signal comes only from the user's choice, so filling a popup or changing its
    // index in a refresh does not write to the project.
    connect(m_pbResourceType, &QComboBox::activated, this, [this] { onResourceTypeChanged(); });
    connect(m_pbCalendar, &QComboBox::activated, this, [this] { onCalendarChanged(); });
    connect(m_pbCostAccrual, &QComboBox::activated, this, [this] { onCostAccrualChanged(); });
    // The clicked signal is not sent by setCheckState, so showing a value does not write it back.
    connect(m_cbBudget, &QCheckBox::clicked, this, [this] { onBudgetChanged(); });
    connect(m_btnEditWorkingTime, &QPushButton::clicked, this, [this] { onBtnEditWorkingTimeClicked(); });
    connect(m_btnCostRateTable, &QPushButton::clicked, this, [this] { onCostRateTableBtnClicked(); });
    connect(m_btnNotesEdit, &QPushButton::clicked, this, [this] { onButtonEditNotesClicked(); });
}

// Sets the texts and the fixed popup lists; the calendar list is left out because it depends on
// the document and is filled by updateCalendars.
void PLResourceInspectorController::initView()
{
    PLInspectorChildViewController::initView();
    setTitle(resourcePageText("ResourceInspectorTitle"));
    m_btnEditWorkingTime->setText(resourcePageText("ResourceEditWorkingTimes"));
    m_cbBudget->setText(resourcePageText("ResourceBudget"));
    m_btnCostRateTable->setText(resourcePageText("ResourceCostRateTableAdd"));
    m_btnNotesEdit->setText(resourcePageText("PLEntryNotesEditButtonTitle"));
    fillResourcePopup(m_pbResourceType, PLResourceInspectorValues::typeItems());
    fillResourcePopup(m_pbCostAccrual, PLResourceInspectorValues::accrualItems());
    // Each control is chained to the one before it, which makes the tab order follow keyLoop.
    const QList<QWidget*> loop = keyLoop();
    for (qsizetype i = 1; i < loop.size(); ++i)
        QWidget::setTabOrder(loop.at(i - 1), loop.at(i));
    for (auto* section : m_sections)
        section->restoreFromUserDefaults();
    m_customFieldsSection->restoreFromUserDefaults();
    initLabelWidth();
    setInitialFirstResponder(m_edtResourceName);
}

// Besides the tab order this list tells updateData which controls to enable again. The steppers
// are not in it and are handled separately there.
QList<QWidget*> PLResourceInspectorController::keyLoop() const
{
    QList<QWidget*> loop { m_edtResourceName, m_pbResourceType, m_cbBudget, m_edtMateriallabel, m_edtMaxUnits,
        m_pbCalendar, m_btnEditWorkingTime, m_edtStandardRate, m_edtOvertimeRate, m_edtCostPerUse, m_pbCostAccrual,
        m_btnCostRateTable, entryStylePopup(), m_btnNotesEdit };
    loop.append(QList<QWidget*>(m_contactFields.begin(), m_contactFields.end()));
    return loop;
}

QWidget* PLResourceInspectorController::initialFirstResponder() const
{
    return m_edtResourceName;
}

// Both sections are aligned together so that their fields start at the same place; the custom
// field rows join in once that view exists.
void PLResourceInspectorController::initLabelWidth()
{
    PLInspectorOutlineView::alignLabelWidths(
        { m_sectionRows[0], m_sectionRows[1] }, 140, m_customFields ? m_customFields->rows() : nullptr);
}

// The base class takes the document first, because the calendar list is read from its project.
void PLResourceInspectorController::setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window)
{
    PLInspectorChildViewController::setDocument(document, window);
    updateCalendars();
}

void PLResourceInspectorController::viewDidShow()
{
    PLInspectorChildViewController::viewDidShow();
    // Old observers are dropped first, so that showing the page twice does not refresh it twice
    // for one change.
    observers().clear();
    if (!document())
        return;
    auto& center = PLNotificationCenter::defaultCenter();
    const void* object = documentObject();
    // A recalculation posts in bursts: one refresh per event-loop turn.
    const auto refresh = [this](const PLNotification&) { scheduleOnce(0, [this] { updateData(); }); };
    for (const QString& name : { PLResourceDidChange, PLEntryStyleDidChange, PLColumnsDidChange })
        observers().push_back(center.observe(name, object, refresh));
    // The popup is rebuilt at once, which loses its selection; the scheduled refresh then selects
    // the calendar of the resources again.
    observers().push_back(center.observe(CalendarsDidChange, object, [this](const PLNotification&) {
        updateCalendars();
        scheduleOnce(0, [this] { updateData(); });
    }));
}

// Observers and scheduled refreshes go before the page is cleared, so that no late refresh fills
// it again while it is hidden.
void PLResourceInspectorController::viewWillHide()
{
    PLInspectorChildViewController::viewWillHide();
    observers().clear();
    cancelScheduled();
    clearData();
    m_currentResource = nullptr;
}

// Rebuilds the whole list, which also removes a mixed item; the caller has to see to the
// selection.
void PLResourceInspectorController::updateCalendars()
{
    fillResourcePopup(m_pbCalendar, PLResourceInspectorValues::calendarItems(project()));
}

// Takes the "Multiple" items out again, so that a popup with a shared value offers real values
// only.
void PLResourceInspectorController::removeMixedItems()
{
    for (QComboBox* popup : { m_pbResourceType, m_pbCalendar, m_pbCostAccrual }) {
        if (hasMixedResourceItem(popup)) {
            const QSignalBlocker blocker(popup);
            popup->removeItem(0);
        }
    }
}

// Refreshes the page from the selection. The order matters: the mixed items go first, then the
// values are merged and shown, then the enabling is computed from them, and the typing marks are
// cleared last.
void PLResourceInspectorController::updateData()
{
    // Everything starts enabled, and applyEnabling takes back what the merged values do not allow.
    for (QWidget* control : keyLoop())
        control->setEnabled(true);
    for (PLInspectorStepper* stepper : { m_stMaxUnits, m_stStandardRate, m_stOvertimeRate, m_stCostPerUse })
        stepper->setEnabled(true);
    PLProject* project = this->project();
    PLInspectorWindowInterface* window = windowInterface();
    if (!project || !window || m_selectedEntries.isEmpty())
        return;
    // The first selected entry decides: if it is not a resource, no values are read or shown.
    if (!dynamic_cast<PLResource*>(window->entryAtIndex(m_selectedEntries.firstIndex())))
        return;
    QList<const PLResource*> resources;
    resources.reserve(qsizetype(m_selectedEntries.count()));
    for (const auto& range : m_selectedEntries.ranges()) {
        // A range includes its start and excludes its end: location 4 with length 3 visits the
        // rows 4, 5 and 6. Entries that are not resources are skipped.
        for (uint64_t row = range.location; row < range.location + range.length; ++row) {
            if (const auto* resource = dynamic_cast<const PLResource*>(window->entryAtIndex(row)))
                resources.append(resource);
        }
    }
    removeMixedItems();
    const bool single = m_selectedEntries.count() == 1;
    // Set only for a single selection. The working-time and cost rate sheets need one resource,
    // and isValidValue uses it to choose between the check of that resource and the general one.
    m_currentResource = single ? const_cast<PLResource*>(resources.first()) : nullptr;
    m_btnCostRateTable->setText(single ? resourcePageText("ResourceCostRateTableEdit") : resourcePageMultipleText());
    m_values = PLResourceInspectorValues::merge(resources, *project);
    // The count is that of the selected rows, not of the merged resources: with three rows of
    // which one is no resource, two are merged and the count is 3.
    m_values.count = qsizetype(m_selectedEntries.count());
    showValues();
    m_customFields->showEntries(
        project, PLEntryType::Resource, QList<const PLEntry*>(resources.cbegin(), resources.cend()));
    applyEnabling();
    // The fields now show model values, so earlier typing must not be written any more.
    m_didChangeFlags = 0;
    PLInspectorChildViewController::updateData();
}

// Fills the controls from m_values and writes nothing. It uses the project without a test, so it
// may run only after updateData has found one.
void PLResourceInspectorController::showValues()
{
    const PLResourceSelectionValues& v = m_values;
    PLProject* project = this->project();
    showResourceText(m_edtResourceName, v.name);
    showResourcePopupValue(m_pbResourceType, v.type ? std::optional<int64_t>(int64_t(*v.type)) : std::nullopt);
    {
        const QSignalBlocker blocker(m_cbBudget);
        // The third state is offered only while the resources differ. Qt steps such a box from
        // partially checked to checked, so the first click on a mixed box sets the budget flag for
        // all of them.
        m_cbBudget->setTristate(!v.budget);
        m_cbBudget->setCheckState(!v.budget ? Qt::PartiallyChecked : (*v.budget ? Qt::Checked : Qt::Unchecked));
    }
    showResourceText(m_edtMateriallabel, v.materialLabel);

    const PLNumberFormatter percent = PLNumberFormatter::percentFormatter();
    // An empty type is not equal to Work, so resources of different types take the other branch as
    // well: the field is empty, without the "Multiple" placeholder, and the stepper stands at 0.
    if (v.type == PLResourceType::Work) {
        showResourceText(
            m_edtMaxUnits, v.maxUnits ? std::optional<QString>(percent.stringFromNumber(*v.maxUnits)) : std::nullopt);
        // The fraction becomes a percentage, 0.5 giving 50; with differing values the stepper
        // starts from 100.
        m_stMaxUnits->setValue(v.maxUnits ? *v.maxUnits * 100.0 : 100.0);
    } else {
        showResourceText(m_edtMaxUnits, QString());
        m_stMaxUnits->setValue(0);
    }
    showResourcePopupValue(m_pbCalendar, v.calendarIndex);

    showResourceText(m_edtStandardRate, v.standardRateText);
    showResourceText(m_edtOvertimeRate, v.overtimeRateText);
    // A rate is kept as text, so the stepper needs it turned into a number; differing rates start
    // it at 0.
    m_stStandardRate->setValue(
        v.standardRateText ? PLResourceInspectorValues::floatValueForRate(*v.standardRateText, project) : 0);
    m_stOvertimeRate->setValue(
        v.overtimeRateText ? PLResourceInspectorValues::floatValueForRate(*v.overtimeRateText, project) : 0);
    const PLNumberFormatter& currency = project->sharedCurrencyFormatter();
    showResourceText(m_edtCostPerUse,
        v.costPerUse ? std::optional<QString>(currency.stringFromNumber(*v.costPerUse)) : std::nullopt);
    m_stCostPerUse->setValue(v.costPerUse.value_or(0));
    showResourcePopupValue(m_pbCostAccrual, v.accrualIndex ? std::optional<int64_t>(*v.accrualIndex) : std::nullopt);

    // Must stand in the order in which the contact fields were created, since the loop pairs them
    // by index.
    const std::optional<QString>* contacts[]
        = { &v.initials, &v.code, &v.email, &v.phone, &v.state, &v.country, &v.zip, &v.city, &v.street };
    for (qsizetype i = 0; i < m_contactFields.size(); ++i)
        showResourceText(m_contactFields.at(i), *contacts[i]);

    PLContentViewDisplayConfig* config = project->currentConfig();
    if (config) {
        QList<const PLEntry*> entries;
        for (const auto& entry : entriesOfSelection())
            entries.append(entry.get());
        PLEntryStyleMenus::updateStylePopUpButton(
            entryStylePopup(), *config, entries, PLEntryStyleMenuVariant::SelectionPopUp);
    } else {
        // Without a configuration there are no styles to list. The popup stays disabled because
        // applyEnabling does not touch it; the next refresh enables it again before coming back
        // here.
        entryStylePopup()->clear();
        entryStylePopup()->setEnabled(false);
    }
}

// Computes the rules from m_values, so it has to follow the merge. The result is kept in
// m_enabling, which the button handlers test again before they open a sheet.
void PLResourceInspectorController::applyEnabling()
{
    m_enabling = PLResourceInspectorValues::enabling(m_values, PLResourceCalendarSheet::isAvailable());
    const PLResourceInspectorEnabling& on = m_enabling;
    m_edtResourceName->setEnabled(on.name);
    m_pbResourceType->setEnabled(on.typeAndBudget);
    m_cbBudget->setEnabled(on.typeAndBudget);
    m_edtMateriallabel->setEnabled(on.materialLabel);
    m_edtMaxUnits->setEnabled(on.maxUnits);
    m_stMaxUnits->setEnabled(on.maxUnits);
    m_pbCalendar->setEnabled(on.calendar);
    m_btnEditWorkingTime->setEnabled(on.workingTime);
    // The casts give the braced list one common element type, since it mixes fields and steppers.
    for (QWidget* control : { static_cast<QWidget*>(m_edtStandardRate), static_cast<QWidget*>(m_stStandardRate),
             static_cast<QWidget*>(m_edtCostPerUse), static_cast<QWidget*>(m_stCostPerUse) })
        control->setEnabled(on.standardRateAndCostPerUse);
    m_edtOvertimeRate->setEnabled(on.overtimeRate);
    m_stOvertimeRate->setEnabled(on.overtimeRate);
    m_pbCostAccrual->setEnabled(on.accrual);
    m_btnCostRateTable->setEnabled(on.costRateTable);
    // The first two contact fields, initials and code, follow a rule of their own; the other seven
    // share one.
    for (qsizetype i = 0; i < m_contactFields.size(); ++i)
        m_contactFields.at(i)->setEnabled(i < 2 ? on.initialsAndCode : on.contact);
}

// Empties the page and forgets the selection, so a write started afterwards has no selected rows
// to work on.
void PLResourceInspectorController::clearData()
{
    m_currentResource = nullptr;
    m_selectedEntries.clear();
    for (const TextField& text : std::as_const(m_textFields))
        showResourceText(text.field, QString());
    removeMixedItems();
    for (QComboBox* popup : { m_pbResourceType, m_pbCalendar, m_pbCostAccrual }) {
        const QSignalBlocker blocker(popup);
        // Removing the mixed item leaves a real item current, so the selection is taken away
        // explicitly.
        popup->setCurrentIndex(-1);
    }
    m_didChangeFlags = 0;
    PLInspectorChildViewController::clearData();
}

// Writing

void PLResourceInspectorController::setValue(const QVariant& value, const QString& column)
{
    // The common end of all edits on this page, including those of the custom fields. The value
    // goes to every selected entry, not just to m_currentResource.
    PLProject* project = this->project();
    if (!project)
        return;
    PLInspectorEditPath::Request request;
    request.project = project;
    request.entries = entriesOfSelection();
    request.entryType = PLEntryType::Resource;
    request.value = value;
    request.column = column;
    request.singleRow = m_selectedEntries.count() == 1;
    // The callback travels with the request and may run when the page is already gone, so it holds
    // a guarded pointer rather than the page itself.
    QPointer<PLResourceInspectorController> self(this);
    request.nothingChanged = [self] {
        if (self)
            self->updateData();
    };
    // When the edit path reports that nothing changed, the callback above puts the stored values
    // back into the controls.
    PLInspectorEditPath::apply(std::move(request));
}

// Writes the chosen item's tag as the value, and nothing for the "Multiple" item.
void PLResourceInspectorController::writePopup(QComboBox* popup, const char* column)
{
    const int64_t tag = popup->currentData(kResourcePageTagRole).toLongLong();
    // The index has to be tested as well: with no selection the data is invalid and converts to 0,
    // which would pass for a real tag.
    if (popup->currentIndex() < 0 || tag == kResourcePageMixedTag)
        return;
    setValue(qlonglong(tag), QString::fromLatin1(column));
}

void PLResourceInspectorController::onResourceTypeChanged()
{
    writePopup(m_pbResourceType, "PLResourceType");
}

void PLResourceInspectorController::onCalendarChanged()
{
    // The item's tag is the calendar's place in the project's whole list.
    writePopup(m_pbCalendar, "PLResourceCalendar");
}

void PLResourceInspectorController::onCostAccrualChanged()
{
    writePopup(m_pbCostAccrual, "PLResourceAccrueAt");
}

// Only the checked state counts as true; both other states write false.
void PLResourceInspectorController::onBudgetChanged()
{
    setValue(m_cbBudget->checkState() == Qt::Checked, QStringLiteral("PLResourceBudget"));
}

void PLResourceInspectorController::onStepperMaxUnitsClicked()
{
    // Back from percent to the model's fraction: 150 is written as 1.5.
    setValue(m_stMaxUnits->value() / 100.0, QStringLiteral("PLResourceMaxUnits"));
}

// Writes the plain number, whereas the text field hands over the typed text; the stepper's range
// already keeps it from going below 0.
void PLResourceInspectorController::onStepperStandardRateClicked()
{
    setValue(m_stStandardRate->value(), QStringLiteral("PLResourceStandardRate"));
}

void PLResourceInspectorController::onStepperOvertimeRateClicked()
{
    setValue(m_stOvertimeRate->value(), QStringLiteral("PLResourceOvertimeRate"));
}

void PLResourceInspectorController::onStepperCostPerUseClicked()
{
    setValue(m_stCostPerUse->value(), QStringLiteral("PLResourceCostPerUse"));
}

// The resource is null when several are selected, and the kept rule is tested as well, so the
// sheet opens only for one resource that allows it.
void PLResourceInspectorController::onBtnEditWorkingTimeClicked()
{
    if (m_currentResource && m_enabling.workingTime)
        PLResourceCalendarSheet::run(m_currentResource, window());
}

void PLResourceInspectorController::onCostRateTableBtnClicked()
{
    if (m_currentResource && m_enabling.costRateTable)
        PLCostRateTableSheetController::runModalSheetWithResource(m_currentResource, window());
}

// Unlike the two sheets, the notes editor gets all selected entries, so it needs no single
// resource.
void PLResourceInspectorController::onButtonEditNotesClicked()
{
    PLNotesEditController::sharedController()->showRelativeToRect(
        QRectF(m_btnNotesEdit->rect()), m_btnNotesEdit, project(), entriesOfSelection(), 0);
}

// Typing and checking

const PLResourceInspectorController::TextField* PLResourceInspectorController::textFieldOf(const QObject* control) const
{
    // Compares addresses, so any object may be passed; one that is not a text field of this page
    // gives null.
    for (const TextField& text : m_textFields) {
        if (text.field == control)
            return &text;
    }
    return nullptr;
}

// Turns typed text into the value for the model. Only the maximum units and the cost per use are
// read as numbers here. The check and the write both use this method, so what was accepted is also
// what gets written.
QVariant PLResourceInspectorController::valueOfTextField(QLineEdit* field, const QString& text) const
{
    PLProject* project = this->project();
    if (field == m_edtMaxUnits) {
        if (text.trimmed().isEmpty())
            return {};
        // "50 %" and a plain "50" both mean half.
        if (const std::optional<double> fraction = PLNumberFormatter::percentFormatter().numberFromString(text))
            return *fraction;
        if (const std::optional<double> number = PLNumberFormatter::decimalFormatter().numberFromString(text))
            return *number / 100.0;
        // Text that is no number becomes an invalid value, as blank text does, and it is left to
        // the model's check to accept or refuse it.
        return {};
    }
    if (field == m_edtCostPerUse) {
        // The project's currency format is tried first and a plain decimal second, so an amount
        // may be typed without the currency symbol.
        const std::optional<double> number
            = project ? project->sharedCurrencyFormatter().numberFromString(text) : std::nullopt;
        if (number)
            return *number;
        if (const std::optional<double> plain = PLNumberFormatter::decimalFormatter().numberFromString(text))
            return *plain;
        return {};
    }
    // All other fields, the rates among them, hand over their text as typed.
    return text;
}

// Asks the model whether a column takes the value and reports the answer through
// PLValidatingField. Controls that are not in the text field table pass unchecked.
bool PLResourceInspectorController::isValidValue(const QVariant& value, QWidget* control)
{
    const TextField* text = textFieldOf(control);
    if (!text)
        return true;
    const QString column = QString::fromLatin1(text->column);
    QVariant checked = value;
    // The model judges a rate as the number the text stands for; with several resources any text passes.
    if (control == m_edtStandardRate || control == m_edtOvertimeRate) {
        const QString typed = value.toString();
        if (typed.trimmed().isEmpty()) {
            // A blank rate is checked as an invalid value rather than as 0, so the model can tell
            // the two apart.
            checked = QVariant();
        } else {
            PLProject* project = this->project();
            // Needed as a variable because the parser takes its address; the format is not used
            // after the call. Only the check works on the parsed number, while the write passes
            // the text.
            PLRateFormat format = rateFormatFromStored(project ? project->standardRateFormat() : 2);
            checked = m_currentResource
                ? PLResource::rateFromStringValue(typed, &format, m_currentResource->type(), project)
                : 0.0;
        }
    }
    QString message;
    // One resource is asked itself; for several the class answers from the value, the column and
    // the project alone.
    const bool valid = m_currentResource ? m_currentResource->isValidValue(checked, column, &message)
                                         : PLResource::isValidValue(checked, column, &message, project());
    if (valid) {
        PLValidatingField::accept();
        return true;
    }
    PLValidatingField::refuse(control, message);
    return false;
}

// Runs when an edit is about to end; a false result means that the text was refused.
bool PLResourceInspectorController::textShouldEndEditing(QLineEdit* field, const QString& text)
{
    QString typed = text;
    if (field == m_edtCostPerUse && typed.trimmed().isEmpty()) {
        // An emptied cost per use is a cost of 0, shown as such.
        PLProject* project = this->project();
        typed = project ? project->sharedCurrencyFormatter().stringFromNumber(0) : QStringLiteral("0");
        // The field has to receive the replacement too, because onTextFieldChanged reads the text
        // from it again and would otherwise write the blank.
        field->setText(typed);
    }
    return isValidValue(valueOfTextField(field, typed), field);
}

// Leaving a field that was not typed in writes nothing. This matters when several resources are
// selected, where the empty field would otherwise overwrite their differing values.
void PLResourceInspectorController::onTextFieldChanged(QLineEdit* field)
{
    const TextField* text = textFieldOf(field);
    if (!text || !(m_didChangeFlags & text->flag))
        return;
    // The mark is cleared before the write, so a second action for the same text, for instance one
    // set off by the refresh, finds nothing to do.
    m_didChangeFlags &= ~text->flag;
    setValue(valueOfTextField(field, field->text()), QString::fromLatin1(text->column));
}

// The custom fields are committed first, and a refusal there stops at once; only then does the
// edit in the page's window end. False means that some input was not accepted.
bool PLResourceInspectorController::areEntriesValid()
{
    if (!m_customFields->commitAll())
        return false;
    return endEditing(window());
}
