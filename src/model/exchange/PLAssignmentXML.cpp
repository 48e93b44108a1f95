// The Assignment element of Microsoft Project XML, written and read.

#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLTextEscaping.h"
#include "foundation/PLXMLElementWriter.h"
#include "foundation/PLXMLValues.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/assignments/PLAssignmentBaseline.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLMSPDIEntryReader.h"
#include "model/exchange/PLMSPDIValues.h"
#include "model/exchange/PLTimephasedXMLContext.h"
#include "model/exchange/PLTimephasedXMLRecords.h"
#include "model/exchange/PLXMLTimephaseDataItem.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLXMLDocumentReader.h"

#include <array>
#include <optional>

namespace {

QString xmlWork(double minutes)
{
    return xmlDurationFromFractionalMinutes(minutes);
}

/// The custom values of an assignment's element: a resource column's as an ExtendedAttribute, then a task
/// column's as an element named by its secondary field id and as an EnterpriseExtendedAttribute.
void writeCustomValues(const PLAssignment& assignment, PLXMLElementWriter& writer)
{
    const PLProject* project = assignment.project();
    if (!project || !project->taskColumns() || !project->resourceColumns())
        return;
    const QString taskPrefix = project->taskColumns()->columnClass().customColumnPrefix();
    const QString resourcePrefix = project->resourceColumns()->columnClass().customColumnPrefix();
    const QVariantMap& values = assignment.customColumnValues();
    if (!resourcePrefix.isEmpty()) {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (!it.key().startsWith(resourcePrefix))
                continue;
            if (const PLColumnDescriptionPtr column = project->resourceColumns()->columnWithIdentifier(it.key()))
                writeMSPDIExtendedAttribute(writer, column->secondaryFieldId(), *column, it.value(), project);
        }
    }
    if (taskPrefix.isEmpty())
        return;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!it.key().startsWith(taskPrefix))
            continue;
        const PLColumnDescriptionPtr column = project->taskColumns()->columnWithIdentifier(it.key());
        if (!column)
            continue;
        const QString text = mspdiCustomValueText(*column, it.value(), project, nullptr);
        if (text.isNull())
            continue;
        const QString hex = QString::number(column->secondaryFieldId(), 16);
        // The element named by the field stands with the enterprise attribute that describes it.
        writer.append(writer.indentation() + QLatin1Char('<') + hex + QLatin1Char('>') + text + QLatin1String("</")
            + hex + QLatin1String(">\r\n"));
        writer.open(QLatin1String("EnterpriseExtendedAttribute"), PLMSPDIElement::EnterpriseExtendedAttribute);
        writer.element(QLatin1String("FieldIDInHex"), hex);
        writer.element(QLatin1String("FieldID"), QString::number(column->secondaryFieldId()));
        writer.element(QLatin1String("Value"), text);
        writer.element(QLatin1String("ValueGUID"), text);
        writer.close(QLatin1String("EnterpriseExtendedAttribute"));
    }
}

} // namespace

double PLAssignment::materialUnitsFactor() const
{
    if (resourceType() != PLResourceType::Material)
        return 1;
    const PLProject* owner = project();
    const double minutesPerDay = owner ? double(owner->minutesPerDay()) : 480;
    const double minutesPerWeek = owner ? double(owner->minutesPerWeek()) : 2400;
    const double daysPerMonth = owner ? double(owner->daysPerMonth()) : 20;
    double factor = 1;
    switch (m_unitAccrual) {
    case 1:
        factor = 60;
        break;
    case 3:
        factor = 60 / minutesPerDay;
        break;
    case 4:
        factor = 60 / minutesPerWeek;
        break;
    case 5:
        factor = 60 / (minutesPerDay * daysPerMonth);
        break;
    default:
        factor = 1;
        break;
    }
    // A project without minutes per day must not make the units infinite.
    return std::isfinite(factor) && factor > 0 ? factor : 1;
}

PLDuration PLAssignment::mspdiDelay() const
{
    const PLDuration delay = delayShownByStart();
    if (m_levelingDelay <= 0 || !m_task || m_task->start() == PLNoDate)
        return delay;
    // Microsoft Project starts an assignment after its task by the delay and then by the levelling delay.
    const PLDateTime taskStart = startForDate(m_task->start(), 0);
    const PLDateTime leveled = isElapsed(m_levelingDelayFormat) ? addMinutesToDate(taskStart, m_levelingDelay)
                                                                : startForDate(taskStart, m_levelingDelay);
    return std::max<PLDuration>(0, delay - calendarDuration(taskStart, std::max(leveled, taskStart), 0));
}

double PLAssignment::unitsForXML() const
{
    return m_units * materialUnitsFactor();
}

QString PLAssignment::xmlRepresentationWithIndentation(const QString& indentation) const
{
    const bool costResource = resourceType() == PLResourceType::Cost;
    const PLBaseline* baseline0 = madeBaselineAtIndex(0);
    const double baseCost = baseline0 ? baseline0->cost() : 0;
    const double baseWork = baseline0 ? baseline0->baselineWork() : 0;
    const auto variance = [&](PLDateTime base, PLDateTime date) -> double {
        if (!baseline0 || baseline0->isEmpty() || base == PLNoDate || date == PLNoDate || !m_calcCalendar)
            return 0;
        return date >= base ? double(m_calcCalendar->workingTimeInMinutesFromDate(base, date))
                            : -double(m_calcCalendar->workingTimeInMinutesFromDate(date, base));
    };

    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("Assignment"), PLMSPDIElement::Assignment);
    // The UID as it stands: the reader takes it as it is, so a round trip keeps it.
    writer.element(QLatin1String("UID"), uid());
    writer.element(QLatin1String("TaskUID"), m_task ? m_task->uid() : 0);
    writer.element(QLatin1String("ResourceUID"), m_resource ? m_resource->uid() + 1 : PLMSPDINoResourceUID);
    writer.element(QLatin1String("PercentWorkComplete"), m_percentWorkComplete);
    writer.element(QLatin1String("ActualCost"), hundredthsFromValue(m_actualCost));
    writer.date(QLatin1String("ActualFinish"), m_actualFinish);
    writer.element(QLatin1String("ActualOvertimeCost"), hundredthsFromValue(m_actualOvertimeCost));
    writer.element(QLatin1String("ActualOvertimeWork"), xmlWork(m_actualOvertimeWork));
    writer.date(QLatin1String("ActualStart"), m_actualStart);
    writer.element(QLatin1String("ActualWork"), xmlWork(m_actualWork));
    // The answers of the resource, written where they are given (readers take an absent one as no).
    if (m_confirmed)
        writer.element(QLatin1String("Confirmed"), 1);
    writer.element(QLatin1String("Cost"), hundredthsFromValue(m_cost));
    writer.element(QLatin1String("CostRateTable"), QString::number(m_costRateTable));
    writer.element(QLatin1String("RateScale"), m_unitAccrual);
    writer.element(QLatin1String("CostVariance"), mspdiThousandths(m_cost - baseCost));
    writer.element(QLatin1String("Delay"), mspdiTenths(mspdiDelay()));
    writer.date(QLatin1String("Finish"), m_finish);
    writer.element(QLatin1String("FinishVariance"),
        mspdiThousandths(variance(baseline0 ? baseline0->finish() : PLNoDate, m_finish)));
    if (!costResource)
        writer.element(QLatin1String("WorkVariance"), mspdiThousandths(m_work - baseWork));
    writer.element(QLatin1String("HasFixedRateUnits"), m_unitAccrual == 0 ? 1 : 0);
    writer.element(QLatin1String("LevelingDelay"), mspdiTenths(m_levelingDelay));
    writer.element(QLatin1String("LevelingDelayFormat"), storedValue(m_levelingDelayFormat));
    if (const QString text = notes(); !text.isEmpty())
        writer.element(QLatin1String("Notes"), mspdiCDATA(text));
    writer.element(QLatin1String("Overallocated"), m_overAllocated ? 1 : 0);
    writer.element(QLatin1String("OvertimeCost"), hundredthsFromValue(m_overtimeCost));
    writer.element(QLatin1String("OvertimeWork"), xmlWork(m_overtimeWork));
    if (costResource) {
        writer.element(QLatin1String("RegularWork"), xmlWorkDurationFromFractionalMinutes(regularWork()));
        writer.element(QLatin1String("RemainingCost"), hundredthsFromValue(m_remainingCost));
        writer.element(QLatin1String("RemainingOvertimeCost"), hundredthsFromValue(m_remainingOvertimeCost));
        writer.element(QLatin1String("RemainingOvertimeWork"), xmlWork(remainingOvertimeWork()));
        writer.element(QLatin1String("RemainingWork"), xmlWorkDurationFromFractionalMinutes(remainingWork()));
    } else {
        writer.element(QLatin1String("RegularWork"), xmlWork(regularWork()));
        writer.element(QLatin1String("RemainingCost"), hundredthsFromValue(m_remainingCost));
        writer.element(QLatin1String("RemainingOvertimeCost"), hundredthsFromValue(m_remainingOvertimeCost));
        writer.element(QLatin1String("RemainingOvertimeWork"), xmlWork(remainingOvertimeWork()));
        writer.element(QLatin1String("RemainingWork"), xmlWork(remainingWork()));
    }
    if (m_responsePending)
        writer.element(QLatin1String("ResponsePending"), 1);
    writer.date(QLatin1String("Start"), m_start);
    if (m_actualWork > 0 && !costResource) {
        writer.date(QLatin1String("Stop"), m_completeThrough);
        writer.date(QLatin1String("Resume"), m_resume);
    }
    writer.element(
        QLatin1String("StartVariance"), mspdiThousandths(variance(baseline0 ? baseline0->start() : PLNoDate, m_start)));
    if (!costResource)
        writer.element(QLatin1String("Units"), QString::asprintf("%f", unitsForXML()));
    writer.element(
        QLatin1String("Work"), costResource ? xmlWorkDurationFromFractionalMinutes(m_work) : xmlWork(m_work));
    writer.element(QLatin1String("WorkContour"), storedValue(m_timephasedData->workContour()));
    writer.element(QLatin1String("BudgetCost"), hundredthsFromValue(m_costBudget));
    writer.element(QLatin1String("BudgetWork"), xmlWork(m_workBudget));
    writeCustomValues(*this, writer);
    bool baselineWritten = false;
    const QList<std::shared_ptr<PLBaseline>>& baselines = madeBaselines();
    for (qsizetype index = 0; index < baselines.size(); ++index) {
        // A baseline never made holds no values.
        if (!baselines[index] || !mspdiBaselineHoldsValues(*baselines[index]))
            continue;
        baselineWritten = true;
        writeMSPDIBaselineTotals(writer, index, *baselines[index]);
    }
    writer.appendChildren(QLatin1String("TimephasedData"),
        m_timephasedData->xmlRepresentationWithIndentation(
            writer.indentation(), uint64_t(uid()), PLTimephasedXMLKind::OwnData));
    if (baselineWritten) {
        for (const auto& baseline : baselines) {
            if (!baseline)
                continue;
            PLTimephasedData* data = baseline->timephasedData();
            if (mspdiBaselineHoldsValues(*baseline) && data && !data->data().isEmpty())
                writer.appendChildren(QLatin1String("TimephasedData"),
                    data->xmlRepresentationWithIndentation(
                        writer.indentation(), uint64_t(uid()), PLTimephasedXMLKind::AssignmentBaseline));
        }
    }
    writer.close(QLatin1String("Assignment"));
    return writer.text();
}

// Reading

struct PLAssignment::XMLHandler : PLMSPDIEntryReader
{
    using PLMSPDIEntryReader::PLMSPDIEntryReader;

    std::shared_ptr<PLAssignment> assignment;
    PLTimephasedXMLRecords ownRecords;
    bool enterpriseAttribute = false;
    bool hadStart = false;
    bool hadFinish = false;
    bool hadUnits = false;

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        dropText();
        if (isXMLElement(name, QLatin1String("Baseline"))) {
            pushBaseline(reader, std::make_shared<PLAssignmentBaseline>(assignment.get()));
        } else if (isXMLElement(name, QLatin1String("TimephasedData"))) {
            // Remaining, actual and actual overtime work (1 to 3) are the assignment's own.
            pushTimephasedData(reader, 4, 10, [this](const PLXMLTimephaseDataItem& record) {
                if (record.type() < 1 || record.type() > 3)
                    return false;
                ownRecords.addXMLWorkDataItem(record);
                return true;
            });
        } else if (isXMLElement(name, QLatin1String("ExtendedAttribute"))) {
            beginAttribute(QLatin1String("Value"));
            enterpriseAttribute = false;
        } else if (isXMLElement(name, QLatin1String("EnterpriseExtendedAttribute"))) {
            beginAttribute(QLatin1String("ValueGUID"));
            enterpriseAttribute = true;
        }
    }

    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        if (isXMLElement(name, QLatin1String("Baseline"))) {
            takeReadBaseline(*assignment);
        } else if (isXMLElement(name, QLatin1String("ExtendedAttribute"))
            || isXMLElement(name, QLatin1String("EnterpriseExtendedAttribute"))) {
            endAttribute(*assignment,
                enterpriseAttribute ? &PLMSPDIReadContext::taskColumnsBySecondaryFieldId
                                    : &PLMSPDIReadContext::resourceColumnsBySecondaryFieldId);
        } else if (inAttribute()) {
            readAttributeLeaf(name);
        } else if (!isXMLElement(name, QLatin1String("TimephasedData"))) {
            readField(name, value());
        }
        dropText();
    }

    void readField(const QString& name, const QString& value);
    void didEndOwnElement(PLXMLDocumentReader&, const QString&) override;
    /// The units the assignment works at over the duration it was read with (a cost resource's own).
    static void takeCalcUnitsOfDuration(PLAssignment& a)
    {
        a.m_calcUnits = a.m_resource->type() == PLResourceType::Cost ? a.m_units
            : a.m_duration > 0                                       ? a.regularWork() / double(a.m_duration)
                                                                     : 0.0;
    }
    /// The records of a manually scheduled task without resources, taken for the gaps they hold.
    void takeSplitsOfManualTask(PLTask& task, const PLTimephasedXMLContext& timephased);

    /// The element's baselines have dates but no duration: their working minutes in the calendar the
    /// assignment has now.
    static void fillBaselineDurations(const PLAssignment& assignment)
    {
        for (const auto& baseline : assignment.madeBaselines()) {
            if (baseline)
                baseline->fillMissingDuration();
        }
    }
};

void PLAssignment::XMLHandler::readField(const QString& name, const QString& value)
{
    PLAssignment& a = *assignment;
    PLProject* project = a.project();
    const auto is = [&name](const auto& element) { return isXMLElement(name, element); };
    const auto date = [&value](PLDateTime& field) {
        const PLDateTime read = mspdiDate(value);
        if (read != PLNoDate)
            field = read;
        return read != PLNoDate;
    };
    if (is("UID")) {
        a.setUid(int32_t(std::clamp<int64_t>(mspdiInteger(value), INT32_MIN, INT32_MAX)));
    } else if (is("TaskUID")) {
        const int64_t uid = mspdiInteger(value);
        a.m_task = project && uid >= 0 ? project->taskWithUID(uint64_t(uid)).get() : nullptr;
    } else if (is("ResourceUID")) {
        const int64_t uid = mspdiInteger(value);
        a.m_resource = project && uid != PLMSPDINoResourceUID ? project->resourceWithUID(uid - 1).get() : nullptr;
    } else if (is("Delay")) {
        a.m_delay = checkedFileDuration(mspdiInteger(value) / 10);
    } else if (is("LevelingDelay")) {
        a.m_levelingDelay = checkedFileDuration(mspdiInteger(value) / 10);
    } else if (is("LevelingDelayFormat")) {
        // A number that names no duration format keeps the assignment's delay format.
        if (const auto format = durationFormatFromStored(mspdiInteger(value)))
            a.m_levelingDelayFormat = *format;
    } else if (is("Start")) {
        hadStart = date(a.m_start) || hadStart;
    } else if (is("Finish")) {
        hadFinish = date(a.m_finish) || hadFinish;
    } else if (is("Stop")) {
        date(a.m_completeThrough);
    } else if (is("Resume")) {
        date(a.m_resume);
    } else if (is("ActualStart")) {
        if (date(a.m_actualStart)) {
            a.m_start = a.m_actualStart;
            hadStart = true;
        }
    } else if (is("ActualFinish")) {
        if (date(a.m_actualFinish)) {
            a.m_finish = a.m_actualFinish;
            hadFinish = true;
        }
    } else if (is("PercentWorkComplete")) {
        a.m_percentWorkComplete = mspdiPercent(value);
    } else if (is("ActualOvertimeWork")) {
        a.m_actualOvertimeWork = mspdiWork(value);
    } else if (is("ActualWork")) {
        a.m_actualWork = mspdiWork(value);
    } else if (is("Work")) {
        a.m_work = mspdiWork(value);
    } else if (is("OvertimeWork")) {
        a.m_overtimeWork = mspdiWork(value);
    } else if (is("BudgetWork")) {
        a.m_workBudget = mspdiWork(value);
    } else if (is("Notes")) {
        a.setNotes(longText());
    } else if (is("Confirmed")) {
        a.m_confirmed = value == QLatin1String("1");
    } else if (is("ResponsePending")) {
        a.m_responsePending = value == QLatin1String("1");
    } else if (is("CostRateTable")) {
        a.m_costRateTable = uint64_t(std::clamp<int64_t>(mspdiInteger(value), 0, 4));
    } else if (is("Units")) {
        a.m_loadedUnits = std::max(mspdiDecimal(value), 0.0);
        hadUnits = true;
    } else if (is("RateScale")) {
        a.m_unitAccrual = int32_t(std::clamp<int64_t>(mspdiInteger(value), 0, 5));
    } else if (is("WorkContour")) {
        a.m_timephasedData->setWorkContour(enumFromStored(mspdiInteger(value), PLWorkContour::Flat));
    } else if (is("Cost")) {
        a.m_cost = mspdiDecimal(value) / 100.0;
    } else if (is("ActualCost")) {
        a.m_actualCost = mspdiDecimal(value) / 100.0;
    } else if (is("BudgetCost")) {
        a.m_costBudget = mspdiDecimal(value) / 100.0;
    }
}

void PLAssignment::XMLHandler::takeSplitsOfManualTask(PLTask& task, const PLTimephasedXMLContext& timephased)
{
    // A manually scheduled task keeps the dates, duration and work of its own element. Only the gaps it was
    // split by are nowhere else than in these records: where they hold one, the task keeps their
    // distribution and its split duration; otherwise its distribution is laid anew after the load.
    if (ownRecords.workItems().isEmpty())
        return;
    PLTimephasedData& data = *task.timephasedData();
    const PLWorkContour contour = data.workContour();
    data.setWorkContour(assignment->m_timephasedData->workContour());
    if (!data.keepDoneWorkOfXMLRecords(ownRecords, task.actualDuration()))
        data.normalizeXMLItems(ownRecords, timephased);
    if (data.splitDuration() == 0) {
        data.setWorkContour(contour);
        data.removeAllItems();
        return;
    }
    task.setSplitDuration(data.splitDuration());
    task.setHadMppTimephasedWork(true);
}

void PLAssignment::XMLHandler::didEndOwnElement(PLXMLDocumentReader&, const QString&)
{
    PLAssignment& a = *assignment;
    // Units of 0 are the element's own (a material without a quantity); only an element without units works
    // at 1.
    a.m_units = hadUnits ? a.m_loadedUnits : 1.0;
    const PLTimephasedXMLContext timephased = m_context ? m_context->timephasedContext() : PLTimephasedXMLContext();
    if (!a.m_task) {
        a.applyCalendarRule();
        fillBaselineDurations(a);
        return;
    }
    PLTask& task = *a.m_task;
    if (!a.m_resource) {
        // The progress assignment of a task without resources: the task takes its work and distribution.
        if (task.taskMode() != PLTaskMode::Automatic) {
            takeSplitsOfManualTask(task, timephased);
            return;
        }
        // Without work of its own the element carries the task's duration as work; the task keeps none.
        if (task.work() > 0) {
            task.setWork(a.m_work);
            task.setActualWork(a.m_actualWork);
        }
        if (!ownRecords.workItems().isEmpty()) {
            task.timephasedData()->setWorkContour(a.m_timephasedData->workContour());
            if (!task.timephasedData()->keepDoneWorkOfXMLRecords(ownRecords, task.actualDuration()))
                task.timephasedData()->normalizeXMLItems(ownRecords, timephased);
            task.timephasedDataDidChange();
            // The records are the task's own distribution (its splits): the values after the load keep it.
            task.setHadMppTimephasedWork(true);
        }
        return;
    }
    a.applyCalendarRule();
    fillBaselineDurations(a);
    switch (a.m_resource->type()) {
    case PLResourceType::Material:
        a.m_units = a.m_units / a.materialUnitsFactor();
        break;
    case PLResourceType::Cost:
        a.m_units = PLCostResourceUnits;
        a.m_work = a.m_cost * PLCostResourceUnits;
        a.m_actualWork = a.m_actualCost * PLCostResourceUnits;
        break;
    default:
        break;
    }
    if (!hadStart || a.m_start == PLNoDate)
        a.m_start = addMinutesToDate(task.start(), a.m_delay);
    if (!hadFinish || a.m_finish == PLNoDate)
        a.m_finish = task.finish();
    if (a.m_finish != PLNoDate && a.m_start != PLNoDate && a.m_finish < a.m_start)
        a.m_finish = a.m_start;
    a.m_taskStart = task.start();
    // Until the task's calendar is built from its work resources the assignment measures in the task's own
    // calendar, whose working time may end before the finish read: that finish is measured again then.
    a.m_loadedFinish = a.m_resource->type() != PLResourceType::Work ? a.m_finish : PLNoDate;
    a.calculateDuration();
    takeCalcUnitsOfDuration(a);
    const PLWorkContour contour = a.m_timephasedData->workContour();
    // A contoured or hand-edited distribution comes back from its records: they hold each period's work over
    // its dates, as it was. Without records a named contour stretches the span of a work resource's flat
    // work by its shape, and the element's dates give the stretched span: the contour is laid again over the
    // flat span of the element's work, so that work and dates come out as written instead of stretching once
    // more.
    const bool fromRecords = contour != PLWorkContour::Flat && !ownRecords.workItems().isEmpty();
    const bool stretched = !fromRecords && contour >= PLWorkContour::BackLoaded && contour <= PLWorkContour::Turtle
        && a.m_resource->type() == PLResourceType::Work && a.m_units > 0 && a.regularWork() > 0;
    if (fromRecords) {
        a.m_timephasedData->removeAllItems();
        a.m_timephasedData->setWorkContour(contour);
        a.m_timephasedData->normalizeXMLItems(ownRecords, timephased);
    } else if (stretched) {
        // The work done is laid on the contoured work afterwards, as it was when it was entered.
        const double actualWork = a.m_actualWork;
        const double actualOvertimeWork = a.m_actualOvertimeWork;
        a.m_actualWork = 0;
        a.m_actualOvertimeWork = 0;
        a.m_duration = checkedFileDuration(int64_t(std::llround(a.regularWork() / a.m_units)));
        a.m_timephasedData->removeAllItems();
        a.m_timephasedData->setWorkContour(contour);
        a.m_actualWork = actualWork;
        a.m_actualOvertimeWork = actualOvertimeWork;
        if (actualWork > 0)
            a.m_timephasedData->entryDidChangeActualWork();
    } else {
        a.m_timephasedData->removeAllItems();
        a.m_timephasedData->setWorkContour(contour);
    }
    // Work done stays where the file says it was done, also on days the calendar read with it has off now.
    if (!fromRecords && a.m_actualWork > 0) {
        a.m_timephasedData->keepDoneWorkOfXMLRecords(ownRecords, task.actualDuration());
        if (m_context && a.m_resource->type() != PLResourceType::Work && !ownRecords.workItems().isEmpty())
            m_context->doneRecordsOfNonWorkAssignments.insert(&a, ownRecords);
    }
    takeBaselineRecords(a);
    a.calculateAllValuesAfterLoad();
}

void PLAssignment::takeTaskCalendarAfterXMLRead(const PLTimephasedXMLRecords* doneRecords)
{
    if (!m_task || !m_resource || m_resource->type() == PLResourceType::Work
        || m_timephasedData->workContour() != PLWorkContour::Flat)
        return;
    if (m_actualWork > 0) {
        if (!doneRecords)
            return;
        // The records were laid in the calendar the task had then: the same dates in the calendar it has now.
        applyCalendarRule();
        if (m_loadedFinish != PLNoDate && m_loadedFinish > m_start)
            m_finish = m_loadedFinish;
        m_loadedFinish = PLNoDate;
        calculateDuration();
        XMLHandler::takeCalcUnitsOfDuration(*this);
        m_timephasedData->removeAllItems();
        m_timephasedData->keepDoneWorkOfXMLRecords(*doneRecords, m_task->actualDuration());
        calculateAllValuesAfterLoad();
        return;
    }
    applyCalendarRule();
    const PLDuration read = m_duration;
    const PLDateTime finish = m_finish;
    if (m_loadedFinish != PLNoDate && m_loadedFinish > m_start)
        m_finish = m_loadedFinish;
    m_loadedFinish = PLNoDate;
    calculateDuration();
    if (m_duration == read) {
        m_finish = finish;
        return;
    }
    XMLHandler::takeCalcUnitsOfDuration(*this);
    m_timephasedData->removeAllItems();
    calculateAllValuesAfterLoad();
}

std::unique_ptr<PLXMLElementHandler> PLAssignment::xmlElementHandler(
    std::shared_ptr<PLAssignment> assignment, PLMSPDIReadContext* context)
{
    auto handler = std::make_unique<XMLHandler>(context);
    handler->assignment = std::move(assignment);
    return handler;
}
