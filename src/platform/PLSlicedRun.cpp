/*
 * Runs a callable on its own mmap'd stack and switches between that stack and the caller's with
 * ucontext, all on one thread. The first runSlice() builds the stack and aims it at enter(); each
 * call then switches in through switchToWork() and returns when pausePoint() switches back or the
 * work ends. The flags m_finished, m_cancelled and m_error carry the outcome across the switch, as
 * an exception cannot unwind from one stack to the other. cancel() resumes a paused work one last
 * time so that its destructors run.
 */
#include "platform/PLSlicedRun.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/// The work's stack: as large as the main thread's may grow (the work recurses as deep as it would there),
/// reserved but only committed where it is touched, with a page below it that stops an overflow.
size_t workStackSize()
{
    rlimit limit {};
    size_t size = size_t(8) << 20;
    // An unlimited stack keeps the 8 MiB default, a limit of 64 MiB is taken as it is, and one of
    // 1 GiB is cut to 256 MiB.
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        size = std::max(size, size_t(limit.rlim_cur));
    return std::min(size, size_t(256) << 20);
}

thread_local PLSlicedRun* runningNow = nullptr;

} // namespace

PLSlicedRun* PLSlicedRun::current()
{
    return runningNow;
}

struct PLSlicedRun::Context
{
    ucontext_t caller {};
    ucontext_t work {};
    char* mapping = nullptr;
    size_t mappingSize = 0;
    size_t guardSize = 0;
#if defined(__SANITIZE_ADDRESS__)
    void* fakeStack = nullptr;
    const void* callerBottom = nullptr;
    size_t callerSize = 0;
#endif

    ~Context()
    {
        if (mapping)
            munmap(mapping, mappingSize);
    }
    char* stackBottom() const
    {
        return mapping + guardSize;
    }
    size_t stackSize() const
    {
        return mappingSize - guardSize;
    }
};

PLSlicedRun::PLSlicedRun(std::function<void(PLSlicedRun&)> work, qint64 sliceNanoseconds)
    : m_work(std::move(work))
    , m_sliceNs(sliceNanoseconds)
{ }

PLSlicedRun::~PLSlicedRun()
{
    cancel();
}

void PLSlicedRun::enter(unsigned low, unsigned high)
{
    // makecontext passes int arguments, so the pointer comes in halves: 0x00007f1234567890 arrives
    // as low 0x34567890 and high 0x7f12.
    auto* run = reinterpret_cast<PLSlicedRun*>((uintptr_t(high) << 32) | uintptr_t(low));
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(nullptr, &run->m_context->callerBottom, &run->m_context->callerSize);
#endif
    try {
        run->m_work(*run);
    } catch (const Cancelled&) {
        run->m_cancelled = true;
    } catch (...) {
        run->m_error = std::current_exception();
    }
    run->m_finished = true;
    // Back to the last slice's caller for good; the stack is not entered again.
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_start_switch_fiber(nullptr, run->m_context->callerBottom, run->m_context->callerSize);
#endif
    // uc_link is null, so returning from this function instead would end the thread.
    setcontext(&run->m_context->caller);
}

void PLSlicedRun::switchToWork()
{
    // The work of one run may drive another run, so the previous one is kept and put back after
    // the switch.
    m_outer = std::exchange(runningNow, this);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_start_switch_fiber(&m_context->fakeStack, m_context->stackBottom(), m_context->stackSize());
#endif
    swapcontext(&m_context->caller, &m_context->work);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(m_context->fakeStack, nullptr, nullptr);
#endif
    runningNow = m_outer;
}

void PLSlicedRun::switchToCaller()
{
#if defined(__SANITIZE_ADDRESS__)
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, m_context->callerBottom, m_context->callerSize);
#endif
    swapcontext(&m_context->work, &m_context->caller);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(fakeStack, &m_context->callerBottom, &m_context->callerSize);
#endif
}

bool PLSlicedRun::runSlice()
{
    if (m_finished)
        return true;
    // The context stays local until it is complete: a throw on the way unmaps the stack and leaves
    // the run unstarted.
    if (!m_started) {
        auto context = std::make_unique<Context>();
        context->guardSize = size_t(sysconf(_SC_PAGESIZE));
        context->mappingSize = workStackSize() + context->guardSize;
        void* mapping = mmap(nullptr, context->mappingSize, PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (mapping == MAP_FAILED)
            throw std::bad_alloc();
        context->mapping = static_cast<char*>(mapping);
        // The stack grows downwards, so the guard page is the lowest one of the mapping.
        mprotect(context->mapping, context->guardSize, PROT_NONE);
        if (getcontext(&context->work) != 0)
            throw std::bad_alloc();
        context->work.uc_stack.ss_sp = context->stackBottom();
        context->work.uc_stack.ss_size = context->stackSize();
        context->work.uc_link = nullptr;
        const auto address = uintptr_t(this);
        makecontext(&context->work, reinterpret_cast<void (*)()>(&PLSlicedRun::enter), 2, unsigned(address),
            unsigned(address >> 32));
        m_context = std::move(context);
        m_started = true;
    }
    m_sliceStart = monotonicNanoseconds();
    switchToWork();
    const double sliceMs = double(monotonicNanoseconds() - m_sliceStart) / 1e6;
    ++m_slices;
    m_totalMs += sliceMs;
    m_longestSliceMs = std::max(m_longestSliceMs, sliceMs);
    if (m_finished) {
        // Control is back on the caller's stack here, so the work's stack can be unmapped, before
        // a rethrow leaves the function.
        m_context.reset();
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
    }
    return m_finished;
}

void PLSlicedRun::pausePoint()
{
    // With a slice of 5000000 ns, a call after 3 ms returns and one after 5 ms pauses. A cancelled
    // run skips the clock, so a work that swallows Cancelled meets it again at its next pause
    // point.
    if (!m_cancelled && monotonicNanoseconds() - m_sliceStart < m_sliceNs)
        return;
    if (!m_cancelled)
        switchToCaller();
    // Checked again because cancel() may have set the flag while the work was paused.
    if (m_cancelled)
        throw Cancelled();
}

void PLSlicedRun::cancel()
{
    if (m_finished)
        return;
    m_cancelled = true;
    if (!m_started) {
        m_finished = true;
        return;
    }
    // The work waits at a pause point: it throws there and unwinds on its own stack.
    switchToWork();
    // A cancelled work cannot pause again, so the switch returns only once enter() has finished
    // and the stack is idle.
    m_context.reset();
    // An error thrown while unwinding is dropped, as the destructor also comes through here.
    m_error = nullptr;
}
