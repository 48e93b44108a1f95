#include "DocumentControllerTestSupport.h"
#include "document/PLDocumentRecovery.h"
#include "document/PLDocumentTypes.h"
#include "document/PLFileLock.h"
#include "document/ui/PLPasswordEntrySheetController.h"
#include "document/ui/PLRecoverDocumentsWindow.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "platform/PLClock.h"
#include "platform/PLLocalHost.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManager.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString recoveryString(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLRecoveryStrings"), QLatin1String(key));
}

QString titleInFile(const QString& file)
{
    PLDocument read;
    return read.readFromFile(file, false, nullptr) ? read.project()->title() : QStringLiteral("(unreadable)");
}

void writePlan(const QString& file, const QString& title, const QString& password = {})
{
    ASSERT_TRUE(writeNativePlanFile(file, title, password));
}

/// The owner of a process that ran on this machine and ended.
PLLockOwner endedOwner()
{
    QProcess process;
    process.start(QStringLiteral("true"));
    PLLockOwner owner = PLLockOwner::current();
    owner.pid = process.waitForStarted() ? process.processId() : 0;
    process.waitForFinished();
    owner.processMark.clear();
    return owner;
}

template <typename T> T* shownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<T*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

class RecoveryTest : public DocumentControllerTest
{
protected:
    void SetUp() override
    {
        DocumentControllerTest::SetUp();
        store = std::make_unique<PLRecoveryStore>(path(QStringLiteral("state/plenko/recovery")));
        controller->setRecoveryStore(*store);
    }

    /// The document's copies timed by the test's clock.
    PLDocumentRecovery* recovery(PLDocument* document)
    {
        PLDocumentRecovery* found = controller->recoveryForDocument(document);
        found->setClock([this] { return now; });
        return found;
    }

    /// Lets the pause pass and writes the copy that is due.
    bool copyAfterPause(PLDocument* document)
    {
        now += PLRecoveryTiming::PauseMs;
        PLDocumentRecovery* copies = recovery(document);
        const bool copied = copies->copyIfDue();
        // The slices of a snapshot that one did not hold, as the events would run them.
        while (copies->isTakingSnapshot())
            copies->continueSnapshot();
        PLDocumentRecovery::waitForWrites();
        QCoreApplication::sendPostedEvents();
        return copied;
    }

    QList<PLRecoveryEntry> copies()
    {
        PLDocumentRecovery::waitForWrites();
        return store->entries();
    }

    /// A copy of a plan titled `title`, left by a process that ended, for the file (none: untitled).
    PLRecoveryEntry leftCopy(const QString& title, const QString& original, const QString& password = {})
    {
        const QString made = path(QStringLiteral("made.plp6"));
        writePlan(made, title, password);
        QFile file(made);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        PLRecoveryEntry entry;
        entry.id = QStringLiteral("left-") + title;
        entry.originalPath = original;
        entry.title = original.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(original).completeBaseName();
        entry.time = PLClock::now();
        entry.owner = endedOwner();
        entry.noteOriginal();
        EXPECT_TRUE(store->write(entry, file.readAll(), nullptr));
        return entry;
    }

    std::unique_ptr<PLRecoveryStore> store;
    qint64 now = 0;
};

} // namespace

// A copy is written once the user paused, for an untitled document too; saving, reverting, closing without saving
// and turning the preference off remove it.
TEST_F(RecoveryTest, TheCopyFollowsTheChangesAndGoesWithSaveRevertAndDontSave)
{
    controller->newDocument();
    PLDocument* document = controller->documents().constFirst();
    recovery(document);
    editTitle(document, QStringLiteral("First draft"));
    now += PLRecoveryTiming::PauseMs - 1;
    EXPECT_FALSE(recovery(document)->copyIfDue());
    ASSERT_TRUE(copyAfterPause(document));
    QList<PLRecoveryEntry> kept = copies();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].isUntitled());
    EXPECT_EQ(kept[0].title, document->displayName());
    EXPECT_EQ(kept[0].owner.pid, PLLocalHost::processId());
    EXPECT_EQ(titleInFile(store->copyPath(kept[0].id)), QStringLiteral("First draft"));
    // This process's own copies are no orphans.
    EXPECT_TRUE(store->orphans().isEmpty());

    const QString file = path(QStringLiteral("Plan.plp6"));
    ASSERT_TRUE(controller->saveDocumentToPath(document, file));
    EXPECT_TRUE(copies().isEmpty());

    editTitle(document, QStringLiteral("Second draft"));
    ASSERT_TRUE(copyAfterPause(document));
    kept = copies();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].originalPath, file);
    EXPECT_FALSE(kept[0].originalChangedSince());
    ASSERT_TRUE(controller->revertDocumentToSaved(document));
    EXPECT_TRUE(copies().isEmpty());

    // Undoing every step back to the saved state leaves nothing to recover.
    editTitle(document, QStringLiteral("Undone"));
    ASSERT_TRUE(copyAfterPause(document));
    document->undoManager()->undo();
    EXPECT_TRUE(copies().isEmpty());

    controller->recoveryForDocument(document)->setEnabled(false);
    editTitle(document, QStringLiteral("Not kept"));
    EXPECT_FALSE(copyAfterPause(document));
    EXPECT_TRUE(copies().isEmpty());
    controller->recoveryForDocument(document)->setEnabled(true);
    ASSERT_TRUE(copyAfterPause(document));
    EXPECT_EQ(copies().size(), 1);

    controller->closeDocument(document);
    answerQuestion(controller->unsavedChangesQuestion(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLDontSave")));
    EXPECT_TRUE(controller->documents().isEmpty());
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(titleInFile(file), QStringLiteral("First draft"));
}

// A large plan's snapshot is made a slice at a time between the events (here at every pause point of the archive):
// made to its end it is the document's file; whatever happens between two slices (an edit, any notification, a
// save, closing the document) drops it, and the copy written is always of one state.
TEST_F(RecoveryTest, ASnapshotInSlicesIsOfOneStateAndWhatHappensBetweenDropsIt)
{
    enum class Between { Nothing, Edit, Notification, Save, Close };
    struct Case
    {
        const char* name;
        Between between;
        /// The title of the copy on disk afterwards; empty when none may be there.
        QString copied;
    };
    const Case cases[] = {
        { "nothing", Between::Nothing, QStringLiteral("Draft") },
        { "an edit", Between::Edit, QStringLiteral("Edited between slices") },
        { "a notification", Between::Notification, QStringLiteral("Draft") },
        { "a save", Between::Save, {} },
        { "closing without saving", Between::Close, {} },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->newDocument();
        PLDocument* document = controller->documents().constLast();
        fillGeneratedPlan(*document->project(), 300);
        PLDocumentRecovery* copies = recovery(document);
        copies->setSliceTime(0);
        const QString id = copies->entry().id;
        editTitle(document, QStringLiteral("Draft"));
        now += PLRecoveryTiming::PauseMs;
        ASSERT_TRUE(copies->copyIfDue());
        ASSERT_TRUE(copies->isTakingSnapshot()) << "the snapshot goes on after its first slice";
        copies->continueSnapshot();
        ASSERT_TRUE(copies->isTakingSnapshot());
        switch (c.between) {
        case Between::Nothing:
            break;
        case Between::Edit:
            editTitle(document, QStringLiteral("Edited between slices"));
            break;
        case Between::Notification:
            PLNotificationCenter::defaultCenter().post(QStringLiteral("SomethingHappened"));
            break;
        case Between::Save:
            ASSERT_TRUE(controller->saveDocumentToPath(document, path(QStringLiteral("sliced%1.plp6").arg(++number))));
            break;
        case Between::Close:
            controller->closeDocument(document);
            answerQuestion(controller->unsavedChangesQuestion(),
                PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLDontSave")));
            copies = nullptr;
            break;
        }
        if (copies) {
            copies->continueSnapshot();
            EXPECT_EQ(copies->isTakingSnapshot(), c.between == Between::Nothing) << "dropped at the next slice";
            while (copies->isTakingSnapshot())
                copies->continueSnapshot();
            PLDocumentRecovery::waitForWrites();
            QCoreApplication::sendPostedEvents();
            // A snapshot dropped is made again, whole, once the pause after the last change is over.
            now += PLRecoveryTiming::PauseMs;
            if (copies->copyIfDue()) {
                while (copies->isTakingSnapshot())
                    copies->continueSnapshot();
            }
        }
        const QList<PLRecoveryEntry> kept = this->copies();
        const auto written
            = std::find_if(kept.begin(), kept.end(), [&id](const PLRecoveryEntry& entry) { return entry.id == id; });
        if (c.copied.isEmpty()) {
            EXPECT_EQ(written, kept.end());
            continue;
        }
        ASSERT_NE(written, kept.end());
        EXPECT_EQ(titleInFile(store->copyPath(id)), c.copied);
        EXPECT_GT(copies->lastSnapshotSlices(), 1);
        // The copy is the file made of the same state in one go, byte for byte.
        QFile copy(store->copyPath(id));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_TRUE(copy.readAll() == document->dataOfType(PLProject6Type));
    }
}

// At launch the copies of a run that ended are offered; Recover opens one as its original, changed, and Save
// writes into the original; the file named on the command line opens only after the choice (here Discard).
TEST_F(RecoveryTest, ALeftCopyIsOfferedAtLaunchAndRecoveredAsItsOriginal)
{
    const QString file = path(QStringLiteral("Plan.plp6"));
    const QString other = path(QStringLiteral("Other.plp6"));
    writePlan(file, QStringLiteral("On disk"));
    writePlan(other, QStringLiteral("Other on disk"));
    const PLRecoveryEntry planCopy = leftCopy(QStringLiteral("Recovered"), file);
    leftCopy(QStringLiteral("Discarded"), other);
    writePlan(other, QStringLiteral("Other changed since"));

    controller->applicationDidFinishLaunching({ other });
    PLRecoverDocumentsWindow* window = controller->recoverDocumentsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(controller->documents().isEmpty());
    ASSERT_EQ(window->list()->topLevelItemCount(), 2);
    EXPECT_EQ(window->focusWidget(), window->list());
    EXPECT_TRUE(window->recoverButton()->isDefault());
    QStringList rows;
    for (int row = 0; row < 2; ++row) {
        QTreeWidgetItem* item = window->list()->topLevelItem(row);
        rows.append(item->text(0) + u'|' + item->text(1) + u'|' + item->text(3));
    }
    EXPECT_TRUE(rows.contains(QStringLiteral("Plan|%1|%2").arg(file, recoveryString("OriginalUnchanged"))))
        << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Other|%1|%2").arg(other, recoveryString("OriginalChanged"))))
        << rows.join(u'\n').toStdString();

    for (int row = 0; row < 2; ++row) {
        if (window->entries().at(row).id == planCopy.id)
            window->list()->setCurrentItem(window->list()->topLevelItem(row));
    }
    window->recoverButton()->click();
    ASSERT_TRUE(waitUntil([this] { return controller->documents().size() == 1; }, "the recovered document opens"));
    PLDocument* recovered = controller->documents().constFirst();
    EXPECT_EQ(recovered->project()->title(), QStringLiteral("Recovered"));
    EXPECT_EQ(recovered->filePath(), file);
    EXPECT_EQ(recovered->displayName(), QStringLiteral("Plan"));
    EXPECT_TRUE(recovered->isDocumentEdited());
    EXPECT_EQ(controller->windowForDocument(recovered)->windowTitle(), QStringLiteral("Plan[*]"));
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Ours);
    // Taken over: no other start offers it now.
    PLDocumentRecovery::waitForWrites();
    EXPECT_EQ(store->orphans().size(), 1);

    // The other copy is discarded: its file, named on the command line, opens once the window closed.
    window->discardButton()->click();
    ASSERT_TRUE(waitUntil([this] { return controller->documents().size() == 2; }, "the file named at launch opens"));
    EXPECT_EQ(controller->recoverDocumentsWindow(), nullptr);
    EXPECT_EQ(controller->documentForPath(other)->project()->title(), QStringLiteral("Other changed since"));

    bool saved = false;
    controller->saveDocument(recovered, [&saved](bool done) { saved = done; });
    EXPECT_TRUE(saved);
    EXPECT_EQ(titleInFile(file), QStringLiteral("Recovered"));
    EXPECT_TRUE(copies().isEmpty());
}

// Save As writes the copy where the user chooses, opens nothing and takes the row away; the keyboard alone walks the
// rows and the buttons, and Return recovers the row it is on.
TEST_F(RecoveryTest, ACopySavedAsIsWrittenWhereTheUserChoseAndTheKeyboardReachesEveryChoice)
{
    const QString file = path(QStringLiteral("Plan.plp6"));
    writePlan(file, QStringLiteral("On disk"));
    leftCopy(QStringLiteral("Kept elsewhere"), file);
    leftCopy(QStringLiteral("Untitled work"), {});
    controller->applicationDidFinishLaunching({});
    PLRecoverDocumentsWindow* window = controller->recoverDocumentsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->list()->topLevelItemCount(), 2);

    // Down and Up move between the rows; Tab reaches every button from the list.
    QTest::keyClick(window->list(), Qt::Key_Down);
    EXPECT_EQ(window->list()->indexOfTopLevelItem(window->list()->currentItem()), 1);
    QTest::keyClick(window->list(), Qt::Key_Up);
    EXPECT_EQ(window->list()->indexOfTopLevelItem(window->list()->currentItem()), 0);
    QList<QWidget*> reached;
    for (QWidget* widget = window->list()->nextInFocusChain(); widget && widget != window->list();
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            reached.append(widget);
    }
    for (QPushButton* button :
        { window->recoverButton(), window->saveAsButton(), window->discardButton(), window->laterButton() })
        EXPECT_TRUE(reached.contains(button)) << button->text().toStdString();

    int keptRow = -1;
    for (int row = 0; row < 2; ++row) {
        if (window->entries().at(row).originalPath == file)
            keptRow = row;
    }
    ASSERT_GE(keptRow, 0);
    window->list()->setCurrentItem(window->list()->topLevelItem(keptRow));
    window->saveAsButton()->click();
    auto* panel = window->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    const QString chosen = path(QStringLiteral("Saved elsewhere.plp6"));
    panel->selectFile(chosen);
    static_cast<QDialog*>(panel)->accept();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(chosen); }, "the copy written where the user chose"));
    EXPECT_EQ(titleInFile(chosen), QStringLiteral("Kept elsewhere"));
    EXPECT_EQ(titleInFile(file), QStringLiteral("On disk"));
    EXPECT_TRUE(controller->documents().isEmpty());
    ASSERT_EQ(window->list()->topLevelItemCount(), 1);
    EXPECT_TRUE(window->entries().constFirst().isUntitled());
    EXPECT_EQ(copies().size(), 1);

    // Return on the row left recovers it, and the window closes after its last row.
    QTest::keyClick(window->list(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return controller->documents().size() == 1; }, "the recovered document opens"));
    EXPECT_EQ(controller->documents().constFirst()->project()->title(), QStringLiteral("Untitled work"));
    EXPECT_EQ(controller->recoverDocumentsWindow(), nullptr);
}

// The copy of a protected plan opens only with the plan's password.
TEST_F(RecoveryTest, TheCopyOfAProtectedPlanAsksForItsPassword)
{
    const PLRecoveryEntry entry = leftCopy(QStringLiteral("Secret"), {}, QStringLiteral("open sesame"));
    controller->applicationDidFinishLaunching({});
    ASSERT_NE(controller->recoverDocumentsWindow(), nullptr);
    controller->recoverDocumentsWindow()->recoverButton()->click();
    ASSERT_TRUE(waitUntil([] { return shownWindow<PLPasswordEntrySheetController>() != nullptr; }, "the password"));
    EXPECT_TRUE(controller->documents().isEmpty() || !controller->windowForDocument(controller->documents()[0]));
    PLPasswordEntrySheetController* panel = shownWindow<PLPasswordEntrySheetController>();
    panel->edtPassword()->setText(QStringLiteral("open sesame"));
    panel->btnOk()->click();
    ASSERT_TRUE(waitUntil(
        [this] {
            return controller->documents().size() == 1 && controller->windowForDocument(controller->documents()[0]);
        },
        "the recovered window"));
    PLDocument* recovered = controller->documents().constFirst();
    EXPECT_EQ(recovered->project()->title(), QStringLiteral("Secret"));
    EXPECT_TRUE(recovered->filePath().isEmpty());
    EXPECT_TRUE(recovered->isDocumentEdited());
    // Its next copy is protected as the plan is.
    ASSERT_TRUE(copyAfterPause(recovered) || copies().size() == 1);
    PLDocument reread;
    ASSERT_TRUE(reread.readFromFile(store->copyPath(entry.id), false, nullptr));
    EXPECT_EQ(reread.project()->password(), sha256Digest(QStringLiteral("open sesame")));
}

// Opening writes a lock beside the file and closing removes it; a file a running program holds asks (Cancel, Open
// Read-Only, Open Anyway), a lock of an ended process is taken over without asking.
TEST_F(RecoveryTest, LocksTellWhoHasAFileOpen)
{
    const QString file = path(QStringLiteral("Shared.plp6"));
    writePlan(file, QStringLiteral("Shared"));
    Opened opened = open(file);
    ASSERT_NE(opened.document, nullptr);
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Ours);
    controller->closeDocument(opened.document);
    EXPECT_FALSE(QFile::exists(PLFileLock::lockPathFor(file)));

    PLLockOwner running = PLLockOwner::current();
    running.user = QStringLiteral("bea");
    running.pid = 1;
    running.processMark = PLLocalHost::processMark(1);
    const auto lockBy = [&file](const PLLockOwner& owner) {
        QFile lock(PLFileLock::lockPathFor(file));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(owner.toData());
    };
    lockBy(running);
    auto answer = std::make_shared<std::optional<PLDocument*>>();
    const auto openLocked = [this, &file, answer] {
        answer->reset();
        controller->openDocumentWithContentsOfURL(
            file, true, [answer](PLDocument* document, bool, const PLError&) { *answer = document; });
    };
    openLocked();
    QMessageBox* question = controller->fileQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->informativeText().contains(QStringLiteral("bea")))
        << question->informativeText().toStdString();
    answerQuestion(question, PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(answer->value(), nullptr);
    EXPECT_TRUE(controller->documents().isEmpty());

    openLocked();
    answerQuestion(controller->fileQuestion(), recoveryString("OpenReadOnly"));
    ASSERT_TRUE(waitUntil([answer] { return answer->has_value(); }, "the read-only open"));
    PLDocument* readOnly = answer->value();
    ASSERT_NE(readOnly, nullptr);
    EXPECT_TRUE(readOnly->isReadOnly());
    EXPECT_EQ(controller->windowForDocument(readOnly)->windowTitle(),
        recoveryString("ReadOnlyTitle").arg(QStringLiteral("Shared")) + QStringLiteral("[*]"));
    EXPECT_EQ(PLFileLock::probe(file).owner.user, QStringLiteral("bea"));
    // Save offers Save As.
    controller->saveDocument(readOnly);
    QFileDialog* panel = shownWindow<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    panel->reject();
    // Saved into a file of its own, the document is that file's, as any other: locked by us and saved in place.
    const QString own = path(QStringLiteral("Own.plp6"));
    ASSERT_TRUE(controller->saveDocumentToPath(readOnly, own));
    EXPECT_FALSE(readOnly->isReadOnly());
    EXPECT_EQ(controller->windowForDocument(readOnly)->windowTitle(), QStringLiteral("Own[*]"));
    EXPECT_EQ(PLFileLock::probe(own).state, PLFileLock::State::Ours);
    EXPECT_EQ(PLFileLock::probe(file).owner.user, QStringLiteral("bea"));
    editTitle(readOnly, QStringLiteral("Own changes"));
    std::optional<bool> savedInPlace;
    controller->saveDocument(readOnly, [&savedInPlace](bool saved) { savedInPlace = saved; });
    EXPECT_EQ(savedInPlace, true);
    EXPECT_EQ(titleInFile(own), QStringLiteral("Own changes"));
    controller->closeDocument(readOnly);
    EXPECT_FALSE(QFile::exists(PLFileLock::lockPathFor(own)));
    EXPECT_EQ(PLFileLock::probe(file).owner.user, QStringLiteral("bea"));

    openLocked();
    answerQuestion(controller->fileQuestion(), recoveryString("OpenAnyway"));
    ASSERT_TRUE(waitUntil([answer] { return answer->has_value(); }, "the open anyway"));
    ASSERT_NE(answer->value(), nullptr);
    EXPECT_FALSE(answer->value()->isReadOnly());
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Ours);
    controller->closeDocument(answer->value());

    lockBy(endedOwner());
    opened = open(file);
    EXPECT_EQ(controller->fileQuestion(), nullptr);
    ASSERT_NE(opened.document, nullptr);
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Ours);
}

// Another program's change of an open file is told when its window is activated or at the next save: Reload takes
// the file's version (asking first when there are changes), Keep Mine saves over it after a second question.
TEST_F(RecoveryTest, AFileChangedByAnotherProgramIsToldAndTheUserChoosesTheVersion)
{
    const QString file = path(QStringLiteral("Watched.plp6"));
    writePlan(file, QStringLiteral("First"));
    const Opened opened = open(file);
    PLDocument* document = opened.document;
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(controller->fileChangedOnDisk(document));
    controller->documentWindowDidBecomeActive(document);
    EXPECT_EQ(controller->fileQuestion(), nullptr);

    writePlan(file, QStringLiteral("Theirs"));
    EXPECT_TRUE(controller->fileChangedOnDisk(document));
    controller->documentWindowDidBecomeActive(document);
    ASSERT_NE(controller->fileQuestion(), nullptr);
    EXPECT_TRUE(controller->fileQuestion()->text().contains(QStringLiteral("Watched.plp6")));
    answerQuestion(controller->fileQuestion(), recoveryString("Reload"));
    EXPECT_EQ(document->project()->title(), QStringLiteral("Theirs"));
    EXPECT_FALSE(controller->fileChangedOnDisk(document));

    // With changes, Reload asks once more; Cancel keeps them, and the save after asks before it overwrites.
    editTitle(document, QStringLiteral("Mine"));
    writePlan(file, QStringLiteral("Theirs again"));
    controller->documentWindowDidBecomeActive(document);
    answerQuestion(controller->fileQuestion(), recoveryString("Reload"));
    ASSERT_NE(controller->fileQuestion(), nullptr);
    answerQuestion(
        controller->fileQuestion(), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
    EXPECT_EQ(document->project()->title(), QStringLiteral("Mine"));
    std::optional<bool> saved;
    controller->saveDocument(document, [&saved](bool done) { saved = done; });
    ASSERT_NE(controller->fileQuestion(), nullptr);
    EXPECT_TRUE(controller->fileQuestion()->text().contains(QStringLiteral("Watched.plp6")));
    answerQuestion(controller->fileQuestion(), recoveryString("Overwrite"));
    EXPECT_EQ(saved, true);
    EXPECT_EQ(titleInFile(file), QStringLiteral("Mine"));

    // Noticed only at the save: Keep Mine, then the overwrite is confirmed (here refused: the file stays theirs).
    editTitle(document, QStringLiteral("Mine again"));
    writePlan(file, QStringLiteral("Theirs once more"));
    saved.reset();
    controller->saveDocument(document, [&saved](bool done) { saved = done; });
    answerQuestion(controller->fileQuestion(), recoveryString("KeepMine"));
    ASSERT_NE(controller->fileQuestion(), nullptr);
    answerQuestion(
        controller->fileQuestion(), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
    EXPECT_EQ(saved, false);
    EXPECT_EQ(titleInFile(file), QStringLiteral("Theirs once more"));
    EXPECT_TRUE(document->isDocumentEdited());
    // Our own save is no other program's change.
    saved.reset();
    controller->saveDocument(document, [&saved](bool done) { saved = done; });
    answerQuestion(controller->fileQuestion(), recoveryString("Overwrite"));
    EXPECT_EQ(saved, true);
    EXPECT_FALSE(controller->fileChangedOnDisk(document));
    controller->documentWindowDidBecomeActive(document);
    EXPECT_EQ(controller->fileQuestion(), nullptr);
}

// A Save asked for while a question about the file is open (here from a quit that reviews the documents) asks
// nothing more and writes nothing: the open question stays the one to answer, and it still decides.
TEST_F(RecoveryTest, ASaveWhileAFileQuestionIsOpenAsksNoSecondQuestion)
{
    const QString file = path(QStringLiteral("Asked.plp6"));
    writePlan(file, QStringLiteral("First"));
    PLDocument* document = open(file).document;
    ASSERT_NE(document, nullptr);
    editTitle(document, QStringLiteral("Mine"));
    writePlan(file, QStringLiteral("Theirs"));
    controller->documentWindowDidBecomeActive(document);
    QMessageBox* asked = controller->fileQuestion();
    ASSERT_NE(asked, nullptr);

    std::optional<bool> saved;
    controller->saveDocument(document, [&saved](bool done) { saved = done; });
    EXPECT_EQ(saved, false);
    EXPECT_EQ(controller->fileQuestion(), asked);
    const auto questions = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(questions.begin(), questions.end(),
                  [](QWidget* widget) { return qobject_cast<QMessageBox*>(widget) && widget->isVisible(); }),
        1);
    EXPECT_EQ(titleInFile(file), QStringLiteral("Theirs"));

    answerQuestion(asked, recoveryString("KeepMine"));
    EXPECT_EQ(controller->fileQuestion(), nullptr);
    saved.reset();
    controller->saveDocument(document, [&saved](bool done) { saved = done; });
    answerQuestion(controller->fileQuestion(), recoveryString("Overwrite"));
    EXPECT_EQ(saved, true);
    EXPECT_EQ(titleInFile(file), QStringLiteral("Mine"));
}
