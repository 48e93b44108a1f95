/*
 * Builds a locale dictionary in one pass and holds the process-wide copy. The locale's short date
 * and time patterns are only scanned for field order, clock and separator; the stored patterns and
 * placeholders are then composed from fixed layouts with those facts. Names come first, because
 * the time placeholder of a 12-hour clock uses the AM and PM designations. Readers share an
 * immutable snapshot through a mutex-guarded pointer, and a rebuild swaps that pointer instead of
 * changing the dictionary.
 */
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLLocalizedString.h"

#include <mutex>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>

// The dictionary is built from ICU's data for the locale, which has the facts Qt lacks (minimum days of the
// first week, quarter names, the short patterns in date-formatter letters). Where ICU has no answer, Qt's
// locale data stands in and the minimum days of the first week follow the first weekday: 4 where weeks
// start on Monday (the European rule), else 1.

namespace {

// Both sides hold UTF-16 units, so the buffer can be read as QChar. The length is passed because
// ICU's buffer need not be null-terminated; the QString takes its own copy.
QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// QLocale::name() gives the language_TERRITORY form, such as "de_DE", which ICU accepts as a
// locale ID.
icu::Locale icuLocale(const QLocale& locale)
{
    return icu::Locale(locale.name().toLatin1().constData());
}

// Only SimpleDateFormat can give its pattern. A null format, from a failed ICU factory call, also
// fails the cast, so both cases answer an empty string and the callers turn to Qt.
QString icuPattern(const icu::DateFormat* format)
{
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
    if (!simple)
        return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return fromIcu(pattern);
}

QString shortDatePattern(const QLocale& locale)
{
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icuLocale(locale)));
    const QString pattern = icuPattern(format.get());
    return pattern.isEmpty() ? locale.dateFormat(QLocale::ShortFormat) : pattern;
}

QString shortTimePattern(const QLocale& locale)
{
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale(locale)));
    const QString pattern = icuPattern(format.get());
    return pattern.isEmpty() ? locale.timeFormat(QLocale::ShortFormat) : pattern;
}

bool isSeparator(QChar c)
{
    return c.isPunct() || c.isSpace();
}

// What the dictionary needs from a date pattern: the fields as D, M and Y in order of first
// appearance, and the first separator character.
struct DatePatternFacts
{
    QString order;
    QString separator;
};

// Each field letter counts once however often it repeats. "M/d/yy" adds M, takes "/" as separator,
// adds D, skips the second "/", adds Y and ignores the last y: order "MDY", separator "/". For
// "yyyy. M. d." the separator is "." alone, since the space comes after it.
DatePatternFacts scanDatePattern(const QString& pattern)
{
    DatePatternFacts facts;
    for (const QChar c : pattern) {
        if (c == u'\'')
            continue;
        const auto add = [&](QChar letter) {
            if (!facts.order.contains(letter))
                facts.order.append(letter);
        };
        // Several ICU letters stand for the same kind of field, so they are folded into D, Y or M;
        // dateOrderFromString() knows only these.
        if (c == u'd' || c == u'D' || c == u'F' || c == u'g')
            add(u'D');
        else if (c == u'y' || c == u'Y' || c == u'u')
            add(u'Y');
        else if (c == u'M' || c == u'L')
            add(u'M');
        else if (facts.separator.isEmpty() && isSeparator(c))
            facts.separator = c;
    }
    return facts;
}

struct TimePatternFacts
{
    bool twentyFourHour = true;
    QString separator;
};

// The hour letter decides the clock: H and k belong to 24-hour patterns, h and K to 12-hour ones.
// "h:mm a" gives a 12-hour clock with ":", as the later space no longer counts. A pattern without
// an hour letter keeps the 24-hour default.
TimePatternFacts scanTimePattern(const QString& pattern)
{
    TimePatternFacts facts;
    for (const QChar c : pattern) {
        if (c == u'\'')
            continue;
        if (c == u'H' || c == u'k')
            facts.twentyFourHour = true;
        else if (c == u'h' || c == u'K')
            facts.twentyFourHour = false;
        else if (facts.separator.isEmpty() && isSeparator(c))
            facts.separator = c;
    }
    return facts;
}

// Takes all the wanted names or none, so a caller never mixes ICU names with Qt names in one list.
// With first 1 and wanted 7 the array must hold at least 8 entries; a shorter or null one gives an
// empty list.
QStringList icuNames(const icu::UnicodeString* names, int32_t count, int32_t first, int32_t wanted)
{
    QStringList list;
    if (!names || count < first + wanted)
        return list;
    for (int32_t i = first; i < first + wanted; ++i)
        list.append(fromIcu(names[i]));
    return list;
}

// Qt numbers Monday 1 to Sunday 7, so day 7 goes first to put Sunday at index 0, as the
// dictionary's weekday lists require.
QStringList qtWeekdayNames(const QLocale& locale, QLocale::FormatType type)
{
    QStringList names;
    for (int day : { 7, 1, 2, 3, 4, 5, 6 })
        names.append(locale.standaloneDayName(day, type));
    return names;
}

QStringList qtMonthNames(const QLocale& locale, QLocale::FormatType type)
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names.append(locale.monthName(month, type));
    return names;
}

// Masks from the string tables mark the separator with %1; the built-in patterns use %@.
QString withSeparators(QString format, const QString& separator)
{
    return format.replace(QStringLiteral("%@"), separator).replace(QStringLiteral("%1"), separator);
}

void fillNames(PLLocaleDictionary& dictionary, const QLocale& locale)
{
    // ICU calls expect a status that starts without error. U_SUCCESS also accepts warnings, such
    // as data inherited from a parent locale, so only a real error sends the names to Qt.
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icuLocale(locale), status);
    const bool haveIcu = U_SUCCESS(status);
    int32_t count = 0;
    const auto weekdays = [&](icu::DateFormatSymbols::DtWidthType width, QLocale::FormatType fallback) {
        // ICU's weekday arrays are indexed by its day numbers, 1 = Sunday; slot 0 is empty.
        QStringList names = haveIcu
            ? icuNames(symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, width), count, 1, 7)
            : QStringList();
        return names.isEmpty() ? qtWeekdayNames(locale, fallback) : names;
    };
    const auto months = [&](icu::DateFormatSymbols::DtWidthType width, QLocale::FormatType fallback) {
        QStringList names = haveIcu
            ? icuNames(symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, width), count, 0, 12)
            : QStringList();
        return names.isEmpty() ? qtMonthNames(locale, fallback) : names;
    };
    const auto quarters = [&](icu::DateFormatSymbols::DtWidthType width) {
        QStringList names = haveIcu
            ? icuNames(symbols.getQuarters(count, icu::DateFormatSymbols::FORMAT, width), count, 0, 4)
            : QStringList();
        // The quarters have no Qt fallback here, so fixed labels stand in, the same for the wide
        // and the abbreviated list.
        if (names.isEmpty())
            names = { QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"), QStringLiteral("Q4") };
        return names;
    };
    dictionary.setWeekDayNameArray(weekdays(icu::DateFormatSymbols::WIDE, QLocale::LongFormat));
    dictionary.setShortWeekDayNameArray(weekdays(icu::DateFormatSymbols::ABBREVIATED, QLocale::ShortFormat));
    dictionary.setVeryShortWeekDayNameArray(weekdays(icu::DateFormatSymbols::NARROW, QLocale::NarrowFormat));
    dictionary.setMonthNameArray(months(icu::DateFormatSymbols::WIDE, QLocale::LongFormat));
    dictionary.setShortMonthNameArray(months(icu::DateFormatSymbols::ABBREVIATED, QLocale::ShortFormat));
    dictionary.setQuarterNameArray(quarters(icu::DateFormatSymbols::WIDE));
    dictionary.setShortQuarterNameArray(quarters(icu::DateFormatSymbols::ABBREVIATED));

    // Index 0 is the morning text and index 1 the afternoon text; with fewer than two strings both
    // come from Qt, so the pair stays from one source.
    const icu::UnicodeString* amPm = haveIcu ? symbols.getAmPmStrings(count) : nullptr;
    dictionary.setAmDesignation(amPm && count >= 2 ? fromIcu(amPm[0]) : locale.amText());
    dictionary.setPmDesignation(amPm && count >= 2 ? fromIcu(amPm[1]) : locale.pmText());
}

// Starts from Qt's first weekday and a minimum derived from it, then lets ICU override both. The
// stored weekday is 0 for Sunday: Qt's 7 becomes 0 by the modulo, and ICU's 1 becomes 0 by the
// subtraction.
void fillWeekRules(PLLocaleDictionary& dictionary, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icuLocale(locale), status));
    uint32_t firstWeekday = uint32_t(locale.firstDayOfWeek()) % 7; // Qt counts Monday 1 ... Sunday 7
    int minimalDays = firstWeekday == 1 ? 4 : 1;
    if (calendar && U_SUCCESS(status)) {
        const UCalendarDaysOfWeek first = calendar->getFirstDayOfWeek(status);
        if (U_SUCCESS(status))
            firstWeekday = uint32_t(first) - 1; // ICU counts Sunday 1 ... Saturday 7
        minimalDays = calendar->getMinimalDaysInFirstWeek();
    }
    dictionary.setWeekStartDay(firstWeekday);
    // Only 1 and 4 have a rule of their own; any other minimum is stored as Full. A locale with
    // Monday and 4 days gets weekday 1 and FourDays.
    dictionary.setFirstWeekStart(minimalDays == 1 ? PLFirstWeekRule::ContainsJanuaryFirst
            : minimalDays == 4                    ? PLFirstWeekRule::FourDays
                                                  : PLFirstWeekRule::Full);
}

// Guards the pointer only; the dictionary behind it is const and is read without a lock.
std::mutex s_sharedMutex;
std::shared_ptr<const PLLocaleDictionary> s_shared;

} // namespace

PLLocaleDictionary buildLocaleDictionary(const QLocale& locale)
{
    PLLocaleDictionary dictionary;
    fillNames(dictionary, locale);

    const DatePatternFacts date = scanDatePattern(shortDatePattern(locale));
    const TimePatternFacts time = scanTimePattern(shortTimePattern(locale));
    const int32_t order = dateOrderFromString(date.order);
    const QString dateSeparator = date.separator.isEmpty() ? QStringLiteral(".") : date.separator;
    const QString timeSeparator = time.separator.isEmpty() ? QStringLiteral(":") : time.separator;
    dictionary.setDateOrder(order);
    dictionary.setTimeFormat(time.twentyFourHour ? 1 : 0);
    dictionary.setDateSeparator(dateSeparator);
    dictionary.setTimeSeparator(timeSeparator);

    // Day and month get two digits and the year four, whatever the locale's own short pattern has:
    // "M/d/yy" ends as "MM/dd/yyyy".
    const QString datePattern = withSeparators(order == PLDateOrderMDY ? QStringLiteral("MM%@dd%@yyyy")
            : order == PLDateOrderYMD                                  ? QStringLiteral("yyyy%@MM%@dd")
                                                                       : QStringLiteral("dd%@MM%@yyyy"),
        dateSeparator);
    const QString timePattern
        = withSeparators(time.twentyFourHour ? QStringLiteral("HH%@mm") : QStringLiteral("hh%@mm a"), timeSeparator);
    // These two setters also derive the calendar formats from the patterns.
    dictionary.setShortDateFormatString(datePattern);
    dictionary.setTimeFormatString(timePattern);
    dictionary.setLongDateFormatString(datePattern + u' ' + timePattern);

    const QString table = QStringLiteral("LocalizableStrings");
    // The masks are texts shown to the user and may be translated, so each order has its own key;
    // the default serves as the untranslated form.
    const QString dateMask = order == PLDateOrderMDY
        ? PLLocalizedStringWithDefault(table, QStringLiteral("PLDateEditMaskMDY"), QStringLiteral("MM%@DD%@YYYY"))
        : order == PLDateOrderYMD
        ? PLLocalizedStringWithDefault(table, QStringLiteral("PLDateEditMaskYMD"), QStringLiteral("YYYY%@MM%@DD"))
        : PLLocalizedStringWithDefault(table, QStringLiteral("PLDateEditMaskDMY"), QStringLiteral("DD%@MM%@YYYY"));
    const QString datePlaceholder = withSeparators(dateMask, dateSeparator);
    QString timePlaceholder = withSeparators(
        PLLocalizedStringWithDefault(table, QStringLiteral("PLTimeEditMask"), QStringLiteral("HH%@MM")), timeSeparator);
    // Needs the designations set by fillNames(). With the default mask, ":" and the designations
    // AM and PM, the result is "HH:MM AM/PM".
    if (!time.twentyFourHour)
        timePlaceholder += u' ' + dictionary.amDesignation() + u'/' + dictionary.pmDesignation();
    // Removes spaces at the ends, so that the long placeholder joins date and time with exactly
    // one.
    timePlaceholder = timePlaceholder.trimmed();
    dictionary.setShortDatePlaceholderString(datePlaceholder);
    dictionary.setTimePlaceholderString(timePlaceholder);
    dictionary.setLongDatePlaceholderString(datePlaceholder + u' ' + timePlaceholder);

    fillWeekRules(dictionary, locale);
    dictionary.setDatesHaveTime(false);
    return dictionary;
}

// The first call builds under the lock, so threads arriving together wait and get the same
// dictionary. The mutex is not recursive: nothing called by buildLocaleDictionary() may call this
// function, or the first use would deadlock.
std::shared_ptr<const PLLocaleDictionary> sharedLocaleDictionary()
{
    std::lock_guard lock(s_sharedMutex);
    if (!s_shared)
        s_shared = std::make_shared<const PLLocaleDictionary>(buildLocaleDictionary());
    return s_shared;
}

void rebuildSharedLocaleDictionary()
{
    // Readers keep the snapshot they hold; the next call answers the new one.
    auto rebuilt = std::make_shared<const PLLocaleDictionary>(buildLocaleDictionary());
    // Locked only after the build, so readers are not held up by it. If two rebuilds overlap, the
    // one that takes the lock last stays.
    std::lock_guard lock(s_sharedMutex);
    s_shared = std::move(rebuilt);
}
