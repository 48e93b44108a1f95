#pragma once

#include "platform/PLNotificationCenter.h"

#include <QStringList>

#include <functional>
#include <vector>

class PLDocumentInterface;

/// The notifications a list cell rebuilds its list on, heard from the cell's own document only. A
/// notification marks the list stale; the cell rebuilds it when the list is next read, so that a burst of
/// changes (one per edited resource) costs one rebuild, and the cells of other windows none.
class PLCellListObserver
{
public:
    /// `changed` runs after the list was marked stale (a cell with an open list rebuilds there at once).
    PLCellListObserver(QStringList names, std::function<void()> changed);

    /// Observes the document's notifications; a new document marks the list stale. Nothing changes when the
    /// document is the one observed.
    void setDocument(PLDocumentInterface* document);
    PLDocumentInterface* document() const { return m_document; }

    bool isStale() const { return m_stale; }
    void setStale(bool stale) { m_stale = stale; }

private:
    QStringList m_names;
    std::function<void()> m_changed;
    PLDocumentInterface* m_document = nullptr;
    std::vector<PLObserverToken> m_tokens;
    bool m_stale = true;
};
