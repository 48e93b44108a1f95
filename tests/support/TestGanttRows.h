#pragma once

#include "model/tasks/PLTask.h"
#include "views/gantt/PLGanttBarLayout.h"

#include <QHash>

#include <algorithm>
#include <vector>

/// The rows of a chart for tests and benchmarks: tasks in order with one bar style and row heights kept as
/// prefix sums, searched by binary search as the sheet does.
class TestGanttRows : public PLGanttRowSource
{
public:
    void append(PLTask* task, double height, PLBarStyle* style = nullptr)
    {
        m_rowForTask.insert(task, uint64_t(m_tasks.size()));
        m_tasks.push_back(task);
        m_styles.push_back(style);
        m_origins.push_back(m_bottom);
        m_heights.push_back(height);
        m_bottom += height;
    }

    /// Changes one row's height; the rows below move by the difference.
    void setRowHeight(uint64_t row, double height)
    {
        const double delta = height - m_heights[row];
        m_heights[row] = height;
        for (uint64_t next = row + 1; next < m_origins.size(); ++next)
            m_origins[next] += delta;
        m_bottom += delta;
    }

    uint64_t rowCount() const override { return m_tasks.size(); }
    PLTask* taskAtRow(uint64_t row) const override { return row < m_tasks.size() ? m_tasks[row] : nullptr; }
    PLBarStyle* barStyleAtRow(uint64_t row) const override { return row < m_styles.size() ? m_styles[row] : nullptr; }
    double rowOriginY(uint64_t row) const override { return row < m_origins.size() ? m_origins[row] : m_bottom; }
    double rowHeight(uint64_t row) const override { return row < m_heights.size() ? m_heights[row] : 0; }
    uint64_t rowAtY(double y) const override
    {
        const auto it = std::upper_bound(m_origins.begin(), m_origins.end(), y);
        if (it == m_origins.begin())
            return 0;
        const uint64_t row = uint64_t(it - m_origins.begin()) - 1;
        return y < m_bottom ? row : m_tasks.size();
    }
    uint64_t rowForTask(const PLTask* task) const override { return m_rowForTask.value(task, UINT64_MAX); }

private:
    std::vector<PLTask*> m_tasks;
    std::vector<PLBarStyle*> m_styles;
    std::vector<double> m_origins;
    std::vector<double> m_heights;
    QHash<const PLTask*, uint64_t> m_rowForTask;
    double m_bottom = 0;
};
