#include "document/PLDocumentRecovery.h"

#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "platform/PLClock.h"
#include "platform/PLError.h"
#include "platform/PLLog.h"
#include "platform/PLSlicedRun.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QUuid>

namespace {

/// The one worker of every recovery write and removal of the process, in the order they were asked for.
QThreadPool& recoveryWriter()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

qint64 steadyMilliseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

PLDocumentRecovery::PLDocumentRecovery(PLDocument* document, PLRecoveryStore store, Clock clock)
    : m_document(document)
    , m_store(std::move(store))
    , m_clock(std::move(clock))
{
    m_entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { copyIfDue(); });
    m_sliceTimer.setSingleShot(true);
    connect(&m_sliceTimer, &QTimer::timeout, this, [this] { continueSnapshot(); });
}

PLDocumentRecovery::~PLDocumentRecovery()
{
    // A snapshot half-made lets go of what it holds while the document is still there.
    cancelSnapshot();
    // A write still running reports to this object: it ends first (the queued report then goes with it).
    waitForWrites();
}

qint64 PLDocumentRecovery::now() const
{
    return m_clock ? m_clock() : steadyMilliseconds();
}

void PLDocumentRecovery::documentChanged(PLDocumentChangeType change)
{
    // Back at the saved state (saved, reverted, or every step undone) nothing is left to recover.
    if (change == PLDocumentChangeType::Cleared || !m_document->isDocumentEdited()) {
        discard();
        return;
    }
    cancelSnapshot();
    m_timing.changed(now());
    schedule();
}

void PLDocumentRecovery::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled) {
        const bool edited = m_document->isDocumentEdited();
        discard();
        // Switched on again later, the changes made until then are copied.
        if (edited)
            m_timing.changed(now());
        return;
    }
    schedule();
}

void PLDocumentRecovery::discard()
{
    cancelSnapshot();
    m_timing.cleared();
    m_timer.stop();
    if (!m_copyWritten)
        return;
    m_copyWritten = false;
    recoveryWriter().start([store = m_store, id = m_entry.id] { store.remove(id); });
}

void PLDocumentRecovery::adopt(const PLRecoveryEntry& entry)
{
    m_entry.id = entry.id;
    m_entry.original = entry.original;
    m_copyWritten = true;
    refreshEntry();
    recoveryWriter().start([store = m_store, claimed = m_entry] {
        PLError error;
        if (!store.writeIndex(claimed, &error))
            qCWarning(plLog, "The recovery copy %s could not be taken over: %s", qPrintable(claimed.id),
                qPrintable(error.localizedDescription()));
    });
}

void PLDocumentRecovery::noteOriginal()
{
    m_entry.originalPath = m_document->filePath();
    m_entry.noteOriginal();
}

void PLDocumentRecovery::refreshEntry()
{
    m_entry.originalPath = m_document->filePath();
    m_entry.title = m_document->displayName();
    m_entry.owner = PLLockOwner::current();
    m_entry.time = PLClock::now();
}

void PLDocumentRecovery::schedule()
{
    const std::optional<qint64> due = m_timing.dueAt();
    if (!m_enabled || !due) {
        m_timer.stop();
        return;
    }
    m_timer.start(int(std::max<qint64>(0, *due - now())));
}

bool PLDocumentRecovery::copyIfDue()
{
    if (m_snapshot)
        return false;
    const std::optional<qint64> due = m_timing.dueAt();
    if (!m_enabled || !due || !m_document->didFinishLoading() || !m_document->isDocumentEdited())
        return false;
    if (*due > now()) {
        schedule();
        return false;
    }
    // The snapshot: the document's file as a save would write it, made where the model lives.
    m_snapshot = std::make_unique<PLSlicedRun>(
        [this](PLSlicedRun&) { m_snapshotData = m_document->dataOfType(PLProject6Type); }, m_sliceNs);
    m_snapshotOutdated = false;
    // Whatever the program does between two slices may touch what the snapshot has read: it starts again.
    m_eventsBetweenSlices = PLNotificationCenter::defaultCenter().observe({}, nullptr, [this](const PLNotification&) {
        if (!m_inSlice)
            m_snapshotOutdated = true;
    });
    continueSnapshot();
    return true;
}

void PLDocumentRecovery::continueSnapshot()
{
    if (!m_snapshot)
        return;
    if (m_snapshotOutdated) {
        cancelSnapshot();
        schedule();
        return;
    }
    bool complete = false;
    m_inSlice = true;
    try {
        complete = m_snapshot->runSlice();
    } catch (const std::exception& exception) {
        qCWarning(plLog, "The recovery copy of %s could not be made: %s", qPrintable(m_document->displayName()),
            exception.what());
        m_inSlice = false;
        cancelSnapshot();
        m_timing.copyFinished(m_timing.copyStarted(), false, now());
        schedule();
        return;
    }
    m_inSlice = false;
    if (!complete) {
        m_sliceTimer.start(0);
        return;
    }
    // A change made during a slice (an edit ended by the save's preparation) may postdate what was read.
    if (m_snapshotOutdated) {
        cancelSnapshot();
        schedule();
        return;
    }
    m_lastSnapshotMs = m_snapshot->longestSliceMilliseconds();
    m_lastSnapshotTotalMs = m_snapshot->totalMilliseconds();
    m_lastSnapshotSlices = m_snapshot->slices();
    QByteArray data = std::exchange(m_snapshotData, QByteArray());
    m_eventsBetweenSlices.reset();
    m_snapshot.reset();
    writeCopy(std::move(data));
}

void PLDocumentRecovery::cancelSnapshot()
{
    m_sliceTimer.stop();
    m_eventsBetweenSlices.reset();
    if (!m_snapshot)
        return;
    if (m_inSlice) {
        // Asked from inside the snapshot's own slice: it is dropped when the slice ends.
        m_snapshotOutdated = true;
        return;
    }
    m_snapshot.reset();
    m_snapshotData = QByteArray();
}

void PLDocumentRecovery::writeCopy(QByteArray data)
{
    refreshEntry();
    const qint64 mark = m_timing.copyStarted();
    m_copyWritten = true;
    recoveryWriter().start([this, store = m_store, entry = m_entry, mark, data = std::move(data)] {
        PLError error;
        const bool written = store.write(entry, data, &error);
        if (!written)
            qCWarning(plLog, "The recovery copy of %s could not be written: %s", qPrintable(entry.title),
                qPrintable(error.localizedDescription()));
        QMetaObject::invokeMethod(
            this,
            [this, mark, written] {
                m_timing.copyFinished(mark, written, now());
                if (didWriteCopy)
                    didWriteCopy(written);
                schedule();
            },
            Qt::QueuedConnection);
    });
}

void PLDocumentRecovery::waitForWrites()
{
    recoveryWriter().waitForDone();
}
