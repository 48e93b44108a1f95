/*
 * Checks the shared controller behind the sheet that asks how to settle a scheduling conflict.
 * showMessageOfType only fills the sheet's state, which the tests then read and change. runMessage
 * also passes the message to the registered window side and reports the chosen option through a
 * completion, or answers with option 0 at once if no sheet can be shown. The box for not showing
 * messages again acts on the project of the sheet's task. Since the controller outlives each test,
 * the fixture resets the box before and after.
 */
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLSchedulingMessagesController.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tests compare the result with the key itself to notice an entry the string table lacks.
QString sheetText(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLSchedulingMessages"), key);
}

/// A window side that keeps the sheet up until the test ends it, and may be unable to show one.
class HeldSheet : public PLSchedulingMessagesPresenter
{
public:
    // Registers itself for exactly its own lifetime. The destructor has to take the registration
    // back, or the shared pointer would refer to a dead object in the next test.
    HeldSheet() { PLSchedulingMessagesPresenter::setShared(this); }
    ~HeldSheet() override { PLSchedulingMessagesPresenter::setShared(nullptr); }

    void showMessage(PLSchedulingMessageKind, const QString&, PLTask*, std::function<void(int64_t)> completion) override
    {
        // The completion is stored and not called, so the test decides when the sheet ends, with
        // which option and how often.
        ended = std::move(completion);
    }
    void showGeneralError(const QString&, const QString&, std::function<void()> completion) override
    {
        errorEnded = std::move(completion);
    }
    bool canShowSheet() const override { return hasMainWindow; }

    // Set to false, this makes the window side present but unable to show a sheet.
    bool hasMainWindow = true;
    std::function<void(int64_t)> ended;
    std::function<void()> errorEnded;
};

class SchedulingMessagesController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        task = appendTask(project, QStringLiteral("Pour"));
        project.setShowSchedulingMessages(true);
        // The box keeps its state in the shared controller from one showing to the next, so a tick
        // left by an earlier test would carry over into this one.
        sheet().handleBtnDoNotShowAgain(false);
    }
    // Runs before the fixture's members are destroyed, so the project behind the sheet's task
    // still exists when the box is reset.
    void TearDown() override { sheet().handleBtnDoNotShowAgain(false); }

    static PLSchedulingMessagesController& sheet() { return PLSchedulingMessagesController::sharedController(); }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> task;
};

} // namespace

TEST_F(SchedulingMessagesController, EachKindShowsItsOptionsAndAnswersTheChosenOne)
{
    const QStringList two { QStringLiteral("1"), QStringLiteral("2") };
    struct Case
    {
        int32_t kind;
        QString stem; // the option keys are stem + "Option" + 1, 2, 3
        int64_t options;
        int64_t selected[3]; // selectedOption after choosing the first, second and third button
    };
    // The kind numbers are written out, so a renumbering shows up here. Kinds 4 and 5 share one
    // set of option texts. Kind 1 is missing because it has no options and is checked after the
    // loop.
    const Case cases[] = {
        { 0, QStringLiteral("PLStartPreProjectBegin"), 2, { 0, 1, 0 } },
        { 2, QStringLiteral("PLStartOnNonWorkingDay"), 3, { 0, 1, 2 } },
        { 3, QStringLiteral("PLFinishOnNonWorkingDay"), 3, { 0, 1, 2 } },
        { 4, QStringLiteral("PLTaskConstraint"), 2, { 0, 1, 0 } },
        { 5, QStringLiteral("PLTaskConstraint"), 2, { 0, 1, 0 } },
        { 6, QStringLiteral("PLStartAndLink"), 2, { 0, 1, 0 } },
        { 7, QStringLiteral("PLTaskConstraintLink"), 3, { 0, 1, 2 } },
        { 8, QStringLiteral("PLTaskCalendar"), 2, { 0, 1, 0 } },
        { 9, QStringLiteral("PLResourceDates"), 2, { 0, 1, 0 } },
        { 10, QStringLiteral("PLExternalResource"), 2, { 0, 1, 0 } },
        { 11, QStringLiteral("PLProjectActuals"), 3, { 0, 1, 2 } },
        { 12, QStringLiteral("PLAssignmentStartOnNonWorkingDay"), 3, { 0, 1, 2 } },
        { 13, QStringLiteral("PLAssignmentFinishOnNonWorkingDay"), 3, { 0, 1, 2 } },
        // One option only informs: every caller gives its edit up.
        { 14, QStringLiteral("PLSummaryConstraint"), 1, { 0, 0, 0 } },
        { 15, QStringLiteral("PLSummaryChildConstraint"), 2, { 0, 1, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QStringList keys;
        for (int option = 1; option <= c.options; ++option)
            keys.append(c.stem + QStringLiteral("Option") + QString::number(option));
        EXPECT_EQ(PLSchedulingMessagesController::optionKeysForKind(c.kind), keys);
        // All three buttons are tried for each kind, including those it does not offer. With two
        // options the third choice falls back to 0, never to an answer the caller does not know.
        for (int choice = 0; choice < 3; ++choice) {
            sheet().showMessageOfType(c.kind, QStringLiteral("message"), task.get());
            EXPECT_EQ(sheet().messageType(), c.kind);
            EXPECT_EQ(sheet().optionCount(), c.options);
            // Every showing starts on the first option.
            EXPECT_EQ(sheet().checkedOption(), 0);
            EXPECT_EQ(sheet().selectedOption(), 0);
            QStringList titles;
            for (const QString& key : keys) {
                titles.append(sheetText(key));
                // Comparing titles with sheetText alone would also pass if both sides fell back to
                // the key, so the key itself is ruled out.
                EXPECT_NE(sheetText(key), key) << "the string table has a text for " << key.toStdString();
            }
            EXPECT_EQ(sheet().optionTitles(), titles);
            sheet().setCheckedOption(choice);
            EXPECT_EQ(sheet().selectedOption(), c.selected[choice]) << "choice " << choice;
        }
    }

    // Kind 1 and unknown kinds show no options view: nothing can be chosen, the edit is given up.
    for (const int32_t kind : { 1, 16, 99, -3 }) {
        SCOPED_TRACE(kind);
        // Leaves the third option of kind 3 chosen first, to prove that the old choice does not
        // leak into a kind without options.
        sheet().showMessageOfType(3, QStringLiteral("message"), task.get());
        sheet().setCheckedOption(2);
        sheet().showMessageOfType(kind, QStringLiteral("message"), task.get());
        EXPECT_FALSE(sheet().showsOptionsView());
        EXPECT_TRUE(PLSchedulingMessagesController::optionKeysForKind(kind).isEmpty());
        EXPECT_TRUE(sheet().optionTitles().isEmpty());
        EXPECT_EQ(sheet().selectedOption(), 0);
    }
}

TEST_F(SchedulingMessagesController, AMessageShowsTitleTextAndBoxAndAnnouncesItself)
{
    // One recorder listens for this document only, the other for any sender, so that an
    // announcement without a document can be told from none at all.
    NotificationRecorder fromDocument(SchedulingMessageWillShow, &document);
    NotificationRecorder any(SchedulingMessageWillShow, nullptr);
    sheet().showMessageOfType(0, QStringLiteral("Task 1 would start early."), task.get());
    EXPECT_EQ(fromDocument.count(), 1);
    EXPECT_EQ(sheet().task(), task.get());
    EXPECT_EQ(sheet().title(), sheetText(QStringLiteral("PLTitle")));
    EXPECT_EQ(sheet().message(), QStringLiteral("Task 1 would start early."));
    EXPECT_TRUE(sheet().isDoNotShowAgainVisible());
    EXPECT_TRUE(sheet().isCancelHidden());
    for (const char* key : { "PLTitle", "PLDontShowThisAgain" })
        EXPECT_NE(sheetText(QLatin1String(key)), QLatin1String(key)) << key;
    EXPECT_EQ(sheet().okTitle(), sheetText(QStringLiteral("OK")));
    EXPECT_EQ(sheet().doNotShowAgainTitle(), sheetText(QStringLiteral("PLDontShowThisAgain")));

    // A message about no task (resources from another document) is announced without a document.
    any.clear();
    sheet().showMessageOfType(10, QStringLiteral("Take the resources?"), nullptr);
    EXPECT_EQ(any.count(), 1);
    // Still the 1 from the first message: the announcement without a document does not reach the
    // recorder bound to this one.
    EXPECT_EQ(fromDocument.count(), 1);
    EXPECT_EQ(sheet().task(), nullptr);

    // A plain error: no options, no box, no announcement, option 0.
    any.clear();
    sheet().showGeneralErrorWithTitle(QStringLiteral("Cannot link"), QStringLiteral("The tasks are linked."));
    EXPECT_EQ(any.count(), 0);
    // A plain error has a type of its own, 100, and its own title and text. The previous message
    // is emptied, so nothing of it can show through.
    EXPECT_EQ(sheet().messageType(), 100);
    EXPECT_EQ(sheet().optionCount(), 0);
    EXPECT_FALSE(sheet().isDoNotShowAgainVisible());
    EXPECT_TRUE(sheet().message().isEmpty());
    EXPECT_EQ(sheet().generalTitle(), QStringLiteral("Cannot link"));
    EXPECT_EQ(sheet().generalMessage(), QStringLiteral("The tasks are linked."));
    EXPECT_EQ(sheet().task(), nullptr);
    EXPECT_EQ(sheet().selectedOption(), 0);
}

TEST_F(SchedulingMessagesController, TheBoxSwitchesTheProjectsMessagesAndMarksTheDocumentEdited)
{
    sheet().showMessageOfType(2, QStringLiteral("message"), task.get());
    const int64_t changes = document.changeCount();
    // canUndo only tells whether something can be undone. Comparing it before and after shows that
    // the box leaves this unchanged although the document counts as edited.
    const int64_t undoCount = document.undoManager()->canUndo();
    sheet().handleBtnDoNotShowAgain(true);
    EXPECT_FALSE(project.showSchedulingMessages());
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_GT(document.changeCount(), changes);
    EXPECT_EQ(document.undoManager()->canUndo(), undoCount);
    // Checked and unchecked again before OK: messages stay on.
    sheet().handleBtnDoNotShowAgain(false);
    EXPECT_TRUE(project.showSchedulingMessages());

    // The box keeps its state across a plain error, which hides it.
    sheet().handleBtnDoNotShowAgain(true);
    sheet().showGeneralErrorWithTitle(QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_FALSE(sheet().isDoNotShowAgainVisible());
    sheet().showMessageOfType(3, QStringLiteral("message"), task.get());
    EXPECT_TRUE(sheet().isDoNotShowAgainVisible());
    EXPECT_TRUE(sheet().isDoNotShowAgainChecked());

    // Without a task the box changes no project.
    project.setShowSchedulingMessages(true);
    sheet().showMessageOfType(10, QStringLiteral("message"), nullptr);
    // Messages were just switched on by hand while the box was still ticked, so any write through
    // the box would be visible as a false here.
    const int64_t before = document.changeCount();
    sheet().handleBtnDoNotShowAgain(true);
    EXPECT_TRUE(sheet().isDoNotShowAgainChecked());
    EXPECT_TRUE(project.showSchedulingMessages());
    EXPECT_EQ(document.changeCount(), before);
}

TEST_F(SchedulingMessagesController, EveryShowingEndsWithExactlyOneCompletion)
{
    int calls = 0;
    // Starts at -1, so that an answer of 0 proves the completion was really called.
    int64_t answer = -1;
    const auto completion = [&](int64_t option) {
        ++calls;
        answer = option;
    };

    // No window side: option 0 at once.
    sheet().runMessage(PLSchedulingMessageKind::StartOnNonWorkingDay, QStringLiteral("m"), task.get(), completion);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(sheet().isWindowVisible());

    // From here to the end of the test a window side is registered; the run above had to come
    // first to find none.
    HeldSheet window;
    // A window side without main window: option 0 at once as well.
    window.hasMainWindow = false;
    calls = 0;
    sheet().runMessage(PLSchedulingMessageKind::StartOnNonWorkingDay, QStringLiteral("m"), task.get(), completion);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, 0);
    // The stored completion is still empty, so the window side was not even asked to show the
    // message.
    EXPECT_FALSE(window.ended);

    // Shown: visible until it ends; a second end report is not passed on.
    window.hasMainWindow = true;
    calls = 0;
    sheet().runMessage(PLSchedulingMessageKind::StartOnNonWorkingDay, QStringLiteral("m"), task.get(), completion);
    EXPECT_TRUE(sheet().isWindowVisible());
    // While the sheet is up the caller gets no answer yet; the completion waits for the window's
    // report.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(window.ended);
    window.ended(2);
    window.ended(1);
    // The first report, 2, wins. The later 1 neither calls the completion again nor changes the
    // answer.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, 2);
    EXPECT_FALSE(sheet().isWindowVisible());

    // The caller reads the sheet's selectedOption, not what the window reported.
    sheet().runMessage(PLSchedulingMessageKind::SummaryConstraint, QStringLiteral("m"), task.get(), completion);
    window.ended(1);
    // The counter was not reset, so 2 means one call for this showing. The window reported 1, but
    // this kind has a single option and therefore answers 0.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(answer, 0);

    // A plain error is up until it ends, too.
    sheet().runGeneralError(nullptr, QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_TRUE(sheet().isWindowVisible());
    // Errors end through a completion of their own, which carries no option.
    ASSERT_TRUE(window.errorEnded);
    window.errorEnded();
    EXPECT_FALSE(sheet().isWindowVisible());
}

TEST_F(SchedulingMessagesController, TheTaskIsNotKeptAliveByTheSheet)
{
    // This task is created for the project but not added to its list, so the local pointer is its
    // owner and reset() destroys it.
    auto doomed = PLTask::taskWithProject(&project);
    sheet().showMessageOfType(2, QStringLiteral("message"), doomed.get());
    doomed.reset();
    // The sheet must notice the end of the task and report null instead of keeping a stale
    // pointer.
    EXPECT_EQ(sheet().task(), nullptr);
    // The box then has no project to change.
    sheet().handleBtnDoNotShowAgain(true);
    // Still the value from SetUp: the box was ticked, but the way to the project led through the
    // task.
    EXPECT_TRUE(project.showSchedulingMessages());
}
