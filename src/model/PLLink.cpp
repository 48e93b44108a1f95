/*
 * Builds and copies dependency links and keeps a cached flag telling whether the predecessor's end
 * that a link leaves also receives another link. The constructor, setPredecessor() and setType()
 * recompute the flag, because it depends on both values. Nothing in these methods refreshes it
 * when the predecessor's own links change later.
 */
#include "model/PLLink.h"

#include "foundation/PLStringExtensions.h"
#include "model/PLTask.h"

PLLink::PLLink(PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type)
    : m_guid(newUUIDString())
    , m_predecessor(predecessor)
    , m_successor(successor)
    , m_type(type)
    , m_project(project)
{
    updatePredecessorHasAlsoIncomingLink();
}

std::shared_ptr<PLLink> PLLink::linkWithProject(
    PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type)
{
    return std::make_shared<PLLink>(project, predecessor, successor, type);
}

std::shared_ptr<PLLink> PLLink::copy() const
{
    auto link = std::make_shared<PLLink>(m_project, m_predecessor, m_successor, m_type);
    link->m_lag = m_lag;
    link->m_lagFormat = m_lagFormat;
    link->m_layoutType = m_layoutType;
    // Replaces the flag the constructor has just computed, so the copy agrees with this link even
    // if the predecessor's links have changed since.
    link->m_predecessorHasAlsoIncomingLink = m_predecessorHasAlsoIncomingLink;
    return link;
}

bool PLLink::isEqualToLink(const PLLink& other) const
{
    return m_type == other.m_type && m_lag == other.m_lag && m_lagFormat == other.m_lagFormat
        && m_predecessor == other.m_predecessor && m_successor == other.m_successor;
}

void PLLink::setPredecessor(PLTask* task)
{
    m_predecessor = task;
    updatePredecessorHasAlsoIncomingLink();
}

void PLLink::setType(PLLinkType type)
{
    m_type = type;
    updatePredecessorHasAlsoIncomingLink();
}

void PLLink::updatePredecessorHasAlsoIncomingLink()
{
    m_predecessorHasAlsoIncomingLink = false;
    if (!m_predecessor)
        return;
    // A link leaving the predecessor's start meets links arriving at its start, and likewise for finishes.
    const bool leavesStart = m_type == PLLinkType::StartToFinish || m_type == PLLinkType::StartToStart;
    for (const auto& link : m_predecessor->predecessorLinks()) {
        const PLLinkType incoming = link->type();
        const bool arrivesAtStart = incoming == PLLinkType::StartToStart || incoming == PLLinkType::FinishToStart;
        // Both true means start meets start, both false means finish meets finish. A StartToStart
        // link is flagged by an incoming FinishToStart but not by a FinishToFinish.
        if (leavesStart == arrivesAtStart) {
            m_predecessorHasAlsoIncomingLink = true;
            return;
        }
    }
}
