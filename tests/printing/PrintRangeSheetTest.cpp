/*
 * Tests the sheet that limits a table print to a range of dates or of IDs. The fixture builds a
 * sheet of three tasks, a print view on it and a visible host window. The tests open the
 * controller on these, fill its fields and press OK or Cancel by calling the handlers directly.
 * Results are read in three places: the stored range in the settings, the notifications posted,
 * and the text of the shared error popover. That popover outlives a single test, so it is closed
 * before and after each one.
 */
#include "controls/PLPartwiseDateFormatter.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "platform/PLLocalizedString.h"
#include "printing/TablePrintFixture.h"
#include "printing/ui/PLPrintRangeSheetController.h"
#include "support/NotificationRecorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeZone>
#include <QValidator>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The settings report this value for both ID bounds after a date range has been stored, so it
// stands for no ID limit. It is the largest signed 64-bit number held in an unsigned type.
constexpr uint64_t noId = uint64_t(std::numeric_limits<int64_t>::max());

// Looks up the localized message by its key, so that expectations hold in whatever language the
// test runs. A null argument returns the text with its placeholder untouched; an empty but
// non-null one would still be filled in.
QString errorText(const char* key, const QString& argument = QString())
{
    const QString text = PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
    return argument.isNull() ? text : text.arg(argument);
}

// Reads the message the user would see. With the popover closed the result is a null string, which
// compares equal to an empty one, so comparing with QString() means that no error is shown.
QString shownError()
{
    PLErrorPopover* popover = PLErrorPopover::sharedPopover();
    return popover->isShown() ? popover->errorView()->errorString() : QString();
}

class PrintRangeSheet : public TablePrintFixture
{
protected:
    void SetUp() override
    {
        // The table comes first because the print view is made from it.
        makeSheet(3);
        view = printView();
        window.resize(800, 600);
        window.show();
        // Closing at once, without the fade.
        PLErrorPopover::sharedPopover()->setAnimates(false);
        PLErrorPopover::sharedPopover()->closePopover();
    }
    // A refused value leaves the popover open, and without this the next test would start with it
    // still shown.
    void TearDown() override { PLErrorPopover::sharedPopover()->closePopover(); }
    // The text a date field is edited with for a date.
    QString dateText(PLDatePicker* field, const QDateTime& date)
    {
        // fieldShouldEndEditing() takes the typed text and not a date, so the date goes through
        // the field's own formatter. This keeps the tests independent of the locale's date format.
        return field->cell().formatter().editingStringForObjectValue(date);
    }

    // Members are destroyed in reverse order, so the print view goes before the window.
    QMainWindow window;
    std::unique_ptr<PLPrintTableView> view;
};

} // namespace

TEST_F(PrintRangeSheet, AllEntriesOpenAsAnEmptyDateRangeAndOkAsksForTheBegin)
{
    // Listens on the settings, so that a stored range would be counted.
    NotificationRecorder changes(PLPrintInfoDidChange, settings.get());
    auto* sheet = PLPrintRangeSheetController::showForPrintView(view.get(), &window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->rbDateRange()->isChecked());
    EXPECT_FALSE(sheet->rbIdRange()->isChecked());
    EXPECT_FALSE(sheet->dpBeginn()->dateValue().isValid());
    EXPECT_FALSE(sheet->dpFinish()->dateValue().isValid());
    EXPECT_TRUE(sheet->dpBeginn()->isEnabled());
    EXPECT_FALSE(sheet->edtRangeFrom()->isEnabled());

    // OK with an empty begin is refused: the message appears, the sheet stays open and the
    // settings post no change.
    sheet->onOKClicked();
    EXPECT_EQ(shownError(), errorText("ValueNotEmpty"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(changes.count(), 0);
    sheet->onCancelClicked();
}

TEST_F(PrintRangeSheet, BoundsInTheWrongOrderAreRefusedAtTheEditedFieldAndEqualOnesAccepted)
{
    PLPrintRangeSheetController sheet(&window);
    sheet.setProps(settings->entriesPrintRangeProps());
    sheet.show();
    const QDateTime day(QDate(2026, 3, 10), QTime(8, 0), QTimeZone::utc());
    // The finish is set before the begin is checked, because a bound is compared with what the
    // other field holds.
    sheet.dpFinish()->setObjectValue(day);
    // The message quotes the other field's displayed text, which need not be the text used for
    // editing.
    const QString finishText = sheet.dpFinish()->text();
    // Begin after the finish: refused with the finish's text.
    EXPECT_FALSE(sheet.fieldShouldEndEditing(sheet.dpBeginn(), dateText(sheet.dpBeginn(), day.addDays(1))));
    EXPECT_EQ(shownError(), errorText("ValueSmallerThanValue", finishText));
    // The same day is accepted, and closes the popover.
    EXPECT_TRUE(sheet.fieldShouldEndEditing(sheet.dpBeginn(), dateText(sheet.dpBeginn(), day)));
    EXPECT_EQ(shownError(), QString());
    sheet.dpBeginn()->setObjectValue(day);
    const QString beginText = sheet.dpBeginn()->text();
    // 8 March lies before the begin of 10 March. The message now names the begin, since the finish
    // is the field being left.
    EXPECT_FALSE(sheet.fieldShouldEndEditing(sheet.dpFinish(), dateText(sheet.dpFinish(), day.addDays(-2))));
    EXPECT_EQ(shownError(), errorText("ValueGreaterThanValue", beginText));
    // An emptied field passes even though the other bound is set; the order is checked between two
    // given values.
    EXPECT_TRUE(sheet.fieldShouldEndEditing(sheet.dpFinish(), QString()));

    // The cases below use the ID fields, so the kind is switched before they are filled.
    sheet.rbIdRange()->setChecked(true);
    struct Case
    {
        // Tells which of the two fields is being left; the other one already holds its value.
        bool fromEdited;
        QString from;
        QString to;
        bool accepted;
        const char* error;
    };
    // The pair 12 and 5 also shows that the bounds compare as numbers: as text, "12" sorts before
    // "5" and would be accepted. The same pair is refused from either side, with the message that
    // fits the edited field.
    const Case cases[] = {
        { true, QStringLiteral("12"), QStringLiteral("5"), false, "ValueSmallerThanValue" },
        { false, QStringLiteral("12"), QStringLiteral("5"), false, "ValueGreaterThanValue" },
        { true, QStringLiteral("5"), QStringLiteral("5"), true, nullptr },
        { false, QStringLiteral("3"), QStringLiteral("5"), true, nullptr },
        { true, QStringLiteral("12"), QString(), true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString() + " " + c.to.toStdString());
        // The edited field itself is left empty and its new value goes in as an argument, so the
        // check has to use the proposed text and not the field's content.
        sheet.edtRangeFrom()->setText(c.fromEdited ? QString() : c.from);
        sheet.edtRangeTo()->setText(c.fromEdited ? c.to : QString());
        QLineEdit* edited = c.fromEdited ? sheet.edtRangeFrom() : sheet.edtRangeTo();
        QLineEdit* other = c.fromEdited ? sheet.edtRangeTo() : sheet.edtRangeFrom();
        EXPECT_EQ(sheet.fieldShouldEndEditing(edited, c.fromEdited ? c.from : c.to), c.accepted);
        // The accepted third case follows a refused one, so an empty text here also shows that
        // acceptance closes the popover.
        EXPECT_EQ(shownError(), c.error ? errorText(c.error, other->text()) : QString());
    }
}

TEST_F(PrintRangeSheet, IdFieldsTakeUnsignedWholeNumbersOnly)
{
    PLPrintRangeSheetController sheet(&window);
    sheet.setProps(PLPrintEntriesRangeProps { false, PLPrintEntryRangeType::IdRange, PLNoDate, PLNoDate, 1, 2 });
    QLineEdit* field = sheet.edtRangeFrom();
    // The empty text has to be acceptable, or a bound could not be cleared again.
    for (const char* text : { "12", "0", "" }) {
        QString input = QString::fromLatin1(text);
        // validate() takes both arguments by reference and may change them, hence a fresh text and
        // position for each input.
        int position = 0;
        EXPECT_EQ(field->validator()->validate(input, position), QValidator::Acceptable) << text;
    }
    // Invalid, and not Intermediate, matters: a line edit refuses an invalid keystroke at once,
    // while an intermediate text could still be typed.
    for (const char* text : { "-3", "1.5", "1e3", "x" }) {
        QString input = QString::fromLatin1(text);
        int position = 0;
        EXPECT_EQ(field->validator()->validate(input, position), QValidator::Invalid) << text;
    }
}

TEST_F(PrintRangeSheet, OkStoresOneKindOfRangeAsOneUndoableStep)
{
    // ID kind: no dates.
    auto* sheet = PLPrintRangeSheetController::showForPrintView(view.get(), &window);
    // The kind has to be chosen before the fields are filled, because switching it empties them.
    sheet->rbIdRange()->setChecked(true);
    sheet->edtRangeFrom()->setText(QStringLiteral("2"));
    sheet->edtRangeTo()->setText(QStringLiteral("3"));
    sheet->onOKClicked();
    EXPECT_EQ(settings->printEntryRange(), PLPrintEntryRangeType::IdRange);
    EXPECT_EQ(settings->printRangeIdFrom(), 2u);
    EXPECT_EQ(settings->printRangeIdTo(), 3u);
    EXPECT_EQ(settings->printRangeDateFrom(), PLNoDate);
    EXPECT_EQ(settings->printRangeDateTo(), PLNoDate);
    // The print view lays out again: only tasks 2 and 3.
    EXPECT_EQ(view->entries().size(), 2u);
    // The stored range can be taken back through the settings' undo manager.
    ASSERT_TRUE(settings->undoManager()->canUndo());

    // Date kind: no IDs; the constrain switch shows and keeps the stored choice.
    quietly([&] { settings->setPrintRangeConstrainTimeline(false); });
    sheet = PLPrintRangeSheetController::showForPrintView(view.get(), &window);
    EXPECT_FALSE(sheet->cbConstraintTimeline()->isChecked());
    // A sheet opened again starts from the stored range: the ID kind is checked and its lower
    // bound is back in the field.
    EXPECT_TRUE(sheet->rbIdRange()->isChecked());
    EXPECT_EQ(sheet->edtRangeFrom()->text(), QStringLiteral("2"));
    sheet->rbDateRange()->setChecked(true);
    // Switching the kind empties the fields of both kinds.
    EXPECT_TRUE(sheet->edtRangeFrom()->text().isEmpty());
    EXPECT_FALSE(sheet->dpBeginn()->dateValue().isValid());
    const QDateTime day(QDate(2026, 3, 10), QTime(8, 0), QTimeZone::utc());
    sheet->dpBeginn()->setObjectValue(day);
    sheet->dpFinish()->setObjectValue(day);
    sheet->onOKClicked();
    EXPECT_EQ(settings->printEntryRange(), PLPrintEntryRangeType::DateRange);
    // The settings keep dates in another form than the picker, so the expected value is converted
    // the same way.
    EXPECT_EQ(settings->printRangeDateFrom(), dateTimeFromNSDate(day));
    EXPECT_EQ(settings->printRangeDateTo(), dateTimeFromNSDate(day));
    // The earlier bounds 2 and 3 are gone: storing a date range resets the IDs, just as the ID
    // range left no dates.
    EXPECT_EQ(settings->printRangeIdFrom(), noId);
    EXPECT_EQ(settings->printRangeIdTo(), noId);
    EXPECT_FALSE(settings->printRangeConstrainTimeline());
}

TEST_F(PrintRangeSheet, CancelPostsItsNotificationAndStoresNothing)
{
    // The cancel notification is posted with the print view as its sender, not the settings.
    NotificationRecorder cancels(PLEntriesPrintRangeDidCancelNotification, view.get());
    auto* sheet = PLPrintRangeSheetController::showForPrintView(view.get(), &window);
    sheet->rbIdRange()->setChecked(true);
    sheet->edtRangeFrom()->setText(QStringLiteral("2"));
    sheet->edtRangeTo()->setText(QStringLiteral("3"));
    sheet->onCancelClicked();
    EXPECT_EQ(cancels.count(), 1);
    // The typed bounds 2 and 3 are dropped, the initial kind stays and there is nothing to undo.
    EXPECT_EQ(settings->printEntryRange(), PLPrintEntryRangeType::AllEntries);
    EXPECT_FALSE(settings->undoManager()->canUndo());
    // Without a print view or a window no sheet is made, and the caller gets null.
    EXPECT_EQ(PLPrintRangeSheetController::showForPrintView(nullptr, &window), nullptr);
    EXPECT_EQ(PLPrintRangeSheetController::showForPrintView(view.get(), nullptr), nullptr);
}
