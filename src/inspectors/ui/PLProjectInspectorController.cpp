/*
 * Shows a project's settings, document information and issues on one scrolling page and writes the
 * user's edits back. updateData copies the project's values into the controls; in the other
 * direction an edit sets its control's bit in m_didChangeFlags, is checked by textShouldEndEditing
 * and is stored by onControlChanged under the key of that control. m_filling keeps values set by
 * code from being taken for the user's. While the page is shown, notifications bring it back to
 * updateData, which also reloads the issues. The issues section is sized again after each reload
 * and whenever a group opens or closes, as its list does not scroll.
 */
#include "inspectors/ui/PLProjectInspectorController.h"

#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLValidatingField.h"
#include "controls/ui/PLWheelGuard.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLCalendar.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
#include "inspectors/ui/PLInspectorRowView.h"
#include "inspectors/ui/PLMessagesItemModel.h"
#include "inspectors/ui/PLMessagesOutlineView.h"
#include "inspectors/ui/PLProjectStatsController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString projectPageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

QString projectPageError(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

// PLNoDate becomes an invalid QVariant, so the marker is never converted to a real date and shown
// as one.
QVariant projectPageDate(PLDateTime date)
{
    return date == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(date));
}

} // namespace

// buildControls must come before initView, which fills the calculation menu and uses the sections
// and rows made there.
PLProjectInspectorController::PLProjectInspectorController(QWidget* parent)
    : PLInspectorChildViewController(parent)
{
    setTitle(projectPageText("ProjectInfoTitle"));
    setTooltip(projectPageText("ProjectInfoTooltip"));
    setImageName(QStringLiteral("Inspector_ProjectInformationTemplate"));
    buildControls();
    initView();
}

// The view and the model both belong to this page and are deleted with its children; parting them
// first means the order of their deletion does not matter.
PLProjectInspectorController::~PLProjectInspectorController()
{
    if (m_messagesView)
        m_messagesView->setModel(nullptr);
}

// Builds from the outside in: the scroll area, its content, then three collapsible sections. Each
// section is made only after its rows are filled, and connectControls comes last because it walks
// over the finished fields.
void PLProjectInspectorController::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scrollView, 1);
    auto* content = new QWidget(m_scrollView);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    // The project
    m_projectRows = new PLInspectorOutlineView(content);
    m_pupCalculationFrom = new QComboBox(content);
    m_projectRows->addFieldRow(projectPageText("CalculationFrom"))->dataView()->addControl(m_pupCalculationFrom, 1);
    // The four project dates carry a time of day, so their pickers are made alike here.
    const auto datePicker = [content] {
        auto* picker = new PLDatePicker(content);
        picker->setShowsTime(true);
        return picker;
    };
    m_dpStart = datePicker();
    m_projectRows->addFieldRow(projectPageText("Start"))->dataView()->addControl(m_dpStart, 1);
    m_dpFinish = datePicker();
    m_projectRows->addFieldRow(projectPageText("Finish"))->dataView()->addControl(m_dpFinish, 1);
    m_dpCurrentDate = datePicker();
    m_projectRows->addFieldRow(projectPageText("CurrentDate"))->dataView()->addControl(m_dpCurrentDate, 1);
    m_dpStatusDate = datePicker();
    m_projectRows->addFieldRow(projectPageText("StatusDate"))->dataView()->addControl(m_dpStatusDate, 1);
    m_pupCalendar = new QComboBox(content);
    // The menu's width hint then no longer follows the longest calendar name, which could ask for
    // more room than a page without a horizontal scroll bar has.
    m_pupCalendar->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_projectRows->addFieldRow(projectPageText("Calendar"))->dataView()->addControl(m_pupCalendar, 1);
    m_edtCurrencySymbol = new QLineEdit(content);
    m_projectRows->addFieldRow(projectPageText("CurrencySymbol"))->dataView()->addControl(m_edtCurrencySymbol, 1);
    m_edtBudgetCost = new QLineEdit(content);
    m_projectRows->addFieldRow(projectPageText("CostBudget"))->dataView()->addControl(m_edtBudgetCost, 1);
    m_edtBudgetWork = new QLineEdit(content);
    m_projectRows->addFieldRow(projectPageText("WorkBudget"))->dataView()->addControl(m_edtBudgetWork, 1);
    m_btnStatistics = new QPushButton(projectPageText("Show"), content);
    auto* statisticsRow = m_projectRows->addFieldRow(projectPageText("Statistics"));
    statisticsRow->dataView()->addControl(m_btnStatistics);
    statisticsRow->dataView()->controlsLayout()->addStretch(1);
    // The container height is read from the rows' size hint at the moment of the call, so rows
    // added later would not be counted: a hint of 240 gives 248. The index is the place in
    // m_sections that initView and resizeMessagesView use afterwards.
    const auto section = [this, content, contentLayout](int index, const char* titleKey, QWidget* rows) {
        auto* header = new PLCollapseableHeaderViewController(rows, nullptr, this);
        header->setTitle(projectPageText(titleKey));
        rows->adjustSize();
        header->setContainerHeight(rows->sizeHint().height() + 8);
        m_sections[index] = header;
        contentLayout->addWidget(header->view());
        (void)content;
    };
    section(0, "GroupProject", m_projectRows);

    // The document
    m_documentRows = new PLInspectorOutlineView(content);
    const auto textRow = [this, content](const char* captionKey) {
        auto* field = new QLineEdit(content);
        m_documentRows->addFieldRow(projectPageText(captionKey))->dataView()->addControl(field, 1);
        return field;
    };
    m_edtTitle = textRow("Title");
    m_edtSubject = textRow("Subject");
    m_edtKeywords = textRow("Keywords");
    m_edtComments = textRow("Comments");
    m_edtAuthor = textRow("Author");
    m_edtManager = textRow("Manager");
    m_edtCompany = textRow("Company");
    const auto valueRow = [this, content](const char* captionKey) {
        auto* label = new QLabel(content);
        // These values cannot be edited, but can still be selected and copied.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_documentRows->addFieldRow(projectPageText(captionKey))->dataView()->addControl(label, 1);
        return label;
    };
    m_lblCreatedValue = valueRow("Created");
    m_lblLastSavedValue = valueRow("LastSaved");
    m_lblRevisionValue = valueRow("Revison");
    section(1, "GroupDocumentInfo", m_documentRows);

    // The errors and warnings
    // The section's content holds the list with 8 points above and below it.
    auto* messages = new QWidget(content);
    auto* messagesLayout = new QVBoxLayout(messages);
    messagesLayout->setContentsMargins(0, 8, 0, 8);
    m_messagesView = new PLMessagesOutlineView(messages);
    messagesLayout->addWidget(m_messagesView);
    m_messagesModel = new PLMessagesItemModel(this);
    m_messagesView->setModel(m_messagesModel);
    // The height set here is provisional: resizeMessagesView replaces it once the list has been
    // loaded.
    section(2, "Issues", messages);
    contentLayout->addStretch(1);
    m_scrollView->setWidget(content);
    PLWheelGuard::guardControls(content);
    connectControls();
}

void PLProjectInspectorController::initView()
{
    PLInspectorChildViewController::initView();
    m_pupCalculationFrom->clear();
    // The order is relied on elsewhere: index 0 means scheduled from the start, both in updateData
    // and in onCalculationFromChanged.
    m_pupCalculationFrom->addItems({ projectPageText("Start"), projectPageText("Finish") });
    initLabelWidth();
    setupKeyViewLoop();
    // The keys must be set before the states are restored. The issues section gets no key here, so
    // this page does not restore its state.
    m_sections[0]->setUserDefaultsKey(QStringLiteral("PLProjectInfoExpanded"));
    m_sections[1]->setUserDefaultsKey(QStringLiteral("PLDocumentInfoExpanded"));
    m_sections[0]->restoreFromUserDefaults();
    m_sections[1]->restoreFromUserDefaults();
}

// Joins the controls to the shared edit path. Line edits and date pickers are checked by
// textShouldEndEditing and stored by onControlChanged, while the two menus have handlers of their
// own. A new line edit must be added to this list and to the one in updateData, and needs its
// entries in flagOfControl and keyOfControl.
void PLProjectInspectorController::connectControls()
{
    for (QLineEdit* field : { m_edtCurrencySymbol, m_edtBudgetCost, m_edtBudgetWork, m_edtTitle, m_edtSubject,
             m_edtKeywords, m_edtComments, m_edtAuthor, m_edtManager, m_edtCompany }) {
        PLValidatingField* helper = PLValidatingField::attach(field);
        // Typing only marks the field as changed. Nothing is stored until the helper runs the
        // action, and onControlChanged ignores a field that has no mark.
        helper->setTypingMark([this, field] { m_didChangeFlags |= flagOfControl(field); });
        helper->setTextShouldEndEditing(
            [this, field](const QString& text) { return textShouldEndEditing(field, text); });
        helper->setAction([this, field] { onControlChanged(field); });
    }
    for (PLDatePicker* picker : { m_dpStart, m_dpFinish, m_dpCurrentDate, m_dpStatusDate }) {
        picker->setTextShouldEndEditing(
            [this, picker](const QString& text) { return textShouldEndEditing(picker, text); });
        // A date field's action runs only for a committed change of its value: the user's.
        picker->setAction([this, picker] {
            // Values set by updateData and reloadProjectStates must not be written back as if the
            // user had chosen them.
            if (m_filling)
                return;
            // Pickers have no typing mark, so the bit is set here; without it onControlChanged
            // would drop the change.
            m_didChangeFlags |= flagOfControl(picker);
            onControlChanged(picker);
        });
    }
    // activated is emitted only for a choice by the user, unlike currentIndexChanged. The menus
    // can therefore be cleared and refilled in updateData without writing to the project, and
    // their handlers need no m_filling check.
    connect(m_pupCalculationFrom, &QComboBox::activated, this, [this] { onCalculationFromChanged(); });
    connect(m_pupCalendar, &QComboBox::activated, this, [this] { onCalendarChanged(); });
    connect(m_btnStatistics, &QPushButton::clicked, this, [this] { onShowStatsClicked(); });
    connect(m_messagesView, &QTreeView::doubleClicked, this, [this] { onMessagesViewDblClick(); });
    // The list is as tall as its visible rows, so opening or closing a group changes the height of
    // the list and its section.
    connect(m_messagesView, &QTreeView::expanded, this, [this] { resizeMessagesView(); });
    connect(m_messagesView, &QTreeView::collapsed, this, [this] { resizeMessagesView(); });
}

void PLProjectInspectorController::setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window)
{
    PLInspectorChildViewController::setDocument(document, window);
    // The model keeps a document pointer of its own; if it were not passed on, the list would go
    // on reading the former document's issues.
    m_messagesModel->setDocument(document);
}

void PLProjectInspectorController::initLabelWidth()
{
    PLInspectorOutlineView::alignLabelWidths({ m_projectRows, m_documentRows }, 112);
}

QList<QWidget*> PLProjectInspectorController::keyLoop() const
{
    return { m_dpStart, m_dpFinish, m_dpCurrentDate, m_dpStatusDate, m_pupCalendar, m_edtCurrencySymbol,
        m_edtBudgetCost, m_edtBudgetWork, m_btnStatistics, m_edtTitle, m_edtSubject, m_edtKeywords, m_edtComments,
        m_edtAuthor, m_edtManager, m_edtCompany };
}

void PLProjectInspectorController::setupKeyViewLoop()
{
    const QList<QWidget*> loop = keyLoop();
    // Each widget is chained to the next one: 16 widgets make 15 pairs.
    for (qsizetype i = 0; i + 1 < loop.size(); ++i)
        QWidget::setTabOrder(loop.at(i), loop.at(i + 1));
    // The calculation menu is left out of keyLoop, and with click focus Tab does not stop at it
    // either.
    m_pupCalculationFrom->setFocusPolicy(Qt::ClickFocus);
}

QWidget* PLProjectInspectorController::initialFirstResponder() const
{
    // No field takes the keyboard when the page shows.
    return nullptr;
}

// Registers the observers for the time the page is shown. The final updateData picks up whatever
// changed while it was hidden and unobserved.
void PLProjectInspectorController::viewWillShow()
{
    PLInspectorChildViewController::viewWillShow();
    auto& center = PLNotificationCenter::defaultCenter();
    auto& tokens = observers();
    const auto refresh = [this](const PLNotification&) { updateData(); };
    for (const QString& name : { DocumentDidFinishLoading, PLProjectInfoDidChange, CalendarsDidChange })
        tokens.push_back(center.observe(name, documentObject(), refresh));
    // A new view or selection touches no project value, so the fields are not refilled and a
    // half-typed text survives.
    for (const QString& name : { CurrentViewDidChange, PLTableSelectionDidChanged }) {
        tokens.push_back(
            center.observe(name, documentObject(), [this](const PLNotification&) { validateNavigationButtons(); }));
    }
    // The locale belongs to no document, so this one is observed without a sender.
    tokens.push_back(center.observe(
        PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { currentLocaleDidChange(); }));
    // The issues name their entries as they are now: a rename, which recalculates nothing, shows at once.
    for (const QString& name : { PLTaskDidChange, PLResourceDidChange, PLAssignmentDidChange }) {
        // A repaint is enough, as the rows ask the model for their text when they are drawn; the
        // list is not reloaded and keeps its selection and open groups.
        tokens.push_back(center.observe(
            name, documentObject(), [this](const PLNotification&) { m_messagesView->viewport()->update(); }));
    }
    updateData();
}

void PLProjectInspectorController::viewWillHide()
{
    // The tokens are dropped on hiding because the next viewWillShow registers the whole set
    // again.
    observers().clear();
    PLInspectorChildViewController::viewWillHide();
}

// The page may hide only if endEditing agrees, so the window can be kept on this page while a
// field is still being edited.
bool PLProjectInspectorController::viewShouldHide()
{
    return endEditing(window());
}

// Only the two budgets are formatted again. The other fields are not touched, so an edit under way
// in one of them keeps its text and its changed mark.
void PLProjectInspectorController::currentLocaleDidChange()
{
    const PLProject* project = this->project();
    if (!project)
        return;
    m_filling = true;
    m_edtBudgetCost->setText(project->sharedCurrencyFormatter().stringFromNumber(project->costBudget()));
    m_edtBudgetWork->setText(PLTask::workStringValue(project->workBudget(), project));
    m_filling = false;
}

// Refills the whole page from the project and forgets unfinished edits. Without a project only the
// base class acts, and the controls are not filled here.
void PLProjectInspectorController::updateData()
{
    PLProject* project = this->project();
    if (!project) {
        PLInspectorChildViewController::updateData();
        return;
    }
    m_filling = true;
    buildCalendarMenu();
    const bool fromStart = project->scheduleFromStart();
    m_pupCalculationFrom->setCurrentIndex(fromStart ? 0 : 1);
    m_dpStart->setObjectValue(projectPageDate(project->startDate()));
    m_dpFinish->setObjectValue(projectPageDate(project->finishDate()));
    // Only the date the schedule starts from can be edited; the other one is calculated, and
    // reloadProjectStates refreshes it after each recalculation.
    m_dpStart->setEnabled(fromStart);
    m_dpFinish->setEnabled(!fromStart);
    m_dpCurrentDate->setObjectValue(projectPageDate(project->currentDate()));
    m_dpStatusDate->setObjectValue(projectPageDate(project->statusDate()));
    // An empty status date completes a typed part, and steps, from the working day's end of the current date.
    if (project->currentDate() != PLNoDate) {
        PLDateTime finish = PLNoDate;
        if (project->projectCalendar())
            finish = project->projectCalendar()->finishForDate(project->currentDate(), 0, false, false);
        const PLDateTime day = startOfDay(project->currentDate());
        // Only the time of day is taken from the calendar's answer, as that may lie on another
        // day. With a current date of 3 June 10:00 and a finish at 17:00, the default is 3 June
        // 17:00. Without a calendar or a finish the offset is 0 and the default is the start of 3
        // June.
        const PLDateTime minuteOfDay = finish == PLNoDate ? 0 : finish - startOfDay(finish);
        m_dpStatusDate->setDefaultDate(nsDateFromDateTime(day + minuteOfDay));
    }
    m_edtCurrencySymbol->setText(project->currencySymbol());
    m_edtBudgetCost->setText(project->sharedCurrencyFormatter().stringFromNumber(project->costBudget()));
    m_edtBudgetWork->setText(PLTask::workStringValue(project->workBudget(), project));
    m_edtTitle->setText(project->title());
    m_edtSubject->setText(project->subject());
    m_edtKeywords->setText(project->keywords());
    m_edtComments->setText(project->comments());
    m_edtAuthor->setText(project->author());
    m_edtManager->setText(project->manager());
    m_edtCompany->setText(project->company());
    m_lblCreatedValue->setText(
        project->creationDate() == PLNoDate ? QString() : project->longDateString(project->creationDate()));
    m_lblLastSavedValue->setText(
        project->lastSave() == PLNoDate ? QString() : project->longDateString(project->lastSave()));
    // A revision of 0 is shown as blank, as are the two dates above when they hold PLNoDate.
    m_lblRevisionValue->setText(project->revision() > 0 ? QString::number(project->revision()) : QString());
    // The controls now hold the project's values, so earlier marks no longer stand for an edit;
    // keeping them would let a field store its value without having been typed in. The helpers
    // below drop their side of the editing state in the same step.
    m_didChangeFlags = 0;
    for (QLineEdit* field : { m_edtCurrencySymbol, m_edtBudgetCost, m_edtBudgetWork, m_edtTitle, m_edtSubject,
             m_edtKeywords, m_edtComments, m_edtAuthor, m_edtManager, m_edtCompany }) {
        PLValidatingField::of(field)->discardEditing();
        field->setEnabled(true);
    }
    m_pupCalculationFrom->setEnabled(true);
    m_dpCurrentDate->setEnabled(true);
    m_dpStatusDate->setEnabled(true);
    m_pupCalendar->setEnabled(true);
    // Lowered before the issues are reloaded; reloadProjectStates raises the flag itself around
    // the one date it sets.
    m_filling = false;
    reloadProjectStates();
    PLInspectorChildViewController::updateData();
}

// Rebuilds the menu from the project's calendars, followed by a separator and the item that opens
// the calendar manager. Each calendar item carries its position in calendars() as data, because
// skipped null calendars make menu rows and positions differ: for A, null, B the rows 0 and 1
// carry 0 and 2. The manager's item carries -1, which is no position.
void PLProjectInspectorController::buildCalendarMenu()
{
    PLProject* project = this->project();
    m_pupCalendar->clear();
    m_lastSelectedCalendarIndex = -1;
    if (!project)
        return;
    const PLCalendar* projectCalendar = project->projectCalendar().get();
    const QString suffix
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectStandartCalendarSuffix"));
    const auto& calendars = project->calendars();
    for (qsizetype index = 0; index < calendars.size(); ++index) {
        const PLCalendar* calendar = calendars.at(index).get();
        if (!calendar)
            continue;
        QString title = calendar->name();
        // Compared by address, not by name, so that of two calendars with the same name only the
        // project's own gets the suffix and becomes the selected one.
        if (calendar == projectCalendar) {
            title += suffix;
            m_lastSelectedCalendarIndex = index;
        }
        m_pupCalendar->addItem(title, QVariant::fromValue(qlonglong(index)));
    }
    m_pupCalendar->insertSeparator(m_pupCalendar->count());
    m_pupCalendar->addItem(projectPageText("Edit"), QVariant::fromValue(qlonglong(-1)));
    // Only a window that can open the calendar manager's sheet offers the item.
    const bool canEdit = windowInterface() && windowInterface()->canShowManageProjectCalendarsSheet();
    // A combo box uses a QStandardItemModel unless given another, and only its items can be greyed
    // out one by one. The manager's item was added last, hence count() - 1.
    if (auto* items = qobject_cast<QStandardItemModel*>(m_pupCalendar->model()))
        items->item(m_pupCalendar->count() - 1)->setEnabled(canEdit);
    // Looked up by the stored position, since the row may be a smaller number.
    m_pupCalendar->setCurrentIndex(
        m_pupCalendar->findData(QVariant::fromValue(qlonglong(m_lastSelectedCalendarIndex))));
}

void PLProjectInspectorController::onCalendarChanged()
{
    PLProject* project = this->project();
    const int64_t index = m_pupCalendar->currentData().toLongLong();
    // The manager's item is a command, not a calendar. The menu has already moved to it, so the
    // former choice is put back before the sheet opens; otherwise the command would stay displayed
    // as the project's calendar.
    if (index < 0) {
        m_pupCalendar->setCurrentIndex(
            m_pupCalendar->findData(QVariant::fromValue(qlonglong(m_lastSelectedCalendarIndex))));
        if (windowInterface() && windowInterface()->canShowManageProjectCalendarsSheet())
            windowInterface()->showManageProjectCalendarsSheet();
        return;
    }
    m_lastSelectedCalendarIndex = index;
    // The value written is the position in calendars() that the item carries, not the menu row.
    if (project)
        project->setValue(QVariant::fromValue(qlonglong(index)), PLProjectCalendarUIDKey, true, true);
}

void PLProjectInspectorController::onCalculationFromChanged()
{
    if (PLProject* project = this->project())
        project->setValue(m_pupCalculationFrom->currentIndex() == 0, PLProjectScheduleFromStartKey, true, true);
}

// The one place that ties a control to its bit; keyOfControl builds on it, so the two must be
// extended together. A control not listed gives 0, which onControlChanged takes as nothing to
// store.
uint32_t PLProjectInspectorController::flagOfControl(const QObject* control) const
{
    if (control == m_dpStart)
        return ProjectStart;
    if (control == m_dpFinish)
        return ProjectFinish;
    if (control == m_dpStatusDate)
        return ProjectStatusDate;
    if (control == m_dpCurrentDate)
        return ProjectCurrentDate;
    if (control == m_edtCurrencySymbol)
        return ProjectCurrencySymbol;
    if (control == m_edtBudgetCost)
        return ProjectCostBudget;
    if (control == m_edtBudgetWork)
        return ProjectWorkBudget;
    if (control == m_edtTitle)
        return ProjectTitle;
    if (control == m_edtSubject)
        return ProjectSubject;
    if (control == m_edtKeywords)
        return ProjectKeywords;
    if (control == m_edtComments)
        return ProjectComments;
    if (control == m_edtAuthor)
        return ProjectAuthor;
    if (control == m_edtManager)
        return ProjectManager;
    if (control == m_edtCompany)
        return ProjectCompany;
    return 0;
}

// The empty key for an unlisted control does not reach the project, since onControlChanged stops
// at a flag of 0 first.
QString PLProjectInspectorController::keyOfControl(const QWidget* control) const
{
    switch (flagOfControl(control)) {
    case ProjectStart:
        return PLProjectStartDateKey;
    case ProjectFinish:
        return PLProjectFinishDateKey;
    case ProjectStatusDate:
        return PLProjectStatusDateKey;
    case ProjectCurrentDate:
        return PLProjectCurrentDateKey;
    case ProjectCurrencySymbol:
        return PLProjectCurrencySymbolKey;
    case ProjectCostBudget:
        return PLProjectBudgetKey;
    case ProjectWorkBudget:
        return PLProjectWorkBudgetKey;
    case ProjectTitle:
        return PLProjectTitleKey;
    case ProjectSubject:
        return PLProjectSubjectKey;
    case ProjectKeywords:
        return PLProjectKeywordsKey;
    case ProjectComments:
        return PLProjectCommentsKey;
    case ProjectAuthor:
        return PLProjectAuthorKey;
    case ProjectManager:
        return PLProjectManagerKey;
    case ProjectCompany:
        return PLProjectCompanyKey;
    default:
        return QString();
    }
}

// Needs a project for the two budgets, which onControlChanged makes sure of before it calls. A
// picker answers its date, a budget the number read from its text, the rest their text as it
// stands.
QVariant PLProjectInspectorController::valueOfControl(QWidget* control) const
{
    const PLProject* project = this->project();
    if (auto* picker = dynamic_cast<PLDatePicker*>(control))
        return picker->objectValue();
    // Whatever is not a picker is taken for a line edit without a check. The menus must therefore
    // not be sent here; they store their values in their own handlers.
    const QString text = static_cast<QLineEdit*>(control)->text();
    if (control == m_edtBudgetCost) {
        const std::optional<double> number = project->sharedCurrencyFormatter().numberFromString(text);
        // Text that is no number gives an invalid value; textShouldEndEditing refuses such text
        // before the action runs.
        return number ? QVariant(*number) : QVariant();
    }
    if (control == m_edtBudgetWork)
        return PLTask::workFromStringValue(text, project);
    return text;
}

// Decides whether the typed text may leave its field, for line edits and pickers alike. A blank
// budget is first replaced by zero, then emptiness, date and number are checked in that order.
// Nothing is written to the project here; that is left to onControlChanged.
bool PLProjectInspectorController::textShouldEndEditing(QWidget* control, const QString& typed)
{
    PLProject* project = this->project();
    QString text = typed;
    // An emptied budget is a budget of nothing.
    if (project && control == m_edtBudgetCost && text.trimmed().isEmpty()) {
        // Both text and the field are set: the checks below then see a formatted zero, and
        // valueOfControl later reads the same from the field.
        text = project->sharedCurrencyFormatter().stringFromNumber(0);
        m_edtBudgetCost->setText(text);
    } else if (project && control == m_edtBudgetWork && text.trimmed().isEmpty()) {
        text = PLTask::workStringValue(0, project);
        m_edtBudgetWork->setText(text);
    }
    auto* picker = dynamic_cast<PLDatePicker*>(control);
    const bool mayBeEmpty = control == m_dpStatusDate;
    const QString placeholder = picker ? picker->cell().formatter().placeHolderString() : QString();
    // A picker's formatter has a placeholder for a missing date, so that text counts as empty just
    // as blanks do.
    const bool empty = text.trimmed().isEmpty() || (picker && text == placeholder);
    if (empty && !mayBeEmpty) {
        PLValidatingField::refuse(control, projectPageError("ValueNotEmpty"));
        return false;
    }
    if (picker && !empty) {
        QVariant value;
        QString error;
        if (!picker->cell().formatter().getObjectValue(&value, text, &error)) {
            // An unreadable date only beeps.
            QApplication::beep();
            return false;
        }
        // The formatter may succeed and still give no date; this case is refused with a message,
        // unlike the unreadable text above.
        if (!value.isValid() || dateTimeFromNSDate(value) == PLNoDate) {
            PLValidatingField::refuse(control, projectPageError("ValueNotDate"));
            return false;
        }
    }
    if (control == m_edtBudgetCost && project && !project->sharedCurrencyFormatter().numberFromString(text)) {
        PLValidatingField::refuse(control, projectPageError("ValueNotNumber"));
        return false;
    }
    PLValidatingField::accept();
    return true;
}

// Stores a control's value only if its bit is set. Leaving a field without typing must write
// nothing, because its text may be less exact than the project's value: a budget of 1234.567 shown
// with two decimals would be stored as 1234.57.
void PLProjectInspectorController::onControlChanged(QWidget* control)
{
    PLProject* project = this->project();
    const uint32_t flag = flagOfControl(control);
    if (!project || !flag || !(m_didChangeFlags & flag))
        return;
    // Cleared before the write, so that a second action for the same edit finds nothing to do.
    m_didChangeFlags &= ~flag;
    // The project compares with its value: an equal one changes nothing and registers nothing.
    project->setValue(valueOfControl(control), keyOfControl(control), true, true);
}

// The rectangle is in the button's own coordinates, which is why the button is passed along as the
// view.
void PLProjectInspectorController::onShowStatsClicked()
{
    if (PLProject* project = this->project())
        PLProjectStatsController::sharedController()->showRelativeToRect(
            QRectF(m_btnStatistics->rect()), m_btnStatistics, project);
}

// This page answers a single command and lets the others pass without effect.
void PLProjectInspectorController::performPageCommand(PLCommandId command, const QVariant&)
{
    if (command == PLCommandId::ReloadProjectStates)
        reloadProjectStates();
}

// Brings the calculated date and the issues list up to date without refilling the other fields, so
// it can run after a recalculation while the user is typing. Without a project the date is
// skipped, but the list is still reloaded.
void PLProjectInspectorController::reloadProjectStates()
{
    // The date the project calculates (the finish when it is scheduled from its start) moves with every
    // recalculation, which ends here; the field the user types in is left alone.
    if (PLProject* project = this->project()) {
        // The earlier state is put back at the end instead of false, so that a caller that is
        // itself filling the page would stay protected.
        const bool wasFilling = m_filling;
        m_filling = true;
        if (project->scheduleFromStart())
            m_dpFinish->setObjectValue(projectPageDate(project->finishDate()));
        else
            m_dpStart->setObjectValue(projectPageDate(project->startDate()));
        m_filling = wasFilling;
    }
    // expand emits a signal that leads to resizeMessagesView. The flag holds those calls back, so
    // the list is measured once, after both groups are open, and not at each step.
    m_inReload = true;
    m_messagesModel->reload();
    // Both groups are open after every reload.
    m_messagesView->expand(m_messagesModel->groupIndex(PLMessagesItemModel::Errors));
    m_messagesView->expand(m_messagesModel->groupIndex(PLMessagesItemModel::Warnings));
    m_inReload = false;
    resizeMessagesView();
}

// Fits the list and its section to the visible rows: 6 rows of 38 pixels give 228, so the list
// gets 230 and the section 246.
void PLProjectInspectorController::resizeMessagesView()
{
    if (m_inReload)
        return;
    // The limit stays 100 below Qt's maximum, so the pixels added to the height below cannot pass
    // it. The comparison is made in qsizetype, before the narrowing to int.
    const int height = int(std::min<qsizetype>(
        m_messagesView->visibleRowCount() * m_messagesView->uniformRowHeight(), QWIDGETSIZE_MAX - 100));
    m_messagesView->setFixedHeight(height + 2);
    // The added 16 are the 8 points above and 8 below the list that buildControls set on the
    // layout around it.
    m_sections[2]->setContainerHeight(double(height + 2 + 16));
}

// Works from the selected row, not from the index the signal carries, so nothing happens while no
// row is selected.
void PLProjectInspectorController::onMessagesViewDblClick()
{
    const QModelIndexList selected = m_messagesView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const QModelIndex index = selected.first();
    if (m_messagesModel->isGroup(index)) {
        m_messagesView->setExpanded(index, !m_messagesView->isExpanded(index));
        return;
    }
    const std::shared_ptr<PLProjectStateEntry> record = m_messagesModel->recordAtIndex(index);
    // A record is handed to the window only if it names an entry, as there is otherwise nothing to
    // lead the user to. A page without a window interface ignores the double click.
    if (record && record->entry() && windowInterface())
        windowInterface()->onProjectStateEntryClicked(record);
}
