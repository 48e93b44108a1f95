/*
 * Checks the date and time formatter with locales built in memory. A format and a locale give an
 * edit mask; typing replaces mask letters one place at a time, and the finished text is parsed
 * into a count of minutes. Edits go in as text plus selection and come back as new text, new
 * selection and a beep flag. The formatter also remembers the last edited value and whether
 * anything was typed, so parsing depends on the calls made before it.
 */
#include "controls/PLDateTimeFormatter.h"
#include "foundation/PLLocaleDictionary.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Takes the date order as a number: 0 is month first, 1 day first and 2 year first. Passing empty
// designations gives a 12-hour locale that cannot tell morning from afternoon.
std::shared_ptr<const PLLocaleDictionary> maskLocale(int32_t order, bool twentyFourHour,
    const QString& am = QStringLiteral("AM"), const QString& pm = QStringLiteral("PM"))
{
    auto dictionary = std::make_shared<PLLocaleDictionary>();
    dictionary->setDateOrder(order);
    dictionary->setTimeFormat(twentyFourHour ? 1 : 0);
    dictionary->setDateSeparator(order == PLDateOrderMDY ? QStringLiteral("/") : QStringLiteral("."));
    dictionary->setTimeSeparator(QStringLiteral(":"));
    dictionary->setAmDesignation(am);
    dictionary->setPmDesignation(pm);
    return dictionary;
}

// In these formats %M is the month and %m the minutes. An order other than month first or year
// first falls through to day first, so order 1 with " %H:%m" appended gives "%d.%M.%Y %H:%m".
QString dateFormat(int32_t order)
{
    return order == PLDateOrderMDY ? QStringLiteral("%M/%d/%Y")
        : order == PLDateOrderYMD  ? QStringLiteral("%Y.%M.%d")
                                   : QStringLiteral("%d.%M.%Y");
}

using Positions = std::array<qsizetype, 5>;

TEST(DateTimeFormatter, MaskLayoutForOrdersClocksAndDesignations)
{
    struct Case
    {
        int32_t order;
        QString time; // appended to the date format
        bool twentyFourHour;
        QString am, pm;
        QString mask;
        // The designation gets as many places as the longer of the two: 16 for date and time, a
        // space and the 4 characters of "a.m." make 21.
        qsizetype validLength;
        // Places of the two date separators, the space before the hours, the time separator and
        // the space before AM/PM. Where a separator is absent the last place is repeated: a
        // day-first date-only mask gives 2, 5, 5, 5, 5. In the 12-hour case without designations
        // the fifth place is 16, equal to the length, so it must not be used as an index.
        Positions positions;
        bool twelveHour;
    };
    const QString am = QStringLiteral("AM"), pm = QStringLiteral("PM");
    const Case cases[] = {
        { 0, {}, true, am, pm, QStringLiteral("MM/DD/YYYY"), 10, { 2, 5, 5, 5, 5 }, false },
        { 1, {}, true, am, pm, QStringLiteral("DD.MM.YYYY"), 10, { 2, 5, 5, 5, 5 }, false },
        { 2, {}, true, am, pm, QStringLiteral("YYYY.MM.DD"), 10, { 4, 7, 7, 7, 7 }, false },
        { 1, QStringLiteral(" %H:%m"), true, am, pm, QStringLiteral("DD.MM.YYYY HH:MM"), 16, { 2, 5, 10, 13, 13 },
            false },
        { 2, QStringLiteral(" %H:%m"), true, am, pm, QStringLiteral("YYYY.MM.DD HH:MM"), 16, { 4, 7, 10, 13, 13 },
            false },
        { 0, QStringLiteral(" %I:%m %p"), false, am, pm, QStringLiteral("MM/DD/YYYY HH:MM __"), 19,
            { 2, 5, 10, 13, 16 }, true },
        { 2, QStringLiteral(" %I:%m %p"), false, QStringLiteral("a.m."), pm, QStringLiteral("YYYY.MM.DD HH:MM ____"),
            21, { 4, 7, 10, 13, 16 }, true },
        // Without designations the 12-hour locale keeps a 16-character mask.
        { 1, QStringLiteral(" %I:%m %p"), false, {}, {}, QStringLiteral("DD.MM.YYYY HH:MM"), 16, { 2, 5, 10, 13, 16 },
            false },
    };
    for (const Case& c : cases) {
        PLDateTimeFormatter formatter(dateFormat(c.order) + c.time, maskLocale(c.order, c.twentyFourHour, c.am, c.pm));
        SCOPED_TRACE(c.mask.toStdString());
        EXPECT_EQ(formatter.editMask(), c.mask);
        EXPECT_EQ(formatter.validLength(), c.validLength);
        EXPECT_EQ(formatter.editMask().size(), c.validLength);
        EXPECT_EQ(formatter.separatorPositions(), c.positions);
        EXPECT_EQ(formatter.is12Hour(), c.twelveHour);
        EXPECT_EQ(formatter.hasFormatTime(), !c.time.isEmpty());
    }
}

// Each case is one keystroke or deletion on a given text, made with a new formatter. An empty
// replacement means a deletion; the expected selection is the place where editing goes on.
TEST(DateTimeFormatter, TypingOverTheMask)
{
    using Deletion = PLDateTimeFormatter::Deletion;
    struct Case
    {
        const char* name;
        int32_t order;
        bool twelveHour;
        QString before;
        QString replacement;
        qsizetype location;
        PLTextRange selection;
        Deletion deletion;
        QString after;
        PLTextRange newSelection;
        bool beep;
    };
    const QString dmy = QStringLiteral("DD.MM.YYYY HH:MM");
    const QString mdy12 = QStringLiteral("MM/DD/YYYY HH:MM __");
    // No case overwrites a separator, and the selection jumps them in both directions. Deleting
    // puts the mask letter back: on "12.05.2024 10:30" a backspace at 3 turns the 0 into M and
    // selects place 1, skipping the point at 2, while a forward delete at 1 turns the 2 into D and
    // selects place 3.
    const Case cases[] = {
        { "digit skips the separator", 1, false, dmy, QStringLiteral("3"), 1, { 1, 1 }, Deletion::Forward,
            QStringLiteral("D3.MM.YYYY HH:MM"), { 3, 1 }, false },
        { "digit on a separator goes after it", 1, false, dmy, QStringLiteral("4"), 2, { 2, 1 }, Deletion::Forward,
            QStringLiteral("DD.4M.YYYY HH:MM"), { 4, 1 }, false },
        { "date separator in the first field", 1, false, dmy, QStringLiteral("."), 0, { 0, 1 }, Deletion::Forward, dmy,
            { 3, 1 }, false },
        { "date separator in the second field", 1, false, dmy, QStringLiteral("."), 4, { 4, 1 }, Deletion::Forward, dmy,
            { 6, 1 }, false },
        { "date separator in year-first order", 2, false, QStringLiteral("YYYY.MM.DD HH:MM"), QStringLiteral("."), 1,
            { 1, 1 }, Deletion::Forward, QStringLiteral("YYYY.MM.DD HH:MM"), { 5, 1 }, false },
        { "time separator goes to the minutes", 1, false, dmy, QStringLiteral(":"), 11, { 11, 1 }, Deletion::Forward,
            dmy, { 14, 1 }, false },
        { "space in the date goes to the hours", 1, false, dmy, QStringLiteral(" "), 4, { 4, 1 }, Deletion::Forward,
            dmy, { 11, 1 }, false },
        { "space in the hours of a 12-hour mask", 0, true, mdy12, QStringLiteral(" "), 11, { 11, 1 }, Deletion::Forward,
            mdy12, { 17, 1 }, false },
        { "p writes PM", 0, true, mdy12, QStringLiteral("p"), 17, { 17, 1 }, Deletion::Forward,
            QStringLiteral("MM/DD/YYYY HH:MM PM"), { 18, 1 }, false },
        { "a after P keeps typing", 0, true, QStringLiteral("MM/DD/YYYY HH:MM P_"), QStringLiteral("x"), 18, { 18, 1 },
            Deletion::Forward, QStringLiteral("MM/DD/YYYY HH:MM Px"), { 18, 1 }, false },
        { "letter at a digit place", 1, false, dmy, QStringLiteral("x"), 3, { 3, 1 }, Deletion::Forward, dmy, { 3, 1 },
            true },
        { "keystroke past the end", 1, false, dmy, QStringLiteral("1"), 16, { 16, 0 }, Deletion::Forward, dmy,
            { 15, 1 }, true },
        { "last digit keeps the caret", 1, false, dmy, QStringLiteral("9"), 15, { 15, 1 }, Deletion::Forward,
            QStringLiteral("DD.MM.YYYY HH:M9"), { 15, 1 }, false },
        { "backspace at 3 lands before the separator", 1, false, QStringLiteral("12.05.2024 10:30"), QString(), 3,
            { 3, 1 }, Deletion::Backspace, QStringLiteral("12.M5.2024 10:30"), { 1, 1 }, false },
        { "forward delete moves on", 1, false, QStringLiteral("12.05.2024 10:30"), QString(), 1, { 1, 1 },
            Deletion::Forward, QStringLiteral("1D.05.2024 10:30"), { 3, 1 }, false },
        { "backspace at 0 stays", 1, false, QStringLiteral("12.05.2024 10:30"), QString(), 0, { 0, 1 },
            Deletion::Backspace, QStringLiteral("D2.05.2024 10:30"), { 0, 1 }, false },
        { "select-all delete restores the mask", 1, false, QStringLiteral("12.05.2024 10:30"), QString(), 0, { 0, 16 },
            Deletion::Backspace, dmy, { 0, 1 }, false },
        { "deletion beyond the text", 1, false, QStringLiteral("12.05.2024 10:30"), QString(), 40, { 40, 0 },
            Deletion::Forward, QStringLiteral("12.05.2024 10:3M"), { 15, 1 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString time = c.twelveHour ? QStringLiteral(" %I:%m %p") : QStringLiteral(" %H:%m");
        PLDateTimeFormatter formatter(dateFormat(c.order) + time, maskLocale(c.order, !c.twelveHour));
        const auto edit = formatter.isPartialStringValid(c.replacement, c.location, c.before, c.selection, c.deletion);
        EXPECT_EQ(edit.text, c.after);
        EXPECT_EQ(edit.selection, c.newSelection);
        EXPECT_EQ(edit.beep, c.beep);
        EXPECT_FALSE(edit.refused);
        // The flag records that an edit was tried, not that the text differs: it is set even where
        // a wrong letter beeped and left the text as it was.
        EXPECT_TRUE(formatter.changed());
    }
}

// Two characters at once are turned away as a whole. The caller learns this from refused alone, as
// there is no beep and the text comes back unchanged.
TEST(DateTimeFormatter, PasteOfSeveralCharactersIsRefusedQuietly)
{
    PLDateTimeFormatter formatter(QStringLiteral("%d.%M.%Y"), maskLocale(1, true));
    const auto edit = formatter.isPartialStringValid(
        QStringLiteral("12"), 0, formatter.editMask(), { 0, 1 }, PLDateTimeFormatter::Deletion::Forward);
    EXPECT_TRUE(edit.refused);
    EXPECT_FALSE(edit.beep);
    EXPECT_EQ(edit.text, formatter.editMask());
}

// No input and bad input have to stay apart: an empty text or an untouched mask parses
// successfully to PLNoDate, while a text that cannot be read fails, leaves an invalid QVariant and
// sets a message.
TEST(DateTimeFormatter, ParsingEmptyMaskAndTypedTexts)
{
    PLDateTimeFormatter formatter(QStringLiteral("%d.%M.%Y %H:%m"), maskLocale(1, true));
    QVariant value;
    QString error;
    EXPECT_TRUE(formatter.getObjectValue(&value, QString(), &error));
    EXPECT_EQ(value.toLongLong(), PLNoDate);
    EXPECT_TRUE(formatter.getObjectValue(&value, formatter.editMask(), &error));
    EXPECT_EQ(value.toLongLong(), PLNoDate);

    // Each text breaks a different rule: a half-filled mask, a leading space, a letter among the
    // minutes, and digits of the right shape that name no real day.
    for (const QString& bad : { QStringLiteral("12.05.YYYY HH:MM"), QStringLiteral(" 12.05.2024 10:30"),
             QStringLiteral("12.05.2024 10:3x"), QStringLiteral("99.99.2024 10:30") }) {
        SCOPED_TRACE(bad.toStdString());
        // The string is shared by the passes, so without clearing it a message from an earlier
        // pass would satisfy the check below.
        error.clear();
        EXPECT_FALSE(formatter.getObjectValue(&value, bad, &error));
        EXPECT_FALSE(value.isValid());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_NE(error, QStringLiteral("ValueNotDate"));
    }
    ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("12.05.2024 10:30"), &error));
    // Values count minutes, so 10:30 adds 10 * 60 + 30 = 630 to the start of the day.
    EXPECT_EQ(value.toLongLong(), dateTimeFromYearMonthDay(2024, 5, 12) + 630);

    // 12-hour texts take the designation letters.
    PLDateTimeFormatter twelve(QStringLiteral("%M/%d/%Y %I:%m %p"), maskLocale(0, false));
    ASSERT_TRUE(twelve.getObjectValue(&value, QStringLiteral("05/12/2024 02:30 PM"), &error));
    EXPECT_EQ(value.toLongLong(), dateTimeFromYearMonthDay(2024, 5, 12) + 14 * 60 + 30);
}

TEST(DateTimeFormatter, DateOnlyKeepsTheTimeOfDayAndDefaultTimeStaysEmpty)
{
    PLDateTimeFormatter formatter(QStringLiteral("%d.%M.%Y"), maskLocale(1, true));
    const PLDateTime may12 = dateTimeFromYearMonthDay(2024, 5, 12);
    // Called for its side effect: the formatter takes 14:30 from this value and adds it to the
    // date parsed next, since the date-only text has no place for it.
    formatter.editingStringForObjectValue(QVariant::fromValue<qlonglong>(may12 + 14 * 60 + 30));
    QVariant value;
    ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("20.06.2024"), nullptr));
    EXPECT_EQ(value.toLongLong(), dateTimeFromYearMonthDay(2024, 6, 20) + 14 * 60 + 30);

    // An empty value shows the default time; ending the edit without typing leaves it empty.
    PLDateTimeFormatter timed(QStringLiteral("%d.%M.%Y %H:%m"), maskLocale(1, true));
    timed.setDefaultTime(may12 + 8 * 60);
    const QString shown = timed.editingStringForObjectValue(QVariant::fromValue<qlonglong>(PLNoDate));
    EXPECT_EQ(shown, QStringLiteral("12.05.2024 08:00"));
    EXPECT_FALSE(timed.changed());
    // The default time was only offered, not typed. As changed() is still false, the text shown
    // parses to no date even though it reads as a valid one.
    ASSERT_TRUE(timed.getObjectValue(&value, shown, nullptr));
    EXPECT_EQ(value.toLongLong(), PLNoDate);
    // After a keystroke the same text is the user's value.
    timed.isPartialStringValid(QStringLiteral("1"), 0, shown, { 0, 1 }, PLDateTimeFormatter::Deletion::Forward);
    // Typing 1 over the 1 left the text as it was, and the result of that call is dropped; it
    // matters only for the changed flag, so the same text now gives 8 * 60 = 480 minutes past the
    // start of May 12.
    ASSERT_TRUE(timed.getObjectValue(&value, shown, nullptr));
    EXPECT_EQ(value.toLongLong(), may12 + 8 * 60);
    // Anything but a number is no value.
    EXPECT_EQ(timed.editingStringForObjectValue(QStringLiteral("x")), timed.editMask());
    EXPECT_EQ(timed.stringForObjectValue(QVariant()), QString());
    EXPECT_EQ(timed.stringForDate(may12 + 8 * 60), QStringLiteral("12.05.2024 08:00"));
}

// A caret grows to the part it lies in: place 4 of "DD.MM.YYYY" is in the month, so { 4, 0 }
// becomes { 3, 2 }. A proposal far beyond the text is cut to an empty one at its end, { 40, 3 } to
// { 16, 0 }.
TEST(DateTimeFormatter, WordSelectionStaysInsideTheMask)
{
    struct Case
    {
        int32_t order;
        QString time;
        PLTextRange proposed;
        PLTextRange expected;
    };
    const Case cases[] = {
        { 1, QStringLiteral(" %H:%m"), { 0, 0 }, { 0, 2 } },
        { 1, QStringLiteral(" %H:%m"), { 4, 0 }, { 3, 2 } },
        { 1, QStringLiteral(" %H:%m"), { 7, 0 }, { 6, 4 } },
        { 1, QStringLiteral(" %H:%m"), { 12, 0 }, { 11, 2 } },
        // The minutes of a 24-hour mask and separators keep the proposal.
        { 1, QStringLiteral(" %H:%m"), { 14, 1 }, { 14, 1 } },
        { 1, QStringLiteral(" %H:%m"), { 2, 1 }, { 2, 1 } },
        { 1, {}, { 8, 0 }, { 6, 4 } },
        { 0, {}, { 7, 0 }, { 6, 4 } },
        // The day of a year-first date-only mask is two places long.
        { 2, {}, { 9, 0 }, { 8, 2 } },
        { 0, QStringLiteral(" %I:%m %p"), { 15, 0 }, { 14, 2 } },
        { 0, QStringLiteral(" %I:%m %p"), { 18, 0 }, { 18, 0 } },
        { 1, QStringLiteral(" %H:%m"), { 40, 3 }, { 16, 0 } },
    };
    for (const Case& c : cases) {
        // The letter p occurs only in the %p of a 12-hour format, so it also picks the clock; a
        // date-only case gets the 24-hour one.
        PLDateTimeFormatter formatter(dateFormat(c.order) + c.time, maskLocale(c.order, !c.time.contains(u'p')));
        SCOPED_TRACE(testing::Message() << c.order << " " << c.proposed.location);
        EXPECT_EQ(formatter.selectionRangeForProposedRange(c.proposed), c.expected);
    }
}

// Going through the parts wraps around, unlike the arrows of the date cell, which stop at the
// ends: with month first, the part before the month is the year.
TEST(DateTimeFormatter, DatePartsFollowTheOrder)
{
    const PLDatePart day = PLDatePart::Day, month = PLDatePart::Month, year = PLDatePart::Year;
    struct Case
    {
        int32_t order;
        PLDatePart first, afterFirst, beforeFirst;
        PLTextRange dayRange, yearRange;
    };
    const Case cases[] = {
        { 0, month, day, year, { 3, 2 }, { 6, 4 } },
        { 1, day, month, year, { 0, 2 }, { 6, 4 } },
        { 2, year, month, day, { 8, 2 }, { 0, 4 } },
    };
    for (const Case& c : cases) {
        PLDateTimeFormatter formatter(dateFormat(c.order), maskLocale(c.order, true));
        EXPECT_EQ(formatter.firstDatePart(), c.first);
        EXPECT_EQ(formatter.datePartGreaterThanDatePart(c.first), c.afterFirst);
        EXPECT_EQ(formatter.datePartLessThanDatePart(c.first), c.beforeFirst);
        EXPECT_EQ(formatter.selectionRangeForDatePart(day), c.dayRange);
        EXPECT_EQ(formatter.selectionRangeForDatePart(year), c.yearRange);
        // Part 7 has no range in this mask and gets location -1, so a caller has to check the
        // location before using it as an index.
        EXPECT_EQ(formatter.selectionRangeForDatePart(PLDatePart(7)), (PLTextRange { -1, 0 }));
        EXPECT_EQ(formatter.datePartForSelectedRange(c.yearRange.location + 1), year);
        EXPECT_EQ(formatter.datePartForSelectedRange(-1), day);
        EXPECT_EQ(formatter.datePartGreaterThanDatePart(PLDatePart(9)), day);
    }
}

// Feeds arbitrary edits, each on the text left by the one before, and checks what must hold after
// them: the length stays, the separators stay, and both the returned and the word selection lie
// inside the text.
TEST(DateTimeFormatter, RandomEditsKeepTheMaskShape)
{
    QRandomGenerator random(96);
    const QString alphabet = QStringLiteral("0123456789./: apmAPxz");
    for (int variant = 0; variant < 6; ++variant) {
        const int32_t order = variant % 3;
        const bool twelve = variant >= 3;
        // Designations of unequal length, AM and PMX, give the 12-hour mask three letter places:
        // 16 + 1 + 3 = 20.
        PLDateTimeFormatter formatter(
            dateFormat(order) + (twelve ? QStringLiteral(" %I:%m %p") : QStringLiteral(" %H:%m")),
            maskLocale(order, !twelve, QStringLiteral("AM"), twelve ? QStringLiteral("PMX") : QStringLiteral("PM")));
        QString text = formatter.editMask();
        const qsizetype length = formatter.validLength();
        for (int step = 0; step < 3000; ++step) {
            // Runs from -1 to length + 2, so places before and behind the text come up too; for a
            // length of 16 that is -1 to 18.
            const qsizetype location = qsizetype(random.bounded(int(length) + 4)) - 1;
            const int kind = random.bounded(10);
            QString replacement;
            PLTextRange selection { std::max<qsizetype>(location, 0), 1 };
            // Kind 0 deletes with everything selected, kind 1 deletes at one place, and the other
            // eight kinds type a character.
            if (kind == 0)
                selection = { 0, length };
            if (kind > 1)
                replacement = alphabet.at(random.bounded(int(alphabet.size())));
            const auto deletion
                = random.bounded(2) ? PLDateTimeFormatter::Deletion::Backspace : PLDateTimeFormatter::Deletion::Forward;
            const auto edit = formatter.isPartialStringValid(replacement, location, text, selection, deletion);
            ASSERT_EQ(edit.text.size(), length);
            ASSERT_GE(edit.selection.location, 0);
            ASSERT_LE(edit.selection.end(), length);
            for (const qsizetype separator : formatter.separatorPositions()) {
                // A separator place equal to the length has no character to compare, as in a
                // 12-hour mask without designations.
                if (separator < length) {
                    ASSERT_EQ(edit.text.at(separator), formatter.editMask().at(separator)) << edit.text.toStdString();
                }
            }
            text = edit.text;
            const PLTextRange word = formatter.selectionRangeForProposedRange({ location, 1 });
            ASSERT_GE(word.location, 0);
            ASSERT_LE(word.end(), length);
        }
    }
}

} // namespace
