// The TimephasedData elements of the exchange file: writing the periods as day slices, and turning the
// records read back into periods and baseline cost periods.

#include "foundation/PLException.h"
#include "foundation/PLXMLElementWriter.h"
#include "foundation/PLXMLValues.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLTimephasedXMLContext.h"
#include "model/exchange/PLTimephasedXMLRecords.h"
#include "model/timephased/PLTimePhasedBaselineCostDataItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataPeriods.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"
#include "model/timephased/PLTimephasedOwnerLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Record types of the exchange format.
constexpr int64_t RemainingWorkType = 1;
constexpr int64_t ActualWorkType = 2;
constexpr int64_t ActualOvertimeWorkType = 3;
constexpr int64_t AssignmentBaselineWorkType = 4;
constexpr int64_t ResourceBaselineWorkType = 7;
constexpr int64_t TaskBaselineWorkType = 9;

const QString ZeroDuration = QStringLiteral("PT0H0M0S");

/// The baseline work codes: 4, 7 and 9 for baseline 0, then 6k + 10, 6k + 12 and 6k + 14 for baseline k.
bool isBaselineWorkType(int64_t type)
{
    if (type == AssignmentBaselineWorkType || type == ResourceBaselineWorkType || type == TaskBaselineWorkType)
        return true;
    return type >= 16 && type <= 74 && type % 2 == 0;
}

int64_t baselineWorkType(PLTimephasedXMLKind kind, int32_t baselineIndex)
{
    const int64_t k = std::clamp(baselineIndex, 0, 10);
    switch (kind) {
    case PLTimephasedXMLKind::TaskBaseline:
        return k == 0 ? TaskBaselineWorkType : 6 * k + 12;
    case PLTimephasedXMLKind::ResourceBaseline:
        return k == 0 ? ResourceBaselineWorkType : 6 * k + 14;
    default:
        return k == 0 ? AssignmentBaselineWorkType : 6 * k + 10;
    }
}

/// The minutes of a period that the record type writes.
double amountOfType(const PLTimePhasedDataItem& item, int64_t type)
{
    if (type == RemainingWorkType)
        return item.remainingWork();
    if (type == ActualWorkType)
        return item.actualWork();
    if (type == ActualOvertimeWorkType)
        return item.actualOvertimeWork();
    return isBaselineWorkType(type) ? item.work() : 0.0;
}

double valueMinutes(const PLXMLTimephaseDataItem& record)
{
    return checkedFileWork(fractionalMinutesFromXMLDuration(record.value()));
}

} // namespace

// Writing

void PLTimephasedData::addXmlDataItemOfType(uint64_t type, uint64_t uid, PLDateTime start, PLDateTime finish,
    uint64_t unit, const QString& value, const QString& indentation, QString& string)
{
    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("TimephasedData"), PLMSPDIElement::TimephasedData);
    writer.element(QLatin1String("Type"), qint64(type));
    writer.element(QLatin1String("UID"), QString::number(quint64(uid)));
    writer.element(QLatin1String("Start"), xmlStringFromDateTime(start));
    writer.element(QLatin1String("Finish"), xmlStringFromDateTime(finish));
    writer.element(QLatin1String("Unit"), qint64(unit));
    if (!value.isNull())
        writer.element(QLatin1String("Value"), value);
    writer.close(QLatin1String("TimephasedData"));
    string += writer.text();
}

void PLTimephasedData::processItems(const PLTimePhasedDataItemList& items, int64_t type, uint64_t uid,
    const QString& indentation, QString& string) const
{
    const bool costRemaining
        = m_parent && m_parent->resourceType() == PLResourceType::Cost && type == RemainingWorkType;
    for (const PLTimePhasedDataItem& item : items) {
        // A period spreads its work evenly over its working time, so the run of its days is one record over the
        // run, holding the whole amount: the size of a document follows the changes of a distribution, not its
        // length.
        const double amount = amountOfType(item, type);
        const QString value = amount == 0 ? ZeroDuration
            : costRemaining               ? xmlWorkDurationFromFractionalMinutes(amount)
                                          : xmlDurationFromFractionalMinutes(amount);
        addXmlDataItemOfType(uint64_t(type), uid, item.start(), item.finish(), 1, value, indentation, string);
    }
}

QString PLTimephasedData::xmlRepresentationWithIndentation(
    const QString& indentation, uint64_t parentUID, PLTimephasedXMLKind kind)
{
    QString string;
    if (kind == PLTimephasedXMLKind::OwnData) {
        // A task without work writes only its splits, once, with the part done as done: its duration stands
        // for its work.
        if (m_parent && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Task && m_parent->work() == 0
            && m_splitDuration == 0)
            return QString();
        if (m_actualWork > 0)
            saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
        PLTimePhasedDataItemList actual;
        PLTimePhasedDataItemList remaining;
        for (const PLTimePhasedDataItem& item : m_data)
            (item.actualWork() > 0 ? actual : remaining).append(item);
        processItems(actual, ActualWorkType, parentUID, indentation, string);
        if (m_actualOvertimeWork > 0)
            processItems(actual, ActualOvertimeWorkType, parentUID, indentation, string);
        processItems(remaining, RemainingWorkType, parentUID, indentation, string);
        return string;
    }
    if (kind == PLTimephasedXMLKind::TaskBaseline || kind == PLTimephasedXMLKind::ResourceBaseline
        || kind == PLTimephasedXMLKind::AssignmentBaseline) {
        const PLTimephasedOwnerLinks* links = m_parent ? m_parent->timephasedOwnerLinks() : nullptr;
        const int64_t code = baselineWorkType(kind, links ? links->baselineIndex() : 0);
        processItems(m_data, code, parentUID, indentation, string);
        // The cost records follow the work records of their baseline; a read spreads a baseline's cost evenly
        // without them, where the baseline saved kept the days' costs as they accrued.
        processBaselineCosts(code + 1, parentUID, indentation, string);
    }
    return string;
}

void PLTimephasedData::processBaselineCosts(
    int64_t type, uint64_t uid, const QString& indentation, QString& string) const
{
    // A baseline saved before it kept its cost periods has its days' costs.
    const auto periods = m_baselineCostData.isEmpty() ? baselineCostPeriodsOfDays() : m_baselineCostData;
    for (const auto& period : periods) {
        if (period && !isNoDate(period->start()) && !isNoDate(period->finish()))
            addXmlDataItemOfType(uint64_t(type), uid, period->start(), period->finish(), 1,
                QString::number(period->cost() * 100, 'f', 2), indentation, string);
    }
}

// Reading

namespace {

QList<PLXMLTimephaseDataItem> sortedByStart(QList<PLXMLTimephaseDataItem> records)
{
    std::stable_sort(records.begin(), records.end(),
        [](const PLXMLTimephaseDataItem& a, const PLXMLTimephaseDataItem& b) { return a.start() < b.start(); });
    return records;
}

/// A record laid on the working time: where it starts, its working minutes and its minutes of work.
struct PLLaidRecord
{
    PLDateTime start = PLNoDate;
    PLDuration duration = 0;
    double minutes = 0;
};

PLLaidRecord laidRecord(const PLXMLTimephaseDataItem& record, const PLTimephasedWorkingTime& time)
{
    const PLDateTime start = time.startFor(record.start());
    return { start, time.duration(start, record.finish()), valueMinutes(record) };
}

/// The period of a remaining-work record at the working time the calendar has; an owner without work (a cost
/// resource without cost) holds none in it. Its offset is the caller's.
PLTimePhasedDataItem remainingWorkPeriod(
    const PLXMLTimephaseDataItem& record, const PLTimephasedWorkingTime& time, PLTimephasedDataParent& owner)
{
    const PLTimephasedOwnerLinks* links = owner.timephasedOwnerLinks();
    const bool withoutWork = owner.resourceType() == PLResourceType::Cost && (links ? links->cost() : 0.0) == 0;
    const PLLaidRecord laid = laidRecord(record, time);
    const double regular = withoutWork ? 0.0 : laid.minutes;
    return PLTimePhasedDataItem({
        .start = laid.start,
        .finish = time.finish(laid.start, laid.duration),
        .duration = laid.duration,
        .regularWork = regular,
        .isSplit = regular == 0,
    });
}

/// Whether a record goes on a run: it starts where the run ends and spreads its work at the run's rate over
/// its working time (a record without working time never does). The days of the run then keep their values.
bool continuesRun(const PLLaidRecord& run, const PLLaidRecord& record, const PLTimephasedWorkingTime& time)
{
    if (run.duration <= 0 || record.duration <= 0)
        return false;
    return time.startFor(time.finish(run.start, run.duration)) == record.start
        && run.minutes * double(record.duration) == record.minutes * double(run.duration);
}

/// The periods with the working time between two of them as a period without work, a split where asked for:
/// the periods of a distribution follow one another by their durations alone.
PLTimePhasedDataItemList withGapsFilled(
    const PLTimePhasedDataItemList& periods, PLDateTime dataStart, const PLTimephasedWorkingTime& time, bool split)
{
    PLTimePhasedDataItemList filled;
    filled.reserve(periods.size());
    for (const PLTimePhasedDataItem& period : periods) {
        if (!filled.isEmpty()) {
            const PLDuration end = filled.last().offset() + filled.last().duration();
            if (period.offset() > end) {
                const PLDateTime start = time.startFor(dataStart, end);
                filled.append(PLTimePhasedDataItem({
                    .start = start,
                    .finish = time.finish(start, period.offset() - end),
                    .offset = end,
                    .duration = period.offset() - end,
                    .isSplit = split,
                }));
            }
        }
        filled.append(period);
    }
    return filled;
}

/// Periods of the actual-work records: a run of records at one rate makes one period.
PLTimePhasedDataItemList actualWorkPeriods(
    const QList<PLXMLTimephaseDataItem>& records, PLDateTime dataStart, const PLTimephasedWorkingTime& time)
{
    PLTimePhasedDataItemList periods;
    std::optional<PLLaidRecord> run;
    const auto close = [&]() {
        if (!run)
            return;
        periods.append(PLTimePhasedDataItem({
            .start = run->start,
            .finish = time.finish(run->start, run->duration),
            .offset = time.duration(dataStart, run->start),
            .duration = run->duration,
            .regularWork = run->minutes,
            .isSplit = run->minutes == 0,
            .actualWork = run->minutes,
        }));
    };
    for (const PLXMLTimephaseDataItem& record : records) {
        if (record.type() != ActualWorkType)
            continue;
        const PLLaidRecord laid = laidRecord(record, time);
        if (run && continuesRun(*run, laid, time)) {
            run->duration += laid.duration;
            run->minutes += laid.minutes;
            continue;
        }
        close();
        run = laid;
    }
    close();
    return periods;
}

/// The records a distribution can take: both dates given, the finish not before the start, and both
/// within reach of origin. Records beyond that are damage: laid out they would be written back as
/// millions of elements.
QList<PLXMLTimephaseDataItem> recordsWithinReach(const QList<PLXMLTimephaseDataItem>& records, PLDateTime origin)
{
    QList<PLXMLTimephaseDataItem> kept;
    kept.reserve(records.size());
    for (const PLXMLTimephaseDataItem& record : records) {
        if (record.finish() >= record.start() && isWithinTimephasedReadReach(origin, record.start())
            && isWithinTimephasedReadReach(origin, record.finish()))
            kept.append(record);
    }
    return kept;
}

/// Where the records are measured from: the distribution's start, else the owner's, else the earliest
/// record's.
PLDateTime recordsOrigin(PLDateTime start, const PLTimephasedDataParent* parent, const PLTimephasedXMLRecords& records)
{
    if (!isNoDate(start))
        return start;
    if (parent && !isNoDate(parent->start()))
        return parent->start();
    PLDateTime earliest = PLDistantFutureDateTime;
    for (const auto* list : { &records.workItems(), &records.costItems() }) {
        for (const PLXMLTimephaseDataItem& record : *list) {
            if (!isNoDate(record.start()))
                earliest = std::min(earliest, record.start());
        }
    }
    return earliest;
}

} // namespace

void PLTimephasedData::normalizeXMLItems(const PLTimephasedXMLRecords& records, const PLTimephasedXMLContext& context)
{
    const PLDateTime origin = recordsOrigin(m_start, m_parent, records);
    normalizeXMLWorkItems(recordsWithinReach(records.workItems(), origin), context);
    normalizeXMLCostItems(recordsWithinReach(records.costItems(), origin));
    if (m_parent && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Baseline) {
        try {
            initUsageDetailValues();
            updateUsageDetailValuesWithStart(m_start, m_finish, ownerCalendar());
        } catch (const PLException&) {
            // A baseline span no per-day array holds keeps its periods and shows no days.
            clearUsageDetailValues();
        }
    }
}

void PLTimephasedData::normalizeXMLWorkItems(
    const QList<PLXMLTimephaseDataItem>& records, const PLTimephasedXMLContext& context)
{
    if (!m_parent)
        return;
    if (records.isEmpty()) {
        removeAllItems();
        return;
    }
    const QList<PLXMLTimephaseDataItem> sorted = sortedByStart(records);
    const PLWorkContour contour = m_workContour;
    if (m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Baseline)
        layBaselineRecords(sorted);
    else
        layEntryRecords(sorted, context);
    // A custom shape stays custom only while some period says it was shaped by hand.
    if (contour == PLWorkContour::Custom) {
        for (PLTimePhasedDataItem& item : m_data)
            item.setModified(true);
    }
    normalizeData();
    updateSummaries();
    // Records written from a contoured distribution carry its shape: the contour stays its name.
    if (contour >= PLWorkContour::BackLoaded && contour <= PLWorkContour::Custom)
        m_workContour = contour;
}

namespace {

/// The records of done work, in order, each with the working minutes it took. Where the calendar between
/// their dates still has the working time the done part took (doneDuration, the owner's actual duration
/// from the file), those of the calendar: the file holds no units per record, and work done at other units
/// than the owner has now took that time all the same. Otherwise, where the calendar has fewer than the work
/// of a record needs at the owner's units (a day made a day off since), the minutes of that work. Empty when
/// laying the done work at the owner's units on the calendar gives the records back, and where done
/// overtime makes the work of a record exceed its working time anyway.
QList<std::pair<PLXMLTimephaseDataItem, PLDuration>> doneRecordsOutsideCalendar(
    const QList<PLXMLTimephaseDataItem>& records, const PLTimephasedWorkingTime& time, double units,
    PLDuration doneDuration)
{
    QList<std::pair<PLXMLTimephaseDataItem, PLDuration>> done;
    QList<PLDuration> needed;
    PLDuration calendarTotal = 0;
    bool otherRate = false;
    for (const PLXMLTimephaseDataItem& record : records) {
        const double minutes = valueMinutes(record);
        if (record.type() == ActualOvertimeWorkType && minutes > 0)
            return {};
        if (record.type() != ActualWorkType || !(minutes > 0))
            continue;
        const PLDuration calendarMinutes = time.duration(record.start(), record.finish());
        const PLDuration atUnits = truncatedWorkMinutes(units > 0 ? minutes / units : minutes);
        // A minute's tolerance for the seconds a file leaves out.
        otherRate = otherRate || std::abs(atUnits - calendarMinutes) > 1;
        calendarTotal += calendarMinutes;
        needed.append(atUnits);
        done.append({ record, calendarMinutes });
    }
    if (doneDuration > 0 && calendarTotal + 1 >= doneDuration)
        return otherRate ? done : QList<std::pair<PLXMLTimephaseDataItem, PLDuration>>();
    bool outside = false;
    for (qsizetype i = 0; i < done.size(); ++i) {
        if (needed[i] > done[i].second + 1) {
            done[i].second = needed[i];
            outside = true;
        }
    }
    if (!outside)
        done.clear();
    return done;
}

} // namespace

bool PLTimephasedData::keepDoneWorkOfXMLRecords(const PLTimephasedXMLRecords& records, PLDuration doneDuration)
{
    if (!m_parent || m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Baseline)
        return false;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const QList<PLXMLTimephaseDataItem> sorted = sortedByStart(recordsWithinReach(records.workItems(), m_start));
    const auto done = doneRecordsOutsideCalendar(sorted, time, m_parent->units(), doneDuration);
    if (done.isEmpty())
        return false;
    // Records that follow one another at one rate are one period, from the first's start to the last's finish.
    PLTimePhasedDataItemList periods;
    PLDateTime lastFinish = PLNoDate;
    for (const auto& [record, minutes] : done) {
        const double work = valueMinutes(record);
        if (!periods.isEmpty() && record.start() == lastFinish && minutes > 0 && periods.last().duration() > 0
            && periods.last().work() * double(minutes) == work * double(periods.last().duration())) {
            PLTimePhasedDataItem& run = periods.last();
            run.setFinish(record.finish());
            run.setDuration(run.duration() + minutes);
            run.setRegularWork(run.regularWork() + work);
            run.setActualWork(run.actualWork() + work);
        } else {
            periods.append(PLTimePhasedDataItem({ .start = record.start(),
                .finish = record.finish(),
                .duration = minutes,
                .regularWork = work,
                .actualWork = work }));
        }
        lastFinish = record.finish();
    }
    // What remains follows as the records give it, at the working time the calendar has now.
    for (const PLXMLTimephaseDataItem& record : sorted) {
        if (record.type() == RemainingWorkType && record.start() >= lastFinish)
            periods.append(remainingWorkPeriod(record, time, *m_parent));
    }
    layDoneAndRemainingPeriods(periods, time);
    return true;
}

bool PLTimephasedData::keepDoneTimeThroughXMLDate(PLDateTime completeThrough)
{
    if (!m_parent || m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Baseline || m_actualDuration <= 0
        || isNoDate(m_start) || isNoDate(completeThrough) || completeThrough <= m_start)
        return false;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    // A minute's tolerance for the seconds a file leaves out.
    if (time.duration(m_start, completeThrough) + 1 >= m_actualDuration)
        return false;
    const PLDuration remaining = m_duration - m_actualDuration;
    const double done = m_actualWork;
    const double left = work() - m_actualWork;
    PLTimePhasedDataItemList periods { PLTimePhasedDataItem({ .start = m_start,
        .finish = completeThrough,
        .duration = m_actualDuration,
        .regularWork = done,
        .actualWork = done }) };
    if (remaining > 0) {
        const PLDateTime resume = time.startFor(completeThrough);
        periods.append(PLTimePhasedDataItem({ .start = resume,
            .finish = time.finish(resume, remaining),
            .duration = remaining,
            .regularWork = std::max(left, 0.0) }));
    }
    layDoneAndRemainingPeriods(periods, time);
    return true;
}

void PLTimephasedData::layDoneAndRemainingPeriods(
    const PLTimePhasedDataItemList& periods, const PLTimephasedWorkingTime& time)
{
    // Offsets run along the periods; the working time between two of them is a split.
    PLTimePhasedDataItemList laidOut;
    PLDuration offset = 0;
    for (PLTimePhasedDataItem period : std::as_const(periods)) {
        if (!laidOut.isEmpty()) {
            const PLTimePhasedDataItem& previous = laidOut.last();
            offset = previous.offset() + previous.duration();
            const PLDuration gap = time.duration(previous.finish(), period.start());
            if (gap > 0) {
                laidOut.append(PLTimePhasedDataItem({ .start = time.startFor(previous.finish()),
                    .finish = period.start(),
                    .offset = offset,
                    .duration = gap,
                    .isSplit = true }));
                offset += gap;
            }
        }
        period.setOffset(offset);
        laidOut.append(period);
    }
    m_data = laidOut;
    m_start = m_data.first().start();
    m_finish = m_data.last().finish();
    fitRemainingWorkToOwner();
    updateSummaries();
}

void PLTimephasedData::layBaselineRecords(const QList<PLXMLTimephaseDataItem>& records)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    m_data.clear();
    m_start = m_parent->start();
    m_finish = m_parent->finish();
    if (isNoDate(m_start))
        m_start = records.first().start();
    if (isNoDate(m_finish))
        m_finish = records.last().finish();
    // Each record is a period over its own dates, as it was written: back to back where the records are.
    double cumulative = 0;
    for (const PLXMLTimephaseDataItem& record : records) {
        const PLLaidRecord laid = laidRecord(record, time);
        cumulative += laid.minutes;
        m_data.append(PLTimePhasedDataItem({
            .start = laid.start,
            .finish = time.finish(laid.start, laid.duration),
            .offset = time.duration(m_start, laid.start),
            .duration = laid.duration,
            .regularWork = laid.minutes,
            .cummulativeWork = cumulative,
        }));
    }
    m_data = withGapsFilled(m_data, m_start, time, false);
}

void PLTimephasedData::layEntryRecords(const QList<PLXMLTimephaseDataItem>& records, const PLTimephasedXMLContext&)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    removeAllItems();
    m_data.clear();
    if (isNoDate(m_start))
        m_start = records.first().start();
    if (isNoDate(m_finish))
        m_finish = records.last().finish();

    m_data = actualWorkPeriods(records, m_start, time);
    layActualOvertimeRecords(records);

    // Remaining work: one period per record after the actual periods. A record without work that ends
    // before the done part does is a day without work inside it: the gap between the done periods holds it.
    const PLDateTime doneUntil = m_data.isEmpty() ? PLNoDate : m_data.last().finish();
    for (const PLXMLTimephaseDataItem& record : records) {
        if (record.type() != RemainingWorkType)
            continue;
        if (!isNoDate(doneUntil) && record.finish() <= doneUntil && !(valueMinutes(record) > 0))
            continue;
        PLTimePhasedDataItem period = remainingWorkPeriod(record, time, *m_parent);
        period.setOffset(time.duration(m_start, period.start()));
        m_data.append(period);
    }
    if (m_data.isEmpty())
        return;
    m_data = withGapsFilled(m_data, m_start, time, true);
    m_finish = m_data.last().finish();
    // A file keeps the remaining overtime only as a total, inside the remaining work of the records: it is
    // taken out of the last period's work, as the MPP files lay it.
    double actualOvertime = 0;
    for (const PLTimePhasedDataItem& item : std::as_const(m_data))
        actualOvertime += item.actualOvertimeWork();
    PLTimePhasedDataItem& last = m_data.last();
    const double remainingOvertime
        = std::min(std::max(0.0, m_parent->overtimeWork() - actualOvertime), last.regularWork());
    if (remainingOvertime > 0 && !(last.actualWork() > 0)) {
        last.setRegularWork(last.regularWork() - remainingOvertime);
        last.setOvertimeWork(last.overtimeWork() + remainingOvertime);
    }
    fitRemainingWorkToOwner();
}

void PLTimephasedData::fitRemainingWorkToOwner()
{
    // The owner's work is the total; the records give its shape. Microsoft Project's daily records leave out
    // seconds of it, which would be lost at every reading.
    double actual = 0;
    double remaining = 0;
    for (const PLTimePhasedDataItem& item : std::as_const(m_data)) {
        if (item.actualWork() > 0)
            actual += item.actualWork();
        else
            remaining += item.work();
    }
    const double target = m_parent->work() - actual;
    if (!(remaining > 0) || !(target > 0) || target == remaining)
        return;
    const double factor = target / remaining;
    for (PLTimePhasedDataItem& item : m_data) {
        if (item.actualWork() > 0)
            continue;
        item.setRegularWork(item.regularWork() * factor);
        item.setOvertimeWork(item.overtimeWork() * factor);
    }
}

void PLTimephasedData::layActualOvertimeRecords(const QList<PLXMLTimephaseDataItem>& records)
{
    // A run of records at one rate is one block laid over the periods.
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    std::optional<PLLaidRecord> block;
    const auto layBlock = [&]() {
        if (block && block->minutes > 0)
            addXMLActualOvertimeWork(
                block->minutes, uint64_t(time.duration(m_start, block->start)), uint64_t(block->duration));
    };
    for (const PLXMLTimephaseDataItem& record : records) {
        if (record.type() != ActualOvertimeWorkType)
            continue;
        const PLLaidRecord laid = laidRecord(record, time);
        if (block && continuesRun(*block, laid, time)) {
            block->duration += laid.duration;
            block->minutes += laid.minutes;
            continue;
        }
        layBlock();
        block = laid;
    }
    layBlock();
}

void PLTimephasedData::addXMLActualOvertimeWork(double overtimeWork, uint64_t offset, uint64_t duration)
{
    if (!(overtimeWork > 0) || duration == 0)
        return;
    const PLDuration a = PLDuration(offset);
    const PLDuration b = PLDuration(duration);
    const double rate = overtimeWork / double(b);
    double left = overtimeWork;
    const PLTimePhasedDataItemList periods = m_data;
    PLTimePhasedDataItemList result;
    result.reserve(periods.size() + 3);

    // A piece [from, to) of a period at the period's rates; the actual work follows the regular work of
    // a period that was done.
    const auto piece = [](const PLTimePhasedDataItem& item, PLDuration from, PLDuration to) {
        PLTimePhasedDataItem part = item;
        part.setOffset(from);
        part.setDuration(to - from);
        part.setRegularWork(item.regularRate() * double(to - from));
        part.setOvertimeWork(0);
        part.setActualWork(item.actualWork() > 0 ? part.regularWork() : 0.0);
        part.setActualOvertimeWork(0);
        return part;
    };

    for (qsizetype i = 0; i < periods.size(); ++i) {
        const PLTimePhasedDataItem& period = periods[i];
        const PLDuration end = period.offset() + period.duration();
        // Periods before the block, and all after the overtime is given out, stay as they are.
        if (!(left > 0) || end <= a) {
            result.append(period);
            continue;
        }
        PLTimePhasedDataItem current = period;
        if (period.offset() < a) {
            result.append(piece(period, period.offset(), a));
            current = piece(period, a, end);
        }
        std::optional<PLTimePhasedDataItem> tail;
        const PLDuration currentEnd = current.offset() + current.duration();
        if (a + b < currentEnd && a + b > current.offset()) {
            tail = piece(period, a + b, currentEnd);
            current.setDuration(current.duration() - tail->duration());
            current.setRegularWork(current.regularWork() - tail->regularWork());
            if (current.actualWork() > 0)
                current.setActualWork(current.actualWork() - tail->actualWork());
        }
        const bool last = !tail && i == periods.size() - 1;
        const bool nextWithoutActual
            = tail ? !(tail->actualWork() > 0) : (i + 1 < periods.size() && !(periods[i + 1].actualWork() > 0));
        double share = double(current.duration()) * rate;
        if ((current.duration() < b && last) || nextWithoutActual)
            share = left;
        share = std::min(share, left);
        current.setOvertimeWork(share);
        current.setActualOvertimeWork(share);
        current.setRegularWork(std::max(0.0, current.regularWork() - share));
        left -= share;
        result.append(current);
        if (tail)
            result.append(*tail);
    }
    if (left > 0) {
        // Dates follow from the offsets when the periods are normalized.
        const PLDuration restOffset = result.isEmpty() ? 0 : result.last().offset() + result.last().duration();
        result.append(PLTimePhasedDataItem({
            .offset = restOffset,
            .duration = std::max<PLDuration>(0, a + b - restOffset),
            .overtimeWork = left,
            .actualWork = left,
            .actualOvertimeWork = left,
        }));
    }
    m_data = result;
}

void PLTimephasedData::normalizeXMLCostItems(const QList<PLXMLTimephaseDataItem>& costRecords)
{
    if (costRecords.isEmpty())
        return;
    const QList<PLXMLTimephaseDataItem> records = sortedByStart(costRecords);
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    m_baselineCostData.clear();
    const PLDateTime dataStart = !isNoDate(m_start) ? m_start : records.first().start();

    // Each period keeps the dates of its records: the cost of a day lies where the file puts it, also where
    // the calendar of the reading has no working time then.
    std::shared_ptr<PLTimePhasedBaselineCostDataItem> current;
    std::shared_ptr<PLTimePhasedBaselineCostDataItem> lastKept;
    double cumulative = 0;
    // Closes the open period; only periods with cost are kept.
    const auto close = [&]() {
        if (current && current->cost() != 0) {
            m_baselineCostData.append(current);
            lastKept = current;
        }
    };
    for (const PLXMLTimephaseDataItem& record : records) {
        bool ok = false;
        double cost = record.value().trimmed().toDouble(&ok) / 100.0;
        if (!ok || !std::isfinite(cost))
            cost = 0;
        const PLDuration minutes = time.duration(record.start(), record.finish());
        cumulative += cost;
        // A record goes on the period before it where it follows it without a gap and spreads its cost at the
        // period's rate over its working time.
        if (current && minutes > 0 && current->duration() > 0
            && time.startFor(current->finish()) == time.startFor(record.start())
            && cost * double(current->duration()) == current->cost() * double(minutes)) {
            current->setFinish(record.finish());
            current->setDuration(current->duration() + minutes);
            current->setCost(current->cost() + cost);
            current->setCummulativeCost(cumulative);
            continue;
        }
        close();
        current = std::make_shared<PLTimePhasedBaselineCostDataItem>();
        current->setStart(record.start());
        current->setFinish(record.finish());
        current->setOffset(record.start() > dataStart ? time.duration(dataStart, record.start()) : 0);
        current->setDuration(minutes);
        current->setCost(cost);
        current->setCummulativeCost(cumulative);
    }
    close();

    const PLDateTime fillerStart = lastKept ? time.startFor(lastKept->finish()) : dataStart;
    if (!isNoDate(m_finish) && fillerStart < m_finish && (!lastKept || lastKept->finish() < m_finish)) {
        auto filler = std::make_shared<PLTimePhasedBaselineCostDataItem>();
        filler->setStart(fillerStart);
        filler->setFinish(m_finish);
        filler->setOffset(lastKept ? lastKept->offset() + lastKept->duration() : 0);
        filler->setDuration(time.duration(fillerStart, m_finish));
        filler->setCummulativeCost(lastKept ? lastKept->cummulativeCost() : 0);
        m_baselineCostData.append(filler);
    }
}
