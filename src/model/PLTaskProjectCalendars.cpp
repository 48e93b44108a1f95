// What a task does when the project's calendars changed (another project calendar, an edited calendar set).

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"

// Brings a task without assignments into line with its calendar. The mode decides which values are
// kept and which are derived from them.
void PLTask::projectCalendarsDidChange()
{
    // A task with assignments takes its dates from them; the recalculation moves them.
    if (!m_assignments.isEmpty())
        return;
    // The calendar is rebuilt before it is fetched, so every calculation below uses the new one.
    rebuildCalcCalendar();
    PLCalendar* calendar = calcCalendar();
    if (!calendar)
        return;
    _PLDateData dates;
    resetCalcDates(dates);
    switch (taskMode()) {
    // Start and duration stay as entered and only the finish is derived. timephasedDataDidChange
    // then copies the periods' values back and refreshes the manual ones, so this case skips the
    // common tail.
    case PLTaskMode::Manual:
        dates.start = start();
        dates.duration = duration();
        dates.splitDuration = m_splitDuration;
        calendar->calculateFinish(dates);
        setFinish(dates.finish);
        m_timephasedData->entryDidChangeCalendar();
        timephasedDataDidChange();
        return;
    case PLTaskMode::Automatic:
        // The start is validated first because the finish is counted from it.
        m_start = calendar->validateStartForDate(m_start, true, false, false);
        dates.start = m_start;
        dates.duration = m_duration;
        dates.splitDuration = m_splitDuration;
        calendar->calculateFinish(dates);
        m_finish = dates.finish;
        break;
    case PLTaskMode::Hammock:
        // Both ends are kept apart from their validation, and the duration is what lies between
        // them.
        m_start = calendar->validateStartForDate(m_start, true, false, false);
        m_finish = calendar->validateFinishForDate(m_finish, true, false, false);
        dates.start = m_start;
        dates.finish = m_finish;
        dates.splitDuration = m_splitDuration;
        calendar->calculateDuration(dates);
        m_duration = dates.duration;
        break;
    }
    // Has to run before the two reads below, which copy its results into the task.
    m_timephasedData->entryDidChangeCalendar();
    m_completeThrough = m_timephasedData->completeThrough();
    m_resume = m_timephasedData->resume();
    updateSectionDates();
}
