#include "foundation/PLDateTime.h"

#include "platform/PLClock.h"
#include "platform/PLNull.h"

namespace {

using namespace PLDateTimeDetail;

// A calendar period (month, quarter or year) as an index that counts periods and the day number it starts on.
struct Period
{
    int64_t index;
    int64_t firstDay;
    int64_t length;
};

enum class PeriodKind { Month, Quarter, Year };

Period periodOfDay(int64_t day, PeriodKind kind)
{
    const CivilDate date = civilFromDayNumber(day);
    switch (kind) {
    case PeriodKind::Month:
        return { date.year * 12 + date.month - 1, dayNumber(date.year, date.month, 1),
            daysInMonth(date.year, date.month) };
    case PeriodKind::Quarter: {
        const int64_t firstMonth = (date.month - 1) / 3 * 3 + 1;
        const int leap = isLeapYear(date.year) ? 1 : 0;
        return { date.year * 4 + (firstMonth - 1) / 3, dayNumber(date.year, firstMonth, 1),
            cumulativeDays[leap][firstMonth + 2] - cumulativeDays[leap][firstMonth - 1] };
    }
    case PeriodKind::Year:
        break;
    }
    return { date.year, dayNumber(date.year, 1, 1), isLeapYear(date.year) ? 366 : 365 };
}

// Counts the periods needed to cover the whole days from the earlier value on: step from the earlier day
// by the length of the period that holds it until the steps reach the later day. Once the offset into the
// period is below the shortest period length, every step keeps that offset, so the rest is counted at once
// (a far-future value must not make this walk month by month).
int64_t periodsBetween(PLDateTime a, PLDateTime b, PeriodKind kind)
{
    int64_t days = daysBetween(a, b);
    if (days == 0)
        return 0;
    const int64_t shortest = kind == PeriodKind::Month ? 28 : kind == PeriodKind::Quarter ? 90 : 365;
    int64_t current = dayOf(std::min(a, b));
    int64_t count = 0;
    for (;;) {
        const Period period = periodOfDay(current, kind);
        const int64_t offset = current - period.firstDay;
        if (offset < shortest) {
            const int64_t target = current + days;
            const Period last = periodOfDay(target, kind);
            return count + last.index - period.index + (offset >= target - last.firstDay ? 0 : 1);
        }
        ++count;
        if (period.length >= days)
            return count;
        current += period.length;
        days -= period.length;
    }
}

} // namespace

int64_t monthsBetween(PLDateTime a, PLDateTime b)
{
    return periodsBetween(a, b, PeriodKind::Month);
}

int64_t quartersBetween(PLDateTime a, PLDateTime b)
{
    return periodsBetween(a, b, PeriodKind::Quarter);
}

int64_t yearsBetween(PLDateTime a, PLDateTime b)
{
    return periodsBetween(a, b, PeriodKind::Year);
}

namespace {

// Minutes from 1970-01-01 00:00 UTC to 2000-01-01 00:00.
constexpr int64_t unixEpochOffsetMinutes = 15778080;
constexpr int64_t msecsPerMinute = 60000;

} // namespace

PLDateTime dateTimeFromNSDate(const QDateTime& date)
{
    if (!date.isValid())
        return PLNoDate;
    return floorDiv(date.toMSecsSinceEpoch(), msecsPerMinute) - unixEpochOffsetMinutes;
}

PLDateTime dateTimeFromNSDate(const QVariant& value)
{
    if (!value.isValid() || PLNull::isNull(value))
        return PLNoDate;
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return dateTimeFromNSDate(value.toDateTime());
    if (value.canConvert<QDateTime>())
        return dateTimeFromNSDate(value.toDateTime());
    return PLNoDate;
}

QDateTime nsDateFromDateTime(PLDateTime t)
{
    if (t == PLNoDate || t == PLDistantFutureDateTime)
        return {};
    int64_t minutes = 0;
    int64_t msecs = 0;
    // Values beyond what a system date can hold have no system date.
    if (__builtin_add_overflow(t, unixEpochOffsetMinutes, &minutes)
        || __builtin_mul_overflow(minutes, msecsPerMinute, &msecs))
        return {};
    QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    return date.isValid() ? date : QDateTime();
}

QVariant numberFromDateTime(PLDateTime t)
{
    return QVariant::fromValue<qint64>(t);
}

PLDateTime dateTimeFromNumber(const QVariant& number)
{
    if (!number.isValid() || PLNull::isNull(number))
        return PLNoDate;
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    return ok ? value : PLNoDate;
}

PLDateTime currentDateTime()
{
    return dateTimeFromNSDate(PLClock::wallClockNow());
}

void setFixedCurrentDateTime(PLDateTime fixed)
{
    PLClock::setFixedWallClock(fixed != PLNoDate ? nsDateFromDateTime(fixed) : QDateTime());
}

PLDateTime todayDateTime()
{
    return startOfDay(currentDateTime());
}

QString debugStringFromDateTime(PLDateTime t)
{
    if (t == PLNoDate)
        return QStringLiteral("no date");
    if (t == PLDistantFutureDateTime)
        return QStringLiteral("far future");
    int64_t year = 0, month = 0, day = 0;
    yearMonthDayFromDateTime(t, &year, &month, &day);
    return QString::asprintf("%04lld-%02lld-%02lld %02lld:%02lld", static_cast<long long>(year),
        static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(hourOfDay(t)),
        static_cast<long long>(minuteOfDay(t) % 60));
}
