#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

// Memory that archive writers used and gave back, for the next writer of any thread. Writing an archive
// of many objects fills tables and buffers of many megabytes; taken as new pages from the system, their
// first touch costs more than all the writing, and a document is saved again and again, often from a
// thread of its own. Only large pieces are kept, and no more than one bound for all kinds together, so
// that the process keeps at most a few tens of megabytes after its largest archive.

namespace PLReusableMemory {
/// Bytes the process keeps at most.
inline constexpr size_t maximumBytes = size_t(48) << 20;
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
} // namespace PLReusableMemory

/// Vectors of T by capacity.
template <class T> class PLReusableVectors
{
public:
    /// Pieces smaller than this come and go through the allocator as usual.
    static constexpr size_t minimumBytes = size_t(64) << 10;

    /// A vector of `size` copies of `value`, in memory given back earlier when a piece of about that size is there.
    static std::vector<T> take(size_t size, const T& value = T())
    {
        std::vector<T> result;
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
    static std::vector<T> takeEmpty(size_t capacity)
    {
        std::vector<T> result;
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
    static void makeRoom(std::vector<T>& vector)
    {
        if (vector.size() < vector.capacity())
            return;
        std::vector<T> larger = takeEmpty(std::max<size_t>(64, vector.capacity() * 2));
        std::move(vector.begin(), vector.end(), std::back_inserter(larger));
        giveBack(std::move(vector));
        vector = std::move(larger);
    }

    /// Keeps the vector's memory for a later take when it is large and the bound allows.
    static void giveBack(std::vector<T>&& vector)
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
        std::vector<std::vector<T>> spares;
    };
    // Used under PLReusableMemory::mutex(); never destroyed, as the mutex.
    static Pool& pool_()
    {
        static Pool* const pool = new Pool;
        return *pool;
    }
};

/// Blocks of `size` bytes, left as they were (the writer overwrites what it uses).
template <size_t size> class PLReusableBlocks
{
public:
    static std::unique_ptr<char[]> take()
    {
        {
            const std::lock_guard<std::mutex> lock(PLReusableMemory::mutex());
            std::vector<std::unique_ptr<char[]>>& spares = spares_();
            if (!spares.empty()) {
                std::unique_ptr<char[]> block = std::move(spares.back());
                spares.pop_back();
                PLReusableMemory::keptBytes() -= size;
                return block;
            }
        }
        return std::make_unique_for_overwrite<char[]>(size);
    }

    static void giveBack(std::unique_ptr<char[]> block)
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
    static std::vector<std::unique_ptr<char[]>>& spares_()
    {
        static auto* const spares = new std::vector<std::unique_ptr<char[]>>;
        return *spares;
    }
};
