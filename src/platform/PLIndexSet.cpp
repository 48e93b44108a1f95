/*
 * Keeps a set of unsigned integers as half-open ranges in ascending order, with a gap between
 * neighbours. Adding merges whatever overlaps or touches, and removing cuts or splits ranges, so
 * both edits keep that order. The lookups depend on it: membership is a binary search, and the
 * first and last index come straight from the end ranges.
 */
#include "platform/PLIndexSet.h"

#include "platform/PLDebugPrint.h"

#include <QDebug>

#include <algorithm>
#include <limits>

PLIndexSet::PLIndexSet(std::initializer_list<uint64_t> indexes)
{
    for (uint64_t index : indexes)
        add(index);
}

void PLIndexSet::addRange(uint64_t location, uint64_t length)
{
    if (length == 0)
        return;
    // Keep the end representable; indexes are far below this in practice.
    length = std::min(length, std::numeric_limits<uint64_t>::max() - location);
    uint64_t start = location;
    uint64_t end = location + length;
    // Indexes added in ascending order (selections, merges) go on at the end.
    if (m_ranges.isEmpty() || start > m_ranges.last().end()) {
        m_ranges.append(Range { start, length });
        return;
    }
    if (start >= m_ranges.last().location) {
        Range& last = m_ranges.last();
        // The maximum keeps the old end when the new range lies wholly inside the last one.
        last.length = std::max(last.end(), end) - last.location;
        return;
    }
    // First range that ends at or after the new start: it may touch or overlap.
    auto first = std::lower_bound(m_ranges.begin(), m_ranges.end(), start,
        [](const Range& range, uint64_t value) { return range.end() < value; });
    auto last = first;
    // With 2-4 and 8-9 stored, adding location 4, length 4 gives start 4 and end 8. Both ranges
    // are absorbed, the second because it begins exactly at 8, and 2-9 replaces them.
    while (last != m_ranges.end() && last->location <= end) {
        start = std::min(start, last->location);
        end = std::max(end, last->end());
        ++last;
    }
    const qsizetype at = first - m_ranges.begin();
    m_ranges.erase(first, last);
    m_ranges.insert(at, Range { start, end - start });
}

void PLIndexSet::removeRange(uint64_t location, uint64_t length)
{
    if (length == 0)
        return;
    length = std::min(length, std::numeric_limits<uint64_t>::max() - location);
    const uint64_t end = location + length;
    QList<Range> result;
    // One more at most: only a range reaching past both sides of the gap splits in two.
    result.reserve(m_ranges.size() + 1);
    for (const Range& range : std::as_const(m_ranges)) {
        if (range.end() <= location || range.location >= end) {
            result.append(range);
            continue;
        }
        // Removing location 4, length 3 from 2-9 leaves 2-3 and 7-9.
        if (range.location < location)
            result.append(Range { range.location, location - range.location });
        if (range.end() > end)
            result.append(Range { end, range.end() - end });
    }
    m_ranges = std::move(result);
}

bool PLIndexSet::contains(uint64_t index) const
{
    // Finds the first range that begins after the index; only the one before it can hold the
    // index.
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), index,
        [](uint64_t value, const Range& range) { return value < range.location; });
    if (it == m_ranges.begin())
        return false;
    --it;
    return index < it->end();
}

uint64_t PLIndexSet::count() const
{
    uint64_t total = 0;
    for (const Range& range : m_ranges)
        total += range.length;
    return total;
}

uint64_t PLIndexSet::firstIndex() const
{
    return m_ranges.isEmpty() ? std::numeric_limits<uint64_t>::max() : m_ranges.first().location;
}

uint64_t PLIndexSet::lastIndex() const
{
    // An empty set gives the maximum value, as in firstIndex, so callers must tell it from an
    // index.
    return m_ranges.isEmpty() ? std::numeric_limits<uint64_t>::max() : m_ranges.last().end() - 1;
}

QList<uint64_t> PLIndexSet::indexes() const
{
    // One element per index, so a long range costs memory in proportion to its length.
    QList<uint64_t> result;
    for (const Range& range : m_ranges)
        for (uint64_t i = range.location; i < range.end(); ++i)
            result.append(i);
    return result;
}

QDebug operator<<(QDebug debug, const PLIndexSet& set)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << '{';
    QString separator;
    for (const PLIndexSet::Range& range : set.ranges()) {
        debug << separator << range.location;
        // Ends print inclusively: 2, 3, 4 and 8 read {2-4, 8}.
        if (range.length > 1)
            debug << '-' << range.end() - 1;
        separator = QStringLiteral(", ");
    }
    debug << '}';
    return debug;
}

void PrintTo(const PLIndexSet& set, std::ostream* out)
{
    printWithQDebug(set, out);
}
