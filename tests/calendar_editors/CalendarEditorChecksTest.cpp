#include "calendar_editors/PLCalendarEditorChecks.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWorkWeek.h"

#include <gtest/gtest.h>

namespace {

constexpr PLDateTime juneDay(int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(2026, 6, dayOfMonth);
}

std::shared_ptr<PLCalendarWorkWeek> weekOf(
    const std::shared_ptr<PLCalendar>& calendar, const char* name, PLDateTime start, PLDateTime finish)
{
    auto week = PLCalendarWorkWeek::createWithCalendar(calendar.get(), calendar->defaultWeekDays(), start, finish);
    week->setName(QString::fromLatin1(name));
    return week;
}

std::shared_ptr<PLCalendarException> holiday(const char* name, PLDateTime start, PLDateTime finish, int32_t type)
{
    auto exception = std::make_shared<PLCalendarException>();
    exception->setName(QString::fromLatin1(name));
    exception->setStart(start);
    exception->setFinish(finish);
    exception->deriveRecurrenceFromStart();
    exception->setExceptionType(type);
    return exception;
}

} // namespace

TEST(WorkWeekOverlap, SharedDaysOverlapAndTheEditedWeekNeverMeetsItself)
{
    auto calendar = PLCalendar::createWithProject(nullptr, QStringLiteral("Shop"));
    auto first = weekOf(calendar, "Summer", juneDay(1), juneDay(14));
    calendar->addWorkWeek(first);

    EXPECT_TRUE(workWeekDatesOverlap(*first, *weekOf(calendar, "x", juneDay(14), juneDay(20))));
    EXPECT_FALSE(workWeekDatesOverlap(*first, *weekOf(calendar, "x", juneDay(15), juneDay(20))));

    auto touching = weekOf(calendar, "Fair", juneDay(14), juneDay(20));
    EXPECT_EQ(overlappingWorkWeek(*touching, *calendar), first);
    EXPECT_EQ(overlappingWorkWeek(*weekOf(calendar, "Later", juneDay(15), juneDay(20)), *calendar), nullptr);

    // An edit works on a copy with the same UID: moving the week's own dates is no overlap.
    auto copy = first->copy();
    copy->setFinish(juneDay(16));
    EXPECT_EQ(overlappingWorkWeek(*copy, *calendar), nullptr);

    // The default work week has no dates and overlaps nothing.
    auto standard = calendar->workWeek();
    EXPECT_EQ(overlappingWorkWeek(*standard, *calendar), nullptr);

    // A derived calendar checks its own work weeks.
    auto derived = PLCalendar::createWithBaseCalendar(calendar, QStringLiteral("Anna"));
    EXPECT_EQ(overlappingWorkWeek(*touching, *derived), nullptr);
    derived->addWorkWeek(weekOf(derived, "Leave", juneDay(10), juneDay(18)));
    ASSERT_NE(overlappingWorkWeek(*touching, *derived), nullptr);
    EXPECT_EQ(overlappingWorkWeek(*touching, *derived)->name(), QStringLiteral("Leave"));
}

TEST(ExceptionConflict, OtherDefinitionsOfTheCalendarButNotTheEditedOne)
{
    auto calendar = PLCalendar::createWithProject(nullptr, QStringLiteral("Shop"));
    auto yearly = holiday("Founders' day", juneDay(5), dateTimeFromYearMonthDay(2030, 6, 5), 2);
    calendar->addException(yearly);

    // Another yearly definition on the same date conflicts; a daily one never does.
    auto again = holiday("Again", juneDay(5), dateTimeFromYearMonthDay(2028, 6, 5), 2);
    EXPECT_EQ(conflictingException(*again, *calendar, nullptr), yearly);
    auto daily = holiday("Daily", juneDay(5), juneDay(5), 1);
    EXPECT_EQ(conflictingException(*daily, *calendar, nullptr), nullptr);

    // Editing: the working copy is checked against everything but the definition it came from.
    auto copy = yearly->copy();
    EXPECT_EQ(conflictingException(*copy, *calendar, yearly.get()), nullptr);
    EXPECT_EQ(conflictingException(*copy, *calendar, nullptr), yearly);

    // A derived calendar checks its own definitions only.
    auto derived = PLCalendar::createWithBaseCalendar(calendar, QStringLiteral("Anna"));
    EXPECT_EQ(conflictingException(*again, *derived, nullptr), nullptr);
    auto own = holiday("Own", juneDay(5), dateTimeFromYearMonthDay(2027, 6, 5), 2);
    derived->addResourceException(own, true);
    EXPECT_EQ(conflictingException(*again, *derived, nullptr), own);
}
