/*
 * Drives two date cells through editing sessions: a value goes in, beginEditing turns it into
 * text, keystrokes, part steps or a picked day change that text, and commitEditing stores it or
 * abandonEditing drops it. The selection left by one call is often the input of the next, so the
 * order of calls matters. The first group stores QDateTime values, while the second also works
 * with minute counts and free text.
 */
#include "controls/PLDatePickerCell.h"
#include "controls/PLDatePickerCell2.h"
#include "foundation/PLLocaleDictionary.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The tests run in en_US: editing texts are "MM/dd/yyyy hh:mm a" and "MM/dd/yyyy".
QDateTime cellUtc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

TEST(DatePickerCell, EditingTypingStepsAndCommit)
{
    PLDatePickerCell cell;
    // The offsets below follow from this format: month at 0, day at 3, year at 6, hour at 11,
    // minute at 14 and AM/PM at 17. With another format they would mean nothing, so a mismatch
    // ends the test here.
    ASSERT_EQ(cell.formatter().editingFormat(), QStringLiteral("MM/dd/yyyy hh:mm a"));
    cell.setObjectValue(cellUtc(2024, 5, 12, 14, 30));
    cell.beginEditing(false);
    EXPECT_EQ(cell.editorText(), QStringLiteral("05/12/2024 02:30 PM"));
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 0, 2 }));

    // A separator moves on without changing the text; digits roll into the day.
    cell.replaceCharacters(cell.editorSelection(), QStringLiteral("/"));
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 3, 2 }));
    // The selection has to stay on the day after the first digit, since the second keystroke reads
    // it again; only then do 2 and 0 join to 20.
    cell.replaceCharacters(cell.editorSelection(), QStringLiteral("2"));
    cell.replaceCharacters(cell.editorSelection(), QStringLiteral("0"));
    EXPECT_EQ(cell.editorText(), QStringLiteral("05/20/2024 02:30 PM"));
    const auto refused = cell.replaceCharacters(cell.editorSelection(), QStringLiteral("q"));
    EXPECT_TRUE(refused.beep);

    // Arrows: up in the AM/PM part moves 12 hours and crosses midnight; left and right do not wrap.
    cell.setEditorSelection({ 17, 0 });
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 17, 2 }));
    // From 05/20 02:30 PM, twelve hours more is 02:30 AM on the next day, so the day changes
    // although the AM/PM part is selected.
    cell.incDatePart();
    EXPECT_EQ(cell.editorText(), QStringLiteral("05/21/2024 02:30 AM"));
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 17, 2 }));
    cell.selectNextDatePart();
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 17, 2 }));
    cell.setEditorSelection({ 1, 0 });
    cell.selectPriorDatePart();
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 0, 2 }));
    // Select-all stays; any other selection becomes the part.
    cell.setEditorSelection({ 0, cell.editorText().size() });
    EXPECT_EQ(cell.editorSelection().length, cell.editorText().size());
    cell.setEditorSelection({ 7, 1 });
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 6, 4 }));

    ASSERT_TRUE(cell.commitEditing(nullptr));
    EXPECT_EQ(cell.objectValue().toDateTime(), cellUtc(2024, 5, 21, 2, 30));
    EXPECT_FALSE(cell.isEditing());
}

TEST(DatePickerCell, DeletionPlaceholderAndSteppingFromTheDefault)
{
    PLDatePickerCell cell;
    cell.setDefaultDate(cellUtc(2024, 1, 31, 9, 0));
    cell.setObjectValue(cellUtc(2024, 5, 12, 14, 30));
    cell.beginEditing(false);
    cell.clearEditor();
    EXPECT_TRUE(cell.editorShowsPlaceholder());
    EXPECT_EQ(cell.editorText(), sharedLocaleDictionary()->longDatePlaceholderString());
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 0, 2 }));
    // The text no longer parses: stepping starts from the value, then (without one) from the default date.
    cell.incDatePart();
    EXPECT_EQ(cell.editorText(), QStringLiteral("06/12/2024 02:30 PM"));
    cell.clearEditor();
    // Committing succeeds with the placeholder in the editor but leaves an invalid value, so the
    // next session starts without a date.
    ASSERT_TRUE(cell.commitEditing(nullptr));
    EXPECT_FALSE(cell.objectValue().isValid()) << "a placeholder commits no date";
    cell.beginEditing(false);
    // A month step from January 31 has to shorten the day, as February has no 31st; 2024 is a leap
    // year, which gives 02/29.
    cell.incDatePart();
    EXPECT_EQ(cell.editorText(), QStringLiteral("02/29/2024 09:00 AM"));
    cell.abandonEditing();

    // Typing into the placeholder starts from the default date.
    cell.beginEditing(false);
    // The range is the day part. A single 5 becomes 05, and month, year and time come from the
    // default date, 01/31/2024 09:00.
    cell.replaceCharacters({ 3, 2 }, QStringLiteral("5"));
    EXPECT_EQ(cell.editorText(), QStringLiteral("01/05/2024 09:00 AM"));
    QString error;
    cell.replaceCharacters({ 0, cell.editorText().size() }, QStringLiteral("xx"));
    EXPECT_EQ(cell.editorText(), QStringLiteral("01/05/2024 09:00 AM"));
}

TEST(DatePickerCell, DateOnlyKeepsTheTimeOfDayAndMultiple)
{
    PLDatePickerCell cell;
    cell.setShowsTime(false);
    EXPECT_EQ(cell.formatter().editingFormat(), QStringLiteral("MM/dd/yyyy"));
    cell.setObjectValue(cellUtc(2024, 5, 12, 14, 30));
    // Minutes since midnight: 14 * 60 + 30 = 870. The date-only text cannot show them, so the cell
    // has to carry them through the edit.
    EXPECT_EQ(cell.minutes(), 14 * 60 + 30);
    cell.beginEditing(false);
    cell.replaceCharacters({ 3, 2 }, QStringLiteral("2"));
    cell.replaceCharacters({ 3, 2 }, QStringLiteral("0"));
    EXPECT_EQ(cell.calendarDayForText(), dateTimeFromNSDate(cellUtc(2024, 5, 20, 14, 30)));
    ASSERT_TRUE(cell.commitEditing(nullptr));
    EXPECT_EQ(cell.objectValue().toDateTime(), cellUtc(2024, 5, 20, 14, 30));

    // Picking a day puts its text in without committing.
    cell.beginEditing(true);
    cell.pickDay(dateTimeFromNSDate(cellUtc(2024, 6, 3, 14, 30)));
    EXPECT_EQ(cell.editorText(), QStringLiteral("06/03/2024"));
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 0, 2 }));
    EXPECT_EQ(cell.objectValue().toDateTime(), cellUtc(2024, 5, 20, 14, 30));
    cell.abandonEditing();

    // The mixed state's text shows while empty; clearing the value removes it.
    cell.setIsMultiple(true);
    EXPECT_EQ(cell.placeholderString(), QStringLiteral("Multiple"));
    cell.setObjectValue(QVariant());
    EXPECT_TRUE(cell.placeholderString().isEmpty());
    cell.setIsMultiple(true);
    EXPECT_EQ(cell.placeholderString(), QStringLiteral("Multiple"));

    // The 17-point button ends one point before the frame's right edge (210 - 1 - 17 = 192) and is
    // centred in the height: 20 + (23 - 17) / 2 = 23. The text stops at 190, two points before the
    // button.
    EXPECT_EQ(PLDatePickerCell::buttonRectForFrame({ 10, 20, 200, 23 }), QRectF(192, 23, 17, 17));
    EXPECT_EQ(PLDatePickerCell::textRectForFrame({ 10, 20, 200, 23 }), QRectF(10, 20, 180, 23));
}

TEST(DatePickerCell2, KeptTimeAcceptanceAndCurrentDate)
{
    PLDatePickerCell2 cell;
    EXPECT_EQ(cell.defaultDate2(), todayDateTime());
    cell.setShowsTime(false);
    const PLDateTime value = dateTimeFromNSDate(cellUtc(2024, 5, 12, 14, 30));
    cell.setCurrentDate(value);
    EXPECT_EQ(cell.lastTime(), 14 * 60 + 30);
    cell.beginEditing(false);
    cell.incDatePart(); // the month
    cell.selectNextDatePart();
    cell.incDatePart(); // the day
    EXPECT_EQ(cell.editorText(), QStringLiteral("06/13/2024"));
    EXPECT_EQ(cell.currentDate(), dateTimeFromNSDate(cellUtc(2024, 6, 13, 14, 30)));
    QVariant accepted;
    // The check returns the parsed value through its second argument; a date-only text again gets
    // the 14:30 kept from the current date.
    ASSERT_TRUE(cell.isEntryAcceptable(QStringLiteral("05/20/2024"), &accepted, nullptr));
    EXPECT_EQ(accepted.toDateTime(), cellUtc(2024, 5, 20, 14, 30));
    ASSERT_TRUE(cell.isEntryAcceptable(QString(), &accepted, nullptr));
    EXPECT_FALSE(accepted.isValid());
    QString error;
    EXPECT_FALSE(cell.isEntryAcceptable(QStringLiteral("soon"), &accepted, &error));
    EXPECT_FALSE(error.isEmpty());
    cell.abandonEditing();

    // Setting no date also resets the kept time, so 14:30 does not carry over to a later date.
    cell.setCurrentDate(PLNoDate);
    EXPECT_EQ(cell.lastTime(), 0);
    EXPECT_FALSE(cell.objectValue().isValid());
    cell.setEditFormat(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(cell.formatter().placeHolderString(), QStringLiteral("dd.mm.yyyy"));
}

TEST(DatePickerCell2, ManualModeHoldsFreeText)
{
    PLDatePickerCell2 cell;
    cell.setManualMode(true);
    cell.setCurrentDate(dateTimeFromNSDate(cellUtc(2024, 5, 12, 14, 30)));
    cell.beginEditing(false);
    // A letter over a date: the value becomes that text.
    cell.replaceCharacters(cell.editorSelection(), QStringLiteral("s"));
    EXPECT_TRUE(cell.isFreeText());
    EXPECT_EQ(cell.editorText(), QStringLiteral("s"));
    cell.replaceCharacters(cell.editorSelection(), QStringLiteral("o"));
    EXPECT_EQ(cell.editorText(), QStringLiteral("so"));
    EXPECT_EQ(cell.snappedSelection({ 1, 0 }), (PLTextRange { 1, 0 })) << "free text keeps a caret";
    EXPECT_FALSE(cell.deleteCommand()) << "free text is deleted as text";
    ASSERT_TRUE(cell.commitEditing(nullptr));
    EXPECT_EQ(cell.objectValue(), QVariant(QStringLiteral("so")));
    EXPECT_EQ(cell.displayString(), QStringLiteral("so"));

    // A digit typed into the emptied field goes back to date mode over the placeholder.
    cell.beginEditing(false);
    cell.replaceFreeText({ 0, 2 }, QString());
    // The 7 is taken as the month and padded to 07. This test sets no default date, so only the
    // start of the text is compared.
    cell.replaceCharacters({ 0, 0 }, QStringLiteral("7"));
    EXPECT_FALSE(cell.isFreeText());
    EXPECT_TRUE(cell.editorText().startsWith(QStringLiteral("07/")));
    cell.abandonEditing();

    // Leaving manual mode gives the formatter back.
    cell.setObjectValue(QStringLiteral("later"));
    EXPECT_TRUE(cell.isFreeText());
    cell.setManualMode(false);
    EXPECT_FALSE(cell.isFreeText());
}

} // namespace
