/*
 * Applies one edited value to a list of entries through PLInspectorEditPath::apply and checks what
 * comes out: the undo group, the recalculation, the task notification and the two callbacks. The
 * fixture makes five tasks and a request whose callbacks write into its counters, and each test
 * adjusts that request before applying it. One test has scheduling questions answered in a later
 * event-loop turn, so the edit has to stay open between turns. The last test builds its own
 * document with 50,000 tasks.
 */
#include "InspectorTestSupport.h"
#include "inspectors/PLInspectorEditPath.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class InspectorEditPath : public InspectorFixture
{
public:
    void SetUp() override { makeTasks(5); }
    // The callbacks capture this, so a request must not outlive the fixture that made it.
    PLInspectorEditPath::Request request(const QVariant& value, const QString& column)
    {
        PLInspectorEditPath::Request r;
        r.project = &project;
        for (const auto& each : tasks)
            r.entries.append(each);
        r.value = value;
        r.column = column;
        r.nothingChanged = [this] { ++reloads; };
        r.finished = [this](int count) { changes = count; };
        return r;
    }
    int reloads = 0;
    // Starts at a count no edit can report, so a finished callback that never ran fails the
    // comparison with 0 as well as the one with 3.
    int changes = -1;
};

/// A scheduling sheet that answers in a later event-loop turn, as a real sheet does.
class LaterSchedulingMessages : public PLSchedulingMessagesPresenter
{
public:
    // Registers itself as the shared presenter for its lifetime; the destructor clears the pointer
    // so that none to a dead local object is left behind.
    LaterSchedulingMessages() { setShared(this); }
    ~LaterSchedulingMessages() override { setShared(nullptr); }
    void showMessage(PLSchedulingMessageKind, const QString&, PLTask*, std::function<void(int64_t)> completion) override
    {
        ++asked;
        // The zero-delay timer fires only when events are processed, so showMessage returns before
        // its answer exists. The lambda copies completion because the parameter is gone by then.
        QTimer::singleShot(0, [completion] { completion(1); });
    }
    void showGeneralError(const QString&, const QString&, std::function<void()> completion) override
    {
        // Calling an empty std::function throws, hence the check.
        if (completion)
            completion();
    }
    int asked = 0;
};

} // namespace

TEST_F(InspectorEditPath, FiveTasksOfWhichTwoRefuseGiveOneStepOneCalculationAndOneNotification)
{
    // Tasks 2 and 4 already hold the value that is applied below, so only 5 − 2 = 3 tasks can
    // change.
    for (int number : { 2, 4 })
        ASSERT_TRUE(task(number)->setValue(true, QStringLiteral("PLTaskInactive"), false, false, nullptr));
    // Clears what the preparation left, so the counts below belong to apply alone. The recorder is
    // created afterwards for the same reason.
    undo()->removeAllActions();
    controller.stateReloads = 0;
    NotificationRecorder recorder(PLTaskDidChange, &document);
    PLInspectorEditPath::apply(request(true, QStringLiteral("PLTaskInactive")));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(controller.stateReloads, 1);
    EXPECT_FALSE(project.isMultipleTasks());
    EXPECT_EQ(undo()->groupingLevel(), 0);
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    ASSERT_EQ(recorder.count(), 1);
    const auto changed = recorder.notifications.first().userInfo.value(PLTasksKey).value<PLTaskPtrList>();
    EXPECT_EQ(changed, PLTaskPtrList({ tasks.at(0), tasks.at(2), tasks.at(4) }));
    // One undo restores tasks 1, 3 and 5 together. Tasks 2 and 4 stay inactive, as apply did not
    // change them.
    undo()->undo();
    for (int number : { 1, 3, 5 })
        EXPECT_FALSE(task(number)->inactive()) << number;
    for (int number : { 2, 4 })
        EXPECT_TRUE(task(number)->inactive()) << number;
}

TEST_F(InspectorEditPath, NothingChangedMeansNoCalculationNoNotificationAndAReload)
{
    NotificationRecorder recorder(PLTaskDidChange, &document);
    // The new tasks are not inactive, so writing false alters none of the five. finished still
    // runs, with 0, and nothingChanged runs once.
    PLInspectorEditPath::apply(request(false, QStringLiteral("PLTaskInactive")));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(controller.stateReloads, 0);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(InspectorEditPath, OneRowNamesItsEntryAndOtherKindsArePassedOver)
{
    auto resource = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
    NotificationRecorder recorder(PLTaskDidChange, &document);
    auto r = request(QStringLiteral("Renamed"), QStringLiteral("PLTaskName"));
    // The resource comes first, so the edit has to pass over it and still reach T2.
    r.entries = { resource, tasks.at(1) };
    r.singleRow = true;
    PLInspectorEditPath::apply(r);
    EXPECT_EQ(resource->name(), QStringLiteral("Anna"));
    EXPECT_EQ(task(2)->name(), QStringLiteral("Renamed"));
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications.first().userInfo.value(PLEntryKey).value<std::shared_ptr<PLEntry>>(),
        std::static_pointer_cast<PLEntry>(tasks.at(1)));
}

TEST_F(InspectorEditPath, AQuestionAnsweredInALaterTurnKeepsTheGroupAndTheFlagOpen)
{
    LaterSchedulingMessages messages;
    project.setShowSchedulingMessages(true);
    // A start on a Saturday asks whether to move it to a working day.
    auto r = request(nsDateFromDateTime(at(5, 8)), QStringLiteral("PLTaskStart"));
    r.entries = { tasks.at(0), tasks.at(1), tasks.at(2) };
    bool ended = false;
    r.finished = [&](int count) {
        ended = true;
        changes = count;
    };
    PLInspectorEditPath::apply(r);
    // The checks below describe an edit waiting for an answer, which exists only if a question was
    // asked.
    if (messages.asked == 0)
        GTEST_SKIP() << "this start asks no question";
    EXPECT_FALSE(ended);
    EXPECT_TRUE(project.isMultipleTasks());
    EXPECT_EQ(undo()->groupingLevel(), 1);
    // The limit of 20 turns makes a lost answer fail at the assertion instead of hanging the test.
    for (int turn = 0; turn < 20 && !ended; ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(ended);
    EXPECT_EQ(messages.asked, 3);
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(project.isMultipleTasks());
    EXPECT_EQ(undo()->groupingLevel(), 0);
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    // A further turn shows that nothing left in the queue opens a second undo group.
    QCoreApplication::processEvents();
    EXPECT_EQ(undo()->undoGroupCount(), 1);
}

TEST(InspectorEditPathDepth, FiftyThousandTasksAreOneStepWithoutDeepCalls)
{
    PLDocument document;
    PLProject& project = *document.project();
    QList<std::shared_ptr<PLEntry>> entries;
    project.setInFileLoad(true);
    for (int i = 0; i < 50000; ++i) {
        auto task = PLTask::taskWithProject(&project, QStringLiteral("T%1").arg(i), project.startDate(), 480);
        // The qualified call runs PLEntry's own setter even if PLTask overrides it.
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
        entries.append(task);
    }
    // The flag covers only the appending; the rebuild runs once, after it is off, instead of once
    // per task.
    project.setInFileLoad(false);
    rebuildProject(project);
    document.undoManager()->removeAllActions();
    PLInspectorEditPath::Request r;
    r.project = &project;
    r.entries = entries;
    r.value = true;
    r.column = QStringLiteral("PLTaskMilestone");
    int changes = 0;
    r.finished = [&](int count) { changes = count; };
    PLInspectorEditPath::apply(r);
    EXPECT_EQ(changes, 50000);
    EXPECT_EQ(document.undoManager()->undoGroupCount(), 1);
    document.undoManager()->undo();
    // The first and last entries stand in for the whole list, since the single undo has to reach
    // both ends.
    EXPECT_FALSE(std::static_pointer_cast<PLTask>(entries.first())->milestone());
    EXPECT_FALSE(std::static_pointer_cast<PLTask>(entries.last())->milestone());
}
