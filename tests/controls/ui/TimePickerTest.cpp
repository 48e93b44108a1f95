/*
 * Types into the time picker and the date and time field and checks displayed text, selection and
 * stored value after each step. The picker's value is a number of minutes since midnight, with -1
 * for none; the other field works on a mask whose letters are replaced by digits. Both keep the
 * edited text apart from the value until it is committed by Return, by leaving the field or by a
 * direct call. The tests depend on real focus, so they skip themselves where windows cannot be
 * activated.
 */
#include "controls/ui/PLDateTimeField.h"
#include "controls/ui/PLTimePicker.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLNotificationCenter.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A window with a field under test and a plain line edit that holds the focus at the start.
template <class Field> struct TimeFieldWindow
{
    QWidget window;
    Field* field;
    QLineEdit* other;
    // Kept as a result for the test to look at, since GTEST_SKIP leaves just the function it
    // stands in and cannot end a test from this constructor.
    bool active = false;

    template <class... Args> explicit TimeFieldWindow(Args&&... args)
    {
        window.setGeometry(100, 100, 400, 200);
        // The window is passed last, as the parent, after whatever arguments the field type needs.
        field = new Field(std::forward<Args>(args)..., &window);
        field->setGeometry(20, 20, 220, 24);
        other = new QLineEdit(&window);
        other->setGeometry(20, 80, 220, 24);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window, TestWaitBoundMs);
        // Starts with the focus elsewhere, so that focusField() causes a real focus-in, which
        // begins the editing.
        other->setFocus(Qt::OtherFocusReason);
    }

    void focusField()
    {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

// Walks through one session: the hour, minute and AM/PM parts are selected in turn, and keys act
// on the selected one.
TEST(TimePicker, KeysStepMoveDeleteAndCommit)
{
    TimeFieldWindow<PLTimePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    w.field->setObjectValue(23 * 60 + 15);
    EXPECT_EQ(w.field->intValue(), 23 * 60 + 15);
    w.focusField();
    ASSERT_TRUE(w.field->isEditing());
    // 23 * 60 + 15 is 1395 minutes, shown on the 12-hour clock; editing starts with the hour
    // selected.
    EXPECT_EQ(w.field->text(), QStringLiteral("11:15 PM"));
    EXPECT_EQ(w.field->selectedText(), QStringLiteral("11"));
    QTest::keyClick(w.field, Qt::Key_Up);
    // Stepping the hour past 23 wraps to 0, which changes the half of the day as well and leaves
    // the minutes alone.
    EXPECT_EQ(w.field->text(), QStringLiteral("12:15 AM"));
    QTest::keyClick(w.field, Qt::Key_Colon);
    // The separator key moves on to the minutes, which start at position 3, after "11:" or "12:".
    EXPECT_EQ(w.field->selectionStart(), 3);
    QTest::keyClicks(w.field, QStringLiteral("40"));
    EXPECT_EQ(w.field->text(), QStringLiteral("12:40 AM"));
    QTest::keyClick(w.field, Qt::Key_Right);
    QTest::keyClick(w.field, Qt::Key_Up);
    // In the last part, Up switches between AM and PM.
    EXPECT_EQ(w.field->text(), QStringLiteral("12:40 PM"));
    QTest::keyClick(w.field, Qt::Key_Return);
    EXPECT_EQ(w.field->intValue(), 12 * 60 + 40);
    EXPECT_TRUE(w.field->hasFocus());

    QTest::keyClick(w.field, Qt::Key_Backspace);
    // One Backspace clears the whole time, not just the selected part, and selects the hour again
    // for typing.
    EXPECT_EQ(w.field->text(), QStringLiteral("hh:mm a"));
    EXPECT_EQ(w.field->selectionStart(), 0);
    EXPECT_EQ(w.field->selectedText().size(), 2);
    EXPECT_NE(w.field->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text))
        << "the placeholder is grey";
    w.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w.field->intValue(), -1) << "ending the edit commits the empty field";
}

// Copy needs a value, paste needs text that can be read as a time, and cut leaves the field as it
// is.
TEST(TimePicker, ClipboardAndEscape)
{
    TimeFieldWindow<PLTimePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    w.focusField();
    QTest::keyClick(w.field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept")) << "no value, nothing copied";

    QApplication::clipboard()->setText(QStringLiteral("not a time"));
    QTest::keyClick(w.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QStringLiteral("hh:mm a")) << "an unparsable paste changes nothing";

    QApplication::clipboard()->setText(QStringLiteral("07:05 PM"));
    QTest::keyClick(w.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QStringLiteral("07:05 PM"));
    // A successful paste replaces the whole time and returns to the hour part.
    EXPECT_EQ(w.field->selectedText(), QStringLiteral("07"));
    QTest::keyClick(w.field, Qt::Key_Return);
    EXPECT_EQ(w.field->intValue(), 19 * 60 + 5);
    QTest::keyClick(w.field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("07:05 PM"));
    QTest::keyClick(w.field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QStringLiteral("07:05 PM")) << "cut only beeps";

    // Steps to an hour later without committing, so Escape has a change to undo; the value
    // committed by Return remains.
    QTest::keyClick(w.field, Qt::Key_Up);
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_EQ(w.field->intValue(), 19 * 60 + 5);
    EXPECT_EQ(w.field->text(), QStringLiteral("07:05 PM"));
    EXPECT_TRUE(w.field->hasFocus());
}

// A new locale can change the format under the edited text, so the unfinished step is dropped and
// editing begins again from the stored value.
TEST(TimePicker, LocaleChangeWhileEditingAbortsAndKeepsTheFocus)
{
    TimeFieldWindow<PLTimePicker> w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    // 510 minutes are 08:30 AM; the Up key then shows 09:30 AM without storing it.
    w.field->setObjectValue(510);
    w.focusField();
    QTest::keyClick(w.field, Qt::Key_Up);
    EXPECT_EQ(w.field->text(), QStringLiteral("09:30 AM"));
    PLNotificationCenter::defaultCenter().post(PLCurrentLocaleDidChanged, nullptr);
    // Checked without processing events in between, so the field has to react while the
    // notification is being posted.
    EXPECT_EQ(w.field->text(), QStringLiteral("08:30 AM")) << "the step was abandoned";
    EXPECT_TRUE(w.field->isEditing());
    EXPECT_TRUE(w.field->hasFocus());
    EXPECT_EQ(w.field->intValue(), 510);
}

// Day-first order and fixed separators make the expected masks and texts the same on every
// machine.
std::shared_ptr<const PLLocaleDictionary> twentyFourHourDMY()
{
    auto dictionary = std::make_shared<PLLocaleDictionary>();
    dictionary->setDateOrder(PLDateOrderDMY);
    dictionary->setTimeFormat(1);
    dictionary->setDateSeparator(QStringLiteral("."));
    dictionary->setTimeSeparator(QStringLiteral(":"));
    return dictionary;
}

TEST(DateTimeField, TypingOverTheMaskAndCommitting)
{
    TimeFieldWindow<PLDateTimeField> w(QStringLiteral("%d.%M.%Y %H:%m"));
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    // The field's formatter reads the shared locale; give it a fixed one.
    w.field->formatter() = PLDateTimeFormatter(QStringLiteral("%d.%M.%Y %H:%m"), twentyFourHourDMY());
    // The formatter has to be in place before the focus arrives, because the mask appears on
    // entering the field.
    w.focusField();
    ASSERT_TRUE(w.field->isEditing());
    EXPECT_EQ(w.field->text(), QStringLiteral("DD.MM.YYYY HH:MM"));
    // Eight digits fill day, month and year; the cursor steps over the dots by itself.
    QTest::keyClicks(w.field, QStringLiteral("12052024"));
    EXPECT_EQ(w.field->text(), QStringLiteral("12.05.2024 HH:MM"));
    QTest::keyClick(w.field, Qt::Key_Q);
    EXPECT_EQ(w.field->text(), QStringLiteral("12.05.2024 HH:MM")) << "a letter is refused";
    // Position 11 is the first character of the hour, after the ten of the date and the space.
    w.field->setCursorPosition(11);
    QTest::keyClicks(w.field, QStringLiteral("0945"));
    EXPECT_EQ(w.field->text(), QStringLiteral("12.05.2024 09:45"));

    // A double click selects the field under the pointer.
    const QPoint inYear(w.field->fontMetrics().horizontalAdvance(QStringLiteral("12.05.20")) + 4, 12);
    // The point is measured with the field's own font, so it falls within the year whatever the
    // font.
    QTest::mouseDClick(w.field, Qt::LeftButton, {}, inYear);
    EXPECT_EQ(w.field->selectedText(), QStringLiteral("2024"));

    // A paste of several characters is refused.
    QApplication::clipboard()->setText(QStringLiteral("1999"));
    QTest::keyClick(w.field, Qt::Key_V, Qt::ControlModifier);
    // All four characters were digits, so it is their number that got the paste refused.
    EXPECT_EQ(w.field->text(), QStringLiteral("12.05.2024 09:45"));

    QTest::keyClick(w.field, Qt::Key_Return);
    EXPECT_FALSE(w.field->isEditing());
    // Date values count in minutes: 9 * 60 + 45 is added to the start of the day.
    EXPECT_EQ(w.field->dateValue(), dateTimeFromYearMonthDay(2024, 5, 12) + 9 * 60 + 45);
}

TEST(DateTimeField, HalfFilledTextFailsWithTheErrorText)
{
    TimeFieldWindow<PLDateTimeField> w(QStringLiteral("%d.%M.%Y"));
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    w.field->formatter() = PLDateTimeFormatter(QStringLiteral("%d.%M.%Y"), twentyFourHourDMY());
    w.focusField();
    QTest::keyClicks(w.field, QStringLiteral("12"));
    // With the day alone filled in, the text is neither a date nor empty, so the commit fails,
    // leaves an error text and keeps the old value.
    EXPECT_FALSE(w.field->commitEditing());
    EXPECT_FALSE(w.field->lastError().isEmpty());
    EXPECT_EQ(w.field->dateValue(), PLNoDate);
    // Backspace puts the mask back: the whole field deleted is the empty value again.
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_Backspace);
    EXPECT_EQ(w.field->text(), QStringLiteral("DD.MM.YYYY"));
    // Typing replaces the mask one character at a time, so a single letter is selected, not the
    // whole day part.
    EXPECT_EQ(w.field->selectedText(), QStringLiteral("D"));
    // The untouched mask stands for no date and is accepted.
    EXPECT_TRUE(w.field->commitEditing());
    EXPECT_EQ(w.field->dateValue(), PLNoDate);
}

} // namespace
