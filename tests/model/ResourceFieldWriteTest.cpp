/*
 * Checks what happens when one resource field is written through its column identifier:
 * validation, editability, storing, undo and redo, notification and recalculation. Most writes go
 * through edit(), which wraps setValue() and checks its handler. Whole-project snapshots from
 * before and after a write are compared, so a side effect on some other field shows up too. The
 * undo stack, the controller's statuses and the beep counter are shared by the fixture and its
 * tests, so a test empties them or takes a baseline before the write it judges.
 */
#include "ModelSnapshot.h"
#include "ResourceTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLTaskFieldValues.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"
#include "styles/PLColor.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The statement is left open so that a caller can stream more text, such as the column. On failure
// both arguments are evaluated a second time for the description, so they must give the same
// answer twice, as state() does while nothing is written in between.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// Looks the key up in the same string table that the refusals are expected to use, so the tests do
// not depend on the wording or language of a message.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

// Anna (work, with an e-mail address, rates and a day off in her calendar) and Bert; a second base calendar.
class ResourceFieldWrite : public ResourceInProject
{
protected:
    void SetUp() override
    {
        ResourceInProject::SetUp();
        document.setController(&controller);
        night = PLCalendar::createWithProject(&project, QStringLiteral("Night"));
        // Registration is off only while the calendar is added. It has to be on again before any
        // test runs, because the tests expect their edits to land on the undo stack.
        project.setRegisterUndo(false);
        project.addCalendar(night);
        project.setRegisterUndo(true);
        // A resource still flagged null counts as a blank row, and the first edit of it would also
        // turn it into a resource. Clearing the flag here keeps that effect out of the other
        // tests.
        resource->setIsNull(false);
        resource->setEmailAddress(QStringLiteral("anna@example.org"));
        resource->setStandardRate(PLResource::convertRate(40, PLRateFormat::PerHour, &project));
        resource->setOvertimeRate(PLResource::convertRate(55, PLRateFormat::PerHour, &project));
        // Table A's row in effect carries the resource's rates, as after any edit of them.
        resource->updateCostRateTable();
        // A day off on day 2, with start and finish on the same midnight. The type change clears
        // it, and the first test looks for it again at 10 o'clock that day after undoing.
        auto dayOff = PLCalendarException::createWithCalendar(resource->calendar());
        dayOff->setName(QStringLiteral("Away"));
        dayOff->setStart(at(2, 0));
        dayOff->setFinish(at(2, 0));
        resource->calendar()->addException(dayOff);
        bert = addResource(QStringLiteral("Bert"));
        bert->setIsNull(false);
        // These two come last: anything the steps above recorded would otherwise count in
        // canUndo() and recalculated().
        undo()->removeAllActions();
        controller.statuses.clear();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProject(project); }
    // Takes any status the controller received since the last clear as the sign of a
    // recalculation, so the list has to be cleared before the write in question.
    bool recalculated() const { return !controller.statuses.isEmpty(); }

    /// Sets the value with undo and notification; checks that the handler was told the result once.
    bool edit(PLResource& target, const QString& column, const QVariant& value)
    {
        // Both variables are captured by reference. That works because the handler is expected to
        // run before setValue() returns, and the count is checked right after.
        int calls = 0;
        std::optional<bool> outcome;
        const bool result = target.setValue(value, column, true, true, [&](bool applied) {
            ++calls;
            outcome = applied;
        });
        EXPECT_EQ(calls, 1) << qPrintable(column) << ": the handler is called once, before the return";
        // If the handler never ran, outcome is empty and value_or(!result) yields the opposite of
        // result, so the comparison fails instead of passing by chance.
        EXPECT_EQ(outcome.value_or(!result), result) << qPrintable(column);
        return result;
    }

    // The beeps count is not reset between cases; a test compares it with a reading taken just
    // before the edit.
    TestSchedulingMessages messages;
    TestWindowController controller;
    std::shared_ptr<PLCalendar> night;
    std::shared_ptr<PLResource> bert;
};

// int64_t is a different built-in type from one platform to the next; the explicit qlonglong gives
// the variant the same type everywhere.
QVariant integer(int64_t value)
{
    return QVariant::fromValue<qlonglong>(value);
}

} // namespace

// The rows run one after another on the same resource. Each write is undone and redone, so it
// stays in force and the next row starts from it; reordering rows can change what they test.
TEST_F(ResourceFieldWrite, EachColumnStoresItsFieldAndUndoThenRedoRestoresTheWholeState)
{
    struct Case
    {
        const char* column;
        QVariant value;
        QVariant readBack; // invalid: the column reads nothing
        // Whether the write must make the controller receive a status.
        bool recalculates;
    };
    // Builds the expected text by converting the amount to a stored rate and formatting it back in
    // the same unit, so the project's own formatting applies to both sides of the comparison.
    const auto rateText = [this](double amount, PLRateFormat format) {
        return PLResource::rateStringValueWithRate(
            PLResource::convertRate(amount, format, &project), format, PLResourceType::Work, &project);
    };
    const int64_t nightIndex = int64_t(project.indexOfCalendar(night.get()));
    // The calendar row expects a recalculation, and writing the position the resource already has
    // causes none. The second calendar must therefore sit at another position.
    ASSERT_NE(nightIndex, resource->baseCalendarIndex());
    const QVariant nightTags = QVariant::fromValue(PLTagList { PLColor::colorWithColor(QColor(0, 122, 255)) });
    // Order matters for the standard rate: 30.0 is read in the present format, per hour, and only
    // then does 320/d switch the format to per day. EntryNotes follows the notes row, so its empty
    // reading shows that the text Nights is gone. The style is accepted although its column reads
    // nothing.
    const Case cases[] = {
        { "PLResourceName", QStringLiteral("Anna Berg"), QStringLiteral("Anna Berg"), false },
        { "PLResourceCode", QStringLiteral("C-2"), QStringLiteral("C-2"), false },
        { "PLResourceGroup", QStringLiteral("Crew"), QStringLiteral("Crew"), false },
        { "PLResourceEmailAddress", QStringLiteral("a@b.c"), QStringLiteral("a@b.c"), false },
        { "PLResourceInitials", QStringLiteral("AX"), QStringLiteral("AX"), false },
        { "PLResourcePhone", QStringLiteral("123"), QStringLiteral("123"), false },
        { "PLResourceState", QStringLiteral("NRW"), QStringLiteral("NRW"), false },
        { "PLResourceCountry", QStringLiteral("DE"), QStringLiteral("DE"), false },
        { "PLResourceZip", QStringLiteral("50667"), QStringLiteral("50667"), false },
        { "PLResourceCity", QStringLiteral("Köln"), QStringLiteral("Köln"), false },
        { "PLResourceStreet", QStringLiteral("Ring 1"), QStringLiteral("Ring 1"), false },
        { "PLResourceNotes", QStringLiteral("Nights"), QStringLiteral("Nights"), false },
        { "EntryNotes", QStringLiteral("Empty"), QStringLiteral(""), false },
        { "PLResourceAccrueAt", 0, integer(0), true },
        { "PLResourceCostPerUse", 5.0, 5.0, true },
        { "PLResourceMaxUnits", 0.5, 0.5, true },
        { "PLResourceStandardRate", 30.0, rateText(30, PLRateFormat::PerHour), true },
        { "PLResourceStandardRate", QStringLiteral("320/d"), rateText(320, PLRateFormat::PerDay), true },
        { "PLResourceOvertimeRate", 60.0, rateText(60, PLRateFormat::PerHour), true },
        { "PLResourceCalendar", integer(nightIndex), integer(nightIndex), true },
        { "PLResourceTags", nightTags, nightTags, false },
        { "PLResourceStyle", QStringLiteral("any"), QVariant(), false },
        { "PLResourceCustomColumnNumber1", 3.5, 3.5, false },
        { "PLResourceBudget", true, true, false },
        { "PLResourceBudget", false, false, false },
        // Last: a new type clears the e-mail address, the rates and the calendar's day off.
        { "PLResourceType", integer(0), integer(0), true },
        { "PLResourceType", integer(2), integer(2), true },
    };
    for (const Case& c : cases) {
        const QString column = QLatin1String(c.column);
        const QVariantMap before = state();
        // Cleared for each row, since a status left by an earlier row would pass for a
        // recalculation by this one.
        controller.statuses.clear();
        NotificationRecorder recorder(PLResourceDidChange, &document);
        ASSERT_TRUE(edit(*resource, column, c.value)) << c.column;
        EXPECT_EQ(resource->valueForColumn(column), c.readBack) << c.column;
        EXPECT_EQ(recalculated(), c.recalculates) << c.column;
        EXPECT_EQ(recorder.count(), 1) << c.column;
        // The action name is a localized pattern filled with the column's localized name, so the
        // undo menu can tell which field was changed.
        EXPECT_EQ(undo()->undoActionName(),
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResourceValueChange"))
                .arg(project.localizedNameForColumnWithName(column)))
            << c.column;
        const QVariantMap after = state();

        undo()->undo();
        EXPECT_SAME_STATE(before, state()) << c.column;
        // The resource must not stay marked as undoing once undo() has returned.
        EXPECT_FALSE(resource->isUndo());
        // Redo does more than test itself: it puts the value back for the next row and leaves the
        // edit on the undo stack, where the two type changes are needed after the loop.
        undo()->redo();
        EXPECT_SAME_STATE(after, state()) << c.column;
        EXPECT_EQ(resource->valueForColumn(column), c.readBack) << c.column;
    }
    EXPECT_TRUE(resource->emailAddress().isEmpty());
    // Undoing both type changes brings back what the first one cleared.
    undo()->undo();
    // The first undo goes from type 2 back to 0, the second from 0 back to Work.
    undo()->undo();
    EXPECT_EQ(resource->type(), PLResourceType::Work);
    // The address is the one written by the e-mail row of the table, not the one from SetUp(),
    // because only the two type changes have been undone.
    EXPECT_EQ(resource->emailAddress(), QStringLiteral("a@b.c"));
    EXPECT_FALSE(resource->calendar()->isWorkingTime(at(2, 10)));
}

// Covers two kinds of no. A value equal to the present one, or one that matches no choice, is
// turned down silently; a value the field may not take, or a field the resource may not edit, also
// beeps. In both kinds the project, the undo stack, the notifications and the recalculation must
// stay untouched.
TEST_F(ResourceFieldWrite, UnchangedOrExcludedValuesAnswerNoAndLeaveEverythingAsItWas)
{
    struct Case
    {
        const char* name;
        // Brings the new resource into the state the case needs; left empty where the defaults
        // will do.
        std::function<void(PLResource&)> setUp;
        const char* column;
        QVariant value;
        bool beeps;
    };
    auto task = appendTask(project, QStringLiteral("Build"));
    // The same-value rows rely on what a new resource starts with: max units 1.0, accrual 1 and
    // type 1. The rate row relies on the 40 per hour set in the loop. Accrual 7, type 9 and
    // calendar position 42 match nothing and are refused without a beep. BERT differs from the
    // fixture's Bert only in case, which is enough for a clash.
    const Case cases[] = {
        { "same max units", {}, "PLResourceMaxUnits", 1.0, false },
        { "same accrual", {}, "PLResourceAccrueAt", integer(1), false },
        { "accrual out of range", {}, "PLResourceAccrueAt", integer(7), false },
        { "same type", {}, "PLResourceType", integer(1), false },
        { "type out of range", {}, "PLResourceType", integer(9), false },
        { "same name", [](PLResource& r) { r.setName(QStringLiteral("Eve")); }, "PLResourceName", QStringLiteral("Eve"),
            false },
        { "same notes", [](PLResource& r) { r.setNotes(QStringLiteral("x")); }, "PLResourceNotes", QStringLiteral("x"),
            false },
        { "same custom value",
            [](PLResource& r) { r.setCustomColumnValue(2, QStringLiteral("PLResourceCustomColumnNumber1")); },
            "PLResourceCustomColumnNumber1", 2, false },
        { "no calendar at the position", {}, "PLResourceCalendar", integer(42), false },
        { "unknown identifier", {}, "PLResourceNoSuchField", 1, false },
        { "same rate as a number", {}, "PLResourceStandardRate", 40.0, false },
        { "budget with assignments",
            [&](PLResource& r) {
                // A single assignment of 480 minutes is enough to keep the resource from becoming
                // a budget resource.
                assign(*task, r, { .start = at(0, 8), .finish = at(0, 17), .duration = 480, .work = 480 });
            },
            "PLResourceBudget", true, false },
        { "budget resource's cost per use", [](PLResource& r) { r.setBudget(true); }, "PLResourceCostPerUse", 3.0,
            true },
        { "budget resource's rate", [](PLResource& r) { r.setBudget(true); }, "PLResourceStandardRate", 3.0, true },
        { "cost resource's max units", [](PLResource& r) { r.setType(PLResourceType::Cost); }, "PLResourceMaxUnits",
            0.5, true },
        { "material resource's calendar", [](PLResource& r) { r.setType(PLResourceType::Material); },
            "PLResourceCalendar", integer(1), true },
        { "work resource's material label", {}, "PLResourceMaterialLabel", QStringLiteral("kg"), true },
        { "work, never editable", {}, "PLResourceWork", QStringLiteral("3d"), true },
        { "an empty name", {}, "PLResourceName", QStringLiteral(""), true },
        { "another resource's name", {}, "PLResourceName", QStringLiteral("BERT"), true },
    };
    int number = 0;
    for (const Case& c : cases) {
        // Each case gets its own resource, so no set-up leaks into the next one. The running
        // number keeps the names distinct.
        auto target = addResource(QStringLiteral("Case %1").arg(++number));
        target->setIsNull(false);
        target->setStandardRate(PLResource::convertRate(40, PLRateFormat::PerHour, &project));
        // Calling an empty std::function throws, hence the check.
        if (c.setUp)
            c.setUp(*target);
        // Cleared after the case's set-up, so that canUndo() and recalculated() speak only of the
        // edit below.
        undo()->removeAllActions();
        controller.statuses.clear();
        const QVariantMap before = state();
        const int beeps = messages.beeps;
        NotificationRecorder recorder(PLResourceDidChange, &document);
        EXPECT_FALSE(edit(*target, QLatin1String(c.column), c.value)) << c.name;
        EXPECT_EQ(messages.beeps - beeps, c.beeps ? 1 : 0) << c.name;
        EXPECT_SAME_STATE(before, state());
        EXPECT_FALSE(undo()->canUndo()) << c.name;
        EXPECT_EQ(recorder.count(), 0) << c.name;
        EXPECT_FALSE(recalculated()) << c.name;
    }
}

// Each value is checked twice: for one resource through the member function, and for several
// through the static one, which knows only the project.
TEST_F(ResourceFieldWrite, ValidationRefusesWithTheTablesMessages)
{
    struct Case
    {
        const char* column;
        QVariant value;
        const char* message; // null: valid
        // The refusal holds for the member function only. The static check is given no resource to
        // compare a name with, so it accepts bERT and leaves no message.
        bool onlyForOneResource = false;
    };
    // Max units are tested on both sides of their limit: -0.01 is refused and 0.0 is accepted.
    const Case cases[] = {
        { "PLResourceName", QVariant(), "ValueNotEmpty" },
        { "PLResourceName", QStringLiteral(""), "ValueNotEmpty" },
        { "PLResourceName", QStringLiteral(" Cleo"), "ResourceNameStartsOrEndsWithWhitespace" },
        { "PLResourceName", QStringLiteral("Cleo "), "ResourceNameStartsOrEndsWithWhitespace" },
        { "PLResourceName", QStringLiteral("Cleo (night)"), "ResourceContainsBrackets" },
        { "PLResourceName", QStringLiteral("bERT"), "ResourceNameAlreadyExists", true },
        { "PLResourceName", QStringLiteral("ANNA"), nullptr }, // its own name in another case
        { "PLResourceName", QStringLiteral("Cleo"), nullptr },
        { "PLResourceAccrueAt", QVariant(), "ValueNotEmpty" },
        { "PLResourceAccrueAt", PLNull::variant(), "ValueNotEmpty" },
        { "PLResourceMaxUnits", QVariant(), "ValueNotEmpty" },
        { "PLResourceMaxUnits", -0.01, "ValueGreaterOrEqualThanZero" },
        { "PLResourceMaxUnits", 0.0, nullptr },
        { "PLResourceCostPerUse", QVariant(), "ValueNotEmpty" },
        { "PLResourceOvertimeRate", QVariant(), "ValueNotEmpty" },
        { "PLResourceStandardRate", QVariant(), "ValueNotEmpty" },
        { "PLResourceStandardRate", QStringLiteral("12/h"), nullptr },
        { "PLResourceCode", QVariant(), nullptr },
    };
    for (const Case& c : cases) {
        const QString column = QLatin1String(c.column);
        const QString expected = c.message ? errorText(c.message) : QString();
        // The text stale shows that the check writes the message each time: a valid value must
        // empty it, not leave it as it was.
        QString message = QStringLiteral("stale");
        EXPECT_EQ(resource->isValidValue(c.value, column, &message), !c.message) << c.column;
        EXPECT_EQ(message, expected) << c.column;
        message = QStringLiteral("stale");
        const bool several = PLResource::isValidValue(c.value, column, &message, &project);
        EXPECT_EQ(several, !c.message || c.onlyForOneResource) << c.column;
        EXPECT_EQ(message, c.onlyForOneResource ? QString() : expected) << c.column;
    }
    // A field the resource may not edit is refused without a message.
    QString message = QStringLiteral("stale");
    EXPECT_FALSE(resource->isValidValue(QStringLiteral("5d"), QStringLiteral("PLResourceWork"), &message));
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(ResourceFieldWrite, EditabilityFollowsTypeBudgetAndAssignments)
{
    struct Case
    {
        const char* column;
        // The last flag stands for a work resource with the budget flag on; material and cost
        // resources are tested without it.
        bool work, material, cost, budgetWork;
    };
    const Case cases[] = {
        { "PLResourceCalendar", true, false, false, true },
        { "PLResourceMaxUnits", true, false, false, false },
        { "PLResourceOvertimeRate", true, false, false, false },
        { "PLResourceMaterialLabel", false, true, false, false },
        { "PLResourceCostPerUse", true, true, false, false },
        { "PLResourceStandardRate", true, true, false, false },
        { "PLResourceWork", false, false, false, false },
        { "PLResourcePercentWorkComplete", false, false, false, false },
        { "PLResourceCostBudget", false, false, false, false },
        { "PLResourceRemainingOvertimeWork", false, false, false, false },
        { "PLResourceName", true, true, true, true },
        { "PLResourceType", true, true, true, true },
        { "PLResourceCustomColumnText1", true, true, true, true },
    };
    for (const Case& c : cases) {
        const QString column = QLatin1String(c.column);
        // The previous row ended with the budget flag on, so it is taken off before the type is
        // changed. Otherwise the three plain types would be tested as budget resources.
        resource->setBudget(false);
        resource->setType(PLResourceType::Work);
        EXPECT_EQ(resource->isFieldEditable(column), c.work) << c.column;
        resource->setType(PLResourceType::Material);
        EXPECT_EQ(resource->isFieldEditable(column), c.material) << c.column;
        resource->setType(PLResourceType::Cost);
        EXPECT_EQ(resource->isFieldEditable(column), c.cost) << c.column;
        resource->setType(PLResourceType::Work);
        resource->setBudget(true);
        EXPECT_EQ(resource->isFieldEditable(column), c.budgetWork) << c.column;
    }
    resource->setBudget(false);
    auto task = appendTask(project, QStringLiteral("Build"));
    assign(*task, *resource, { .start = at(0, 8), .finish = at(0, 17), .duration = 480, .work = 480 });
    // The table shows the type as editable for each kind of resource; one assignment is enough to
    // lock it.
    EXPECT_FALSE(resource->isFieldEditable(QStringLiteral("PLResourceType")));
}

TEST_F(ResourceFieldWrite, ABlankRowBecomesAResourceAndItsUndoMakesItBlankAgain)
{
    // Either column turns the row into a resource, so a name is not required. After the first pass
    // a resource named Cleo remains, which is why the name written after the loop has to be a
    // different one.
    for (const char* column : { "PLResourceName", "PLResourceCode" }) {
        auto blank = addResource(QString());
        blank->setIsNull(true);
        // Emptied after the row is made blank, so the single undo below can only take back the
        // edit.
        undo()->removeAllActions();
        const QVariantMap before = state();
        ASSERT_TRUE(edit(*blank, QLatin1String(column), QStringLiteral("Cleo"))) << column;
        EXPECT_FALSE(blank->storedIsNull()) << column;
        EXPECT_EQ(blank->valueForColumn(QLatin1String(column)), QStringLiteral("Cleo")) << column;
        const QVariantMap after = state();
        undo()->undo();
        EXPECT_TRUE(blank->storedIsNull()) << column;
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_FALSE(blank->storedIsNull()) << column;
        EXPECT_SAME_STATE(after, state());
    }
    // The record of a first name written by hand, with an empty old name, also makes the row blank again.
    auto blank = addResource(QString());
    blank->setIsNull(true);
    ASSERT_TRUE(edit(*blank, QStringLiteral("PLResourceName"), QStringLiteral("Dora")));
    // A hand-made undo record: PLValueKey holds a map from column to old value, the shape
    // undoValuesForColumn() returns, and PLValueIdentifierKey names the column.
    blank->setValueForUndo({ { PLValueKey, QVariantMap { { QStringLiteral("PLResourceName"), QString() } } },
        { PLValueIdentifierKey, QStringLiteral("PLResourceName") } });
    EXPECT_TRUE(blank->storedIsNull());
    EXPECT_TRUE(blank->name().isEmpty());
    // Tags and the style leave a blank row blank.
    auto other = addResource(QString());
    other->setIsNull(true);
    // The edit counts as applied, yet the row has to stay null, unlike after a name or a code.
    ASSERT_TRUE(edit(*other, QStringLiteral("PLResourceTags"),
        QVariant::fromValue(PLTagList { PLColor::colorWithColor(QColor(255, 59, 48)) })));
    ASSERT_TRUE(edit(*other, QStringLiteral("PLResourceStyle"), QStringLiteral("s")));
    EXPECT_TRUE(other->storedIsNull());
}

// An exception to the rule that an unchanged value answers no: the calendar write is reported as
// applied, can be undone and is notified. Only the recalculation is left out.
TEST_F(ResourceFieldWrite, TheCurrentCalendarPositionCountsAsAppliedWithoutRecalculation)
{
    const int64_t current = resource->baseCalendarIndex();
    // The index can be negative when there is no position; writing that back would test something
    // else.
    ASSERT_GE(current, 0);
    NotificationRecorder recorder(PLResourceDidChange, &document);
    EXPECT_TRUE(edit(*resource, QStringLiteral("PLResourceCalendar"), integer(current)));
    EXPECT_TRUE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_FALSE(recalculated());
}

TEST_F(ResourceFieldWrite, ARateTextInAnotherUnitAppliesForItsFormatAlone)
{
    // 40 per hour is 320 per day of 8 hours: the same rate per minute, another unit.
    const double perMinute = resource->standardRate();
    // The example needs a day of 480 minutes: 320 / 480 and 40 / 60 both give about 0.667 per
    // minute. With another day length the rate itself would change, not just its format.
    ASSERT_EQ(project.minutesPerDay(), 480);
    EXPECT_TRUE(edit(*resource, QStringLiteral("PLResourceStandardRate"), QStringLiteral("320/d")));
    EXPECT_DOUBLE_EQ(resource->standardRate(), perMinute);
    EXPECT_EQ(resource->standardRateFormat(), PLRateFormat::PerDay);
    // A number is an amount per unit of the present format.
    EXPECT_TRUE(edit(*resource, QStringLiteral("PLResourceStandardRate"), 400.0));
    // The format is per day by now, so 400 means 400 / 480, about 0.833 per minute, and not 400
    // per hour.
    EXPECT_DOUBLE_EQ(resource->standardRate(), PLResource::convertRate(400, PLRateFormat::PerDay, &project));
    // The first row of cost rate table A has to follow the edit, or the table and the resource
    // would disagree on the rate.
    EXPECT_EQ(resource->costRateTableA().first()->standardRate(), resource->standardRate());
}

TEST_F(ResourceFieldWrite, SwitchesDecideOnUndoAndNotification)
{
    NotificationRecorder recorder(PLResourceDidChange, &document);
    std::optional<bool> handled;
    EXPECT_TRUE(resource->setValue(
        QStringLiteral("Z"), QStringLiteral("PLResourceCode"), false, false, [&](bool applied) { handled = applied; }));
    EXPECT_EQ(handled, std::optional<bool>(true));
    // Both switches are off: the value is stored and the handler hears of it, but there is nothing
    // to undo and nobody is notified.
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);
    // Without a handler and without a project.
    PLResource loose;
    loose.setIsNull(false);
    // Undo and notification are asked for, yet this resource has no project to provide them, and
    // the handler is empty. The value must be stored all the same.
    EXPECT_TRUE(loose.setValue(QStringLiteral("K"), QStringLiteral("PLResourceCode"), true, true, {}));
    EXPECT_EQ(loose.code(), QStringLiteral("K"));
}

TEST_F(ResourceFieldWrite, RowHeightEntryStoresTheHeightOnlyWithTheValueAndUndoesBoth)
{
    const QString table = QStringLiteral("ResourceTableEntryColumns");
    const QString view = QStringLiteral("PLResourceView");
    // The starting height is set with both switches off, so it is part of the first snapshot and
    // not a step that undo could take back.
    resource->setRowHeight(20, table, view, false, false);
    const QVariantMap before = state();
    NotificationRecorder recorder(PLResourceDidChange, &document);

    resource->setValueRowHeight(
        QStringLiteral("Long\nnotes"), 34, QStringLiteral("PLResourceNotes"), table, view, true, true);
    EXPECT_EQ(resource->notes(), QStringLiteral("Long\nnotes"));
    EXPECT_EQ(resource->rowHeightForTable(table, view), 34);
    // Value and height change together but are announced once.
    EXPECT_EQ(recorder.count(), 1);
    const QVariantMap after = state();

    // One undo takes back both, so the notes and the height have to be recorded as a single step.
    undo()->undo();
    EXPECT_EQ(resource->rowHeightForTable(table, view), 20);
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_EQ(resource->rowHeightForTable(table, view), 34);
    EXPECT_SAME_STATE(after, state());

    // A value that changes nothing leaves the height alone.
    resource->setValueRowHeight(
        QStringLiteral("Long\nnotes"), 50, QStringLiteral("PLResourceNotes"), table, view, true, true);
    // The notes are the same as before, so the new height of 50 is dropped together with the
    // value.
    EXPECT_EQ(resource->rowHeightForTable(table, view), 34);
}

TEST_F(ResourceFieldWrite, UndoValuesHoldTheValueOrTheNullObject)
{
    const QVariantMap code = resource->undoValuesForColumn(QStringLiteral("PLResourceCode")).toMap();
    ASSERT_EQ(code.size(), 1);
    // The code was never set. Its entry is present all the same and holds the null object, so the
    // record can say that there was no value.
    EXPECT_TRUE(PLNull::isNull(code.value(QStringLiteral("PLResourceCode"))));
    EXPECT_TRUE(edit(*resource, QStringLiteral("PLResourceCode"), QStringLiteral("K")));
    undo()->undo();
    // isNull() is stricter than isEmpty(): undo has to bring back a null string, not an empty one.
    EXPECT_TRUE(resource->code().isNull());
    EXPECT_EQ(resource->undoValuesForColumn(QStringLiteral("PLResourceMaxUnits")).toMap(),
        (QVariantMap { { QStringLiteral("PLResourceMaxUnits"), 1.0 } }));
}
