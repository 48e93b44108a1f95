/*
 * Ties a list's stale mark to a fixed set of notifications from one document at a time.
 */
#include "grid/cells/PLCellListObserver.h"

#include "model/project/PLDocumentInterface.h"

PLCellListObserver::PLCellListObserver(QStringList names, std::function<void()> changed)
    : m_names(std::move(names))
    , m_changed(std::move(changed))
{ }

void PLCellListObserver::setDocument(PLDocumentInterface* document)
{
    if (document == m_document)
        return;
    m_tokens.clear();
    m_document = document;
    m_stale = true;
    if (!document)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    for (const QString& name : m_names) {
        m_tokens.push_back(center.observe(name, document, [this](const PLNotification&) {
            // Marked before the callback runs: the callback may rebuild at once and clear the
            // mark, which must then stay cleared.
            m_stale = true;
            if (m_changed)
                m_changed();
        }));
    }
}
