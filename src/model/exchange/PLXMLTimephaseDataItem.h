#pragma once

// The class keeps its historical spelling (Timephase, against PLTimephasedData): the exchange code names it.

#include "foundation/PLDateTime.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

class PLXMLElementHandler;
class QDebug;

/// One TimephasedData record of an exchange file as read, kept until the records become periods.
class PLXMLTimephaseDataItem
{
public:
    PLDateTime start() const { return m_start; }
    void setStart(PLDateTime start) { m_start = start; }
    PLDateTime finish() const { return m_finish; }
    void setFinish(PLDateTime finish) { m_finish = finish; }
    int64_t uid() const { return m_uid; }
    void setUid(int64_t uid) { m_uid = uid; }
    int64_t type() const { return m_type; }
    void setType(int64_t type) { m_type = type; }
    int64_t unit() const { return m_unit; }
    void setUnit(int64_t unit) { m_unit = unit; }
    /// A number or an ISO-8601 duration text such as "PT0H0M0S".
    const QString& value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }

    /// The handler that reads one TimephasedData element (Type, UID, Start, Finish, Unit, Value) and hands the
    /// record to didRead at its end tag. The reader of the owner's element pushes it and collects the records
    /// in a PLTimephasedXMLRecords.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(
        std::function<void(const PLXMLTimephaseDataItem&)> didRead);

private:
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    int64_t m_uid = 0;
    int64_t m_type = 0;
    int64_t m_unit = 0;
    QString m_value;
};

QDebug operator<<(QDebug debug, const PLXMLTimephaseDataItem& item);
void PrintTo(const PLXMLTimephaseDataItem& item, std::ostream* os);
