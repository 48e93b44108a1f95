/*
 * Puts the yes/no sheet in front of the removal of resources and checks, click by click, what the
 * project and the undo manager hold afterwards. The fixture installs the controller as presenter
 * and gives it a window, so a removal called on the project opens a sheet under that window, and
 * an answer either leads to the next sheet or ends the removal. Other tests open the sheet
 * directly to check its answer codes and its one-button form, and the last one covers a separate
 * view with a check box. Provider and presenter are set through static calls and outlive a test,
 * so teardown resets them.
 */
#include "dialogs/ui/PLAttachmentAccessoryView.h"
#include "dialogs/ui/PLDeleteWarningController.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLDeleteWarningPresenter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Anna, Bert and Cleo have assignments, Dora has none; the delete warning sheet is the model's
/// confirmation and goes on a plain shown window.
class DeleteWarningSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto build = appendTask(project, QStringLiteral("Build"));
        for (const char* name : { "Anna", "Bert", "Cleo", "Dora" }) {
            auto resource = appendResource(project, QString::fromLatin1(name), PLResourceType::Work);
            resource->setIsNull(false);
            if (QLatin1String(name) != QLatin1String("Dora"))
                project.addAssignment(PLAssignment::assignmentWithProject(&project, build.get(), resource.get()));
        }
        rebuildProject(project);
        project.applyResourceFilter();
        // Clears whatever building the project recorded, so that canUndo() in the tests speaks
        // about the removal alone.
        document.undoManager()->removeAllActions();
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
        host->show();
        // The provider captures the raw pointer, so it must not be called once host is gone.
        QWidget* window = host.get();
        PLDeleteWarningController::setMainWindowProvider([window] { return window; });
        PLDeleteWarningController::installAsPresenter(true);
    }
    void TearDown() override
    {
        // Presenter and provider go first, while the window still exists; after host.reset() the
        // captured pointer would dangle.
        PLDeleteWarningController::installAsPresenter(false);
        PLDeleteWarningController::setMainWindowProvider(nullptr);
        host.reset();
        // No event loop runs between tests, so objects released with deleteLater() are destroyed
        // here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /// The sheet that waits for an answer, or null.
    PLDeleteWarningController* openSheet() const
    {
        // An answered sheet can stay a child of the window until its deferred deletion, so being
        // found is not enough and isEnded() decides.
        for (auto* sheet : host->findChildren<PLDeleteWarningController*>()) {
            if (!sheet->isEnded())
                return sheet;
        }
        return nullptr;
    }
    QStringList names() const
    {
        QStringList result;
        for (const auto& each : project.resources())
            result.append(each->name());
        return result;
    }

    PLDocument document;
    // Member order matters: document must be constructed before this reference is taken from it.
    PLProject& project = *document.project();
    std::unique_ptr<QWidget> host;
};

enum class Answer { Yes, YesForAll, No, NoForAll, Escape };

} // namespace

// Each case starts one removal of all four rows and answers the sheets in turn. Dora raises no
// question, so there are at most three. The next sheet has to be open as soon as the click on the
// previous one returns, since nothing waits in between.
TEST_F(DeleteWarningSheet, TheModelsRemovalAsksOneSheetPerResourceWithAssignments)
{
    struct Case
    {
        const char* what;
        QList<Answer> answers;
        int sheets;
        QStringList remaining;
    };
    const QStringList all { "Anna", "Bert", "Cleo", "Dora" };
    const Case cases[] = {
        { "yes to each", { Answer::Yes, Answer::Yes, Answer::Yes }, 3, {} },
        { "yes for all", { Answer::YesForAll }, 1, {} },
        // Keeping one keeps all: nothing is removed.
        { "yes then no", { Answer::Yes, Answer::No }, 2, all },
        { "no for all", { Answer::NoForAll }, 1, all },
        { "escape answers no", { Answer::Escape }, 1, all },
    };
    for (const Case& c : cases) {
        // The same four rows are valid in every case, because a case either keeps all resources or
        // brings them back with undo.
        project.removeResourcesAtRows(PLIndexSet { 0, 1, 2, 3 });
        int asked = 0;
        for (Answer answer : c.answers) {
            PLDeleteWarningController* sheet = openSheet();
            ASSERT_TRUE(sheet) << c.what;
            ++asked;
            // isVisibleTo() asks whether the box would show along with its sheet, so the result
            // does not hang on the state of the window.
            EXPECT_TRUE(sheet->multipleBox()->isVisibleTo(sheet)) << c.what;
            EXPECT_FALSE(sheet->multipleBox()->isChecked()) << c.what;
            if (asked == 1) {
                EXPECT_TRUE(sheet->titleLabel()->text().contains(QStringLiteral("(1) \"Anna\""))) << c.what;
            }
            // The box is set before the click because it is part of the answer. For Escape it
            // stays off, and one plain no is enough to keep everything.
            sheet->multipleBox()->setChecked(answer == Answer::YesForAll || answer == Answer::NoForAll);
            if (answer == Answer::Escape)
                QTest::keyClick(sheet, Qt::Key_Escape);
            else if (answer == Answer::Yes || answer == Answer::YesForAll)
                sheet->yesButton()->click();
            else
                sheet->noButton()->click();
        }
        EXPECT_FALSE(openSheet()) << c.what;
        EXPECT_EQ(asked, c.sheets) << c.what;
        EXPECT_EQ(names(), c.remaining) << c.what;
        if (c.remaining.isEmpty()) {
            // What was removed comes back in one step.
            document.undoManager()->undo();
            EXPECT_EQ(names(), all) << c.what;
            EXPECT_FALSE(document.undoManager()->canUndo()) << c.what;
            // Drops what undo() left for redo, so the next case starts with an empty manager.
            document.undoManager()->removeAllActions();
        } else {
            EXPECT_FALSE(document.undoManager()->canUndo()) << c.what;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DeleteWarningSheet, AnswersFollowTheButtonAndTheBoxOnlyWhereItIsOffered)
{
    struct Case
    {
        bool multiple;
        bool box;
        bool yes;
        int64_t code;
    };
    // Codes 1 and 2 are yes, 3 and 4 are no, and 2 and 4 are the forms for all. In the last two
    // rows the box is ticked although it is hidden, and the codes stay 1 and 3.
    const Case cases[] = {
        { true, false, true, 1 },
        { true, true, true, 2 },
        { true, false, false, 3 },
        { true, true, false, 4 },
        { false, true, true, 1 },
        { false, true, false, 3 },
    };
    for (const Case& c : cases) {
        int64_t code = 0;
        PLDeleteWarningController* sheet = PLDeleteWarningController::showConfirmWithTitel(
            QStringLiteral("Title"), QStringLiteral("Message"), c.multiple, [&code](int64_t answer) { code = answer; });
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->multipleBox()->isVisibleTo(sheet), c.multiple);
        EXPECT_TRUE(sheet->yesButton()->isDefault());
        sheet->multipleBox()->setChecked(c.box);
        (c.yes ? sheet->yesButton() : sheet->noButton())->click();
        // The callback has run by the time click() returns, which also keeps the captured local
        // valid.
        EXPECT_EQ(code, c.code) << c.multiple << c.box << c.yes;
    }
}

TEST_F(DeleteWarningSheet, WithoutAMainWindowTheRemovalEndsKeepingEverything)
{
    PLDeleteWarningController::setMainWindowProvider([] { return nullptr; });
    int64_t code = 0;
    EXPECT_FALSE(PLDeleteWarningController::showConfirmWithTitel(
        QStringLiteral("T"), QStringLiteral("M"), true, [&code](int64_t answer) { code = answer; }));
    // With no window there is no sheet, yet the callback still gets an answer: 4, no for all. A
    // caller that waits for the callback is therefore not left hanging.
    EXPECT_EQ(code, 4);
    EXPECT_FALSE(PLDeleteWarningController::showInfoWithTitel(QStringLiteral("T"), QStringLiteral("M")));
    // Row 0 (Anna) needs a question and gets the no; row 3 (Dora) needs none but stays too, as one
    // refusal keeps the whole selection.
    project.removeResourcesAtRows(PLIndexSet { 0, 3 });
    EXPECT_EQ(names(), QStringList({ "Anna", "Bert", "Cleo", "Dora" }));
    // The project is not left in the middle of a deletion: one without questions goes through.
    project.removeResourcesAtRows(PLIndexSet { 3 });
    EXPECT_EQ(names(), QStringList({ "Anna", "Bert", "Cleo" }));
}

TEST_F(DeleteWarningSheet, TheInformationFormHasOnlyOK)
{
    PLDeleteWarningController* sheet
        = PLDeleteWarningController::showInfoWithTitel(QStringLiteral("Title"), QStringLiteral("Message"));
    ASSERT_TRUE(sheet);
    // The information form is the same sheet with its no button and box hidden; the yes button
    // carries the OK text.
    EXPECT_FALSE(sheet->noButton()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->multipleBox()->isVisibleTo(sheet));
    EXPECT_EQ(
        sheet->yesButton()->text(), PLLocalizedString(QStringLiteral("PLDeleteWarningSheet"), QStringLiteral("OK")));
    EXPECT_EQ(sheet->messageLabel()->text(), QStringLiteral("Message"));
    sheet->yesButton()->click();
    EXPECT_TRUE(sheet->isEnded());
}

TEST(AttachmentAccessoryView, EmbedReadsTheCheckBox)
{
    PLAttachmentAccessoryView view;
    // Going from off to on and back to off covers both changes of the box.
    for (bool embed : { false, true, false }) {
        view.setEmbed(embed);
        EXPECT_EQ(view.embed(), embed);
        EXPECT_EQ(view.btnEmbed()->isChecked(), embed);
    }
}
