/*
 * Derives a period's done duration, compares its rates with those of another period and rescales
 * it. All three rest on work per minute of m_duration, so a period without duration is handled
 * apart in each of them.
 */
#include "model/PLTimePhasedDataItem.h"

#include "foundation/PLCalendarFormat.h"
#include "model/PLTimephasedDataWorkingTime.h"

#include <cmath>

PLDuration PLTimePhasedDataItem::actualDuration() const
{
    // Also true for a period without any work, which therefore counts as wholly done.
    if (m_actualWork == work())
        return m_duration;
    if (m_duration != 0 && m_regularWork > 0) {
        // Done regular work divided by the regular rate: 480 of 960 over 480 minutes gives 480 / 2
        // = 240 minutes.
        const double minutes = (m_actualWork - m_actualOvertimeWork) / (m_regularWork / double(m_duration));
        return truncatedWorkMinutes(minutes);
    }
    return 0;
}

bool PLTimePhasedDataItem::areUnitsEqual(const PLTimePhasedDataItem& other) const
{
    if (m_modified || other.m_modified || m_isSplit != other.m_isSplit)
        return false;
    // Without durations there are no rates, so only the regular work is compared.
    if (m_duration == 0)
        return other.m_duration == 0 && m_regularWork == other.m_regularWork;
    if (other.m_duration == 0)
        return false;
    const double own = double(m_duration);
    const double theirs = double(other.m_duration);
    // The rates are compared exactly, without a tolerance.
    return m_regularWork / own == other.m_regularWork / theirs && m_overtimeWork / own == other.m_overtimeWork / theirs
        && m_actualWork / own == other.m_actualWork / theirs
        && m_actualOvertimeWork / own == other.m_actualOvertimeWork / theirs;
}

void PLTimePhasedDataItem::scaleToDuration(PLDuration duration)
{
    // A period without duration has no rate to scale by: it keeps its work.
    if (m_duration != 0) {
        // Going from 480 to 240 minutes turns a work of 960 into 480. The old duration is needed
        // here, so m_duration is replaced last.
        m_regularWork = m_regularWork / double(m_duration) * double(duration);
        m_overtimeWork = m_overtimeWork / double(m_duration) * double(duration);
    }
    // work() already returns the scaled total, so the actual work is capped at the new size.
    if (m_actualWork > work())
        m_actualWork = work();
    if (m_actualOvertimeWork > m_overtimeWork)
        m_actualOvertimeWork = m_overtimeWork;
    m_duration = duration;
}

QString PLTimePhasedDataItem::description() const
{
    return QStringLiteral("PLTimephasedDataItem:\nFrom: %1  to: %2\n")
               .arg(displayStringFromDateTime(m_start), displayStringFromDateTime(m_finish))
        + QString::asprintf("Offset: %lu, Duration: %lu, Work: %f, RegWork: %f, OtWork: %f, AWork: %f, AOtWork: %f",
            static_cast<unsigned long>(m_offset), static_cast<unsigned long>(m_duration), work(), m_regularWork,
            m_overtimeWork, m_actualWork, m_actualOvertimeWork);
}
