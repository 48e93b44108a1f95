/*
 * Narrows a large summary's children to those that may meet a period, using a cached list sorted
 * by start and two binary searches. candidates gets the list from orderOf, which builds it on
 * first use and again when the stamp or the child list changes. The result can hold children that
 * miss the period, so a caller still tests each one.
 */
#include "scheduling/PLSummaryChildSpans.h"

#include "model/tasks/PLTask.h"

#include <algorithm>
#include <limits>

const PLSummaryChildSpans::Order& PLSummaryChildSpans::orderOf(const PLTask& summary, uint64_t stamp)
{
    const QList<std::shared_ptr<PLTask>>& children = summary.childTasks();
    if (stamp != m_stamp) {
        m_orders.clear();
        m_stamp = stamp;
    }
    Order& order = m_orders[&summary];
    // Only the list's data address and size are compared, not the children's dates, so changed
    // dates are seen only under a new stamp.
    if (order.stamp == stamp && order.children == children.constData() && order.count == children.size())
        return order;
    order = Order {};
    order.stamp = stamp;
    order.children = children.constData();
    order.count = children.size();
    order.byStart.reserve(size_t(children.size()));
    for (qsizetype position = 0; position < children.size(); ++position) {
        const PLTask* child = children[position].get();
        if (!child)
            continue;
        const PLDateTime start = child->start();
        const PLDateTime finish = child->finish();
        if (isNoDate(start) || isNoDate(finish)) {
            order.undated.push_back(position);
            continue;
        }
        order.byStart.emplace_back(start, position);
        // Saturated: a damaged file's extreme dates only widen the candidates.
        order.longestSpan = std::max(order.longestSpan, saturatingSubtract(finish, start));
    }
    std::sort(order.byStart.begin(), order.byStart.end());
    return order;
}

bool PLSummaryChildSpans::candidates(
    const PLTask& summary, uint64_t stamp, PLDateTime from, PLDateTime to, std::vector<qsizetype>& positions)
{
    positions.clear();
    if (summary.childTasks().size() < MinimumChildren || isNoDate(from) || isNoDate(to))
        return false;
    const Order& order = orderOf(summary, stamp);
    // A child that meets the period has finish > from and finish <= start + longestSpan, so its start is
    // above from - longestSpan; and its start is not after to.
    const PLDateTime lowest = saturatingSubtract(from, order.longestSpan);
    // With from 100 and longestSpan 30, lowest is 70: a child starting at 70 ends by 100 and is
    // skipped. The maximal position puts the search key behind every entry with that start.
    const auto first = std::upper_bound(order.byStart.begin(), order.byStart.end(),
        std::pair<PLDateTime, qsizetype>(lowest, std::numeric_limits<qsizetype>::max()));
    const auto last = std::upper_bound(
        first, order.byStart.end(), std::pair<PLDateTime, qsizetype>(to, std::numeric_limits<qsizetype>::max()));
    positions.reserve(size_t(last - first) + order.undated.size());
    for (auto it = first; it != last; ++it)
        positions.push_back(it->second);
    positions.insert(positions.end(), order.undated.begin(), order.undated.end());
    // Back to child list order, since the dated positions came by start and the undated ones after
    // them.
    std::sort(positions.begin(), positions.end());
    return true;
}
