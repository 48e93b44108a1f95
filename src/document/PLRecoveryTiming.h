#pragma once

#include <QtGlobal>

#include <optional>

/// When a document's next recovery copy is due, from the times of its changes (milliseconds of a steady
/// clock): once the user paused for a moment without a new change, and never later than a longest wait after
/// the first change no copy holds yet. While a copy is being written no other is due; changes made meanwhile
/// are due after it. A copy that failed is tried again after the longest wait, or sooner after a new change.
class PLRecoveryTiming
{
public:
    static constexpr qint64 PauseMs = 2000;
    static constexpr qint64 LongestWaitMs = 30000;

    /// A new undo step (done, undone or redone).
    void changed(qint64 now);
    /// Nothing is left to keep (saved, reverted, undone to the saved state).
    void cleared();
    /// A copy of the changes made so far starts now; answers the mark that copyFinished is given.
    qint64 copyStarted();
    /// The copy of the mark is on disk (written) or could not be written.
    void copyFinished(qint64 mark, bool written, qint64 now);

    /// When the next copy is due; nothing while no change waits or a copy is being written.
    std::optional<qint64> dueAt() const;
    /// Whether changes wait for a copy (being written or not).
    bool hasChangesToKeep() const { return m_changes != m_kept; }
    bool isCopying() const { return m_copying; }

private:
    qint64 m_changes = 0;
    qint64 m_kept = 0;
    qint64 m_copyMark = 0;
    bool m_copying = false;
    /// The first change that no copy (written or being written) holds, and the last change.
    std::optional<qint64> m_firstWaiting;
    qint64 m_lastChange = 0;
    /// The first change the copy being written holds, for when it fails.
    std::optional<qint64> m_firstInCopy;
    std::optional<qint64> m_retryAt;
};
