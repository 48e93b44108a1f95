/*
 * Checks what an assignment edit does when the new value clashes with the task's dates or the
 * resource's calendar. The fixture leaves the task with its work assignment alone and an empty
 * undo stack; the tests then set an answer for the message sheet, make the edit, and look at the
 * questions asked, the assignment, the calendar and the undo stack. The answer has to be set
 * before the edit, which asks and finishes with it. An edit that raises two questions gets a sheet
 * with a list of answers.
 */
#include "AssignmentFieldsTestSupport.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLSchedulingMessagesController.h"

#include <QList>

namespace {

using Kind = PLSchedulingMessageKind;

/// A sheet that gives each message the next of its answers (then option 0).
class ScriptedMessages : public TestSchedulingMessages
{
public:
    explicit ScriptedMessages(QList<int64_t> answers)
        : m_answers(std::move(answers))
    { }
    void showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
        std::function<void(int64_t selectedOption)> completion) override
    {
        // The inherited answer has to be set before the base call, which takes over the
        // completion. The empty check keeps takeFirst() off an empty list, which Qt does not
        // allow.
        answer = m_answers.isEmpty() ? 0 : m_answers.takeFirst();
        TestSchedulingMessages::showMessage(kind, message, task, std::move(completion));
    }

private:
    QList<int64_t> m_answers;
};

QList<Kind> kindsOf(const TestSchedulingMessages& sheet)
{
    QList<Kind> kinds;
    for (const auto& message : sheet.messages)
        kinds.append(message.kind);
    return kinds;
}

} // namespace

class AssignmentCheckedEdit : public AssignmentFields
{
protected:
    void SetUp() override
    {
        AssignmentFields::SetUp();
        // Only the work assignment: the task's finish is its finish.
        project.removeAssignment(material);
        project.removeAssignment(cost);
        settleProject(project);
        // Emptied last, so that a later canUndo() tells about the edit under test and not about
        // the set-up.
        undo()->removeAllActions();
    }

    void makeFixedDuration()
    {
        build->setTaskType(PLTaskType::FixedDuration);
        settleProject(project);
        undo()->removeAllActions();
    }
};

// The new work of 300 is below the 600 already done. Among these types the fixed-duration task
// alone has to decide: answer 1 applies the value, answer 0 refuses it, and with messages off it
// is refused without asking. The other two take it although the sheet would answer 0.
TEST_F(AssignmentCheckedEdit, WorkBelowTheActualWorkOfAFixedDurationTaskAsks)
{
    struct Case
    {
        PLTaskType type;
        int64_t answer;
        bool showMessages;
        bool asks, applied;
    };
    const Case cases[] = {
        { PLTaskType::FixedDuration, 1, true, true, true },
        { PLTaskType::FixedDuration, 0, true, true, false },
        { PLTaskType::FixedDuration, 1, false, false, false },
        { PLTaskType::FixedUnits, 0, true, false, true },
        { PLTaskType::FixedWork, 0, true, false, true },
    };
    for (const Case& c : cases) {
        build->setTaskType(c.type);
        work->setWork(960);
        work->setActualWork(600);
        project.setShowSchedulingMessages(c.showMessages);
        project.setLastWarningMessage(QString());
        messages.messages.clear();
        messages.answer = c.answer;
        int calls = 0;
        bool outcome = false;
        work->setValue(300.0, QStringLiteral("PLAssignmentWork"), true, true, [&](bool applied) {
            ++calls;
            outcome = applied;
        });
        // The completion may come through the event loop, so pending events run before the count
        // is read. The lambda holds references to locals of this pass and must be called before
        // the pass ends.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(outcome, c.applied);
        EXPECT_EQ(!messages.messages.isEmpty(), c.asks);
        if (c.asks) {
            EXPECT_EQ(messages.messages.first().kind, Kind::ResourceDates);
            EXPECT_EQ(messages.messages.first().task, build.get());
        }
        if (!c.showMessages) {
            EXPECT_FALSE(project.lastWarningMessage().isEmpty());
        }
        undo()->removeAllActions();
    }
}

TEST_F(AssignmentCheckedEdit, AStartOnANonWorkingDayByAnswer)
{
    const PLDateTime wednesday = at(2, 8);
    struct Case
    {
        int64_t answer;
        bool applied;
        PLDateTime start;
    };
    const Case cases[] = {
        { 0, false, PLNoDate },
        { 1, true, at(3, 8) },
        { 2, true, wednesday },
    };
    // The holiday is set once for all cases. Answers 0 and 1 must leave the calendar alone, and
    // answer 2 comes last because it turns the day into a working day.
    holidayOf(*anna, wednesday);
    for (const Case& c : cases) {
        const QVariantMap before = state();
        messages.messages.clear();
        messages.answer = c.answer;
        EXPECT_EQ(edit(*work, QStringLiteral("PLAssignmentStart"), dateValue(wednesday)), c.applied) << c.answer;
        EXPECT_EQ(kindsOf(messages), QList<Kind> { Kind::AssignmentStartOnNonWorkingDay });
        // The third answer makes the day a working day of the resource.
        EXPECT_EQ(anna->calendar()->isWorkday(at(2, 10)), c.answer == 2);
        if (!c.applied) {
            EXPECT_SAME_ASSIGNMENT_STATE(before, state());
            EXPECT_FALSE(undo()->canUndo());
            continue;
        }
        EXPECT_EQ(work->start(), c.start);
        undo()->undo();
        EXPECT_EQ(work->start(), at(0, 8));
        undo()->removeAllActions();
    }
}

TEST_F(AssignmentCheckedEdit, AnElapsedTaskNeverAsksAboutNonWorkingDays)
{
    build->setDurationEnumerated(true);
    // Answer 0 would refuse the edit, so its success on day 5, a Saturday when day 2 is a
    // Wednesday, shows that nothing was asked.
    messages.answer = 0;
    EXPECT_TRUE(edit(*work, QStringLiteral("PLAssignmentStart"), dateValue(at(5, 8))));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(AssignmentCheckedEdit, AFixedDurationTaskComparesTheNewFinishWithItsOwn)
{
    makeFixedDuration();
    const PLDateTime start = work->start();
    // A later start gives a finish after the task's: the question comes, and option 0 keeps the start.
    messages.answer = 0;
    EXPECT_FALSE(edit(*work, QStringLiteral("PLAssignmentStart"), dateValue(at(0, 9))));
    EXPECT_EQ(kindsOf(messages), QList<Kind> { Kind::ResourceDates });
    EXPECT_EQ(work->start(), start);

    messages.messages.clear();
    messages.answer = 1;
    EXPECT_TRUE(edit(*work, QStringLiteral("PLAssignmentStart"), dateValue(at(0, 9))));
    EXPECT_EQ(work->start(), at(0, 9));

    // A finish equal to the task's passes without a question.
    messages.messages.clear();
    messages.answer = 0;
    const PLDateTime taskFinish = build->finish();
    // A finish that already matches would be no change, and edits that change nothing report false
    // elsewhere in these tests, so the check runs only when the two differ.
    if (work->finish() != taskFinish) {
        EXPECT_TRUE(edit(*work, QStringLiteral("PLAssignmentFinish"), dateValue(taskFinish)));
        EXPECT_TRUE(messages.messages.isEmpty());
    }
}

TEST_F(AssignmentCheckedEdit, AFinishOnANonWorkingDayByAnswer)
{
    makeFixedDuration();
    const PLDateTime wednesday = at(2, 12);
    holidayOf(*anna, wednesday);
    {
        // Option 2 keeps the day, which becomes a working day, and still compares with the task's finish:
        // stopping there keeps the calendar's new working day.
        ScriptedMessages sheet({ 2, 0 });
        EXPECT_FALSE(edit(*work, QStringLiteral("PLAssignmentFinish"), dateValue(wednesday)));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(kindsOf(sheet), (QList<Kind> { Kind::AssignmentFinishOnNonWorkingDay, Kind::ResourceDates }));
        EXPECT_TRUE(anna->calendar()->isWorkday(wednesday));
        EXPECT_FALSE(undo()->canUndo());
    }
    {
        // Option 1 takes the last working time before the day and skips the comparison.
        const PLDateTime thursday = at(3, 12);
        holidayOf(*anna, thursday);
        ScriptedMessages sheet({ 1 });
        EXPECT_TRUE(edit(*work, QStringLiteral("PLAssignmentFinish"), dateValue(thursday)));
        EXPECT_EQ(kindsOf(sheet), QList<Kind> { Kind::AssignmentFinishOnNonWorkingDay });
        // Wednesday counts here only because the first block left it a working day; with its
        // holiday still in place, the last working time before Thursday would fall earlier.
        EXPECT_EQ(work->finish(), at(2, 17));
        EXPECT_TRUE(undo()->canUndo());
    }
}

TEST_F(AssignmentCheckedEdit, WithMessagesOffEachConflictBecomesTheLastWarning)
{
    holidayOf(*anna, at(2, 12));
    project.setShowSchedulingMessages(false);
    const QVariantMap before = state();
    messages.beeps = 0;
    EXPECT_FALSE(edit(*work, QStringLiteral("PLAssignmentFinish"), dateValue(at(2, 12))));
    // With messages off no answer can be given, so the edit is refused with one beep, and the
    // stored warning names the date in question.
    EXPECT_TRUE(project.lastWarningMessage().contains(project.longDateString(at(2, 12))));
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_SAME_ASSIGNMENT_STATE(before, state());
}

TEST_F(AssignmentCheckedEdit, TheUndoOfACheckedEditRestoresTheTaskAndItsAssignments)
{
    const QVariantMap before = state();
    ASSERT_TRUE(edit(*work, QStringLiteral("PLTaskWork"), workText(1440, PLResourceType::Work)));
    EXPECT_DOUBLE_EQ(work->work(), 1440);
    const QVariantMap after = state();
    undo()->undo();
    EXPECT_SAME_ASSIGNMENT_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_ASSIGNMENT_STATE(after, state());
}
