#pragma once

#include "foundation/PLDateTime.h"

#include <QtGlobal>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class PLTask;

/// The children of large summary tasks ordered by start, so that a summary's usage over a short period
/// reads only the children whose span can meet the period. An outline imported flat has tens of thousands
/// of tasks right below the project summary task, and each hour cell of its usage row would otherwise test
/// every one of them. An order holds for one calculation of the project (its calculation stamp) and for the
/// child list it was taken from; the callers use none while the project waits for a calculation.
class PLSummaryChildSpans
{
public:
    /// Summaries with fewer children are walked child by child.
    static constexpr qsizetype MinimumChildren = 256;

    /// Fills positions, in ascending order, with the positions in summary's child list of every child whose
    /// start and finish may meet a period from `from` to `to`: a child of start s and finish f is left out
    /// only when s > to or f <= from. Answers false, leaving positions empty, when the summary has too few
    /// children for an order: then every child is a candidate.
    bool candidates(
        const PLTask& summary, uint64_t stamp, PLDateTime from, PLDateTime to, std::vector<qsizetype>& positions);

    /// Forgets every order (the project's tasks are going away).
    void clear() { m_orders.clear(); }

private:
    struct Order
    {
        uint64_t stamp = 0;
        const void* children = nullptr;
        qsizetype count = 0;
        /// (start, position) of the children with both dates, by start.
        std::vector<std::pair<PLDateTime, qsizetype>> byStart;
        /// Children without a start or finish: candidates for every period.
        std::vector<qsizetype> undated;
        /// The longest finish - start among the dated children (0 at least).
        PLDateTime longestSpan = 0;
    };

    const Order& orderOf(const PLTask& summary, uint64_t stamp);

    /// The orders of one calculation only: a new stamp drops the others, so that removed summaries leave
    /// nothing behind.
    std::unordered_map<const PLTask*, Order> m_orders;
    uint64_t m_stamp = 0;
};
