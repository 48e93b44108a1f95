/*
 * Gives the dictionary's typed fields a second, string-keyed access and keeps the calendar formats
 * in step with the patterns they derive from. value() reads one field as a QVariant, setValue()
 * checks the kind of a QVariant before storing it, and toVariantMap() runs value() over a fixed
 * list of keys. A new key therefore needs an entry in each of the three. The two functions at the
 * end convert date orders between their stored codes and three-letter texts.
 */
#include "foundation/PLLocaleDictionary.h"

#include "foundation/PLCalendarFormat.h"

// The pattern and its calendar format change together here, so shortDateCalendarFormat() can
// answer without translating. Assigning the pattern field alone would leave the previous calendar
// format in place.
void PLLocaleDictionary::setShortDateFormatString(const QString& pattern)
{
    m_shortDateFormatString = pattern;
    m_shortDateCalendarFormat = calendarFormatFromDatePattern(pattern);
}

// Same pairing as for the short date; the long date pattern has no calendar format, so its setter
// is a plain assignment.
void PLLocaleDictionary::setTimeFormatString(const QString& pattern)
{
    m_timeFormatString = pattern;
    m_timeCalendarFormat = calendarFormatFromDatePattern(pattern);
}

namespace {

// An empty list counts as not set, so value() answers an invalid QVariant and toVariantMap()
// leaves the key out.
QVariant namesVariant(const QStringList& names)
{
    return names.isEmpty() ? QVariant() : QVariant(names);
}

// Only a null string counts as not set; a text that is empty but not null is still an entry and
// stays in the map.
QVariant textVariant(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

} // namespace

// Numbers and the flag have no unset state, so their five keys answer a valid value even on a
// default-constructed dictionary.
QVariant PLLocaleDictionary::value(const QString& key) const
{
    if (key == PLDateOrder)
        return m_dateOrder;
    if (key == PLTimeFormat)
        return m_timeFormat;
    if (key == PLDateSeparator)
        return textVariant(m_dateSeparator);
    if (key == PLTimeSeparator)
        return textVariant(m_timeSeparator);
    if (key == PLAMDesignation)
        return textVariant(m_amDesignation);
    if (key == PLPMDesignation)
        return textVariant(m_pmDesignation);
    if (key == PLShortDateFormatString)
        return textVariant(m_shortDateFormatString);
    if (key == PLTimeFormatString)
        return textVariant(m_timeFormatString);
    if (key == PLLongDateFormatString)
        return textVariant(m_longDateFormatString);
    if (key == PLShortDatePlaceholderString)
        return textVariant(m_shortDatePlaceholderString);
    if (key == PLTimePlaceholderString)
        return textVariant(m_timePlaceholderString);
    if (key == PLLongDatePlaceholderString)
        return textVariant(m_longDatePlaceholderString);
    if (key == PLWeekStartDay)
        return m_weekStartDay;
    // Goes out as the stored number, the form that setValue() turns back into a rule with
    // enumFromStored().
    if (key == PLFirstWeekStart)
        return storedValue(m_firstWeekStart);
    if (key == PLDatesHaveTime)
        return m_datesHaveTime;
    if (key == PLCurrencySymbol)
        return textVariant(m_currencySymbol);
    if (key == PLWeekDayNameArray)
        return namesVariant(m_weekDayNames);
    if (key == PLShortWeekDayNameArray)
        return namesVariant(m_shortWeekDayNames);
    if (key == PLVeryShortWeekDayNameArray)
        return namesVariant(m_veryShortWeekDayNames);
    if (key == PLMonthNameArray)
        return namesVariant(m_monthNames);
    if (key == PLShortMonthNameArray)
        return namesVariant(m_shortMonthNames);
    if (key == PLQuarterNameArray)
        return namesVariant(m_quarterNames);
    if (key == PLShortQuarterNameArray)
        return namesVariant(m_shortQuarterNames);
    return {};
}

bool PLLocaleDictionary::setValue(const QString& key, const QVariant& value)
{
    // QVariant would also convert text to a number, so strings are ruled out: the text "1" is
    // refused for PLTimeFormat, while an integer or a bool passes.
    const auto isNumber
        = [&] { return value.canConvert<qlonglong>() && value.metaType() != QMetaType::fromType<QString>(); };
    const auto isText = [&] { return value.metaType() == QMetaType::fromType<QString>(); };
    // A QString converts to a one-element QStringList, so without the second test a single text
    // would pass as a list of names.
    const auto isNames = [&] { return value.canConvert<QStringList>() && !isText(); };

    struct TextEntry
    {
        const QString& key;
        void (PLLocaleDictionary::*set)(const QString&);
    };
    // Holds setters rather than fields, because the short date and time patterns must refresh
    // their calendar formats as well.
    static const TextEntry textEntries[] = {
        { PLDateSeparator, &PLLocaleDictionary::setDateSeparator },
        { PLTimeSeparator, &PLLocaleDictionary::setTimeSeparator },
        { PLAMDesignation, &PLLocaleDictionary::setAmDesignation },
        { PLPMDesignation, &PLLocaleDictionary::setPmDesignation },
        { PLShortDateFormatString, &PLLocaleDictionary::setShortDateFormatString },
        { PLTimeFormatString, &PLLocaleDictionary::setTimeFormatString },
        { PLLongDateFormatString, &PLLocaleDictionary::setLongDateFormatString },
        { PLShortDatePlaceholderString, &PLLocaleDictionary::setShortDatePlaceholderString },
        { PLTimePlaceholderString, &PLLocaleDictionary::setTimePlaceholderString },
        { PLLongDatePlaceholderString, &PLLocaleDictionary::setLongDatePlaceholderString },
        { PLCurrencySymbol, &PLLocaleDictionary::setCurrencySymbol },
    };
    for (const auto& entry : textEntries) {
        if (key == entry.key) {
            // A known key with a value of the wrong kind ends the search and leaves the dictionary
            // unchanged.
            if (!isText())
                return false;
            (this->*entry.set)(value.toString());
            return true;
        }
    }

    struct NamesEntry
    {
        const QString& key;
        QStringList PLLocaleDictionary::*names;
    };
    // Nothing is derived from the name lists, so pointers to the fields are enough here.
    static const NamesEntry namesEntries[] = {
        { PLWeekDayNameArray, &PLLocaleDictionary::m_weekDayNames },
        { PLShortWeekDayNameArray, &PLLocaleDictionary::m_shortWeekDayNames },
        { PLVeryShortWeekDayNameArray, &PLLocaleDictionary::m_veryShortWeekDayNames },
        { PLMonthNameArray, &PLLocaleDictionary::m_monthNames },
        { PLShortMonthNameArray, &PLLocaleDictionary::m_shortMonthNames },
        { PLQuarterNameArray, &PLLocaleDictionary::m_quarterNames },
        { PLShortQuarterNameArray, &PLLocaleDictionary::m_shortQuarterNames },
    };
    for (const auto& entry : namesEntries) {
        if (key == entry.key) {
            if (!isNames())
                return false;
            // An empty list is accepted and makes the entry unset again.
            this->*entry.names = value.toStringList();
            return true;
        }
    }

    // Only the numeric keys may pass this point, which lets the last else below stand for
    // PLDatesHaveTime alone.
    if (key != PLDateOrder && key != PLTimeFormat && key != PLWeekStartDay && key != PLFirstWeekStart
        && key != PLDatesHaveTime)
        return false;
    if (!isNumber())
        return false;
    const qlonglong number = value.toLongLong();
    if (key == PLFirstWeekStart) {
        // A rule the week numbering does not know is refused rather than taken as some other rule.
        const std::optional<PLFirstWeekRule> rule = enumFromStored<PLFirstWeekRule>(number);
        if (!rule)
            return false;
        m_firstWeekStart = *rule;
        return true;
    }
    if (key == PLDateOrder)
        m_dateOrder = int32_t(number);
    else if (key == PLTimeFormat)
        m_timeFormat = int32_t(number);
    else if (key == PLWeekStartDay)
        m_weekStartDay = uint32_t(number);
    else
        m_datesHaveTime = number != 0;
    return true;
}

QVariantMap PLLocaleDictionary::toVariantMap() const
{
    // The calendar formats have no key of their own: they are derived again when the patterns are
    // put back through setValue().
    static const QString keys[]
        = { PLDateOrder, PLTimeFormat, PLDateSeparator, PLTimeSeparator, PLAMDesignation, PLPMDesignation,
              PLShortDateFormatString, PLTimeFormatString, PLLongDateFormatString, PLShortDatePlaceholderString,
              PLTimePlaceholderString, PLLongDatePlaceholderString, PLWeekStartDay, PLFirstWeekStart, PLDatesHaveTime,
              PLCurrencySymbol, PLWeekDayNameArray, PLShortWeekDayNameArray, PLVeryShortWeekDayNameArray,
              PLMonthNameArray, PLShortMonthNameArray, PLQuarterNameArray, PLShortQuarterNameArray };
    QVariantMap map;
    for (const QString& key : keys) {
        QVariant entry = value(key);
        if (entry.isValid())
            map.insert(key, entry);
    }
    return map;
}

QString dateOrderString(int32_t code)
{
    switch (code) {
    case PLDateOrderMDY:
        return QStringLiteral("MDY");
    case PLDateOrderYMD:
        return QStringLiteral("YMD");
    default:
        return QStringLiteral("DMY");
    }
}

// The comparison is exact, so "mdy" gives 1 like any unknown text. An incomplete order scanned
// from a locale's pattern, such as "MY", also ends as day, month, year.
int32_t dateOrderFromString(const QString& text)
{
    if (text == QLatin1String("MDY"))
        return PLDateOrderMDY;
    if (text == QLatin1String("YMD"))
        return PLDateOrderYMD;
    return PLDateOrderDMY;
}
