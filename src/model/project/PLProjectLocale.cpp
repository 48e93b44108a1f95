/*
 * Sets up the formatters that show a project's dates, times, numbers and amounts, and keeps its
 * locale dictionary in step with its settings. The date formatters are restyled in place, while
 * the number formatters are replaced by newly made ones. Week start, first week, the time flag and
 * the currency symbol are held in project members; the dictionary carries copies, written again
 * when a setting or the locale changes.
 */
#include "model/project/PLProject.h"
#include "printing/PLPrintInfo.h"

#include <QLocale>

// The project's locale dictionary and the shared formatters through which its dates and numbers are shown.

void PLProject::initSharedFormatters()
{
    applyDateFormatterStyles();
    m_sharedIntegerNumberFormatter = PLNumberFormatter::integerFormatter();
    m_sharedDezimalNumberFormatter = PLNumberFormatter::decimalFormatter();
    m_sharedPercentNumberFormatter = PLNumberFormatter::percentFormatter();
    // QLocale tells metric, US and UK measurement apart; only the metric system gives centimetres
    // here, so a UK locale gets inches.
    const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
    m_sharedMetricNumberFormatter = PLNumberFormatter::metricFormatter(metric);
    // Page measures follow the unit the lengths are shown in, both ways: a locale may change between projects.
    PLPrintInfo::setLengthUnit(metric ? PLPrintInfo::CentimetreLengthUnit : PLPrintInfo::InchLengthUnit);
    m_sharedCurrencyFormatter = PLNumberFormatter::currencyFormatter(m_currencySymbol);
}

void PLProject::applyDateFormatterStyles()
{
    using Style = PLDateFormatter::Style;
    const auto apply = [](PLDateFormatter& formatter, Style dateStyle, Style timeStyle) {
        formatter.setDateStyle(dateStyle);
        formatter.setTimeStyle(timeStyle);
        formatter.setLenient(true);
    };
    apply(m_sharedLongLongDateFormatter, Style::Full, Style::Short);
    apply(m_sharedLongDateFormatter, Style::Medium, Style::Short);
    // Style::None leaves out one half: this formatter shows no time, the next one no date.
    apply(m_sharedShortDateFormatter, Style::Short, Style::None);
    apply(m_sharedTimeFormatter, Style::None, Style::Short);
}

QString PLProject::longDateString(PLDateTime date) const
{
    return m_sharedLongDateFormatter.stringFromDate(nsDateFromDateTime(date));
}

QString PLProject::shortDateString(PLDateTime date) const
{
    return m_sharedShortDateFormatter.stringFromDate(nsDateFromDateTime(date));
}

QString PLProject::timeString(PLDateTime date) const
{
    return m_sharedTimeFormatter.stringFromDate(nsDateFromDateTime(date));
}

void PLProject::setCurrencySymbol(const QString& symbol)
{
    // The member has to change too: updateLocaleDictionary and currentLocaleDidChange fill the
    // dictionary from it, and would otherwise bring the old symbol back.
    m_currencySymbol = symbol;
    m_localeDictionary.setCurrencySymbol(symbol);
    m_sharedCurrencyFormatter.setCurrencySymbol(symbol);
}

void PLProject::setDatesHaveTime(bool datesHaveTime)
{
    if (datesHaveTime == m_datesHaveTime)
        return;
    m_datesHaveTime = datesHaveTime;
    updateLocaleDictionary();
}

void PLProject::updateLocaleDictionary()
{
    m_localeDictionary.setWeekStartDay(uint32_t(m_weekStartDay));
    m_localeDictionary.setFirstWeekStart(m_firstWeekStart);
    m_localeDictionary.setDatesHaveTime(m_datesHaveTime);
    m_localeDictionary.setCurrencySymbol(m_currencySymbol);
}

void PLProject::currentLocaleDidChange()
{
    applyDateFormatterStyles();
    m_sharedDezimalNumberFormatter = PLNumberFormatter::decimalFormatter();
    // A new snapshot as a whole: holders of the old one keep reading a consistent dictionary.
    PLLocaleDictionary dictionary = *sharedLocaleDictionary();
    // The copy starts with the shared dictionary's values, so the project's own four settings go
    // over them before it replaces the member; one left out would fall back to the shared value.
    dictionary.setWeekStartDay(uint32_t(m_weekStartDay));
    dictionary.setFirstWeekStart(m_firstWeekStart);
    dictionary.setDatesHaveTime(m_datesHaveTime);
    dictionary.setCurrencySymbol(m_currencySymbol);
    m_localeDictionary = std::move(dictionary);
}
