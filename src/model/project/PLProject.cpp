/*
 * Sets up, empties and loads a project, and remembers the last assignment change so that another
 * rule can be chosen for it. The constructor and clearAllData share commonInit, the latter after
 * releaseContent; the factories then pass the fresh project to the process-wide loader. The
 * document is not owned and may be null; the undo manager and window controller are asked of it on
 * each call. A remembered change goes from registerLastAssignmentChange through a menu built on
 * demand to applyLastAssignmentChangeOption, which hands the choice to the task, assignment or
 * project concerned.
 */
#include "model/project/PLProject.h"

#include "foundation/PLDateData.h"
#include "foundation/PLMenuDescription.h"
#include "foundation/PLSchedulingOptionsMenu.h"
#include "foundation/PLStringExtensions.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridResourceUsageColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/columns/PLGridTaskUsageColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProjectLookups.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLAssignmentChangeMark.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "scheduling/PLSummaryChildSpans.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace {

const QString PLTaskGantt = QStringLiteral("PLTaskGantt");

// One loader serves the whole process. As a static inside the function it is created on first use,
// so it can be installed at any point of the start-up.
PLProjectNativeLoader& nativeLoader()
{
    static PLProjectNativeLoader loader;
    return loader;
}

/// The full name of the logged-in user, else the login name.
QString fullUserName()
{
    if (const passwd* entry = getpwuid(getuid())) {
        // The field can hold several parts separated by commas; "Full Name,Room 12" gives "Full
        // Name". An empty first part falls through to the login name, and USER is read only when
        // the system has no entry for the user.
        const QString gecos = QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (!gecos.isEmpty())
            return gecos;
        return QString::fromLocal8Bit(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
}

/// Reads data into the project with the installed reader; false with an error when nothing could read it.
bool loadNative(PLProject& project, const QByteArray& data, bool isTemplate, PLError* error)
{
    // Collected apart from the caller's error, which is therefore written only on failure.
    PLError failure;
    const PLProjectNativeLoader& loader = nativeLoader();
    if (loader && loader(project, data, isTemplate, &failure))
        return true;
    // Covers both a missing loader and one that fails without giving a reason, so that a failure
    // always carries an error.
    if (failure.isNull())
        failure = PLProject::nativeFileError(QStringLiteral("File is corrupt or of the wrong format."));
    setError(error, failure);
    return false;
}

} // namespace

// The lookups are made before commonInit, which already inserts the first task; clearAllData keeps
// the same order.
PLProject::PLProject(PLDocumentInterface* document)
    : m_document(document)
    , m_lookups(std::make_unique<Lookups>())
{
    commonInit();
}

PLProject::~PLProject()
{
    // Must come before the document is let go, since undoManager() asks the document. Steps with
    // this project as target, such as those of the Kanban columns, would otherwise stay on the
    // stack and act on a destroyed project.
    if (PLUndoManager* manager = undoManager())
        manager->removeAllActionsWithTarget(this);
    // The members are destroyed after this body; from here on undoManager() and controller()
    // answer null to anything they still call.
    m_document = nullptr;
    m_controller = nullptr;
}

PLSummaryChildSpans& PLProject::summaryChildSpans() const
{
    // Created on the first request, hence a member that this const method may change.
    if (!m_summaryChildSpans)
        m_summaryChildSpans = std::make_unique<PLSummaryChildSpans>();
    return *m_summaryChildSpans;
}

std::unique_ptr<PLProject> PLProject::createWithTemplate(
    PLDocumentInterface* document, const QByteArray& data, PLError* error)
{
    // The project has all its defaults before the loader fills it. When reading fails, the partly
    // filled project is destroyed and the caller gets null with the error.
    auto project = std::make_unique<PLProject>(document);
    if (!loadNative(*project, data, true, error))
        return nullptr;
    // Set after reading, so that nothing the loader does to the project can leave it off.
    project->setHasTemplate(true);
    return project;
}

std::unique_ptr<PLProject> PLProject::createWithData(
    PLDocumentInterface* document, const QByteArray& data, PLError* error)
{
    auto project = std::make_unique<PLProject>(document);
    if (!loadNative(*project, data, false, error))
        return nullptr;
    return project;
}

void PLProject::setNativeLoader(PLProjectNativeLoader loader)
{
    // Replaces the loader for later reads of every project; an empty function makes them fail with
    // the error for unreadable files.
    nativeLoader() = std::move(loader);
}

PLDocumentWindowControllerInterface* PLProject::controller() const
{
    return m_document ? m_document->controller() : nullptr;
}

PLUndoManager* PLProject::undoManager() const
{
    return m_document ? m_document->undoManager() : nullptr;
}

// Creation and clearing

void PLProject::commonInit()
{
    // Runs for a new project and again for a cleared one, so a field added to the class needs its
    // start value here or in releaseContent, or the old value survives clearAllData. The order
    // matters further down: calendars come before the dates placed on them, and the style manager
    // before the theme is handed to it.
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    const std::shared_ptr<const PLLocaleDictionary> sharedLocale = sharedLocaleDictionary();

    m_guid = newUUIDString();

    m_registerUndo = true;
    m_notify = true;
    m_multipleTasks = false;
    m_multipleAssignments = false;
    m_multipleResources = false;
    m_showDeleteWarning = true;
    m_controller = nullptr;

    // Information
    // Without a graphical application (a tool, a benchmark) there is no interface font to take. The font may
    // name an alias ("Sans Serif"): the family it draws with is one the font menus offer.
    m_fontFamily = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QFontInfo(QGuiApplication::font()).family()
        : QString();
    m_name = QString();
    m_title = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLNewProjectTitle"));
    m_subject = QString();
    m_keywords = QString();
    m_comments = QString();
    m_company = QString();
    m_manager = QString();
    m_author = fullUserName();
    m_creationDate = currentDateTime();
    m_lastSaved = PLNoDate;
    m_revison = 0;
    m_costBudget = 0;
    m_workBudget = 0;
    m_baselineSaveDates.fill(PLNoDate);

    // Dates: the working day of the creation day
    const PLDateTime day = startOfDay(m_creationDate);
    m_scheduleFromStart = true;
    // Times count in minutes: 480 is 8 hours, 2400 is five such days, and day + 480 is 08:00. The
    // finish at day + 1020 is 17:00, nine hours after the start.
    m_minutesPerDay = 480;
    m_minutesPerWeek = 2400;
    m_daysPerMonth = 20;
    m_currentDate = day + 480;
    m_statusDate = PLNoDate;
    // Provisional: placeProjectDatesOnWorkingTime replaces start and finish once the project
    // calendar exists.
    m_startDate = day + 480;
    m_finishDate = day + 1020;
    m_effectiveStartDate = m_startDate;
    m_effectiveFinishDate = m_finishDate;
    m_defaultTaskStartTime = 0;
    m_defaultTaskFinishTime = 1440;
    m_defaultTaskStartDate = m_startDate;

    // Calendar options
    m_weekStartDay = int32_t(sharedLocale->weekStartDay());
    m_firstWeekStart = sharedLocale->firstWeekStart();
    m_fiscalYearStartMonth = 1;
    m_fiscalYearStart = false;

    // Scheduling options
    m_durationFormat = PLDurationFormat::Days;
    m_workFormat = 2;
    m_newTaskStartDate = 0;
    m_defaultTaskType = PLTaskType::FixedUnits;
    m_defaultTaskMode = PLTaskMode::Manual;
    m_newTasksEffortDriven = true;
    m_splitsInProgressTasks = true;
    m_honorConstraints = true;
    m_indicateEstimated = true;
    m_newTasksEstimated = true;
    m_showSchedulingMessages = true;
    m_autocalc = true;
    m_taskUpdatesResource = true;
    m_updateDatesOfManualTasks = true;
    m_autoAddNewResourcesAndTasks = true;
    m_autolink = true;
    m_moveCompletedEndsBack = false;
    m_moveRemainingStartsBack = false;
    m_moveRemainingStartsForward = false;
    m_moveCompletedEndsForward = false;
    m_spreadPercentComplete = false;
    m_editableActualCosts = false;
    m_spreadActualCost = false;
    m_multipleCriticalPaths = false;
    m_keepDatesWhenSwitchingToAutoScheduled = false;
    m_defaultFixedCostAccrual = PLCostAccrual::Prorated;
    m_criticalSlackLimit = 0;
    m_defaultStandardRate = 0;
    m_defaultOvertimeRate = 0;
    m_standardRateFormat = 2;
    m_overtimeRateFormat = 2;

    // Locale: the project's own copy with its week settings and currency symbol
    m_currencySymbol = QLocale().currencySymbol();
    m_datesHaveTime = false;
    // Copied by value, so that the project's week settings and currency symbol leave the
    // dictionary shared by the process unchanged.
    m_localeDictionary = *sharedLocale;
    updateLocaleDictionary();
    initSharedFormatters();
    m_wbsMask = std::make_shared<PLWBSMask>(this);
    m_shareAppointmentOptions = std::make_shared<PLShareAppointmentsOptions>();

    m_hasTemplate = false;
    // The counters go back to 0 before the standard calendars and the summary task are created
    // below.
    m_lastCalendarUID = 0;
    m_lastTaskUID = 0;
    m_lastResourceUID = 0;
    m_lastAssignmentUID = 0;

    // Calendars
    PLCalendar::createStandardCalendarsForProject(this, m_calendars);
    // value(0) gives null for an empty list, a case placeProjectDatesOnWorkingTime checks for.
    m_projectCalendar = m_calendars.value(0);
    placeProjectDatesOnWorkingTime();
    // Taken again because placing the dates may have moved the start; the call after it works from
    // this value.
    m_defaultTaskStartDate = m_startDate;
    calculateDefaultTaskStartDate();

    // Before the first task: a new task starts in the not-started column.
    initKanbanColumns();
    createProjectSummaryTask();

    // The column catalogues; the usage catalogues take their columns from the first three.
    m_taskColumns = PLGridColumn::create<PLGridTaskColumns>(this);
    m_resourceColumns = PLGridColumn::create<PLGridResourceColumns>(this);
    m_assignmentColumns = PLGridColumn::create<PLGridAssignmentColumns>(this);
    m_taskUsageColumns = PLGridColumn::create<PLGridTaskUsageColumns>(this);
    m_resourceUsageColumns = PLGridColumn::create<PLGridResourceUsageColumns>(this);
    initStandardFilters();

    m_finishChanged = false;
    m_forceCalc = false;
    m_lastFileSystemError = QLatin1String("");
    // The quiet form: resetLastAssignmentChange would post a notification in the middle of the
    // setup.
    clearLastAssignmentChange();

    const QString theme = defaults.stringForKey(QStringLiteral("PLDefaultsTheme"));
    // Without a stored preference the light theme applies. The same name goes to each view
    // configuration and to the style manager, so that they agree.
    m_currentTheme = theme.isEmpty() ? PLThemeLight : theme;
    m_styleManager = std::make_shared<PLStyleManager>(this);
    m_currentViewName = PLTaskGantt;
    initStandardViews();
    for (const auto& config : std::as_const(m_viewDisplayConfigs))
        config->setCurrentTheme(m_currentTheme);
    m_styleManager->setCurrentTheme(m_currentTheme);

    m_navigationContainerVisible = defaults.boolForKey(QStringLiteral("PLNavigationContainerVisible"));
    m_inspectorContainerVisible = defaults.boolForKey(QStringLiteral("PLInspectorContainerVisible"));
    m_navigationContainerWidth = double(defaults.integerForKey(QStringLiteral("PLNavigationContainerWidth")));
    m_inspectorContainerWidth = double(defaults.integerForKey(QStringLiteral("PLInspectorContainerWidth")));
}

void PLProject::placeProjectDatesOnWorkingTime()
{
    // Without a calendar the provisional dates stay as they are.
    if (!m_projectCalendar)
        return;
    m_startDate = m_projectCalendar->validateStartForDate(m_startDate, true, false, false);
    PLDateData dates;
    resetCalcDates(dates);
    dates.start = m_startDate;
    // The project starts out one working day long, so m_minutesPerDay must be set before the call:
    // 480 by default, 1440 when the 24-hour template has changed it.
    dates.duration = m_minutesPerDay;
    m_projectCalendar->calculateFinish(dates);
    m_finishDate = dates.finish;
}

void PLProject::createProjectSummaryTask()
{
    const std::shared_ptr<PLTask> task = PLTask::taskWithProject(this);
    task->setName(m_title);
    task->setIsNull(false);
    task->setHideBar(false);
    task->setIsExpanded(true);
    PLOutlineEdit::makeProjectSummaryTask(*task);
    task->setEstimated(false);
    // The name and flags above are set while the task does not count as null; it becomes null only
    // now, just before it takes index 0.
    task->setIsNull(true);
    insertTaskAtIndex(task, 0);
}

void PLProject::unindexEntries()
{
    // Entries are shared and can outlive the project's lists, for instance when the last
    // assignment change still holds one, so each is told that it is no longer indexed.
    for (const auto& task : std::as_const(m_tasks))
        task->setIndexedByProject(false);
    for (const auto& resource : std::as_const(m_resources))
        resource->setIndexedByProject(false);
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->setIndexedByProject(false);
}

void PLProject::releaseContent()
{
    // Must come first: it walks the task, resource and assignment lists that are emptied below.
    unindexEntries();

    m_viewDisplayConfigs.clear();
    m_customViewNames.clear();
    m_currentViewName.clear();
    m_styleManager.reset();
    m_printInfo.reset();
    m_lastImageRep = QImage();
    m_lastPdfData.clear();
    m_fontFamilyForPrint.clear();
    m_disableUpdateFontFamily = false;
    m_isProjectTaskVisible = false;
    // From here until commonInit has run there are no column catalogues, and the style manager
    // above is gone too. The project is not usable in between, so commonInit must follow directly.
    m_taskColumns.reset();
    m_resourceColumns.reset();
    m_assignmentColumns.reset();
    m_taskUsageColumns.reset();
    m_resourceUsageColumns.reset();
    m_taskFilters.clear();
    m_resourceFilters.clear();
    m_filterValues.clear();
    m_kanbanColumns.clear();
    m_sortedCustomKanbanColumns.clear();

    m_calendars.clear();
    m_projectCalendar.reset();
    m_tasks.clear();
    m_resources.clear();
    m_assignments.clear();
    m_pseudoAssignments.clear();
    m_links.clear();
    m_linksToRemove.clear();
    m_circularReferences.clear();
    m_visibleTasks.clear();
    m_visibleResources.clear();
    m_sortedTasks.removeAllObjects();
    m_summaryTasks.removeAllObjects();
    m_tasksWithoutPredecessors.removeAllObjects();
    m_tasksWithoutSuccessors.removeAllObjects();
    m_tasksWithAlapOrAsap.removeAllObjects();
    m_alapTasks.clear();
    m_selectedTaskIndexes.clear();
    m_selectedResourceIndexes.clear();
    m_selectedTaskColumn.clear();
    m_selectedResourceColumn.clear();
    m_lastTask = nullptr;
    // A fresh object drops all lookups at once, so that none still leads to an entry of the old
    // content.
    m_lookups = std::make_unique<Lookups>();

    // Many of the fields from here on, such as the password, the recalculation marks and the lists
    // of errors and warnings, get no value in commonInit itself. Left out here, they would carry
    // over into the cleared project.
    m_password.clear();
    m_passwordHint.clear();
    m_rememberPasswordInKeyChain = false;
    m_currencySymbol.clear();
    m_lastWarningMessage.clear();
    m_lastFileSystemError.clear();
    m_defaultTime = 0;
    m_ignoreAssignmentChange = false;
    m_multipleLinks = false;
    m_needsRebuild = false;
    m_needsRecalc = false;
    m_haveCircularReference = false;
    m_inFileLoad = false;
    m_errors.clear();
    m_warnings.clear();
    m_wbsMask.reset();
    m_shareAppointmentOptions.reset();
    m_iCalIdentifiersToDelete.clear();
}

void PLProject::clearAllData()
{
    // The switch in force before the reset decides; the reset turns it on again.
    const bool notify = m_notify;
    releaseContent();
    commonInit();
    // Posted last, so that observers counting the tasks find the new summary task and calendars in
    // place.
    if (notify && m_document)
        postNotification(PLNumberOfTasksDidChange);
}

void PLProject::initValuesForStandardTemplate(const QString& templateName)
{
    // This template differs from the defaults only in the mode of new tasks; calendar and dates
    // stay.
    if (templateName == PLTemplateStandardAutomatical) {
        m_defaultTaskMode = PLTaskMode::Automatic;
        return;
    }
    // Stays -1 for an unknown name, which then changes nothing. The numbers chosen below are
    // positions in m_calendars and so depend on the order in which the standard calendars are
    // created.
    qsizetype calendarIndex = -1;
    if (templateName == PLTemplate24Hours) {
        calendarIndex = 1;
        m_minutesPerDay = 1440;
        // Seven days of 1440 minutes; the 28 days a month are four such weeks.
        m_minutesPerWeek = 10080;
        m_daysPerMonth = 28;
    } else if (templateName == PLTemplateNightShift) {
        calendarIndex = 2;
        m_minutesPerDay = 480;
        m_minutesPerWeek = 2400;
        m_daysPerMonth = 20;
    }
    if (calendarIndex < 0 || calendarIndex >= m_calendars.size())
        return;
    m_projectCalendar = m_calendars[calendarIndex];
    m_defaultTaskStartTime = m_projectCalendar->defaultTaskStartTime();
    m_defaultTaskFinishTime = m_projectCalendar->defaultTaskFinishTime();
    // Back to midnight, because the start placed for the first calendar could lie after the first
    // working time of this one. The call below moves it on to working time.
    m_startDate = startOfDay(m_creationDate);
    placeProjectDatesOnWorkingTime();
    // The dates that follow the start or finish are copied only after both have been placed on the
    // new calendar.
    m_currentDate = m_startDate;
    m_effectiveStartDate = m_startDate;
    m_defaultTaskStartDate = m_startDate;
    m_effectiveFinishDate = m_finishDate;
    calculateDefaultTaskStartDate();
}

void PLProject::resetLastAssignmentChange()
{
    // Cleared before the post, so that an observer asking for the last change finds none.
    clearLastAssignmentChange();
    postNotification(PLLastAssignmentChangeCleared);
}

void PLProject::clearLastAssignmentChange()
{
    // Lets go of the shared entry, so that the record does not keep a removed task or assignment
    // alive. Without an entry applyLastAssignmentChangeOption does nothing.
    m_lastAssignmentChangeEntry.reset();
    m_lastAssignmentChangeUndoDictionary.clear();
    m_lastAssignmentChangeType = 0;
    m_lastAssignmentChangeOption = 0;
    m_lastAssignmentChangeMenu.reset();
    m_lastAssignmentChangeMenuPending = false;
}

// The last change that altered how work, duration and units of a task and its assignments relate. The
// project applies the default rule at once and remembers the change, so that the user can pick another
// rule from a small menu at the changed row.

namespace {

/// The option the task type implies for a duration, work or units change: fixed duration keeps the
/// duration (2), the other types keep the units (1).
uint64_t optionKeepingUnitsOrDuration(PLTaskType type)
{
    return type == PLTaskType::FixedDuration ? 2 : 1;
}

/// The option preselected for the change; the present one where the kind does not decide.
uint64_t defaultOption(uint64_t kind, const PLEntry& entry, uint64_t present)
{
    // The entry type is tested before each static_cast, which checks nothing itself.
    if (entry.entryType() == PLEntryType::Task) {
        const auto& task = static_cast<const PLTask&>(entry);
        const PLTaskType type = task.taskType();
        switch (kind) {
        case 0:
            return 0;
        case 1:
            // For kind 1 a task that is not effort driven gets 2 whatever its type; an
            // effort-driven one gets 3 with fixed duration and 1 otherwise. Kind 2 decides by the
            // type alone.
            if (!task.effortDriven())
                return 2;
            return type == PLTaskType::FixedDuration ? 3 : 1;
        case 2:
            return type == PLTaskType::FixedDuration ? 3 : 1;
        case 3:
        case 4:
        case 6:
        case 7:
            return optionKeepingUnitsOrDuration(type);
        default:
            return present;
        }
    }
    if (entry.entryType() == PLEntryType::Assignment) {
        const auto& assignment = static_cast<const PLAssignment&>(entry);
        switch (kind) {
        case 0:
            return 0;
        case 8:
        case 9:
        case 10:
            // An assignment has its option decided by the task type it reports: 2 for fixed
            // duration, else 1.
            return optionKeepingUnitsOrDuration(assignment.taskType());
        default:
            return present;
        }
    }
    return present;
}

/// Checks the menu item of option (the section title is item 0; option 0 checks none).
void checkAssignmentChangeMenuItem(PLMenuDescription& menu, uint64_t option)
{
    // Options count from 1 and match item positions, so option 2 checks the item at index 2 and
    // unchecks the others. The test for 0 keeps "no option" from checking the title.
    for (qsizetype index = 0; index < menu.count(); ++index)
        menu.itemAt(index).state = option != 0 && uint64_t(index) == option ? Qt::Checked : Qt::Unchecked;
}

} // namespace

void PLProject::registerLastAssignmentChange(
    uint64_t kind, const std::shared_ptr<PLEntry>& entry, const QVariantMap& undoDict)
{
    // A change that is ignored or has no entry leaves the record of the previous one untouched.
    if (m_ignoreAssignmentChange || !entry)
        return;
    m_lastAssignmentChangeUndoDictionary = undoDict;
    m_lastAssignmentChangeEntry = entry;
    m_lastAssignmentChangeType = kind;
    m_lastAssignmentChangeMenu.reset();
    // The last argument is still the option of the previous change, which stays when the kind does
    // not decide. A duration change (kind 3) of a fixed-duration task gives 2.
    m_lastAssignmentChangeOption = defaultOption(kind, *entry, m_lastAssignmentChangeOption);
    // The menu is only marked as due here and built when asked for; kind 0 gets none. The option
    // is kept beside it, so that the menu opens with the choice that belongs to this change.
    m_lastAssignmentChangeMenuPending = kind != 0;
    m_lastAssignmentChangeMenuOption = m_lastAssignmentChangeOption;
}

const std::shared_ptr<PLMenuDescription>& PLProject::lastAssignmentChangeMenu() const
{
    // The mark is taken down before building, so each change builds its menu at most once, even
    // when the result is null; later calls answer the stored pointer.
    if (std::exchange(m_lastAssignmentChangeMenuPending, false)) {
        // The menu's items apply a choice, which changes the project: asking for the menu does not.
        auto* self = const_cast<PLProject*>(this);
        // The items hold the project as a plain pointer and pass their tag as the option. A caller
        // that keeps the shared menu must not trigger an item after the project is gone.
        m_lastAssignmentChangeMenu = schedulingOptionsMenu(int32_t(m_lastAssignmentChangeType),
            [self](const PLMenuItemDescription& item) { self->applyLastAssignmentChangeOption(uint64_t(item.tag)); });
        if (m_lastAssignmentChangeMenu)
            checkAssignmentChangeMenuItem(*m_lastAssignmentChangeMenu, m_lastAssignmentChangeMenuOption);
    }
    return m_lastAssignmentChangeMenu;
}

void PLProject::initAssignmentChangeMenu(PLMenuDescription& menu) const
{
    checkAssignmentChangeMenuItem(menu, m_lastAssignmentChangeOption);
}

void PLProject::applyLastAssignmentChangeOption(uint64_t option)
{
    // With nothing remembered the choice is dropped, and the document's change count stays as it
    // is.
    if (!m_lastAssignmentChangeEntry)
        return;
    m_lastAssignmentChangeOption = option;
    // Kept for a menu that has not been built yet: it will open with this choice checked. One that
    // exists is updated right below.
    m_lastAssignmentChangeMenuOption = option;
    if (m_lastAssignmentChangeMenu)
        initAssignmentChangeMenu(*m_lastAssignmentChangeMenu);
    // Held for the call: the choice may remember a new change.
    const std::shared_ptr<PLEntry> entry = m_lastAssignmentChangeEntry;
    const QVariantMap undoDict = m_lastAssignmentChangeUndoDictionary;
    if (entry->entryType() == PLEntryType::Task) {
        auto& task = static_cast<PLTask&>(*entry);
        // Kinds 1 and 2 concern the task's list of assignments and are handled by the project,
        // without the undo dictionary; the duration and work kinds go to the task with it.
        switch (m_lastAssignmentChangeType) {
        case 1:
        case 2:
            applyAssignmentListChangeOption(option);
            break;
        case 3:
        case 4:
            task.applyLastAssignmentChangeOptionForDurationChange(option, undoDict);
            break;
        case 6:
        case 7:
            task.applyLastAssignmentChangeOptionForWorkChange(option, undoDict);
            break;
        default:
            break;
        }
    } else if (entry->entryType() == PLEntryType::Assignment) {
        auto& assignment = static_cast<PLAssignment&>(*entry);
        // Kind 8 is the change of units; the other kinds listed are treated as changes of work.
        // The numbers are those given to registerLastAssignmentChange and must stay in step with
        // defaultOption.
        switch (m_lastAssignmentChangeType) {
        case 6:
        case 7:
        case 9:
        case 10:
            assignment.applyLastAssignmentChangeOptionForWorkChange(option, undoDict);
            break;
        case 8:
            assignment.applyLastAssignmentChangeOptionForUnitsChange(option, undoDict);
            break;
        default:
            break;
        }
    }
    // The choice counts as an edit of its own, on top of the change it adjusts.
    if (m_document)
        m_document->updateChangeCount(PLDocumentChangeType::Done);
}

// Calendars

std::shared_ptr<PLCalendar> PLProject::calendarAtIndex(int64_t index) const
{
    if (index < 0 || index >= m_calendars.size())
        return nullptr;
    return m_calendars[index];
}

uint64_t PLProject::indexOfCalendarObject(const PLCalendar* calendar) const
{
    // Compares addresses, so another calendar object with the same UID is not found;
    // calendarWithUID serves that case.
    for (qsizetype index = 0; index < m_calendars.size(); ++index) {
        if (m_calendars[index].get() == calendar)
            return uint64_t(index);
    }
    return PLNotFound;
}

// The signed form, with -1 instead of PLNotFound; calendarAtIndex answers null for that -1.
int64_t PLProject::indexOfCalendar(const PLCalendar* calendar) const
{
    const uint64_t index = indexOfCalendarObject(calendar);
    return index == PLNotFound ? -1 : int64_t(index);
}

std::shared_ptr<PLCalendar> PLProject::calendarWithUID(int64_t uid) const
{
    // Should two calendars share a UID, the first in the list is the answer.
    for (const auto& calendar : m_calendars) {
        if (calendar->UID() == uid)
            return calendar;
    }
    return nullptr;
}

// With 3 project calendars, resource 0 gets 3 and resource 2 gets 5. A sum below 0 becomes 0
// instead of wrapping to a huge unsigned number.
uint64_t PLProject::indexOfResourceCalendar(const PLResource& resource) const
{
    // resourceId counts from 0, so the first resource's calendar follows the last project calendar
    // directly instead of sharing its number.
    return uint64_t(std::max<int64_t>(int64_t(m_calendars.size()) + resource.resourceId(), 0));
}

QList<std::shared_ptr<PLCalendar>> PLProject::resourceCalendars() const
{
    QList<std::shared_ptr<PLCalendar>> calendars;
    calendars.reserve(m_resources.size());
    for (const auto& resource : m_resources) {
        // Resources without a calendar are skipped, so a position in the result need not match the
        // resource's position or indexOfResourceCalendar.
        if (resource->calendarObject())
            calendars.append(resource->calendarObject());
    }
    return calendars;
}

PLContentViewDisplayConfig* PLProject::currentConfig() const
{
    // Null when no configuration has the current view's name, as after releaseContent. The project
    // keeps ownership, so the pointer is good only while the configuration stays in
    // m_viewDisplayConfigs.
    return m_viewDisplayConfigs.value(m_currentViewName).get();
}

bool PLProject::showsDatesWithTime() const
{
    const PLContentViewDisplayConfig* config = currentConfig();
    return config && config->showsDatesWithTime();
}

bool PLProject::documentFinishedLoading() const
{
    // A project without a document has no read to wait for and counts as loaded.
    return !m_document || m_document->didFinishLoading();
}

void markAssignmentChange(PLProject* project)
{
    // A null project or one without a document is accepted and nothing is marked, so edits can
    // call this without checking first.
    if (PLDocumentInterface* document = project ? project->document() : nullptr)
        document->setIsAssignmentChange(true);
}
