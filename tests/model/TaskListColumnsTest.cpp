/*
 * Types text into the link and resource-name columns of a small project and checks the links,
 * assignments and schedule that result, or the message when the text is refused. The fixture
 * builds a fresh document with four tasks and four resources for each test. A test then sets up
 * its own links or durations, brings the schedule up to date and edits a cell through the model's
 * undoable setValue. Project snapshots taken before and after are compared around undo and redo.
 * Pending calculations have to be finished before a snapshot, or they would show up as differences
 * of the edit.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/tasks/PLLink.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

// The task columns that hold lists as text: the predecessors and successors, and the resource names.

namespace {

// A macro, so a failure is reported at the calling line. The message is evaluated only on failure,
// and both arguments are then evaluated a second time, so they must give the same result when
// repeated.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

constexpr double hour = 60;
// Work is counted in minutes: a day is eight hours, so five days of one full-time resource are 5 *
// 480 = 2400.
constexpr double day = 480;

// Expected messages are looked up by key rather than written out, so the tests hold whatever
// wording the string table gives.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

// Input and expected texts are built from the model's own link type codes, so they use the
// spelling that the link columns read and write.
QString code(PLLinkType type)
{
    return PLLink::shortLinkTypeString(type);
}

/// A link as "predecessor ID, code, lag in minutes" for comparisons.
using LinkFacts = std::tuple<int64_t, int64_t, PLLinkType, int64_t>;

// Links are compared by content, not by object, so a link recreated with the same ends, type and
// lag counts as equal.
QList<LinkFacts> factsOf(const QList<std::shared_ptr<PLLink>>& links)
{
    QList<LinkFacts> facts;
    for (const auto& link : links)
        facts.append({ link->predecessor()->taskId(), link->successor()->taskId(), link->type(), link->lag() });
    // Tuples sort by predecessor, then successor, type and lag. Links held as 2 -> 4, 1 -> 3 thus
    // compare as 1 -> 3, 2 -> 4, and lists of expected facts must be written in that order.
    std::sort(facts.begin(), facts.end());
    return facts;
}

// 0 project, 1 Design, 2 Build, 3 Paint, 4 Test, all scheduled automatically from Monday 8:00; the
// resources Anna and Ben (work), Sand (material, in t) and Travel (cost).
class TaskListColumns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        document.setController(&controller);
        for (const char* name : { "Design", "Build", "Paint", "Test" })
            tasks.append(appendTask(project, QString::fromLatin1(name)));
        // The tasks are rebuilt into the project before their mode is set and before settle()
        // calculates them.
        rebuildProject(project);
        for (const auto& task : tasks)
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        ben = appendResource(project, QStringLiteral("Ben"), PLResourceType::Work);
        sand = appendResource(project, QStringLiteral("Sand"), PLResourceType::Material);
        sand->setMaterialLabel(QStringLiteral("t"));
        travel = appendResource(project, QStringLiteral("Travel"), PLResourceType::Cost);
        settle();
        // Emptied last, so that a later undo or canUndo() in a test can't reach the steps of the
        // setup.
        undo()->removeAllActions();
    }

    // IDs count from 1 while the list counts from 0, so 1 to 4 are valid here; the project summary
    // task, ID 0, is not in the list.
    PLTask& task(int64_t id) { return *tasks.at(id - 1); }
    PLUndoManager* undo() { return document.undoManager(); }
    void settle() { settleProject(project); }
    /// The project's state, as undo must give it back, once the schedule is brought up to date.
    QVariantMap settledState()
    {
        settle();
        return snapshotOfProjectWithoutEditScratch(project);
    }
    /// The saved file of the project, once the schedule is brought up to date. The bar sections, which the
    /// file keeps but every task derives from its distribution, are built for every task first: undo builds
    /// them for the tasks it touches, a plain recalculation only where it needs them.
    QByteArray archived()
    {
        // The schedule must be settled before the sections are rebuilt, as they are derived from
        // the calculated distribution.
        settle();
        for (const auto& task : project.tasks())
            task->rebuildSections();
        return project.exportPLPFileAsTemplate(false);
    }
    // The lag is in minutes and may be negative: -480 lets the successor begin one day before the
    // predecessor's finish.
    std::shared_ptr<PLLink> link(int64_t from, int64_t to, PLLinkType type = PLLinkType::FinishToStart, int64_t lag = 0)
    {
        auto link = PLLink::linkWithProject(&project, &task(from), &task(to), type, lag);
        // The lag format decides how the column writes the lag: 960 minutes read as "+2 d".
        link->setLagFormat(PLDurationFormat::Days);
        project.addLink(link, false, false);
        return link;
    }
    /// Sets the value with undo and notification and answers what the handler was told (called once).
    std::optional<bool> edit(PLTask& task, const char* column, const QVariant& value)
    {
        // Left empty if the handler is never called, which tells a missing answer from a refusal
        // (false). Comparing the result with true or false fails in that case too.
        std::optional<bool> handled;
        int calls = 0;
        // The handler captures local variables by reference, so it has to run before this method
        // returns.
        task.setValue(value, QLatin1String(column), true, true, [&](bool applied) {
            handled = applied;
            ++calls;
        });
        // Lets queued events run first, so that an answer delivered through the event loop is
        // counted as well.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1) << column;
        return handled;
    }
    /// Every assignment of the project is once in its task's list and once in its resource's.
    void expectAssignmentListsAgree()
    {
        // The totals catch what the check of single assignments below can't: an entry left in a
        // task's or resource's list after the project dropped the assignment. One such leftover
        // makes the sum 1 while the project holds 0.
        qsizetype inTasks = 0;
        for (const auto& task : project.tasks())
            inTasks += task->assignments().size();
        qsizetype inResources = 0;
        for (const auto& resource : project.resources())
            inResources += resource->assignments().size();
        EXPECT_EQ(inTasks, project.assignments().size());
        EXPECT_EQ(inResources, project.assignments().size());
        for (const auto& assignment : project.assignments()) {
            EXPECT_EQ(assignment->task()->assignments().count(assignment), 1);
            EXPECT_EQ(assignment->resource()->assignments().count(assignment), 1);
        }
    }

    // Members are destroyed in reverse order, so the messages and the controller outlive the
    // document, which SetUp gives a pointer to the controller.
    TestSchedulingMessages messages;
    TestWindowController controller;
    PLDocument document;
    // Refers into the document and is bound during construction, so it must stay declared after
    // it.
    PLProject& project = *document.project();
    QList<std::shared_ptr<PLTask>> tasks;
    std::shared_ptr<PLResource> anna, ben, sand, travel;
};

} // namespace

// A finish-to-start link without lag reads as the bare ID. The type code appears for another type,
// and also for finish-to-start once there is a lag, as in the link 1 -> 3.
TEST_F(TaskListColumns, LinkListsReadAsIdsWithTypeAndLag)
{
    const QString fs = code(PLLinkType::FinishToStart);
    const QString ss = code(PLLinkType::StartToStart);
    const QString ff = code(PLLinkType::FinishToFinish);
    link(1, 4);
    link(2, 4, PLLinkType::StartToStart, 2 * 480);
    link(3, 4, PLLinkType::FinishToFinish);
    link(1, 3, PLLinkType::FinishToStart, -480);
    settle();
    // Task ID, column and expected text. Task 4 has three predecessors, listed in order of their
    // IDs; task 2 has none and reads as empty text.
    const std::tuple<int64_t, const char*, QString> cases[] = {
        { 4, "PLTaskPredecessors", QStringLiteral("1; 2") + ss + QStringLiteral("+2 d; 3") + ff },
        { 3, "PLTaskPredecessors", QStringLiteral("1") + fs + QStringLiteral("-1 d") },
        { 1, "PLTaskSuccessors", QStringLiteral("3") + fs + QStringLiteral("-1 d; 4") },
        { 3, "PLTaskSuccessors", QStringLiteral("4") + ff },
        { 2, "PLTaskPredecessors", QString() },
    };
    for (const auto& [id, column, text] : cases)
        EXPECT_EQ(task(id).valueForColumn(QLatin1String(column)).toString(), text) << id << column;
}

// The typed text stands for the whole list: links it leaves out are removed, new ones are added
// and known ones take the typed type and lag. Typing 2 with the start-to-start code for Paint
// removes 1 -> 3 and adds 2 -> 3.
TEST_F(TaskListColumns, TypedLinkListsAddRemoveAndChangeLinksAndUndoThenRedoRestoreTheState)
{
    const QString fs = code(PLLinkType::FinishToStart);
    const QString ss = code(PLLinkType::StartToStart);
    const QString ff = code(PLLinkType::FinishToFinish);
    struct Case
    {
        int64_t task;
        const char* column;
        QString text;
        // All links of the project after the edit, not just those of the edited task, in the order
        // factsOf sorts them. A link that the edit should leave alone, such as 2 -> 4 for Paint,
        // is therefore checked as well.
        QList<LinkFacts> links;
    };
    // Each case starts from Design before Paint (1 -> 3) and Build before Test (2 -> 4).
    const Case cases[] = {
        { 3, "PLTaskPredecessors", QStringLiteral("1; 2"),
            { { 1, 3, PLLinkType::FinishToStart, 0 }, { 2, 3, PLLinkType::FinishToStart, 0 },
                { 2, 4, PLLinkType::FinishToStart, 0 } } },
        { 3, "PLTaskPredecessors", QStringLiteral("2") + ss,
            { { 2, 3, PLLinkType::StartToStart, 0 }, { 2, 4, PLLinkType::FinishToStart, 0 } } },
        { 3, "PLTaskPredecessors", QStringLiteral("1") + fs + QStringLiteral("+1d"),
            { { 1, 3, PLLinkType::FinishToStart, 480 }, { 2, 4, PLLinkType::FinishToStart, 0 } } },
        { 3, "PLTaskPredecessors", QString(), { { 2, 4, PLLinkType::FinishToStart, 0 } } },
        { 2, "PLTaskSuccessors", QStringLiteral("3") + ff + QStringLiteral("; 4"),
            { { 1, 3, PLLinkType::FinishToStart, 0 }, { 2, 3, PLLinkType::FinishToFinish, 0 },
                { 2, 4, PLLinkType::FinishToStart, 0 } } },
        { 2, "PLTaskSuccessors", QStringLiteral("3"),
            { { 1, 3, PLLinkType::FinishToStart, 0 }, { 2, 3, PLLinkType::FinishToStart, 0 } } },
        { 1, "PLTaskSuccessors", QStringLiteral(""), { { 2, 4, PLLinkType::FinishToStart, 0 } } },
    };
    link(1, 3);
    link(2, 4);
    settle();
    undo()->removeAllActions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The state is kept in two forms: the snapshot can describe what differs, while the file
        // also shows changes in what is saved.
        const QVariantMap before = settledState();
        const QByteArray beforeFile = archived();
        ASSERT_EQ(edit(task(c.task), c.column, c.text), true);
        EXPECT_EQ(factsOf(project.links()), c.links);
        // The expected facts are put together in the same order as the actual ones: links into the
        // task first, then links out of it. For Build with successors 3 and 4 the first part is
        // empty and the second holds 2 -> 3 and 2 -> 4.
        EXPECT_EQ(factsOf(task(c.task).predecessorLinks()) + factsOf(task(c.task).successorLinks()), [&] {
            QList<LinkFacts> own;
            for (const LinkFacts& facts : c.links) {
                // Element 1 is the successor, so this pass gathers the task's predecessor links;
                // the next one tests element 0 for its successor links.
                if (std::get<1>(facts) == c.task)
                    own.append(facts);
            }
            for (const LinkFacts& facts : c.links) {
                if (std::get<0>(facts) == c.task)
                    own.append(facts);
            }
            return own;
        }()) << "the task's own lists follow the project's";
        const QVariantMap after = settledState();
        const QByteArray afterFile = archived();
        undo()->undo();
        EXPECT_SAME_STATE(before, settledState());
        EXPECT_EQ(archived(), beforeFile) << "undo gives back the saved file byte for byte";
        undo()->redo();
        EXPECT_SAME_STATE(after, settledState());
        EXPECT_EQ(archived(), afterFile) << "redo gives back the saved file byte for byte";
        // Redo left the edit in place. Undoing it once more brings back the two starting links for
        // the next case, and clearing the stack drops the redo step.
        undo()->undo();
        undo()->removeAllActions();
    }
}

TEST_F(TaskListColumns, BadLinkListsAreRefusedWithTheirMessageAndChangeNothing)
{
    // The chain 1 -> 3 -> 4 is what makes two of the cases circular: 4 as a predecessor of 3 runs
    // against 3 -> 4, and 1 as a successor of 3 runs against 1 -> 3.
    link(1, 3);
    link(3, 4);
    settle();
    undo()->removeAllActions();
    const QString fs = code(PLLinkType::FinishToStart);
    // Task ID, column, typed text and expected message. The ID 0 names the project summary task,
    // which exists but can't be linked, so its message differs from that for the unknown ID 99.
    const std::tuple<int64_t, const char*, QString, QString> cases[] = {
        { 3, "PLTaskPredecessors", QStringLiteral("99"), errorText("PLLinkTaskNotFound") },
        { 3, "PLTaskPredecessors", QStringLiteral("x"), errorText("PLLinkNoTaskId") },
        { 3, "PLTaskPredecessors", QStringLiteral("2xy"), errorText("PLLinkTypeUnknown") },
        { 3, "PLTaskPredecessors", QStringLiteral("2") + fs + QStringLiteral("abc"), errorText("PLLinkLagNotValid") },
        { 3, "PLTaskPredecessors", QStringLiteral("2; 2"), errorText("PLLinkAlreadyExists") },
        { 3, "PLTaskPredecessors", QStringLiteral("3"), errorText("PLLinkPredecessorEqualsSuccessor") },
        { 3, "PLTaskPredecessors", QStringLiteral("0"), errorText("PLLinkProjectTaskNotValid") },
        { 3, "PLTaskPredecessors", QStringLiteral("4"), errorText("PLLinkCircularReference") },
        { 3, "PLTaskSuccessors", QStringLiteral("1"), errorText("PLLinkCircularReference") },
        { 1, "PLTaskSuccessors", QStringLiteral("3; 3"), errorText("PLLinkAlreadyExists") },
    };
    for (const auto& [id, column, text, message] : cases) {
        SCOPED_TRACE(text.toStdString());
        QString error;
        // The check is first asked on its own for its message; the same text then goes through
        // setValue, which must refuse it too.
        EXPECT_FALSE(task(id).isValidValue(text, QLatin1String(column), &error));
        EXPECT_EQ(error, message);
        const QVariantMap before = settledState();
        // The counter runs on through the cases, so only its increase by one is tested.
        const int beeps = messages.beeps;
        EXPECT_EQ(edit(task(id), column, text), false);
        EXPECT_EQ(messages.beeps, beeps + 1);
        EXPECT_FALSE(undo()->canUndo());
        EXPECT_SAME_STATE(before, settledState());
    }
}

TEST_F(TaskListColumns, TypedResourceNamesAssignReplaceAndRemoveAndUndoThenRedoRestoreTheState)
{
    PLTask& build = task(2);
    // Five days, 2400 minutes, so that Anna at full units is expected to get 5 * day of work.
    build.setDuration(5 * 480);
    build.durationDidChange();
    settle();
    undo()->removeAllActions();
    // Marks expected work that is not compared; real work is not negative, so -1 can't be mistaken
    // for a value.
    constexpr double unchecked = -1;
    struct Assigned
    {
        // The expected assignments stand in the order of the typed names, since they are compared
        // by index.
        PLResource* resource;
        double units;
        double work;
    };
    struct Case
    {
        QString text;
        // A null string skips this comparison. Where it is given, the name comes back in the
        // resource's own spelling: "anna (50%)" reads as "Anna (50%)".
        QString readBack;
        QList<Assigned> assignments;
    };
    // Each case starts from Build without assignments or from the state the case before it left.
    const Case cases[] = {
        { QStringLiteral("Anna"), QStringLiteral("Anna"), { { anna.get(), 1.0, 5 * day } } },
        { QStringLiteral("anna (50%)"), QStringLiteral("Anna (50%)"), { { anna.get(), 0.5, unchecked } } },
        { QStringLiteral("Ben"), QStringLiteral("Ben"), { { ben.get(), 1.0, unchecked } } },
        { QStringLiteral("Ben; Sand (3 t/d)"), QString(),
            { { ben.get(), 1.0, unchecked }, { sand.get(), 3.0, unchecked } } },
        { QStringLiteral("Travel (200)"), QString(), { { travel.get(), PLCostResourceUnits, 200 * 0.006 } } },
        { QString(), QString(), {} },
    };
    // The cases build on each other. Each ends with a redo, so the next replaces the assignments
    // this one left; the amount 200 for Travel is expected as work of 200 * 0.006 = 1.2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QVariantMap before = settledState();
        ASSERT_EQ(edit(build, "PLTaskResourceNames", c.text), true);
        // Stops the test on a different count, as the loop below indexes both lists.
        ASSERT_EQ(build.assignments().size(), c.assignments.size());
        for (qsizetype i = 0; i < c.assignments.size(); ++i) {
            const PLAssignment& assignment = *build.assignments().at(i);
            EXPECT_EQ(assignment.resource(), c.assignments.at(i).resource) << i;
            EXPECT_DOUBLE_EQ(assignment.units(), c.assignments.at(i).units) << i;
            if (c.assignments.at(i).work != unchecked) {
                EXPECT_DOUBLE_EQ(assignment.work(), c.assignments.at(i).work) << i;
            }
        }
        if (!c.readBack.isNull()) {
            EXPECT_EQ(build.valueForColumn(QStringLiteral("PLTaskResourceNames")).toString(), c.readBack);
        }
        expectAssignmentListsAgree();
        const QVariantMap after = settledState();
        undo()->undo();
        EXPECT_SAME_STATE(before, settledState());
        // Undo and redo have to mend the task's, the resource's and the project's list together,
        // so they are compared after each step.
        expectAssignmentListsAgree();
        undo()->redo();
        EXPECT_SAME_STATE(after, settledState());
        expectAssignmentListsAgree();
    }
    // The last case typed an empty text, which must take the assignments out of the project and
    // not just out of the task.
    EXPECT_TRUE(project.assignments().isEmpty());
}

TEST_F(TaskListColumns, MaterialsAndCostsAreSizedOverTheTask)
{
    // Paint: five days of 480 minutes, no work resource.
    PLTask& paint = task(3);
    paint.setDuration(5 * 480);
    paint.durationDidChange();
    settle();
    undo()->removeAllActions();
    // The units keep the typed number, while the work holds the quantity over the whole task. Five
    // days at 3 t/d are 15 t, so 900; a fixed 2.5 t gives 150; five days are one week, so 1 t/w
    // gives 60; 40 hours at 2 t/h are 80 t, so 4800.
    const std::tuple<QString, PLResource*, double, double> cases[] = {
        // text, resource, units, work (a material's quantity times 60)
        { QStringLiteral("Sand (3 t/d)"), sand.get(), 3.0, 15 * 60.0 },
        { QStringLiteral("Sand (2.5)"), sand.get(), 2.5, 2.5 * 60 },
        { QStringLiteral("Sand (1 t/w)"), sand.get(), 1.0, 60.0 },
        { QStringLiteral("Sand (2 t/h)"), sand.get(), 2.0, 2 * 40 * 60.0 },
        { QStringLiteral("Travel (200)"), travel.get(), PLCostResourceUnits, 200 * PLCostResourceUnits },
    };
    for (const auto& [text, resource, units, work] : cases) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(edit(paint, "PLTaskResourceNames", text), true);
        ASSERT_EQ(paint.assignments().size(), 1);
        const PLAssignment& assignment = *paint.assignments().first();
        EXPECT_EQ(assignment.resource(), resource);
        EXPECT_DOUBLE_EQ(assignment.units(), units);
        EXPECT_DOUBLE_EQ(assignment.work(), work);
        // Materials and costs must not change the length of the task, however large their work
        // value is.
        EXPECT_EQ(paint.calcDuration(), 5 * 480);
        // Leaves the task unassigned again, so each case is sized on its own and not as a
        // replacement.
        undo()->undo();
        EXPECT_TRUE(paint.assignments().isEmpty());
    }
}

TEST_F(TaskListColumns, ASecondWorkResourceSharesTheWorkOfAnEffortDrivenTaskAndIsRemembered)
{
    PLTask& build = task(2);
    build.setDuration(4 * 480);
    build.durationDidChange();
    // Set before the first assignment, so the work Anna brings, 4 * 480 = 1920 minutes, is the
    // amount that is shared out later.
    build.setEffortDriven(true);
    ASSERT_EQ(edit(build, "PLTaskResourceNames", QStringLiteral("Anna")), true);
    settle();
    ASSERT_DOUBLE_EQ(build.work(), 4 * day);
    EXPECT_EQ(project.lastAssignmentChangeType(), 0u) << "the first work resource offers no alternatives";
    undo()->removeAllActions();

    // Anna has to be named again, because the text replaces the list; "Ben" alone would take her
    // out.
    ASSERT_EQ(edit(build, "PLTaskResourceNames", QStringLiteral("Anna; Ben")), true);
    settle();
    ASSERT_EQ(build.assignments().size(), 2);
    // The total of 1920 minutes stays and is split into 960 each. Both work at the same time, so
    // the duration drops from four days to two.
    for (const auto& assignment : build.assignments())
        EXPECT_DOUBLE_EQ(assignment->work(), 2 * day) << assignment->resource()->name().toStdString();
    EXPECT_DOUBLE_EQ(build.work(), 4 * day);
    EXPECT_EQ(build.calcDuration(), 2 * 480);
    // The remembered change is 1 after adding a resource and 2 after removing one, against 0 when
    // there was nothing to share.
    EXPECT_EQ(project.lastAssignmentChangeType(), 1u);
    EXPECT_EQ(project.lastAssignmentChangeEntry().get(), &build);

    // Taking Ben out again gives Anna the whole work back, and the removal is remembered in its turn.
    ASSERT_EQ(edit(build, "PLTaskResourceNames", QStringLiteral("Anna")), true);
    settle();
    ASSERT_EQ(build.assignments().size(), 1);
    EXPECT_DOUBLE_EQ(build.assignments().first()->work(), 4 * day);
    EXPECT_EQ(project.lastAssignmentChangeType(), 2u);
    expectAssignmentListsAgree();
}

TEST_F(TaskListColumns, ResourceNamesThatNameNoResourceOrRepeatOneAreRefused)
{
    PLTask& build = task(2);
    // Anna is assigned beforehand, so a refused text also has to leave an existing assignment as
    // it was.
    ASSERT_EQ(edit(build, "PLTaskResourceNames", QStringLiteral("Anna")), true);
    settle();
    undo()->removeAllActions();
    // One bad entry refuses the whole text: "Anna; Nobody" doesn't fall back to Anna alone. The
    // message for an unknown resource carries the name that was not found.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Anna; Nobody"), errorText("PLAssignmentResourceNotFoundErrorMsg").arg("Nobody") },
        { QStringLiteral("Anna; Anna"), errorText("PLAssignmentMultipleResourcesErrorMsg") },
        { QStringLiteral("Anna;; Ben"), errorText("PLAssignmentEmptyResourceErrorMsg") },
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text.toStdString());
        QString error;
        EXPECT_FALSE(build.isValidValue(text, QStringLiteral("PLTaskResourceNames"), &error));
        EXPECT_EQ(error, message);
        const QVariantMap before = settledState();
        EXPECT_EQ(edit(build, "PLTaskResourceNames", text), false);
        EXPECT_FALSE(undo()->canUndo());
        EXPECT_SAME_STATE(before, settledState());
    }
    // The text the cell shows, typed again, changes nothing.
    EXPECT_EQ(edit(build, "PLTaskResourceNames", QStringLiteral("Anna")), false);
    // The handler's false here means that nothing was changed, not that the text is invalid, and
    // no empty step may land on the undo stack.
    EXPECT_FALSE(undo()->canUndo());
}
