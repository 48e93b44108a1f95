/*
 * Converts between the program's values and their text forms, and does the date arithmetic of
 * timelines. Durations and dates are written and parsed by paired functions that share one format;
 * absurd input is clamped or read as zero instead of overflowing. The timescale functions first
 * find the start or end of a unit and then step by whole units, with months, quarters and years
 * going through one month stepper. Names of enumerated values come from ordered key lists, and the
 * reverse lookups compare a text with those same names. The only changeable shared state is the
 * resource path, which a mutex guards.
 */
#include "foundation/PLCommonHelpers.h"

#include "foundation/PLCalendarFormat.h"
#include "foundation/PLException.h"
#include "foundation/PLShadow.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumber.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUuid>

#include <array>
#include <cmath>
#include <limits>

namespace {

const QString localizableStrings = QStringLiteral("LocalizableStrings");
// Used for both writing and reading, so the two directions cannot drift apart.
const QString xmlDateFormat = QStringLiteral("%Y-%M-%dT%H:%m:%S");

// A factor's place is its index in the two zoom functions below, so reordering changes what an
// index means. These values are exact in binary, which lets zoomIndexForFactor compare with ==.
constexpr std::array<double, 8> zoomFactors { 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0 };

// Length of the month that contains t, in minutes.
PLDateTime monthLength(PLDateTime t)
{
    return daysInMonthOfDateTime(t) * PLMinutesPerDay;
}

// Steps by whole month lengths: forward by the length of the current month, backward by the length of
// the month holding the day before (so only steps from a first of a month are exact calendar months).
// Forward from a day up to the 28th every step keeps the day of the month, so only the few steps from a
// later day are taken one by one. Backward steps drift and are taken one by one; a million years is the
// most a timeline can ask for.
PLDateTime stepMonths(PLDateTime t, int64_t months)
{
    constexpr int64_t maximumMonths = 12 * 1000000;
    // The bound has to come before the loops, because each backward month costs one pass.
    months = std::clamp(months, -maximumMonths, maximumMonths);
    // From 1 March of a common year the day before lies in February, so the step is 28 days and
    // lands on 1 February. From 31 March it is 31 days and lands on 28 February.
    for (; months < 0; ++months)
        t -= monthLength(t - PLMinutesPerDay);
    // From 31 January of a common year one step adds 31 days and lands on 3 March; the day is then
    // below 29 and the loop ends.
    for (; months > 0 && dayOfDateTime(t) > 28; --months)
        t += monthLength(t);
    // The months still left are added in a single call, which keeps large forward counts cheap.
    return months == 0 ? t : addCalendarUnits(PLCalendarStepMonths, months, t);
}

int64_t monthsPerUnit(PLTimelineUnitType unit)
{
    switch (unit) {
    case PLTimelineUnitType::Year:
        return 12;
    case PLTimelineUnitType::Quarter:
        return 3;
    case PLTimelineUnitType::Month:
        return 1;
    default:
        // Units not made of months give 0, which makes stepMonths leave the date alone.
        return 0;
    }
}

int64_t unitCount(int64_t count, double factor)
{
    // The fraction is cut off, not rounded: 5 units at factor 0.5 give 2.5 and so 2. An infinite
    // or undefined product counts as 0.
    const double c = double(count) * factor;
    if (!std::isfinite(c))
        return 0;
    // Timelines are a few thousand units at most; keep absurd requests from overflowing the minutes.
    constexpr double limit = 1.0e9;
    return int64_t(std::clamp(c, -limit, limit));
}

// The integer at the start of the text, as the system's intValue reads it: leading white space, a sign,
// digits; anything else ends it. Saturates instead of overflowing.
int64_t leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int64_t value = 0;
    // Below the cap another digit fits without overflow. Once the cap is reached, further digits
    // are still passed over but no longer change the value.
    constexpr int64_t cap = std::numeric_limits<int64_t>::max() / 10 - 10;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        if (value < cap)
            value = value * 10 + (text.at(i).unicode() - u'0');
    }
    return negative ? -value : value;
}

// The decimal number at the start of the text; 0 when there is none.
double leadingDouble(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    const qsizetype start = end;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    // Exponents are not taken, so "1e3" reads as 1. Two points, as in "1.2.3", are collected
    // together, fail the conversion and give 0.
    while (end < text.size() && ((text.at(end) >= u'0' && text.at(end) <= u'9') || text.at(end) == u'.'))
        ++end;
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The parts as written, not normalized: minutes may exceed 59, and a part may be negative. A part
// missing from the text stays 0.
struct XMLDurationParts
{
    int64_t hours = 0;
    int64_t minutes = 0;
    double seconds = 0;
};

// Hours, minutes and seconds of "PT…H…M…S". Each part is optional, so "PT30M" reads as 30 minutes;
// texts that do not begin with "PT" (day and year forms included) read as nothing. A leading "-" negates
// the whole; older files wrote the sign on each part instead ("PT-1H-30M0S"), which reads as well.
XMLDurationParts parseXMLDuration(const QString& text)
{
    XMLDurationParts parts;
    // A view into the caller's text, shortened from the front as parts are taken.
    QStringView rest(text);
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    if (rest.size() < 2 || !rest.startsWith(QStringLiteral("PT"), Qt::CaseInsensitive))
        return parts;
    rest = rest.mid(2);
    // Reads what stands before the designator and cuts the text behind it. A missing designator
    // changes nothing. The calls must follow the order H, M, S: in "1H30M0S" the first leaves
    // "30M0S" for the second.
    auto take = [&rest](QChar designator, auto read, auto& value) {
        const qsizetype at = rest.indexOf(designator, 0, Qt::CaseInsensitive);
        if (at < 0)
            return;
        value = read(rest.left(at));
        rest = rest.mid(at + 1);
    };
    take(u'H', leadingInteger, parts.hours);
    take(u'M', leadingInteger, parts.minutes);
    take(u'S', leadingDouble, parts.seconds);
    if (negative) {
        // The smallest 64-bit integer has no positive counterpart, so it is raised by one before
        // the sign is turned.
        parts.hours = -std::max(parts.hours, -std::numeric_limits<int64_t>::max());
        parts.minutes = -std::max(parts.minutes, -std::numeric_limits<int64_t>::max());
        parts.seconds = -parts.seconds;
    }
    return parts;
}

// "PT…H…M…S" of a magnitude in hundredths of a second, with a leading "-" when negative: the parts of an
// ISO 8601 duration are never negative themselves. Whole minutes write "0S".
QString xmlDurationFromHundredths(bool negative, uint64_t hundredths)
{
    // Sixty seconds of a hundred hundredths. For 9050 the whole minutes are 1 and the rest is
    // 3050, so the text becomes "PT0H1M30.50S".
    const uint64_t perMinute = 6000;
    const uint64_t totalMinutes = hundredths / perMinute;
    const uint64_t secondHundredths = hundredths % perMinute;
    QString text = QString::asprintf("%sPT%lluH%lluM", negative ? "-" : "",
        static_cast<unsigned long long>(totalMinutes / 60), static_cast<unsigned long long>(totalMinutes % 60));
    if (secondHundredths == 0)
        return text + QStringLiteral("0S");
    return text
        + QString::asprintf("%llu.%02lluS", static_cast<unsigned long long>(secondHundredths / 100),
            static_cast<unsigned long long>(secondHundredths % 100));
}

int64_t saturatingMinutes(int64_t hours, int64_t minutes)
{
    // At this limit the hours make up at most half of the 64-bit range once multiplied by 60, so
    // adding the limited minutes still fits.
    constexpr int64_t hourLimit = std::numeric_limits<int64_t>::max() / 120;
    return std::clamp(hours, -hourLimit, hourLimit) * 60 + std::clamp(minutes, -hourLimit, hourLimit);
}

// Common to the three public escaping functions. Control characters below 32, tabs and line breaks
// included, are dropped in each form. With vCard set, only comma, semicolon and backslash are
// escaped, and the brackets flag has no effect.
QString escaped(const QString& text, bool brackets, bool vCard)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (c.unicode() < 32)
            continue;
        if (vCard) {
            if (c == u',' || c == u';' || c == u'\\')
                result += u'\\';
            result += c;
            continue;
        }
        switch (c.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'"':
            result += QStringLiteral("&quot;");
            break;
        case u'\'':
            result += QStringLiteral("&apos;");
            break;
        case u'[':
            // With the flag set, square brackets become round ones, so the change cannot be undone
            // from the result.
            result += brackets ? QChar(u'(') : c;
            break;
        case u']':
            result += brackets ? QChar(u')') : c;
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString nameFromKeys(int32_t value, int32_t first, std::initializer_list<const char*> keys)
{
    // Widened before subtracting so that extreme values cannot overflow. With first 1, value 3
    // picks the third key; a value outside the list gives an empty text.
    const int64_t index = int64_t(value) - first;
    if (index < 0 || index >= int64_t(keys.size()))
        return QStringLiteral("");
    return localizedString(QString::fromLatin1(keys.begin()[index]));
}

// Compares the text with the names of the values in the given order.
bool valueFromLocalizedName(
    const QString& text, int32_t* value, std::initializer_list<int32_t> order, QString (*name)(int32_t))
{
    // Refused up front so that an empty text cannot match a name that comes out empty.
    if (text.isEmpty())
        return false;
    // The first match wins, so the order decides when two values have the same localized name. A
    // null value pointer only asks whether there is a match.
    for (const int32_t candidate : order) {
        if (text.compare(name(candidate), Qt::CaseInsensitive) == 0) {
            if (value)
                *value = candidate;
            return true;
        }
    }
    return false;
}

// Keeps the path together with the mutex that must be held to read or change it.
struct ResourcePath
{
    QMutex mutex;
    QString path = QStringLiteral(":");
};

ResourcePath& resourcePath()
{
    // Made at first use, so it is ready even if another static object's initialization asks for
    // it.
    static ResourcePath path;
    return path;
}

} // namespace

PLDateTime timescaleUnitStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw)
{
    if (isNoDate(t))
        return t;
    // Units of a day or longer start from midnight. The hour case adds whole hours back: for 14:35
    // it returns midnight plus 60 * 14 = 840 minutes, which is 14:00.
    const PLDateTime t0 = startOfDay(t);
    switch (unit) {
    case PLTimelineUnitType::Year:
        return startOfYear(t0);
    case PLTimelineUnitType::Quarter:
        return startOfQuarterOfDateTime(t0);
    case PLTimelineUnitType::Month:
        return startOfMonth(t0);
    case PLTimelineUnitType::Week:
        return startOfWeek(t0, fw);
    case PLTimelineUnitType::Day:
        return t0;
    case PLTimelineUnitType::Hour:
        return t0 + 60 * hourOfDay(t);
    case PLTimelineUnitType::Minute:
        return t;
    default:
        return t0;
    }
}

PLDateTime fiscalTimescaleUnitStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t startMonth)
{
    if (isNoDate(t))
        return t;
    const PLDateTime t0 = startOfDay(t);
    // Only years and quarters depend on the fiscal start month; other units begin where they do in
    // the calendar year.
    if (unit == PLTimelineUnitType::Year)
        return startOfFiscalYear(t0, startMonth);
    if (unit == PLTimelineUnitType::Quarter)
        return startOfFiscalQuarter(t0, fiscalQuarterOfDateTime(t0, startMonth), startMonth);
    return timescaleUnitStart(t, unit, fw);
}

PLDateTime addTimescaleUnits(PLDateTime t, int64_t n, PLTimelineUnitType unit)
{
    if (n == 0 || isNoDate(t))
        return t;
    // Far beyond any timeline; keeps the arithmetic below from overflowing.
    constexpr int64_t limit = int64_t(1) << 40;
    // Even in weeks, the largest unit of fixed length, the bounded count times the minutes per
    // unit stays within 64 bits. A negative count steps backward.
    n = std::clamp(n, -limit, limit);
    switch (unit) {
    case PLTimelineUnitType::Year:
    case PLTimelineUnitType::Quarter:
    case PLTimelineUnitType::Month:
        // Two quarters become 3 * 2 = 6 months.
        return stepMonths(t, monthsPerUnit(unit) * n);
    case PLTimelineUnitType::Week:
        return addMinutesToDate(t, PLMinutesPerWeek * n);
    case PLTimelineUnitType::Day:
        return addMinutesToDate(t, PLMinutesPerDay * n);
    case PLTimelineUnitType::Hour:
        return addMinutesToDate(t, 60 * n);
    case PLTimelineUnitType::Minute:
        return addMinutesToDate(t, n);
    default:
        return t;
    }
}

PLDateTime timescaleRangeStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t count, double factor)
{
    if (isNoDate(t))
        return t;
    // The scaled count of units to go back: 4 units at factor 0.5 give 2, so for days the range
    // starts at midnight two days before t.
    const int64_t c = unitCount(count, factor);
    const PLDateTime t0 = startOfDay(t);
    switch (unit) {
    case PLTimelineUnitType::Year:
    case PLTimelineUnitType::Quarter:
    case PLTimelineUnitType::Month:
        // Starting from the first of a month is what makes the backward month steps exact.
        return addTimescaleUnits(timescaleUnitStart(t0, unit, fw), -c, unit);
    case PLTimelineUnitType::Week:
        return subtractMinutesFromDate(startOfWeek(t0, fw), PLMinutesPerWeek * c);
    case PLTimelineUnitType::Day:
        return subtractMinutesFromDate(t0, PLMinutesPerDay * c);
    case PLTimelineUnitType::Hour:
        // The hour may go below zero and reach into earlier days: at 01:20 with 3 units, 60 * (1 -
        // 3) is -120 minutes from midnight, which is 22:00 the day before.
        return addMinutesToDate(t0, 60 * (hourOfDay(t) - c));
    case PLTimelineUnitType::Minute:
        return subtractMinutesFromDate(t, c);
    default:
        return t0;
    }
}

PLDateTime timescaleRangeEnd(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t count, double factor)
{
    if (isNoDate(t))
        return t;
    const int64_t c = unitCount(count, factor);
    const PLDateTime t0 = startOfDay(t);
    switch (unit) {
    case PLTimelineUnitType::Year:
        // The start of the year's last day plus one day is the first day of the next year.
        // Stepping from a first of a month keeps the steps exact; quarters and months work the
        // same way.
        return addTimescaleUnits(addMinutesToDate(startOfDay(endOfYear(t0)), PLMinutesPerDay), c, unit);
    case PLTimelineUnitType::Quarter:
        return addTimescaleUnits(addMinutesToDate(startOfDay(endOfQuarterOfDateTime(t0)), PLMinutesPerDay), c, unit);
    case PLTimelineUnitType::Month:
        return addTimescaleUnits(addMinutesToDate(startOfDay(endOfMonth(t0)), PLMinutesPerDay), c, unit);
    case PLTimelineUnitType::Week:
        return addMinutesToDate(endOfWeek(t0, fw), PLMinutesPerWeek * c + PLMinutesPerDay);
    case PLTimelineUnitType::Day:
        // Days, hours and minutes count from t itself and keep its time, so 10:00 with 2 units
        // gives 10:00 three days later. The extra unit covers the one that holds t.
        return addMinutesToDate(t, PLMinutesPerDay * (c + 1));
    case PLTimelineUnitType::Hour:
        return addMinutesToDate(t, 60 * (c + 1));
    case PLTimelineUnitType::Minute:
        return addMinutesToDate(t, c + 1);
    default:
        return t0;
    }
}

QString displayStringFromDateTime(PLDateTime t)
{
    return stringFromDateTime(t, QStringLiteral("%a %d-%M-%Y %H:%m:%S"));
}

QString xmlStringFromDateTime(PLDateTime t)
{
    // No date is written as an empty text, not as a formatted number.
    if (t == PLNoDate)
        return QStringLiteral("");
    return stringFromDateTime(t, xmlDateFormat);
}

PLDateTime dateTimeFromXMLString(const QString& text)
{
    // Microsoft Project writes this date where there is none.
    static const PLDateTime noDateMarker = dateTimeFromYearMonthDay(1984, 1, 1);
    const PLDateTime t = dateTimeFromString(text, xmlDateFormat);
    // Only an exact match counts, so another time on that day remains a real date.
    return t == noDateMarker ? PLNoDate : t;
}

QString xmlDurationFromMinutes(int64_t minutes)
{
    // The magnitude of INT64_MIN does not fit an int64_t; it fits the unsigned one.
    const uint64_t magnitude = minutes < 0 ? 0 - uint64_t(minutes) : uint64_t(minutes);
    return QString::asprintf("%sPT%lluH%lluM0S", minutes < 0 ? "-" : "",
        static_cast<unsigned long long>(magnitude / 60), static_cast<unsigned long long>(magnitude % 60));
}

QString xmlDurationFromFractionalMinutes(double minutes)
{
    if (!std::isfinite(minutes))
        minutes = 0;
    // Hundredths of a second of up to 2^50 minutes (two billion years) fit 64 bits; more is no real
    // duration and is written as that bound.
    constexpr double limit = 1125899906842624.0;
    // 1.505 minutes times 6000 is 9030 hundredths, written as "PT0H1M30.30S". The bound times 6000
    // is about 6.8e18, which llround can still return.
    const auto hundredths = uint64_t(std::llround(std::min(std::fabs(minutes), limit) * 6000.0));
    // The sign depends on the rounded amount, so -0.00001 minutes is written as plain zero without
    // a minus.
    return xmlDurationFromHundredths(minutes < 0 && hundredths != 0, hundredths);
}

QString xmlWorkDurationFromFractionalMinutes(double minutes)
{
    // Exact zero is written as a small duration, not as nothing. fractionalMinutesFromXMLDuration
    // reads it back as 17.28 / 60 = 0.288, while minutesFromXMLDuration reads 0.
    if (minutes == 0)
        return QStringLiteral("PT0H0M17.28S");
    return xmlDurationFromFractionalMinutes(minutes);
}

int64_t minutesFromXMLDuration(const QString& text)
{
    const XMLDurationParts parts = parseXMLDuration(text);
    // Seconds are dropped, not rounded: "PT1H30M45S" gives 90.
    return saturatingMinutes(parts.hours, parts.minutes);
}

double fractionalMinutesFromXMLDuration(const QString& text)
{
    const XMLDurationParts parts = parseXMLDuration(text);
    // Here the seconds count as a fraction: "PT1H30M45S" gives 90.75.
    return double(saturatingMinutes(parts.hours, parts.minutes)) + parts.seconds / 60.0;
}

int64_t hundredthsFromValue(double value)
{
    // Written as a negated comparison so that NaN also ends here, along with zero and negative
    // values.
    if (!(value > 0))
        return 0;
    // Cut off, not rounded: 1.239 gives 123.
    const double hundredths = std::trunc(value * 100);
    // Converting a double beyond the 64-bit range is undefined, so large values, infinity
    // included, stop at the maximum.
    if (hundredths >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    return int64_t(hundredths);
}

QString xmlEscapedString(const QString& text)
{
    return escaped(text, false, false);
}

QString xmlEscapedStringWithoutBrackets(const QString& text)
{
    return escaped(text, true, false);
}

QString vCardEscapedString(const QString& text)
{
    return escaped(text, false, true);
}

QString localizedString(const QString& key)
{
    return PLLocalizedString(localizableStrings, key);
}

// The place in the list is the stored value, so the keys must keep their order. The other name
// functions follow the same rule, some of them counting from 1.
QString localizedConstraintTypeName(int32_t constraintType)
{
    return nameFromKeys(constraintType, 0,
        { "PLAsSoonAsPossible", "PLAsLateAsPossible", "PLMustStartOn", "PLMustFinishOn", "PLStartNoEarlierThan",
            "PLStartNoLaterThan", "PLFinishNoEarlierThan", "PLFinishNoLaterThan" });
}

QString localizedDurationUnitName(int32_t durationUnit)
{
    return nameFromKeys(durationUnit, 1,
        { "PLShortDurationMinutesDesc", "PLShortDurationHoursDesc", "PLShortDurationDaysDesc",
            "PLShortDurationWeeksDesc", "PLShortDurationMonthsDesc" });
}

QString localizedCostAccrualName(int32_t costAccrual)
{
    return nameFromKeys(costAccrual, 1, { "PLCostAccrualStart", "PLCostAccrualProrated", "PLCostAccrualEnd" });
}

QString localizedTaskTypeName(int32_t taskType)
{
    return nameFromKeys(taskType, 0, { "PLFixedUnits", "PLFixedDuration", "PLFixedWork" });
}

QString localizedResourceTypeName(int32_t resourceType)
{
    return nameFromKeys(resourceType, 0, { "PLResourceTypeMaterial", "PLResourceTypeWork", "PLResourceTypeCost" });
}

bool constraintTypeFromLocalizedName(const QString& text, int32_t* value)
{
    return valueFromLocalizedName(text, value, { 0, 1, 2, 3, 4, 5, 6, 7 }, localizedConstraintTypeName);
}

bool costAccrualFromLocalizedName(const QString& text, int32_t* value)
{
    // The value 2 is tried last, so it yields to the other two if names coincide.
    return valueFromLocalizedName(text, value, { 1, 3, 2 }, localizedCostAccrualName);
}

bool taskTypeFromLocalizedName(const QString& text, int32_t* value)
{
    return valueFromLocalizedName(text, value, { 0, 1, 2 }, localizedTaskTypeName);
}

bool resourceTypeFromLocalizedName(const QString& text, int32_t* value)
{
    return valueFromLocalizedName(text, value, { 0, 1, 2 }, localizedResourceTypeName);
}

void raiseLocalizedException(const QString& key)
{
    QString reason = PLLocalizedString(QStringLiteral("PLErrorStrings"), key);
    // The text is a format without arguments: only its escaped percent signs change.
    reason.replace(QStringLiteral("%%"), QStringLiteral("%"));
    // Callers do not get control back. The key travels with the readable reason.
    throw PLException(key, reason);
}

double zoomFactorForIndex(int64_t index)
{
    if (index < 0 || index >= int64_t(zoomFactors.size()))
        return 1.5;
    return zoomFactors[size_t(index)];
}

int64_t zoomIndexForFactor(double factor)
{
    for (size_t i = 0; i < zoomFactors.size(); ++i) {
        if (zoomFactors[i] == factor)
            return int64_t(i);
    }
    // An unlisted factor gives 8, one past the last index, which zoomFactorForIndex turns into
    // 1.5.
    return int64_t(zoomFactors.size());
}

QString applicationResourcePath()
{
    ResourcePath& resources = resourcePath();
    QMutexLocker locker(&resources.mutex);
    // The copy is made while the lock is still held, so another thread cannot change the path
    // halfway through.
    return resources.path;
}

void setApplicationResourcePath(const QString& path)
{
    ResourcePath& resources = resourcePath();
    QMutexLocker locker(&resources.mutex);
    resources.path = path;
}

QString userTemplatesFolderPath()
{
    // Only the path is built; the folder is not created here.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Templates");
}

QString templatePathForName(const QString& templateName)
{
    const QString file = templateName + QStringLiteral(".plt6");
    // The name alone decides the place: the prefix leads to the application's resources, any other
    // name to the user's folder.
    if (templateName.startsWith(QStringLiteral("PLTemplate")))
        return applicationResourcePath() + QStringLiteral("/Templates/") + file;
    return userTemplatesFolderPath() + u'/' + file;
}

void resetCalcDates(_PLDateData& dates)
{
    // Resets the fields not named below as well. The dates then need PLNoDate set explicitly.
    dates = _PLDateData {};
    dates.start = dates.finish = dates.constraintDate = PLNoDate;
    dates.earlyStart = dates.lateStart = dates.earlyFinish = dates.lateFinish = PLNoDate;
    dates.duration = dates.splitDuration = 0;
    dates.constraintType = 0;
    dates.durationEnumerated = false;
}

void copyCalcDates(_PLDateData& destination, const _PLDateData& source)
{
    destination = source;
}

QString newUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isElapsedDurationFormat(int32_t format)
{
    switch (format) {
    case 4:
    case 6:
    case 8:
    case 10:
    case 12:
    case 36:
    case 38:
    case 40:
    case 42:
    case 44:
        return true;
    default:
        return false;
    }
}

bool isEstimatedDurationFormat(int32_t format)
{
    // This overlaps with the elapsed formats: 36, for example, is both elapsed and estimated.
    return format >= 35;
}

bool objectsAreEqual(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && !b.isValid();
    // Numbers compare by value across types, so an integer 1 equals a double 1.0. NaN is equal to
    // nothing, itself included. Values of other kinds must have the same type.
    if (isNumber(a) && isNumber(b))
        return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
    if (a.metaType() != b.metaType())
        return false;
    return a == b;
}

void flipShadowInAttributes(QTextCharFormat& attributes)
{
    const QVariant value = attributes.property(PLShadowTextProperty);
    // An attribute that is not set gives an invalid variant, which fails this test too.
    if (value.metaType() != QMetaType::fromType<PLShadow>())
        return;
    PLShadow shadow = value.value<PLShadow>();
    shadow.offset.setHeight(-shadow.offset.height());
    // The shadow above is a copy, so the change has to be stored back. Flipping twice restores the
    // original offset.
    attributes.setProperty(PLShadowTextProperty, QVariant::fromValue(shadow));
}

void flipShadowInAttributedString(QTextDocument& document)
{
    if (document.isEmpty())
        return;
    QTextCursor cursor(&document);
    cursor.setPosition(0);
    // Selects the first character, the only one whose shadow is read and changed here. An empty
    // document has no such character, hence the early return.
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat format = cursor.charFormat();
    if (!format.hasProperty(PLShadowTextProperty))
        return;
    flipShadowInAttributes(format);
    cursor.setCharFormat(format);
}

int compareLongValues(int64_t a, int64_t b)
{
    // Compares instead of subtracting, which could overflow for distant values.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compareDoubleValues(double a, double b)
{
    // NaN is neither smaller nor greater, so it gives 0 against any value.
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::shared_ptr<PLMenuDescription> schedulingOptionsMenu(int32_t kind, const PLMenuAction& action)
{
    struct Choices
    {
        const char* title;
        QList<const char*> items;
    };
    // Built once and holding only keys; the texts are looked up at each call. The order of the
    // items fixes their tags.
    static const QHash<int32_t, Choices> choices {
        { 1,
            { "PLResourceAddedTitle",
                { "PLResourceAddedOption1", "PLResourceAddedOption2", "PLResourceAddedOption3" } } },
        { 2,
            { "PLResourceRemovedTitle",
                { "PLResourceRemovedOption1", "PLResourceRemovedOption2", "PLResourceRemovedOption3" } } },
        { 3, { "PLDurationIncreasedTitle", { "PLDurationIncreasedOption1", "PLDurationIncreasedOption2" } } },
        { 4, { "PLDurationDecreasedTitle", { "PLDurationDecreasedOption1", "PLDurationDecreasedOption2" } } },
        { 6, { "PLWorkTaskIncreasedTitle", { "PLWorkIncreasedOption1", "PLWorkIncreasedOption2" } } },
        { 7, { "PLWorkTaskDecreasedTitle", { "PLWorkDecreasedOption1", "PLWorkDecreasedOption2" } } },
        { 8, { "PLUnitsChangedTitle", { "PLUnitsChangedOption1", "PLUnitsChangedOption2" } } },
        { 9, { "PLWorkResoureDecreasedTitle", { "PLWorkDecreasedOption1", "PLWorkDecreasedOption2" } } },
        { 10, { "PLWorkResoureIncreasedTitle", { "PLWorkIncreasedOption1", "PLWorkIncreasedOption2" } } },
    };
    // Kind 0 gives no menu at all, while a kind missing from the table, such as 5, gives an empty
    // one.
    if (kind == 0)
        return nullptr;
    auto menu = std::make_shared<PLMenuDescription>(QStringLiteral(""));
    const auto found = choices.constFind(kind);
    if (found == choices.cend())
        return menu;
    const QString table = QStringLiteral("PLSchedulingMessages");
    menu->addSectionTitle(PLLocalizedString(table, QString::fromLatin1(found->title)));
    // Tags count from 1 in item order, so the second option carries tag 2 and a chosen item can be
    // told by it.
    qint64 tag = 1;
    for (const char* key : found->items)
        menu->addItemWithTitle(PLLocalizedString(table, QString::fromLatin1(key)), action, QString(), tag++);
    return menu;
}

QString splitTrailingNumber(const QString& name, int64_t* number)
{
    // Names of one or two characters, such as "A1", come back whole, and the caller's number is
    // left untouched. Longer names always have a character left after two digits are removed.
    if (name.size() <= 2)
        return name;
    int64_t value = 0;
    QString result = name;
    const QChar last = result.back();
    if (last.isDigit()) {
        value = last.digitValue();
        result.chop(1);
        // At most two digits are taken, the units first: "Task 12" gives "Task " and 12, while
        // "Task 123" gives "Task 1" and 23.
        const QChar previous = result.back();
        if (previous.isDigit()) {
            value += 10 * previous.digitValue();
            result.chop(1);
        }
    }
    // A longer name without trailing digits reports 0.
    if (number)
        *number = value;
    return result;
}
