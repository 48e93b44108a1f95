#pragma once

#include "foundation/PLDateTime.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <memory>

// Keys of the locale dictionary, as views and projects address its entries.
inline const QString PLDateOrder = QStringLiteral("PLDateOrder");
inline const QString PLTimeFormat = QStringLiteral("PLTimeFormat");
inline const QString PLDateSeparator = QStringLiteral("PLDateSeparator");
inline const QString PLTimeSeparator = QStringLiteral("PLTimeSeparator");
inline const QString PLAMDesignation = QStringLiteral("PLAMDesignation");
inline const QString PLPMDesignation = QStringLiteral("PLPMDesignation");
inline const QString PLShortDateFormatString = QStringLiteral("PLShortDateFormatString");
inline const QString PLTimeFormatString = QStringLiteral("PLTimeFormatString");
inline const QString PLLongDateFormatString = QStringLiteral("PLLongDateFormatString");
inline const QString PLShortDatePlaceholderString = QStringLiteral("PLShortDatePlaceholderString");
inline const QString PLTimePlaceholderString = QStringLiteral("PLTimePlaceholderString");
inline const QString PLLongDatePlaceholderString = QStringLiteral("PLLongDatePlaceholderString");
inline const QString PLWeekStartDay = QStringLiteral("PLWeekStartDay");
inline const QString PLFirstWeekStart = QStringLiteral("PLFirstWeekStart");
inline const QString PLDatesHaveTime = QStringLiteral("PLDatesHaveTime");
inline const QString PLWeekDayNameArray = QStringLiteral("PLWeekDayNameArray");
inline const QString PLShortWeekDayNameArray = QStringLiteral("PLShortWeekDayNameArray");
inline const QString PLVeryShortWeekDayNameArray = QStringLiteral("PLVeryShortWeekDayNameArray");
inline const QString PLMonthNameArray = QStringLiteral("PLMonthNameArray");
inline const QString PLShortMonthNameArray = QStringLiteral("PLShortMonthNameArray");
inline const QString PLQuarterNameArray = QStringLiteral("PLQuarterNameArray");
inline const QString PLShortQuarterNameArray = QStringLiteral("PLShortQuarterNameArray");
inline const QString PLCurrencySymbol = QStringLiteral("PLCurrencySymbol");

/// Date orders of PLDateOrder.
enum PLDateOrderCode : int32_t { PLDateOrderMDY = 0, PLDateOrderDMY = 1, PLDateOrderYMD = 2 };

/// Separators, designations, names, patterns and week rules of a locale, read by the date formatter, the
/// parsers, date cells, date fields and the timescale.
///
/// The patterns (short date, time, long date) are patterns of the system date formatter ("dd.MM.yyyy");
/// shortDateCalendarFormat() and timeCalendarFormat() answer them translated into calendar formats.
///
/// The process-wide dictionary is shared between threads as an immutable snapshot; a project takes a copy
/// by value and changes its own week settings and currency symbol.
class PLLocaleDictionary
{
public:
    PLLocaleDictionary() = default;

    int32_t dateOrder() const { return m_dateOrder; }
    void setDateOrder(int32_t order) { m_dateOrder = order; }
    /// 1 for a 24-hour clock, 0 for a 12-hour clock.
    int32_t timeFormat() const { return m_timeFormat; }
    void setTimeFormat(int32_t format) { m_timeFormat = format; }
    const QString& dateSeparator() const { return m_dateSeparator; }
    void setDateSeparator(const QString& separator) { m_dateSeparator = separator; }
    const QString& timeSeparator() const { return m_timeSeparator; }
    void setTimeSeparator(const QString& separator) { m_timeSeparator = separator; }
    const QString& amDesignation() const { return m_amDesignation; }
    void setAmDesignation(const QString& designation) { m_amDesignation = designation; }
    const QString& pmDesignation() const { return m_pmDesignation; }
    void setPmDesignation(const QString& designation) { m_pmDesignation = designation; }

    const QString& shortDateFormatString() const { return m_shortDateFormatString; }
    void setShortDateFormatString(const QString& pattern);
    const QString& timeFormatString() const { return m_timeFormatString; }
    void setTimeFormatString(const QString& pattern);
    const QString& longDateFormatString() const { return m_longDateFormatString; }
    void setLongDateFormatString(const QString& pattern) { m_longDateFormatString = pattern; }
    /// The short date pattern as a calendar format (empty when there is no pattern).
    const QString& shortDateCalendarFormat() const { return m_shortDateCalendarFormat; }
    /// The time pattern as a calendar format (empty when there is no pattern).
    const QString& timeCalendarFormat() const { return m_timeCalendarFormat; }

    const QString& shortDatePlaceholderString() const { return m_shortDatePlaceholderString; }
    void setShortDatePlaceholderString(const QString& text) { m_shortDatePlaceholderString = text; }
    const QString& timePlaceholderString() const { return m_timePlaceholderString; }
    void setTimePlaceholderString(const QString& text) { m_timePlaceholderString = text; }
    const QString& longDatePlaceholderString() const { return m_longDatePlaceholderString; }
    void setLongDatePlaceholderString(const QString& text) { m_longDatePlaceholderString = text; }

    /// First weekday, plain numbering (0 = Sunday).
    uint32_t weekStartDay() const { return m_weekStartDay; }
    void setWeekStartDay(uint32_t day) { m_weekStartDay = day; }
    PLFirstWeekRule firstWeekStart() const { return m_firstWeekStart; }
    void setFirstWeekStart(PLFirstWeekRule rule) { m_firstWeekStart = rule; }
    bool datesHaveTime() const { return m_datesHaveTime; }
    void setDatesHaveTime(bool haveTime) { m_datesHaveTime = haveTime; }
    const QString& currencySymbol() const { return m_currencySymbol; }
    void setCurrencySymbol(const QString& symbol) { m_currencySymbol = symbol; }

    /// Seven names each, Sunday first.
    const QStringList& weekDayNameArray() const { return m_weekDayNames; }
    const QStringList& shortWeekDayNameArray() const { return m_shortWeekDayNames; }
    const QStringList& veryShortWeekDayNameArray() const { return m_veryShortWeekDayNames; }
    /// Twelve names each.
    const QStringList& monthNameArray() const { return m_monthNames; }
    const QStringList& shortMonthNameArray() const { return m_shortMonthNames; }
    /// Four names each.
    const QStringList& quarterNameArray() const { return m_quarterNames; }
    const QStringList& shortQuarterNameArray() const { return m_shortQuarterNames; }
    void setWeekDayNameArray(const QStringList& names) { m_weekDayNames = names; }
    void setShortWeekDayNameArray(const QStringList& names) { m_shortWeekDayNames = names; }
    void setVeryShortWeekDayNameArray(const QStringList& names) { m_veryShortWeekDayNames = names; }
    void setMonthNameArray(const QStringList& names) { m_monthNames = names; }
    void setShortMonthNameArray(const QStringList& names) { m_shortMonthNames = names; }
    void setQuarterNameArray(const QStringList& names) { m_quarterNames = names; }
    void setShortQuarterNameArray(const QStringList& names) { m_shortQuarterNames = names; }

    /// The entry under a key (PLDateOrder, PLWeekDayNameArray, ...); an invalid QVariant for an unknown key
    /// or an entry that is not set.
    QVariant value(const QString& key) const;
    /// Sets the entry under a key; answers false for an unknown key, a value of the wrong kind or a first-week
    /// rule that does not exist.
    bool setValue(const QString& key, const QVariant& value);
    /// Every set entry by key.
    QVariantMap toVariantMap() const;

private:
    int32_t m_dateOrder = PLDateOrderDMY;
    int32_t m_timeFormat = 1;
    QString m_dateSeparator = QStringLiteral(".");
    QString m_timeSeparator = QStringLiteral(":");
    QString m_amDesignation;
    QString m_pmDesignation;
    QString m_shortDateFormatString;
    QString m_timeFormatString;
    QString m_longDateFormatString;
    QString m_shortDateCalendarFormat;
    QString m_timeCalendarFormat;
    QString m_shortDatePlaceholderString;
    QString m_timePlaceholderString;
    QString m_longDatePlaceholderString;
    uint32_t m_weekStartDay = 0;
    PLFirstWeekRule m_firstWeekStart = PLFirstWeekRule::ContainsJanuaryFirst;
    bool m_datesHaveTime = false;
    QString m_currencySymbol;
    QStringList m_weekDayNames;
    QStringList m_shortWeekDayNames;
    QStringList m_veryShortWeekDayNames;
    QStringList m_monthNames;
    QStringList m_shortMonthNames;
    QStringList m_quarterNames;
    QStringList m_shortQuarterNames;
};

/// The process-wide dictionary of the current locale, built on first use. Safe on any thread: the answer
/// is a snapshot that stays valid while held, also across a rebuild.
std::shared_ptr<const PLLocaleDictionary> sharedLocaleDictionary();

/// A new dictionary of a locale (by default the current one).
PLLocaleDictionary buildLocaleDictionary(const QLocale& locale = QLocale());

/// Replaces the shared dictionary by one built from the current locale (after a change of system locale).
void rebuildSharedLocaleDictionary();

/// "MDY" for 0, "YMD" for 2, "DMY" for any other code.
QString dateOrderString(int32_t code);
/// 0 for "MDY", 2 for "YMD", 1 for "DMY" and any other text.
int32_t dateOrderFromString(const QString& text);
