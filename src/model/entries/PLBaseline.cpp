/*
 * Holds the saved plan values of one entry and answers in its place toward the distribution and
 * the usage views. takeFieldsOf copies the plain fields, while the distribution is shared between
 * a baseline and its undo copies until one of them writes. Changes to its contents therefore go
 * through ownTimephasedData, which first splits off a private distribution. The distribution
 * refers to its owner by a raw parent pointer, so the pointer is set or cleared whenever the
 * distribution changes hands.
 */
#include "model/entries/PLBaseline.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDurationFormat.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLEntry.h"
#include "model/exchange/PLTimephasedMPPRecords.h"
#include "model/resources/PLResource.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLLocalizedString.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

/// Working minutes from from to toDate in the calendar (plain minutes when elapsed or without calendar).
int64_t workingMinutes(PLCalendar* calendar, PLDateTime from, PLDateTime toDate, bool elapsed)
{
    // An empty or reversed range counts as 0, so callers can pass clipped ranges without checking
    // that anything is left of them.
    if (from >= toDate)
        return 0;
    if (!calendar)
        return toDate - from;
    PLDateData dates;
    dates.start = from;
    dates.finish = toDate;
    dates.durationEnumerated = elapsed;
    calendar->calculateDuration(dates);
    return dates.duration;
}

} // namespace

PLBaseline::PLBaseline(PLEntry* entry)
    : m_entry(entry)
{ }

const std::shared_ptr<PLTimephasedData>& PLBaseline::timephasedDataObject() const
{
    // A const read may fill the mutable member, which is why the parent below needs a const_cast.
    if (!m_timephasedData) {
        // The state a distribution made with the baseline has while nothing is saved: no dates, no periods.
        // It is not derived from the baseline's current dates, so making it late changes nothing.
        m_timephasedData = std::make_shared<PLTimephasedData>();
        m_timephasedData->setParent(const_cast<PLBaseline*>(this));
    }
    return m_timephasedData;
}

PLBaseline::~PLBaseline()
{
    // A copy may keep the distribution alive longer than this baseline, so the raw pointer must
    // not stay behind. A copy that is not the parent leaves the owner's link alone when it is
    // destroyed.
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
}

const PLBaseline& PLBaseline::valuesOf(const PLBaseline* baseline)
{
    // One instance serves all callers, so it is for reading only.
    static const PLBaseline fresh;
    return baseline ? *baseline : fresh;
}

bool PLBaseline::holdsNewValues() const
{
    // Compared with a really constructed baseline instead of written-out constants, so a changed
    // default in the class needs no change here. A newly added field does have to join the
    // comparison.
    const PLBaseline& fresh = valuesOf(nullptr);
    // Amounts by their bits: a negative zero is written as such and must come back so.
    const auto same
        = [](double left, double right) { return std::bit_cast<uint64_t>(left) == std::bit_cast<uint64_t>(right); };
    return !m_timephasedData && m_saved == fresh.m_saved && m_start == fresh.m_start && m_finish == fresh.m_finish
        && m_estimatedStart == fresh.m_estimatedStart && m_estimatedFinish == fresh.m_estimatedFinish
        && m_duration == fresh.m_duration && m_estimatedDuration == fresh.m_estimatedDuration
        && m_durationFormat == fresh.m_durationFormat && same(m_workBudget, fresh.m_workBudget)
        && same(m_costBudget, fresh.m_costBudget) && same(m_work, fresh.m_work) && same(m_cost, fresh.m_cost)
        && same(m_fixedCost, fresh.m_fixedCost) && m_fixedCostAccrual == fresh.m_fixedCostAccrual
        && m_taskMode == fresh.m_taskMode;
}

std::shared_ptr<PLBaseline> PLBaseline::makeEmptyCopy() const
{
    return std::make_shared<PLBaseline>(m_entry);
}

std::shared_ptr<PLBaseline> PLBaseline::copy() const
{
    std::shared_ptr<PLBaseline> baseline = makeEmptyCopy();
    baseline->takeFieldsOf(*this);
    // The owner stays the distribution's parent: the copy only keeps it for putting it back.
    baseline->m_timephasedData = m_timephasedData;
    return baseline;
}

// Copies the index m_ID too, so a caller that wants to keep its own must put it back. Entry and
// distribution are left out. A new stored field has to be added here, or copies, undo replay and
// reset lose it.
void PLBaseline::takeFieldsOf(const PLBaseline& other)
{
    m_ID = other.m_ID;
    m_saved = other.m_saved;
    m_start = other.m_start;
    m_finish = other.m_finish;
    m_estimatedStart = other.m_estimatedStart;
    m_estimatedFinish = other.m_estimatedFinish;
    m_duration = other.m_duration;
    m_estimatedDuration = other.m_estimatedDuration;
    m_durationFormat = other.m_durationFormat;
    m_workBudget = other.m_workBudget;
    m_costBudget = other.m_costBudget;
    m_work = other.m_work;
    m_cost = other.m_cost;
    m_fixedCost = other.m_fixedCost;
    m_fixedCostAccrual = other.m_fixedCostAccrual;
    m_taskMode = other.m_taskMode;
}

void PLBaseline::takeValuesOf(const PLBaseline& other)
{
    if (&other == this)
        return;
    takeFieldsOf(other);
    // Both still share one distribution if neither has written since the copy was made; then only
    // the parent needs to be set.
    if (m_timephasedData == other.m_timephasedData) {
        if (m_timephasedData)
            m_timephasedData->setParent(this);
        return;
    }
    // An undo record may still hold the old distribution, so it is detached before this baseline
    // lets go of it.
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
    m_timephasedData = other.m_timephasedData;
    if (m_timephasedData)
        m_timephasedData->setParent(this);
}

void PLBaseline::resetToNewValues()
{
    // takeFieldsOf brings in the index of a new baseline, 0, so the own one is kept aside and
    // restored.
    const uint64_t ownID = m_ID;
    takeFieldsOf(valuesOf(nullptr));
    m_ID = ownID;
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
    m_timephasedData.reset();
}

PLTimephasedData* PLBaseline::ownTimephasedData()
{
    // After copy() the count is 2: the first write makes a new distribution here, and the shared
    // one stays with the copy, unchanged and without this parent. The copy is then its only holder
    // and can write to it without copying again.
    if (m_timephasedData && m_timephasedData.use_count() > 1) {
        // Shared with a copy in an undo record: the record keeps the values it was given.
        auto own = std::make_shared<PLTimephasedData>();
        own->setParent(this);
        own->updateValues(m_timephasedData.get());
        own->setBaselineCostData(m_timephasedData->baselineCostData());
        if (m_timephasedData->parent() == this)
            m_timephasedData->setParent(nullptr);
        m_timephasedData = std::move(own);
    }
    PLTimephasedData* data = timephasedData();
    // Set each time, because a distribution left over from sharing may have no parent or another
    // baseline as its parent.
    data->setParent(this);
    return data;
}

// Unlike takeValuesOf this copies the distribution's values and shares nothing, and it leaves the
// estimated dates, the estimated duration and the task mode as they are.
void PLBaseline::updateValues(const PLBaseline& other)
{
    m_ID = other.m_ID;
    m_saved = other.m_saved;
    m_start = other.m_start;
    m_finish = other.m_finish;
    m_duration = other.m_duration;
    m_durationFormat = other.m_durationFormat;
    m_work = other.m_work;
    m_cost = other.m_cost;
    m_workBudget = other.m_workBudget;
    m_costBudget = other.m_costBudget;
    m_fixedCost = other.m_fixedCost;
    m_fixedCostAccrual = other.m_fixedCostAccrual;
    // Two baselines without distributions stay without.
    if (m_timephasedData || other.m_timephasedData) {
        PLTimephasedData* own = ownTimephasedData();
        // If only this side has a distribution, the call makes an empty one for the other, and its
        // empty state is what gets taken over.
        own->updateValues(other.timephasedData());
        // The cost periods go with the days they were made from.
        own->setBaselineCostData(other.timephasedData() ? other.timephasedData()->baselineCostData()
                                                        : QList<std::shared_ptr<PLTimePhasedBaselineCostDataItem>> {});
    }
}

void PLBaseline::copyValues(const PLBaseline& other)
{
    const uint64_t ownID = m_ID;
    updateValues(other);
    m_ID = ownID;
    // Must follow updateValues, which has just written the other's saved date.
    m_saved = currentDateTime();
}

int32_t PLBaseline::baselineIndex() const
{
    if (!m_entry)
        return -1;
    // A baseline of the entry's is among those it has made.
    const QList<std::shared_ptr<PLBaseline>>& baselines = m_entry->madeBaselines();
    // Compared by address, not by ID, so a baseline outside the list, such as one made by copy(),
    // gets -1.
    for (qsizetype i = 0; i < baselines.size(); ++i) {
        if (baselines[i].get() == this)
            return int32_t(i);
    }
    return -1;
}

QString PLBaseline::localizedName() const
{
    QString name = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Baseline"));
    if (m_ID != 0)
        name += QStringLiteral(" %1").arg(m_ID);
    // Only the start is looked at: a baseline with neither saved date nor start shows its bare
    // name, one with a start but no saved date shows the text for an unknown date.
    if (m_saved == PLNoDate && m_start == PLNoDate)
        return name;
    if (m_saved == PLNoDate)
        return name
            + QStringLiteral(" (%1)").arg(
                PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("LastSavedOnUnknown")));
    const QLocale locale;
    const QDateTime saved = nsDateFromDateTime(m_saved);
    const QString when = locale.toString(saved.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + locale.toString(saved.time(), QLocale::ShortFormat);
    return name
        + QStringLiteral(" (%1%2)").arg(
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("LastSavedOn")), when);
}

QString PLBaseline::description() const
{
    return QStringLiteral("Saved: %1, Start: %2, Finish: %3, Work: %4, Cost: %5, FixedCost: %6")
        .arg(
            displayStringFromDateTime(m_saved), displayStringFromDateTime(m_start), displayStringFromDateTime(m_finish))
        .arg(m_work, 0, 'f', 6)
        .arg(m_cost, 0, 'f', 6)
        .arg(m_fixedCost, 0, 'f', 6);
}

// Usage values and cost

void PLBaseline::fillMissingDuration()
{
    if (m_start == PLNoDate || m_finish == PLNoDate || m_duration != 0)
        return;
    // The format has to be taken first, since it decides how minutes are counted: Monday 08:00 to
    // Tuesday 08:00 is 1440 minutes if elapsed, but 480 in a calendar with eight working hours a
    // day.
    if (m_entry)
        m_durationFormat = m_entry->durationFormat();
    m_duration = workingMinutes(calcCalendar(), m_start, m_finish, isElapsed(m_durationFormat));
}

void PLBaseline::clearUsageDetailValues()
{
    // Asked first so that clearing does not create a distribution just to empty it.
    if (m_timephasedData)
        ownTimephasedData()->clearUsageDetailValues();
}

void PLBaseline::initUsageDetailValues()
{
    // Without both dates there are no days to spread over; the values a file holds without dates (a
    // baseline saved before the task was scheduled) stay.
    if (m_start == PLNoDate || m_finish == PLNoDate) {
        clearUsageDetailValues();
        return;
    }
    fillMissingDuration();
    ownTimephasedData()->initUsageDetailValues();
}

void PLBaseline::updateUsageDetailValues()
{
    fillMissingDuration();
    // Without dates there are no days to build.
    if (isNoDate(m_start) || isNoDate(m_finish) || m_start > m_finish)
        return;
    ownTimephasedData()->updateUsageDetailValuesWithStart(m_start, m_finish, calcCalendar());
}

// Without cost periods the cost is spread evenly over the duration; with them each period gives
// the share that overlaps the range. A range that does not meet the baseline's dates costs 0.
double PLBaseline::costFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const
{
    if (from >= toDate || from >= m_finish || m_start >= toDate)
        return 0;
    from = std::max(from, m_start);
    const bool elapsed = isElapsed(m_durationFormat);
    static const QList<std::shared_ptr<PLTimePhasedBaselineCostDataItem>> noItems;
    // Looks at the member directly, so asking for a cost creates no distribution.
    const auto& items = m_timephasedData ? m_timephasedData->baselineCostData() : noItems;
    if (items.isEmpty()) {
        if (m_duration < 1)
            return 0;
        // A cost of 1000 over 2400 minutes gives 200 for a range with 480 working minutes. The
        // check above keeps a zero duration out of the division.
        return m_cost / double(m_duration)
            * double(workingMinutes(calendar, from, std::min(toDate, m_finish), elapsed));
    }
    double cost = 0;
    for (const auto& item : items) {
        if (item->finish() < from)
            continue;
        // Stopping here relies on the periods being ordered by start; one out of order behind this
        // point would not be counted.
        if (item->start() > toDate)
            break;
        if (item->cost() == 0)
            continue;
        // A period spreads its cost over its working time in the calendar asked with; one without working
        // time counts whole where it starts.
        const PLDuration span = workingMinutes(calendar, item->start(), item->finish(), elapsed);
        if (span <= 0) {
            // The start is included and the end excluded, so two adjoining ranges never both count
            // the same period.
            if (item->start() >= from && item->start() < toDate)
                cost += item->cost();
            continue;
        }
        // A period of 300 over 960 minutes that overlaps the range by 480 adds 150. One that
        // merely touches the range has an empty overlap and adds 0.
        cost += item->cost() / double(span)
            * double(
                workingMinutes(calendar, std::max(item->start(), from), std::min(item->finish(), toDate), elapsed));
    }
    return cost;
}

void PLBaseline::addMppTimephasedWork(const QList<PLMppTimephasedWorkDataItem>& items)
{
    // Goes through ownTimephasedData so that an undo copy sharing the distribution does not
    // receive the imported periods.
    ownTimephasedData()->addMppTimephasedWork(items);
}

void PLBaseline::addMppTimephasedCost(const QList<PLMppTimephasedCostDataItem>& items)
{
    ownTimephasedData()->addMppTimephasedCost(items);
}

// The entry mirror

void PLBaseline::addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType)
{
    if (!m_entry || m_entry->entryType() != PLEntryType::Assignment)
        return;
    // The entry type checked above is what makes this cast valid.
    auto* assignment = static_cast<PLAssignment*>(m_entry);
    if (PLResource* resource = assignment->resource())
        resource->addBaselineUsageDetailValue(value, forDate, resourceType, baselineIndex());
}

void PLBaseline::calculateCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate)
{
    value->cost = costFromDate(fromDate, toDate, calcCalendar());
    value->actualCost = 0;
}

bool PLBaseline::durationEnumerated() const
{
    return isElapsed(m_durationFormat);
}

PLDuration PLBaseline::actualDuration() const
{
    return m_entry ? m_entry->actualDuration() : 0;
}

void PLBaseline::setActualDuration(PLDuration duration)
{
    // Passed on to the owner: the baseline's own duration does not change.
    if (m_entry)
        m_entry->setActualDuration(duration);
}

PLDuration PLBaseline::remainingDuration() const
{
    return m_entry ? m_entry->remainingDuration() : 0;
}

double PLBaseline::work() const
{
    return m_entry ? m_entry->work() : 0;
}

void PLBaseline::setWork(double work)
{
    // Changes the owner's work, not the stored m_work, which setBaselineWork writes.
    if (m_entry)
        m_entry->setWork(work);
}

double PLBaseline::remainingWork() const
{
    return m_entry ? m_entry->remainingWork() : 0;
}

void PLBaseline::setPeakUnits(double units)
{
    if (m_entry)
        m_entry->setPeakUnits(units);
}

double PLBaseline::units() const
{
    // Without an entry the units are 1.0, not 0 as for the owner's work and durations; calcUnits
    // does the same.
    return m_entry ? m_entry->units() : 1.0;
}

double PLBaseline::calcUnits() const
{
    return m_entry ? m_entry->calcUnits() : 1.0;
}

PLCalendar* PLBaseline::calcCalendar() const
{
    // Null without an entry, and workingMinutes then counts plain minutes.
    return m_entry ? m_entry->calcCalendar() : nullptr;
}
