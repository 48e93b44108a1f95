// The Task element of Microsoft Project XML and the progress assignment of a task without assignments.

#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLTextEscaping.h"
#include "foundation/PLXMLElementWriter.h"
#include "foundation/PLXMLValues.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLWBSMask.h"
#include "model/exchange/PLMSPDIValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>

namespace {

// Baselines 0 to 10 that hold a saved plan, also one that has values but no dates.
QList<std::pair<int64_t, std::shared_ptr<PLBaseline>>> savedBaselines(const PLEntry& entry)
{
    // Slots without values are skipped, so each baseline is paired with its slot number. With
    // values in slots 0 and 3 the result is {0, ...}, {3, ...}, and the position in this list
    // would no longer tell which baseline is meant.
    QList<std::pair<int64_t, std::shared_ptr<PLBaseline>>> saved;
    const QList<std::shared_ptr<PLBaseline>>& baselines = entry.madeBaselines();
    for (qsizetype index = 0; index < baselines.size(); ++index) {
        // A baseline never made holds no values.
        if (baselines[index] && mspdiBaselineHoldsValues(*baselines[index]))
            saved.append({ int64_t(index), baselines[index] });
    }
    return saved;
}

// Work is held in fractional minutes and needs the fractional formatter; durations are passed to
// xmlDurationFromMinutes instead.
QString xmlWork(double minutes)
{
    return xmlDurationFromFractionalMinutes(minutes);
}

} // namespace

// Builds the whole element in one writer and returns its text. The list is an optional second
// result: a task that qualifies adds its own pointer, so ownership stays where it was and the task
// has to outlive the use of the list. With a null list nothing is collected and the text is the
// same.
QString PLTask::xmlRepresentationWithIndentation(const QString& indentation, QList<PLTask*>* pseudoAssignments)
{
    // A task may have no project. It then counts as having no mask, and its WBS code is written
    // only if it holds one.
    const PLProject* owner = project();
    const bool manual = taskMode() == PLTaskMode::Manual;
    const bool hasWbsMask = owner && owner->wbsMask() && !owner->wbsMask()->items().isEmpty();

    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("Task"), PLMSPDIElement::Task);
    writer.element(QLatin1String("UID"), uid());
    writer.element(QLatin1String("ID"), ID());
    if (!m_name.isEmpty())
        writer.element(QLatin1String("Name"), xmlEscapedString(m_name));
    writer.element(QLatin1String("Manual"), manual ? 1 : 0);
    writer.element(QLatin1String("Type"), storedValue(m_type));
    writer.element(QLatin1String("IsNull"), m_isNull ? 1 : 0);
    // A creation date of 0 means none here. It is turned into PLNoDate, the marker the other dates
    // of the task use for a missing value.
    writer.date(QLatin1String("CreateDate"), m_createDate == 0 ? PLNoDate : m_createDate);
    if (!m_contact.isEmpty())
        writer.element(QLatin1String("Contact"), xmlEscapedString(m_contact));
    // A code the task holds goes with it, also without a mask that makes codes.
    if (hasWbsMask || !m_wbsCode.isEmpty()) {
        // With a mask but no code the element is still written, as an empty one. appendChildren
        // takes finished text, so the indentation and the line end have to be supplied by hand.
        if (m_wbsCode.isEmpty())
            writer.appendChildren(QLatin1String("WBS"), writer.indentation() + QStringLiteral("<WBS/>\r\n"));
        else
            writer.element(QLatin1String("WBS"), xmlEscapedString(m_wbsCode));
        // The level string needs the mask as well: a code held without a mask goes out alone.
        if (hasWbsMask && !m_wbsLevelString.isEmpty())
            writer.element(QLatin1String("WBSLevel"), xmlEscapedString(m_wbsLevelString));
    }
    writer.element(QLatin1String("OutlineLevel"), m_outlineLevel);
    writer.element(QLatin1String("Priority"), m_priority);
    // A text left empty is written too: a manual task whose start and finish were cleared has no dates (it
    // widens no summary and adds nothing to its progress), which the scheduled dates beside it do not say.
    if (manual) {
        // isNull and isEmpty differ for a QString, and the difference matters here: a null text
        // was never set and gives no element, while a cleared text is empty but not null and gives
        // an empty element. Testing isEmpty instead would lose the cleared state.
        if (!m_manualStartText.isNull())
            writer.element(QLatin1String("StartText"), xmlEscapedString(m_manualStartText));
        if (!m_manualFinishText.isNull())
            writer.element(QLatin1String("FinishText"), xmlEscapedString(m_manualFinishText));
        if (!m_manualDurationText.isNull())
            writer.element(QLatin1String("DurationText"), xmlEscapedString(m_manualDurationText));
    }
    // Every task carries its scheduled dates; a manually scheduled one its manual values beside them.
    writer.date(QLatin1String("Start"), start());
    writer.date(QLatin1String("Finish"), finish());
    writer.element(QLatin1String("Duration"), xmlDurationFromMinutes(duration()));
    // A value left empty goes without its manual value: readers take an empty text beside a manual value as no
    // text, as Microsoft Project writes every manual task.
    if (manual) {
        // True only for a text that is set and empty. For the start this gives three cases: a null
        // text writes ManualStart alone, an empty text writes StartText alone, and a text such as
        // "mid May" writes both.
        const auto leftEmpty = [](const QString& text) { return !text.isNull() && text.isEmpty(); };
        if (!leftEmpty(m_manualStartText))
            writer.date(QLatin1String("ManualStart"), m_manualStart);
        if (!leftEmpty(m_manualFinishText))
            writer.date(QLatin1String("ManualFinish"), m_manualFinish);
        if (!leftEmpty(m_manualDurationText))
            writer.element(QLatin1String("ManualDuration"), xmlDurationFromMinutes(m_manualDuration));
    }
    writer.element(QLatin1String("DurationFormat"), storedValue(m_durationFormat));
    writer.element(QLatin1String("Work"), xmlWork(this->work()));
    // Stop and Resume only go out once some duration is done; a task not yet begun has neither
    // element.
    if (m_actualDuration > 0) {
        writer.date(QLatin1String("Stop"), m_completeThrough);
        writer.date(QLatin1String("Resume"), m_resume);
    }
    writer.element(QLatin1String("EffortDriven"), m_effortDriven ? 1 : 0);
    // The file carries the mark of a recurring task, not its pattern.
    if (m_recurringSummary)
        writer.element(QLatin1String("Recurring"), 1);
    writer.element(QLatin1String("Estimated"), estimated() ? 1 : 0);
    writer.element(QLatin1String("Milestone"), m_milestone ? 1 : 0);
    writer.element(QLatin1String("Summary"), m_summary ? 1 : 0);
    writer.element(QLatin1String("Critical"), critical() ? 1 : 0);
    writer.date(QLatin1String("EarlyStart"), m_earlyStart);
    writer.date(QLatin1String("EarlyFinish"), m_earlyFinish);
    writer.date(QLatin1String("LateStart"), m_lateStart);
    writer.date(QLatin1String("LateFinish"), m_lateFinish);
    // The scale changes with the kind of value: variances go out in thousandths, slack and
    // levelling delay in tenths, costs in hundredths. A value sent through the wrong helper would
    // be read back wrong by a power of ten.
    writer.element(QLatin1String("StartVariance"), mspdiThousandths(double(startVariance())));
    writer.element(QLatin1String("FinishVariance"), mspdiThousandths(double(finishVariance())));
    writer.element(QLatin1String("WorkVariance"), mspdiThousandths(double(workVariance())));
    writer.element(QLatin1String("FreeSlack"), mspdiTenths(m_freeSlack));
    writer.element(QLatin1String("TotalSlack"), mspdiTenths(m_totalSlack));
    writer.element(QLatin1String("StartSlack"), mspdiTenths(m_startSlack));
    writer.element(QLatin1String("FinishSlack"), mspdiTenths(m_finishSlack));
    writer.element(QLatin1String("FixedCost"), mspdiHundredths(m_fixedCost));
    writer.element(QLatin1String("FixedCostAccrual"), mspdiAccrual(m_fixedCostAccrual));
    writer.element(QLatin1String("PercentComplete"), m_percentComplete);
    writer.element(QLatin1String("PercentWorkComplete"), m_percentWorkComplete);
    writer.element(QLatin1String("Cost"), mspdiHundredths(m_cost));
    writer.element(QLatin1String("OvertimeCost"), mspdiHundredths(m_overtimeCost));
    writer.element(QLatin1String("OvertimeWork"), xmlWork(overtimeWork()));
    writer.date(QLatin1String("ActualStart"), m_actualStart);
    writer.date(QLatin1String("ActualFinish"), m_actualFinish);
    writer.element(QLatin1String("ActualDuration"), xmlDurationFromMinutes(m_actualDuration));
    writer.element(QLatin1String("ActualCost"), hundredthsFromValue(m_actualCost));
    writer.element(QLatin1String("ActualOvertimeCost"), hundredthsFromValue(m_actualOvertimeCost));
    writer.element(QLatin1String("ActualWork"), xmlWork(actualWork()));
    writer.element(QLatin1String("ActualOvertimeWork"), xmlWork(actualOvertimeWork()));
    writer.element(QLatin1String("RegularWork"), xmlWork(regularWork()));
    writer.element(QLatin1String("RemainingDuration"), xmlDurationFromMinutes(remainingDuration()));
    writer.element(QLatin1String("RemainingCost"), hundredthsFromValue(remainingCost()));
    writer.element(QLatin1String("RemainingWork"), xmlWork(remainingWork()));
    writer.element(QLatin1String("RemainingOvertimeCost"), hundredthsFromValue(remainingOvertimeCost()));
    writer.element(QLatin1String("RemainingOvertimeWork"), xmlWork(remainingOvertimeWork()));
    writer.element(QLatin1String("ConstraintType"), storedValue(m_constraintType));
    // Only a calendar of the task's own with an index above 0 is named. A task without one, or one
    // whose calendar has index 0 or less, gets -1.
    writer.element(QLatin1String("CalendarUID"), m_calendar && calendarIndex() > 0 ? calendarIndex() : -1);
    writer.date(QLatin1String("ConstraintDate"), m_constraintDate);
    writer.date(QLatin1String("Deadline"), m_deadline);
    // The reader takes the levelling delay; without it a delayed task would move at every round trip.
    writer.element(QLatin1String("LevelingDelay"), mspdiTenths(m_levelingDelay));
    writer.element(QLatin1String("LevelingDelayFormat"), storedValue(m_levelingDelayFormat));
    writer.element(QLatin1String("IgnoreResourceCalendar"), m_ignoreResourceCalendar ? 1 : 0);
    // Notes are wrapped as CDATA, unlike the name and contact, which are escaped character by
    // character.
    if (const QString text = notes(); !text.isEmpty())
        writer.element(QLatin1String("Notes"), mspdiCDATA(text));
    writer.element(QLatin1String("HideBar"), m_hideBar ? 1 : 0);
    writer.element(QLatin1String("Rollup"), m_drawRollup ? 1 : 0);
    // A null task ends here, with the element closed. It writes no links, baselines, codes or
    // timephased records, and it is never put into the list of tasks that need a progress
    // assignment.
    if (m_isNull) {
        writer.close(QLatin1String("Task"));
        return writer.text();
    }

    // Only a leaf task without assignments qualifies, and never the project task. Such a task has
    // no assignment to carry its progress, which pseudoProgressAssignmentWithIndentation can write
    // in its place.
    if (!m_summary && m_assignments.isEmpty() && !isProjectTask() && pseudoAssignments)
        pseudoAssignments->append(this);
    for (const auto& link : std::as_const(m_predecessorLinks))
        writer.appendChildren(
            QLatin1String("PredecessorLink"), link->xmlRepresentationWithIndentation(writer.indentation()));
    // Two views of the same baselines are needed. The loop below walks all slots, since a baseline
    // without values may still have a duration format to write; the shorter list serves the
    // timephased records and the test for percent complete further down.
    const auto baselines = savedBaselines(*this);
    const QList<std::shared_ptr<PLBaseline>>& made = madeBaselines();
    for (qsizetype index = 0; index < made.size(); ++index) {
        const PLBaseline* baseline = made[index].get();
        if (!baseline)
            continue;
        const bool saved = mspdiBaselineHoldsValues(*baseline);
        // A baseline never saved holds its duration format alone: one other than a new baseline's (the days
        // of a Microsoft Project file) goes with its number, or the read would show another mark.
        if (!saved && baseline->durationFormat() == PLDurationFormat::EstimatedDays)
            continue;
        writer.open(QLatin1String("Baseline"), PLMSPDIElement::TaskBaseline);
        writer.element(QLatin1String("Number"), index);
        // The short form ends its element itself before moving on. Without the close, the next
        // baseline would be opened inside this one.
        if (!saved) {
            writer.element(QLatin1String("DurationFormat"), storedValue(baseline->durationFormat()));
            writer.element(QLatin1String("EstimatedDuration"), isEstimated(baseline->durationFormat()) ? 1 : 0);
            writer.close(QLatin1String("Baseline"));
            continue;
        }
        writer.date(QLatin1String("Start"), baseline->start());
        writer.date(QLatin1String("Finish"), baseline->finish());
        writer.element(QLatin1String("Duration"), xmlDurationFromMinutes(baseline->duration()));
        writer.element(QLatin1String("DurationFormat"), storedValue(baseline->durationFormat()));
        writer.element(QLatin1String("EstimatedDuration"), isEstimated(baseline->durationFormat()) ? 1 : 0);
        // Work, cost and fixed cost are written only when above zero, so a missing element stands
        // for none. A fixed cost of 12.5 goes out as 1250.00.
        if (baseline->baselineWork() > 0)
            writer.element(QLatin1String("Work"), xmlWork(baseline->baselineWork()));
        if (baseline->cost() > 0)
            writer.element(QLatin1String("Cost"), mspdiHundredths(baseline->cost()));
        // In hundredths, as the Cost beside it and the task's own FixedCost, which the reader divides.
        if (baseline->fixedCost() > 0)
            writer.element(QLatin1String("FixedCost"), QString::asprintf("%.2f", baseline->fixedCost() * 100));
        writer.close(QLatin1String("Baseline"));
    }
    writer.appendChildren(QLatin1String("OutlineCode"), mspdiOutlineCodes(*this, writer.indentation()));
    writer.appendChildren(QLatin1String("ExtendedAttribute"), mspdiExtendedAttributes(*this, writer.indentation()));
    // Timephased records are children of the task, not of the Baseline elements, so they are added
    // in a second pass under the uid of the task. A baseline without such data, or with an empty
    // set, adds nothing.
    for (const auto& [index, baseline] : baselines) {
        PLTimephasedData* data = baseline->timephasedData();
        if (data && !data->data().isEmpty())
            writer.appendChildren(QLatin1String("TimephasedData"),
                data->xmlRepresentationWithIndentation(
                    writer.indentation(), uint64_t(uid()), PLTimephasedXMLKind::TaskBaseline));
    }
    // A leaf task with progress always qualifies; a summary needs a saved baseline too. At 40
    // percent a leaf asks for its records, while a summary without a baseline does not.
    if (m_percentComplete > 0 && (!m_summary || !baselines.isEmpty()))
        writer.appendChildren(QLatin1String("TimephasedData"), percentCompleteRecords(writer.indentation()));
    writer.close(QLatin1String("Task"));
    return writer.text();
}

// Returns at most one record, or empty text when there is no calendar, no actual start, no date of
// completion, or no span between the two.
QString PLTask::percentCompleteRecords(const QString& indentation) const
{
    QString text;
    // The calendar used for calculation comes first, and the task's own calendar is the fallback.
    // Both can be null.
    PLCalendar* calendar = calcCalendar() ? calcCalendar() : this->calendar();
    if (!calendar || m_actualStart == PLNoDate || m_completeThrough == PLNoDate)
        return text;
    // The test for PLNoDate has to come before this one, or the marker for a missing date would be
    // compared as if it were a real date.
    if (m_completeThrough <= m_actualStart)
        return text;
    // Every working minute done adds the same share of the duration, so the days done are one record over them
    // with the share of all of them. A damaged span is cut at the days a distribution may cover.
    const PLDateTime end
        = std::min(m_completeThrough, addMinutesToDate(m_actualStart, PLMaxUsageDays * PLMinutesPerDay));
    // Only working time counts, so days off within the span add nothing. With 960 working minutes
    // done of a duration of 2400 the value becomes 40.00. If the span was cut, only the minutes up
    // to the cut are counted.
    const int64_t minutes = calendar->workingTimeInMinutesFromDate(m_actualStart, end);
    // This value stays when the span holds no working minute at all. With working minutes but a
    // duration of 0 the share is set to 100.00, which also avoids dividing by zero.
    QString value = QStringLiteral("32768");
    if (minutes > 0)
        value = m_duration > 0 ? QString::asprintf("%.2f", double(minutes) / double(m_duration) * 100.0)
                               : QStringLiteral("100.00");
    // The record is added to the text passed as the last argument, which is still empty at this
    // point.
    PLTimephasedData::addXmlDataItemOfType(11, uint64_t(uid()), m_actualStart, end, 2, value, indentation, text);
    return text;
}

// Describes the task's own progress as an assignment without a resource. The id counts from 0 and
// the written UID from 1, so id 0 becomes UID 1; the caller has to give each task a different id.
QString PLTask::pseudoProgressAssignmentWithIndentation(const QString& indentation, int64_t assignmentId) const
{
    // Without work the duration takes its place. This one flag switches the percentage and the
    // actual, regular, remaining and total work together: a task of 480 minutes without work, with
    // 120 done, writes 480 as work and 120 as actual work. Switching only some of them would mix
    // two measures in one assignment.
    const bool hasWork = work() > 0;
    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("Assignment"), PLMSPDIElement::Assignment);
    writer.element(QLatin1String("UID"), assignmentId + 1);
    writer.element(QLatin1String("TaskUID"), uid());
    writer.element(QLatin1String("ResourceUID"), PLMSPDINoResourceUID);
    writer.element(QLatin1String("PercentWorkComplete"), hasWork ? m_percentWorkComplete : m_percentComplete);
    writer.element(QLatin1String("ActualCost"), mspdiHundredths(m_actualCost));
    writer.date(QLatin1String("ActualFinish"), m_actualFinish);
    writer.element(QLatin1String("ActualOvertimeCost"), 0);
    writer.element(QLatin1String("ActualOvertimeWork"), xmlWork(0));
    writer.date(QLatin1String("ActualStart"), m_actualStart);
    writer.element(QLatin1String("ActualWork"), xmlWork(hasWork ? actualWork() : double(m_actualDuration)));
    writer.element(QLatin1String("Cost"), mspdiHundredths(m_cost));
    writer.element(QLatin1String("CostRateTable"), 0);
    writer.element(QLatin1String("CostVariance"), mspdiThousandths(costVariance()));
    writer.element(QLatin1String("Delay"), 0);
    writer.date(QLatin1String("Finish"), finish());
    writer.element(QLatin1String("FinishVariance"), mspdiThousandths(double(finishVariance())));
    writer.element(QLatin1String("WorkVariance"), mspdiThousandths(double(workVariance())));
    writer.element(QLatin1String("HasFixedRateUnits"), 1);
    writer.element(QLatin1String("FixedMaterial"), 0);
    // The task's levelling delay is written in its Task element; the assignment adds none of its
    // own.
    writer.element(QLatin1String("LevelingDelay"), 0);
    writer.element(QLatin1String("LevelingDelayFormat"), storedValue(PLDurationFormat::Days));
    writer.element(QLatin1String("Milestone"), m_milestone ? 1 : 0);
    writer.element(QLatin1String("Overallocated"), 0);
    writer.element(QLatin1String("OvertimeCost"), 0);
    writer.element(QLatin1String("OvertimeWork"), xmlWork(0));
    writer.element(QLatin1String("RegularWork"), xmlWork(hasWork ? regularWork() : double(duration())));
    writer.element(QLatin1String("RemainingCost"), mspdiHundredths(remainingCost()));
    writer.element(QLatin1String("RemainingOvertimeCost"), 0);
    writer.element(QLatin1String("RemainingOvertimeWork"), xmlWork(0));
    writer.element(QLatin1String("RemainingWork"), xmlWork(hasWork ? remainingWork() : double(remainingDuration())));
    writer.date(QLatin1String("Start"), start());
    // The same condition as in the Task element, so both carry these dates or neither does.
    if (m_actualDuration > 0) {
        writer.date(QLatin1String("Stop"), m_completeThrough);
        writer.date(QLatin1String("Resume"), m_resume);
    }
    writer.element(QLatin1String("StartVariance"), mspdiThousandths(double(startVariance())));
    writer.element(QLatin1String("Summary"), m_summary ? 1 : 0);
    // Units are work divided by duration: 960 minutes of work over 480 minutes give 2.00. A
    // duration of 0 would divide by zero and gives 1.00, as does a task without work, whose
    // written work equals its duration.
    const double units = hasWork && duration() != 0 ? work() / double(duration()) : 1.0;
    writer.element(QLatin1String("Units"), QString::asprintf("%.2f", hasWork ? units : 1.0));
    writer.element(QLatin1String("Work"), xmlWork(hasWork ? work() : double(duration())));
    writer.element(QLatin1String("WorkContour"), storedValue(m_timephasedData->workContour()));
    writer.element(QLatin1String("BudgetCost"), 0);
    writer.element(QLatin1String("BudgetWork"), xmlWork(0));
    // Only baselines with values appear here, each under its slot number; one that holds just a
    // duration format is written in the Task element alone.
    for (const auto& [index, baseline] : savedBaselines(*this))
        writeMSPDIBaselineTotals(writer, index, *baseline);
    // These records carry the assignment's number, not the task's uid. It has to equal the UID
    // written at the top, or they would point to another assignment.
    if (!m_timephasedData->data().isEmpty())
        writer.appendChildren(QLatin1String("TimephasedData"),
            m_timephasedData->xmlRepresentationWithIndentation(
                writer.indentation(), uint64_t(assignmentId + 1), PLTimephasedXMLKind::OwnData));
    writer.close(QLatin1String("Assignment"));
    return writer.text();
}
