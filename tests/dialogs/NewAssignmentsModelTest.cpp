/*
 * Drives the model behind the dialog that assigns new resources to a task, without any window. A
 * test shapes the task, builds a model on it and gives it the resources that become new rows;
 * typed values then recompute a preview, kept in the dialogValues() of new rows and present
 * assignments. assignResources() hands the preview over to the task, while cancel() drops the
 * rows. Many tests compare the preview with worked numbers or with the task after the hand-over,
 * and use the document's undo stack to check that one Undo restores the earlier state.
 */
#include "dialogs/PLNewAssignmentsModel.h"
#include "model/AssignmentTestSupport.h"
#include "platform/PLUndoManager.h"

#include <QCoreApplication>

#include <cmath>

namespace {

/// The automatically scheduled task Build from Monday 08:00 with no assignments; Anna and Ben are work
/// resources, Wood a material and Travel a cost resource.
class NewAssignmentsModel : public AssignmentInTask
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first: the resources below are added to the project it
        // prepares.
        AssignmentInTask::SetUp();
        ben = addResource(QStringLiteral("Ben"));
        wood = addTypedResource(QStringLiteral("Wood"), PLResourceType::Material);
        travel = addTypedResource(QStringLiteral("Travel"), PLResourceType::Cost);
        rebuildProject(project);
        // Empties the undo stack last, so that a test counts only the steps it causes itself.
        undo()->removeAllActions();
    }
    PLUndoManager* undo() { return document.undoManager(); }
    /// The task's schedule and every assignment's resource and values, one line each.
    QStringList taskState() const
    {
        // Flattens the state into text, so a single comparison covers dates, work, units and
        // options, and a failure shows the line that differs.
        QStringList lines { QStringLiteral("%1 %2 %3 %4 %5 %6")
                                .arg(task->start())
                                .arg(task->finish())
                                .arg(task->duration())
                                .arg(task->work())
                                .arg(int(task->taskType()))
                                .arg(task->effortDriven()) };
        for (const auto& assignment : task->assignments())
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(assignment->resource()->name())
                         .arg(assignment->start())
                         .arg(assignment->finish())
                         .arg(assignment->work())
                         .arg(assignment->units());
        // Counts the assignments of the whole project as well, so one that has left the task but
        // still hangs in the project is noticed.
        lines << QString::number(project.assignments().size());
        return lines;
    }
    /// A task of the days with the work given (minutes), effort driven or not, of fixed units.
    void shapeTask(int64_t days, double work, bool effortDriven)
    {
        // Work is in minutes: 2400 over 5 days is 480 a day, one full-time resource at 100 %.
        setTaskDays(days);
        task->setWork(work);
        task->setEffortDriven(effortDriven);
        task->setTaskType(PLTaskType::FixedUnits);
    }
    // Enters a value through the row's own setValue(), so the model reacts as it does to a typed
    // cell. The fatal assertion leaves only this helper; the calling test goes on after a failure.
    static void type(PLAssignment& row, const char* column, const QVariant& value)
    {
        ASSERT_TRUE(row.setValue(value, QLatin1String(column), true, false, {})) << column;
    }
    QString workText(double minutes) const
    {
        // Formats minutes with the project's own settings, so expected texts match what the rows
        // hold without a fixed unit being written into the tests.
        return PLAssignment::workStringValue(minutes, &project, PLResourceType::Work, QString());
    }

    // Anna is the base fixture's resource member; these three join her in SetUp().
    std::shared_ptr<PLResource> ben;
    std::shared_ptr<PLResource> wood;
    std::shared_ptr<PLResource> travel;
};

} // namespace

TEST_F(NewAssignmentsModel, NewWorkRowsOfATaskWithoutAssignmentsShareOrRepeatItsWork)
{
    struct Case
    {
        const char* what;
        bool effortDriven;
        bool typedFinishOnFirst;
        double firstWork, secondWork;
    };
    // An effort-driven task divides its 2400 minutes, 1200 for each of the two rows. Otherwise
    // each row repeats the full 2400 and the task's preview grows to 4800. In the last case the
    // typed finish lowers only the first row, so the total is 1200 + 2400 = 3600.
    const Case cases[] = {
        { "effort driven", true, false, 1200, 1200 },
        { "not effort driven", false, false, 2400, 2400 },
        { "effort driven, a typed finish", true, true, 1200, 1200 },
        { "not effort driven, a typed finish", false, true, 1200, 2400 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        shapeTask(5, 2400, test.effortDriven);
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList({ resource.get(), ben.get() });
        // A fatal check, because the code below reads rows 0 and 1 by index.
        ASSERT_EQ(model.rows(PLResourceType::Work).size(), 2);
        const auto& first = model.rows(PLResourceType::Work).at(0);
        if (test.typedFinishOnFirst)
            type(*first, "PLAssignmentEditedFinish", nsDateFromDateTime(at(2, 17)));
        EXPECT_DOUBLE_EQ(first->dialogValues().defaultWork, test.firstWork);
        EXPECT_DOUBLE_EQ(model.rows(PLResourceType::Work).at(1)->dialogValues().defaultWork, test.secondWork);
        EXPECT_DOUBLE_EQ(model.taskWork(), test.firstWork + test.secondWork);
        EXPECT_EQ(first->dialogValues().defaultStart, at(0, 8));
        if (test.typedFinishOnFirst) {
            EXPECT_EQ(first->dialogValues().defaultFinish, at(2, 17));
            // at() counts days from the Monday the task starts on, so day 2 at 17:00 closes the
            // third working day: 3 * 480 = 1440 minutes.
            EXPECT_EQ(first->dialogValues().defaultDuration, 3 * 480);
        } else {
            // Fixed units at 100 %: the work takes as many working minutes.
            EXPECT_EQ(first->dialogValues().defaultDuration, PLDuration(test.firstWork));
            EXPECT_DOUBLE_EQ(first->dialogValues().defaultUnits, 1.0);
        }
        // The first table shows the task with its preview values.
        ASSERT_EQ(model.taskRows().size(), 1);
        EXPECT_EQ(task->editedValues().work, PLTask::workStringValue(model.taskWork(), &project));
    }
}

TEST_F(NewAssignmentsModel, AnEffortDrivenTaskSharesTheRemainingWorkOfItsAssignmentsWithANewRow)
{
    // One person needs two full days for 960 minutes. Shared with Ben it is 480 each, so both are
    // done by Monday 17:00.
    shapeTask(2, 960, true);
    const auto anna = assignInProject(*resource, 1.0);
    // Settles the schedule before Anna's work and finish are read as the starting point for the
    // preview.
    settleProject(project);
    ASSERT_DOUBLE_EQ(anna->work(), 960);
    const PLDateTime annaFinish = anna->finish();

    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({ ben.get() });
    // The task and Anna's present assignment; Ben's new row is kept in the list of work rows.
    ASSERT_EQ(model.taskRows().size(), 2);
    const auto& row = model.rows(PLResourceType::Work).at(0);
    // The preview of a present assignment sits in its new... values, beside the real work and
    // finish that the hand-over changes later.
    EXPECT_DOUBLE_EQ(anna->dialogValues().newWork, 480);
    EXPECT_LT(anna->dialogValues().newFinish, annaFinish);
    EXPECT_EQ(anna->dialogValues().newFinish, at(0, 17));
    EXPECT_EQ(anna->dialogValues().editedWork, workText(480));
    EXPECT_DOUBLE_EQ(row->dialogValues().defaultWork, 480);
    EXPECT_DOUBLE_EQ(row->dialogValues().defaultUnits, 1.0);
    EXPECT_EQ(row->dialogValues().defaultFinish, anna->dialogValues().newFinish);
    EXPECT_DOUBLE_EQ(model.taskWork(), 960);

    // The hand-over: one undo step, and Undo brings back the task as it was.
    const QStringList before = taskState();
    ASSERT_TRUE(model.assignResources());
    // Lets queued events run before the undo groups are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    ASSERT_EQ(task->assignments().size(), 2);
    EXPECT_DOUBLE_EQ(anna->work(), 480);
    EXPECT_DOUBLE_EQ(ben->assignments().first()->work(), 480);
    EXPECT_EQ(task->finish(), at(0, 17));
    undo()->undo();
    EXPECT_EQ(taskState(), before);
    EXPECT_TRUE(ben->assignments().isEmpty());
}

TEST_F(NewAssignmentsModel, ANewRowGetsNoWorkWhenEveryAssignmentIsComplete)
{
    shapeTask(1, 480, true);
    const auto anna = assignInProject(*resource, 1.0);
    settleProject(project);
    // Actual work equal to the planned work leaves nothing remaining. An effort-driven task shares
    // only remaining work, so Ben's part is 0 and not half of the 480.
    anna->setActualWork(anna->work());
    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({ ben.get() });
    EXPECT_DOUBLE_EQ(model.rows(PLResourceType::Work).at(0)->dialogValues().defaultWork, 0);
}

TEST_F(NewAssignmentsModel, FixedWorkForcesEffortDrivenAndASummaryTaskFreezesBothOptions)
{
    // Starts without effort driven, to show that fixed work switches it on and locks it. Going on
    // to fixed duration unlocks the option but keeps it on; the earlier value does not come back.
    shapeTask(1, 480, false);
    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({});
    EXPECT_TRUE(model.effortDrivenEditable());
    model.setTaskType(PLTaskType::FixedWork);
    EXPECT_TRUE(model.effortDriven());
    EXPECT_FALSE(model.effortDrivenEditable());
    model.setTaskType(PLTaskType::FixedDuration);
    EXPECT_TRUE(model.effortDriven());
    EXPECT_TRUE(model.effortDrivenEditable());

    // The project's own summary task stands for the frozen case, where neither the type nor effort
    // driven can be edited.
    PLNewAssignmentsModel summary(project.projectTask().get());
    EXPECT_FALSE(summary.taskTypeEditable());
    EXPECT_FALSE(summary.effortDrivenEditable());
}

TEST_F(NewAssignmentsModel, TheTaskTypeDecidesWhichTypedValueAChangeDrops)
{
    // Work, units and finish depend on one another, so when one value is changed, one of the typed
    // ones may have to give way. None stands for columns outside that relation, such as the name.
    enum Dropped { Work, Units, Finish, None };
    struct Case
    {
        PLTaskType taskType;
        const char* column;
        Dropped dropped;
    };
    // The fixed quantity of the type steers the choice. Typing work with fixed units drops the
    // typed units, while typing it with fixed duration drops the finish. Overtime work drops the
    // same value as work does in the two types tried here.
    const Case cases[] = {
        { PLTaskType::FixedUnits, "PLAssignmentEditedStart", Work },
        { PLTaskType::FixedDuration, "PLAssignmentEditedFinish", Work },
        { PLTaskType::FixedWork, "PLAssignmentEditedStart", Units },
        { PLTaskType::FixedUnits, "PLAssignmentEditedUnits", Finish },
        { PLTaskType::FixedDuration, "PLAssignmentEditedUnits", Work },
        { PLTaskType::FixedWork, "PLAssignmentEditedUnits", Finish },
        { PLTaskType::FixedUnits, "PLAssignmentEditedWork", Units },
        { PLTaskType::FixedDuration, "PLAssignmentEditedWork", Finish },
        { PLTaskType::FixedWork, "PLAssignmentEditedWork", Units },
        { PLTaskType::FixedDuration, "PLAssignmentEditedOvertimeWork", Finish },
        { PLTaskType::FixedUnits, "PLAssignmentEditedOvertimeWork", Units },
        { PLTaskType::FixedUnits, "PLAssignmentEditedResourceName", None },
        { PLTaskType::FixedWork, "PLAssignmentEditedCost", None },
    };
    shapeTask(5, 2400, true);
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.column) + " " + std::to_string(int(test.taskType)));
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList({ resource.get() });
        // Each pass has its own model and sets the type there, before the typed values are filled
        // in.
        model.setTaskType(test.taskType);
        PLAssignment& row = *model.rows(PLResourceType::Work).at(0);
        PLAssignmentDialogValues& values = row.dialogValues();
        // The three values are written directly and not through type(), so that no rule fires
        // before all of them are in place. The call to assignment() then reports the one column
        // under test.
        values.editedWork = workText(600);
        values.editedUnits = QStringLiteral("50%");
        values.editedFinish = at(3, 17);
        model.assignment(row, QLatin1String(test.column));
        // Each line checks both directions: the dropped value is empty, and the other two are
        // still there.
        EXPECT_EQ(values.editedWork.isEmpty(), test.dropped == Work);
        EXPECT_EQ(values.editedUnits.isEmpty(), test.dropped == Units);
        EXPECT_EQ(values.editedFinish == PLNoDate, test.dropped == Finish);
    }
}

TEST_F(NewAssignmentsModel, AnOvertimeAboveTheTypedWorkRaisesTheWork)
{
    shapeTask(5, 2400, true);
    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({ resource.get() });
    PLAssignment& row = *model.rows(PLResourceType::Work).at(0);
    // The order matters: the work is typed first at 480, and the overtime of 600 then exceeds it.
    // Overtime is a part of the work, so the work rises to 600 and all of it is overtime.
    type(row, "PLAssignmentEditedWork", workText(480));
    type(row, "PLAssignmentEditedOvertimeWork", workText(600));
    EXPECT_EQ(row.dialogValues().editedWork, workText(600));
    EXPECT_DOUBLE_EQ(row.dialogValues().defaultWork, 600);
    EXPECT_DOUBLE_EQ(row.dialogValues().defaultOvertimeWork, 600);
}

TEST_F(NewAssignmentsModel, MaterialAndCostRowsTakeTheirWorkFromUnitsAccrualAndCost)
{
    shapeTask(3, 0, false);
    // Fixes the length of a day, so that the three days of the task count as three in the per-day
    // case.
    project.setMinutesPerDay(480);
    // Builds the text for two units a day with the formatter itself, so the test does not depend
    // on its wording.
    const QString perDay = PLAssignment::unitStringValue(2, 3, PLResourceType::Material, QString(), &project);
    struct Case
    {
        const char* what;
        QString units;
        QString work;
        double defaultUnits;
        int32_t accrual;
        double defaultWork;
    };
    // A material unit counts as 60 minutes of work. Two a day over three days are 6 units and 360;
    // a quantity of 5 is 300; with nothing typed, one unit gives 60. Accrual 3 goes with the
    // per-day rate and 0 with a plain quantity.
    const Case cases[] = {
        { "two a day over three days", perDay, QString(), 2, 3, 360 },
        { "a typed quantity only", QString(), QStringLiteral("5"), 5, 0, 300 },
        { "neither", QString(), QString(), 1, 0, 60 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList({ wood.get() });
        PLAssignment& row = *model.rows(PLResourceType::Material).at(0);
        if (!test.units.isEmpty())
            type(row, "PLAssignmentEditedUnits", test.units);
        if (!test.work.isEmpty())
            type(row, "PLAssignmentEditedWork", test.work);
        EXPECT_DOUBLE_EQ(row.dialogValues().defaultUnits, test.defaultUnits);
        EXPECT_EQ(row.dialogValues().defaultUnitAccrual, test.accrual);
        EXPECT_DOUBLE_EQ(row.dialogValues().defaultWork, test.defaultWork);
        // Material has no working time of its own here, so whatever was typed, the row spans the
        // task from Monday 08:00 to Wednesday 17:00.
        EXPECT_EQ(row.dialogValues().defaultStart, at(0, 8));
        EXPECT_EQ(row.dialogValues().defaultFinish, at(2, 17));
    }

    // The material models above are never handed over, so the task still has no assignments when
    // the cost row is tried.
    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({ travel.get() });
    PLAssignment& cost = *model.rows(PLResourceType::Cost).at(0);
    type(cost, "PLAssignmentEditedCost", 1000.0);
    EXPECT_DOUBLE_EQ(cost.dialogValues().defaultUnits, PLCostResourceUnits);
    EXPECT_DOUBLE_EQ(cost.dialogValues().defaultCost, 1000);
    // A cost row has constant units, and its work is derived from the cost: 1000 times those
    // units.
    EXPECT_DOUBLE_EQ(cost.dialogValues().defaultWork, 1000 * PLCostResourceUnits);
    ASSERT_TRUE(model.assignResources());
    ASSERT_EQ(travel->assignments().size(), 1);
    EXPECT_DOUBLE_EQ(travel->assignments().first()->cost(), 1000);
}

// Ben works nights: his task starts with his first night, in no working hour of the day's calendar. Material and
// cost added to it keep to its dates: the dialog proposes them, and adding them moves nothing.
TEST_F(NewAssignmentsModel, MaterialAndCostTakeTheDatesOfANightShiftTask)
{
    shapeTask(1, 0, true);
    // The calendar is switched before the first model is built, so the preview and the schedule
    // both see Ben's nights.
    ben->setBaseCalendar(project.calendarWithName(QStringLiteral("Night Shift")));
    ben->calendarDidChange(true);
    {
        // This first hand-over only prepares the task. The model goes out of scope before the task
        // is settled and its dates are read.
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList({ ben.get() });
        type(*model.rows(PLResourceType::Work).at(0), "PLAssignmentEditedWork", workText(1200));
        ASSERT_TRUE(model.assignResources());
    }
    settleProject(project);
    // Drops the preparation from the undo stack, so that the Undo in the loop can take back only
    // the added assignment.
    undo()->removeAllActions();
    const PLDateTime start = task->start();
    const PLDateTime finish = task->finish();
    const PLDuration duration = task->duration();
    // Guards the setup: if the task began within day hours, the checks below could pass without
    // testing the night shift.
    ASSERT_GT(start, at(0, 17)) << "the task starts in Ben's first night";
    ASSERT_EQ(task->assignments().first()->start(), start);
    const QStringList before = taskState();

    struct Case
    {
        const char* what;
        PLResource* resource;
        const char* column;
        QVariant value;
    };
    const Case cases[] = {
        { "5 of a material", wood.get(), "PLAssignmentEditedUnits", QStringLiteral("5") },
        { "a cost", travel.get(), "PLAssignmentEditedCost", 250.0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList({ test.resource });
        PLAssignment& row = *model.rows(test.resource->type()).at(0);
        type(row, test.column, test.value);
        EXPECT_EQ(row.dialogValues().defaultStart, start);
        EXPECT_EQ(row.dialogValues().defaultFinish, finish);
        ASSERT_TRUE(model.assignResources());
        settleProject(project);
        EXPECT_EQ(task->start(), start);
        EXPECT_EQ(task->finish(), finish);
        EXPECT_EQ(task->duration(), duration);
        ASSERT_EQ(test.resource->assignments().size(), 1);
        const auto& added = test.resource->assignments().first();
        EXPECT_EQ(added->start(), start);
        EXPECT_EQ(added->finish(), finish);
        // Takes the added assignment away again, so the next case starts from the same task; the
        // comparison with before proves it.
        undo()->undo();
        settleProject(project);
        EXPECT_EQ(taskState(), before);
    }
}

TEST_F(NewAssignmentsModel, PresentCostAssignmentsEndWithTheShortenedTaskAndKeepTheirCost)
{
    shapeTask(5, 0, false);
    // A cost assignment that exists before the dialog opens and runs with the task to Friday
    // 17:00.
    const auto fare = assignInProject(*travel, PLCostResourceUnits);
    fare->setCost(500);
    settleProject(project);
    ASSERT_EQ(fare->finish(), at(4, 17));
    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({ resource.get() });
    // The new row's finish on Tuesday shortens the previewed task. The fare follows it to the new
    // end, but its 500 is not reduced in proportion to the lost days.
    type(*model.rows(PLResourceType::Work).at(0), "PLAssignmentEditedFinish", nsDateFromDateTime(at(1, 17)));
    EXPECT_EQ(model.taskFinish(), at(1, 17));
    EXPECT_EQ(fare->dialogValues().newFinish, at(1, 17));
    EXPECT_DOUBLE_EQ(fare->dialogValues().newCost, 500);
}

TEST_F(NewAssignmentsModel, AZeroDurationNeverGivesInfiniteUnits)
{
    struct Case
    {
        const char* what;
        QString units;
        double expected;
    };
    // Units would come from work divided by duration, here 480 over 0. Instead of that, the typed
    // 50 % is kept, and without typed units the row falls back to 100 %.
    const Case cases[] = {
        { "no typed units", QString(), 1.0 },
        { "typed units", QStringLiteral("50%"), 0.5 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        shapeTask(2, 0, false);
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList({ resource.get() });
        PLAssignment& row = *model.rows(PLResourceType::Work).at(0);
        if (!test.units.isEmpty())
            row.dialogValues().editedUnits = test.units;
        // A finish on the start: no working time at all.
        row.dialogValues().editedStart = at(0, 8);
        row.dialogValues().editedFinish = at(0, 8);
        row.dialogValues().editedWork = workText(480);
        // Needed because the values above were written straight into the row, which starts no
        // recomputation by itself.
        model.updateDefaultAssignmentValues();
        EXPECT_TRUE(std::isfinite(row.dialogValues().defaultUnits));
        EXPECT_DOUBLE_EQ(row.dialogValues().defaultUnits, test.expected);
        EXPECT_DOUBLE_EQ(row.dialogValues().defaultCalcUnits, test.expected);
    }
}

TEST_F(NewAssignmentsModel, TheMenuOffersUnusedResourcesThatFitTheTask)
{
    shapeTask(1, 480, false);
    auto budget = addResource(QStringLiteral("Budget"));
    // A budget resource is not offered for an ordinary task; the project's summary task at the end
    // of the test is offered nothing else.
    budget->setBudget(true);
    auto carl = addResource(QStringLiteral("Carl"));
    assignInProject(*carl, 1.0);
    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({ ben.get() });
    const auto names = [](const QList<PLResource*>& resources) {
        QStringList list;
        for (const PLResource* resource : resources)
            list.append(resource->name());
        return list;
    };
    // Four work resources exist, but Carl is already assigned, Ben has a new row and Budget does
    // not fit the task, which leaves Anna.
    EXPECT_EQ(names(model.candidateResources(PLResourceType::Work, {})), QStringList { "Anna" });
    // The filter matches inside the name and ignores case: NN finds Anna.
    EXPECT_EQ(names(model.candidateResources(PLResourceType::Work, QStringLiteral("NN"))), QStringList { "Anna" });
    EXPECT_TRUE(model.candidateResources(PLResourceType::Work, QStringLiteral("x")).isEmpty());
    EXPECT_EQ(names(model.candidateResources(PLResourceType::Material, {})), QStringList { "Wood" });
    // In use covers both kinds, an assignment the task already has and a row that so far exists
    // only in the model.
    EXPECT_TRUE(model.resourceInUse(carl.get()));
    EXPECT_TRUE(model.resourceInUse(ben.get()));
    EXPECT_FALSE(model.resourceInUse(resource.get()));

    PLNewAssignmentsModel summary(project.projectTask().get());
    summary.initAssignmentsList({});
    EXPECT_EQ(names(summary.candidateResources(PLResourceType::Work, {})), QStringList { "Budget" });
}

TEST_F(NewAssignmentsModel, ANewResourceStaysAfterCancelAndIsItsOwnUndoStep)
{
    shapeTask(1, 480, false);
    const qsizetype count = project.resources().size();
    {
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList({});
        // The resource enters the project at once, not with the hand-over. That is why cancel()
        // below takes away its row but leaves the resource, and why it is an undo step of its own.
        const auto row = model.addNewResource(PLResourceType::Material);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->resource()->resourceType(), PLResourceType::Material);
        EXPECT_FALSE(row->resource()->budget());
        EXPECT_EQ(model.rows(PLResourceType::Material).size(), 1);
        model.cancel();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(project.resources().size(), count + 1);
    EXPECT_TRUE(task->assignments().isEmpty());
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    undo()->undo();
    EXPECT_EQ(project.resources().size(), count);
}

TEST_F(NewAssignmentsModel, ARenamedRowResourceIsPutBackOnCancelAndUndoneWithTheAssignmentsOnOk)
{
    // A rename reaches the resource as soon as it is typed. cancel() therefore has to write the
    // old name back, and it must leave no undo step for a change that no longer exists.
    shapeTask(1, 480, false);
    {
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList({ ben.get() });
        type(*model.rows(PLResourceType::Work).at(0), "PLAssignmentEditedResourceName", QStringLiteral("Bert"));
        EXPECT_EQ(ben->name(), QStringLiteral("Bert"));
        model.cancel();
    }
    EXPECT_EQ(ben->name(), QStringLiteral("Ben"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(undo()->canUndo());

    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({ ben.get() });
    type(*model.rows(PLResourceType::Work).at(0), "PLAssignmentEditedResourceName", QStringLiteral("Bert"));
    ASSERT_TRUE(model.assignResources());
    QCoreApplication::processEvents();
    EXPECT_EQ(ben->name(), QStringLiteral("Bert"));
    EXPECT_EQ(ben->assignments().size(), 1);
    // The new name and the assignment share one group, so a single Undo takes back both.
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    undo()->undo();
    EXPECT_EQ(ben->name(), QStringLiteral("Ben"));
    EXPECT_TRUE(ben->assignments().isEmpty());
}

TEST_F(NewAssignmentsModel, RemovingRowsAndLosingTheirResourceRecomputes)
{
    shapeTask(5, 2400, true);
    PLNewAssignmentsModel model(task.get());
    int changes = 0;
    // Set before the rows are filled, so that the changes made by initAssignmentsList() are
    // counted too.
    model.onRowsChanged = [&] { ++changes; };
    model.initAssignmentsList({ resource.get(), ben.get() });
    EXPECT_GT(changes, 0);
    // Removes Anna's row. Ben's is then the only one left and takes the whole 2400 instead of
    // 1200.
    model.removeRows(PLResourceType::Work, { 0 });
    ASSERT_EQ(model.rows(PLResourceType::Work).size(), 1);
    EXPECT_DOUBLE_EQ(model.rows(PLResourceType::Work).at(0)->dialogValues().defaultWork, 2400);
    // An empty selection removes nothing; it does not mean all rows.
    model.removeRows(PLResourceType::Work, {});
    EXPECT_EQ(model.rows(PLResourceType::Work).size(), 1);

    project.removeResourcesWithoutAsking({ ben });
    // Returns true when rows had to go because their resource left the project. The second call
    // finds nothing more to drop and returns false.
    EXPECT_TRUE(model.numberOfResourcesDidChange());
    EXPECT_TRUE(model.rows(PLResourceType::Work).isEmpty());
    EXPECT_FALSE(model.numberOfResourcesDidChange());
}

// Assign Resources ▸ + ▸ New Resource: the new work resource's row takes typed units like any other, and OK gives
// the task what the preview said. With a night-shift resource added beside it the preview said 2 d? from 23:00 to
// 03:00 four nights on, and OK made it 4.5 d? over the same dates: the preview counted the duration on the task's
// calendar of before, without the calendars of the resources it was about to get.
TEST_F(NewAssignmentsModel, ANewWorkResourceTakesTypedUnitsAndOkGivesThePreviewsTask)
{
    struct Case
    {
        const char* what;
        bool nightShiftRow;
        const char* units;
    };
    // A null units text leaves the proposed units untouched, so only the agreement between preview
    // and task is checked.
    const Case cases[] = {
        { "alone, 50 %", false, "50%" },
        { "alone, as proposed", false, nullptr },
        { "beside a night-shift resource, 50 %", true, "50%" },
        { "beside a night-shift resource, as proposed", true, nullptr },
    };
    ben->setBaseCalendar(project.calendarWithName(QStringLiteral("Night Shift")));
    ben->calendarDidChange(true);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Reset in each pass, because the hand-over of the previous one changed the task.
        shapeTask(2, 0, true);
        task->setEstimated(true);
        settleProject(project);
        undo()->removeAllActions();
        PLNewAssignmentsModel model(task.get());
        model.initAssignmentsList(test.nightShiftRow ? QList<PLResource*> { ben.get() } : QList<PLResource*> {});
        const auto row = model.addNewResource(PLResourceType::Work);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isFieldEditable(QStringLiteral("PLAssignmentEditedUnits")));
        if (test.units) {
            type(*row, "PLAssignmentEditedUnits", QLatin1String(test.units));
            EXPECT_DOUBLE_EQ(row->dialogValues().defaultUnits, 0.5);
        }
        // The preview is copied before the hand-over, so the values compared afterwards are those
        // the dialog showed.
        const PLDateTime start = model.taskStart();
        const PLDateTime finish = model.taskFinish();
        const double duration = model.taskDuration();
        ASSERT_TRUE(model.assignResources());
        settleProject(project);
        EXPECT_EQ(task->start(), start);
        EXPECT_EQ(task->finish(), finish);
        EXPECT_DOUBLE_EQ(double(task->duration()), duration);
        // The new resource's row was added after any row for Ben, so its assignment is the last
        // one.
        const auto added = task->assignments().last();
        EXPECT_EQ(added->resource(), row->resource());
        if (test.units) {
            EXPECT_DOUBLE_EQ(added->units(), 0.5);
        }
        // One Undo is not enough here: the new resource is a step of its own, apart from the
        // assignments. Undoing everything keeps it out of the next pass.
        while (undo()->canUndo())
            undo()->undo();
        settleProject(project);
    }
}

// Typed units of a new work resource hold also beside a night-shift assignment of the task: the row takes its share
// of the effort-driven task's work at the units typed and ends where that work ends (it ended with the night shift,
// which thinned 50 % to 40 %), and OK gives it those units and the finish the preview showed.
TEST_F(NewAssignmentsModel, TypedUnitsOfANewRowHoldBesideANightShiftAssignment)
{
    // 2880 minutes are three full days for two people, the share of Anna and Ben before the new
    // row joins them.
    shapeTask(3, 2 * 3 * 480, true);
    assignInProject(*resource, 1.0);
    ben->setBaseCalendar(project.calendarWithName(QStringLiteral("Night Shift")));
    ben->calendarDidChange(true);
    auto night = PLAssignment::assignmentWithProject(&project, task.get(), ben.get(), 1.0);
    project.addAssignment(night);
    settleProject(project);
    // Both present assignments belong to the starting point, so the undo stack is emptied after
    // they have settled.
    undo()->removeAllActions();
    PLNewAssignmentsModel model(task.get());
    model.initAssignmentsList({});
    const auto row = model.addNewResource(PLResourceType::Work);
    ASSERT_TRUE(row);
    type(*row, "PLAssignmentEditedUnits", QStringLiteral("50%"));
    // A copy and not a reference, so the preview stays as shown while assignResources() works on
    // the row.
    const PLAssignmentDialogValues shown = row->dialogValues();
    EXPECT_DOUBLE_EQ(shown.defaultUnits, 0.5);
    ASSERT_TRUE(model.assignResources());
    settleProject(project);
    const auto added = task->assignments().last();
    // Units, work and finish are checked together: units kept by stretching the finish or changing
    // the work would still differ from the preview.
    EXPECT_DOUBLE_EQ(added->units(), 0.5);
    EXPECT_DOUBLE_EQ(added->work(), shown.defaultWork);
    EXPECT_EQ(added->finish(), shown.defaultFinish);
}
