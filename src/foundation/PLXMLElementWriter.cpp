#include "foundation/PLXMLElementWriter.h"

#include "foundation/PLDateTime.h"
#include "foundation/PLXMLValues.h"
#include "platform/PLAssert.h"

#include <QtGlobal>

#include <charconv>

void PLXMLElementWriter::checkOrder(QLatin1StringView name)
{
    if (m_levels.isEmpty() || m_levels.last().order.empty())
        return;
    Level& level = m_levels.last();
    // The children mostly follow one another closely in the order, so the search starts where the last one
    // stood; a repeated child (a Baseline, a Rate) finds itself again.
    for (size_t index = level.next; index < level.order.size(); ++index) {
        if (level.order[index] == name) {
            level.next = index;
            return;
        }
    }
    qWarning("Element %.*s is out of the schema's order", int(name.size()), name.data());
    PL_ASSERT(false && "element out of the schema's order", return );
}

void PLXMLElementWriter::date(QLatin1StringView name, int64_t date)
{
    // The distant future has no text either: it is the open end of a range.
    if (date == PLNoDate)
        return;
    if (const QString text = xmlStringFromDateTime(date); !text.isEmpty())
        element(name, text);
}

QLatin1StringView PLXMLElementWriter::number(qint64 value)
{
    const auto result = std::to_chars(m_number, m_number + sizeof(m_number), value);
    return QLatin1StringView(m_number, result.ptr - m_number);
}
