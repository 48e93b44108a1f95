/*
 * Moves a project's options and its document information in and out of dictionaries. The options
 * run through one table: reading calls its getters, while writing goes down the rows, converts
 * each value to the option's kind, checks its range and only then calls the setter. The
 * information is listed by hand in a getter and a setter that cover the same keys. Both setters
 * take a snapshot first, write between beginDeferredRecalc and endDeferredRecalc, and then
 * register the undo step and post a notification. The undo step hands the snapshot to the same
 * setter.
 */
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"

#include <QVariant>

// The options and the document information as the dialogs read and write them: one dictionary each, one
// undo step each, one recalculation each.

namespace {

// Decides which conversion optionValue tries. Enum options count as Integer, because their number
// becomes an enum only in the write function.
enum class ProjectOptionKind { Integer, Bool, Double };

// One row per option. A new option needs only a row to be read, written and undone, as long as it
// has a getter; without one, setProjectOptionsDictionary must add it to its snapshot by hand.
struct ProjectOption
{
    const QString& key;
    ProjectOptionKind kind;
    /// Null: the getter leaves the option out.
    QVariant (*read)(const PLProject&);
    // Receives a value that optionValue has converted and isAcceptedOptionValue has let through,
    // so it converts back without a check of its own.
    void (*write)(PLProject&, const QVariant&);
};

// E is deduced from the present value, so the getter's return type decides which enum the number
// becomes.
template <class E> E optionEnum(const QVariant& value, E present)
{
    return enumFromStored<E>(value.toLongLong(), present);
}

// The table order is the order in which a dictionary is applied.
const ProjectOption projectOptions[] = {
    { PLProjectNewTaskStartDateKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.newTasksStartDate())); },
        [](PLProject& p, const QVariant& v) { p.setNewTasksStartDate(int32_t(v.toLongLong())); } },
    { PLProjectDefaultTaskTypeKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.newTaskType())); },
        [](PLProject& p, const QVariant& v) { p.setNewTaskType(optionEnum(v, p.newTaskType())); } },
    { PLProjectDefaultTaskModeKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.newTaskMode())); },
        [](PLProject& p, const QVariant& v) { p.setNewTaskMode(optionEnum(v, p.newTaskMode())); } },
    { PLProjectDurationFormatKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.optionsDurationFormat())); },
        [](PLProject& p, const QVariant& v) { p.setOptionsDurationFormat(v.toLongLong()); } },
    { PLProjectWorkFormatKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.workFormat())); },
        [](PLProject& p, const QVariant& v) { p.setWorkFormat(int32_t(v.toLongLong())); } },
    { PLProjectShowSchedulingMessagesKey, ProjectOptionKind::Bool,
        [](const PLProject& p) { return QVariant(p.showSchedulingMessages()); },
        [](PLProject& p, const QVariant& v) { p.setShowSchedulingMessages(v.toBool()); } },
    { PLProjectNewTasksEffortDrivenKey, ProjectOptionKind::Bool,
        [](const PLProject& p) { return QVariant(p.newTaskEffortDriven()); },
        [](PLProject& p, const QVariant& v) { p.setNewTaskEffortDriven(v.toBool()); } },
    { PLProjectSplitInProgressTasksKey, ProjectOptionKind::Bool,
        [](const PLProject& p) { return QVariant(p.splitInProgressTasks()); },
        [](PLProject& p, const QVariant& v) { p.setSplitInProgressTasks(v.toBool()); } },
    { PLProjectHonorConstraintsKey, ProjectOptionKind::Bool,
        [](const PLProject& p) { return QVariant(p.honorConstraints()); },
        [](PLProject& p, const QVariant& v) { p.setHonorConstraints(v.toBool()); } },
    { PLProjectNewTaskEstimatedKey, ProjectOptionKind::Bool,
        [](const PLProject& p) { return QVariant(p.newTasksEstimated()); },
        [](PLProject& p, const QVariant& v) { p.setNewTasksEstimated(v.toBool()); } },
    { PLProjectIndicateEstimatedKey, ProjectOptionKind::Bool,
        [](const PLProject& p) { return QVariant(p.indicateEstimated()); },
        [](PLProject& p, const QVariant& v) { p.setIndicateEstimated(v.toBool()); } },
    { PLProjectUpdateDatesOfManalTasksKey, ProjectOptionKind::Bool,
        [](const PLProject& p) { return QVariant(p.updateDatesOfManualTasks()); },
        [](PLProject& p, const QVariant& v) { p.setUpdateDatesOfManualTasks(v.toBool()); } },
    { PLProjectKeepDatesWhenChangedTaskModeKey, ProjectOptionKind::Bool,
        [](const PLProject& p) { return QVariant(p.keepDatesWhenSwitchingToAutoScheduled()); },
        [](PLProject& p, const QVariant& v) { p.setKeepDatesWhenSwitchingToAutoScheduled(v.toBool()); } },
    { PLProjectDefaultFixedCostAccrualKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.defaultFixedCostAccrual())); },
        [](PLProject& p, const QVariant& v) {
            p.setDefaultFixedCostAccrual(optionEnum(v, p.defaultFixedCostAccrual()));
        } },
    { PLProjectCriticalSlackLimitKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.criticalSlackLimit())); },
        [](PLProject& p, const QVariant& v) { p.setCriticalSlackLimit(v.toLongLong()); } },
    { PLProjectMultipleCriticalPathsKey, ProjectOptionKind::Bool, nullptr,
        [](PLProject& p, const QVariant& v) { p.setMultipleCriticalPaths(v.toBool()); } },
    { PLProjectDefaultStandardRateKey, ProjectOptionKind::Double,
        [](const PLProject& p) { return QVariant(p.defaultStandardRate()); },
        [](PLProject& p, const QVariant& v) { p.setDefaultStandardRate(v.toDouble()); } },
    { PLProjectDefaultOvertimeRateKey, ProjectOptionKind::Double,
        [](const PLProject& p) { return QVariant(p.defaultOvertimeRate()); },
        [](PLProject& p, const QVariant& v) { p.setDefaultOvertimeRate(v.toDouble()); } },
    { PLProjectStandardRateFormatKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.standardRateFormat())); },
        [](PLProject& p, const QVariant& v) { p.setStandardRateFormat(int32_t(v.toLongLong())); } },
    { PLProjectOvertimeRateFormatKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.overtimeRateFormat())); },
        [](PLProject& p, const QVariant& v) { p.setOvertimeRateFormat(int32_t(v.toLongLong())); } },
    { PLProjectMinutesPerDayKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.minutesPerDay())); },
        [](PLProject& p, const QVariant& v) { p.setMinutesPerDay(v.toLongLong()); } },
    { PLProjectMinutesPerWeekKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.minutesPerWeek())); },
        [](PLProject& p, const QVariant& v) { p.setMinutesPerWeek(v.toLongLong()); } },
    { PLProjectDaysPerMonthKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.daysPerMonth())); },
        [](PLProject& p, const QVariant& v) { p.setDaysPerMonth(v.toLongLong()); } },
    { PLProjectFiscalYearStartMonthKey, ProjectOptionKind::Integer,
        [](const PLProject& p) { return QVariant(qlonglong(p.fiscalYearStartMonth())); },
        [](PLProject& p, const QVariant& v) { p.setFiscalYearStartMonth(v.toLongLong()); } },
};

/// The dictionary value as the option's kind; none for a value that is no number.
QVariant optionValue(const QVariant& value, ProjectOptionKind kind)
{
    // The conversions set this to false when they fail, which tells a real 0 from an unreadable
    // text: "0" gives 0, "abc" gives an invalid variant.
    bool ok = false;
    switch (kind) {
    case ProjectOptionKind::Integer: {
        const qlonglong number = value.toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case ProjectOptionKind::Bool:
        // canConvert looks at the type and not at the content, so a text passes here where it
        // would fail as a number: "0" and "false" give false, "abc" gives true.
        return value.canConvert<bool>() ? QVariant(value.toBool()) : QVariant();
    case ProjectOptionKind::Double: {
        const double number = value.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    }
    return {};
}

/// A conversion factor divides durations, work and rates everywhere, and the fiscal year needs a month:
/// values outside their ranges are not taken.
bool isAcceptedOptionValue(const QString& key, const QVariant& value)
{
    // Runs after the conversion, so toLongLong cannot fail here. 480 minutes per day pass; 0 and
    // -5 are refused, and the caller then leaves the present factor alone.
    if (key == PLProjectMinutesPerDayKey || key == PLProjectMinutesPerWeekKey || key == PLProjectDaysPerMonthKey)
        return value.toLongLong() > 0;
    // Months count from 1: 12 is taken, 0 and 13 are not.
    if (key == PLProjectFiscalYearStartMonthKey)
        return value.toLongLong() >= 1 && value.toLongLong() <= 12;
    return true;
}

/// A text of the information dictionary as stored: the empty text is none.
QString informationText(const QVariant& value)
{
    const QString text = value.toString();
    return text.isEmpty() ? QString() : text;
}

} // namespace

QVariantMap PLProject::projectOptionsDictionary() const
{
    QVariantMap options;
    for (const ProjectOption& option : projectOptions) {
        if (option.read)
            options.insert(option.key, option.read(*this));
    }
    return options;
}

// Applies whichever options the dictionary holds. A missing key, an unreadable value or one out of
// range leaves that option as it is, and keys the table does not know are ignored, because the
// loop goes over the table and not over the dictionary. Nothing is reported back to the caller.
void PLProject::setProjectOptionsDictionary(const QVariantMap& options)
{
    // The snapshot also keeps the switch the getter leaves out, so that undo restores every option.
    QVariantMap previous = projectOptionsDictionary();
    previous.insert(PLProjectMultipleCriticalPathsKey, m_multipleCriticalPaths);

    beginDeferredRecalc();
    for (const ProjectOption& option : projectOptions) {
        const auto found = options.constFind(option.key);
        if (found == options.constEnd())
            continue;
        // Example for minutes per day: the text "480" becomes the number 480 and is written; "abc"
        // becomes invalid and 0 is refused, so neither reaches the setter.
        const QVariant value = optionValue(*found, option.kind);
        if (value.isValid() && isAcceptedOptionValue(option.key, value))
            option.write(*this, value);
    }
    // Set without looking at what changed, and before the deferral ends, because endDeferredRecalc
    // starts the calculation they are meant for.
    m_needsRebuild = true;
    m_needsRecalc = true;
    updateTimelineRangeAndNotify(false);
    // Asked for while the deferral is still open, so that it joins the calculation's own
    // notification and listeners get one.
    notifyTimelineRangeUpdate();
    endDeferredRecalc();

    // The lambda owns a copy of the snapshot, so later edits cannot change what undo restores.
    // When it runs, this method takes a new snapshot and registers that as the way back.
    if (m_registerUndo)
        registerInverse([previous](PLProject& project) { project.setProjectOptionsDictionary(previous); },
            QStringLiteral("PLUndoActionProjectOption"));
    if (m_notify)
        postNotification(PLProjectOptionsDidChange);
}

// Also serves as the undo snapshot of setProjectInfoDictionary: a key added to one has to be added
// to the other, or undo will not restore that field.
QVariantMap PLProject::projectInfoDictionary() const
{
    const auto text = [](const QString& value) { return value.isNull() ? QString(QLatin1String("")) : value; };
    // The calendar goes out as projectCalendarIndex(), the value the setter compares with before
    // it takes a calendar. Only a null currency symbol is replaced by "$"; an empty one goes out
    // as it is.
    return {
        { PLProjectNameKey, text(m_name) },
        { PLProjectTitleKey, text(m_title) },
        { PLProjectSubjectKey, text(m_subject) },
        { PLProjectKeywordsKey, text(m_keywords) },
        { PLProjectCommentsKey, text(m_comments) },
        { PLProjectCompanyKey, text(m_company) },
        { PLProjectManagerKey, text(m_manager) },
        { PLProjectAuthorKey, text(m_author) },
        { PLProjectCurrencySymbolKey, m_currencySymbol.isNull() ? QStringLiteral("$") : m_currencySymbol },
        { PLProjectScheduleFromStartKey, m_scheduleFromStart },
        { PLProjectStartDateKey, qlonglong(m_startDate) },
        { PLProjectFinishDateKey, qlonglong(m_finishDate) },
        { PLProjectCurrentDateKey, qlonglong(m_currentDate) },
        { PLProjectCalendarUIDKey, qlonglong(projectCalendarIndex()) },
        { PLProjectBudgetKey, m_costBudget },
        { PLProjectWorkBudgetKey, m_workBudget },
    };
}

void PLProject::setProjectInfoDictionary(const QVariantMap& info)
{
    const QVariantMap previous = projectInfoDictionary();
    // Calls the writer only for a key that is present, so a partial dictionary changes just the
    // fields it names.
    const auto apply = [&info](const QString& key, const auto& write) {
        const auto found = info.constFind(key);
        if (found != info.constEnd())
            write(*found);
    };
    // Each date, calendar and budget setter would recalculate: the whole dictionary is one calculation.
    beginDeferredRecalc();
    apply(PLProjectNameKey, [this](const QVariant& v) { setName(informationText(v)); });
    apply(PLProjectTitleKey, [this](const QVariant& v) { setTitle(informationText(v)); });
    apply(PLProjectSubjectKey, [this](const QVariant& v) { setSubject(informationText(v)); });
    apply(PLProjectKeywordsKey, [this](const QVariant& v) { setKeywords(informationText(v)); });
    apply(PLProjectCommentsKey, [this](const QVariant& v) { setComments(informationText(v)); });
    apply(PLProjectCompanyKey, [this](const QVariant& v) { setCompany(informationText(v)); });
    apply(PLProjectManagerKey, [this](const QVariant& v) { setManager(informationText(v)); });
    apply(PLProjectAuthorKey, [this](const QVariant& v) { setAuthor(informationText(v)); });
    // Does not go through informationText: an empty symbol made null would be read back as "$", so
    // a project could not be kept without a symbol.
    apply(PLProjectCurrencySymbolKey, [this](const QVariant& v) { setCurrencySymbol(v.toString()); });
    apply(PLProjectScheduleFromStartKey, [this](const QVariant& v) { setScheduleFromStart(v.toBool()); });
    apply(PLProjectStartDateKey, [this](const QVariant& v) { setStartDate(PLDateTime(v.toLongLong())); });
    apply(PLProjectFinishDateKey, [this](const QVariant& v) { setFinishDate(PLDateTime(v.toLongLong())); });
    apply(PLProjectCurrentDateKey, [this](const QVariant& v) { setCurrentDate(PLDateTime(v.toLongLong())); });
    // The sheet always sends the calendar: taking the same calendar again would only repeat the refresh of
    // every task and resource that a change of calendar needs.
    apply(PLProjectCalendarUIDKey, [this](const QVariant& v) {
        // The cast undoes the qlonglong conversion of projectInfoDictionary: an index of
        // UINT64_MAX goes out as -1 and is UINT64_MAX again here, so it still counts as unchanged.
        if (uint64_t(v.toLongLong()) != projectCalendarIndex())
            setProjectCalendarIndex(v.toLongLong());
    });
    apply(PLProjectBudgetKey, [this](const QVariant& v) { setCostBudget(v.toDouble()); });
    apply(PLProjectWorkBudgetKey, [this](const QVariant& v) { setWorkBudget(v.toDouble()); });
    // Ends before the notification goes out, so listeners find the calculated project unless an
    // outer deferral is still open.
    endDeferredRecalc();

    if (m_registerUndo)
        registerInverse([previous](PLProject& project) { project.setProjectInfoDictionary(previous); },
            QStringLiteral("PLUndoActionProjectInfo"));
    if (m_notify)
        postNotification(PLProjectInfoDidChange);
}

// Calls nest, and each needs its endDeferredRecalc. Only the outermost one starts a fresh record;
// an inner one just raises the depth, so that requests already gathered are kept.
void PLProject::beginDeferredRecalc()
{
    // The initialiser overwrites the count just raised, so it has to set the depth to 1 again. It
    // fills the members by position: a change to their order in DeferredRecalc has to be followed
    // here.
    if (m_deferredRecalc.depth++ == 0)
        m_deferredRecalc = DeferredRecalc { 1, false, false, true, false };
}

// Closes one level and calculates when the last one closes. With an options change inside another
// deferral the depth goes 1, 2, 1, 0, and only the step to 0 runs recalcProject.
void PLProject::endDeferredRecalc()
{
    if (--m_deferredRecalc.depth > 0)
        return;
    // Requests gathered during the deferral are merged with flags the caller set itself; both have
    // to be in before recalcProject runs.
    m_needsRebuild = m_needsRebuild || m_deferredRecalc.rebuild;
    m_needsRecalc = m_needsRecalc || m_deferredRecalc.recalc;
    // The calculation's own timeline notification is still held, so that the caller's and its own make one.
    recalcProject();
    // Read before the record is cleared, which would wipe it. The record is cleared before the
    // notification goes out, so that this one is sent and not held back again.
    const bool notifyTimeline = m_deferredRecalc.timelineNotificationPending;
    m_deferredRecalc = DeferredRecalc {};
    if (notifyTimeline)
        notifyTimelineRangeUpdate();
}
