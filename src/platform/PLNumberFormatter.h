#pragma once

#include <QLocale>
#include <QString>

#include <optional>

/// Turns numbers into text and back as the system's number formatter does for the styles the model formats
/// with: decimal numbers (grouping, at most a few fraction digits), currency amounts (a symbol, a fixed
/// number of fraction digits) and percentages (the fraction times 100 with the locale's percent sign). Numbers follow
/// the locale set, or else the default locale at the time of each call, so that a change of the locale reaches every
/// holder of a formatter.
class PLNumberFormatter
{
public:
    enum class Style { Decimal, Currency, Percent };

    explicit PLNumberFormatter(Style style = Style::Decimal);

    /// The pattern ",##0.##": grouping, no fraction digit required and at most two.
    static PLNumberFormatter decimalFormatter();
    /// Currency style with exactly two fraction digits and the given symbol.
    static PLNumberFormatter currencyFormatter(const QString& currencySymbol);
    /// Percent style: 0.25 is "25%" in the locale's manner, no fraction digit unless set.
    static PLNumberFormatter percentFormatter();
    /// The pattern ",##0": grouping and no fractions, also when reading.
    static PLNumberFormatter integerFormatter();
    /// Lengths: ",##0.## cm" in the metric system, else ",##0.## in"; nothing below 0 reads.
    static PLNumberFormatter metricFormatter(bool metricSystem);

    Style style() const { return m_style; }
    const QString& currencySymbol() const { return m_currencySymbol; }
    void setCurrencySymbol(const QString& symbol) { m_currencySymbol = symbol; }
    int minimumFractionDigits() const { return m_minimumFractionDigits; }
    int maximumFractionDigits() const { return m_maximumFractionDigits; }
    /// Both bounds; the maximum is raised to the minimum when it is smaller. Currency amounts always show
    /// the maximum.
    void setFractionDigits(int minimum, int maximum);
    /// False: a text with a fraction does not read.
    bool allowsFloats() const { return m_allowsFloats; }
    void setAllowsFloats(bool allowsFloats) { m_allowsFloats = allowsFloats; }
    /// A unit written after the number (" cm"); it may be left out when reading.
    const QString& positiveSuffix() const { return m_positiveSuffix; }
    void setPositiveSuffix(const QString& suffix) { m_positiveSuffix = suffix; }
    /// The smallest value that reads; none for no bound.
    const std::optional<double>& minimum() const { return m_minimum; }
    void setMinimum(std::optional<double> minimum) { m_minimum = minimum; }
    /// None: the default locale of the moment.
    const std::optional<QLocale>& locale() const { return m_locale; }
    void setLocale(std::optional<QLocale> locale) { m_locale = std::move(locale); }

    /// The text of the value; empty for a value that is not a finite number.
    QString stringFromNumber(double value) const;
    /// Reads leniently: blanks, grouping separators, the currency symbol and the percent sign are ignored (a
    /// percentage reads back as its fraction). Nothing when the text holds no number.
    std::optional<double> numberFromString(const QString& text) const;

private:
    QLocale effectiveLocale() const { return m_locale.value_or(QLocale()); }

    Style m_style = Style::Decimal;
    QString m_currencySymbol;
    int m_minimumFractionDigits = 0;
    int m_maximumFractionDigits = 2;
    bool m_allowsFloats = true;
    QString m_positiveSuffix;
    std::optional<double> m_minimum;
    std::optional<QLocale> m_locale;
};
