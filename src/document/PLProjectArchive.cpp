// The keyed archive of a project inside the native file: what the writer puts under $top and how the
// reader of version 6 takes it back.

#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "filters/PLFilterDescription.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLStringExtensions.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/archive/PLEntryArchive.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QSet>

#include <algorithm>

namespace {

// Written into each archive and also the newest version decodeArchive() accepts: 60 is read, 61 is
// refused. Raise it together with a version gate in the reader when a new key changes what a file
// means.
constexpr int64_t ProjectSaveVersion = 60;
// The view a project opens in. Only a version 3 file can open in its stored view, and only when it
// also holds a display config for that view.
const QString FirstStandardViewName = QStringLiteral("PLTaskGantt");
const QString KanbanColumnsKey = QStringLiteral("ProjectKanbanColumns");

// Values whose classes the project does not model yet: read as they are and written back unchanged.
// The custom filters; a record that is no filter is kept under its key and written back unchanged.
const QString TaskFiltersKey = QStringLiteral("TaskFilters");
// The two filter keys also name the entries of m_keptArchiveValues, so the reader and the writer
// find the records they kept under the same string.
const QString ResourceFiltersKey = QStringLiteral("ResourceFilters");
const QString PrintInfoKey = QStringLiteral("ProjectPrintInfo");
// The appointment-sharing options, read as their class from version 45 on.
const QString ShareOptionsKey = QStringLiteral("ShareAppointmentsOptions");

// Key names are part of the file format. encodeArchive() and the decode methods must spell a key
// alike, even an odd one such as Buget, and a changed spelling would lose the value in existing
// files.
QString key(const char* name)
{
    return QLatin1String(name);
}

// Index 0 gives BaselineDate0. Writer and reader both count over m_baselineSaveDates, so the size
// of that array decides which keys exist.
QString baselineDateKey(int64_t index)
{
    return QStringLiteral("BaselineDate%1").arg(index);
}

/// Why the entries read from an archive cannot make a project, or nothing when they can. Every entry the
/// lists name must be there once, and every task, resource, link or assignment an entry refers to must be
/// one of the lists': an object that only the archive's references reach belongs to the unarchiver and goes
/// with it, and an entry listed twice or an outline that loops is a damaged file, not a bigger project.
/// Breaks the outline lists of a refused archive's tasks, including those only reachable through them: an
/// outline that loops would keep its tasks alive after the unarchiver lets go of them.
void releaseOutlinesOfRefusedTasks(const QList<std::shared_ptr<PLTask>>& tasks)
{
    // Holds a reference to each task found until all have been visited. Releasing during the walk
    // could drop the last way to tasks that are reachable only through the released list.
    QList<std::shared_ptr<PLTask>> reached;
    QSet<const PLTask*> seen;
    // An explicit stack takes the place of recursion, so a very deep outline, one of the reasons
    // for a refusal, cannot exhaust the call stack.
    QList<std::shared_ptr<PLTask>> pending = tasks;
    while (!pending.isEmpty()) {
        std::shared_ptr<PLTask> task = pending.takeLast();
        if (!task || seen.contains(task.get()))
            continue;
        // Marked before its lists are followed, so a task that is reached again, directly or
        // through a loop, is skipped and the walk ends.
        seen.insert(task.get());
        pending.append(task->childTasks());
        pending.append(task->visibleChildTasks());
        pending.append(task->rollupTasks());
        pending.append(task->hammockChildTasksStart());
        pending.append(task->hammockChildTasksFinish());
        // Comes last because the move leaves the local pointer empty, and the lines above still
        // read the task's lists through it.
        reached.append(std::move(task));
    }
    for (const auto& task : std::as_const(reached))
        task->releaseOutlineLists();
}

// decodeArchiveEntries() compares the returned damage with this text to choose a separate error,
// so no other damage may use the same words.
const QString OutlineTooDeepDamage = QStringLiteral("the task outline is deeper than a project may be");

// Returns the first damage found, or an empty string for a sound set of entries. The first four
// loops build the sets and turn away nulls, which is why the later loops may dereference listed
// entries without a test. Objects are compared by address, so two separate tasks with equal
// contents are not duplicates.
QString damageOfDecodedEntries(const QList<std::shared_ptr<PLTask>>& tasks,
    const QList<std::shared_ptr<PLResource>>& resources, const QList<std::shared_ptr<PLLink>>& links,
    const QList<std::shared_ptr<PLLink>>& circularReferences, const QList<std::shared_ptr<PLAssignment>>& assignments)
{
    QSet<const PLTask*> taskSet;
    for (const auto& task : tasks) {
        // A null entry is refused here too, with the same message as a repeated one.
        if (!task || taskSet.contains(task.get()))
            return QStringLiteral("a task is listed twice");
        taskSet.insert(task.get());
    }
    QSet<const PLResource*> resourceSet;
    for (const auto& resource : resources) {
        if (!resource || resourceSet.contains(resource.get()))
            return QStringLiteral("a resource is listed twice");
        resourceSet.insert(resource.get());
    }
    QSet<const PLLink*> linkSet;
    for (const auto& link : links) {
        if (!link || linkSet.contains(link.get()))
            return QStringLiteral("a link is listed twice");
        linkSet.insert(link.get());
    }
    QSet<const PLAssignment*> assignmentSet;
    for (const auto& assignment : assignments) {
        if (!assignment || assignmentSet.contains(assignment.get()))
            return QStringLiteral("an assignment is listed twice");
        assignmentSet.insert(assignment.get());
    }
    // A link with a missing end fails as well, since the set holds no null pointer.
    const auto linkIsWhole = [&taskSet](const PLLink& link) {
        return taskSet.contains(link.predecessor()) && taskSet.contains(link.successor());
    };
    for (const auto& link : links) {
        if (!linkIsWhole(*link))
            return QStringLiteral("a link names a task that is not in the task list");
    }
    // A circular reference need not be in the link list, but then both its ends must be listed
    // tasks. Links of the list were checked by the loop above, and a null entry is passed over.
    for (const auto& link : circularReferences) {
        if (link && !linkSet.contains(link.get()) && !linkIsWhole(*link))
            return QStringLiteral("a circular reference names a task that is not in the task list");
    }
    // An assignment without a task or without a resource fails here, because neither set contains
    // null.
    for (const auto& assignment : assignments) {
        if (!taskSet.contains(assignment->task()) || !resourceSet.contains(assignment->resource()))
            return QStringLiteral("an assignment names a task or resource that is not in the lists");
    }
    for (const auto& task : tasks) {
        // A task's level follows its summary task's: a level within the bound also bounds the walk up below,
        // which would otherwise cost the square of a deep outline.
        if (!outlineLevelFits(task->outlineLevel()))
            return OutlineTooDeepDamage;
        // Walking up never takes more steps than there are tasks, unless the outline loops.
        qsizetype steps = 0;
        // Each parent is looked up in the set before its own summary task is followed, so the walk
        // does not go on from a task outside the list.
        for (const PLTask* parent = task->summaryTask(); parent; parent = parent->summaryTask()) {
            if (!taskSet.contains(parent))
                return QStringLiteral("a task's summary task is not in the task list");
            // With two tasks that are each other's summary, the walk from the first visits second,
            // first, second. The third step exceeds the task count of 2 and reports the loop,
            // unless the depth bound below was met earlier.
            if (++steps > tasks.size())
                return QStringLiteral("the task outline loops");
            if (!outlineLevelFits(steps))
                return OutlineTooDeepDamage;
        }
        // Links upward and downward are stored separately, so a sound summary task says nothing
        // about the child list. Both directions have to stay within the task list.
        for (const auto& child : task->childTasks()) {
            if (!taskSet.contains(child.get()))
                return QStringLiteral("a task's subtask is not in the task list");
        }
        for (const auto& assignment : task->assignments()) {
            if (!assignmentSet.contains(assignment.get()))
                return QStringLiteral("a task holds an assignment that is not in the assignment list");
        }
        // The set lookup comes first: a null link is not in the set, so the && stops before the
        // link is dereferenced.
        const auto linkIsKnown
            = [&](const std::shared_ptr<PLLink>& link) { return linkSet.contains(link.get()) && linkIsWhole(*link); };
        if (!std::all_of(task->predecessorLinks().begin(), task->predecessorLinks().end(), linkIsKnown)
            || !std::all_of(task->successorLinks().begin(), task->successorLinks().end(), linkIsKnown))
            return QStringLiteral("a task holds a link that is not in the link list");
    }
    // The assignment list was checked against tasks and resources above; this is the opposite
    // direction, from the resource to its assignments.
    for (const auto& resource : resources) {
        for (const auto& assignment : resource->assignments()) {
            if (!assignmentSet.contains(assignment.get()))
                return QStringLiteral("a resource holds an assignment that is not in the assignment list");
        }
    }
    return {};
}

/// The custom filters of a dictionary by name, after the records kept as they were read.
QVariantMap customFilters(const QMap<QString, std::shared_ptr<PLFilterDescription>>& filters, const QVariant& kept)
{
    // Starts from the kept records, and an invalid variant gives an empty map. A custom filter
    // with the same name as a kept record replaces it, because insert() overwrites.
    QVariantMap archived = kept.toMap();
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        // Filters that are not custom are left out, so they do not come back from the file as
        // stored filters.
        if (it.value() && it.value()->isCustom())
            archived.insert(it.key(), codingVariant(it.value()));
    }
    return archived;
}

/// Points the filter's rules at the project's own column descriptions of their fields, as filters made in
/// the project do, so that the file is written back as it was read.
void shareCatalogueColumns(PLFilterDescription& filter, const PLGridColumn* catalogue)
{
    // Without a catalogue the rules keep the column descriptions that were decoded with them.
    if (!catalogue)
        return;
    for (const auto& rule : filter.rules()) {
        if (!rule)
            continue;
        if (const auto& column = rule->columnDescription()) {
            // A column the catalogue does not know stays as decoded, so the rule keeps its field
            // instead of losing it.
            if (auto own = catalogue->columnWithIdentifier(column->identifier()))
                rule->setColumnDescription(own);
        }
        // The value of a rule can itself be a column, when one field is compared with another.
        // That column is exchanged for the catalogue's in the same way.
        if (const auto other = rule->valueColumn()) {
            if (auto own = catalogue->columnWithIdentifier(other->identifier()))
                rule->setValue(codingVariant(own));
        }
    }
}

} // namespace

// A null config is ignored and leaves the entry of that view as it was; any other replaces it. The
// project is set before the config is stored, so configs entered through here point back to their
// project.
void PLProject::setDisplayConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config, const QString& forViewName)
{
    if (!config)
        return;
    config->setProject(this);
    m_viewDisplayConfigs.insert(forViewName, config);
}

// Writes the project's settings, entries, styles, columns and filters under their keys. The order
// here differs from the order in decodeArchive(), which asks for values by key in the order it
// needs them. A template leaves out the password, its hint and the calendar identifiers to delete;
// other identity values such as GUID and name are written and then skipped by a reader that opens
// a template.
void PLProject::encodeArchive(PLKeyedArchiver& coder, bool asTemplate) const
{
    coder.encodeObject(QStringLiteral("6.0"), key("FileVersion"));
    coder.encodeInteger(ProjectSaveVersion, key("PLProjectSaveVersion"));
    coder.encodeObject(stringObject(m_guid), key("GUID"));
    coder.encodeObject(stringObject(m_fontFamily), key("FontFamily"));
    coder.encodeObject(stringObject(m_currentTheme), key("CurrentTheme"));
    coder.encodeObject(stringObject(m_name), key("Name"));
    coder.encodeObject(stringObject(m_title), key("Title"));
    coder.encodeObject(stringObject(m_subject), key("Subject"));
    coder.encodeObject(stringObject(m_keywords), key("Keywords"));
    coder.encodeObject(stringObject(m_comments), key("Comments"));
    coder.encodeObject(stringObject(m_company), key("Company"));
    coder.encodeObject(stringObject(m_manager), key("Manager"));
    coder.encodeObject(stringObject(m_author), key("Author"));
    if (!asTemplate) {
        coder.encodeObject(stringObject(m_password), key("Password"));
        coder.encodeObject(stringObject(m_passwordHint), key("PasswordHint"));
    }
    coder.encodeInt64(m_creationDate, key("CreationDate"));
    coder.encodeInt64(m_lastSaved, key("LastSaved"));
    coder.encodeInteger(m_revison, key("Revision"));
    coder.encodeDouble(m_costBudget, key("Buget"));
    coder.encodeDouble(m_workBudget, key("WorkBuget"));
    // One key per baseline slot, whether or not the slot has been used, so the reader can loop
    // over the same range.
    for (int64_t index = 0; index < int64_t(m_baselineSaveDates.size()); ++index)
        coder.encodeInt64(m_baselineSaveDates[size_t(index)], baselineDateKey(index));
    coder.encodeBool(m_scheduleFromStart, key("ScheduleFromStart"));
    coder.encodeInteger(m_minutesPerDay, key("MinutesPerDay"));
    coder.encodeInteger(m_minutesPerWeek, key("MinutesPerWeek"));
    coder.encodeInteger(m_daysPerMonth, key("DaysPerMonth"));
    coder.encodeInt64(m_startDate, key("StartDate"));
    coder.encodeInt64(m_finishDate, key("FinishDate"));
    coder.encodeInt64(m_currentDate, key("CurrentDate"));
    coder.encodeInt64(m_statusDate, key("StatusDate"));
    coder.encodeInt32(m_weekStartDay, key("WeekStartDay"));
    coder.encodeInt32(storedValue(m_firstWeekStart), key("FirstWeekStart"));
    coder.encodeInteger(m_fiscalYearStartMonth, key("PLProjectFiscalYearStartMonth"));
    coder.encodeInt32(storedValue(m_durationFormat), key("DurationFormat"));
    coder.encodeInt32(m_workFormat, key("WorkFormat"));
    coder.encodeInt32(m_newTaskStartDate, key("NewTaskStartDate"));
    // Enumerations are stored as numbers. decodeArchiveOptions() turns this one back through
    // enumFromStored() with a fallback, so renumbering the enumerators would change the meaning of
    // existing files.
    coder.encodeInt32(storedValue(m_defaultTaskType), key("DefaultTaskType"));
    coder.encodeInt32(storedValue(m_defaultTaskMode), key("DefaultTaskMode"));
    coder.encodeBool(m_newTasksEffortDriven, key("NewTasksEffortDriven"));
    coder.encodeBool(m_splitsInProgressTasks, key("SplitsInProgressTasks"));
    coder.encodeBool(m_honorConstraints, key("HonorConstraints"));
    coder.encodeBool(m_indicateEstimated, key("IndicateEstimated"));
    coder.encodeBool(m_newTasksEstimated, key("NewTasksEstimated"));
    coder.encodeBool(m_showSchedulingMessages, key("ShowShedulingMessages"));
    coder.encodeBool(m_updateDatesOfManualTasks, key("UpdateDatesOfManualTasks"));
    coder.encodeBool(m_keepDatesWhenSwitchingToAutoScheduled, key("KeepDatesWhenSwitchingToAutoScheduled"));
    coder.encodeBool(m_autocalc, key("AutoCalc"));
    coder.encodeBool(m_taskUpdatesResource, key("TaskUpdatesResource"));
    coder.encodeBool(m_moveCompletedEndsBack, key("MoveCompletedEndsBack"));
    coder.encodeBool(m_moveRemainingStartsBack, key("MoveRemainingStartsBack"));
    coder.encodeBool(m_moveRemainingStartsForward, key("MoveRemainingStartsForward"));
    coder.encodeBool(m_moveCompletedEndsForward, key("MoveCompletedEndsForward"));
    coder.encodeBool(m_spreadPercentComplete, key("SpreadPercentComplete"));
    coder.encodeBool(m_editableActualCosts, key("EditableActualCosts"));
    coder.encodeBool(m_spreadActualCost, key("SpreadActualCost"));
    coder.encodeBool(m_multipleCriticalPaths, key("MultipleCriticalPaths"));
    coder.encodeInt32(storedValue(m_defaultFixedCostAccrual), key("DefaultFixedCostAccrual"));
    coder.encodeInteger(m_criticalSlackLimit, key("CriticalSlackLimit"));
    coder.encodeBool(m_autoAddNewResourcesAndTasks, key("AutoAddNewResourcesAndTasks"));
    coder.encodeBool(m_autolink, key("Autolink"));
    coder.encodeDouble(m_defaultStandardRate, key("DefaultStandardRate"));
    coder.encodeDouble(m_defaultOvertimeRate, key("DefaultOvertimeRate"));
    coder.encodeInt32(m_standardRateFormat, key("StandardRateFormat"));
    coder.encodeInt32(m_overtimeRateFormat, key("OvertimeRateFormat"));
    coder.encodeObject(stringObject(m_currencySymbol), key("CurrencySymbol"));
    coder.encodeBool(m_datesHaveTime, key("DatesHaveTime"));
    // The flag and the list below are read back for save versions from 42 on. Older archives have
    // their cycles searched after loading instead.
    coder.encodeBool(m_haveCircularReference, key("HaveCircularReference"));
    coder.encodeObjects(m_circularReferences, key("CircularReferences"));
    coder.encodeObjects(m_calendars, key("Calendars"));
    // A reference to one of the calendars written above. The reader accepts it only when it finds
    // the same object in its calendar list, so the project calendar has to be a member of
    // m_calendars.
    coder.encodeConditionalObject(m_projectCalendar, key("ProjectCalendar"));
    coder.encodeObjects(m_tasks, key("Tasks"));
    coder.encodeObjects(m_links, key("Links"));
    coder.encodeObjects(m_resources, key("Resources"));
    coder.encodeObjects(m_assignments, key("Assignments"));
    coder.encodeObject(m_customViewNames, key("CustomViewNames"));
    // Keyed by view name, the same name that setDisplayConfig() takes when the reader puts each
    // config back.
    QVariantMap configs;
    for (auto it = m_viewDisplayConfigs.begin(); it != m_viewDisplayConfigs.end(); ++it)
        configs.insert(it.key(), codingVariant(it.value()));
    coder.encodeObject(configs, key("DisplayConfigs"));
    coder.encodeObject(stringObject(m_currentViewName), key("CurrentViewName"));
    coder.encodeObject(m_wbsMask, key("ProjectWBSMask"));
    coder.encodeObjects(m_kanbanColumns, KanbanColumnsKey);
    coder.encodeObject(QVariant::fromValue(m_selectedTaskIndexes), key("SelectedTaskIndexes"));
    coder.encodeObject(QVariant::fromValue(m_selectedResourceIndexes), key("SelectedResourceIndexes"));
    coder.encodeObject(stringObject(m_selectedTaskColumn), key("SelectedTaskColumn"));
    coder.encodeObject(stringObject(m_selectedResourceColumn), key("SelectedResourceColumn"));
    // Without options the key is missing altogether; the reader tests for the key and then leaves
    // its own options alone.
    if (m_shareAppointmentOptions)
        coder.encodeObject(codingVariant(m_shareAppointmentOptions), ShareOptionsKey);
    if (!asTemplate) {
        QVariantMap identifiers;
        for (auto it = m_iCalIdentifiersToDelete.begin(); it != m_iCalIdentifiersToDelete.end(); ++it)
            identifiers.insert(it.key(), it.value());
        coder.encodeObject(identifiers, key("ICalIdentifiersToDelete"));
    }
    // Styles and columns write themselves with the same coder, so their keys share one name space
    // with those used here and must not collide.
    if (m_styleManager)
        m_styleManager->saveStylesWithCoder(coder);
    if (m_taskColumns)
        m_taskColumns->saveColumnsWithCoder(coder);
    if (m_resourceColumns)
        m_resourceColumns->saveColumnsWithCoder(coder);
    if (m_assignmentColumns)
        m_assignmentColumns->saveColumnsWithCoder(coder);
    // Merges the custom filters with the records the reader could not take as filters, so that
    // opening and saving a file does not drop them.
    coder.encodeObject(customFilters(m_taskFilters, m_keptArchiveValues.value(TaskFiltersKey)), TaskFiltersKey);
    coder.encodeObject(
        customFilters(m_resourceFilters, m_keptArchiveValues.value(ResourceFiltersKey)), ResourceFiltersKey);
    coder.encodeObject(m_filterValues, key("FilterValues"));
    if (m_printInfo)
        coder.encodeObject(codingVariant(m_printInfo), PrintInfoKey);
}

// Fills this project from an archive and returns false with an error when the save version is too
// new or the coder has failed. The steps depend on each other: catalogues before the filters that
// use their columns, dates before the entries they shift, entries before the selection they would
// clear. On false the project is only partly filled and must not be used.
bool PLProject::decodeArchive(PLKeyedUnarchiver& coder, bool isTemplate, PLError* error, NativeFileVersion format)
{
    // All three are set back at the end of finishArchiveLoad(). They stay as set here when the
    // load fails, which is one more reason why a refused project has to be discarded.
    m_registerUndo = false;
    m_notify = false;
    m_inFileLoad = true;
    // Version 3 has no save version: its archives are older than every version gate.
    const bool version3 = format == NativeFileVersion::Version3;
    const bool version6 = format == NativeFileVersion::Version6;

    coder.decodeObject(key("FileVersion"));
    // Zero makes each test of the form version >= n below fail, so a version 3 file takes the
    // oldest path through them.
    const int64_t version = version3 ? 0 : coder.decodeInt32(key("PLProjectSaveVersion"));
    // Checked before any content is read, so a file of a newer program is reported as newer and
    // not as damaged.
    if (version > ProjectSaveVersion) {
        setError(error, nativeFileError(QStringLiteral("PLFileVersionNewer")));
        return false;
    }
    // Counting starts afresh, because the project may already hold standard calendars from its
    // creation. decodeArchiveCalendars() raises the calendar counter again from the UIDs in use.
    m_lastCalendarUID = 0;
    m_lastTaskUID = 0;
    m_lastResourceUID = 0;
    m_lastAssignmentUID = 0;

    if (version3) {
        // Version 3 knew one theme and no font family of its own; it kept the view on screen.
        m_currentTheme = QStringLiteral("PLThemeLight");
        // Only provisional: whether this view has a config is known after the display configs have
        // been read below.
        m_currentViewName = coder.decodeString(key("CurrentViewName"));
    } else {
        const QString theme = coder.decodeString(key("CurrentTheme"));
        m_currentTheme = theme.isEmpty() ? QStringLiteral("PLThemeLight") : theme;
        const QString fontFamily = coder.decodeString(key("FontFamily"));
        m_fontFamily = fontFamily.isEmpty() ? interfaceFontFamily() : fontFamily;
        m_currentViewName = FirstStandardViewName;
    }

    m_customViewNames.clear();
    for (const QVariant& name : coder.decodeArray(key("CustomViewNames"))) {
        // Entries that are not strings are dropped without refusing the file.
        if (name.typeId() == QMetaType::QString)
            m_customViewNames.append(name.toString());
    }
    const QVariantMap configs = coder.decodeDictionary(key("DisplayConfigs"));
    for (auto it = configs.begin(); it != configs.end(); ++it) {
        // A record that is no display config is skipped, and the view keeps whatever config the
        // project already had under that name.
        if (auto config = codingObject<PLContentViewDisplayConfig>(it.value()))
            setDisplayConfig(config, it.key());
    }
    // Has to follow the loop above. A stored view for which neither the file nor the project has a
    // config would leave nothing to show, so the standard view takes its place.
    if (version3 && !m_viewDisplayConfigs.contains(m_currentViewName))
        m_currentViewName = FirstStandardViewName;
    if (m_styleManager) {
        m_styleManager->loadStylesWithCoder(coder);
        m_styleManager->cleanUpStyles();
    }
    // The column catalogues come before the filters, since shareCatalogueColumns() points the
    // rules of each filter at the column objects loaded here.
    if (m_taskColumns)
        m_taskColumns->loadColumnsWithCoder(coder);
    if (m_resourceColumns)
        m_resourceColumns->loadColumnsWithCoder(coder);
    if (m_assignmentColumns)
        m_assignmentColumns->loadColumnsWithCoder(coder);

    // A project made from a template is a new one: it keeps its own GUID, name, title, dates of
    // creation and saving, revision and author, and takes no password.
    if (!isTemplate) {
        m_guid = coder.decodeString(key("GUID"));
        if (m_guid.isNull())
            m_guid = newUUIDString();
        setName(coder.decodeString(key("Name")));
        setTitle(coder.decodeString(key("Title")));
        m_creationDate = coder.decodeInt64(key("CreationDate"));
        m_lastSaved = coder.decodeInt64(key("LastSaved"));
        m_revison = coder.decodeInt32(key("Revision"));
        setAuthor(coder.decodeString(key("Author")));
        // Older files never carry their password over.
        if (version6) {
            setPassword(coder.decodeString(key("Password")));
            setPasswordHint(coder.decodeString(key("PasswordHint")));
        }
    }
    // From here on descriptive values are taken from a template as well, for example company and
    // manager.
    setSubject(coder.decodeString(key("Subject")));
    // Files written before these two existed have neither key: the project has none.
    setKeywords(coder.decodeString(key("Keywords")));
    setComments(coder.decodeString(key("Comments")));
    setCompany(coder.decodeString(key("Company")));
    setManager(coder.decodeString(key("Manager")));
    m_costBudget = finiteOrZero(coder.decodeDouble(key("Buget")));
    m_workBudget = finiteOrZero(coder.decodeDouble(key("WorkBuget")));
    // Saved baselines belong to the project they were taken from, so a template brings no dates
    // for them.
    if (!isTemplate) {
        for (int64_t index = 0; index < int64_t(m_baselineSaveDates.size()); ++index)
            m_baselineSaveDates[size_t(index)] = coder.decodeInt64(baselineDateKey(index));
    }
    m_scheduleFromStart = coder.decodeBool(key("ScheduleFromStart"));
    // Zero and negative values fall back to 480 minutes, a day of 8 hours, and below to 2400
    // minutes, five such days. Working time per day and week is therefore positive after a load.
    const int64_t minutesPerDay = coder.decodeInt32(key("MinutesPerDay"));
    m_minutesPerDay = minutesPerDay > 0 ? minutesPerDay : 480;
    const int64_t minutesPerWeek = coder.decodeInt32(key("MinutesPerWeek"));
    m_minutesPerWeek = minutesPerWeek > 0 ? minutesPerWeek : 2400;
    m_daysPerMonth = std::max<int64_t>(coder.decodeInt32(key("DaysPerMonth")), 0);

    // Must run before calendars and entries are decoded, because it gives the coder the offset by
    // which a template's dates are moved.
    decodeArchiveDates(coder, isTemplate);
    decodeArchiveOptions(coder, format);

    // The value classes of these keys are kept as read; the print settings read themselves.
    m_keptArchiveValues.clear();
    // Without a document the stored print settings are not read, and the project keeps the ones it
    // has.
    if (m_document) {
        if (PLCodingPtr printInfo = codingObject(coder.decodeObject(PrintInfoKey)))
            m_printInfo = std::move(printInfo);
    }
    // Records whether the key exists, not whether a mask could be decoded. finishArchiveLoad()
    // rebuilds the WBS codes only when the key was missing.
    const bool hadWbsMask = coder.containsValueForKey(key("ProjectWBSMask"));
    if (auto mask = coder.decodeObjectOfClass<PLWBSMask>(key("ProjectWBSMask"))) {
        mask->setProject(this);
        m_wbsMask = mask;
    }
    // Before the tasks, which find their columns by identifier.
    if (!version3 && coder.containsValueForKey(KanbanColumnsKey)) {
        QList<std::shared_ptr<PLKanbanColumn>> columns;
        for (const QVariant& column : coder.decodeArray(KanbanColumnsKey)) {
            // Records of another class are skipped. The call below still runs with an empty list,
            // so a file whose list is empty is handed on as having no columns.
            if (auto decoded = codingObject<PLKanbanColumn>(column))
                columns.append(std::move(decoded));
        }
        setDecodedKanbanColumns(std::move(columns));
    }
    for (const QString& filtersKey : { TaskFiltersKey, ResourceFiltersKey }) {
        // A stored filter replaces the standard one of its name.
        QVariantMap kept;
        // The dictionary a filter is stored in is only a hint. The filter's own type, when it is
        // valid, decides whether it lands among the task or the resource filters.
        const QVariantMap filters = coder.decodeDictionary(filtersKey);
        for (auto it = filters.begin(); it != filters.end(); ++it) {
            const auto filter = codingObject<PLFilterDescription>(it.value());
            // Not a filter: set aside under its own key, so that customFilters() can write it
            // back.
            if (!filter) {
                kept.insert(it.key(), it.value());
                continue;
            }
            // The type that fits the dictionary being read. It is used only when the filter's own
            // type is neither the task nor the resource type.
            const int32_t filterType = filtersKey == ResourceFiltersKey ? PLResourceFilterType : PLTaskFilterType;
            if (filter->filterType() != PLTaskFilterType && filter->filterType() != PLResourceFilterType)
                filter->setFilterType(filterType);
            if (filter->name().isEmpty())
                filter->setName(it.key());
            // Chosen by the filter's type, which was settled above, and not by the dictionary, so
            // a resource filter found among the task filters still gets resource columns.
            shareCatalogueColumns(*filter,
                filter->filterType() == PLResourceFilterType ? static_cast<const PLGridColumn*>(m_resourceColumns.get())
                                                             : m_taskColumns.get());
            // Stored under the filter's name, not under the key of the record. A custom filter
            // read from key A with the name B is therefore written back under B.
            auto& dictionary = filter->filterType() == PLResourceFilterType ? m_resourceFilters : m_taskFilters;
            dictionary.insert(filter->name(), filter);
        }
        if (!kept.isEmpty())
            m_keptArchiveValues.insert(filtersKey, kept);
    }
    // Laid over the values the project already has: equal keys are replaced and the others stay.
    const QVariantMap filterValues = coder.decodeDictionary(key("FilterValues"));
    for (auto it = filterValues.begin(); it != filterValues.end(); ++it)
        m_filterValues.insert(it.key(), it.value());

    if (version3) {
        // Custom columns of version 3 are read and dropped: later versions keep them in the catalogues.
        coder.decodeObject(key("CustomTaskColumns"));
        coder.decodeObject(key("CustomResourceColumns"));
    }

    decodeArchiveCalendars(coder);
    decodeArchiveEntries(coder, version, format);

    // Read after decodeArchiveEntries(), which empties the selection; read any earlier, these
    // values would be lost. Older files leave the selection empty.
    if (version >= 44) {
        const QVariant tasks = coder.decodeObject(key("SelectedTaskIndexes"));
        // A record of another type leaves the selection empty rather than refusing the file.
        if (tasks.canConvert<PLIndexSet>())
            m_selectedTaskIndexes = tasks.value<PLIndexSet>();
        const QVariant resources = coder.decodeObject(key("SelectedResourceIndexes"));
        if (resources.canConvert<PLIndexSet>())
            m_selectedResourceIndexes = resources.value<PLIndexSet>();
        m_selectedTaskColumn = coder.decodeString(key("SelectedTaskColumn"));
        m_selectedResourceColumn = coder.decodeString(key("SelectedResourceColumn"));
    }
    if (version >= 45 && coder.containsValueForKey(ShareOptionsKey)) {
        const QVariant stored = coder.decodeObject(ShareOptionsKey);
        // A record that is no options object leaves the defaults.
        if (auto options = codingObject<PLShareAppointmentsOptions>(stored))
            m_shareAppointmentOptions = std::move(options);
    }
    // As newer files were refused at the start, this holds for save version 60 alone, and only in
    // the version 6 format.
    if (version >= 60 && version6) {
        const QVariantMap identifiers = coder.decodeDictionary(key("ICalIdentifiersToDelete"));
        for (auto it = identifiers.begin(); it != identifiers.end(); ++it) {
            // The subscript creates the list, so a key whose value holds no strings still gets an
            // entry with an empty list.
            QStringList& list = m_iCalIdentifiersToDelete[it.key()];
            for (const QVariant& identifier : it.value().toList()) {
                if (identifier.typeId() == QMetaType::QString)
                    list.append(identifier.toString());
            }
        }
    }
    // A failure anywhere in the archive refuses the whole file: the caller discards the project.
    if (!coder.isValid()) {
        // A refusal of the program's own with its reason keeps it; damage to the archive reads as a damaged file.
        setError(error,
            coder.error().code() == PLFileRefusedErrorCode
                ? coder.error()
                : nativeFileError(QStringLiteral("File is corrupt or of the wrong format.")));
        return false;
    }
    // The last argument asks for a search for cycles, which version 3 alone needs at this point.
    // Other files have either brought their circular references or were searched in
    // decodeArchiveEntries().
    finishArchiveLoad(isTemplate, hadWbsMask, version3);
    return true;
}

// Sets the project's dates and tells the coder how far to move the dates it decodes from now on. A
// template is moved to the new project's day, while an ordinary file is read with an offset of 0.
void PLProject::decodeArchiveDates(PLKeyedUnarchiver& coder, bool isTemplate)
{
    const PLDateTime storedStart = coder.decodeInt64(key("StartDate"));
    if (isTemplate) {
        // Today at the template's start time; every entity decoded later moves by the same amount.
        const PLDateTime start
            = storedStart == PLNoDate ? m_startDate : startOfDay(m_creationDate) + minuteOfDay(storedStart);
        // For a template the creation date is that of the new project, as decodeArchive() did not
        // read the stored one. With a stored start at 09:00 and a project created today at 14:20,
        // the start is today's midnight plus 540 minutes, so today at 09:00.
        m_startDate = start;
        // Dates count in minutes. A template start ten days before the new one gives an offset of
        // 14400. Without a stored start there is nothing to measure from, so the offset is 0 and
        // the old start equals the new one.
        coder.setOffset(storedStart == PLNoDate ? 0 : start - storedStart);
        coder.setOldStart(storedStart == PLNoDate ? start : storedStart);
    } else {
        m_startDate = storedStart;
        m_finishDate = coder.decodeInt64(key("FinishDate"));
        m_currentDate = coder.decodeInt64(key("CurrentDate"));
        m_statusDate = coder.decodeInt64(key("StatusDate"));
        // Set explicitly, so that the entries of an ordinary file keep their stored dates.
        coder.setOffset(0);
        coder.setOldStart(m_startDate);
    }
    m_currentDate = todayDateTime() + (m_startDate == PLNoDate ? 0 : minuteOfDay(m_startDate));
    // Begin as the planned dates. finishArchiveLoad() asks for a recalculation, so these are
    // starting values and not results.
    m_effectiveStartDate = m_startDate;
    m_effectiveFinishDate = m_finishDate;
}

// Reads the calculation and display options and replaces values outside their range, so that later
// code can use them without checking again. Options that version 3 did not have are given a fixed
// value or left as the project has them.
void PLProject::decodeArchiveOptions(PLKeyedUnarchiver& coder, NativeFileVersion format)
{
    const bool version3 = format == NativeFileVersion::Version3;
    const std::shared_ptr<const PLLocaleDictionary> locale = sharedLocaleDictionary();
    // The start of the week and the first week of the year follow the shared locale dictionary and
    // not the archive, so the same file can show different week numbers under another locale.
    m_weekStartDay = int32_t(locale->weekStartDay());
    m_firstWeekStart = locale->firstWeekStart();
    const int64_t fiscalMonth = coder.decodeInteger(key("PLProjectFiscalYearStartMonth"));
    // Months run from 1 to 12; a stored 0 or 13 becomes 1.
    m_fiscalYearStartMonth = fiscalMonth >= 1 && fiscalMonth <= 12 ? fiscalMonth : 1;
    const int32_t durationFormat = coder.decodeInt32(key("DurationFormat"));
    // A stored number that is no known format falls back to days.
    m_durationFormat = durationFormatFromStored(durationFormat, PLDurationFormat::Days);
    const int32_t workFormat = coder.decodeInt32(key("WorkFormat"));
    // Accepts 1 to 7 and replaces anything else by 2, so 0 and 8 both give 2.
    m_workFormat = workFormat >= 1 && workFormat <= 7 ? workFormat : 2;
    m_newTaskStartDate = coder.decodeInt32(key("NewTaskStartDate"));
    m_defaultTaskType = enumFromStored(coder.decodeInt32(key("DefaultTaskType")), PLTaskType::FixedUnits);
    // Version 3 scheduled every task automatically.
    m_defaultTaskMode = version3 ? PLTaskMode::Automatic
                                 : enumFromStored(coder.decodeInt32(key("DefaultTaskMode")), PLTaskMode::Manual);
    m_newTasksEffortDriven = coder.decodeBool(key("NewTasksEffortDriven"));
    m_splitsInProgressTasks = coder.decodeBool(key("SplitsInProgressTasks"));
    m_honorConstraints = coder.decodeBool(key("HonorConstraints"));
    m_indicateEstimated = coder.decodeBool(key("IndicateEstimated"));
    m_newTasksEstimated = coder.decodeBool(key("NewTasksEstimated"));
    m_showSchedulingMessages = true;
    // For version 3 these two options keep the values the project already has, instead of being
    // overwritten from keys its archives do not hold.
    if (!version3) {
        m_updateDatesOfManualTasks = coder.decodeBool(key("UpdateDatesOfManualTasks"));
        m_keepDatesWhenSwitchingToAutoScheduled = coder.decodeBool(key("KeepDatesWhenSwitchingToAutoScheduled"));
    }
    m_autocalc = coder.decodeBool(key("AutoCalc"));
    m_taskUpdatesResource = coder.decodeBool(key("TaskUpdatesResource"));
    m_moveCompletedEndsBack = coder.decodeBool(key("MoveCompletedEndsBack"));
    m_moveRemainingStartsBack = coder.decodeBool(key("MoveRemainingStartsBack"));
    m_moveRemainingStartsForward = coder.decodeBool(key("MoveRemainingStartsForward"));
    m_moveCompletedEndsForward = coder.decodeBool(key("MoveCompletedEndsForward"));
    m_spreadPercentComplete = coder.decodeBool(key("SpreadPercentComplete"));
    m_editableActualCosts = coder.decodeBool(key("EditableActualCosts"));
    m_spreadActualCost = coder.decodeBool(key("SpreadActualCost"));
    m_multipleCriticalPaths = coder.decodeBool(key("MultipleCriticalPaths"));
    m_defaultFixedCostAccrual
        = enumFromStored(coder.decodeInt32(key("DefaultFixedCostAccrual")), PLCostAccrual::Prorated);
    // Negative slack limits are raised to 0.
    m_criticalSlackLimit = std::max<int64_t>(coder.decodeInt32(key("CriticalSlackLimit")), 0);
    m_autoAddNewResourcesAndTasks = coder.decodeBool(key("AutoAddNewResourcesAndTasks"));
    m_autolink = coder.decodeBool(key("Autolink"));
    m_defaultStandardRate = finiteOrZero(coder.decodeDouble(key("DefaultStandardRate")));
    m_defaultOvertimeRate = finiteOrZero(coder.decodeDouble(key("DefaultOvertimeRate")));
    const int32_t standardRateFormat = coder.decodeInt32(key("StandardRateFormat"));
    // Only zero is replaced, by 2. Other numbers are taken as stored, and the overtime format
    // below follows the same rule.
    m_standardRateFormat = standardRateFormat == 0 ? 2 : standardRateFormat;
    const int32_t overtimeRateFormat = coder.decodeInt32(key("OvertimeRateFormat"));
    m_overtimeRateFormat = overtimeRateFormat == 0 ? 2 : overtimeRateFormat;
    m_currencySymbol = coder.decodeString(key("CurrencySymbol"));
    m_datesHaveTime = coder.decodeBool(key("DatesHaveTime"));
    m_sharedCurrencyFormatter.setCurrencySymbol(m_currencySymbol);
    // The project works on its own copy, so the adjustments that follow do not reach the
    // dictionary other projects share.
    m_localeDictionary = *locale;
    updateLocaleDictionary();
}

// Takes the calendars of the file, settles which of them is the project calendar, and makes their
// ids, names and UID counter consistent. It runs before the entries are decoded.
void PLProject::decodeArchiveCalendars(PLKeyedUnarchiver& coder)
{
    const QList<std::shared_ptr<PLCalendar>> calendars = decodeEntityArray<PLCalendar>(coder, key("Calendars"));
    // A file without calendars keeps the standard ones: tasks and resources need a project calendar.
    if (!calendars.isEmpty())
        m_calendars = calendars;
    const auto projectCalendar = codingObject<PLCalendar>(coder.decodeObject(key("ProjectCalendar")));
    // Three cases: the stored calendar when it is in the list; else the present one when it still
    // is, as with a file without calendars; else the first of the list. value(0) gives null
    // instead of failing when the list is empty.
    if (projectCalendar && indexOfCalendarObject(projectCalendar.get()) != PLNotFound)
        m_projectCalendar = projectCalendar;
    else if (indexOfCalendarObject(m_projectCalendar.get()) == PLNotFound)
        m_projectCalendar = m_calendars.value(0);
    for (qsizetype index = 0; index < m_calendars.size(); ++index) {
        PLCalendar& calendar = *m_calendars[index];
        // The id is the position in the list, counted from 0, unlike the resource ids, which start
        // at 1.
        calendar.setCalendarId(uint64_t(index));
        const QString name = calendar.name();
        for (const auto& other : std::as_const(m_calendars)) {
            // Names must differ in more than case. With Standard (UID 3) and standard (UID 7), the
            // first becomes Standard 3; the second then finds no equal name and stays. The
            // calendar itself is left out of the comparison, as it would always match.
            if (other.get() != &calendar && other->name().compare(name, Qt::CaseInsensitive) == 0) {
                calendar.setNameWithoutCheck(QStringLiteral("%1 %2").arg(name).arg(calendar.UID()));
                break;
            }
        }
        // Keeps the counter one above the highest UID seen: UIDs 0, 5 and 2 raise it to 1, then 6,
        // and leave it at 6.
        if (uint64_t(calendar.UID()) >= m_lastCalendarUID)
            m_lastCalendarUID = uint64_t(calendar.UID()) + 1;
    }
    if (m_projectCalendar) {
        m_defaultTaskStartTime = m_projectCalendar->defaultTaskStartTime();
        m_defaultTaskFinishTime = m_projectCalendar->defaultTaskFinishTime();
    }
    calculateDefaultTaskStartDate();
}

// Replaces the project's entries by those of the archive and checks that they form one closed set.
// Damage is reported through the coder; decodeArchive() notices it later with isValid() and
// returns false. After a refusal the entry lists are empty.
void PLProject::decodeArchiveEntries(PLKeyedUnarchiver& coder, int64_t version, NativeFileVersion format)
{
    const bool version3 = format == NativeFileVersion::Version3;
    // Version 3 empties the selections but keeps the selected columns.
    const QString selectedTaskColumn = m_selectedTaskColumn;
    const QString selectedResourceColumn = m_selectedResourceColumn;
    unindexEntries();
    m_resources.clear();
    m_tasks.clear();
    m_visibleTasks.clear();
    m_visibleResources.clear();
    m_links.clear();
    m_assignments.clear();
    m_linksToRemove.clear();
    m_circularReferences.clear();
    // The selection holds positions in lists that have just been emptied, so the old indexes would
    // point at other entries.
    m_selectedTaskIndexes.clear();
    m_selectedResourceIndexes.clear();
    m_selectedTaskColumn = version3 ? selectedTaskColumn : QString();
    m_selectedResourceColumn = version3 ? selectedResourceColumn : QString();
    m_lookups = std::make_unique<Lookups>();

    // Inserting at the present size keeps the resources in the order of the file, on which the
    // resource ids set further down depend.
    for (const auto& resource : decodeEntityArray<PLResource>(coder, key("Resources")))
        insertResourceAtIndex(resource, m_resources.size());
    for (const auto& task : decodeEntityArray<PLTask>(coder, key("Tasks")))
        appendTask(task);
    // Archives before save version 42 carry no circular references to read, so the search for
    // cycles at the end of this method, or in finishArchiveLoad() for version 3, has to find them.
    if (version < 42) {
        m_needsRebuild = true;
    } else {
        m_haveCircularReference = coder.decodeBool(key("HaveCircularReference"));
        m_circularReferences = decodeEntityArray<PLLink>(coder, key("CircularReferences"));
    }
    for (const auto& link : decodeEntityArray<PLLink>(coder, key("Links")))
        appendLink(link);
    for (const auto& assignment : decodeEntityArray<PLAssignment>(coder, key("Assignments")))
        appendAssignmentToList(assignment);
    // Links collected for removal while the lists were being filled go now, after the loops, so
    // that no list is shortened while entries are still being added. The damage check then sees
    // only the links that remain.
    for (const auto& link : std::as_const(m_linksToRemove))
        removeLinkFromList(link.get());
    m_linksToRemove.clear();
    const QString damage = damageOfDecodedEntries(m_tasks, m_resources, m_links, m_circularReferences, m_assignments);
    if (!damage.isEmpty()) {
        // The project is discarded; nothing of it may keep pointing at objects the unarchiver frees. A file
        // nested too deeply says so: an earlier version may have written it.
        if (damage == OutlineTooDeepDamage)
            coder.failWithError(outlineTooDeepError());
        else
            coder.failWithReason(damage);
        // Needs the task list as its starting point, so it must run before m_tasks is cleared.
        releaseOutlinesOfRefusedTasks(m_tasks);
        unindexEntries();
        m_links.clear();
        m_circularReferences.clear();
        m_assignments.clear();
        m_resources.clear();
        m_tasks.clear();
        m_lookups = std::make_unique<Lookups>();
        return;
    }
    // A file without the project summary task gets a new one, so that element 0 is always the project.
    if (m_tasks.isEmpty() || m_tasks.first()->outlineLevel() != 0)
        createProjectSummaryTask();
    // Follows the possible insertion of a summary task, which moves the other tasks, so that the
    // numbers match the final positions.
    renumberTasksFromIndex(0);
    // Resources are numbered from 1 in list order: the entry at index 0 gets id 1.
    for (qsizetype index = 0; index < m_resources.size(); ++index)
        m_resources[index]->setResourceId(index + 1);
    // Version 3 finds its cycles after loading, once the tasks are complete.
    if (version < 42 && !version3)
        checkTasksForCircularReferences();
}

// Completes a load after all parts have been read without failure: old formats become styles,
// entries finish themselves, and rebuild and recalculation are requested. Undo and notifications
// come back on only at the end.
void PLProject::finishArchiveLoad(bool isTemplate, bool hadWbsMask, bool checkCycles)
{
    m_lastFileSystemError = QLatin1String("");
    m_hasTemplate = false;
    // The stored results are not relied on as current; both flags ask for a rebuild and a
    // recalculation.
    m_needsRebuild = true;
    m_needsRecalc = true;
    // Entries of older files carry per-view formats that the style catalogue turns into styles.
    const auto convertFormats = [this](PLEntry& entry) {
        if (!m_styleManager
            || (entry.cellStyles().isEmpty() && entry.barStyles().isEmpty() && entry.boxStyles().isEmpty()))
            return;
        // Converted first and cleared afterwards. Once the lists are empty, the test above skips
        // the entry, so the same formats are not converted twice. Without a style manager the
        // entry keeps its formats.
        m_styleManager->convertFormatsToStylesOfEntry(entry);
        entry.setCellStyles({});
        entry.setBarStyles({});
        entry.setBoxStyles({});
    };
    for (const auto& task : std::as_const(m_tasks))
        convertFormats(*task);
    for (const auto& resource : std::as_const(m_resources))
        convertFormats(*resource);
    for (const auto& assignment : std::as_const(m_assignments))
        convertFormats(*assignment);
    // Assignments complete before tasks, and tasks before resources. All of them do so after the
    // formats have been converted.
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->loadComplete();
    for (const auto& task : std::as_const(m_tasks))
        task->loadComplete();
    for (const auto& resource : std::as_const(m_resources)) {
        // Sorted first, so that the resource completes its load with its assignments in their
        // final order.
        resource->sortAssignments();
        resource->loadComplete();
    }
    // Runs after loadComplete() of the tasks, unlike the search for other old files, which is made
    // as soon as the lists are filled.
    if (checkCycles)
        checkTasksForCircularReferences();
    // Files without a mask key get their codes rebuilt from the project task. A template is left
    // out, and so is a project without such a task.
    if (!isTemplate && !hadWbsMask) {
        if (const auto task = projectTask())
            task->rebuildWbsCodes();
    }
    enterTasks(m_tasks, TaskEntry::Opened);
    // The views were read before the project's dates and took the range of a new project (around today); the
    // first calculation finds the span the file gives and changes nothing, so they take it now.
    updateTimelineRangeAndNotify(false);
    // Switched back on last, so that the steps above are still treated as loading and not as
    // changes made by the user.
    m_registerUndo = true;
    m_notify = true;
    m_inFileLoad = false;
}
