/*
 * Drives the sheets' date cell against a fake grid view and checks the text, selection, value and
 * beeps it leaves behind. An edit copies the cell's editing text into the fake editor and starts
 * with editWithFrame; from then on keys, caret moves and commands pass through the cell's textView
 * hooks, which may rewrite the editor themselves. isEntryAcceptable then turns the final text into
 * a value, and this is where a placeholder, free text or a bad date part ways. The clipboard and
 * the default calendar provider are shared by the whole process, so tests that use them must not
 * rely on what an earlier one left there.
 */
#include "foundation/PLLocaleDictionary.h"
#include "grid/cells/CellPopUpFakes.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "support/NotificationRecorder.h"
#include "support/Waiting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Fixed to UTC, so the expected hours do not depend on the time zone or the clock changes of the
// machine that runs the tests.
QDateTime gridUtc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

// Goes through the same conversion as the cell's date values, so a date written with gridUtc and
// one written with gridMinutes name the same minute and can be compared.
PLDateTime gridMinutes(int y, int mo, int d, int h = 0, int mi = 0)
{
    return dateTimeFromNSDate(gridUtc(y, mo, d, h, mi));
}

/// A date cell editing in day.month.year hours:minutes, its grid and the editor over it.
struct DateCellEdit
{
    explicit DateCellEdit(
        const QVariant& value, bool manual = false, const QString& format = QStringLiteral("dd.MM.yyyy HH:mm"))
    {
        // The order matters: the format and the mode come before the value, the text is read only
        // once all three are set, and the editor holds that text before editWithFrame selects a
        // part of it.
        cell.setEditFormat(format);
        cell.setManualMode(manual);
        cell.setObjectValue(value);
        view.editing = true;
        view.editor.text = cell.editingText();
        cell.editWithFrame(view.focused, &view, false);
    }

    /// Types one key over the selection, as the editor does when the cell lets it.
    void type(const QString& key)
    {
        // The range is taken before the cell is asked, because the cell may change the text and
        // the selection itself and then refuse the key. After a refusal nothing is inserted here,
        // so what the cell did stands: a digit typed into the month leaves the whole month
        // selected.
        const PLTextRange range = view.editor.selection;
        if (cell.textViewShouldChangeTextInRange(range, key)) {
            view.editor.text.replace(range.location, range.length, key);
            // The caret goes behind the inserted key, so letters typed one after another line up,
            // as T, B and D do in the free text test.
            view.editor.selection = { range.location + key.size(), 0 };
        }
    }
    // Offers the cell a bare caret, as a mouse click would, and takes whatever range the cell
    // answers with. The old selection is passed as an empty range.
    void select(qsizetype location) { view.editor.selection = cell.textViewWillChangeSelection({}, { location, 0 }); }
    const QString& text() const { return view.editor.text; }
    QString selected() const { return view.editor.selectedText(); }

    // Declared before the cell, so it is destroyed after it: the cell keeps a living view until
    // its own end.
    FakeCellControlView view;
    PLDatePickerGridCell cell;
};

TEST(DatePickerGridCell, EditFormatPlaceholderAndLocale)
{
    PLDatePickerGridCell cell;
    const auto dictionary = sharedLocaleDictionary();
    // A new cell shows the time and so starts with the long format; switching the time off below
    // changes it to the short one.
    EXPECT_EQ(cell.editFormat(), dictionary->longDateFormatString());
    EXPECT_EQ(cell.dateFormatter().placeHolderString(), cell.editFormat().toLower());
    cell.setShowsTime(false);
    EXPECT_EQ(cell.editFormat(), dictionary->shortDateFormatString());
    cell.setEditFormat(QStringLiteral("dd.MM.yyyy"));
    // A change of locale replaces a format set by hand with the dictionary's format for the
    // present time setting, here the short one because the time is off.
    cell.currentLocaleDidChange();
    EXPECT_EQ(cell.editFormat(), dictionary->shortDateFormatString());
    // The grid copies the cell for an edit: the copy keeps time setting, format, default and current date.
    cell.setDefaultDate(gridMinutes(2024, 3, 1, 9));
    cell.setObjectValue(gridUtc(2024, 3, 15, 8));
    const auto copy = cell.copy();
    // The cast checks that the copy is still a date cell and not just its base class; the null
    // check must stop the test, since the lines below use the pointer.
    auto* date = dynamic_cast<PLDatePickerGridCell*>(copy.get());
    ASSERT_NE(date, nullptr);
    EXPECT_FALSE(date->showsTime());
    EXPECT_EQ(date->defaultDate(), gridMinutes(2024, 3, 1, 9));
    // The copy keeps 08:00 although the cell shows no time, so an edit made on the copy can still
    // give the hour back.
    EXPECT_EQ(date->currentDate(), gridMinutes(2024, 3, 15, 8));
}

TEST(DatePickerGridCell, ValuesAndTheirTexts)
{
    PLDatePickerGridCell cell;
    cell.setEditFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    cell.setObjectValue(gridUtc(2024, 1, 31, 10));
    EXPECT_EQ(cell.currentDate(), gridMinutes(2024, 1, 31, 10));
    // True although a real date is set: it tells a cell that works on dates from one that holds
    // free text, where it turns false below.
    EXPECT_TRUE(cell.havePlaceholder());
    EXPECT_EQ(cell.editingText(), QStringLiteral("31.01.2024 10:00"));
    EXPECT_FALSE(cell.stringValue().isEmpty());
    // A plain whole number is taken as a date in minutes, the same count that currentDate gives
    // back.
    cell.setObjectValue(qlonglong(gridMinutes(2024, 2, 1)));
    EXPECT_EQ(cell.currentDate(), gridMinutes(2024, 2, 1));
    EXPECT_EQ(cell.editingText(), QStringLiteral("01.02.2024 00:00"));
    // No value keeps the date; the editor shows the placeholder.
    cell.setObjectValue(QVariant());
    EXPECT_EQ(cell.currentDate(), gridMinutes(2024, 2, 1));
    EXPECT_EQ(cell.editingText(), QStringLiteral("dd.mm.yyyy hh:mm"));
    EXPECT_EQ(cell.stringValue(), QString());
    // A manual task's free text.
    cell.setManualMode(true);
    cell.setObjectValue(QStringLiteral("after the audit"));
    // Free text drops the date, unlike the missing value above, which left 1 February in place.
    EXPECT_EQ(cell.currentDate(), PLNoDate);
    EXPECT_FALSE(cell.havePlaceholder());
    EXPECT_EQ(cell.stringValue(), QStringLiteral("after the audit"));
    EXPECT_EQ(cell.editingText(), QStringLiteral("after the audit"));
}

TEST(DatePickerGridCell, TheSelectionIsAlwaysOnePart)
{
    DateCellEdit edit(gridUtc(2024, 1, 31, 10));
    EXPECT_EQ(edit.selected(), QStringLiteral("31")) << "the edit starts on the first part";
    // In 31.01.2024 10:00 the day covers places 0 and 1, the month 3 and 4, the year 6 to 9, the
    // hours 11 and 12, the minutes 14 and 15. A caret on the separator at 2 still belongs to the
    // day before it, and 16, the end of the text, belongs to the minutes.
    const struct
    {
        qsizetype location;
        const char* part;
    } cases[] = { { 0, "31" }, { 2, "31" }, { 3, "01" }, { 7, "2024" }, { 11, "10" }, { 16, "00" } };
    for (const auto& c : cases) {
        edit.select(c.location);
        EXPECT_EQ(edit.selected(), QString::fromUtf8(c.part)) << c.location;
    }
    // Left in the first part and right in the last change nothing; they never wrap.
    edit.select(0);
    // The command counts as handled even when there is nowhere to go; otherwise the editor would
    // move the caret itself and break up the selected part.
    EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(PLCellCommand::MoveLeft));
    EXPECT_EQ(edit.selected(), QStringLiteral("31"));
    EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(PLCellCommand::MoveRight));
    EXPECT_EQ(edit.selected(), QStringLiteral("01"));
    edit.select(16);
    EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(PLCellCommand::MoveRight));
    EXPECT_EQ(edit.selected(), QStringLiteral("00"));
    // The up arrow is handled as well but does not step the selected minutes: the text stays at
    // 10:00.
    EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(PLCellCommand::MoveUp));
    EXPECT_EQ(edit.text(), QStringLiteral("31.01.2024 10:00"));
}

TEST(DatePickerGridCell, TypingDigitsAndSeparators)
{
    DateCellEdit edit(gridUtc(2024, 1, 31, 10));
    // The separator typed in the day part selects the month instead of going into the text.
    edit.type(QStringLiteral("."));
    EXPECT_EQ(edit.text(), QStringLiteral("31.01.2024 10:00"));
    EXPECT_EQ(edit.selected(), QStringLiteral("01"));
    // The two digits build one number in the month part, 0 and then 3 giving 03. The part stays
    // selected after them, and the day 31 can stay because March has 31 days.
    edit.type(QStringLiteral("0"));
    edit.type(QStringLiteral("3"));
    EXPECT_EQ(edit.text(), QStringLiteral("31.03.2024 10:00"));
    EXPECT_EQ(edit.selected(), QStringLiteral("03"));
    // A letter does not fit a digit part: refused with a beep.
    edit.type(QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("31.03.2024 10:00"));
    // The count is exact, so it also shows that the separator and the two digits before the letter
    // made no beep.
    EXPECT_EQ(edit.view.beeps, 1);
    // A line break never enters.
    EXPECT_FALSE(edit.cell.textViewShouldChangeTextInRange(edit.view.editor.selection, QStringLiteral("\n")));
}

TEST(DatePickerGridCell, SteppingKeepsMonthEndsAndThePart)
{
    // Stepping a month or a year pulls the day back to the last one that exists: 31 January plus a
    // month gives 29 February in the leap year 2024, and 29 February plus a year gives 28 February
    // 2025. Stepping an hour carries over: 23:15 on 31 December becomes 00:15 on 1 January 2025.
    // The AM/PM part steps by twelve hours, so from 08:00 AM up gives 08:00 PM of the same day and
    // down gives 08:00 PM of the day before.
    const struct
    {
        const char* format;
        QDateTime value;
        qsizetype location;
        int direction;
        const char* text;
        const char* selected;
    } cases[] = {
        { "dd.MM.yyyy HH:mm", gridUtc(2024, 1, 31, 10), 3, +1, "29.02.2024 10:00", "02" },
        { "dd.MM.yyyy HH:mm", gridUtc(2024, 3, 31, 10), 3, -1, "29.02.2024 10:00", "02" },
        { "dd.MM.yyyy HH:mm", gridUtc(2024, 12, 31, 23, 15), 11, +1, "01.01.2025 00:15", "00" },
        { "dd.MM.yyyy HH:mm", gridUtc(2024, 2, 29), 6, +1, "28.02.2025 00:00", "2025" },
        { "MM/dd/yyyy hh:mm a", gridUtc(2024, 3, 15, 8), 17, +1, "03/15/2024 08:00 PM", "PM" },
        { "MM/dd/yyyy hh:mm a", gridUtc(2024, 3, 15, 8), 17, -1, "03/14/2024 08:00 PM", "PM" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateCellEdit edit(c.value, false, QString::fromUtf8(c.format));
        // The step acts on the part that is selected, so the caret has to be placed first. In the
        // twelve-hour format place 17 is where AM or PM begins.
        edit.select(c.location);
        if (c.direction > 0)
            edit.cell.incDatePart();
        else
            edit.cell.decDatePart();
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.text));
        // The stepped part is selected again after the text was rewritten, so a further step would
        // act on the same part.
        EXPECT_EQ(edit.selected(), QString::fromUtf8(c.selected));
        EXPECT_FALSE(edit.view.editor.textColor.isValid()) << "the control text colour";
    }
    // Without a date the stepping starts from the default date, and the value itself stays until the end.
    DateCellEdit empty { QVariant() };
    // Set after the edit has begun, which still works because the date is looked up when the first
    // step is made.
    empty.cell.setDefaultDate(gridMinutes(2024, 1, 31, 9));
    // The placeholder has the same layout as a date, so place 3 falls in its month. One month on
    // from 31 January 09:00 gives 29 February 09:00.
    empty.select(3);
    empty.cell.incDatePart();
    EXPECT_EQ(empty.text(), QStringLiteral("29.02.2024 09:00"));
    EXPECT_EQ(empty.cell.currentDate(), gridMinutes(2024, 2, 29, 9));
    EXPECT_FALSE(empty.cell.objectValue().isValid());
}

TEST(DatePickerGridCell, AcceptedDatesKeepTheTimeOfDayWithoutTheTimeShown)
{
    // Without the time shown, the hour comes from the old value, so 16.03.2024 over 08:00 on the
    // 15th gives the 16th at 08:00; with no old value it is midnight. With the time shown, the
    // typed 17:30 wins. The placeholder and an empty text are both accepted and give an invalid
    // QVariant, which means no date.
    const struct
    {
        const char* name;
        bool showsTime;
        QVariant value;
        const char* text;
        QVariant expected;
    } cases[] = {
        { "date only keeps 08:00", false, gridUtc(2024, 3, 15, 8), "16.03.2024", gridUtc(2024, 3, 16, 8) },
        { "date only without value", false, QVariant(), "16.03.2024", gridUtc(2024, 3, 16) },
        { "with time", true, gridUtc(2024, 3, 15, 8), "16.03.2024 17:30", gridUtc(2024, 3, 16, 17, 30) },
        { "placeholder clears", true, gridUtc(2024, 3, 15, 8), "dd.mm.yyyy hh:mm", QVariant() },
        { "empty clears", true, gridUtc(2024, 3, 15, 8), "", QVariant() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PLDatePickerGridCell cell;
        // Must come before the format: changing the time setting loads the dictionary's format and
        // would overwrite one set earlier.
        cell.setShowsTime(c.showsTime);
        cell.setEditFormat(c.showsTime ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy"));
        cell.setObjectValue(c.value);
        // Starts with a value that no row expects, so the rows that clear the date fail if the
        // cell accepts the text without writing a result.
        QVariant value = QStringLiteral("untouched");
        ASSERT_TRUE(cell.isEntryAcceptable(QString::fromUtf8(c.text), &value, nullptr));
        EXPECT_EQ(value, c.expected);
    }
    // A text that is no date is refused with the formatter's message, except in manual mode.
    PLDatePickerGridCell cell;
    cell.setEditFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    QVariant value;
    QString message;
    EXPECT_FALSE(cell.isEntryAcceptable(QStringLiteral("soon"), &value, &message));
    EXPECT_FALSE(message.isEmpty());
    // The same cell and the same text now pass, and the result is the text itself as a string, not
    // a date.
    cell.setManualMode(true);
    ASSERT_TRUE(cell.isEntryAcceptable(QStringLiteral("soon"), &value, nullptr));
    EXPECT_EQ(value, QVariant(QStringLiteral("soon")));
}

TEST(DatePickerGridCell, DeleteShowsThePlaceholderAndCommitsNoDate)
{
    DateCellEdit edit(gridUtc(2024, 3, 15, 8));
    for (const QString& command :
        { PLCellCommand::DeleteBackward, PLCellCommand::DeleteForward, PLCellCommand::Delete }) {
        // Puts the date back before each command, since the one before left the placeholder in the
        // editor and a command that did nothing would go unnoticed.
        edit.view.editor.text = QStringLiteral("15.03.2024 08:00");
        EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(command));
        EXPECT_EQ(edit.text(), QStringLiteral("dd.mm.yyyy hh:mm"));
        // The first part of the placeholder is selected, ready for the next digit to go into the
        // day.
        EXPECT_EQ(edit.view.editor.selection, (PLTextRange { 0, 2 }));
        QVariant value = QStringLiteral("untouched");
        ASSERT_TRUE(edit.cell.isEntryAcceptable(edit.text(), &value, nullptr));
        EXPECT_FALSE(value.isValid());
    }
}

TEST(DatePickerGridCell, ManualModeTakesFreeText)
{
    // A letter typed over the date turns the edit into free text.
    DateCellEdit edit(gridUtc(2024, 3, 15, 8), true);
    // The letter replaces the whole date and not only the selected day. Outside manual mode the
    // same kind of key is refused with a beep.
    edit.type(QStringLiteral("T"));
    EXPECT_EQ(edit.text(), QStringLiteral("T"));
    EXPECT_FALSE(edit.cell.havePlaceholder());
    edit.type(QStringLiteral("B"));
    edit.type(QStringLiteral("D"));
    EXPECT_EQ(edit.text(), QStringLiteral("TBD"));
    // Free text keeps the caret moves and selections of any text.
    EXPECT_EQ(edit.cell.textViewWillChangeSelection({}, { 1, 1 }), (PLTextRange { 1, 1 }));
    // False hands the command to the editor, which moves the caret or deletes as in any text. Over
    // a date the cell answers true and does the work itself.
    EXPECT_FALSE(edit.cell.textViewDoCommandBySelector(PLCellCommand::MoveLeft));
    EXPECT_FALSE(edit.cell.textViewDoCommandBySelector(PLCellCommand::DeleteBackward));
    QVariant value;
    ASSERT_TRUE(edit.cell.isEntryAcceptable(edit.text(), &value, nullptr));
    EXPECT_EQ(value, QVariant(QStringLiteral("TBD")));

    // A delete key over a date empties the editor into free text; a digit then goes back to a date.
    DateCellEdit dated(gridUtc(2024, 3, 15, 8), true);
    EXPECT_TRUE(dated.cell.textViewDoCommandBySelector(PLCellCommand::DeleteBackward));
    EXPECT_EQ(dated.text(), QString());
    EXPECT_EQ(dated.view.editor.selection, (PLTextRange { 0, 0 }));
    dated.type(QStringLiteral("2"));
    EXPECT_TRUE(dated.cell.havePlaceholder());
    // The 2 goes into the day, the first part of this format, and is filled up to 02. The rest of
    // the date is left unchecked.
    EXPECT_TRUE(dated.text().startsWith(QStringLiteral("02")));
}

TEST(DatePickerGridCell, CopyCutAndPaste)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);

    // Copy without a value puts nothing and still counts as handled.
    DateCellEdit empty { QVariant() };
    // A marker that shows whether the copy touched the clipboard: it has to be there still
    // afterwards.
    clipboard->setText(QStringLiteral("before"));
    EXPECT_TRUE(empty.cell.textViewDoCommandBySelector(PLCellCommand::Copy));
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));

    DateCellEdit edit(gridUtc(2024, 3, 15, 8));
    EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(PLCellCommand::Copy));
    // The copy takes the text the cell shows when it is not being edited, which may differ from
    // the editing text.
    EXPECT_EQ(clipboard->text(), edit.cell.stringValue());

    // Cut beeps outside manual mode and is an ordinary cut in it.
    EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(PLCellCommand::Cut));
    EXPECT_EQ(edit.view.beeps, 1);
    // This cell holds free text, so cut, and paste further down, are left to the editor by
    // answering false.
    DateCellEdit manual(QStringLiteral("later"), true);
    EXPECT_FALSE(manual.cell.textViewDoCommandBySelector(PLCellCommand::Cut));

    // Paste needs a date.
    clipboard->setText(QStringLiteral("16.04.2024 09:30"));
    EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(PLCellCommand::Paste));
    EXPECT_EQ(edit.text(), QStringLiteral("16.04.2024 09:30"));
    EXPECT_EQ(edit.view.editor.selection, (PLTextRange { 0, 2 }));
    clipboard->setText(QStringLiteral("next week"));
    EXPECT_TRUE(edit.cell.textViewDoCommandBySelector(PLCellCommand::Paste));
    EXPECT_EQ(edit.text(), QStringLiteral("16.04.2024 09:30"));
    // The beeps add up over the edit: one from the cut above and one from this refused paste. The
    // accepted paste made none.
    EXPECT_EQ(edit.view.beeps, 2);
    EXPECT_FALSE(manual.cell.textViewDoCommandBySelector(PLCellCommand::Paste)) << "free text pastes as text";
}

TEST(DatePickerGridCell, APickedDayBecomesTheValueWithTheEditorReloaded)
{
    DateCellEdit edit(gridUtc(2024, 6, 5, 17));
    // The day arrives with its time of day already in it. Unlike a step, it is written to the
    // cell's value at once, before the edit ends.
    edit.cell.takeCalendarDay(gridMinutes(2024, 6, 20, 17));
    EXPECT_EQ(edit.cell.objectValue(), QVariant(gridUtc(2024, 6, 20, 17)));
    EXPECT_EQ(edit.text(), QStringLiteral("20.06.2024 17:00"));
    EXPECT_EQ(edit.view.editor.selection, (PLTextRange { 0, 2 }));
    // Outside an edit the cell is redrawn instead.
    edit.view.editing = false;
    edit.cell.takeCalendarDay(gridMinutes(2024, 6, 21, 17));
    // The count starts with the view, so one redraw also means that the pick made during the edit
    // asked for none.
    EXPECT_EQ(edit.view.displays, 1);
}

TEST(DatePickerGridCell, TheCalendarOpensLaterAndOnceAtATime)
{
    /// A calendar that only records.
    struct RecordingCalendar : PLCalendarPopUp
    {
        PLCalendarPopUpClient* cell() const override { return client; }
        bool isOpen() const override { return client != nullptr; }
        void popUpForCell(PLCalendarPopUpClient* c) override
        {
            ++openings;
            client = c;
        }
        void closePopup() override
        {
            // The client is cleared before it is told, so during the callback the calendar already
            // counts as closed, and a second close finds nobody to tell.
            if (auto* c = std::exchange(client, nullptr))
                c->calendarPopUpDidClose();
        }
        void cellWillBeDestroyed(PLCalendarPopUpClient* c) override
        {
            // Only the cell that holds the calendar releases it; the end of another cell must not
            // close it for this one.
            if (client == c)
                client = nullptr;
        }
        PLCalendarPopUpClient* client = nullptr;
        int openings = 0;
    } calendar;
    // The provider is static and hands out a pointer to a local object, so it must be taken back
    // before the test returns.
    PLDatePickerGridCell::setDefaultPopUpProvider([&calendar]() -> PLCalendarPopUp* { return &calendar; });

    FakeCellControlView view;
    view.editing = true;
    NotificationRecorder notes(QString(), &view);
    {
        // The inner block ends the cell's life while the view, the recorder and the calendar are
        // still there to be checked.
        PLDatePickerGridCell cell;
        cell.setEditFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
        cell.setObjectValue(gridUtc(2024, 6, 5, 17));
        view.editor.text = cell.editingText();
        // The last argument asks for the calendar along with the edit. The first part is selected
        // straight away, but the opening waits for a timer, so the count is still 0 here.
        cell.editWithFrame(view.focused, &view, true);
        EXPECT_EQ(view.editor.selectedText(), QStringLiteral("05"));
        EXPECT_EQ(calendar.openings, 0);
        ASSERT_TRUE(waitForTimersDueWithin(PLDatePickerGridCell::kEditPopUpDelay, "the calendar's delayed opening"));
        EXPECT_EQ(calendar.openings, 1);
        EXPECT_EQ(cell.popup(), &calendar);
        // The down arrow while it is open opens nothing more; ending the edit closes it.
        EXPECT_TRUE(cell.textViewDoCommandBySelector(PLCellCommand::MoveDown));
        EXPECT_EQ(calendar.openings, 1);
        cell.endEditing();
        EXPECT_EQ(cell.popup(), nullptr);
        // Exactly two notices, one opening and one closing: the down arrow pressed in between
        // posted none. The check must stop the test, as the entries are read by index below.
        ASSERT_EQ(notes.count(), 2);
        EXPECT_EQ(notes.notifications.at(0).name, PLDateTimeBoxWillPopUp);
        EXPECT_EQ(notes.notifications.at(1).name, PLDateTimeBoxWillDismiss);

        // A read-only cell opens nothing.
        cell.setIsEditable(false);
        cell.popUp();
        EXPECT_EQ(calendar.openings, 1);
        cell.setIsEditable(true);
        // Nothing closes the calendar after this call, so the end of the block destroys the cell
        // while the calendar may still point to it.
        cell.popUp();
    }
    EXPECT_EQ(calendar.client, nullptr) << "a cell that goes away is forgotten";
    // Without this, cells of later tests would ask for a calendar that no longer exists.
    PLDatePickerGridCell::setDefaultPopUpProvider({});
}

} // namespace
