#include "document/PLRecoveryTiming.h"

#include <algorithm>

void PLRecoveryTiming::changed(qint64 now)
{
    ++m_changes;
    if (!m_firstWaiting)
        m_firstWaiting = now;
    m_lastChange = now;
    m_retryAt.reset();
}

void PLRecoveryTiming::cleared()
{
    m_kept = m_changes;
    m_firstWaiting.reset();
    m_firstInCopy.reset();
    m_retryAt.reset();
    // A copy being written now is of changes that are saved: its end changes nothing.
    m_copyMark = m_changes;
}

qint64 PLRecoveryTiming::copyStarted()
{
    m_copying = true;
    m_copyMark = m_changes;
    m_firstInCopy = m_firstWaiting;
    m_firstWaiting.reset();
    return m_copyMark;
}

void PLRecoveryTiming::copyFinished(qint64 mark, bool written, qint64 now)
{
    m_copying = false;
    if (written) {
        m_kept = std::max(m_kept, mark);
    } else if (mark == m_copyMark && m_firstInCopy) {
        // The changes of the failed copy wait again, from their first; they are tried again later.
        m_firstWaiting = m_firstWaiting ? std::min(*m_firstWaiting, *m_firstInCopy) : *m_firstInCopy;
        m_retryAt = now + LongestWaitMs;
    }
    m_firstInCopy.reset();
}

std::optional<qint64> PLRecoveryTiming::dueAt() const
{
    if (m_copying || !m_firstWaiting || m_changes == m_kept)
        return std::nullopt;
    const qint64 due = std::min(m_lastChange + PauseMs, *m_firstWaiting + LongestWaitMs);
    return m_retryAt ? std::max(due, *m_retryAt) : due;
}
