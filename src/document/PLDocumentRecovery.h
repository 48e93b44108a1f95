#pragma once

#include "document/PLRecoveryStore.h"
#include "document/PLRecoveryTiming.h"

#include <QObject>
#include <QTimer>

#include <functional>

class PLDocument;
enum class PLDocumentChangeType : int32_t;

/// Keeps a recovery copy of one document's unsaved changes: after each change, once the timing says so, the
/// document's native file is made on the main thread (the snapshot) and written off it, atomically, into the
/// recovery store; saving, reverting or closing the document removes the copy. Every process writes its
/// copies on one worker thread, in order, so a removal never overtakes the write before it.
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

    /// Makes the copy now when it is due (the timer calls it); true when a snapshot was taken.
    bool copyIfDue();

    const PLRecoveryEntry& entry() const { return m_entry; }
    const PLRecoveryStore& store() const { return m_store; }
    const PLRecoveryTiming& timing() const { return m_timing; }
    /// The main thread's time of the last snapshot (milliseconds).
    double lastSnapshotMilliseconds() const { return m_lastSnapshotMs; }
    /// Called on the main thread after each copy written or refused (tests wait for it).
    std::function<void(bool written)> didWriteCopy;

    /// Waits (without an event loop) until every copy and removal asked for has reached the disk.
    static void waitForWrites();

private:
    void schedule();
    qint64 now() const;
    void refreshEntry();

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
};
