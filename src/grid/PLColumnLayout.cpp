/*
 * Places columns from left to right in layout and answers point queries by binary search, which
 * relies on the ascending x positions built there.
 */
#include "grid/PLColumnLayout.h"

#include "platform/PLIndexSet.h"

#include <algorithm>
#include <cmath>

void PLColumnLayout::layout(const std::vector<uint64_t>& widths, double scale, uint64_t lineWidth, int64_t endSpace)
{
    m_x.resize(widths.size());
    m_width.resize(widths.size());
    double x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        m_x[i] = x;
        // Widths 50 and 30 at scale 1.5 with a line of 1 give x 0 and 76, widths 75 and 45, and a
        // columns width of 122.
        m_width[i] = std::floor(double(widths[i]) * scale);
        x += m_width[i] + double(lineWidth);
    }
    m_columnsWidth = x;
    m_totalWidth = x + double(endSpace);
}

uint64_t PLColumnLayout::columnAtX(double x) const
{
    // Written as a negation so that NaN is turned away too.
    if (!(x >= 0) || m_x.empty())
        return PLNotFound;
    // The first column whose covered range reaches x; columns never overlap, so it is the only candidate.
    size_t low = 0;
    size_t high = m_x.size();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (m_x[mid] + m_width[mid] + 1 < x)
            low = mid + 1;
        else
            high = mid;
    }
    // With lines wider than one point, x may lie in the gap before this column.
    if (low < m_x.size() && m_x[low] <= x)
        return low;
    return PLNotFound;
}

uint64_t PLColumnLayout::firstColumnReachingX(double x) const
{
    size_t low = 0;
    size_t high = m_x.size();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (m_x[mid] + m_width[mid] <= x)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}
