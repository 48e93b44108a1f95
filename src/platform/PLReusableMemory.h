#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <sys/mman.h>
#include <vector>

// Memory that archive writers used and gave back, for the next writer of any thread. Writing an archive
// of many objects fills tables and buffers of many megabytes; taken as new pages from the system, their
// first touch costs more than all the writing, and a document is saved again and again, often from a
// thread of its own. Only large pieces are kept, and no more than one bound for all kinds together, so
// that the process keeps at most about a hundred megabytes after its largest archive: enough for all the
// blocks and tables of a plan of 10,000 tasks (an archive of about 60 MB), whose next save would otherwise
// touch new pages for the part beyond the bound.

namespace PLReusableMemory {
/// Bytes the process keeps at most.
inline constexpr size_t maximumBytes = size_t(96) << 20;
/// Guards every pool and keptBytes: writers of several threads take and give back at once.
inline std::mutex& mutex()
{
    // Never destroyed, so that a writer that ends during the process's exit still finds it.
    static std::mutex* const lock = new std::mutex;
    return *lock;
}
/// Bytes kept now; read and changed under mutex().
inline size_t& keptBytes()
{
    static size_t bytes = 0;
    return bytes;
}
/// Pieces of at least this size are whole 2 MB pages taken straight from the system, backed by huge pages
/// where that cannot stall the writer. New memory costs a fault per page at its first touch, which on a
/// virtual machine takes longer than writing the page: a large table then costs a fault per 2 MB instead of
/// per 4 kB, or its pages are made in one call.
inline constexpr size_t hugePageBytes = size_t(2) << 20;

/// True when a fault in memory advised for huge pages never compacts memory on the spot: the system's
/// defragmentation setting is "defer" (compaction left to a background thread) or "never". With "madvise",
/// "defer+madvise" and "always" the fault of each huge page waits, on a busy machine with fragmented memory,
/// until the system has compacted a free one, and a save stalls for as long.
inline bool hugePagesNeverStall()
{
    static const bool never = [] {
        std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/defrag", "r");
        if (!file)
            return false;
        char text[128] = {};
        const size_t length = std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        const std::string_view setting(text, length);
        return setting.find("[defer]") != std::string_view::npos || setting.find("[never]") != std::string_view::npos;
    }();
    return never;
}

/// Prepares new memory for being written whole: the 2 MB pages that lie wholly inside [data, data + bytes)
/// are advised for huge pages where that cannot stall (hugePagesNeverStall), else the 4 kB pages inside it
/// are made in one call where the system can, which waits for no compaction. Memory already touched is left
/// as it is; either way the call is only a hint.
inline void prepareNewPages(void* data, size_t bytes)
{
    if (!data)
        return;
    const bool huge = hugePagesNeverStall();
#ifndef MADV_POPULATE_WRITE
    if (!huge)
        return;
#endif
    const uintptr_t page = huge ? hugePageBytes : 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (end <= begin)
        return;
#ifdef MADV_POPULATE_WRITE
    madvise(reinterpret_cast<void*>(begin), end - begin, huge ? MADV_HUGEPAGE : MADV_POPULATE_WRITE);
#else
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

inline size_t wholeHugePages(size_t bytes)
{
    return (bytes + hugePageBytes - 1) & ~(hugePageBytes - 1);
}

/// Whole huge pages for bytes, aligned to them; null when the system has no memory.
inline void* allocateHugePages(size_t bytes)
{
    const size_t size = wholeHugePages(bytes);
    // One page more than needed, so that an aligned run lies inside; the rest goes back at once.
    void* mapped = mmap(nullptr, size + hugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t base = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (base + hugePageBytes - 1) & ~(hugePageBytes - 1);
    if (aligned > base)
        munmap(mapped, aligned - base);
    if (aligned + size < base + size + hugePageBytes)
        munmap(reinterpret_cast<void*>(aligned + size), base + size + hugePageBytes - aligned - size);
    prepareNewPages(reinterpret_cast<void*>(aligned), size);
    return reinterpret_cast<void*>(aligned);
}

inline void releaseHugePages(void* data, size_t bytes)
{
    munmap(data, wholeHugePages(bytes));
}
} // namespace PLReusableMemory

/// Takes pieces of hugePageBytes and more as huge pages, smaller ones from the heap.
template <class T> struct PLLargePiecesAllocator
{
    using value_type = T;
    PLLargePiecesAllocator() = default;
    template <class U> PLLargePiecesAllocator(const PLLargePiecesAllocator<U>&) noexcept { }

    T* allocate(size_t count)
    {
        if (count * sizeof(T) < PLReusableMemory::hugePageBytes)
            return std::allocator<T>().allocate(count);
        if (void* data = PLReusableMemory::allocateHugePages(count * sizeof(T)))
            return static_cast<T*>(data);
        throw std::bad_alloc();
    }
    void deallocate(T* data, size_t count)
    {
        if (count * sizeof(T) < PLReusableMemory::hugePageBytes)
            std::allocator<T>().deallocate(data, count);
        else
            PLReusableMemory::releaseHugePages(data, count * sizeof(T));
    }
    friend bool operator==(const PLLargePiecesAllocator&, const PLLargePiecesAllocator&) { return true; }
};

/// The vectors that PLReusableVectors keeps.
template <class T> using PLReusableVector = std::vector<T, PLLargePiecesAllocator<T>>;

/// Vectors of T by capacity.
template <class T> class PLReusableVectors
{
public:
    /// Pieces smaller than this come and go through the allocator as usual.
    static constexpr size_t minimumBytes = size_t(64) << 10;

    /// A vector of `size` copies of `value`, in memory given back earlier when a piece of about that size is there.
    static PLReusableVector<T> take(size_t size, const T& value = T())
    {
        PLReusableVector<T> result;
        if (size * sizeof(T) >= minimumBytes) {
            const std::lock_guard<std::mutex> lock(PLReusableMemory::mutex());
            Pool& pool = pool_();
            // The smallest piece that holds size, and not more than twice the size, so that a small table
            // does not pin a large piece.
            auto best = pool.spares.end();
            for (auto it = pool.spares.begin(); it != pool.spares.end(); ++it) {
                if (it->capacity() >= size && it->capacity() <= 2 * size
                    && (best == pool.spares.end() || it->capacity() < best->capacity()))
                    best = it;
            }
            if (best != pool.spares.end()) {
                result = std::move(*best);
                PLReusableMemory::keptBytes() -= result.capacity() * sizeof(T);
                pool.spares.erase(best);
            }
        }
        result.assign(size, value);
        return result;
    }

    /// An empty vector with room for at least `capacity` elements: the smallest piece given back that has
    /// it, else new memory.
    static PLReusableVector<T> takeEmpty(size_t capacity)
    {
        PLReusableVector<T> result;
        if (capacity * sizeof(T) >= minimumBytes) {
            const std::lock_guard<std::mutex> lock(PLReusableMemory::mutex());
            Pool& pool = pool_();
            auto best = pool.spares.end();
            for (auto it = pool.spares.begin(); it != pool.spares.end(); ++it) {
                if (it->capacity() >= capacity && (best == pool.spares.end() || it->capacity() < best->capacity()))
                    best = it;
            }
            if (best != pool.spares.end()) {
                result = std::move(*best);
                PLReusableMemory::keptBytes() -= result.capacity() * sizeof(T);
                pool.spares.erase(best);
                return result;
            }
        }
        result.reserve(capacity);
        return result;
    }

    /// Makes room for one more element, moving the elements into a larger piece (doubling) when full.
    static void makeRoom(PLReusableVector<T>& vector)
    {
        if (vector.size() < vector.capacity())
            return;
        PLReusableVector<T> larger = takeEmpty(std::max<size_t>(64, vector.capacity() * 2));
        std::move(vector.begin(), vector.end(), std::back_inserter(larger));
        giveBack(std::move(vector));
        vector = std::move(larger);
    }

    /// Keeps the vector's memory for a later take when it is large and the bound allows.
    static void giveBack(PLReusableVector<T>&& vector)
    {
        const size_t bytes = vector.capacity() * sizeof(T);
        if (bytes < minimumBytes)
            return;
        // Emptied before the lock: the elements' destructors may run code of their own.
        vector.clear();
        const std::lock_guard<std::mutex> lock(PLReusableMemory::mutex());
        if (PLReusableMemory::keptBytes() + bytes > PLReusableMemory::maximumBytes)
            return;
        PLReusableMemory::keptBytes() += bytes;
        pool_().spares.push_back(std::move(vector));
    }

private:
    struct Pool
    {
        std::vector<PLReusableVector<T>> spares;
    };
    // Used under PLReusableMemory::mutex(); never destroyed, as the mutex.
    static Pool& pool_()
    {
        static Pool* const pool = new Pool;
        return *pool;
    }
};

/// Frees a block of PLReusableBlocks<size>.
template <size_t size> struct PLReusableBlockDeleter
{
    void operator()(char* block) const
    {
        if constexpr (size >= PLReusableMemory::hugePageBytes)
            PLReusableMemory::releaseHugePages(block, size);
        else
            delete[] block;
    }
};
template <size_t size> using PLReusableBlock = std::unique_ptr<char[], PLReusableBlockDeleter<size>>;

/// Blocks of `size` bytes, left as they were (the writer overwrites what it uses); blocks of huge pages
/// from hugePageBytes on.
template <size_t size> class PLReusableBlocks
{
public:
    static PLReusableBlock<size> take()
    {
        {
            const std::lock_guard<std::mutex> lock(PLReusableMemory::mutex());
            std::vector<PLReusableBlock<size>>& spares = spares_();
            if (!spares.empty()) {
                PLReusableBlock<size> block = std::move(spares.back());
                spares.pop_back();
                PLReusableMemory::keptBytes() -= size;
                return block;
            }
        }
        if constexpr (size >= PLReusableMemory::hugePageBytes) {
            if (void* block = PLReusableMemory::allocateHugePages(size))
                return PLReusableBlock<size>(static_cast<char*>(block));
            throw std::bad_alloc();
        } else {
            return PLReusableBlock<size>(new char[size]);
        }
    }

    static void giveBack(PLReusableBlock<size> block)
    {
        if (!block)
            return;
        const std::lock_guard<std::mutex> lock(PLReusableMemory::mutex());
        if (PLReusableMemory::keptBytes() + size > PLReusableMemory::maximumBytes)
            return;
        PLReusableMemory::keptBytes() += size;
        spares_().push_back(std::move(block));
    }

private:
    // Used under PLReusableMemory::mutex(); never destroyed, as the mutex.
    static std::vector<PLReusableBlock<size>>& spares_()
    {
        static auto* const spares = new std::vector<PLReusableBlock<size>>;
        return *spares;
    }
};
