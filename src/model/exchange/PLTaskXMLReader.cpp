// Reading the Task element of Microsoft Project XML into a task.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLMSPDIEntryReader.h"
#include "model/exchange/PLMSPDIValues.h"
#include "model/exchange/PLTimephasedXMLContext.h"
#include "model/exchange/PLTimephasedXMLRecords.h"
#include "model/exchange/PLXMLTimephaseDataItem.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskBaseline.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLXMLDocumentReader.h"

#include <algorithm>
#include <array>
#include <optional>

struct PLTask::XMLHandler : PLMSPDIEntryReader
{
    using PLMSPDIEntryReader::PLMSPDIEntryReader;

    std::shared_ptr<PLTask> task;
    int ignoredDepth = 0;
    bool hadStart = false;
    bool hadFinish = false;
    bool hadDuration = false;
    bool hadManualStart = false;
    bool hadManualFinish = false;
    bool hadManualDuration = false;
    bool recurring = false;

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        dropText();
        if (ignoredDepth > 0) {
            ++ignoredDepth;
            return;
        }
        PLTask& t = *task;
        if (isXMLElement(name, QLatin1String("Project"))) {
            ignoredDepth = 1;
        } else if (isXMLElement(name, QLatin1String("PredecessorLink"))) {
            if (PLProject* project = t.project())
                reader.push(PLLink::xmlElementHandler(project->createLinkWithPredecessor(nullptr, &t)));
        } else if (isXMLElement(name, QLatin1String("TimephasedData"))) {
            pushTimephasedData(reader, 9, 12);
        } else if (isXMLElement(name, QLatin1String("Baseline"))) {
            pushBaseline(reader, std::make_shared<PLTaskBaseline>(&t));
        } else if (isXMLElement(name, QLatin1String("ExtendedAttribute"))) {
            beginAttribute(QLatin1String("Value"));
        } else if (isXMLElement(name, QLatin1String("OutlineCode"))) {
            beginAttribute(QLatin1String("ValueID"));
        }
    }

    // A Project element nested in the task (a subproject's copy) is passed over whole.
    void foundCharacters(const QString& string) override
    {
        if (ignoredDepth == 0)
            PLMSPDIEntryReader::foundCharacters(string);
    }
    void foundCDATA(const QByteArray& data) override
    {
        if (ignoredDepth == 0)
            PLMSPDIEntryReader::foundCDATA(data);
    }

    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        if (ignoredDepth > 0) {
            --ignoredDepth;
        } else if (isXMLElement(name, QLatin1String("Baseline"))) {
            takeReadBaseline(*task);
        } else if (isXMLElement(name, QLatin1String("ExtendedAttribute"))) {
            endAttribute(*task, &PLMSPDIReadContext::taskColumnsByFieldId);
        } else if (isXMLElement(name, QLatin1String("OutlineCode"))) {
            endOutlineCode(*task, &PLMSPDIReadContext::taskColumnsByFieldId);
        } else if (inAttribute()) {
            readAttributeLeaf(name);
        } else if (!isXMLElement(name, QLatin1String("PredecessorLink"))
            && !isXMLElement(name, QLatin1String("TimephasedData"))) {
            readField(name);
        }
        dropText();
    }

    /// The text of an element that is there, empty when it holds none: an empty manual text is a value of its
    /// own (a start or finish left empty) where the file gives no manual value beside it (see the end of the
    /// task), and no element leaves the task without one.
    QString presentText() const
    {
        const QString& text = untrimmedText();
        return text.isNull() ? QString(QLatin1String("")) : text;
    }

    void readField(const QString& name);
    void didEndOwnElement(PLXMLDocumentReader&, const QString&) override;
};

void PLTask::XMLHandler::readField(const QString& name)
{
    PLTask& t = *task;
    const QString value = this->value();
    const auto is = [&name](const auto& element) { return isXMLElement(name, element); };
    const auto date = [&value](PLDateTime& field) {
        if (const PLDateTime read = mspdiDate(value); read != PLNoDate)
            field = read;
    };
    if (is("UID")) {
        t.setUid(mspdiInteger(value));
    } else if (is("ID")) {
        t.setID(mspdiInteger(value));
        t.m_loadedId = t.ID();
    } else if (is("Name")) {
        t.setName(longText());
        t.m_isNull = t.m_name.isEmpty();
    } else if (is("Type")) {
        if (const auto type = enumFromStored<PLTaskType>(mspdiInteger(value)))
            t.m_type = *type;
    } else if (is("Active")) {
        t.m_inactive = value != QLatin1String("1");
    } else if (is("Manual")) {
        t.PLEntry::setTaskMode(value == QLatin1String("1") ? PLTaskMode::Manual : PLTaskMode::Automatic);
    } else if (is("IsNull")) {
        t.m_isNull = value == QLatin1String("1");
    } else if (is("Contact")) {
        t.m_contact = untrimmedText();
    } else if (is("WBS")) {
        t.m_wbsCode = untrimmedText();
    } else if (is("OutlineNumber")) {
        t.m_outlineNumber = value;
    } else if (is("OutlineLevel")) {
        t.m_outlineLevel = std::clamp<int64_t>(mspdiInteger(value), 0, 10000);
    } else if (is("Priority")) {
        t.m_priority = mspdiInteger(value);
    } else if (is("Start")) {
        date(t.m_start);
        hadStart = true;
    } else if (is("Finish")) {
        date(t.m_finish);
        hadFinish = true;
    } else if (is("Duration")) {
        t.m_duration = mspdiDuration(value);
        hadDuration = true;
    } else if (is("DurationFormat")) {
        t.m_durationFormat = durationFormatFromMSPDI(mspdiInteger(value));
    } else if (is("ManualStart")) {
        date(t.m_manualStart);
        hadManualStart = !value.isEmpty();
    } else if (is("ManualFinish")) {
        date(t.m_manualFinish);
        hadManualFinish = !value.isEmpty();
    } else if (is("ManualDuration")) {
        t.m_manualDuration = mspdiDuration(value);
        hadManualDuration = !value.isEmpty();
    } else if (is("StartText")) {
        t.m_manualStartText = presentText();
    } else if (is("FinishText")) {
        t.m_manualFinishText = presentText();
    } else if (is("DurationText")) {
        t.m_manualDurationText = presentText();
    } else if (is("Work")) {
        t.m_work = truncatedWorkMinutes(mspdiWork(value));
    } else if (is("OvertimeWork")) {
        t.m_overtimeWork = truncatedWorkMinutes(mspdiWork(value));
    } else if (is("ActualWork")) {
        t.m_actualWork = truncatedWorkMinutes(mspdiWork(value));
    } else if (is("ActualOvertimeWork")) {
        t.m_actualOvertimeWork = truncatedWorkMinutes(mspdiWork(value));
    } else if (is("ActualDuration")) {
        t.m_actualDuration = mspdiDuration(value);
    } else if (is("Stop")) {
        // Where the done part ends: a task without work has no records to say it.
        date(t.m_completeThrough);
    } else if (is("EffortDriven")) {
        t.m_effortDriven = value == QLatin1String("1");
    } else if (is("Recurring")) {
        recurring = value == QLatin1String("1");
    } else if (is("OverAllocated")) {
        t.m_overAllocated = value == QLatin1String("1");
    } else if (is("Milestone")) {
        t.m_milestone = value == QLatin1String("1");
    } else if (is("Summary")) {
        t.m_summary = value == QLatin1String("1");
    } else if (is("Expanded")) {
        t.m_isExpanded = value == QLatin1String("1");
    } else if (is("Critical")) {
        t.m_critical = value == QLatin1String("1");
    } else if (is("IgnoreResourceCalendar")) {
        t.m_ignoreResourceCalendar = value == QLatin1String("1");
    } else if (is("HideBar")) {
        t.m_hideBar = value == QLatin1String("1");
    } else if (is("Rollup")) {
        t.m_drawRollup = value == QLatin1String("1");
    } else if (is("IsSubproject")) {
        t.m_isSubProject = value == QLatin1String("1");
    } else if (is("ExternalTask")) {
        t.m_isExternal = value == QLatin1String("1");
    } else if (is("Estimated")) {
        t.setEstimated(value == QLatin1String("1"));
    } else if (is("FixedCost")) {
        t.m_fixedCost = mspdiDecimal(value) / 100.0;
    } else if (is("FixedCostAccrual")) {
        t.m_fixedCostAccrual = accrualFromMSPDI(mspdiInteger(value), t.m_fixedCostAccrual);
    } else if (is("PercentComplete")) {
        t.m_percentComplete = mspdiPercent(value);
    } else if (is("PercentWorkComplete")) {
        t.m_percentWorkComplete = mspdiPercent(value);
    } else if (is("ConstraintType")) {
        if (const auto type = enumFromStored<PLConstraintType>(mspdiInteger(value)))
            t.m_constraintType = *type;
    } else if (is("CalendarUID")) {
        t.m_calendarUID = mspdiInteger(value);
    } else if (is("ConstraintDate")) {
        date(t.m_constraintDate);
    } else if (is("Deadline")) {
        date(t.m_deadline);
    } else if (is("LateFinish")) {
        // A started task keeps the late finish of its last calculation before it started; the document is
        // the only place that still knows it.
        date(t.m_realLateFinish);
        t.m_lateFinish = t.m_realLateFinish;
    } else if (is("Notes")) {
        t.setNotes(longText());
    } else if (is("LevelingDelay")) {
        t.m_levelingDelay = checkedFileDuration(mspdiInteger(value) / 10);
    } else if (is("LevelingDelayFormat")) {
        // A number that names no duration format keeps the task's delay format.
        if (const auto format = durationFormatFromStored(mspdiInteger(value)))
            t.m_levelingDelayFormat = *format;
    }
}

void PLTask::XMLHandler::didEndOwnElement(PLXMLDocumentReader&, const QString&)
{
    PLTask& t = *task;
    // The summary of a recurring task's occurrences; the file holds no pattern to edit it by.
    if (recurring && t.m_summary)
        t.m_recurringSummary = true;
    // The task's own calendar, when the file names a base calendar it has read.
    if (PLProject* project = t.project(); project && t.m_calendarUID > 0) {
        if (auto calendar = project->calendarWithUID(t.m_calendarUID);
            calendar && project->indexOfCalendarObject(calendar.get()) != PLNotFound)
            t.setCalendar(calendar);
    }
    // The UID only finds the calendar while reading, as the native file keeps no more than the calendar.
    t.m_calendarUID = 0;
    // An empty text is a value left empty only where the file gives no manual value beside it: Microsoft Project
    // writes empty texts for every manual task, each with its manual date, and a start or finish left empty is
    // written without one.
    const auto leftEmpty = [](const QString& text) { return !text.isNull() && text.isEmpty(); };
    if (leftEmpty(t.m_manualStartText) && hadManualStart)
        t.m_manualStartText = QString();
    if (leftEmpty(t.m_manualFinishText) && hadManualFinish)
        t.m_manualFinishText = QString();
    if (leftEmpty(t.m_manualDurationText) && hadManualDuration)
        t.m_manualDurationText = QString();
    // A manually scheduled task is scheduled by its manual values: a document that gives only those gives
    // its dates, as a document that gives both has them alike.
    if (t.taskMode() == PLTaskMode::Manual) {
        if (!hadStart && t.m_manualStart != PLNoDate)
            t.m_start = t.m_manualStart;
        if (!hadFinish && t.m_manualFinish != PLNoDate)
            t.m_finish = t.m_manualFinish;
        if (!hadDuration && t.m_manualDuration >= 0)
            t.m_duration = t.m_manualDuration;
    }
    if (t.m_manualStart == PLNoDate)
        t.m_manualStart = t.m_start;
    if (t.m_manualFinish == PLNoDate)
        t.m_manualFinish = t.m_finish;
    if (t.m_manualDuration < 0)
        t.m_manualDuration = t.m_duration;
    PLCalendar* calendar = t.calendar();
    if (t.taskMode() != PLTaskMode::Manual && calendar && t.m_start != PLNoDate) {
        PLDateData dates;
        t.getDates(dates);
        if (hadFinish && t.m_finish != PLNoDate) {
            // A task with progress keeps the duration the file gives with its dates: its done part took the
            // time it took, also where the calendar read with it has some of those days off now.
            if (!hadDuration || t.m_actualDuration <= 0) {
                calendar->calculateDuration(dates);
                t.m_duration = checkedFileDuration(dates.duration);
            }
        } else {
            calendar->calculateFinish(dates);
            t.m_finish = dates.finish;
        }
    }
    takeBaselineRecords(t);
}

std::unique_ptr<PLXMLElementHandler> PLTask::xmlElementHandler(
    std::shared_ptr<PLTask> task, PLMSPDIReadContext* context)
{
    auto handler = std::make_unique<XMLHandler>(context);
    // Until the element says otherwise the task is scheduled automatically and has no manual dates, which
    // default to the scheduled ones at the end.
    task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    task->m_manualStartText = QString();
    task->m_manualFinishText = QString();
    task->m_manualDurationText = QString();
    task->m_manualStart = PLNoDate;
    task->m_manualFinish = PLNoDate;
    task->m_manualDuration = -1;
    handler->task = std::move(task);
    return handler;
}
