#pragma once

#include "platform/PLReusableMemory.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

/// A table of plain values indexed from 0 that grows at its end without ever moving what it holds: past its
/// first piece it takes whole 2 MB pieces of reusable memory. A table of millions of entries then grows with
/// no copy of itself (a doubling vector holds the old and the new copy at once, and copies it all) and wastes
/// at most one piece; a small table stays one small vector.
template <class T> class PLChunkedTable
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t pieceBytes = PLReusableMemory::hugePageBytes;
    static constexpr size_t pieceSize = pieceBytes / sizeof(T);
    static_assert((pieceSize & (pieceSize - 1)) == 0, "a piece holds a power of two of entries");

    PLChunkedTable() = default;
    ~PLChunkedTable() { clear(); }
    PLChunkedTable(const PLChunkedTable&) = delete;
    PLChunkedTable& operator=(const PLChunkedTable&) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    T& operator[](size_t index) { return index < pieceSize ? m_first[index] : later(index); }
    const T& operator[](size_t index) const
    {
        return index < pieceSize ? m_first[index] : const_cast<PLChunkedTable*>(this)->later(index);
    }

    void push_back(const T& value) { resize(m_size + 1, value); }

    /// Grows the table to `size` entries, the new ones `value`; a smaller size leaves it as it is.
    void resize(size_t size, const T& value)
    {
        if (size <= m_size)
            return;
        const size_t first = std::min(size, pieceSize);
        if (first > m_first.size()) {
            if (first > m_first.capacity()) {
                // The first piece doubles up to a whole piece, as a vector does.
                const size_t capacity = std::min(pieceSize, std::max<size_t>({ 64, first, 2 * m_first.capacity() }));
                PLReusableVector<T> larger = PLReusableVectors<T>::takeEmpty(capacity);
                larger.insert(larger.end(), m_first.begin(), m_first.end());
                PLReusableVectors<T>::giveBack(std::move(m_first));
                m_first = std::move(larger);
            }
            m_first.resize(first, value);
        }
        for (size_t index = std::max(m_size, pieceSize); index < size; ++index) {
            if ((index & (pieceSize - 1)) == 0)
                m_pieces.push_back(PLReusableBlocks<pieceBytes>::take());
            later(index) = value;
        }
        m_size = size;
    }

    /// Calls `f(values, count)` for the table's pieces in order.
    template <class F> void forEachPiece(F&& f) const
    {
        if (m_size == 0)
            return;
        f(m_first.data(), std::min(m_size, pieceSize));
        for (size_t piece = 0; piece < m_pieces.size(); ++piece)
            f(reinterpret_cast<const T*>(m_pieces[piece].get()), std::min(pieceSize, m_size - (piece + 1) * pieceSize));
    }

    /// Empties the table; its memory goes back for the next table.
    void clear()
    {
        PLReusableVectors<T>::giveBack(std::move(m_first));
        m_first = {};
        for (PLReusableBlock<pieceBytes>& piece : m_pieces)
            PLReusableBlocks<pieceBytes>::giveBack(std::move(piece));
        m_pieces.clear();
        m_size = 0;
    }

private:
    T& later(size_t index)
    {
        return reinterpret_cast<T*>(m_pieces[index / pieceSize - 1].get())[index & (pieceSize - 1)];
    }

    PLReusableVector<T> m_first;
    std::vector<PLReusableBlock<pieceBytes>> m_pieces;
    size_t m_size = 0;
};
