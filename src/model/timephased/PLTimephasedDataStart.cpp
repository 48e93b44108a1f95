// Laying the periods out from a new start, keeping the done part apart from the rest, and spreading the
// remaining overtime over the remaining periods.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

/// Where a period stands against the total actual work, judged by its cumulative work and its work.
enum class ProgressClass { Done, Straddling, Remaining };

ProgressClass progressClass(const PLTimePhasedDataItem& item, double actualWork)
{
    const double cumulative = item.cummulativeWork();
    if (cumulative <= actualWork)
        return ProgressClass::Done;
    return actualWork > cumulative - item.work() ? ProgressClass::Straddling : ProgressClass::Remaining;
}

/// Rounded overtime shares of periods. The rounding remainder goes to the last share, so that the shares
/// add up to the overtime that was spread (rounding each share alone would gain or lose minutes).
class OvertimeShares
{
public:
    explicit OvertimeShares(double total)
        : m_total(total)
    { }

    /// Records the share of the period at index, on top of base (overtime the period keeps anyway).
    void add(qsizetype index, double exact, double base = 0)
    {
        const double rounded = roundWorkMinutes(finiteOrZero(exact));
        m_given += rounded;
        m_shares.push_back({ .index = index, .base = base, .rounded = rounded });
    }

    /// Writes every share into the periods; limit caps the overtime of a period (its work, when the overtime
    /// is carved out of it).
    template <typename Limit> void apply(PLTimePhasedDataItemList& items, Limit limit)
    {
        for (size_t i = 0; i < m_shares.size(); ++i) {
            const Share& share = m_shares[i];
            double value = share.rounded;
            if (i + 1 == m_shares.size())
                value = std::max(0.0, value + (m_total - m_given));
            PLTimePhasedDataItem& item = items[share.index];
            item.setOvertimeWork(std::min(limit(item), share.base + value));
        }
    }

private:
    struct Share
    {
        qsizetype index;
        double base;
        double rounded;
    };
    double m_total;
    double m_given = 0;
    std::vector<Share> m_shares;
};

double noLimit(const PLTimePhasedDataItem&)
{
    return std::numeric_limits<double>::max();
}

} // namespace

void PLTimephasedData::startDidChange()
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    // A milestone at the end of a working day stays there, not at the next morning.
    PLDateTime previousStart = time.startFor(m_start, 0, m_duration == 0);
    PLDuration previousDuration = 0;
    for (PLTimePhasedDataItem& item : m_data) {
        const PLDateTime start = time.startFor(previousStart, previousDuration, item.duration() == 0);
        item.setStart(start);
        item.setFinish(time.finish(start, item.duration()));
        previousStart = start;
        previousDuration = item.duration();
    }
    m_completeThrough = calculateFinishForDuration(m_actualDuration, m_start, ownerCalendar());
    // The resume moves with the progress it follows: a stale one would lie before the complete-through date.
    m_resume = m_actualDuration != 0 && m_actualDuration < m_duration
        ? calculateNextStartDateForDate(m_completeThrough, ownerCalendar())
        : m_completeThrough;
    m_finish = m_data.isEmpty() ? time.finish(m_start, m_duration) : m_data.last().finish();
}

void PLTimephasedData::entryDidChangeStart()
{
    if (!m_parent || checkEmptyData())
        return;
    m_start = m_parent->start();
    m_finish = m_parent->finish();
    m_completeThrough = m_start;
    startDidChange();
}

void PLTimephasedData::saveActualsAndSpreadRemainingOvertimeWork(double overtimeWork)
{
    if (remainingDuration() == 0 && !(remainingWork() > 0))
        carveOvertimeOutOfDoneWork(overtimeWork);
    else
        cutAtCompleteThroughAndSpreadOvertime(overtimeWork);
    updateSummaries();
}

void PLTimephasedData::carveOvertimeOutOfDoneWork(double overtimeWork)
{
    // Nothing remains: the overtime is carved out of the work the periods already hold.
    const auto carve = [](PLTimePhasedDataItem& item, double work) {
        item.setRegularWork(work - item.overtimeWork());
        if (item.actualWork() > 0)
            item.setActualOvertimeWork(item.actualWork() - item.regularWork());
    };
    if (m_duration == 0) {
        if (!m_data.isEmpty()) {
            PLTimePhasedDataItem& first = m_data.first();
            const double work = first.work();
            first.setOvertimeWork(std::max(0.0, std::min(overtimeWork, work)));
            carve(first, work);
        }
        return;
    }
    const PLTimePhasedDataItemList periods = m_data;
    const double rate = finiteOrZero(overtimeWork / double(m_duration));
    OvertimeShares shares(overtimeWork);
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        if (m_data[i].work() > 0)
            shares.add(i, double(m_data[i].duration()) * rate);
    }
    shares.apply(m_data, [](const PLTimePhasedDataItem& item) { return item.work(); });
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        if (periods[i].work() > 0)
            carve(m_data[i], periods[i].work());
    }
}

void PLTimephasedData::cutAtCompleteThroughAndSpreadOvertime(double overtimeWork)
{
    // Something remains: cut the period that straddles completeThrough and give the remaining periods
    // their overtime. Without a remaining duration the whole overtime goes to the first remaining period.
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const PLTimePhasedDataItemList periods = m_data;
    const PLDuration remainingDuration = this->remainingDuration();
    const double actualWork = m_actualWork;
    const double rate = remainingDuration != 0 ? finiteOrZero(overtimeWork / double(remainingDuration)) : 0.0;
    double toGive = overtimeWork;
    OvertimeShares shares(overtimeWork);
    PLTimePhasedDataItemList result;
    result.reserve(periods.size() + 1);
    auto giveOvertime = [&](PLTimePhasedDataItem& item, PLDuration duration) {
        // A split is an interruption: it never receives overtime.
        item.setOvertimeWork(0);
        if (item.isSplit())
            return;
        if (remainingDuration == 0)
            item.setOvertimeWork(std::max(0.0, toGive));
        else
            shares.add(result.size(), double(duration) * rate);
    };

    for (PLTimePhasedDataItem item : periods) {
        // The overtime still to give (used without a remaining duration) drops by what each period holds.
        double walkedActual = 0;
        double walkedOvertime = 0;
        const ProgressClass progress = progressClass(item, actualWork);
        if (progress == ProgressClass::Straddling) {
            // The cut stays inside the period even when the done work and the done minutes disagree.
            const PLDateTime cut = isNoDate(m_completeThrough) || isNoDate(item.start()) || isNoDate(item.finish())
                ? item.start()
                : std::clamp(m_completeThrough, item.start(), std::max(item.start(), item.finish()));
            const PLDateTime restStart = time.startFor(cut);
            // Done regular work beyond the period's regular work leaves the rest without work, never below 0.
            const double actualRegular = item.actualWork() - item.actualOvertimeWork();
            PLTimePhasedDataItem rest({
                .start = restStart,
                .finish = item.finish(),
                .offset = m_actualDuration,
                .duration = time.duration(restStart, item.finish()),
                .regularWork = item.regularWork() > 0 ? std::max(0.0, item.regularWork() - actualRegular) : 0.0,
                .modified = item.modified(),
                .isSplit = item.isSplit(),
            });

            item.setFinish(cut);
            item.setDuration(time.duration(item.start(), cut));
            item.setRegularWork(actualRegular);
            item.setOvertimeWork(item.actualOvertimeWork());
            result.append(item);
            walkedActual = item.actualWork();
            walkedOvertime = item.overtimeWork();

            if (remainingDuration == 0) {
                rest.setOvertimeWork(std::max(0.0, toGive));
                toGive = 0;
            }
            if (rest.duration() != 0 || rest.work() > 0) {
                if (remainingDuration != 0 && rest.duration() != 0)
                    giveOvertime(rest, rest.duration());
                result.append(rest);
            }
        } else {
            if (progress == ProgressClass::Remaining) {
                giveOvertime(item, item.duration());
                item.setActualWork(0);
                item.setActualOvertimeWork(0);
            }
            result.append(item);
            walkedActual = item.actualWork();
            walkedOvertime = item.overtimeWork();
        }
        if (walkedActual == 0)
            toGive -= walkedOvertime;
    }
    shares.apply(result, noLimit);
    m_data = result;
}

void PLTimephasedData::spreadRemainingOvertimeWork(double overtimeWork)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const PLDuration remainingDuration = this->remainingDuration();
    const double rate = remainingDuration != 0 ? finiteOrZero(overtimeWork / double(remainingDuration)) : 0.0;
    const double actualWork = m_actualWork;
    OvertimeShares shares(overtimeWork);
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        PLTimePhasedDataItem& item = m_data[i];
        switch (progressClass(item, actualWork)) {
        case ProgressClass::Done:
            break;
        case ProgressClass::Straddling: {
            const PLDuration rest = time.duration(time.startFor(m_completeThrough), item.finish());
            shares.add(i, double(rest) * rate, item.actualOvertimeWork());
            break;
        }
        case ProgressClass::Remaining:
            item.setOvertimeWork(0);
            if (!item.isSplit())
                shares.add(i, double(item.duration()) * rate);
            item.setActualWork(0);
            item.setActualOvertimeWork(0);
            break;
        }
    }
    shares.apply(m_data, noLimit);
    updateSummaries();
}
