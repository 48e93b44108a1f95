#include "document/PLKeyedArchiver.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarArchiveComparison.h"

PLKeyedArchiver::~PLKeyedArchiver()
{
    // The references are not owned; clear them so that nothing reaches them through a stale archiver.
    m_document = nullptr;
    m_project = nullptr;
    m_styleParent = nullptr;
}

std::shared_ptr<PLCalendar> PLKeyedArchiver::sharedCalcCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    if (!calendar)
        return calendar;
    const size_t hash = calendarArchiveHash(*calendar);
    const auto [first, last] = m_calcCalendars.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (calendarsArchiveAlike(*it->second, *calendar))
            return it->second;
    }
    m_calcCalendars.emplace(hash, calendar);
    return calendar;
}
