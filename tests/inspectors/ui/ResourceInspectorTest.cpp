/*
 * Checks the inspector's page for resources: which controls a selection enables, how edits reach
 * one or several resources, and what undo does to the page. The fixture adds four resources of
 * known types and lists them as rows of the window; a test selects rows, lets the page follow the
 * selection notification and then works on the page it gets back. Text is typed as a user would,
 * while popups are set and their handlers called directly. The checks read the resources, the undo
 * stack, the shared error popover and the notifications sent.
 */
#include "InspectorUiTestSupport.h"
#include "controls/ui/PLErrorPopover.h"
#include "foundation/PLCalendar.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "inspectors/ui/PLResourceInspectorController.h"
#include "model/assignments/PLAssignment.h"
#include "platform/PLLocalizedString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

/// The entry page over rows of resources: Anna and Bert (work), Brick (material), Fee (cost).
class ResourceInspector : public InspectorUiFixture
{
public:
    void SetUp() override
    {
        showInspector(1);
        project.setCurrencySymbol(QStringLiteral("$"));
        for (const auto& [name, type] : { std::pair { "Anna", PLResourceType::Work }, { "Bert", PLResourceType::Work },
                 { "Brick", PLResourceType::Material }, { "Fee", PLResourceType::Cost } }) {
            auto resource = appendResource(project, QString::fromLatin1(name), type);
            resource->setIsNull(false);
            resources.append(resource);
            // The window's rows take plain pointers, while the list above keeps shared ones and so
            // keeps the resources alive. Both use the same order, so row 2 is Brick.
            window.rows.append(resource.get());
        }
        // Drops the steps that the set-up may have registered, so the tests can count from an
        // empty stack.
        undo()->removeAllActions();
    }
    void TearDown() override
    {
        // The popover is shared between tests and may still show for a field of the window that
        // the base teardown destroys, so it is closed first.
        PLErrorPopover::sharedPopover()->closePopover();
        InspectorUiFixture::TearDown();
    }
    PLResource* resource(int row) { return resources.at(row).get(); }
    // Replaces the selection, announces it and lets the event loop run, because the page follows
    // the notification. The result is null if the entry page then shows no resource page; a test
    // takes the new pointer after each selection.
    PLResourceInspectorController* selectRows(std::initializer_list<uint64_t> rows)
    {
        window.selection.clear();
        for (uint64_t row : rows)
            window.selection.add(row);
        document.postNotification(PLTableSelectionDidChanged);
        settle();
        return dynamic_cast<PLResourceInspectorController*>(entryPage()->currentInspectorController());
    }
    void assign(PLResource& to) { project.addAssignment(PLAssignment::assignmentWithProject(&project, task(1), &to)); }
    static QString text(const char* table, const char* key)
    {
        return PLLocalizedString(QString::fromLatin1(table), QString::fromLatin1(key));
    }

    QList<std::shared_ptr<PLResource>> resources;
};

/// Which controls are enabled, in a fixed order for comparisons.
std::array<bool, 10> enabledControls(PLResourceInspectorController* page)
{
    // The order must match the columns of the table in the first test, since the arrays are
    // compared place by place; contact field 2 is the e-mail.
    return { page->typePopup()->isEnabled(), page->budgetBox()->isEnabled(), page->materialLabelField()->isEnabled(),
        page->maxUnitsField()->isEnabled(), page->calendarPopup()->isEnabled(), page->standardRateField()->isEnabled(),
        page->overtimeRateField()->isEnabled(), page->costPerUseField()->isEnabled(),
        page->costRateTableButton()->isEnabled(), page->contactFields().at(2)->isEnabled() };
}

} // namespace

// Goes through the kinds of selection and compares ten controls at once, then looks at how a mixed
// selection is displayed.
TEST_F(ResourceInspector, TheEntryPageHostsTheResourcePageAndEnablesByType)
{
    resource(1)->setBudget(true);
    // The assignment is what locks Anna's type and budget box: the unassigned resources below have
    // both enabled.
    assign(*resource(0));
    struct Case
    {
        const char* what;
        std::initializer_list<uint64_t> rows;
        // type, budget, material label, units, calendar, standard rate, overtime, cost per use, tables, e-mail
        std::array<bool, 10> on;
    };
    // A mixed selection is not simply what its members have in common: material with cost keeps
    // the material label, which cost alone does not have, but loses the standard rate. Work with
    // budget work keeps the calendar and the e-mail, which both have.
    const Case cases[] = {
        { "work with assignments", { 0 }, { false, false, false, true, true, true, true, true, true, true } },
        { "budget work", { 1 }, { true, true, false, false, true, false, false, false, false, true } },
        { "material", { 2 }, { true, true, true, false, false, true, false, true, true, false } },
        { "cost", { 3 }, { true, true, false, false, false, false, false, false, false, false } },
        { "mixed types", { 2, 3 }, { true, true, true, false, false, false, false, false, false, false } },
        { "mixed budget flags", { 0, 1 }, { false, false, false, false, true, false, false, false, false, true } },
    };
    for (const Case& c : cases) {
        PLResourceInspectorController* page = selectRows(c.rows);
        ASSERT_TRUE(page) << c.what;
        EXPECT_EQ(enabledControls(page), c.on) << c.what;
        // Initials and code stay, the working-time sheet is not there to open.
        EXPECT_TRUE(page->contactFields().at(0)->isEnabled() && page->contactFields().at(1)->isEnabled()) << c.what;
        EXPECT_FALSE(page->workingTimeButton()->isEnabled()) << c.what;
    }
    PLResourceInspectorController* page = selectRows({ 2, 3 });
    // Item 0 stands for differing types and carries -1 in place of a type.
    EXPECT_EQ(page->typePopup()->itemText(0), text("LocalizableStrings", "Multiple"));
    EXPECT_EQ(page->typePopup()->itemData(0, Qt::UserRole + 1).toInt(), -1);
    EXPECT_EQ(page->nameField()->placeholderText(), text("LocalizableStrings", "Multiple"));
    page = selectRows({ 0, 1 });
    // Anna is no budget resource and Bert is one, so the box shows neither on nor off.
    EXPECT_EQ(page->budgetBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(page->costRateTableButton()->text(), text("LocalizableStrings", "Multiple"));
    page = selectRows({ 2 });
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Brick"));
    EXPECT_EQ(page->costRateTableButton()->text(), text("PLInspectorsStrings", "ResourceCostRateTableEdit"));
}

// Several selected resources are written together: one notification names them all, and one undo
// takes the edit back from each.
TEST_F(ResourceInspector, OneEditOfSeveralResourcesIsOneUndoStepAndOneNotification)
{
    PLResourceInspectorController* page = selectRows({ 0, 1, 2 });
    ASSERT_TRUE(page);
    // Created after the selection, so it counts only what the edit itself sends.
    NotificationRecorder recorder(PLResourceDidChange, &document);
    typeInto(page->contactFields().at(1), QStringLiteral("X1"));
    for (int row : { 0, 1, 2 })
        EXPECT_EQ(resource(row)->code(), QStringLiteral("X1")) << row;
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(
        recorder.notifications.first().userInfo.value(QStringLiteral("Resources")).value<PLEntryPtrList>().size(), 3);
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    undo()->undo();
    for (int row : { 0, 1, 2 })
        EXPECT_TRUE(resource(row)->code().isEmpty()) << row;
    undo()->redo();
    EXPECT_EQ(resource(2)->code(), QStringLiteral("X1"));

    // The mixed type item writes nothing; choosing work changes the material resource only.
    undo()->removeAllActions();
    settle();
    page = selectRows({ 2, 3 });
    QComboBox* types = page->typePopup();
    // Index 0 is the item for differing types; choosing it is no choice of a type and must leave
    // the stack empty.
    types->setCurrentIndex(0);
    page->onResourceTypeChanged();
    EXPECT_FALSE(undo()->canUndo());
    types->setCurrentIndex(2);
    page->onResourceTypeChanged();
    // Brick and Fee both end as work, and the change of the two is a single undo step.
    EXPECT_EQ(resource(2)->type(), PLResourceType::Work);
    EXPECT_EQ(resource(3)->type(), PLResourceType::Work);
    EXPECT_EQ(undo()->undoGroupCount(), 1);
}

TEST_F(ResourceInspector, RefusedNamesKeepTheFieldAndWriteNothing)
{
    PLResourceInspectorController* page = selectRows({ 0 });
    ASSERT_TRUE(page);
    // The names break three rules: brackets are not allowed, a name already in use is refused even
    // in other letter case ("bert" against Bert), and a space at the start is refused.
    const struct
    {
        const char* typed;
        const char* message;
    } cases[] = {
        { "Anna (2)", "ResourceContainsBrackets" },
        { "bert", "ResourceNameAlreadyExists" },
        { " Anna", "ResourceNameStartsOrEndsWithWhitespace" },
    };
    for (const auto& c : cases) {
        typeInto(page->nameField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(resource(0)->name(), QStringLiteral("Anna")) << c.typed;
        EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), text("PLErrorStrings", c.message))
            << c.typed;
        // The page stays invalid while the refused text stands in the field; each round's typing
        // replaces that text, and the valid name at the end clears the state.
        EXPECT_FALSE(page->areEntriesValid()) << c.typed;
    }
    EXPECT_FALSE(undo()->canUndo());
    typeInto(page->nameField(), QStringLiteral("Ann"));
    EXPECT_EQ(resource(0)->name(), QStringLiteral("Ann"));
    EXPECT_TRUE(page->areEntriesValid());
}

TEST_F(ResourceInspector, TypingMarksCostPerUseAndTheRateStepper)
{
    // Gives the resource 10 per hour, converted into the form in which rates are stored, so the
    // stepper has a known number to start from.
    resource(0)->setStandardRate(PLResource::convertRate(10, PLRateFormat::PerHour, &project));
    resource(0)->setStandardRateFormat(PLRateFormat::PerHour);
    resource(0)->setCostPerUse(25);
    PLResourceInspectorController* page = selectRows({ 0 });
    ASSERT_TRUE(page);
    // Through the fields without typing: nothing is written.
    for (QLineEdit* field : { page->nameField(), page->standardRateField(), page->costPerUseField() })
        field->setFocus();
    page->nameField()->setFocus();
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(page->didChangeFlags(), 0u);

    // The stepper continues from the number shown, in the resource's unit.
    EXPECT_DOUBLE_EQ(page->standardRateStepper()->value(), 10);
    page->standardRateStepper()->stepUp();
    // One step up turns 10 into 11. The stored rate is converted back to the hourly unit before
    // comparing, and the unit itself must not change.
    EXPECT_DOUBLE_EQ(PLResource::rateValueWithRate(resource(0)->standardRate(), PLRateFormat::PerHour, &project), 11);
    EXPECT_EQ(resource(0)->standardRateFormat(), PLRateFormat::PerHour);

    // An emptied cost per use is a cost of 0, shown as such.
    typeInto(page->costPerUseField(), QString());
    EXPECT_EQ(resource(0)->costPerUse(), 0.0);
    EXPECT_EQ(page->costPerUseField()->text(), project.sharedCurrencyFormatter().stringFromNumber(0));
    // A negative maximum is refused.
    typeInto(page->maxUnitsField(), QStringLiteral("-50%"));
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        text("PLErrorStrings", "ValueGreaterOrEqualThanZero"));
    // The refused -50% leaves the maximum at 1.0.
    EXPECT_EQ(resource(0)->maxUnits(), 1.0);
}

// Positions in the popup and in the project's calendar list differ, so the page must translate the
// chosen item and not write its position.
TEST_F(ResourceInspector, TheCalendarPopupWritesTheCalendarsPlaceInTheWholeList)
{
    // Undo registration is off while the calendars are added, so this preparation leaves no steps
    // behind.
    project.setRegisterUndo(false);
    project.addCalendar(PLCalendar::createWithBaseCalendar(project.projectCalendar(), QStringLiteral("Derived")));
    auto night = PLCalendar::createWithProject(&project, QStringLiteral("Night"));
    project.addCalendar(night);
    project.setRegisterUndo(true);
    PLResourceInspectorController* page = selectRows({ 0 });
    ASSERT_TRUE(page);
    page->updateCalendars();
    page->updateData();
    QComboBox* calendars = page->calendarPopup();
    // The last item stands one place before the calendar's own place in the project's list.
    ASSERT_EQ(calendars->count(), project.calendars().size() - 1);
    calendars->setCurrentIndex(calendars->count() - 1);
    page->onCalendarChanged();
    EXPECT_EQ(resource(0)->baseCalendar(), night);
    // The popup is read again after the events have run, so a refresh caused by the change cannot
    // have put back another calendar.
    settle();
    EXPECT_EQ(calendars->currentText(), QStringLiteral("Night"));
    // Two resources on different calendars show the mixed item.
    page = selectRows({ 0, 1 });
    EXPECT_EQ(page->calendarPopup()->currentText(), text("LocalizableStrings", "Multiple"));
}

// Undoing the creation of a resource must empty the page although its row is still selected, and
// redoing must bring the page back without a new selection.
TEST_F(ResourceInspector, AResourceThatAnUndoTakesOutLeavesThePage)
{
    ASSERT_TRUE(project.createResources(1, PLResourceType::Work, 4));
    // This shared pointer keeps the resource alive while the undo has it out of the project, since
    // the window's row holds a plain pointer to it.
    const std::shared_ptr<PLResource> added = project.resources().last();
    window.rows.append(added.get());
    // Rows 0 to 3 belong to the set-up's resources, so the new one is row 4.
    PLResourceInspectorController* page = selectRows({ 4 });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nameField()->text(), added->name());

    // The sheet keeps the row selected until it reloads; the page must not keep showing what is gone.
    undo()->undo();
    // Confirms that the resource has really left the project, so that the empty page below follows
    // from that.
    ASSERT_EQ(project.indexOfResource(added.get()), PLNotFound);
    settle();
    EXPECT_EQ(entryPage()->currentInspectorController(), nullptr);

    undo()->redo();
    settle();
    // Fetched anew, because the page left the inspector in between and the earlier pointer must
    // not be relied on.
    page = dynamic_cast<PLResourceInspectorController*>(entryPage()->currentInspectorController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nameField()->text(), added->name());
}
