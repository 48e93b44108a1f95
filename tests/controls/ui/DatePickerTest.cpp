/*
 * Drives the two date fields and the small calendar through simulated keys, clicks and clipboard
 * content. A field has a stored value and, while it has the focus, an editing text: typing,
 * arrows, paste and calendar picks change the text, Return or leaving the field commits it, and
 * Escape goes back to the stored value. The popover and its calendar are shared between fields, so
 * the fixture closes them after use. Dates are given in UTC, and the last test paints a calendar
 * into an image and checks pixels.
 */
#include "controls/PLMiniCalendarRenderer.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLDatePicker2.h"
#include "controls/ui/PLMiniCalendar.h"
#include "controls/ui/PLPopover.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLArchiveWriter.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The tests run in en_US: "MM/dd/yyyy hh:mm a".
QDateTime fieldUtc(int y, int mo, int d, int h = 0, int mi = 0)
{
    // The fields show this UTC time unchanged: 14:30 here is expected as 02:30 PM whatever the
    // time zone of the machine.
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

/// A window with two date fields; the first has the keyboard.
template <class Field> struct FieldWindow
{
    // Owns both fields as their parent, so the raw pointers below need no delete.
    QWidget window;
    Field* field;
    QLineEdit* other;
    // Stays false when the platform gives no window the focus. The tests then skip, since key
    // input and editing depend on it.
    bool active = false;

    FieldWindow()
    {
        window.setGeometry(100, 100, 400, 200);
        field = new Field(&window);
        field->setGeometry(20, 20, 220, 24);
        other = new QLineEdit(&window);
        other->setGeometry(20, 80, 220, 24);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window, TestWaitBoundMs);
        // The window gives its first field the focus; the tests start outside the date field.
        other->setFocus(Qt::OtherFocusReason);
        // Without animation the popover is open or closed as soon as a click or key returns, so
        // the tests can check it without waiting. The setting stays on the shared popover.
        PLDatePicker::sharedPopover()->setAnimates(false);
    }
    // The popover is shared and could still be attached to this field, so it is closed while the
    // field exists.
    ~FieldWindow() { field->closePopover(); }
    FieldWindow(const FieldWindow&) = delete;
    FieldWindow& operator=(const FieldWindow&) = delete;

    void focusField()
    {
        // Focus by Tab starts the edit with the first part selected, as the first typing test
        // confirms.
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

TEST(DatePicker, TypingArrowsSeparatorsAndReturn)
{
    FieldWindow<PLDatePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    int actions = 0;
    w.field->setAction([&actions] { ++actions; });
    // Setting the value from code does not start an edit and, as the count of 1 at the end shows,
    // does not run the action either.
    w.field->setObjectValue(fieldUtc(2024, 5, 12, 14, 30));
    EXPECT_FALSE(w.field->isEditing());
    EXPECT_FALSE(w.field->text().isEmpty()) << "the display text of the value";

    w.focusField();
    ASSERT_TRUE(w.field->isEditing());
    EXPECT_EQ(w.field->text(), QStringLiteral("05/12/2024 02:30 PM"));
    EXPECT_EQ(w.field->selectedText(), QStringLiteral("05"));
    // The two digits replace the selected month; the other parts keep their values.
    QTest::keyClicks(w.field, QStringLiteral("07"));
    EXPECT_EQ(w.field->text(), QStringLiteral("07/12/2024 02:30 PM"));
    QTest::keyClick(w.field, Qt::Key_Slash);
    // The separator key moves on to the next part instead of being typed: the day starts at
    // position 3.
    EXPECT_EQ(w.field->selectionStart(), 3);
    QTest::keyClick(w.field, Qt::Key_Up);
    // Up steps the selected part only, here the day from 12 to 13.
    EXPECT_EQ(w.field->text(), QStringLiteral("07/13/2024 02:30 PM"));
    QTest::keyClick(w.field, Qt::Key_Right);
    QTest::keyClick(w.field, Qt::Key_Down);
    // Right has moved to the year, so Down takes 2024 to 2023.
    EXPECT_EQ(w.field->text(), QStringLiteral("07/13/2023 02:30 PM"));
    QTest::keyClick(w.field, Qt::Key_Left);
    QTest::keyClick(w.field, Qt::Key_Left);
    QTest::keyClick(w.field, Qt::Key_Left);
    // From the year, two steps left reach the month; the third has nowhere to go and stays there.
    EXPECT_EQ(w.field->selectionStart(), 0) << "no wrapping";
    QTest::keyClick(w.field, Qt::Key_X);
    EXPECT_EQ(w.field->text(), QStringLiteral("07/13/2023 02:30 PM")) << "a letter in a digit part is refused";

    QTest::keyClick(w.field, Qt::Key_Return);
    // Return commits the month, day and year changed above, and the time that was not touched
    // stays 14:30.
    EXPECT_EQ(w.field->dateValue(), fieldUtc(2023, 7, 13, 14, 30));
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(w.field->hasFocus());
    // Return does not leave the field: the edit goes on, ready for further keys.
    EXPECT_TRUE(w.field->isEditing());
}

TEST(DatePicker, ClicksSelectWholePartsAndBackspaceShowsThePlaceholder)
{
    FieldWindow<PLDatePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    w.field->setObjectValue(fieldUtc(2024, 5, 12, 14, 30));
    w.focusField();
    // A click in the middle of the year selects the whole year.
    const QPoint inYear(w.field->fontMetrics().horizontalAdvance(QStringLiteral("05/12/20")) + 3, 12);
    QTest::mouseClick(w.field, Qt::LeftButton, {}, inYear);
    EXPECT_EQ(w.field->selectedText(), QStringLiteral("2024"));
    // Select-all stays.
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_A, Qt::ControlModifier);
    // Select-all is the exception to selecting whole parts: the entire text stays selected, so the
    // Backspace that follows clears all the parts at once.
    EXPECT_EQ(w.field->selectedText(), w.field->text());

    QTest::keyClick(w.field, Qt::Key_Backspace);
    EXPECT_EQ(w.field->text(), w.field->cell().formatter().placeHolderString());
    EXPECT_EQ(w.field->selectionStart(), 0);
    // After clearing, the first two-character part of the placeholder is selected, ready for
    // typing.
    EXPECT_EQ(w.field->selectedText().size(), 2);
    EXPECT_NE(w.field->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text))
        << "the placeholder is grey";
    QTest::keyClick(w.field, Qt::Key_Tab);
    // A placeholder is not a date, so leaving the field stores an invalid value instead of keeping
    // the old one.
    EXPECT_FALSE(w.field->objectValue().isValid()) << "ending the edit commits no date";
}

// Typing into an empty field starts at its first part wherever the click put the caret: a date typed in
// order never lands with its month in the year.
TEST(DatePicker, TypingIntoAnEmptyFieldStartsAtItsFirstPart)
{
    FieldWindow<PLDatePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    // Without the time the pattern ends in the year, so the click below falls into the year and
    // the typed text covers every part.
    w.field->setShowsTime(false);
    const QString placeholder = w.field->cell().formatter().placeHolderString();
    // Measures up to the last two characters of the placeholder, a point inside its final part.
    const QPoint middle(w.field->fontMetrics().horizontalAdvance(placeholder.left(placeholder.size() - 2)), 12);
    QTest::mouseClick(w.field, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(w.field->isEditing());
    EXPECT_EQ(w.field->selectionStart(), 0) << w.field->selectedText().toStdString();
    QTest::keyClicks(w.field, QStringLiteral("9/8/06"));
    QTest::keyClick(w.field, Qt::Key_Tab);
    // Single digits are closed by the separator, and the two-digit year 06 is read as 2006.
    EXPECT_EQ(w.field->dateValue().date(), QDate(2006, 9, 8)) << w.field->text().toStdString();
}

// The keys of a combo box's list, which Qt's own date editors with a calendar take too: Alt+Down (or Alt+Up)
// and F4 open the calendar and close it again; the part stays as it was and the field keeps the keyboard.
TEST(DatePicker, AltDownAndF4OpenAndCloseTheCalendar)
{
    FieldWindow<PLDatePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    w.field->setObjectValue(fieldUtc(2024, 5, 12, 14, 30));
    w.focusField();
    const QString text = w.field->text();
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The same key is sent twice per pass, first to open and then to close, so each pass starts
    // with the calendar closed.
    for (const Key& key : { Key { Qt::Key_Down, Qt::AltModifier }, Key { Qt::Key_Up, Qt::AltModifier },
             Key { Qt::Key_F4, Qt::NoModifier } }) {
        QTest::keyClick(w.field, key.key, key.modifiers);
        EXPECT_TRUE(w.field->isPopoverShown()) << key.key;
        // The field must keep the focus while the calendar is open, or the second key press would
        // not reach it.
        EXPECT_TRUE(w.field->hasFocus());
        EXPECT_EQ(w.field->text(), text) << "no part is stepped";
        QTest::keyClick(w.field, key.key, key.modifiers);
        EXPECT_FALSE(w.field->isPopoverShown()) << key.key;
        EXPECT_EQ(w.field->text(), text);
    }
    // Down alone still steps the part.
    QTest::keyClick(w.field, Qt::Key_Down);
    // Guards against the calendar shortcut swallowing the plain arrow key as well.
    EXPECT_NE(w.field->text(), text);
}

TEST(DatePicker, EscapeAbandonsTheEdit)
{
    FieldWindow<PLDatePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    w.field->setObjectValue(fieldUtc(2024, 5, 12, 14, 30));
    w.focusField();
    QTest::keyClicks(w.field, QStringLiteral("09"));
    QTest::keyClick(w.field, Qt::Key_Escape);
    // The typed 09 was only in the editing text, so the stored value is still May.
    EXPECT_EQ(w.field->dateValue(), fieldUtc(2024, 5, 12, 14, 30));
    EXPECT_EQ(w.field->text(), QStringLiteral("05/12/2024 02:30 PM"));
    EXPECT_TRUE(w.field->hasFocus());
}

TEST(DatePicker, CopyAndPasteWithAndWithoutThePrivateDate)
{
    FieldWindow<PLDatePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    // A known text on the clipboard shows whether the copy of an empty field left it alone.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    w.field->copyCommand();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched")) << "no value, no copy";

    // The private date carries the seconds the text does not show.
    const QDateTime exact(QDate(2024, 5, 12), QTime(14, 30, 17), QTimeZone::utc());
    w.field->setObjectValue(exact);
    w.field->copyCommand();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(PLDatePBoardType));
    // Other programs get the display text; the exact date travels beside it under the private
    // type.
    EXPECT_EQ(copied->text(), w.field->cell().displayString());

    // Built on the stack with w.window as parent. It is destroyed before w and removes itself from
    // the parent, so it is not deleted twice.
    PLDatePicker target(&w.window);
    target.setGeometry(20, 120, 220, 24);
    target.show();
    target.setFocus(Qt::TabFocusReason);
    target.pasteCommand();
    EXPECT_EQ(target.text(), QStringLiteral("05/12/2024 02:30 PM"));
    QTest::keyClick(&target, Qt::Key_Return);
    // The 17 seconds survive although the text shows only minutes, so the value must have come
    // from the private date.
    EXPECT_EQ(target.dateValue(), exact);

    // Other content under the private type is not trusted: the text is read instead.
    auto* forged = new QMimeData;
    // A proper archive that holds a string instead of a date, so the paste has to fall back to the
    // text beside it.
    forged->setData(PLDatePBoardType, PLArchiveWriter::archivedData(QStringLiteral("not a date")));
    forged->setText(QStringLiteral("01/02/2025 08:00 AM"));
    // The clipboard takes ownership of the mime data, hence the plain new without a delete.
    QApplication::clipboard()->setMimeData(forged);
    target.pasteCommand();
    EXPECT_EQ(target.text(), QStringLiteral("01/02/2025 08:00 AM"));
    auto* garbage = new QMimeData;
    // Neither the private bytes nor the text give a date here, so the result of the previous paste
    // has to remain.
    garbage->setData(PLDatePBoardType, QByteArray("bplist00garbage"));
    garbage->setText(QStringLiteral("no date at all"));
    QApplication::clipboard()->setMimeData(garbage);
    target.pasteCommand();
    EXPECT_EQ(target.text(), QStringLiteral("01/02/2025 08:00 AM")) << "unusable data changes nothing";

    target.cutCommand();
    // Cutting leaves the date in the field.
    EXPECT_EQ(target.text(), QStringLiteral("01/02/2025 08:00 AM"));
}

TEST(DatePicker, MultipleAndLocaleChange)
{
    FieldWindow<PLDatePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    w.field->setIsMultiple(true);
    EXPECT_EQ(w.field->placeholderText(), QStringLiteral("Multiple"));
    w.field->setObjectValue(QVariant());
    // Setting any value, even an empty one, ends the multiple state and removes its placeholder.
    EXPECT_TRUE(w.field->placeholderText().isEmpty());
    w.field->setIsMultiple(true);
    EXPECT_EQ(w.field->placeholderText(), QStringLiteral("Multiple"));
    w.field->setShowsTime(false);
    EXPECT_EQ(w.field->cell().formatter().editingFormat(), QStringLiteral("MM/dd/yyyy"));

    // A change of locale re-reads the pattern and placeholder of the current mode.
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The order matters: the default locale first, then the dictionary, then the notification. A
    // field told earlier would read the old patterns again.
    rebuildSharedLocaleDictionary();
    PLNotificationCenter::defaultCenter().post(PLCurrentLocaleDidChanged, nullptr);
    // The field is still in date-only mode, so it must pick up the German date pattern without a
    // time.
    EXPECT_EQ(w.field->cell().formatter().editingFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(w.field->cell().formatter().placeHolderString(), sharedLocaleDictionary()->shortDatePlaceholderString());
    // The default locale holds for the whole process, and the other tests here expect the en_US
    // patterns.
    QLocale::setDefault(before);
    rebuildSharedLocaleDictionary();
    PLNotificationCenter::defaultCenter().post(PLCurrentLocaleDidChanged, nullptr);
    EXPECT_EQ(w.field->cell().formatter().editingFormat(), QStringLiteral("MM/dd/yyyy"));
}

TEST(DatePicker, TheCalendarOpensBelowWithoutTakingTheKeyboard)
{
    FieldWindow<PLDatePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    w.field->setObjectValue(fieldUtc(2024, 5, 12, 14, 30));
    w.focusField();
    // Moves to the day, so that digits typed while the calendar is open change the day and not the
    // month.
    QTest::keyClick(w.field, Qt::Key_Right); // the day
    const QPoint button = w.field->buttonRect().center().toPoint();
    QTest::mouseClick(w.field, Qt::LeftButton, {}, button);
    ASSERT_TRUE(w.field->isPopoverShown());
    EXPECT_TRUE(w.field->hasFocus());
    EXPECT_TRUE(w.field->isEditing());
    PLMiniCalendar* calendar = PLDatePicker::sharedCalendar();
    // The calendar opens on the date being edited, including its time.
    EXPECT_EQ(calendar->selectedDay(), dateTimeFromNSDate(fieldUtc(2024, 5, 12, 14, 30)));
    const QWidget* bubble = PLDatePicker::sharedPopover()->popoverWindow();
    ASSERT_NE(bubble, nullptr);
    // The bubble must start at the lower edge of the field; one pixel of overlap is allowed.
    EXPECT_GE(bubble->geometry().top(), w.field->mapToGlobal(QPoint(0, w.field->height())).y() - 1);

    // Typing follows in the calendar; a second click closes it and selects the first part.
    QTest::keyClicks(w.field, QStringLiteral("20"));
    // Each change of the text is passed on to the open calendar: the day goes from 12 to 20
    // without a commit.
    EXPECT_EQ(calendar->selectedDay(), dateTimeFromNSDate(fieldUtc(2024, 5, 20, 14, 30)));
    QTest::mouseClick(w.field, Qt::LeftButton, {}, button);
    EXPECT_FALSE(w.field->isPopoverShown());
    EXPECT_EQ(w.field->selectionStart(), 0);

    // A picked day goes into the text without committing; the calendar closes.
    QTest::mouseClick(w.field, Qt::LeftButton, {}, button);
    ASSERT_TRUE(w.field->isPopoverShown());
    // Fixes the first weekday to Sunday so that the cell can be worked out: row 0 starts on 28
    // April, row 4 on 26 May, and column 3 of that row is Wednesday the 29th.
    calendar->setWeekStartDay(0);
    const QPoint may29 = calendar->model().dayCellRect(4, 3).center().toPoint();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, may29);
    EXPECT_FALSE(w.field->isPopoverShown());
    EXPECT_EQ(w.field->text(), QStringLiteral("05/29/2024 02:30 PM"));
    // The text already shows the 29th while the stored value is still the 12th; only a commit
    // would change it.
    EXPECT_EQ(w.field->dateValue(), fieldUtc(2024, 5, 12, 14, 30));

    // Escape closes the calendar and abandons the edit.
    QTest::mouseClick(w.field, Qt::LeftButton, {}, button);
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_FALSE(w.field->isPopoverShown());
    // The picked day was part of the edit, so Escape drops it together with the typed changes.
    EXPECT_EQ(w.field->text(), QStringLiteral("05/12/2024 02:30 PM"));
}

TEST(DatePicker2, ManualModeEscapeAndCopy)
{
    FieldWindow<PLDatePicker2> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    // Manual mode accepts text that is not a date, so keys act as in a plain line edit instead of
    // stepping through date parts.
    w.field->setManualMode(true);
    w.field->setObjectValue(fieldUtc(2024, 5, 12, 14, 30));
    w.focusField();
    QTest::keyClicks(w.field, QStringLiteral("tbd"));
    EXPECT_EQ(w.field->text(), QStringLiteral("tbd"));
    QTest::keyClick(w.field, Qt::Key_Left);
    EXPECT_EQ(w.field->cursorPosition(), 2) << "free text moves the caret";
    QTest::keyClick(w.field, Qt::Key_Backspace);
    // The caret stood behind the b after the move, so Backspace removes the b and not the last
    // letter.
    EXPECT_EQ(w.field->text(), QStringLiteral("td"));
    QTest::keyClick(w.field, Qt::Key_Return);
    // The committed value is the string itself, not a date.
    EXPECT_EQ(w.field->objectValue(), QVariant(QStringLiteral("td")));

    // Escape brings back the value set last from outside.
    QTest::keyClick(w.field, Qt::Key_Escape);
    // Return has already replaced the value with "td", so this field must remember the last date
    // set from code separately.
    EXPECT_EQ(w.field->objectValue().toDateTime(), fieldUtc(2024, 5, 12, 14, 30));
    EXPECT_EQ(w.field->currentDate(), dateTimeFromNSDate(fieldUtc(2024, 5, 12, 14, 30)));

    w.field->copyCommand();
    // Unlike the first field type, this one puts only text on the clipboard.
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(PLDatePBoardType));
    EXPECT_EQ(QApplication::clipboard()->text(), w.field->cell().displayString());

    // The delete keys on a date show the placeholder; a digit returns to date mode.
    QTest::keyClick(w.field, Qt::Key_Delete);
    EXPECT_EQ(w.field->text(), w.field->cell().formatter().placeHolderString());
    QTest::keyClick(w.field, Qt::Key_3);
    // The single 3 is padded to 03, and the rest of the date pattern is back after it.
    EXPECT_TRUE(w.field->text().startsWith(QStringLiteral("03/")));
}

TEST(MiniCalendar, PaintsTheSelectedDayTodayAndTheGrid)
{
    PLMiniCalendar calendar;
    calendar.resize(400, 400);
    // The calendar has a fixed size, so the request for 400 by 400 has no effect; the image below
    // uses the same numbers.
    EXPECT_EQ(calendar.size(), QSize(191, 166));
    calendar.setWeekStartDay(1);
    // Sets today by hand, so the picture does not depend on the day the test runs.
    calendar.model().setToday(dateTimeFromYearMonthDay(2024, 5, 20));
    // The extra 600 puts the value past the start of the day; the mark must still fall on the
    // 15th.
    calendar.setSelectedDay(dateTimeFromYearMonthDay(2024, 5, 15) + 600);

    QImage image(191, 166, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PLMiniCalendarLook look = PLMiniCalendarLook::standard(calendar.model());
    // Replaces the standard selection colour with a known one for the pixel check.
    look.selection = QColor(40, 100, 220);
    PLMiniCalendarRenderer::paint(painter, calendar.model(), look);
    // Painting must be finished before the image is saved and its pixels are read.
    painter.end();
    saveTestImage(image, QStringLiteral("mini-calendar-may-2024"));

    const auto& model = calendar.model();
    // 15 May is row 2, column 2 with Monday weeks; 20 May row 3, column 0. The marks' corners hold no text.
    const QPoint selectedCorner = model.dayCellRect(2, 2).topLeft().toPoint() + QPoint(2, 0);
    EXPECT_TRUE(pixelIs(image, selectedCorner, QColor(40, 100, 220), 10, QStringLiteral("mini-calendar-may-2024")));
    const QPoint todayCorner = model.dayCellRect(3, 0).topLeft().toPoint() + QPoint(2, 0);
    EXPECT_TRUE(pixelIs(image, todayCorner, QColor(0, 153, 1), 10, QStringLiteral("mini-calendar-may-2024")));
    // Row 2, column 4 is 17 May, neither selected nor today, so its corner must stay white. This
    // shows that the marks do not spill over.
    const QPoint plainCorner = model.dayCellRect(2, 4).topLeft().toPoint() + QPoint(2, 0);
    EXPECT_TRUE(pixelIs(image, plainCorner, Qt::white, 10, QStringLiteral("mini-calendar-may-2024")));
    EXPECT_TRUE(areaHoldsDrawing(
        image, model.dayCellRect(0, 0).toRect(), Qt::white, 30, QStringLiteral("mini-calendar-may-2024")))
        << "the grey 29 of April";
    EXPECT_TRUE(areaHoldsDrawing(
        image, model.monthAndYearRect().toRect(), Qt::white, 30, QStringLiteral("mini-calendar-may-2024")));

    // The year menu lists the shown year +- 5 with it marked; choosing one shows that year.
    calendar.buildYearMenu();
    const auto actions = calendar.yearMenu()->actions();
    ASSERT_EQ(actions.size(), 11);
    EXPECT_EQ(actions.first()->text(), QStringLiteral("2019"));
    EXPECT_EQ(actions.last()->text(), QStringLiteral("2029"));
    // 2024 - 5 = 2019 comes first, so the shown year stands at index 5.
    EXPECT_TRUE(actions.at(5)->isChecked());
    actions.at(1)->trigger();
    // Index 1 is 2020. The month stays May; only the year changes.
    EXPECT_EQ(calendar.model().visibleMonth(), dateTimeFromYearMonthDay(2020, 5, 1));
}

} // namespace
