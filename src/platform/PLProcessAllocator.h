#pragma once

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

/// Sets up the C library's allocator for the whole process; call first thing in main, before any thread.
///
/// Documents are read on a worker thread and used on the main thread. With an arena per thread, the worker
/// allocates the whole project in an arena of its own, whose memory goes back to the system when the
/// project is released and comes back page by page, each new page faulting at its first touch: a read on the
/// worker then took 1.5 to 2.4 times as long as the same read on the main thread. One arena for every
/// thread reuses the memory that earlier documents left, as the main thread does; the threads still keep
/// their caches of small blocks, so they rarely wait for one another. Under AddressSanitizer the sanitizer's
/// allocator stands in for the C library's and nothing is set.
inline void configureProcessAllocator()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    mallopt(M_ARENA_MAX, 1);
#endif
}
