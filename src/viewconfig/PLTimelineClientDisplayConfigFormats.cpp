/*
 * Turns integer format codes into timeline labels, sample texts and tooltips. Codes are grouped by
 * time unit, and within a group a code stands for a date template, a column counter or a
 * fiscal-year label. initLocales() takes the locale from the project and has initTimelineFormats()
 * fill and compile the templates; formatTimelineValue() triggers this on demand and then picks the
 * path that suits the code. displayValueForTimelineFormat() builds its samples through that
 * method, while tooltips use their own patterns and share only the locale and fiscalLabel(). The
 * code ranges are repeated in several functions, so a new or moved code has to be changed in all
 * of them together.
 */
#include "foundation/PLDatePatternFormatter.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <algorithm>

namespace {

const QString stringsTable = QStringLiteral("LocalizableStrings");

// Texts of the string table with an empty default.
QString text(const QString& key)
{
    // A lookup result equal to its key counts as a missing entry. For keys starting with "PL" it
    // becomes an empty string, so a raw key never reaches a label; other keys are returned as they
    // are.
    const QString value = PLLocalizedString(stringsTable, key);
    return value == key && key.startsWith(QStringLiteral("PL")) ? QString() : value;
}

// Guards the lists that are indexed by code. Public methods taking a code from outside call it
// before they use at().
bool validCode(int64_t code)
{
    return code >= 0 && code < PLTimelineClientDisplayConfig::formatCount;
}

// The unit whose code range holds the code.
PLTimelineUnitType unitOfCode(int64_t code)
{
    // The tests run upwards and each relies on the ones before it: 44 fails the first and passes
    // the second, so it is a week code. Negative codes would come out as Day and everything from
    // 130 up as Hour, so callers check validCode() first. The limits must agree with
    // formatRangeForTimelineUnitType().
    if (code < 30)
        return PLTimelineUnitType::Day;
    if (code < 60)
        return PLTimelineUnitType::Week;
    if (code < 80)
        return PLTimelineUnitType::Month;
    if (code < 100)
        return PLTimelineUnitType::Quarter;
    if (code < 120)
        return PLTimelineUnitType::Year;
    if (code < 130)
        return PLTimelineUnitType::Minute;
    return PLTimelineUnitType::Hour;
}

QString longUnitWord(int64_t code)
{
    // Yields the unit word put into the "since project start" sample text. Hour is the default
    // branch, matching the last return of unitOfCode().
    switch (unitOfCode(code)) {
    case PLTimelineUnitType::Day:
        return text(QStringLiteral("PLLongDurationDaysDesc"));
    case PLTimelineUnitType::Week:
        return text(QStringLiteral("PLLongDurationWeeksDesc"));
    case PLTimelineUnitType::Month:
        return text(QStringLiteral("PLLongDurationMonthsDesc"));
    case PLTimelineUnitType::Quarter:
        return text(QStringLiteral("PLLongDurationQuartersDesc"));
    case PLTimelineUnitType::Year:
        return text(QStringLiteral("PLLongDurationYearsDesc"));
    case PLTimelineUnitType::Minute:
        return text(QStringLiteral("PLLongDurationMinutesDesc"));
    default:
        return text(QStringLiteral("PLLongDurationHoursDesc"));
    }
}

// The column-count codes that show the number alone.
bool isPlainColumnCode(int64_t code)
{
    // These are the first codes of the groups listed in haveToUseColumnIndexForFormat(); the other
    // two codes of a group put a unit word before the number.
    switch (code) {
    case 17:
    case 46:
    case 66:
    case 86:
    case 102:
    case 122:
    case 133:
        return true;
    default:
        return false;
    }
}

QString twoDigits(int64_t value)
{
    // Pads with zeros to a width of two, so 5 gives "05". The width is a minimum, so longer
    // numbers are not cut.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A literal for a date template: quotes doubled, the whole quoted.
QString quoted(const QString& literal)
{
    // Quoting keeps the letters of a translated word from being read as date fields. For example,
    // o'clock becomes 'o''clock', where the doubled quote stands for one apostrophe.
    QString escaped = literal;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

// Both ends of a range are inclusive, so a single code is written as a pair of equal numbers such
// as { 65, 65 }.
bool inRanges(int64_t code, std::initializer_list<std::pair<int64_t, int64_t>> ranges)
{
    return std::any_of(
        ranges.begin(), ranges.end(), [code](const auto& r) { return code >= r.first && code <= r.second; });
}

} // namespace

int64_t PLTimelineClientDisplayConfig::standardFormatForTimelineUnitType(PLTimelineUnitType unit)
{
    // The table is indexed by the stored value of the unit, so its order must follow those values:
    // year, quarter, month, week, day, hour, minute. A unit outside the timescale gets 0, which is
    // itself a valid day code and not an error mark.
    static constexpr int64_t codes[] = { 100, 80, 60, 44, 9, 131, 121 };
    return isTimescaleUnit(unit) ? codes[storedValue(unit)] : 0;
}

std::pair<int64_t, int64_t> PLTimelineClientDisplayConfig::formatRangeForTimelineUnitType(PLTimelineUnitType unit)
{
    // The pair is the first code and the number of codes, not the last code: { 30, 30 } for weeks
    // covers 30 to 59. Any unit not named in a case receives the minute range.
    switch (unit) {
    case PLTimelineUnitType::Year:
        return { 100, 20 };
    case PLTimelineUnitType::Quarter:
        return { 80, 20 };
    case PLTimelineUnitType::Month:
        return { 60, 20 };
    case PLTimelineUnitType::Week:
        return { 30, 30 };
    case PLTimelineUnitType::Day:
        return { 0, 30 };
    case PLTimelineUnitType::Hour:
        return { 130, 10 };
    default:
        return { 120, 10 };
    }
}

bool PLTimelineClientDisplayConfig::haveToUseFiscalYearForFormat(int64_t format)
{
    // Codes listed here are labelled by fiscalLabel() and are left out of template compilation. A
    // code added to these ranges also needs a case in fiscalLabel(), or its label will be empty.
    return inRanges(format, { { 20, 22 }, { 49, 51 }, { 69, 71 }, { 89, 94 }, { 105, 106 } });
}

bool PLTimelineClientDisplayConfig::haveToUseColumnIndexForFormat(int64_t format)
{
    // Each range holds three codes in a fixed order: number alone, short unit word with number,
    // long unit word with number. For weeks these are 46, 47 and 48. Labels for them depend on the
    // column index, not on the date.
    return inRanges(
        format, { { 17, 19 }, { 46, 48 }, { 66, 68 }, { 86, 88 }, { 102, 104 }, { 122, 124 }, { 133, 135 } });
}

int64_t PLTimelineClientDisplayConfig::displayTypeForOldDisplayType(int64_t oldType)
{
    // The old numbering gave each unit less room, so the offset grows from one group to the next.
    // Old 25 becomes 35, 45 becomes 65, 55 becomes 85, 65 becomes 105 and 75 becomes 125. The
    // mapping must be applied once only, because a converted value would be shifted again: 35
    // would turn into 45.
    if (oldType < 20)
        return oldType;
    if (oldType < 40)
        return oldType + 10;
    if (oldType < 50)
        return oldType + 20;
    if (oldType < 60)
        return oldType + 30;
    if (oldType < 70)
        return oldType + 40;
    return oldType + 50;
}

QString PLTimelineClientDisplayConfig::localizedUnitDescForFormat(int64_t format)
{
    // Covers the second and third code of each column group. Plain column codes and all other
    // codes give an empty string, which localizedEnumerationWithValues() takes as "no prefix".
    switch (format) {
    case 18:
        return text(QStringLiteral("PLShortDayDesc"));
    case 19:
        return text(QStringLiteral("PLDayDesc"));
    case 47:
        return text(QStringLiteral("PLShortTimelineWeekDesc"));
    case 48:
        return text(QStringLiteral("PLWeekDesc"));
    case 67:
        return text(QStringLiteral("PLShortMonthDesc"));
    case 68:
        return text(QStringLiteral("PLMonthDesc"));
    case 87:
        return text(QStringLiteral("PLShortShortQuarterDesc"));
    case 88:
        return text(QStringLiteral("PLQuarterDesc"));
    case 103:
        return text(QStringLiteral("PLShortYearDesc"));
    case 104:
        return text(QStringLiteral("PLYearDesc"));
    case 123:
        return text(QStringLiteral("PLShortMinuteDesc"));
    case 124:
        return text(QStringLiteral("PLMinuteDesc"));
    case 134:
        return text(QStringLiteral("PLShortHourDesc"));
    case 135:
        return text(QStringLiteral("PLHourDesc"));
    default:
        return {};
    }
}

QString PLTimelineClientDisplayConfig::localizedEnumerationWithValues(
    const QList<int64_t>& values, const QString& prefix)
{
    QString result;
    for (const int64_t value : values) {
        // The prefix is repeated before each number: values 1 and 2 with prefix "Week" give "Week
        // 1, Week 2, ...", and without a prefix "1, 2, ...". An empty list gives just "...".
        if (!prefix.isEmpty())
            result += prefix + u' ';
        result += QString::number(value) + QStringLiteral(", ");
    }
    return result + QStringLiteral("...");
}

void PLTimelineClientDisplayConfig::initLocales()
{
    // Without a project the dictionary stays unset, and the other methods fall back to the shared
    // one. Since it is still unset, formatTimelineValue() tries again on its next call and picks
    // up the project's locale once there is a project.
    if (!project())
        return;
    m_localeDictionary = project()->localeDictionary();
    // The order must be replaced before the templates are built, because initTimelineFormats()
    // fills it only when it is empty and would otherwise keep an order taken earlier from the
    // shared dictionary.
    m_dateTimeOrdering = dateOrderString(m_localeDictionary->dateOrder());
    initTimelineFormats();
}

void PLTimelineClientDisplayConfig::initTimelineFormats()
{
    // Works without a project too, by taking the shared dictionary. The local copy stays valid
    // whichever source it came from.
    const PLLocaleDictionary locale = m_localeDictionary ? *m_localeDictionary : *sharedLocaleDictionary();
    if (m_dateTimeOrdering.isEmpty())
        m_dateTimeOrdering = dateOrderString(locale.dateOrder());
    const QString separator = locale.dateSeparator();
    const QString time = locale.timeFormatString();
    // The date pieces in the locale's order, one letter left out or none, joined by the separator.
    auto compose = [this, &separator](const char* y, const char* m, const char* d, QChar omit, bool bySeparator) {
        // The pieces are stored under their letters so that the loop can fetch them in locale
        // order. With the order D, M, Y and the pieces "yy", "MMM", "dd" the result is "dd MMM
        // yy". The map is overwritten by each call and keeps the pieces of the last one.
        m_formats.insert(QStringLiteral("Y"), QString::fromLatin1(y));
        m_formats.insert(QStringLiteral("M"), QString::fromLatin1(m));
        m_formats.insert(QStringLiteral("D"), QString::fromLatin1(d));
        QStringList pieces;
        for (const QChar letter : std::as_const(m_dateTimeOrdering)) {
            // Leaving out the letter, rather than joining its empty piece, avoids a stray
            // separator at that position.
            if (letter != omit)
                pieces.append(m_formats.value(QString(letter)));
        }
        return pieces.join(bySeparator ? separator : QStringLiteral(" "));
    };
    // A default QChar is the null character, which equals none of the order's letters, so passing
    // it leaves nothing out.
    const QChar all;
    const QChar noYear(u'Y'), noMonth(u'M'), noDay(u'D');
    const QString eee = QStringLiteral("EEE, ");
    // Writes by index, so the list must already have its full length when this is first called.
    auto set = [this](int code, const QString& value) { m_timelineFormats[code] = value; };

    // Starts from formatCount empty strings, which clears templates from an earlier locale. Codes
    // not set below stay empty and therefore produce no label. The entries with %li or %@ are not
    // date patterns: timelineFormat() hands them out as they are, while labels for those codes are
    // put together in formatTimelineValue() and fiscalLabel().
    m_timelineFormats = QStringList(formatCount, QString());
    set(0, eee + compose("yy", "MMM", "dd", all, false));
    set(1, eee + compose("", "MMMM", "dd", noYear, false));
    set(2, eee + compose("", "MMM", "dd", noYear, false));
    set(3, eee + compose("", "MM", "dd", noYear, true));
    set(4, QStringLiteral("EEE, dd"));
    set(5, compose("yy", "MMM", "dd", all, false));
    set(6, compose("", "MMM", "dd", noYear, false));
    set(7, QStringLiteral("EEEE"));
    set(8, QStringLiteral("EEE"));
    set(9, QStringLiteral("EEEEE"));
    set(10, compose("yy", "MM", "dd", all, true));
    set(11, eee + compose("yy", "MM", "dd", all, true));
    set(12, compose("", "MM", "dd", noYear, true));
    set(13, QStringLiteral("dd"));
    set(14, compose("yyyy", "", "DDD", noMonth, false));
    set(15, compose("yy", "", "DDD", noMonth, false));
    set(16, QStringLiteral("DDD"));
    set(17, QStringLiteral("%li"));
    set(18, QStringLiteral("%@ %li"));
    set(19, QStringLiteral("%@ %li"));
    set(20, QStringLiteral("%li %li"));
    set(21, QStringLiteral("%li %.2li"));
    set(22, QStringLiteral("%li"));

    set(30, compose("yyyy", "MMMM", "dd", all, false));
    set(31, compose("yy", "MMM", "dd", all, false));
    set(32, compose("", "MMMM", "dd", noYear, false));
    set(33, compose("", "MMM", "dd", noYear, false));
    set(34, compose("yy", "MM", "dd", all, true));
    set(35, compose("", "MM", "dd", noYear, true));
    set(36, QStringLiteral("dd"));
    set(37, QStringLiteral("EEE, dd"));
    set(38, eee + compose("yy", "MM", "dd", all, true));
    set(39, eee + compose("yy", "MMMM", "dd", all, true));
    set(40, eee + compose("yy", "MMM", "dd", all, true));
    set(41, eee + compose("", "MMMM", "dd", noYear, false));
    set(42, eee + compose("", "MMM", "dd", noYear, false));
    set(43, QStringLiteral("w"));
    set(44, quoted(text(QStringLiteral("PLShortTimelineWeekDesc"))) + QStringLiteral(" w"));
    set(45, quoted(text(QStringLiteral("PLWeekDesc"))) + QStringLiteral(" w"));
    set(46, QStringLiteral("%li"));
    set(47, QStringLiteral("%@ %li"));
    set(48, QStringLiteral("%@ %li"));
    set(49, QStringLiteral("%li"));
    set(50, QStringLiteral("%@ %li"));
    set(51, QStringLiteral("%@ %li"));

    set(60, compose("yyyy", "MMMM", "", noDay, false));
    set(61, compose("yyyy", "MMM", "", noDay, false));
    set(62, QStringLiteral("MMMM"));
    set(63, QStringLiteral("MMM"));
    set(64, QStringLiteral("MM"));
    set(65, compose("yy", "MM", "", noDay, true));
    set(66, QStringLiteral("%li"));
    set(67, QStringLiteral("%@ %li"));
    set(68, QStringLiteral("%@ %li"));
    set(69, QStringLiteral("%@ %li"));
    set(70, QStringLiteral("%@ %.2li"));
    set(71, QStringLiteral("%.2li%@%.2li"));

    set(80, QStringLiteral("QQQQ"));
    set(81, QStringLiteral("QQQ yyyy"));
    set(82, QStringLiteral("QQQ yy"));
    set(83, QStringLiteral("QQQ"));
    set(84, QStringLiteral("Q yy"));
    set(85, QStringLiteral("Q"));
    set(86, QStringLiteral("%li"));
    set(87, QStringLiteral("%@ %li"));
    set(88, QStringLiteral("%@ %li"));
    set(89, QStringLiteral("%li. %@"));
    set(90, QStringLiteral("%@ %li %li"));
    set(91, QStringLiteral("%@ %li %.2li"));
    set(92, QStringLiteral("%@ %li"));
    set(93, QStringLiteral("%li %.2li"));
    set(94, QStringLiteral("%li"));

    set(100, QStringLiteral("yyyy"));
    set(101, QStringLiteral("yy"));
    set(102, QStringLiteral("%li"));
    set(103, QStringLiteral("%@ %li"));
    set(104, QStringLiteral("%@ %li"));
    set(105, QStringLiteral("%li"));
    set(106, QStringLiteral("%.2li"));

    set(120, time);
    set(121, QStringLiteral("mm"));
    set(122, QStringLiteral("%li"));
    set(123, QStringLiteral("%@ %li"));
    set(124, QStringLiteral("%@ %li"));

    set(130, time + QStringLiteral(" EEE, ") + compose("", "MMMM", "dd", noYear, false));
    set(131, time);
    set(132, locale.timeFormat() == 1 ? QStringLiteral("HH") : locale.timeFormat() == 0 ? QStringLiteral("h a") : time);
    set(133, QStringLiteral("%li"));
    set(134, QStringLiteral("%@ %li"));
    set(135, QStringLiteral("%@ %li"));

    // The date templates are compiled once here; labels only walk the compiled fields.
    m_compiledFormats = QList<std::optional<PLDatePatternFormatter>>(formatCount);
    for (int code = 0; code < formatCount; ++code) {
        // Column and fiscal templates are skipped because their placeholders must not be parsed as
        // date fields. Skipped and empty codes keep an empty optional, which formatTimelineValue()
        // turns into an empty label.
        if (!haveToUseColumnIndexForFormat(code) && !haveToUseFiscalYearForFormat(code)
            && !m_timelineFormats.at(code).isEmpty())
            m_compiledFormats[code].emplace(m_timelineFormats.at(code));
    }
}

QString PLTimelineClientDisplayConfig::timelineFormat(int64_t code) const
{
    // This const method does not build the templates, so it returns an empty string until
    // initTimelineFormats() has run. The size test covers that state, when the code is valid but
    // the list is still empty.
    return validCode(code) && code < m_timelineFormats.size() ? m_timelineFormats.at(code) : QString();
}

QString PLTimelineClientDisplayConfig::fiscalLabel(PLDateTime date, int64_t format)
{
    PLProject* project = this->project();
    const int64_t storedMonth = project ? project->fiscalYearStartMonth() : 1;
    // A stored month outside 1 to 12 is replaced by January, so the fiscal helpers below receive
    // only valid start months.
    const int64_t startMonth = storedMonth >= 1 && storedMonth <= 12 ? storedMonth : 1;
    // Brings the week start into 0 to 6; a stored 7 becomes 0.
    const uint32_t fw = project ? project->weekStartDay() % 7 : 0;
    const PLFirstWeekRule rule = project ? project->firstWeekStart() : PLFirstWeekRule::ContainsJanuaryFirst;
    const int64_t fiscalYear = fiscalYearOfDateTime(date, startMonth);
    const QString shortYear = twoDigits(shortYearNumber(fiscalYear));
    const int64_t quarter = fiscalQuarterOfDateTime(date, startMonth);
    const QString shortQuarterWord = text(QStringLiteral("PLShortShortQuarterDesc"));
    // Holds the shared dictionary for the whole method when the member is unset. The reference
    // below points into it and would be left dangling if the pointer were only a temporary.
    std::shared_ptr<const PLLocaleDictionary> shared;
    const PLLocaleDictionary& locale = m_localeDictionary ? *m_localeDictionary : *(shared = sharedLocaleDictionary());
    const int64_t month = monthOfDateTime(date);
    switch (format) {
    case 20:
        return QStringLiteral("%1 %2").arg(fiscalDayOfYear(date, startMonth)).arg(fiscalYear);
    case 21:
        return QStringLiteral("%1 %2").arg(fiscalDayOfYear(date, startMonth)).arg(shortYear);
    case 22:
        return QString::number(fiscalDayOfYear(date, startMonth));
    case 49:
        return QString::number(fiscalWeekOfYear(date, fw, rule, startMonth));
    case 50:
        return QStringLiteral("%1 %2")
            .arg(text(QStringLiteral("PLShortTimelineWeekDesc")))
            .arg(fiscalWeekOfYear(date, fw, rule, startMonth));
    case 51:
        return QStringLiteral("%1 %2")
            .arg(text(QStringLiteral("PLWeekDesc")))
            .arg(fiscalWeekOfYear(date, fw, rule, startMonth));
    // Codes 69 and 70 combine the name of the calendar month with the fiscal year, whereas 71
    // shows the number of the month within the fiscal year.
    case 69:
        return QStringLiteral("%1 %2").arg(PLDatePatternFormatter::monthName(locale, month, false)).arg(fiscalYear);
    case 70:
        return QStringLiteral("%1 %2").arg(PLDatePatternFormatter::monthName(locale, month, true), shortYear);
    case 71:
        return twoDigits(fiscalMonthOfDateTime(date, startMonth)) + locale.dateSeparator() + shortYear;
    case 89:
        return QStringLiteral("%1. %2").arg(quarter).arg(text(QStringLiteral("PLQuarterDesc")));
    case 90:
        return QStringLiteral("%1 %2 %3").arg(shortQuarterWord).arg(quarter).arg(fiscalYear);
    case 91:
        return QStringLiteral("%1 %2 %3").arg(shortQuarterWord).arg(quarter).arg(shortYear);
    case 92:
        return QStringLiteral("%1 %2").arg(shortQuarterWord).arg(quarter);
    case 93:
        return QStringLiteral("%1 %2").arg(quarter).arg(shortYear);
    case 94:
        return QString::number(quarter);
    case 105:
        return QString::number(fiscalYear);
    case 106:
        return shortYear;
    default:
        return {};
    }
}

QString PLTimelineClientDisplayConfig::formatTimelineValue(PLDateTime date, int64_t index, int64_t format)
{
    // The two special dates have no label. This comes before the choice of format, so column
    // counters are empty for them as well, although their text does not use the date.
    if (isNoDate(date) || date == PLDistantFutureDateTime)
        return {};
    if (!m_localeDictionary)
        initLocales();
    // Must come before the lookup in m_compiledFormats, which is indexed by the code without
    // another check.
    if (!validCode(format))
        return {};
    // Columns are numbered ..., -2, -1, 1, 2, ...: there is no column 0.
    const int64_t n = index >= 0 ? index + 1 : index;
    // Index 0 with code 46 gives "1", index 4 gives "5", and index -1 stays "-1". Codes 47 and 48
    // put their unit word and a space in front.
    if (haveToUseColumnIndexForFormat(format)) {
        if (isPlainColumnCode(format))
            return QString::number(n);
        return localizedUnitDescForFormat(format) + u' ' + QString::number(n);
    }
    if (haveToUseFiscalYearForFormat(format))
        return fiscalLabel(date, format);
    // Reached with an unbuilt list when there is no project, since initLocales() then returns
    // early. The templates are built from the shared dictionary, and the matching size prevents a
    // rebuild on later calls.
    if (m_compiledFormats.size() != formatCount)
        initTimelineFormats();
    const auto& compiled = m_compiledFormats.at(format);
    if (!compiled)
        return {};
    return compiled->format(date, m_localeDictionary ? *m_localeDictionary : *sharedLocaleDictionary());
}

QString PLTimelineClientDisplayConfig::formatDateWithPattern(PLDateTime date, const QString& pattern) const
{
    return PLDatePatternFormatter::format(
        date, pattern, m_localeDictionary ? *m_localeDictionary : *sharedLocaleDictionary());
}

QString PLTimelineClientDisplayConfig::displayValueForTimelineFormat(int64_t format)
{
    if (!validCode(format))
        return {};
    // Date values count minutes, so 825 adds 13 hours and 45 minutes to today's value. That gives
    // the hour and minute samples something other than zero to show.
    const PLDateTime s = todayDateTime() + 825;
    // One unit further on, so that a sequence sample shows two neighbouring labels: a year code
    // gives something like "2024, 2025, ...".
    const PLDateTime next = addTimescaleUnits(s, 1, unitOfCode(format));
    auto f = [this, format](PLDateTime t) { return formatTimelineValue(t, 0, format); };
    const QString fiscal = text(QStringLiteral("PLFiscalYearDesc"));
    const QString sequence = f(s) + QStringLiteral(", ") + f(next) + QStringLiteral(", ...");
    const QString sinceStart = text(QStringLiteral("PLUnitsSinceProjectStart")).arg(longUnitWord(format));
    // These formats are shown as one sample value. The tests from here on are tried in order and
    // the first range holding the code decides; the ranges do not overlap, and a new code needs an
    // entry in one of them to get a sample.
    if (inRanges(format,
            { { 0, 5 }, { 10, 12 }, { 30, 35 }, { 37, 42 }, { 60, 62 }, { 65, 65 }, { 80, 81 }, { 120, 120 },
                { 130, 131 } }))
        return f(s);
    if (inRanges(format, { { 6, 9 }, { 13, 13 } }))
        return f(s) + QStringLiteral(", ") + f(s + PLMinutesPerDay) + QStringLiteral(", ...");
    if (inRanges(format, { { 36, 36 }, { 44, 45 }, { 63, 64 }, { 82, 85 }, { 100, 101 }, { 121, 121 }, { 132, 132 } }))
        return sequence;
    // The explanatory text is appended without a separator, so any space before it has to come
    // from the string table. The same holds for the fiscal and "since project start" texts.
    if (inRanges(format, { { 14, 16 } }))
        return f(s) + text(QStringLiteral("PLDayOfYearDesc"));
    if (inRanges(format, { { 20, 22 } }))
        return f(s) + text(QStringLiteral("PLDayOfFiscalYearDesc"));
    if (inRanges(format, { { 69, 71 }, { 89, 90 } }))
        return f(s) + fiscal;
    if (inRanges(format, { { 50, 51 }, { 91, 94 }, { 105, 106 } }))
        return sequence + fiscal;
    // Fixed text instead of computed labels, because two neighbouring weeks would not show that
    // the count starts again at 1.
    if (format == 43)
        return QStringLiteral("1, 2, ... 52, 1, 2");
    if (format == 49)
        return QStringLiteral("1, 2, ... 52, 1, 2") + fiscal;
    // No date is formatted here. Code 46 gives "1, 2, ..." and code 48 the same numbers with the
    // week word before each, followed by the text that names the unit being counted.
    if (haveToUseColumnIndexForFormat(format)) {
        const QString prefix = isPlainColumnCode(format) ? QString() : localizedUnitDescForFormat(format);
        return localizedEnumerationWithValues({ 1, 2 }, prefix) + sinceStart;
    }
    // The last code of each unit's range means "no label": it has a name to show in a choice of
    // formats but no template, so formatTimelineValue() returns an empty string for it. Weeks end
    // at 59, which is handled separately below with a different key.
    if (format == 29 || format == 79 || format == 99 || format == 119 || format == 129 || format == 139)
        return text(QStringLiteral("PLNoneDesc"));
    if (format == 59)
        return PLLocalizedString(stringsTable, QStringLiteral("None"));
    return {};
}

QString PLTimelineClientDisplayConfig::tooltipStringForDate(
    PLDateTime date, PLTimelineUnitType u, uint64_t tileFactor, bool useFiscalYear)
{
    if (isNoDate(date) || date == PLDistantFutureDateTime || !isTimescaleUnit(u))
        return {};
    // Unlike formatTimelineValue(), this does not call initLocales(); as long as no project locale
    // has been loaded, the tooltip uses the shared dictionary.
    const PLLocaleDictionary locale = m_localeDictionary ? *m_localeDictionary : *sharedLocaleDictionary();
    // The factor is the number of units one tile spans. It is capped before the conversion to a
    // signed value, which also keeps the minute arithmetic below from overflowing. Factors 0 and 1
    // both mean a single unit.
    const int64_t t = int64_t(std::min<uint64_t>(tileFactor, 100000));
    const bool range = t >= 2;
    // The start of the last unit in the tile, not the end of the tile: three months from January
    // give March, so the range reads January to March.
    const PLDateTime last = range ? addTimescaleUnits(date, t - 1, u) : date;
    const QString fullDate = locale.longDateFormatString().isEmpty() ? QStringLiteral("EEEE, MMMM d, yyyy")
                                                                     : locale.longDateFormatString();
    const QString shortDate
        = locale.shortDateFormatString().isEmpty() ? QStringLiteral("dd.MM.yy") : locale.shortDateFormatString();
    const QString shortTime = locale.timeFormatString().isEmpty() ? QStringLiteral("HH:mm") : locale.timeFormatString();
    auto withRange = [range](const QString& first, const QString& second) {
        return range ? first + QStringLiteral(" - ") + second : first;
    };
    switch (u) {
    case PLTimelineUnitType::Year:
    case PLTimelineUnitType::Quarter:
    case PLTimelineUnitType::Month: {
        if (useFiscalYear) {
            // Picks the fiscal label codes: year alone, quarter number with its word, or month
            // name with fiscal year. They have to be codes that fiscalLabel() handles, as others
            // would leave the tooltip empty.
            const int64_t code = u == PLTimelineUnitType::Year ? 105 : u == PLTimelineUnitType::Quarter ? 89 : 69;
            return withRange(fiscalLabel(date, code), fiscalLabel(last, code));
        }
        const QString pattern = u == PLTimelineUnitType::Year ? QStringLiteral("yyyy")
            : u == PLTimelineUnitType::Quarter                ? QStringLiteral("QQQQ yyyy")
                                                              : QStringLiteral("MMMM yyyy");
        return withRange(formatDateWithPattern(date, pattern), formatDateWithPattern(last, pattern));
    }
    case PLTimelineUnitType::Week: {
        QString label;
        if (useFiscalYear) {
            const QString first = text(QStringLiteral("PLWeekDesc")) + u' ' + fiscalLabel(date, 49);
            // The week word appears only before the first number, so a range reads like "Week 5 -
            // 6". The calendar branch does the same by formatting its second date with "w" alone.
            label = range ? first + QStringLiteral(" - ") + fiscalLabel(last, 49) : first;
        } else {
            const QString pattern = quoted(text(QStringLiteral("PLWeekDesc"))) + QStringLiteral(" w");
            label = withRange(formatDateWithPattern(date, pattern), formatDateWithPattern(last, QStringLiteral("w")));
        }
        // The dates run to the last day of the last week, hence six days after its start. A
        // two-week tile starting on the 1st has its last week start on the 8th and ends on the
        // 14th.
        return label + QStringLiteral(", ") + formatDateWithPattern(date, shortDate) + QStringLiteral(" - ")
            + formatDateWithPattern(addMinutesToDate(last, 6 * PLMinutesPerDay), shortDate);
    }
    case PLTimelineUnitType::Day: {
        const QString first = formatDateWithPattern(date, fullDate);
        if (!range)
            return first;
        // Moves on by one day less than the factor, because the first day is already counted:
        // factor 3 adds two days.
        return first + QStringLiteral(" - \n")
            + formatDateWithPattern(addMinutesToDate(date, t * PLMinutesPerDay - PLMinutesPerDay), fullDate);
    }
    case PLTimelineUnitType::Hour:
    case PLTimelineUnitType::Minute: {
        const QString pattern = fullDate + u' ' + shortTime;
        const QString first = formatDateWithPattern(date, pattern);
        if (!range)
            return first;
        // The second time is the start of the last hour or minute, not the end of the tile. Four
        // hours from 08:00 add 4 * 60 - 60 = 180 minutes and show 11:00; fifteen minutes add 14.
        const int64_t minutes = u == PLTimelineUnitType::Hour ? t * 60 - 60 : t - 1;
        return first + QStringLiteral(" - \n") + formatDateWithPattern(addMinutesToDate(date, minutes), pattern);
    }
    }
    return {};
}
