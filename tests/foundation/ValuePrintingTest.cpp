/*
 * Checks the text that date, working time, error, index set, shadow and path values give when
 * GoogleTest prints them or QDebug logs them. A table pairs each printed string with the exact
 * text expected, so a changed separator or field order fails here. The last checks cover the
 * QDebug route and a date before the epoch.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLPathExtensions.h"
#include "foundation/PLShadow.h"
#include "foundation/PLWorkingTimes.h"
#include "platform/PLError.h"
#include "platform/PLIndexSet.h"

#include <QDebug>

#include <gtest/gtest.h>

// A failing comparison of these values shows their fields, not their bytes.
TEST(ValuePrinting, TestsAndLogsShowTheFields)
{
    // Date-times count minutes, so 480 added to midnight gives 08:00 and 1020 gives 17:00 (17 *
    // 60).
    const PLDateTime monday = dateTimeFromYearMonthDay(2025, 3, 3);
    PLDateData dates;
    dates.start = monday + 480;
    dates.finish = monday + 1020;
    dates.duration = 480;
    dates.durationEnumerated = true;

    struct Case
    {
        std::string printed;
        const char* expected;
    };
    const Case cases[] = {
        { testing::PrintToString(dates),
            "PLDateData(2025-03-03 08:00 to 2025-03-03 17:00, duration 480, split 0, elapsed, constraint 0 at no "
            "date, early no date to no date, late no date to no date)" },
        { testing::PrintToString(PLWalkedDate { monday + 600, false }), "2025-03-03 10:00" },
        { testing::PrintToString(PLWalkedDate { PLDistantFutureDateTime, true }),
            "far future (ran out of working time)" },
        { testing::PrintToString(_PLWorkingTimes { 480, 720, 240 }), "08:00-12:00 (240)" },
        { testing::PrintToString(_PLWorkingTimes {}), "empty" },
        { testing::PrintToString(PLError::plenko(2, QStringLiteral("File is corrupt."))),
            "PLError(PlenkoErrorDomain 2: File is corrupt.)" },
        { testing::PrintToString(PLError()), "PLError(none)" },
        { testing::PrintToString(PLIndexSet { 2, 3, 4, 7, 9, 10 }), "{2-4, 7, 9-10}" },
        { testing::PrintToString(PLIndexSet()), "{}" },
        { testing::PrintToString(PLShadow { QSizeF(2, -3), 1.5, QColor(255, 0, 0, 128) }),
            "PLShadow(offset 2, -3, blur 1.5, #80ff0000)" },
        { testing::PrintToString(PLPathElement { PLPathElement::Type::QuadCurveTo, { QPointF(1, 2), QPointF(3, 4) } }),
            "QuadCurveTo 1,2 3,4" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, c.expected);

    QString logged;
    // The temporary QDebug dies at the end of this statement, which flushes its text into logged
    // before the comparison; trimmed() drops the space QDebug appends.
    QDebug(&logged) << PLWalkedDate { PLNoDate, false };
    EXPECT_EQ(logged.trimmed(), QStringLiteral("no date"));
    // Minute 0 is therefore 2000-01-01 00:00, and negative values count back from it.
    EXPECT_EQ(debugStringFromDateTime(-1), QStringLiteral("1999-12-31 23:59"));
}
