/*
 * Turns a property name into its enumerator through a chain of whole-name comparisons, keeping no
 * state between calls.
 */
#include "exchange/PLICalPropertyKind.h"

PLICalPropertyKind iCalPropertyKind(const QString& name)
{
    // The comparisons below are case-sensitive, so "dtstart" matches only through this copy; a
    // name with parameters still attached, such as "DTSTART;VALUE=DATE", matches none.
    const QString upper = name.toUpper();
    if (upper == QLatin1String("BEGIN"))
        return PLICalPropertyKind::Begin;
    if (upper == QLatin1String("END"))
        return PLICalPropertyKind::End;
    if (upper == QLatin1String("DTSTART"))
        return PLICalPropertyKind::DateTimeStart;
    if (upper == QLatin1String("DTEND"))
        return PLICalPropertyKind::DateTimeEnd;
    if (upper == QLatin1String("SUMMARY"))
        return PLICalPropertyKind::Summary;
    if (upper == QLatin1String("RRULE"))
        return PLICalPropertyKind::Rule;
    if (upper == QLatin1String("DURATION"))
        return PLICalPropertyKind::Duration;
    if (upper == QLatin1String("EXDATE"))
        return PLICalPropertyKind::ExceptionDates;
    if (upper == QLatin1String("UID"))
        return PLICalPropertyKind::Uid;
    // An empty or unknown name ends here as an ordinary result, not an error.
    return PLICalPropertyKind::Other;
}
