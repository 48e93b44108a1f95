/*
 * Drives the shared resource popover over three resources of a test project and checks both
 * directions: what its controls show for each kind of resource, and what an edit does to the
 * resource and the undo stack. A test shows the popover for one resource by index, types or
 * clicks, lets pending events settle where needed, then reads the model and the controls. The
 * popover and the error popover are single shared objects that outlive a test, so each test has to
 * leave them closed.
 */
#include "InspectorUiTestSupport.h"
#include "controls/ui/PLErrorPopover.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "inspectors/ui/PLResourcePropsViewController.h"
#include "model/assignments/PLAssignment.h"
#include "platform/PLLocalizedString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

/// The resource popover over a shown window: Anna (work), Brick (material), Fee (cost).
class ResourceProps : public InspectorUiFixture
{
public:
    // The undo stack is emptied last because the tests ask canUndo() and undo step by step; steps
    // left from building the project would be counted as edits. Animation is off so that isShown()
    // can be checked right after a close.
    void SetUp() override
    {
        showInspector(1);
        // Only the first entry names std::pair: the element type is deduced from it as a pair of
        // const char* and type, and the braced entries after it convert to that.
        for (const auto& [name, type] : { std::pair { "Anna", PLResourceType::Work },
                 { "Brick", PLResourceType::Material }, { "Fee", PLResourceType::Cost } }) {
            auto resource = appendResource(project, QString::fromLatin1(name), type);
            resource->setIsNull(false);
            resources.append(resource);
        }
        undo()->removeAllActions();
        props()->popover()->setAnimates(false);
    }
    // Closes the popovers before the base fixture takes its window down. hidePopover also works
    // with a refused text in a field, so a test may end in that state.
    void TearDown() override
    {
        props()->hidePopover();
        PLErrorPopover::sharedPopover()->closePopover();
        InspectorUiFixture::TearDown();
    }
    static PLResourcePropsViewController* props() { return PLResourcePropsViewController::sharedController(); }
    // Returns the controller's own answer: false means that the popover kept its present resource.
    // The events are settled before returning, so a caller can read the fields at once. Without an
    // anchor the popover hangs on the host window.
    bool show(int index, QWidget* anchor = nullptr)
    {
        QWidget* view = anchor ? anchor : host.get();
        const bool shown = props()->showRelativeToRect(QRectF(0, 0, 20, 20), view, resources.at(index).get());
        settle();
        return shown;
    }
    PLResource* resource(int index) { return resources.at(index).get(); }

    // Keeps the resources alive for the raw pointers handed out by resource(). The order is the
    // index used by the tests: 0 Anna, 1 Brick, 2 Fee; a test may append a further one at 3.
    QList<std::shared_ptr<PLResource>> resources;
};

} // namespace

TEST_F(ResourceProps, EnablingFollowsTheResourcesTypeBudgetAndAssignments)
{
    resources.append(appendResource(project, QStringLiteral("Plan"), PLResourceType::Work));
    resource(3)->setBudget(true);
    // The assignment is what turns Anna's budget box off; the other three resources have none and
    // keep theirs on.
    project.addAssignment(PLAssignment::assignmentWithProject(&project, task(1), resource(0)));
    struct Case
    {
        const char* what;
        int index;
        // label, units, calendar, standard rate, overtime, cost per use, accrual, tables, budget
        std::array<bool, 9> on;
    };
    // Read by position: material enables label, standard rate, cost per use, accrual and budget; a
    // budget work resource keeps only the calendar and the budget box.
    const Case cases[] = {
        { "work with assignments", 0, { false, true, true, true, true, true, true, true, false } },
        { "material", 1, { true, false, false, true, false, true, true, false, true } },
        { "cost", 2, { false, false, false, false, false, false, true, true, true } },
        { "budget work", 3, { false, false, true, false, false, false, false, false, true } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(show(c.index)) << c.what;
        PLResourcePropsViewController* p = props();
        // Must list the controls in the order of Case::on. The arrays are compared whole, so two
        // swapped entries would blame the wrong control.
        const std::array<bool, 9> got { p->materialLabelField()->isEnabled(), p->maxUnitsField()->isEnabled(),
            p->calendarPopup()->isEnabled(), p->standardRateField()->isEnabled(), p->overtimeRateField()->isEnabled(),
            p->costPerUseField()->isEnabled(), p->accrualPopup()->isEnabled(), p->costRateTableButton()->isEnabled(),
            p->budgetBox()->isEnabled() };
        EXPECT_EQ(got, c.on) << c.what;
        EXPECT_FALSE(p->overallocatedBox()->isEnabled()) << c.what;
        EXPECT_EQ(p->typeField()->text(), resource(c.index)->localizedResourceTypeString()) << c.what;
    }
    ASSERT_TRUE(show(2));
    // Values that do not apply to a type are left blank, not shown as zero: a cost resource has no
    // rate, units or work, a material one has work but no overtime.
    EXPECT_TRUE(props()->standardRateField()->text().isEmpty());
    EXPECT_TRUE(props()->unitsField()->text().isEmpty());
    EXPECT_TRUE(props()->workField()->text().isEmpty());
    ASSERT_TRUE(show(1));
    EXPECT_TRUE(props()->overtimeWorkField()->text().isEmpty());
    EXPECT_FALSE(props()->workField()->text().isEmpty());
}

TEST_F(ResourceProps, EditsGoStraightToTheResourceWithTheirOwnUndoStep)
{
    ASSERT_TRUE(show(0));
    // Through the fields without typing: nothing is written.
    props()->nameField()->setFocus();
    props()->standardRateField()->setFocus();
    props()->nameField()->setFocus();
    EXPECT_FALSE(undo()->canUndo());
    typeInto(props()->nameField(), QStringLiteral("Annabel"));
    EXPECT_EQ(resource(0)->name(), QStringLiteral("Annabel"));
    props()->maxUnitsStepper()->stepUp();
    // One step is 10 percent, from 1.0 to 1.1. The resource is checked before settle(), so the
    // write has to happen within the step itself.
    EXPECT_DOUBLE_EQ(resource(0)->maxUnits(), 1.1);
    settle();
    // The popover follows the resource.
    EXPECT_EQ(props()->maxUnitsField()->text(), PLNumberFormatter::percentFormatter().stringFromNumber(1.1));
    // The steps come back in reverse order, the units first and then the name, which shows that
    // the two edits were not merged.
    undo()->undo();
    EXPECT_DOUBLE_EQ(resource(0)->maxUnits(), 1.0);
    undo()->undo();
    EXPECT_EQ(resource(0)->name(), QStringLiteral("Anna"));
}

TEST_F(ResourceProps, ARefusedTextKeepsThePopoverAndItsResource)
{
    ASSERT_TRUE(show(0));
    typeInto(props()->nameField(), QStringLiteral("(Anna)"));
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ResourceContainsBrackets")));
    props()->nameField()->setFocus();
    // Another resource in the same window, and one in another window: the popover stays with Anna.
    EXPECT_FALSE(show(1));
    EXPECT_EQ(props()->currentResource(), resource(0));
    // A second top-level window, to show that the refusal does not depend on the anchor's window.
    QWidget other;
    other.resize(200, 200);
    other.show();
    EXPECT_FALSE(show(1, &other));
    EXPECT_EQ(props()->currentResource(), resource(0));
    // Done is refused too while the bracketed name stands, and that name never reaches the
    // resource.
    props()->doneButton()->click();
    EXPECT_TRUE(props()->popover()->isShown());
    EXPECT_EQ(resource(0)->name(), QStringLiteral("Anna"));

    // A valid text lets Done close it.
    typeInto(props()->nameField(), QStringLiteral("Ann"));
    props()->doneButton()->click();
    settle();
    EXPECT_FALSE(props()->popover()->isShown());
    EXPECT_FALSE(props()->currentResource());
}

TEST_F(ResourceProps, ASchedulingQuestionClosesThePopover)
{
    // Even a refused text does not keep the popover over the question's sheet, nor from hidePopover.
    ASSERT_TRUE(show(1));
    ASSERT_TRUE(props()->popoverVisible());
    typeInto(props()->nameField(), QStringLiteral("(x)"));
    document.postNotification(SchedulingMessageWillShow);
    settle();
    EXPECT_FALSE(props()->popover()->isShown());
    // The refused text is dropped on closing: the resource keeps its old name.
    EXPECT_EQ(resource(1)->name(), QStringLiteral("Brick"));
    // A second showing for another resource works as the first.
    ASSERT_TRUE(show(2));
    EXPECT_EQ(props()->currentResource(), resource(2));
    typeInto(props()->nameField(), QStringLiteral("(y)"));
    props()->hidePopover();
    settle();
    EXPECT_FALSE(props()->popover()->isShown());
    EXPECT_EQ(resource(2)->name(), QStringLiteral("Fee"));
}

TEST_F(ResourceProps, TheStylePopupsEditItemClearsTheResourcesStyle)
{
    ASSERT_TRUE(show(0));
    QComboBox* styles = props()->entryStylePopup();
    // With an empty popup the last index below would be -1, so the test is skipped instead of
    // failing.
    if (!styles->isEnabled() || styles->count() == 0)
        GTEST_SKIP() << "the current view has no styles";
    // Gives the resource a style first; otherwise the empty name checked at the end would prove
    // nothing.
    resource(0)->setCustomStyleName(QStringLiteral("PLResourceTypeWork"), project.currentViewName(), false, false);
    const int edit = styles->count() - 1;
    // The edit item is the last one and is recognised by the tag -2. Choosing it here clears the
    // style and sends no command to the window.
    ASSERT_EQ(styles->itemData(edit, Qt::UserRole + 1).toInt(), -2);
    styles->setCurrentIndex(edit);
    props()->onEntryStyleChanged();
    EXPECT_TRUE(resource(0)->customStyleNameForView(project.currentViewName()).isEmpty());
    EXPECT_TRUE(window.commands.isEmpty());
}
