/*
 * Checks how a date is edited as text, one part at a time: splitting a pattern into parts, finding
 * the part at a caret, stepping a date by a part and rewriting typed characters. The first tests
 * call free functions that need nothing but their arguments. The TypingTest fixture then plays the
 * text field: it proposes each keystroke to the formatter and takes over the text and selection
 * that come back. The formatter remembers the current typing run between calls, so the order of
 * keystrokes, the selected part and the time that has passed all affect the outcome.
 */
#include "controls/PLDateFormatter2.h"
#include "controls/PLDatePartEditing.h"
#include "controls/PLPartwiseDateFormatter.h"
#include "controls/PLTimeFormatter.h"
#include "foundation/PLLocaleDictionary.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace PLDatePartEditing;

TEST(DatePartEditing, PatternsSplitAtPunctuationAndSpaces)
{
    struct Case
    {
        const char* locale;
        QStringList parts;
    };
    // The order and number of parts depend on the locale, and a part is addressed by its position
    // in this list. Index 0 is the day in German but the month in American English, which also has
    // a sixth part for AM and PM.
    const Case cases[] = {
        { "de_DE", { "dd", "MM", "yyyy", "HH", "mm" } },
        { "en_US", { "MM", "dd", "yyyy", "hh", "mm", "a" } },
        { "fr_FR", { "dd", "MM", "yyyy", "HH", "mm" } },
        { "ja_JP", { "yyyy", "MM", "dd", "HH", "mm" } },
    };
    for (const Case& c : cases) {
        const auto dictionary = buildLocaleDictionary(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(partsOfPattern(dictionary.longDateFormatString()), c.parts) << c.locale;
    }
    // A dot followed by a space counts as one separation and leaves no empty part. An empty entry
    // would shift the indexes of the parts behind it against those found in the text.
    EXPECT_EQ(partsOfPattern(QStringLiteral("dd. MM. yyyy")), QStringList({ "dd", "MM", "yyyy" }));
    EXPECT_TRUE(partsOfPattern(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(partsOfPattern(QString()).isEmpty());
}

TEST(DatePartEditing, PartAtACaretAndByIndex)
{
    struct Case
    {
        const char* text;
        qsizetype location;
        PLTextRange range;
        qsizetype index;
    };
    // A range is a start and a length. In "05.03.2024 14:30" the parts start at 0, 3, 6, 11 and
    // 14, so caret 7 lies in the year, { 6, 4 }, which is part 2.
    const Case cases[] = {
        { "05.03.2024 14:30", 0, { 0, 2 }, 0 },
        { "05.03.2024 14:30", 2, { 0, 2 }, 0 }, // right after a part: that part
        { "05.03.2024 14:30", 3, { 3, 2 }, 1 },
        { "05.03.2024 14:30", 7, { 6, 4 }, 2 },
        { "05.03.2024 14:30", 16, { 14, 2 }, 4 },
        { "05.03.2024 14:30", 99, { 14, 2 }, 4 }, // beyond the end: the last part
        { "12. 05. 2024", 4, { 4, 2 }, 1 }, // inside a run of separators: the next part
        { "12. 05. 2024", 5, { 4, 2 }, 1 },
        { "05/12/2024 02:30 PM", 18, { 17, 2 }, 5 },
        { "", 3, { 0, 0 }, 0 },
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the index is written on each call, also for an empty text,
        // where it becomes 0.
        qsizetype index = -1;
        EXPECT_EQ(partRangeForLocation(c.location, &index, QString::fromLatin1(c.text)), c.range)
            << c.text << " at " << c.location;
        EXPECT_EQ(index, c.index) << c.text << " at " << c.location;
    }
    const QString text = QStringLiteral("05.03.2024 14:30");
    EXPECT_EQ(partRangeForIndex(0, text), (PLTextRange { 0, 2 }));
    EXPECT_EQ(partRangeForIndex(3, text), (PLTextRange { 11, 2 }));
    // An index past the last part is held at the last one, so a move beyond the end stays on the
    // minutes.
    EXPECT_EQ(partRangeForIndex(9, text), (PLTextRange { 14, 2 }));
    // After a trailing separator the answer is an empty range at the end of the text, the place
    // where the next part would be typed. The last finished part, { 3, 2 }, is not chosen.
    EXPECT_EQ(partRangeForIndex(9, QStringLiteral("05.03.")), (PLTextRange { 6, 0 }));
    EXPECT_EQ(partRangeForIndex(1, QString()), (PLTextRange { 0, 0 }));
}

TEST(DatePartEditing, StepTableChoosesTheFirstMatchingRow)
{
    struct Case
    {
        const char* part;
        StepUnit unit;
        int amount;
    };
    // Case matters: "MM" is the month and "mm" the minute. "Gy" holds letters of two units and
    // steps the era, so the order of the rows decides. AM/PM has no unit of its own and steps by
    // 12 hours; a part without a unit gets the amount 0.
    const Case cases[] = {
        { "yyyy", StepUnit::Year, 1 },
        { "Gy", StepUnit::Era, 1 },
        { "QQ", StepUnit::Quarter, 1 },
        { "MM", StepUnit::Month, 1 },
        { "LLL", StepUnit::Month, 1 },
        { "w", StepUnit::WeekOfYear, 1 },
        { "W", StepUnit::WeekOfMonth, 1 },
        { "dd", StepUnit::Day, 1 },
        { "D", StepUnit::Day, 1 },
        { "F", StepUnit::None, 0 },
        { "EEE", StepUnit::Day, 1 },
        { "a", StepUnit::Hour, 12 },
        { "hh", StepUnit::Hour, 1 },
        { "HH", StepUnit::Hour, 1 },
        { "mm", StepUnit::Minute, 1 },
        { "ss", StepUnit::Second, 1 },
        { "xx", StepUnit::None, 0 },
    };
    for (const Case& c : cases) {
        // The direction only sets the sign of the amount, so one table serves both arrow
        // directions.
        const Step up = stepForPatternPart(QString::fromLatin1(c.part), 1);
        const Step down = stepForPatternPart(QString::fromLatin1(c.part), -1);
        EXPECT_EQ(up.unit, c.unit) << c.part;
        EXPECT_EQ(up.amount, c.amount) << c.part;
        EXPECT_EQ(down.amount, -c.amount) << c.part;
    }
}

QDateTime partUtc(int y, int mo, int d, int h = 0, int mi = 0)
{
    // UTC has no daylight saving changes, so a step of 12 hours or one day lands on the same clock
    // time on any machine.
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

TEST(DatePartEditing, SteppingCarriesAndKeepsMonthEnds)
{
    struct Case
    {
        QDateTime from;
        const char* part;
        int direction;
        QDateTime to;
    };
    // Month, quarter and year steps keep the day where it exists and otherwise take the last day
    // of the target month: 31 January goes to 29 February 2024, and 30 November plus a quarter to
    // 28 February 2025. The smaller units carry upwards, so 14:30 plus the 12 hours of "a" is
    // 02:30 on the next day, not the same day with AM and PM exchanged. A step without a unit
    // returns the date unchanged.
    const Case cases[] = {
        { partUtc(2024, 1, 31), "MM", 1, partUtc(2024, 2, 29) },
        { partUtc(2024, 3, 31), "MM", -1, partUtc(2024, 2, 29) },
        { partUtc(2024, 5, 31), "dd", 1, partUtc(2024, 6, 1) },
        { partUtc(2024, 1, 1), "dd", -1, partUtc(2023, 12, 31) },
        { partUtc(2024, 5, 12, 23, 15), "HH", 1, partUtc(2024, 5, 13, 0, 15) },
        { partUtc(2024, 5, 12, 14, 30), "a", 1, partUtc(2024, 5, 13, 2, 30) },
        { partUtc(2024, 5, 12, 9, 0), "a", -1, partUtc(2024, 5, 11, 21, 0) },
        { partUtc(2024, 12, 31, 23, 59), "mm", 1, partUtc(2025, 1, 1, 0, 0) },
        { partUtc(2024, 2, 29), "yyyy", 1, partUtc(2025, 2, 28) },
        { partUtc(2024, 11, 30), "QQ", 1, partUtc(2025, 2, 28) },
        { partUtc(2024, 5, 12), "F", 1, partUtc(2024, 5, 12) },
    };
    for (const Case& c : cases) {
        const QDateTime result = stepDate(c.from, stepForPatternPart(QString::fromLatin1(c.part), c.direction));
        EXPECT_EQ(result, c.to) << c.part << " from " << c.from.toString(Qt::ISODate).toStdString();
    }
}

// A formatter on the German patterns with a clock the test moves.
class TypingTest : public ::testing::Test
{
protected:
    // Format and placeholder come from the same dictionary, so the parts of the mask line up with
    // those of the pattern. The default date supplies the parts that the user has not typed yet.
    void SetUp() override
    {
        dictionary
            = std::make_shared<const PLLocaleDictionary>(buildLocaleDictionary(QLocale(QStringLiteral("de_DE"))));
        formatter.setLocaleDictionary(dictionary);
        formatter.setEditingFormat(dictionary->longDateFormatString());
        formatter.setPlaceHolderString(dictionary->longDatePlaceholderString());
        formatter.setDefaultDate(partUtc(2024, 5, 12, 14, 30));
        // The formatter asks this function for the time, so a test makes a pause by adding to now
        // and never has to wait.
        formatter.setTypingClock([this] { return now; });
    }

    // Types one character over the selection and answers the new text and selection.
    PLPartialStringResult type(const QString& character)
    {
        // This is the text that a field would show by itself. With the year selected, { 6, 4 },
        // the key "2" proposes "05.03.2 14:30" with the caret at 7.
        QString proposed = text;
        proposed.replace(selection.location, selection.length, character);
        // Old text and old selection go along, because the proposal alone does not tell which
        // character is new or which part it replaced.
        const auto result
            = formatter.isPartialStringValid(proposed, { selection.location + character.size(), 0 }, text, selection);
        // A refusal leaves text and selection alone, as a field would. Otherwise the returned
        // selection is kept; it covers the part again, so the next character replaces the whole
        // part and the earlier digits have to come from the formatter's memory.
        if (result.answer != PLPartialStringResult::Refused) {
            text = result.text;
            selection = result.selection;
        }
        return result;
    }

    std::shared_ptr<const PLLocaleDictionary> dictionary;
    PLPartwiseDateFormatter formatter;
    qint64 now = 1000;
    QString text = QStringLiteral("05.03.2024 14:30");
    // Selects the year, which starts at 6 and is four characters long.
    PLTextRange selection { 6, 4 };
};

// A year shows the digits typed until it is full, then they roll in from the right; what the text holds
// is the year the user typed, so that two digits read as a two-digit year (2006), never as the year 6.
TEST_F(TypingTest, DigitsFillTheYearAsTypedThenRollInFromTheRight)
{
    struct Step
    {
        const char* key;
        qint64 pause;
        const char* text;
        qint64 date; // the year the text reads as
    };
    // Up to four digits the year simply grows. The fifth pushes out the first: 2024 and a 5 give
    // 0245, which reads as 245 because all four places are filled. One or two digits are read as
    // 20xx, three as they stand. A gap of 100 continues the run, a gap of 800 ends it, so the 0
    // typed then stands alone.
    const Step steps[] = {
        { "2", 0, "05.03.2 14:30", 2002 },
        { "0", 100, "05.03.20 14:30", 2020 },
        { "2", 100, "05.03.202 14:30", 202 },
        { "4", 100, "05.03.2024 14:30", 2024 },
        { "5", 100, "05.03.0245 14:30", 245 }, // a fifth digit rolls in
        { "0", 800, "05.03.0 14:30", 2000 }, // after a pause the run starts afresh
        { "6", 100, "05.03.06 14:30", 2006 },
    };
    for (const Step& step : steps) {
        // The clock has to move before the key is typed, since the formatter compares the time of
        // this key with that of the last one.
        now += step.pause;
        const auto result = type(QString::fromLatin1(step.key));
        EXPECT_EQ(result.answer, PLPartialStringResult::Rewritten);
        EXPECT_EQ(text, QString::fromLatin1(step.text));
        // The text around the year is 12 characters long, six on either side, so the rest is the
        // length of the year: 13 - 12 = 1 after the first digit.
        EXPECT_EQ(selection, (PLTextRange { 6, text.size() - 12 })) << "the year stays selected";
        const auto date = formatter.dateFromString(text);
        ASSERT_TRUE(date.has_value()) << step.text;
        EXPECT_EQ(date->date().year(), step.date) << step.text;
    }
}

TEST_F(TypingTest, TwoDigitPartsAndAnotherPartStartAfresh)
{
    // Unlike the year, a part of two digits is filled with a zero at once: 1 gives 01, 5 makes it
    // 15 and 9 pushes out the 1 to give 59. That is no day of a month, yet it stays, because
    // digits are not checked against a range while a part is being typed.
    selection = { 0, 2 };
    type(QStringLiteral("1"));
    EXPECT_EQ(text, QStringLiteral("01.03.2024 14:30"));
    type(QStringLiteral("5"));
    EXPECT_EQ(text, QStringLiteral("15.03.2024 14:30"));
    type(QStringLiteral("9"));
    EXPECT_EQ(text, QStringLiteral("59.03.2024 14:30"));
    // Selecting another part ends the run without any pause. The month becomes 01 and takes over
    // neither its old 3 nor the 9 typed into the day.
    selection = { 3, 2 };
    type(QStringLiteral("1"));
    EXPECT_EQ(text, QStringLiteral("59.01.2024 14:30"));
    EXPECT_EQ(formatter.typingIndex(), 1);
    // The clock stands still here, so it is the timer call alone that ends the run. Had the run
    // gone on, the 2 would have joined the 1 to make 12 instead of 02.
    formatter.onTypingTimer();
    EXPECT_FALSE(formatter.inTyping());
    type(QStringLiteral("2"));
    EXPECT_EQ(text, QStringLiteral("59.02.2024 14:30"));
}

TEST_F(TypingTest, ThePlaceholderGivesWayToTheDefaultDate)
{
    // The mask has no digits to keep, so the first key replaces all of it: the month gets 07 and
    // the other parts come from the default date, 12 May 2024 at 14:30.
    text = formatter.placeHolderString();
    selection = { 3, 2 }; // the month of the mask
    type(QStringLiteral("7"));
    EXPECT_EQ(text, QStringLiteral("12.07.2024 14:30"));
    EXPECT_EQ(selection, (PLTextRange { 3, 2 }));
}

TEST_F(TypingTest, RefusedInput)
{
    const QString before = text;
    auto result = type(QStringLiteral("x"));
    EXPECT_EQ(result.answer, PLPartialStringResult::Refused);
    EXPECT_TRUE(result.beep);
    EXPECT_EQ(result.error, QStringLiteral("Input is not a digit."));
    EXPECT_EQ(text, before);

    // A deletion reaching before the selection, and a part the pattern does not have, change nothing.
    result = formatter.isPartialStringValid(QStringLiteral("05.03.202 14:30"), { 9, 0 }, text, { 10, 0 });
    // The proposal is a backspace with the caret at 10: it removes the 4 at position 9, in front
    // of an empty selection.
    EXPECT_EQ(result.answer, PLPartialStringResult::Refused);
    EXPECT_TRUE(result.beep);
    // The sixth part, 12, has no counterpart among the five of the German pattern, so there is
    // nothing to tell how a digit typed there should be treated.
    const QString longer = QStringLiteral("05.03.2024 14:30 12");
    result = formatter.isPartialStringValid(QStringLiteral("05.03.2024 14:30 152"), { 19, 0 }, longer, { 17, 2 });
    EXPECT_EQ(result.answer, PLPartialStringResult::Refused);
    EXPECT_TRUE(result.beep);
}

TEST_F(TypingTest, WholeDatesEmptyTextAndPlaceholderAreAccepted)
{
    // Stands for pasting over the whole text. A complete date is taken as it is, without the
    // rewriting by parts, and all 16 characters are selected afterwards.
    auto result
        = formatter.isPartialStringValid(QStringLiteral("20.05.2024 08:00"), { 16, 0 }, text, { 0, text.size() });
    EXPECT_EQ(result.answer, PLPartialStringResult::Accepted);
    EXPECT_EQ(result.selection, (PLTextRange { 0, 16 }));
    result = formatter.isPartialStringValid(QString(), { 0, 0 }, text, { 0, text.size() });
    EXPECT_EQ(result.answer, PLPartialStringResult::Accepted);

    // Empty text and the placeholder count as valid but write nothing. A true answer therefore
    // does not mean that there is a new value, and a caller that wants to clear its date must do
    // so itself.
    QVariant value = QStringLiteral("untouched");
    EXPECT_TRUE(formatter.getObjectValue(&value, QString(), nullptr));
    EXPECT_TRUE(formatter.getObjectValue(&value, formatter.placeHolderString(), nullptr));
    EXPECT_EQ(value, QVariant(QStringLiteral("untouched")));
    EXPECT_TRUE(formatter.getObjectValue(&value, QStringLiteral("20.05.2024 08:00"), nullptr));
    EXPECT_EQ(value.toDateTime(), partUtc(2024, 5, 20, 8, 0));
    QString error;
    EXPECT_FALSE(formatter.getObjectValue(&value, QStringLiteral("20.xx.2024"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DateFormatters, AmPmPartAndTheThreeVariants)
{
    auto english = std::make_shared<const PLLocaleDictionary>(buildLocaleDictionary(QLocale(QStringLiteral("en_US"))));
    PLDateFormatter2 formatter;
    formatter.setLocaleDictionary(english);
    formatter.setEditingFormat(english->longDateFormatString());
    const QString text = QStringLiteral("05/12/2024 02:30 PM");
    // AM/PM is the part at { 17, 2 }. It takes letters, so a wrong character gets a different
    // message from the one for digit parts.
    auto result = formatter.isPartialStringValid(QStringLiteral("05/12/2024 02:30 P!"), { 19, 0 }, text, { 17, 2 });
    EXPECT_EQ(result.answer, PLPartialStringResult::Refused);
    EXPECT_EQ(result.error, QStringLiteral("Input is not a alphanumeric character."));
    // Letters roll in like digits: "a", "m" make "AM" out of "PM".
    result = formatter.isPartialStringValid(QStringLiteral("05/12/2024 02:30 a"), { 18, 0 }, text, { 17, 2 });
    ASSERT_EQ(result.answer, PLPartialStringResult::Rewritten);
    // Cutting the text at 17 drops the part altogether, so the "a" in the result can only come
    // from the run that the call before it began. The two calls have to follow each other.
    result
        = formatter.isPartialStringValid(result.text.left(17) + QStringLiteral("m"), { 18, 0 }, result.text, { 17, 2 });
    EXPECT_EQ(result.text, QStringLiteral("05/12/2024 02:30 am"));
    // Lower-case "am" is read as well, and 02:30 PM has become 02:30 in the morning.
    EXPECT_EQ(formatter.dateFromString(result.text), partUtc(2024, 5, 12, 2, 30));

    // The time formatter: strict, no "000" before a year's first digit, numbers of minutes formatted.
    PLTimeFormatter time;
    time.setLocaleDictionary(english);
    // The editing format still equals that of the shared dictionary although another one has just
    // been set. The test therefore sets its own format next and does not depend on the shared
    // locale.
    EXPECT_EQ(time.editingFormat(), sharedLocaleDictionary()->timeFormatString());
    time.setEditingFormat(QStringLiteral("hh:mm a"));
    EXPECT_FALSE(time.isLenient());
    // Hour 13 does not exist on a 12-hour clock, and a strict formatter gives no date for it
    // instead of carrying the surplus on.
    EXPECT_FALSE(time.dateFromString(QStringLiteral("13:00 PM")).has_value());
    EXPECT_TRUE(formatter.isLenient());
    EXPECT_EQ(time.editingStringForObjectValue(QVariant(qlonglong(14 * 60 + 5))), QStringLiteral("02:05 PM"));
    EXPECT_EQ(formatter.editingStringForObjectValue(QVariant(qlonglong(5))), formatter.placeHolderString());
    time.setEditingFormat(QStringLiteral("yyyy"));
    // Here the first digit of a year is filled up to two places, 07, whereas the formatter of the
    // typing tests shows the digit alone.
    result = time.isPartialStringValid(QStringLiteral("7"), { 1, 0 }, QStringLiteral("2024"), { 0, 4 });
    EXPECT_EQ(result.text, QStringLiteral("07"));
}

} // namespace
