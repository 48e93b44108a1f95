/*
 * Checks a time field whose value is a minute of the day, 0 to 1439, with -1 for no time. Editing
 * is a session: beginEditing fills the editor text, the selection picks the hour, minute or AM/PM
 * part, stepping or typing changes the editor, and commitEditing turns its text back into the
 * value. An empty field shows the pattern itself as a placeholder.
 */
#include "controls/PLTimePickerCell.h"

#include <gtest/gtest.h>

namespace {

// The tests run in en_US: the time pattern is "hh:mm a".
TEST(TimePickerCell, MinuteOfDayValueAndTexts)
{
    PLTimePickerCell cell;
    EXPECT_EQ(cell.intValue(), -1);
    EXPECT_EQ(cell.formatter().placeHolderString(), cell.editFormat().toLower());
    // 510 is 8 × 60 + 30, so half past eight.
    cell.setObjectValue(510);
    EXPECT_EQ(cell.intValue(), 510);
    EXPECT_EQ(cell.integerValue(), 510);
    // The cell takes a plain number but hands out a date: today's midnight plus the minutes.
    EXPECT_EQ(dateTimeFromNSDate(cell.objectValue().toDateTime()), todayDateTime() + 510);
    EXPECT_EQ(cell.editingString(), QStringLiteral("08:30 AM"));
    EXPECT_TRUE(cell.displayString().contains(QStringLiteral("8:30"))) << cell.displayString().toStdString();

    // An invalid QVariant empties the field.
    cell.setObjectValue(QVariant());
    EXPECT_EQ(cell.intValue(), -1);
    cell.beginEditing(false);
    EXPECT_TRUE(cell.editorShowsPlaceholder());
    EXPECT_EQ(cell.editorText(), QStringLiteral("hh:mm a"));
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 0, 2 }));
}

TEST(TimePickerCell, SteppingCrossesMidnightAndTwelveHours)
{
    struct Case
    {
        int64_t value;
        qsizetype location; // of the part stepped
        int direction;
        QString text;
        int64_t committed;
    };
    // In "08:30 AM" the hour is at 0, the minute at 3 and AM/PM at 6. Stepping the hour wraps
    // within the day, 23:15 to 00:15; a minute step carries into the hour, 8:59 to 9:00; and AM/PM
    // moves the time by twelve hours.
    const Case cases[] = {
        { 23 * 60 + 15, 0, +1, QStringLiteral("12:15 AM"), 15 },
        { 0 * 60 + 15, 0, -1, QStringLiteral("11:15 PM"), 23 * 60 + 15 },
        { 8 * 60 + 59, 3, +1, QStringLiteral("09:00 AM"), 9 * 60 },
        { 8 * 60 + 30, 6, +1, QStringLiteral("08:30 PM"), 20 * 60 + 30 },
        { 20 * 60 + 30, 6, -1, QStringLiteral("08:30 AM"), 8 * 60 + 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PLTimePickerCell cell;
        // int64_t can be plain long, which is ambiguous among QVariant's integer constructors;
        // qlonglong matches one exactly.
        cell.setObjectValue(qlonglong(c.value));
        cell.beginEditing(false);
        cell.setEditorSelection({ c.location, 0 });
        // Read back before stepping, because the caret set above has been widened to its whole
        // part.
        const PLTextRange part = cell.editorSelection();
        if (c.direction > 0)
            cell.incDatePart();
        else
            cell.decDatePart();
        EXPECT_EQ(cell.editorText(), c.text);
        EXPECT_EQ(cell.editorSelection(), part) << "the stepped part stays selected";
        ASSERT_TRUE(cell.commitEditing(nullptr));
        EXPECT_EQ(cell.intValue(), c.committed);
    }

    // An empty field steps from today at the default time.
    PLTimePickerCell empty;
    empty.setDefaultTime(9 * 60);
    empty.beginEditing(false);
    // The hour is selected from the start, so 9:00 becomes 10:00.
    empty.incDatePart();
    EXPECT_EQ(empty.editorText(), QStringLiteral("10:00 AM"));
}

TEST(TimePickerCell, SelectionSnapsToPartsButSelectAllStays)
{
    PLTimePickerCell cell;
    cell.setObjectValue(510);
    cell.beginEditing(true);
    // A selection of the entire text is the exception to snapping, so that it can be replaced as a
    // whole. A caret at 4 lies in the minutes and widens to location 3, length 2.
    cell.setEditorSelection({ 0, cell.editorText().size() });
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 0, 8 }));
    cell.setEditorSelection({ 4, 0 });
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 3, 2 }));
    cell.setEditorSelection({ 7, 0 });
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 6, 2 }));

    // A separator or space typed in the hours moves to the minutes; left and right do not wrap.
    for (const QString& separator : { QStringLiteral(":"), QStringLiteral(" ") }) {
        cell.setEditorSelection({ 0, 0 });
        // The typed character only moves the selection; it is not inserted, so the text stays the
        // same.
        cell.replaceCharacters(cell.editorSelection(), separator);
        EXPECT_EQ(cell.editorSelection(), (PLTextRange { 3, 2 }));
        EXPECT_EQ(cell.editorText(), QStringLiteral("08:30 AM"));
    }
    // From the minutes, the first call reaches AM/PM and the second has nowhere further to go.
    cell.selectNextDatePart();
    cell.selectNextDatePart();
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 6, 2 }));
    cell.setEditorSelection({ 0, 0 });
    cell.selectPriorDatePart();
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 0, 2 }));

    // The delete keys show the placeholder with the first two characters selected.
    cell.clearEditor();
    EXPECT_EQ(cell.editorText(), QStringLiteral("hh:mm a"));
    EXPECT_EQ(cell.editorSelection(), (PLTextRange { 0, 2 }));
    // Committing the bare placeholder succeeds and means no time, not an invalid entry.
    ASSERT_TRUE(cell.commitEditing(nullptr));
    EXPECT_EQ(cell.intValue(), -1);
}

} // namespace
