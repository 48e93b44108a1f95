#pragma once

#include <QList>
#include <QMetaType>

#include <cstdint>
#include <iosfwd>

class QDebug;

/// The index that answers "not found" (NSNotFound).
inline constexpr uint64_t PLNotFound = UINT64_MAX;

/// A sorted set of non-negative indexes kept as disjoint, non-adjacent ranges (NSIndexSet).
class PLIndexSet
{
public:
    struct Range
    {
        uint64_t location = 0;
        uint64_t length = 0;
        uint64_t end() const { return location + length; }
        bool operator==(const Range&) const = default;
    };

    PLIndexSet() = default;
    explicit PLIndexSet(uint64_t index) { add(index); }
    PLIndexSet(std::initializer_list<uint64_t> indexes);

    void add(uint64_t index) { addRange(index, 1); }
    /// Adds location ..< location + length; a length of 0 adds nothing.
    void addRange(uint64_t location, uint64_t length);
    void remove(uint64_t index) { removeRange(index, 1); }
    void removeRange(uint64_t location, uint64_t length);
    void clear() { m_ranges.clear(); }

    bool contains(uint64_t index) const;
    bool isEmpty() const { return m_ranges.isEmpty(); }
    /// Number of indexes in the set.
    uint64_t count() const;
    /// Smallest index; UINT64_MAX when empty (NSNotFound).
    uint64_t firstIndex() const;
    /// Largest index; UINT64_MAX when empty.
    uint64_t lastIndex() const;

    const QList<Range>& ranges() const { return m_ranges; }
    /// Every index in ascending order (for small sets such as selections).
    QList<uint64_t> indexes() const;

    bool operator==(const PLIndexSet& other) const = default;

private:
    QList<Range> m_ranges;
};

/// "{2-4, 7}"; "{}" when empty.
QDebug operator<<(QDebug debug, const PLIndexSet& set);
void PrintTo(const PLIndexSet& set, std::ostream* out);

Q_DECLARE_METATYPE(PLIndexSet)
