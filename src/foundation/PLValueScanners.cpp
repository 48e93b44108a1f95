/*
 * Turns single field texts into integers, decimals, flags and dates. The range checks and the flag
 * reader build on the plain number scans, and the options object feeds its format and dictionary
 * to the date scan, then tries ISO 8601 when that fails. The result tells whether the text was
 * accepted, not whether the out-parameter was touched: some readers write to it and still return
 * false.
 */
#include "foundation/PLValueScanners.h"

#include "foundation/PLCalendarFormat.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLScanner.h"

bool scanIntegerValue(const QString& text, int64_t* value)
{
    if (text.isEmpty())
        return false;
    PLScanner scanner(text);
    return scanner.scanLongLong(value);
}

bool scanIntegerInRange(const QString& text, int64_t* value, int64_t minimum, int64_t maximum)
{
    int64_t number = 0;
    if (!scanIntegerValue(text, &number))
        return false;
    if (value)
        *value = number;
    return number >= minimum && number <= maximum;
}

bool scanLocalizedDoubleValue(const QString& text, double* value)
{
    if (text.isEmpty())
        return false;
    PLScanner scanner = PLScanner::localizedScannerWithString(text);
    return scanner.scanDouble(value);
}

bool scanDoubleInRange(const QString& text, double* value, double minimum, double maximum)
{
    double number = 0;
    if (!scanLocalizedDoubleValue(text, &number))
        return false;
    if (value)
        *value = number;
    // The bounds are inclusive, and a NaN fails both comparisons.
    return number >= minimum && number <= maximum;
}

bool scanBooleanValue(const QString& text, bool* value)
{
    int64_t number = 0;
    // A leading number settles the matter: "2" is refused here without a look at the words.
    if (scanIntegerValue(text, &number)) {
        if (number != 0 && number != 1)
            return false;
        if (value)
            *value = number == 1;
        return true;
    }
    // An empty or blank text occurs in any text, yet says nothing: an empty cell of an imported flag
    // column must not switch the flag on.
    if (text.trimmed().isEmpty())
        return false;
    static const QString yesWords = QStringLiteral("Yes Ja Si Oui S\u00ec \u662f\u7684");
    if (!yesWords.contains(text, Qt::CaseInsensitive))
        return false;
    if (value)
        *value = true;
    return true;
}

bool scanDateWithDefaultTime(const QString& text, const QString& format, PLDateTime* date, int64_t defaultMinutes,
    const PLLocaleDictionary* dictionary)
{
    // Imported text: a date the text does not exactly name is no date (no literal skipped).
    PLDateTime result = exactDateTimeFromString(text, format, dictionary);
    const bool read = !isNoDate(result);
    // With 480 default minutes, a ten-character "01.03.2025" becomes 08:00 of that day; a longer
    // text keeps the time it was read with.
    if (read && text.size() <= 10)
        result += defaultMinutes;
    // Written on failure too, so a failed read replaces the caller's earlier value with no date.
    if (date)
        *date = result;
    return read;
}

// The format comes from m_dictionary, which must stay declared before m_dateFormat, since members
// are initialized in the order of declaration.
PLTextReadOptions::PLTextReadOptions()
    : m_dictionary(sharedLocaleDictionary())
    , m_dateFormat(m_dictionary->longDateFormatString())
{ }

PLTextReadOptions::PLTextReadOptions(const QVariantMap& options)
    : m_dictionary(sharedLocaleDictionary())
{
    const QVariant format = options.value(PLLongDateFormatString);
    // An absent key gives an invalid variant, which falls back to the locale's format like any
    // other value that is no string.
    m_dateFormat = format.typeId() == QMetaType::QString ? format.toString() : m_dictionary->longDateFormatString();
}

bool PLTextReadOptions::scanDate(const QString& text, PLDateTime* date, int64_t defaultMinutes) const
{
    if (scanDateWithDefaultTime(text, m_dateFormat, date, defaultMinutes, m_dictionary.get()))
        return true;
    bool hasTime = false;
    PLDateTime iso = isoDateTimeFromString(text, &hasTime);
    if (isNoDate(iso))
        return false;
    // The parser reports whether a time was present, so an explicit midnight keeps 00:00 and gets
    // no default.
    if (!hasTime)
        iso += defaultMinutes;
    if (date)
        *date = iso;
    ++m_isoDatesRead;
    return true;
}
