/*
 * Drives the assignment page of the inspector and the assignment popover through their widgets,
 * then checks the model, the undo stack and what the widgets show. The fixture gives task T1 five
 * assignments of different resource kinds and puts them into the rows of a test window. selectRows
 * changes the selection, posts the notification and returns the page that results. Edits are made
 * by setting a widget, calling its handler directly and settling the event loop before the model
 * is checked.
 */
#include "InspectorUiTestSupport.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "inspectors/ui/PLAssignmentInspectorController.h"
#include "inspectors/ui/PLAssignmentPropsViewController.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLLocalizedString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

/// The entry page over rows of assignments of task T1: Anna and Bert (work), Brick (material), Fee (cost)
/// and Fund (a budget work resource); Carl is a free work resource.
class AssignmentInspector : public InspectorUiFixture
{
public:
    void SetUp() override
    {
        showInspector(1);
        for (const auto& [name, type] : { std::pair { "Anna", PLResourceType::Work }, { "Bert", PLResourceType::Work },
                 { "Brick", PLResourceType::Material }, { "Fee", PLResourceType::Cost },
                 { "Fund", PLResourceType::Work }, { "Carl", PLResourceType::Work } }) {
            auto resource = appendResource(project, QString::fromLatin1(name), type);
            resource->setIsNull(false);
            resources.append(resource);
        }
        resources.at(4)->setBudget(true);
        // Row, assignment and resource share one index from 0 to 4. Carl, at index 5, gets no
        // assignment and so stays free for T1.
        for (int i = 0; i < 5; ++i) {
            auto assignment = PLAssignment::assignmentWithProject(&project, task(1), resources.at(i).get(), 1.0);
            project.addAssignment(assignment);
            assignments.append(assignment);
            // The window keeps raw pointers; the assignments list owns the objects for the length
            // of the test.
            window.rows.append(assignment.get());
        }
        settleProject(project);
        // Setting up must not count as a step, since the tests compare the number of undo groups.
        undo()->removeAllActions();
    }
    void TearDown() override
    {
        // Both popovers belong to shared objects that outlive the test, so they are closed before
        // the base class takes down the window.
        PLAssignmentPropsViewController::sharedController()->hidePopover();
        PLErrorPopover::sharedPopover()->closePopover();
        InspectorUiFixture::TearDown();
    }
    PLAssignmentInspectorController* selectRows(std::initializer_list<uint64_t> rows)
    {
        window.selection.clear();
        for (uint64_t row : rows)
            window.selection.add(row);
        // Changing the selection object alone tells nobody; the page follows the notification, and
        // settle lets that finish.
        document.postNotification(PLTableSelectionDidChanged);
        settle();
        // Gives null when the entry page shows another kind of inspector, which is why the first
        // tests assert the pointer.
        return dynamic_cast<PLAssignmentInspectorController*>(entryPage()->currentInspectorController());
    }
    PLAssignment* assignment(int row) { return assignments.at(row).get(); }
    static QStringList itemsOf(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // These lists hold shared ownership, so the raw pointers used by the window and the tests stay
    // valid.
    QList<std::shared_ptr<PLResource>> resources;
    QList<std::shared_ptr<PLAssignment>> assignments;
};

} // namespace

TEST_F(AssignmentInspector, TheEntryPageHostsTheAssignmentPageAndEnablesByResourceKind)
{
    struct Case
    {
        const char* what;
        uint64_t row;
        bool units, overtime, cost, contour, dates;
    };
    // Some columns cover more than one control: units also stands for the work stepper, contour
    // for the cost rate table and dates for the progress field. The budget row switches all of
    // them off, while the resource box and the notes button stay on in each case.
    const Case cases[] = {
        { "work", 0, true, true, false, true, true },
        { "material", 2, true, false, false, true, true },
        { "cost", 3, false, false, true, false, true },
        { "budget", 4, false, false, false, false, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        PLAssignmentInspectorController* page = selectRows({ test.row });
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentAssignment(), assignment(int(test.row)));
        EXPECT_EQ(page->unitsField()->isEnabled(), test.units);
        EXPECT_EQ(page->workStepper()->isEnabled(), test.units);
        EXPECT_EQ(page->overtimeField()->isEnabled(), test.overtime);
        EXPECT_EQ(page->costField()->isEnabled(), test.cost);
        EXPECT_EQ(page->contourPopup()->isEnabled(), test.contour);
        EXPECT_EQ(page->costRateTablePopup()->isEnabled(), test.contour);
        EXPECT_EQ(page->startPicker()->isEnabled(), test.dates);
        EXPECT_EQ(page->percentField()->isEnabled(), test.dates);
        EXPECT_TRUE(page->resourceBox()->isEnabled());
        EXPECT_TRUE(page->notesButton()->isEnabled());
    }
    // A work assignment offers the free work resources and its own, never a budget one.
    ASSERT_TRUE(
        resources.at(0)->setValue(QStringLiteral("50/h"), QStringLiteral("PLResourceStandardRate"), false, false, {}));
    settleProject(project);
    // A cost of 0 would make the comparison of the cost text below say little, so the rate has to
    // have taken effect first.
    ASSERT_GT(assignment(0)->cost(), 0);
    // Selects the row again so that the page is filled after the change of rate.
    PLAssignmentInspectorController* page = selectRows({ 0 });
    // Bert is a work resource too but is already assigned to T1, so he is not offered. Fund is
    // left out as a budget resource.
    EXPECT_EQ(itemsOf(page->resourceBox()), (QStringList { "Anna", "Carl" }));
    EXPECT_EQ(page->resourceBox()->currentText(), QStringLiteral("Anna"));
    // Its cost shows as in the sheet, though only a cost resource's cost is typed.
    EXPECT_EQ(page->costField()->text(), project.sharedCurrencyFormatter().stringFromNumber(assignment(0)->cost()));
}

TEST_F(AssignmentInspector, MixedContoursWriteNothingUntilARealItemIsChosen)
{
    // Gives Anna another contour than Bert, whose assignment keeps the first one, so the selection
    // is mixed.
    assignment(0)->setWorkContour(PLWorkContour(3));
    PLAssignmentInspectorController* page = selectRows({ 0, 1 });
    ASSERT_NE(page, nullptr);
    QComboBox* contour = page->contourPopup();
    // Eight contours plus the item for differing values, which takes row 0 and moves the others
    // down by one.
    ASSERT_EQ(contour->count(), 9);
    EXPECT_EQ(
        contour->itemText(0), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple")));
    EXPECT_FALSE(page->resourceBox()->isEnabled());
    EXPECT_EQ(page->completeBox()->checkState(), Qt::Unchecked);

    // QComboBox does not emit activated for an index set in code, so the handler is called by
    // hand.
    contour->setCurrentIndex(0);
    page->onWorkContourChanged();
    settle();
    EXPECT_FALSE(undo()->canUndo());
    // Row 2 minus the mixed item is contour 1, and both assignments have to receive it in a single
    // undo group.
    contour->setCurrentIndex(2);
    page->onWorkContourChanged();
    settle();
    EXPECT_EQ(assignment(0)->workContour(), PLWorkContour(1));
    EXPECT_EQ(assignment(1)->workContour(), PLWorkContour(1));
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    undo()->undo();
    EXPECT_EQ(assignment(0)->workContour(), PLWorkContour(3));
}

TEST_F(AssignmentInspector, ACustomContourShowsANinthItemOnlyWhileSelected)
{
    // Contour 8 lies one past the eight regular ones, numbered 0 to 7, so the ninth item here is
    // the custom contour and not the one for mixed values.
    assignment(0)->setWorkContour(PLWorkContour(8));
    PLAssignmentInspectorController* page = selectRows({ 0 });
    ASSERT_EQ(page->contourPopup()->count(), 9);
    EXPECT_EQ(page->contourPopup()->currentIndex(), 8);
    // The extra item has to go once an assignment with a regular contour is selected, or it could
    // be picked there.
    page = selectRows({ 1 });
    EXPECT_EQ(page->contourPopup()->count(), 8);
    EXPECT_EQ(page->contourPopup()->currentIndex(), 0);
}

TEST_F(AssignmentInspector, CheckingCompleteWritesFullProgressToEverySelectedAssignment)
{
    // Two rows are selected, so one tick has to write both assignments and still form one undo
    // group.
    PLAssignmentInspectorController* page = selectRows({ 0, 1 });
    page->completeBox()->setCheckState(Qt::Checked);
    page->onCompleteChanged();
    settle();
    EXPECT_EQ(assignment(0)->percentWorkComplete(), 100);
    EXPECT_EQ(assignment(1)->percentWorkComplete(), 100);
    EXPECT_EQ(undo()->undoGroupCount(), 1);
}

TEST_F(AssignmentInspector, ThePopoverKeepsTheNameInAnotherCaseAndPutsARefusedOneBack)
{
    PLAssignmentPropsViewController* props = PLAssignmentPropsViewController::sharedController();
    // Without animation, the visibility check at the end does not depend on timing.
    props->popover()->setAnimates(false);
    ASSERT_TRUE(
        resources.at(0)->setValue(QStringLiteral("50/h"), QStringLiteral("PLResourceStandardRate"), false, false, {}));
    settleProject(project);
    ASSERT_GT(assignment(0)->cost(), 0);
    ASSERT_TRUE(props->showRelativeToRect(QRectF(10, 10, 40, 20), container, assignment(0)));
    EXPECT_EQ(props->costField()->text(), project.sharedCurrencyFormatter().stringFromNumber(assignment(0)->cost()));
    QComboBox* box = props->resourceBox();
    EXPECT_EQ(box->currentText(), QStringLiteral("Anna"));
    EXPECT_EQ(itemsOf(box), (QStringList { "Anna", "Carl" }));
    EXPECT_TRUE(props->overtimeField()->isEnabled());
    EXPECT_FALSE(props->costField()->isEnabled());

    // The text differs from the current name only in case, so it counts as no change: no undo
    // step, and the resource is not renamed. The check also needs the rate written above to have
    // left no undo action.
    box->setEditText(QStringLiteral("ANNA"));
    props->onResourceChange();
    settle();
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(resources.at(0)->name(), QStringLiteral("Anna"));

    // The name matches no resource. The old text has to be back as soon as the handler returns, so
    // there is no settle before the check.
    box->setEditText(QStringLiteral("Nobody"));
    props->onResourceChange();
    EXPECT_EQ(box->currentText(), QStringLiteral("Anna"));
    EXPECT_EQ(assignment(0)->resource(), resources.at(0).get());

    // Matching ignores case here too, but Carl is another resource, so this time the edit is
    // recorded for undo.
    box->setEditText(QStringLiteral("carl"));
    props->onResourceChange();
    settle();
    EXPECT_TRUE(undo()->canUndo());

    // A cost assignment: only its cost is editable among the values.
    ASSERT_TRUE(props->showRelativeToRect(QRectF(10, 10, 40, 20), container, assignment(3)));
    // Showing the popover for another assignment has to refill it: the cost field, locked for
    // Anna, opens, and the units field closes.
    EXPECT_TRUE(props->costField()->isEnabled());
    EXPECT_FALSE(props->unitsField()->isEnabled());
    EXPECT_FALSE(props->contourPopup()->isEnabled());
    // An index of -1 means that the combo box has no selection, so no table is shown for a cost
    // assignment.
    EXPECT_EQ(props->costRateTablePopup()->currentIndex(), -1);

    // The scheduling question closes it.
    document.postNotification(SchedulingMessageWillShow);
    settle();
    EXPECT_FALSE(props->popoverVisible());
}
