/*
 * Turns a selection of tasks into the state of an inspector page, and popup positions back into
 * values. merge fills PLTaskSelectionValues from the first task and empties an optional once
 * another task disagrees; enabling works on that result alone. The other functions build popup
 * lists and translate between enum values and positions, so the key order of a list and its index
 * function must change together. Nothing is kept between calls.
 */
#include "inspectors/PLTaskInspectorValues.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "inspectors/PLLinkInspectorRules.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

namespace {

QString taskValuesLocalizableText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

QString taskValuesInspectorsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

QList<PLInspectorPopupItem> taskValuesIndexedItems(std::initializer_list<const char*> keys, int64_t firstTag = 0)
{
    QList<PLInspectorPopupItem> items;
    int64_t tag = firstTag;
    for (const char* key : keys)
        items.append({ taskValuesLocalizableText(key), tag++, false });
    return items;
}

/// Drops a shared value as soon as one task differs from it.
template <class T> void keepSharedValueIfEqual(std::optional<T>& shared, const T& value)
{
    // An emptied optional stays empty: for 5, 7, 5 the second value clears it and the third cannot
    // bring it back.
    if (shared && !(*shared == value))
        shared.reset();
}

/// The manual start or finish text of a manually scheduled task (none for other tasks, whose texts show nothing).
QString manualText(const PLTask& task, bool finish)
{
    if (task.taskMode() != PLTaskMode::Manual)
        return {};
    return finish ? task.manualFinishText() : task.manualStartText();
}

/// The default dates of a multiple selection: a day of the project calendar from the current date.
void taskValuesMultipleSelectionDefaults(const PLProject& project, PLTaskSelectionValues& values)
{
    // Start and duration are set before calculateFinish, which works on the same PLDateData. The
    // start joins the current day with the time of day of the default task start, so 08:00 adds
    // 480 minutes to midnight. Without a project calendar the finish keeps its initial value.
    PLDateData dates;
    dates.start = startOfDay(project.currentDate()) + minuteOfDay(project.defaultTaskStartDate());
    dates.duration = project.minutesPerDay();
    if (const auto& calendar = project.projectCalendar())
        calendar->calculateFinish(dates);
    values.defaultStart = dates.start;
    values.defaultFinish = dates.finish;
}

} // namespace

PLTaskSelectionValues PLTaskInspectorValues::merge(
    const QList<const PLTask*>& tasks, const PLProject& project, const DateText& dateText)
{
    PLTaskSelectionValues values;
    values.count = tasks.size();
    if (tasks.isEmpty())
        return values;
    const PLTask& first = *tasks.first();
    const auto textOf = [&dateText](const PLTask& task, bool finish) {
        if (dateText)
            return dateText(task, finish);
        return finish ? task.finishDateString() : task.startDateString();
    };
    values.multiple = tasks.size() > 1;
    values.projectSummary = first.summary() && first.isProjectTask();
    // These start values let the loop fold the flags with "and" and "or". It does so before
    // skipping the first task, so a selection of one gets its flags there too.
    values.allSummaries = true;
    values.allHammocks = true;
    values.anyManual = false;
    values.name = first.name();
    values.mode = first.taskMode();
    values.durationText = first.durationString();
    values.stepperDuration = first.duration();
    values.unitIndex = indexForDurationFormat(first.durationFormat());
    values.estimated = first.estimated();
    values.elapsed = first.durationEnumerated();
    values.inactive = first.inactive();
    values.manualStartText = manualText(first, false);
    values.manualFinishText = manualText(first, true);
    values.start = first.start();
    values.finish = first.finish();
    values.deadline = first.deadline();
    values.constraintType = first.constraintType();
    values.constraintDate = first.constraintDate();
    values.taskType = first.taskType();
    values.effortDriven = first.effortDriven();
    values.calendarIndex = first.inspectorCalendarIndex();
    values.ignoreResourceCalendar = first.ignoreResourceCalendar();
    values.milestone = first.milestone();
    values.hideBar = first.hideBar();
    values.drawRollup = first.drawRollup();
    values.fixedCost = first.fixedCost();
    // The popup counts from 0, so a stored 3 becomes index 2; the comparison in the loop has to
    // subtract the same 1.
    values.accrualIndex = int32_t(first.fixedCostAccrual()) - 1;
    values.percentComplete = double(first.percentComplete()) / 100.0;

    // The reference texts are formatted only once a task's raw value differs from the first task's.
    std::optional<QString> firstStartText, firstFinishText;
    for (const PLTask* task : tasks) {
        values.anyManual = values.anyManual || task->taskMode() == PLTaskMode::Manual;
        values.allHammocks = values.allHammocks && task->taskMode() == PLTaskMode::Hammock;
        values.allSummaries = values.allSummaries && task->summary();
        if (task == &first)
            continue;
        keepSharedValueIfEqual(values.name, task->name());
        keepSharedValueIfEqual(values.mode, task->taskMode());
        if (values.durationText) {
            // Equal raw duration and format stand for equal texts only when neither task is
            // manual. A manual task on either side forces the texts to be compared, whatever the
            // minutes are.
            const bool sameRaw = task->taskMode() != PLTaskMode::Manual && first.taskMode() != PLTaskMode::Manual
                && task->duration() == first.duration() && task->durationFormat() == first.durationFormat();
            if (!sameRaw)
                keepSharedValueIfEqual(values.durationText, task->durationString());
        }
        keepSharedValueIfEqual(values.unitIndex, indexForDurationFormat(task->durationFormat()));
        keepSharedValueIfEqual(values.estimated, task->estimated());
        keepSharedValueIfEqual(values.elapsed, task->durationEnumerated());
        keepSharedValueIfEqual(values.inactive, task->inactive());
        keepSharedValueIfEqual(values.manualStartText, manualText(*task, false));
        keepSharedValueIfEqual(values.manualFinishText, manualText(*task, true));
        // Different raw starts may still read alike: if the format shows only the day, 08:00 and
        // 09:00 on one day give the same text, and the first task's start stays as the shared
        // value.
        if (values.start && task->start() != first.start()) {
            if (!firstStartText)
                firstStartText = textOf(first, false);
            if (textOf(*task, false) != *firstStartText)
                values.start.reset();
        }
        if (values.finish && task->finish() != first.finish()) {
            if (!firstFinishText)
                firstFinishText = textOf(first, true);
            if (textOf(*task, true) != *firstFinishText)
                values.finish.reset();
        }
        keepSharedValueIfEqual(values.deadline, task->deadline());
        keepSharedValueIfEqual(values.constraintType, task->constraintType());
        keepSharedValueIfEqual(values.constraintDate, task->constraintDate());
        keepSharedValueIfEqual(values.taskType, task->taskType());
        keepSharedValueIfEqual(values.effortDriven, task->effortDriven());
        keepSharedValueIfEqual(values.calendarIndex, task->inspectorCalendarIndex());
        keepSharedValueIfEqual(values.ignoreResourceCalendar, task->ignoreResourceCalendar());
        keepSharedValueIfEqual(values.milestone, task->milestone());
        keepSharedValueIfEqual(values.hideBar, task->hideBar());
        keepSharedValueIfEqual(values.drawRollup, task->drawRollup());
        keepSharedValueIfEqual(values.fixedCost, task->fixedCost());
        keepSharedValueIfEqual(values.accrualIndex, int32_t(task->fixedCostAccrual()) - 1);
        keepSharedValueIfEqual(values.percentComplete, double(task->percentComplete()) / 100.0);
    }
    if (!values.durationText)
        values.stepperDuration = project.minutesPerDay();
    // A set unitIndex means the tasks agree on the unit, so the first task's format can speak for
    // them. A unit without a positive length falls back to a day, which avoids a step of zero.
    const int64_t unitMinutes = values.unitIndex ? minutesOfDurationFormatUnit(first.durationFormat(), project) : 0;
    values.stepperIncrement = unitMinutes > 0 ? unitMinutes : project.minutesPerDay();
    if (values.multiple) {
        taskValuesMultipleSelectionDefaults(project, values);
    } else {
        values.defaultStart = first.start();
        values.defaultFinish = first.finish();
    }
    return values;
}

PLTaskInspectorEnabling PLTaskInspectorValues::enabling(const PLTaskSelectionValues& values)
{
    // Several selected tasks override the limits for summaries and hammocks: one summary alone has
    // its duration disabled, while two have it enabled because M is true although S is too.
    const bool M = values.multiple;
    const bool P = values.projectSummary;
    const bool S = values.allSummaries;
    const bool H = values.allHammocks;
    const bool A = values.anyManual;
    PLTaskInspectorEnabling on;
    on.taskMode = !P || M;
    on.deadline = !P || M;
    on.duration = M || (!S && !H);
    on.startFinish = A || M || (!S && !H);
    on.elapsedCalendarProgress = !S || M;
    // The mode is empty in two cases: the tasks differ and M is true, or nothing is selected and M
    // is false. M therefore settles both. A shared manual or hammock mode turns the constraint off
    // even for several tasks.
    if (!values.mode)
        on.constraintType = M;
    else if (*values.mode == PLTaskMode::Automatic)
        on.constraintType = !P || M;
    else
        on.constraintType = false;
    // A mixed constraint type counts as neither of the two, so the date stays enabled as long as
    // the type is.
    const bool lateOrEarly = values.constraintType
        && (*values.constraintType == PLConstraintType::AsSoonAsPossible
            || *values.constraintType == PLConstraintType::AsLateAsPossible);
    on.constraintDate = on.constraintType && !lateOrEarly;
    if (!values.mode)
        on.taskType = M;
    else if (*values.mode == PLTaskMode::Automatic)
        on.taskType = M || (!S && !H);
    else
        on.taskType = false;
    // Effort driven means nothing for fixed work.
    on.effortDriven = on.taskType && !(values.taskType && *values.taskType == PLTaskType::FixedWork);
    // Tasks with different calendars leave this disabled, even in a multiple selection, because
    // their calendarIndex is empty.
    on.ignoreResourceCalendar = (M || (!S && !H)) && values.calendarIndex.has_value();
    on.addLinks = M || (!P && !H);
    return on;
}

int64_t PLTaskInspectorValues::indexForDurationFormat(PLDurationFormat format)
{
    // The numeric value of PLDurationUnit serves as the popup position, so its enumerators must
    // keep the order of unitItems. A format without a unit gives notFound, which
    // durationFormatForIndex turns into days.
    const std::optional<PLDurationUnit> unit = durationUnitOf(format);
    return unit ? int64_t(*unit) : notFound;
}

PLDurationFormat PLTaskInspectorValues::durationFormatForIndex(uint64_t index, bool estimated, bool enumerated)
{
    // The index is unsigned, so a negative position converted on the way in becomes huge and ends
    // here as well. The check has to precede the cast to PLDurationUnit.
    if (index > 4)
        return PLDurationFormat::Days;
    return durationFormatOfUnit(PLDurationUnit(index), enumerated, estimated);
}

QList<PLInspectorPopupItem> PLTaskInspectorValues::calendarItems(const PLProject* project)
{
    using namespace PLTaskInspectorTags;
    if (!project)
        return { { taskValuesLocalizableText("PLBlankCalendar"), AutomaticCalendar, false } };
    const auto& projectCalendar = project->projectCalendar();
    const QString projectCalendarName = projectCalendar ? projectCalendar->name() : QString();
    QList<PLInspectorPopupItem> items;
    items.append(
        { taskValuesInspectorsText("TaskCalendarAutoFormat").arg(projectCalendarName), AutomaticCalendar, false });
    items.append({ QString(), Separator, true });
    items.append({ taskValuesLocalizableText("PLBlankCalendar"), BlankCalendar, false });
    items.append({ QString(), Separator, true });
    // Calendars are tagged by position from 0 and the fixed items have negative tags, so the two
    // cannot clash. A tag is not a row number: four items stand before the first calendar.
    int64_t index = 0;
    for (const auto& calendar : project->calendars()) {
        QString title = calendar->name();
        if (calendar == projectCalendar)
            title += taskValuesLocalizableText("PLProjectStandartCalendarSuffix");
        items.append({ title, index++, false });
    }
    items.append({ QString(), Separator, true });
    items.append({ taskValuesInspectorsText("Edit"), EditCalendars, false });
    return items;
}

QList<PLInspectorPopupItem> PLTaskInspectorValues::constraintItems(bool summaries, bool scheduleFromStart)
{
    if (!summaries) {
        // constraintItemIndex returns the bare enum value for this list, so the keys must follow
        // the order of PLConstraintType.
        return taskValuesIndexedItems({ "PLAsSoonAsPossible", "PLAsLateAsPossible", "PLMustStartOn", "PLMustFinishOn",
            "PLStartNoEarlierThan", "PLStartNoLaterThan", "PLFinishNoEarlierThan", "PLFinishNoLaterThan" });
    }
    // Summary tasks take only these; the first always writes 0, named by the direction of scheduling.
    return { { taskValuesLocalizableText(scheduleFromStart ? "PLAsSoonAsPossible" : "PLAsLateAsPossible"), 0, false },
        { taskValuesLocalizableText("PLStartNoEarlierThan"), 4, false },
        { taskValuesLocalizableText("PLFinishNoLaterThan"), 7, false } };
}

int PLTaskInspectorValues::constraintItemIndex(PLConstraintType type, bool summaries)
{
    if (!summaries)
        return int(type);
    // Positions in the short list differ from its tags: FinishNoLaterThan sits at 2 but is tagged
    // 7. A type that the list lacks is shown as the first item.
    switch (type) {
    case PLConstraintType::StartNoEarlierThan:
        return 1;
    case PLConstraintType::FinishNoLaterThan:
        return 2;
    default:
        return 0;
    }
}

QList<PLInspectorPopupItem> PLTaskInspectorValues::modeItems(bool withHammock)
{
    // Hammock goes last, so leaving it out does not shift the other two. With the tags then set to
    // 0, only the position tells a caller which item was chosen.
    auto items = taskValuesIndexedItems({ "PLTaskModeManuallyScheduled", "PLTaskModeAutomaticallyScheduled" });
    if (withHammock)
        items.append({ taskValuesLocalizableText("PLTaskModeHammock"), 0, false });
    for (auto& item : items)
        item.tag = 0;
    return items;
}

QList<PLInspectorPopupItem> PLTaskInspectorValues::unitItems()
{
    auto items = taskValuesIndexedItems({ "PLLongDurationMinutesDesc", "PLLongDurationHoursDesc",
        "PLLongDurationDaysDesc", "PLLongDurationWeeksDesc", "PLLongDurationMonthsDesc" });
    for (auto& item : items)
        item.tag = 0;
    return items;
}

QList<PLInspectorPopupItem> PLTaskInspectorValues::taskTypeItems()
{
    auto items = taskValuesIndexedItems({ "PLFixedUnits", "PLFixedDuration", "PLFixedWork" });
    for (auto& item : items)
        item.tag = 0;
    return items;
}

QList<PLInspectorPopupItem> PLTaskInspectorValues::accrualItems()
{
    // The position plus 1 is the stored accrual, the reverse of the subtraction in merge, so
    // reordering the keys would show the wrong accrual.
    auto items = taskValuesIndexedItems({ "PLCostAccrualStart", "PLCostAccrualProrated", "PLCostAccrualEnd" });
    for (auto& item : items)
        item.tag = 0;
    return items;
}

std::optional<int64_t> PLTaskInspectorValues::popupValue(int index, bool hasMixedItem)
{
    // A negative index, which Qt uses for no choice, writes nothing, just like the mixed item.
    // With the mixed item in front index 3 gives 2; without it 3 stays 3.
    if (index < 0 || (hasMixedItem && index == 0))
        return std::nullopt;
    return hasMixedItem ? index - 1 : index;
}
