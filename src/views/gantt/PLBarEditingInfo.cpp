/*
 * Builds the label texts for three popovers and decides which values appear bold. The drag and
 * tracking functions compare the proposed or current values with the task's saved state, so that
 * state must still hold the values from before the drag when they are called. Dates go through one
 * shared formatter, and the link texts are looked up by key from the link type alone.
 */
#include "views/gantt/PLBarEditingInfo.h"

#include "model/tasks/PLTask.h"
#include "platform/PLDateFormatter.h"
#include "platform/PLLocalizedString.h"

#include <QLocale>

namespace {

QString taskLine(const PLTask* task)
{
    // The name decides whether there is a line at all, but the text shown is the description.
    if (!task || task->name().isEmpty())
        return QString();
    return task->description();
}

} // namespace

QString barEditingDateText(PLDateTime date)
{
    // The distant future date counts as no date here too, so it gives an empty label.
    if (date == PLNoDate || date == PLDistantFutureDateTime)
        return QString();
    static const PLDateFormatter formatter(PLDateFormatter::Style::Short, PLDateFormatter::Style::Short);
    return formatter.stringFromDate(nsDateFromDateTime(date));
}

PLDraggingInfoValues draggingInfoValues(const PLTask& task, const PLDateData& dates)
{
    const PLTaskSavedState& saved = task.savedState();
    const bool manual = task.taskMode() == PLTaskMode::Manual;
    // A manual task is compared with its saved manual values, each falling back to the scheduled
    // one when unset. For the duration any value from 0 up counts as set, so a saved manual
    // duration of 0 is used and a negative one is not.
    const PLDateTime savedStart = manual && saved.manualStart != PLNoDate ? saved.manualStart : saved.start;
    const PLDateTime savedFinish = manual && saved.manualFinish != PLNoDate ? saved.manualFinish : saved.finish;
    const PLDuration savedDuration = manual && saved.manualDuration >= 0 ? saved.manualDuration : saved.duration;
    PLDraggingInfoValues values;
    values.taskName = task.description();
    values.start = { barEditingDateText(dates.start), dates.start == savedStart };
    values.finish = { barEditingDateText(dates.finish), dates.finish == savedFinish };
    values.duration = { PLTask::durationStringValue(dates.duration, task.durationFormat(), task.project()),
        dates.duration == savedDuration };
    return values;
}

PLTrackingInfoValues trackingInfoValues(const PLTask& task)
{
    // The percent decides for both labels: the date turns bold or plain with it, even if the date
    // itself differs.
    const bool unchanged = task.percentComplete() == task.savedState().percentComplete;
    PLTrackingInfoValues values;
    values.taskName = task.description();
    values.percentComplete = { QLocale().toString(task.percentComplete()) + QLatin1Char('%'), unchanged };
    values.completeThrough = { barEditingDateText(task.completeThrough()), unchanged };
    return values;
}

PLLinkInfoTexts linkInfoTexts(const PLTask* predecessor, const PLTask* successor, PLLinkType type)
{
    const QString table = QStringLiteral("LocalizableStrings");
    const auto text = [&](const char* key) { return PLLocalizedString(table, QLatin1String(key)); };
    PLLinkInfoTexts texts;
    switch (type) {
    case PLLinkType::FinishToFinish:
        texts = { text("PLFinishToFinish"), text("FromFinishOf"), {}, text("ToFinishOf"), {} };
        break;
    case PLLinkType::FinishToStart:
        texts = { text("PLFinishToStart"), text("FromFinishOf"), {}, text("ToStartOf"), {} };
        break;
    case PLLinkType::StartToFinish:
        texts = { text("PLStartToFinish"), text("FromStartOf"), {}, text("ToFinishOf"), {} };
        break;
    case PLLinkType::StartToStart:
        texts = { text("PLStartToStart"), text("FromStartOf"), {}, text("ToStartOf"), {} };
        break;
    }
    // The link word is appended after the switch because all four titles share it.
    texts.title += QStringLiteral(" %1").arg(text("Link"));
    texts.fromTask = taskLine(predecessor);
    texts.toTask = taskLine(successor);
    return texts;
}
