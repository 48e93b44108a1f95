#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

/// Two-digit years are read as the years from this many years before the current year to 99 after that
/// (1946 to 2045 in 2026).
inline constexpr int PLTwoDigitYearsBack = 80;

/// Turns dates into text and back in a locale's date and time styles, as the system's date formatter does.
/// Dates are shown in UTC, the process's time zone. The locale is the one set, or else the default locale at
/// the time of each call, so that a change of the locale reaches every holder of a formatter. A style that
/// writes the year with two digits writes it with four where two would read back as another century's year.
///
/// A formatter may be used from several threads: the compiled format of a locale is kept behind a lock.
class PLDateFormatter
{
public:
    /// The styles of the system: none leaves the part out.
    enum class Style { None, Short, Medium, Long, Full };

    PLDateFormatter();
    PLDateFormatter(Style dateStyle, Style timeStyle);
    PLDateFormatter(const PLDateFormatter& other);
    PLDateFormatter& operator=(const PLDateFormatter& other);
    ~PLDateFormatter();

    Style dateStyle() const { return m_dateStyle; }
    Style timeStyle() const { return m_timeStyle; }
    void setDateStyle(Style style);
    void setTimeStyle(Style style);
    /// A lenient formatter reads texts that only come close to its pattern (other separators, a missing
    /// field of the time); on by default.
    bool isLenient() const { return m_lenient; }
    void setLenient(bool lenient);
    /// None: the default locale of the moment.
    const std::optional<QLocale>& locale() const { return m_locale; }
    void setLocale(std::optional<QLocale> locale);

    /// The pattern of the styles in the effective locale (Unicode date-field letters).
    QString dateFormat() const;
    /// The text of the date; empty for an invalid date.
    QString stringFromDate(const QDateTime& date) const;
    /// The date a text names; nothing when the text cannot be read.
    std::optional<QDateTime> dateFromString(const QString& text) const;

private:
    struct Compiled;
    QLocale effectiveLocale() const { return m_locale.value_or(QLocale()); }
    /// Runs use with the compiled formats of the effective locale (a null format when there is none), under the
    /// lock.
    template <class Use> auto withFormat(Use use) const;
    /// Forgets the compiled format after a setting changed.
    void invalidate();

    Style m_dateStyle = Style::None;
    Style m_timeStyle = Style::None;
    bool m_lenient = true;
    std::optional<QLocale> m_locale;
    std::unique_ptr<Compiled> m_compiled;
};
