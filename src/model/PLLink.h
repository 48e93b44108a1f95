#pragma once

#include "model/PLModelTypes.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class PLProject;
class PLTask;

/// One dependency between two tasks: the predecessor drives the successor by the link type, shifted by the
/// lag. Both tasks hold the same link object; the project keeps the list of all links.
class PLLink
{
public:
    /// A new link with a new GUID, no lag (format days) and layout 1, not yet in any list.
    PLLink(PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type);
    static std::shared_ptr<PLLink> linkWithProject(
        PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type);

    /// A copy with its own new GUID.
    std::shared_ptr<PLLink> copy() const;
    /// Same type, lag and lag format between the same two task objects (GUIDs are not compared).
    bool isEqualToLink(const PLLink& other) const;

    const QString& guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    /// The task whose start or finish drives (not owned).
    PLTask* predecessor() const { return m_predecessor; }
    void setPredecessor(PLTask* task);
    /// The driven task (not owned).
    PLTask* successor() const { return m_successor; }
    void setSuccessor(PLTask* task) { m_successor = task; }
    PLLinkType type() const { return m_type; }
    void setType(PLLinkType type);
    /// Minutes; negative values are leads.
    int64_t lag() const { return m_lag; }
    void setLag(int64_t lag) { m_lag = lag; }
    int32_t lagFormat() const { return m_lagFormat; }
    void setLagFormat(int32_t format) { m_lagFormat = format; }
    int32_t layoutType() const { return m_layoutType; }
    void setLayoutType(int32_t layoutType) { m_layoutType = layoutType; }
    /// Another link arrives at the end of the predecessor from which this link leaves.
    bool predecessorHasAlsoIncomingLink() const { return m_predecessorHasAlsoIncomingLink; }

private:
    void updatePredecessorHasAlsoIncomingLink();

    QString m_guid;
    PLTask* m_predecessor = nullptr;
    PLTask* m_successor = nullptr;
    PLLinkType m_type = PLLinkType::FinishToStart;
    int64_t m_lag = 0;
    int32_t m_lagFormat = 7;
    PLProject* m_project = nullptr;
    bool m_predecessorHasAlsoIncomingLink = false;
    int32_t m_layoutType = 1;
};
