#pragma once

#include "model/exchange/PLXMLTimephaseDataItem.h"

#include <QList>

/// The TimephasedData records of one distribution collected while an exchange file is read. The reader of
/// the owner's element keeps them and hands them to PLTimephasedData::normalizeXMLItems at the element's
/// end; they never live in the distribution.
class PLTimephasedXMLRecords
{
public:
    void addXMLWorkDataItem(const PLXMLTimephaseDataItem& item) { m_workItems.append(item); }
    /// Keeps only records with a value.
    void addXMLCostDataItem(const PLXMLTimephaseDataItem& item)
    {
        if (!item.value().isEmpty())
            m_costItems.append(item);
    }

    const QList<PLXMLTimephaseDataItem>& workItems() const { return m_workItems; }
    const QList<PLXMLTimephaseDataItem>& costItems() const { return m_costItems; }

private:
    QList<PLXMLTimephaseDataItem> m_workItems;
    QList<PLXMLTimephaseDataItem> m_costItems;
};
