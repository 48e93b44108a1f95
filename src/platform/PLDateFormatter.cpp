#include "platform/PLDateFormatter.h"

#include "platform/PLClock.h"

#include <QTimeZone>

#include <mutex>
#include <unicode/datefmt.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace {

icu::DateFormat::EStyle icuDateStyle(PLDateFormatter::Style style)
{
    switch (style) {
    case PLDateFormatter::Style::None:
        return icu::DateFormat::kNone;
    case PLDateFormatter::Style::Short:
        return icu::DateFormat::kShort;
    case PLDateFormatter::Style::Medium:
        return icu::DateFormat::kMedium;
    case PLDateFormatter::Style::Long:
        return icu::DateFormat::kLong;
    case PLDateFormatter::Style::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

QString qStringOfUnicode(const icu::UnicodeString& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

icu::UnicodeString unicodeOfQString(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

} // namespace

// The ICU format of the locale last used; rebuilt when the effective locale or a setting changes.
struct PLDateFormatter::Compiled
{
    std::mutex mutex;
    QString localeName;
    std::unique_ptr<icu::DateFormat> format;
    /// The format with four-digit years where its pattern has two-digit ones; null when it has none.
    std::unique_ptr<icu::DateFormat> fullYearFormat;
};

PLDateFormatter::PLDateFormatter()
    : m_compiled(std::make_unique<Compiled>())
{ }

PLDateFormatter::PLDateFormatter(Style dateStyle, Style timeStyle)
    : m_dateStyle(dateStyle)
    , m_timeStyle(timeStyle)
    , m_compiled(std::make_unique<Compiled>())
{ }

PLDateFormatter::PLDateFormatter(const PLDateFormatter& other)
    : m_dateStyle(other.m_dateStyle)
    , m_timeStyle(other.m_timeStyle)
    , m_lenient(other.m_lenient)
    , m_locale(other.m_locale)
    , m_compiled(std::make_unique<Compiled>())
{ }

PLDateFormatter& PLDateFormatter::operator=(const PLDateFormatter& other)
{
    if (this != &other) {
        m_dateStyle = other.m_dateStyle;
        m_timeStyle = other.m_timeStyle;
        m_lenient = other.m_lenient;
        m_locale = other.m_locale;
        invalidate();
    }
    return *this;
}

PLDateFormatter::~PLDateFormatter() = default;

void PLDateFormatter::setDateStyle(Style style)
{
    m_dateStyle = style;
    invalidate();
}

void PLDateFormatter::setTimeStyle(Style style)
{
    m_timeStyle = style;
    invalidate();
}

void PLDateFormatter::setLenient(bool lenient)
{
    m_lenient = lenient;
    invalidate();
}

void PLDateFormatter::setLocale(std::optional<QLocale> locale)
{
    m_locale = std::move(locale);
    invalidate();
}

void PLDateFormatter::invalidate()
{
    std::lock_guard lock(m_compiled->mutex);
    m_compiled->format.reset();
    m_compiled->fullYearFormat.reset();
}

namespace {

/// The ICU format of the styles in the locale; null when ICU has none (both styles none).
std::unique_ptr<icu::DateFormat> makeIcuDateFormat(
    PLDateFormatter::Style dateStyle, PLDateFormatter::Style timeStyle, bool lenient, const QLocale& locale)
{
    if (dateStyle == PLDateFormatter::Style::None && timeStyle == PLDateFormatter::Style::None)
        return nullptr;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icuDateStyle(dateStyle), icuDateStyle(timeStyle), icuLocale));
    if (!format)
        return nullptr;
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
    format->setLenient(lenient);
    // Two-digit years are read in the century that starts PLTwoDigitYearsBack years before the program's
    // now, not the system clock's.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
        UErrorCode status = U_ZERO_ERROR;
        simple->set2DigitYearStart(
            UDate(PLClock::wallClockNow().addYears(-PLTwoDigitYearsBack).toMSecsSinceEpoch()), status);
    }
    return format;
}

/// The pattern with its two-letter year fields ("yy") written with four letters; empty when it has none.
/// Quoted text stays as it is.
icu::UnicodeString fullYearPattern(const icu::UnicodeString& pattern)
{
    icu::UnicodeString result;
    bool quoted = false;
    bool changed = false;
    for (int32_t i = 0; i < pattern.length();) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            quoted = !quoted;
            result.append(c);
            ++i;
            continue;
        }
        if (quoted || c != u'y') {
            result.append(c);
            ++i;
            continue;
        }
        int32_t run = 0;
        while (i + run < pattern.length() && pattern.charAt(i + run) == u'y')
            ++run;
        const int32_t letters = run == 2 ? 4 : run;
        for (int32_t k = 0; k < letters; ++k)
            result.append(u'y');
        changed = changed || run == 2;
        i += run;
    }
    return changed ? result : icu::UnicodeString();
}

/// The format with four-digit years where the format writes two; null when it writes none.
std::unique_ptr<icu::DateFormat> makeFullYearFormat(const icu::DateFormat* format)
{
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
    if (!simple)
        return nullptr;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    const icu::UnicodeString full = fullYearPattern(pattern);
    if (full.isEmpty())
        return nullptr;
    std::unique_ptr<icu::SimpleDateFormat> copy(simple->clone());
    copy->applyPattern(full);
    return copy;
}

/// Whether a two-digit year reads back as the year: it lies within the years two digits are read as, a year
/// short of the first so that readers that count the window from this moment of the year agree.
bool twoDigitYearReadsBack(int year)
{
    const int current = PLClock::wallClockNow().date().year();
    return year > current - PLTwoDigitYearsBack && year < current - PLTwoDigitYearsBack + 100;
}

} // namespace

QString PLDateFormatter::dateFormat() const
{
    const std::unique_ptr<icu::DateFormat> format
        = makeIcuDateFormat(m_dateStyle, m_timeStyle, m_lenient, effectiveLocale());
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return qStringOfUnicode(pattern);
}

template <class Use> auto PLDateFormatter::withFormat(Use use) const
{
    const QLocale locale = effectiveLocale();
    std::lock_guard lock(m_compiled->mutex);
    if (!m_compiled->format || m_compiled->localeName != locale.name()) {
        m_compiled->format = makeIcuDateFormat(m_dateStyle, m_timeStyle, m_lenient, locale);
        m_compiled->fullYearFormat = makeFullYearFormat(m_compiled->format.get());
        m_compiled->localeName = locale.name();
    }
    return use(*m_compiled);
}

QString PLDateFormatter::stringFromDate(const QDateTime& date) const
{
    if (!date.isValid())
        return {};
    return withFormat([&date](const Compiled& compiled) {
        const icu::DateFormat* format = compiled.format.get();
        // 4/19/84 would read back as 1984 for a finish in 2084.
        if (compiled.fullYearFormat && !twoDigitYearReadsBack(date.toUTC().date().year()))
            format = compiled.fullYearFormat.get();
        icu::UnicodeString text;
        if (format)
            format->format(UDate(date.toMSecsSinceEpoch()), text);
        return qStringOfUnicode(text);
    });
}

std::optional<QDateTime> PLDateFormatter::dateFromString(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return withFormat([&trimmed](const Compiled& compiled) -> std::optional<QDateTime> {
        const icu::DateFormat* format = compiled.format.get();
        if (!format)
            return std::nullopt;
        icu::ParsePosition position(0);
        const UDate date = format->parse(unicodeOfQString(trimmed), position);
        if (position.getIndex() == 0 || position.getErrorIndex() >= 0)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(date), QTimeZone::utc());
    });
}
