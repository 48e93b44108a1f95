#pragma once

#include "document/PLRecoveryStore.h"
#include "document/PLRecoveryTiming.h"
#include "platform/PLNotificationCenter.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class PLDocument;
class PLSlicedRun;
enum class PLDocumentChangeType : int32_t;

/// Keeps a recovery copy of one document's unsaved changes: after each change, once the timing says so, the
/// document's native file is made on the main thread (the snapshot) and written off it, atomically, into the
/// recovery store; saving, reverting or closing the document removes the copy. Every process writes its
/// copies on one worker thread, in order, so a removal never overtakes the write before it.
///
/// The snapshot of a large project is made in slices of at most SliceMs between the thread's events, so that
/// typing stays smooth. Anything that happens to the document or the program in between (a change, any
/// notification) drops the snapshot begun, and the copy starts again: a snapshot is always of one state.
class PLDocumentRecovery : public QObject
{
public:
    /// Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    /// Copies of the document into the store, timed by the clock (a steady clock when none is given).
    PLDocumentRecovery(PLDocument* document, PLRecoveryStore store, Clock clock = {});
    ~PLDocumentRecovery() override;

    /// Times the copies by another clock from now on (tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    /// Follows a change of the document's change count (the document's change observer).
    void documentChanged(PLDocumentChangeType change);
    /// Off: no copy is written and the one written is removed; on: unsaved changes are copied again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// Removes the copy (the document was saved, reverted or closed).
    void discard();
    /// The copy of a recovered document becomes this document's: its index names this process from now on.
    void adopt(const PLRecoveryEntry& entry);
    /// The document's file was read or written: the original's size and time are taken for the index.
    void noteOriginal();

    /// The time of the main thread that one slice of a snapshot takes at most.
    static constexpr int SliceMs = 20;

    /// Begins the copy now when it is due (the timer calls it) and makes its first slice; true when a snapshot
    /// was begun. A small document's snapshot is made whole in that slice; a larger one goes on between events.
    bool copyIfDue();
    /// Whether a snapshot is being made.
    bool isTakingSnapshot() const { return m_snapshot != nullptr; }
    /// Makes the next slice of the snapshot at once, without waiting for the events (benchmarks, tests).
    void continueSnapshot();
    /// The time of a slice from the next snapshot on, in nanoseconds (tests: 0 gives the thread back at every
    /// pause point of the archive).
    void setSliceTime(qint64 nanoseconds) { m_sliceNs = nanoseconds; }

    const PLRecoveryEntry& entry() const { return m_entry; }
    const PLRecoveryStore& store() const { return m_store; }
    const PLRecoveryTiming& timing() const { return m_timing; }
    /// The main thread's longest slice of the last snapshot made whole, all its slices together (milliseconds)
    /// and their number.
    double lastSnapshotMilliseconds() const { return m_lastSnapshotMs; }
    double lastSnapshotTotalMilliseconds() const { return m_lastSnapshotTotalMs; }
    int lastSnapshotSlices() const { return m_lastSnapshotSlices; }
    /// Called on the main thread after each copy written or refused (tests wait for it).
    std::function<void(bool written)> didWriteCopy;

    /// Waits (without an event loop) until every copy and removal asked for has reached the disk.
    static void waitForWrites();

private:
    void schedule();
    qint64 now() const;
    void refreshEntry();
    void cancelSnapshot();
    void writeCopy(QByteArray data);

    PLDocument* m_document;
    PLRecoveryStore m_store;
    Clock m_clock;
    PLRecoveryEntry m_entry;
    PLRecoveryTiming m_timing;
    QTimer m_timer;
    bool m_enabled = true;
    /// Whether a copy of this document may be on disk now.
    bool m_copyWritten = false;
    double m_lastSnapshotMs = 0;
    double m_lastSnapshotTotalMs = 0;
    int m_lastSnapshotSlices = 0;
    /// The snapshot being made, its data once complete, and what drops it.
    std::unique_ptr<PLSlicedRun> m_snapshot;
    qint64 m_sliceNs = qint64(SliceMs) * 1000000;
    QByteArray m_snapshotData;
    QTimer m_sliceTimer;
    PLObserverToken m_eventsBetweenSlices;
    bool m_inSlice = false;
    bool m_snapshotOutdated = false;
};
