/*
 * Drives the code sheet's controller over a small outline and checks what its edits do to the
 * preview, the undo history and the project's mask. Edits collect in the sheet and show in
 * preview(); the project's own mask takes them over in onBtnOKClicked() and stays as it was after
 * onBtnCancelClicked(). The row edits act on the selected row, so a test first selects a row or
 * adds one, which selects it. Messages for refused input arrive through the error presenter and
 * are gathered in the fixture's list.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLWBSCodeSheetController.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"

#include <gtest/gtest.h>

namespace {

#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// 0 project, 1 A [2 A1, 3 blank, 4 A2], 5 B
class WBSCodeSheet : public ::testing::Test
{
protected:
    // Tasks are appended in outline order, so a task's number in the sketch above is also its
    // index in codes(). The sheet is opened last, when the outline and its codes are complete.
    void SetUp() override
    {
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        // The blank row goes into the project's task list and into A's children by separate calls.
        // It sits between A1 and A2, so numbering that wrongly counted it would give A2 the third
        // position.
        blank = PLTask::taskWithProject(&project);
        project.appendTask(blank);
        a->addChildTask(blank);
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        b = appendTask(project, QStringLiteral("B"));
        rebuildProject(project);
        // Whatever the setup has registered is dropped, so canUndo() in the tests speaks for the
        // sheet's own actions.
        document.undoManager()->removeAllActions();
        sheet.setErrorPresenter([this](int64_t row, const QString& column, const QString& message) {
            errors.append({ row, column, message });
        });
        sheet.initSheet();
    }

    // Holds one entry per task, starting with the project task at index 0. A null code compares
    // equal to "" in Qt, so tests that need a null string check the task itself as well.
    QStringList codes() const
    {
        QStringList result;
        for (const auto& task : project.tasks())
            result.append(task->wbsCode());
        return result;
    }

    struct ShownError
    {
        int64_t row;
        QString column;
        QString message;
    };

    TestSchedulingMessages messages;
    PLDocument document;
    // Members are initialised in the order of declaration: the document must come before this
    // reference, and the reference before the sheet that takes its address.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, a1, blank, a2, b;
    PLWBSCodeSheetController sheet { &project };
    QList<ShownError> errors;
};

} // namespace

TEST_F(WBSCodeSheet, AMaskWithoutLevelsOpensWithOneNumberedLevel)
{
    ASSERT_TRUE(project.wbsMask()->items().isEmpty());
    EXPECT_EQ(sheet.numberOfRows(), 1);
    const PLWBSCodeSheetController::Row row = sheet.rowAt(0);
    EXPECT_EQ(row.level, 1);
    EXPECT_EQ(row.sequence, PLWBSMaskItem::Numbers);
    EXPECT_EQ(row.length, 0);
    EXPECT_EQ(row.separator, 1);
    EXPECT_EQ(sheet.preview(), QStringLiteral("1"));
    EXPECT_EQ(sheet.selectedRow(), -1);
    EXPECT_FALSE(sheet.isRemoveEnabled());
    EXPECT_TRUE(sheet.generateNewCodes());
    EXPECT_TRUE(sheet.verifyUniqueness());
    // The project's own mask is not touched by opening the sheet.
    EXPECT_TRUE(project.wbsMask()->items().isEmpty());
    // The identifiers are compared as literal strings, so the spelling "Sequenze" is part of what
    // is expected here.
    EXPECT_EQ(PLWBSCodeSheetController::columnIdentifiers(),
        (QStringList { "Level", "Text", "Sequenze", "Length", "Separator" }));
    EXPECT_EQ(PLWBSCodeSheetController::sequenceTitles().size(), 4);
    // Eleven titles stand for the indexes 0 to 10, with 0 meaning any length; the next test has
    // changeLength(11) refused.
    EXPECT_EQ(PLWBSCodeSheetController::lengthTitles().size(), 11);
    EXPECT_EQ(PLWBSCodeSheetController::separatorTitles().size(), 5);
    EXPECT_EQ(PLWBSCodeSheetController::separatorTitles().at(1), PLWBSMaskItem().separatorString());
}

TEST_F(WBSCodeSheet, EditsOfTheRowsChangeThePreview)
{
    // Each edit in turn on the selected row, with the preview it leaves.
    struct Edit
    {
        const char* what;
        int32_t value;
        bool applied;
        QString preview;
    };
    const QList<Edit> edits {
        { "prefix", 0, true, QStringLiteral("P1") },
        { "prefix", 1, true, QStringLiteral("P-1") },
        { "sequence", PLWBSMaskItem::UpperCaseLetters, true, QStringLiteral("P-A") },
        { "length", 3, true, QStringLiteral("P-AAA") },
        { "separator", 0, true, QStringLiteral("P-AAA") }, // a fixed length may go without separator
        { "add", 0, true, QStringLiteral("P-AAA1") },
        { "sequence", PLWBSMaskItem::LowerCaseLetters, true, QStringLiteral("P-AAAa") },
        { "separator", 0, false, QStringLiteral("P-AAAa") }, // any length keeps its separator
        { "separator", 4, true, QStringLiteral("P-AAAa") }, // the last level's separator is not shown
        { "add", 0, true, QStringLiteral("P-AAAa/1") },
        { "sequence", PLWBSMaskItem::Custom, true, QStringLiteral("P-AAAa/*") },
        { "length", 2, true, QStringLiteral("P-AAAa/**") },
        { "select", 0, true, QStringLiteral("P-AAAa/**") },
        { "length", 0, true, QStringLiteral("P-A.a/**") }, // any length without separator takes the point
        { "sequence", 9, false, QStringLiteral("P-A.a/**") },
        { "length", 11, false, QStringLiteral("P-A.a/**") },
    };
    sheet.setSelectedRow(0);
    for (const Edit& edit : edits) {
        const QString what = QString::fromLatin1(edit.what);
        // Stays true for the calls whose result is not looked at: prefix, add and select.
        bool applied = true;
        if (what == QLatin1String("prefix"))
            sheet.onPrefixDidChange(edit.value == 0 ? QStringLiteral("P") : QStringLiteral("P-"));
        else if (what == QLatin1String("sequence"))
            applied = sheet.changeSequence(edit.value);
        else if (what == QLatin1String("length"))
            applied = sheet.changeLength(edit.value);
        else if (what == QLatin1String("separator"))
            applied = sheet.changeSeparator(edit.value);
        else if (what == QLatin1String("add"))
            sheet.addNew();
        else if (what == QLatin1String("select"))
            sheet.setSelectedRow(edit.value);
        EXPECT_EQ(applied, edit.applied) << edit.what << " " << edit.value;
        // Compared after refused edits too, so a refusal must leave the rows unchanged.
        EXPECT_EQ(sheet.preview(), edit.preview) << edit.what << " " << edit.value;
    }
    EXPECT_EQ(sheet.numberOfRows(), 3);
    EXPECT_EQ(sheet.rowAt(2).level, 3);
    EXPECT_EQ(sheet.prefix(), QStringLiteral("P-"));
    // The one refused separator was shown at its row's separator cell.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().row, 1);
    EXPECT_EQ(errors.first().column, QStringLiteral("Separator"));
    EXPECT_EQ(errors.first().message,
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLWBSCodeInvalideSeparator")));
    EXPECT_EQ(sheet.rowAt(1).separator, 4);
    EXPECT_TRUE(project.wbsMask()->items().isEmpty());
}

TEST_F(WBSCodeSheet, WithoutSelectionThePopUpsDoNothing)
{
    EXPECT_FALSE(sheet.changeSequence(1));
    EXPECT_FALSE(sheet.changeLength(2));
    EXPECT_FALSE(sheet.changeSeparator(2));
    EXPECT_FALSE(sheet.deleteSelected());
    EXPECT_EQ(sheet.preview(), QStringLiteral("1"));
    // The sheet has one row, so index 5 does not exist and the selection remains -1.
    sheet.setSelectedRow(5);
    EXPECT_EQ(sheet.selectedRow(), -1);
}

TEST_F(WBSCodeSheet, DeletingSelectsTheRowThatTookItsPlaceAndKeepsTheLast)
{
    // Adding works without a selection: the opening row and two new ones make three, with the
    // newest, index 2, selected.
    sheet.addNew();
    sheet.addNew();
    EXPECT_EQ(sheet.selectedRow(), 2);
    EXPECT_TRUE(sheet.isRemoveEnabled());
    sheet.setSelectedRow(1);
    ASSERT_TRUE(sheet.changeSequence(PLWBSMaskItem::UpperCaseLetters));
    EXPECT_EQ(sheet.preview(), QStringLiteral("1.A.1"));

    sheet.setSelectedRow(0);
    EXPECT_TRUE(sheet.deleteSelected());
    EXPECT_EQ(sheet.selectedRow(), 0);
    EXPECT_EQ(sheet.preview(), QStringLiteral("A.1"));
    // With two rows left, removing index 1 leaves nothing in its place, so the selection moves up
    // to 0.
    sheet.setSelectedRow(1);
    EXPECT_TRUE(sheet.deleteSelected());
    EXPECT_EQ(sheet.selectedRow(), 0) << "the removed row was the last";
    EXPECT_EQ(sheet.preview(), QStringLiteral("A"));

    // The two successful deletions were silent; refusing to delete the last remaining row beeps
    // once.
    EXPECT_EQ(messages.beeps, 0);
    EXPECT_FALSE(sheet.deleteSelected());
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(sheet.numberOfRows(), 1);
}

TEST_F(WBSCodeSheet, TheCheckBoxesWriteTheSwitchesOfTheEditedMask)
{
    sheet.setGenerateNewCodes(false);
    sheet.setVerifyUniqueness(false);
    // The switches wait for the confirmation like the rows do: the project's mask still has its
    // old value here.
    EXPECT_TRUE(project.wbsMask()->generateCodes());
    ASSERT_TRUE(sheet.onBtnOKClicked());
    EXPECT_FALSE(project.wbsMask()->generateCodes());
    EXPECT_FALSE(project.wbsMask()->verifyUniqueCodes());
}

TEST_F(WBSCodeSheet, CancelChangesNothing)
{
    const QVariantMap before = snapshotOfProject(project);
    const QStringList codesBefore = codes();
    sheet.onPrefixDidChange(QStringLiteral("X-"));
    sheet.addNew();
    // No explicit selection is needed, as addNew() has selected the new row.
    sheet.changeSequence(PLWBSMaskItem::Custom);
    sheet.setGenerateNewCodes(false);
    sheet.onBtnCancelClicked();
    EXPECT_EQ(sheet.returnCode(), 0);
    EXPECT_EQ(codes(), codesBefore);
    EXPECT_TRUE(project.wbsMask()->items().isEmpty());
    EXPECT_TRUE(project.wbsMask()->prefix().isEmpty());
    EXPECT_TRUE(project.wbsMask()->generateCodes());
    EXPECT_FALSE(document.undoManager()->canUndo());
    EXPECT_SAME_STATE(before, snapshotOfProject(project));
}

TEST_F(WBSCodeSheet, ConfirmingRegeneratesEveryCodeAsOneUndoStep)
{
    sheet.onPrefixDidChange(QStringLiteral("P-"));
    // The sheet opens with no row selected, and without this call the two changes below would be
    // refused.
    sheet.setSelectedRow(0);
    sheet.changeSequence(PLWBSMaskItem::UpperCaseLetters);
    sheet.changeSeparator(2);
    sheet.addNew();
    sheet.changeLength(2);

    // The window could not end an edit in progress: nothing happens yet.
    EXPECT_FALSE(sheet.onBtnOKClicked(false));
    // The return code is -1 while the sheet is undecided, 1 once confirmed and 0 after cancelling.
    EXPECT_EQ(sheet.returnCode(), -1);
    EXPECT_FALSE(document.undoManager()->canUndo());

    NotificationRecorder recorder(PLProjectInfoDidChange, &document);
    ASSERT_TRUE(sheet.onBtnOKClicked());
    EXPECT_EQ(sheet.returnCode(), 1);
    // One notification covers the new mask and all regenerated codes together.
    EXPECT_EQ(recorder.count(), 1);
    // The project task carries the bare prefix. A is the first letter, its children get two digits
    // after the hyphen, and the blank row uses up no number, so A2 is "02" and not "03".
    EXPECT_EQ(codes(), (QStringList { "P-", "P-A", "P-A-01", "", "P-A-02", "P-B" }));
    EXPECT_TRUE(blank->wbsLevelString().isNull());
    EXPECT_EQ(project.wbsMask()->items().size(), 2);
    const QVariantMap after = snapshotOfProject(project);

    EXPECT_EQ(document.undoManager()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectWbsMaskChange")));
    document.undoManager()->undo();
    // The codes are generated again under the old mask: the positions of a full rebuild.
    EXPECT_TRUE(project.wbsMask()->items().isEmpty());
    EXPECT_EQ(codes(), (QStringList { "", "1", "1.1", "", "1.2", "2" }));
    EXPECT_TRUE(blank->wbsLevelString().isNull());
    // Nothing is left after a single undo, so the mask and the codes formed one step.
    EXPECT_FALSE(document.undoManager()->canUndo());
    document.undoManager()->redo();
    EXPECT_SAME_STATE(after, snapshotOfProject(project));
}
