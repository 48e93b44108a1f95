#include "platform/PLDateFormatter.h"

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
    return format;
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
        m_compiled->localeName = locale.name();
    }
    return use(m_compiled->format.get());
}

QString PLDateFormatter::stringFromDate(const QDateTime& date) const
{
    if (!date.isValid())
        return {};
    return withFormat([&date](const icu::DateFormat* format) {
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
    return withFormat([&trimmed](const icu::DateFormat* format) -> std::optional<QDateTime> {
        if (!format)
            return std::nullopt;
        icu::ParsePosition position(0);
        const UDate date = format->parse(unicodeOfQString(trimmed), position);
        if (position.getIndex() == 0 || position.getErrorIndex() >= 0)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(date), QTimeZone::utc());
    });
}
