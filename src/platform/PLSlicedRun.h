#pragma once

#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>

/// Runs a long piece of work on the calling thread in slices, so that the thread's events are handled in
/// between: the work runs on a stack of its own and calls pausePoint() now and then; once the slice's time is
/// spent, the pause point gives the thread back, and the next runSlice() goes on from there. Cancelling unwinds
/// the work from the pause point it waits at (the pause point throws Cancelled, which no std::exception
/// handler catches): whatever the work read before the pause may have changed by then and is not read again.
class PLSlicedRun
{
public:
    /// Thrown by the pause point of a cancelled run; the run catches it.
    struct Cancelled
    {
    };

    /// The work, given the run for its pause points, and the time of a slice in nanoseconds.
    PLSlicedRun(std::function<void(PLSlicedRun&)> work, qint64 sliceNanoseconds);
    /// Cancels a run that has not finished.
    ~PLSlicedRun();
    PLSlicedRun(const PLSlicedRun&) = delete;
    PLSlicedRun& operator=(const PLSlicedRun&) = delete;

    /// Runs the next slice of the work; true once the work has finished. An exception of the work comes out
    /// here, at the end of its slice.
    bool runSlice();
    /// For the work: answers at once while the slice has time left, else waits for the next slice; throws
    /// Cancelled when the run was cancelled meanwhile.
    void pausePoint();
    /// Ends the run: a work waiting at a pause point is unwound now, one not started never runs.
    void cancel();

    /// The run whose work runs on this thread now; null outside any.
    static PLSlicedRun* current();
    /// A pause point for code that may run as part of a sliced work (the run's pausePoint there); does
    /// nothing elsewhere.
    static void pauseIfSliced()
    {
        if (PLSlicedRun* run = current())
            run->pausePoint();
    }

    bool isFinished() const { return m_finished; }
    /// Whether the work ran to its end (not cancelled).
    bool isComplete() const { return m_finished && !m_cancelled; }
    /// The longest slice so far and the time of every slice together, in milliseconds, and how many ran.
    double longestSliceMilliseconds() const { return m_longestSliceMs; }
    double totalMilliseconds() const { return m_totalMs; }
    int slices() const { return m_slices; }

    struct Context;

private:
    static void enter(unsigned low, unsigned high);
    void switchToWork();
    void switchToCaller();

    std::function<void(PLSlicedRun&)> m_work;
    qint64 m_sliceNs;
    qint64 m_sliceStart = 0;
    std::unique_ptr<Context> m_context;
    PLSlicedRun* m_outer = nullptr;
    std::exception_ptr m_error;
    bool m_started = false;
    bool m_finished = false;
    bool m_cancelled = false;
    int m_slices = 0;
    double m_longestSliceMs = 0;
    double m_totalMs = 0;
};
