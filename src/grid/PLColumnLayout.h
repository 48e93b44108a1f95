#pragma once

#include <cstdint>
#include <vector>

/// Columns side by side from x = 0: column i starts at the sum over the columns before it of (its scaled
/// width + the vertical line width); a scaled width is floor(width × scale). The x positions are kept in
/// an array and a point finds its column by binary search.
class PLColumnLayout
{
public:
    /// Lays out columns of the unscaled widths.
    void layout(const std::vector<uint64_t>& widths, double scale, uint64_t lineWidth, int64_t endSpace);

    uint64_t count() const { return m_x.size(); }
    double x(uint64_t column) const { return m_x[column]; }
    double width(uint64_t column) const { return m_width[column]; }
    /// Sum of the columns with their lines.
    double columnsWidth() const { return m_columnsWidth; }
    /// The columns' width plus the end space.
    double totalWidth() const { return m_totalWidth; }
    /// The column at x: the first whose x ≤ x ≤ its x + width + 1, so the line after a column and the first
    /// point of the next count for the left one; `PLNotFound` when none.
    uint64_t columnAtX(double x) const;
    /// The first column whose right edge lies beyond x (the first column to draw for a rectangle starting
    /// at x); the count when none does.
    uint64_t firstColumnReachingX(double x) const;

private:
    std::vector<double> m_x;
    std::vector<double> m_width;
    double m_columnsWidth = 0;
    double m_totalWidth = 0;
};
