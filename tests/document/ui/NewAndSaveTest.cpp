/*
 * Takes documents through their life in the document controller: made from a template, edited,
 * saved, reverted and closed, up to the end of the application with the last one. The tests share
 * the DocumentControllerTest fixture, which supplies the controller and a temporary folder and
 * closes what is left open. A question about unsaved changes does not block the caller: the
 * controller keeps the message box open, the test clicks a button with answerQuestion, and the
 * outcome shows in a callback or in the document. Some steps run later from the event loop, and
 * the tests wait for these before they check.
 */
#include "DocumentControllerTestSupport.h"
#include "foundation/PLApplicationPaths.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/Fixtures.h"
#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Fetches the expected texts from the string table by key, so the tests do not depend on their
// wording.
QString controllerString(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

// A file that cannot be opened gives the same empty result as an empty file. A caller that
// compares contents has to rule this out first, as the save test does.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(DocumentControllerTest, NewTakesTheTemplateOfTheDefaults)
{
    struct Case
    {
        QVariant setting;
        int64_t minutesPerDay;
        PLTaskMode mode;
    };
    // The day lengths are in minutes: 24 x 60 = 1440 for the template of 24 hours and 8 x 60 = 480
    // for the others. Only PLTemplateStandardAutomatical sets new tasks to the automatic mode.
    const Case cases[] = {
        { QStringLiteral("PLTemplateStandardAutomatical"), 480, PLTaskMode::Automatic },
        { QStringLiteral("PLTemplateStandard"), 480, PLTaskMode::Manual },
        { QStringLiteral("PLTemplate24Hours"), 1440, PLTaskMode::Manual },
        { QStringLiteral("PLTemplateNightShift"), 480, PLTaskMode::Manual },
        { QString(QLatin1String("")), 480, PLTaskMode::Manual },
    };
    for (const Case& c : cases) {
        setDefault(QStringLiteral("PLNewProjectTemplate"), c.setting);
        EXPECT_EQ(controller->templateName(),
            c.setting.toString().isEmpty() ? QStringLiteral("PLTemplateStandard") : c.setting.toString());
        // The documents of earlier rounds stay open, so the count is compared with the one before
        // and not with 1.
        const qsizetype before = controller->documents().size();
        controller->newDocument();
        ASSERT_EQ(controller->documents().size(), before + 1) << c.setting.toString().toStdString();
        PLDocument* document = controller->documents().constLast();
        EXPECT_EQ(document->project()->minutesPerDay(), c.minutesPerDay) << c.setting.toString().toStdString();
        EXPECT_EQ(document->project()->newTaskMode(), c.mode) << c.setting.toString().toStdString();
        EXPECT_TRUE(document->filePath().isEmpty());
        // Filling the project from a template must not count as an edit, or closing an untouched
        // new document would ask a question.
        EXPECT_FALSE(document->isDocumentEdited());
        ASSERT_NE(controller->windowForDocument(document), nullptr);
        EXPECT_TRUE(controller->windowForDocument(document)->isVisible());
        // The template in use is cleared after each New, so it cannot carry over into the next
        // one.
        EXPECT_TRUE(controller->currentTemplate().isEmpty());
    }
    // Five documents were made and none was closed. The first has the bare untitled name, the
    // fifth the same name with its number.
    EXPECT_EQ(controller->documents().constFirst()->displayName(), controllerString("PLUntitled"));
    EXPECT_EQ(
        controller->documents().constLast()->displayName(), controllerString("PLUntitled") + QStringLiteral(" 5"));
}

TEST_F(DocumentControllerTest, NewFromAUserTemplateLoadsItAndAMissingOneMakesNoDocument)
{
    // The template has to lie in the user templates folder to be found by its name. That folder is
    // not the fixture's temporary one, so the test removes the file itself.
    const QString templateFile = userTemplatesFolderPath() + QStringLiteral("/Mine.plt6");
    ASSERT_TRUE(writeGeneratedNativeFile(templateFile, 12, QStringLiteral("Mine"), true));
    PLDocument original;
    ASSERT_TRUE(original.readFromFile(templateFile, false, nullptr));
    setDefault(QStringLiteral("PLNewProjectTemplate"), QStringLiteral("Mine"));
    controller->newDocument();
    ASSERT_EQ(controller->documents().size(), 1);
    PLProject* project = controller->documents().constFirst()->project();
    EXPECT_EQ(project->tasks().size(), original.project()->tasks().size());
    // The tasks come from the template, but the guid must be new: it identifies a project, for
    // instance as the key of its remembered password.
    EXPECT_NE(project->guid(), original.project()->guid());
    QFile::remove(templateFile);

    // Cleared first, so that a text found below belongs to this call.
    controller->clearLastAlert();
    controller->newDocumentWithTemplate(QStringLiteral("Gone"));
    EXPECT_EQ(controller->documents().size(), 1);
    // The name that led to no file is dropped as well and does not wait for the next New.
    EXPECT_TRUE(controller->currentTemplate().isEmpty());
    EXPECT_TRUE(controller->lastAlertText().contains(QStringLiteral("Gone")))
        << controller->lastAlertText().toStdString();
}

TEST_F(DocumentControllerTest, SaveSaveAsRevertAndAFailedSaveThatKeepsTheOldFile)
{
    controller->newDocument();
    ASSERT_EQ(controller->documents().size(), 1);
    PLDocument* document = controller->documents().constFirst();
    PLDocumentWindow* window = controller->windowForDocument(document);
    editTitle(document, QStringLiteral("Saved title"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(window->isWindowModified());

    // Save As appends the extension and makes the file the document's.
    ASSERT_TRUE(controller->saveDocumentToPath(document, path(QStringLiteral("Saved"))));
    const QString file = path(QStringLiteral("Saved.plp6"));
    EXPECT_EQ(document->filePath(), file);
    EXPECT_EQ(document->displayName(), QStringLiteral("Saved"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->controller()->statusText(), controllerString("SavingDone"));
    // The bytes are kept to show later that a failed save left this file exactly as it was.
    const QByteArray saved = fileContents(file);
    ASSERT_FALSE(saved.isEmpty());

    // Revert to Saved of the menu asks first: Cancel keeps the change, Revert drops it and its undo step.
    editTitle(document, QStringLiteral("Changed"));
    ASSERT_TRUE(window->revertAction()->isEnabled());
    window->revertAction()->trigger();
    ASSERT_NE(controller->unsavedChangesQuestion(), nullptr);
    EXPECT_TRUE(controller->unsavedChangesQuestion()->text().contains(document->displayName()));
    // The open question alone changes nothing; the project is read again only after the answer.
    EXPECT_EQ(document->project()->title(), QStringLiteral("Changed"));
    answerQuestion(controller->unsavedChangesQuestion(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
    // Already empty when the click returns, so the question fetched next is a new one.
    EXPECT_EQ(controller->unsavedChangesQuestion(), nullptr);
    EXPECT_EQ(document->project()->title(), QStringLiteral("Changed"));
    EXPECT_TRUE(document->isDocumentEdited());
    // The second round calls the controller directly and not through the menu, because only this
    // way reports the outcome in a callback.
    bool reverted = false;
    controller->reviewRevertDocumentToSaved(document, [&reverted](bool done) { reverted = done; });
    answerQuestion(controller->unsavedChangesQuestion(), controllerString("PLRevert"));
    EXPECT_TRUE(reverted);
    EXPECT_EQ(document->project()->title(), QStringLiteral("Saved title"));
    EXPECT_FALSE(document->isDocumentEdited());
    // The revert leaves nothing to undo, not even the edit made before the save.
    EXPECT_FALSE(document->undoManager()->canUndo());

    // A save that cannot replace the file shows why and keeps the old one.
    editTitle(document, QStringLiteral("Changed again"));
    const QString blocked = path(QStringLiteral("Blocked.plp6"));
    // A directory under the target's name makes the save fail. Taking away write permission would
    // not do so for an administrator.
    ASSERT_TRUE(QDir().mkpath(blocked));
    controller->clearLastAlert();
    EXPECT_FALSE(controller->saveDocumentToPath(document, blocked));
    EXPECT_FALSE(controller->lastAlertText().isEmpty());
    // The earlier save left its success in the status line, so the failure has to replace that
    // text.
    EXPECT_NE(window->controller()->statusText(), controllerString("SavingDone"));
    // The document must stay with its old file and stay marked as changed, so that the plain Save
    // below still has something to write and the right place for it.
    EXPECT_EQ(document->filePath(), file);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(fileContents(file), saved);

    // Save writes into the document's own file.
    bool reported = false;
    controller->saveDocument(document, [&reported](bool done) { reported = done; });
    EXPECT_TRUE(reported);
    // A second document reads the file from disk, so the check does not rest on what the first one
    // holds in memory.
    PLDocument reread;
    ASSERT_TRUE(reread.readFromFile(file, false, nullptr));
    EXPECT_EQ(reread.project()->title(), QStringLiteral("Changed again"));
}

/// The Save As panel the controller has open.
QFileDialog* openSavePanel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden dialogs are passed over, because a closed panel can exist until its deferred
        // deletion runs. Without this check the second search could find the first panel.
        if (auto* panel = qobject_cast<QFileDialog*>(widget); panel && panel->isVisible())
            return panel;
    }
    return nullptr;
}

TEST_F(DocumentControllerTest, SaveAsOpensInTheDocumentsFolderOrForANewOneInTheFolderLastUsed)
{
    // The test changes this default through the panel and not with setDefault, so the key is noted
    // here for TearDown to remove.
    changedDefaults.append(PLDocumentController::LastUsedFolderKey);
    PLUserDefaults::standardUserDefaults().removeObjectForKey(PLDocumentController::LastUsedFolderKey);
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("imports"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("plans"))));

    // A Microsoft Project XML file opens untitled: Save As opens beside it, and the folder chosen is the one
    // used last.
    const QString xml = path(QStringLiteral("imports/Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), xml));
    PLDocument* imported = open(xml).document;
    ASSERT_NE(imported, nullptr);
    ASSERT_TRUE(imported->filePath().isEmpty());
    controller->saveDocumentAs(imported);
    QFileDialog* panel = openSavePanel();
    ASSERT_NE(panel, nullptr);
    // The import has no file path of its own, yet the folder it was read from is still known and
    // is where the panel starts.
    EXPECT_EQ(panel->directory().absolutePath(), QFileInfo(xml).absolutePath());
    panel->selectFile(path(QStringLiteral("plans/Bridge.plp6")));
    // QFileDialog declares accept protected. Through QDialog the same virtual function can be
    // called, and the dialog's own version still runs.
    static_cast<QDialog*>(panel)->accept();
    EXPECT_EQ(imported->filePath(), path(QStringLiteral("plans/Bridge.plp6")));

    // A saved document: its own folder. A new one: the folder last used; without one, the home folder.
    EXPECT_EQ(PLDocumentController::saveFolderForDocument(imported), path(QStringLiteral("plans")));
    controller->newDocument();
    PLDocument* fresh = controller->documents().constLast();
    ASSERT_NE(fresh, imported);
    controller->saveDocumentAs(fresh);
    panel = openSavePanel();
    ASSERT_NE(panel, nullptr);
    // Accepting the first panel made "plans" the folder last used, and a document without a folder
    // of its own starts there.
    EXPECT_EQ(panel->directory().absolutePath(), path(QStringLiteral("plans")));
    // Rejected, so the document stays untitled. The last check needs one without a folder of its
    // own.
    panel->reject();
    PLUserDefaults::standardUserDefaults().removeObjectForKey(PLDocumentController::LastUsedFolderKey);
    EXPECT_EQ(PLDocumentController::saveFolderForDocument(fresh), QDir::homePath());
}

TEST_F(DocumentControllerTest, ClosingAnEditedDocumentAsksAndCancelKeepsIt)
{
    controller->newDocument();
    PLDocument* document = controller->documents().constFirst();
    editTitle(document, QStringLiteral("Edited"));

    // Closing the window asks instead of closing.
    controller->windowForDocument(document)->close();
    ASSERT_NE(controller->unsavedChangesQuestion(), nullptr);
    // Window modality blocks the window the question belongs to and leaves the windows of other
    // documents usable.
    EXPECT_EQ(controller->unsavedChangesQuestion()->windowModality(), Qt::WindowModal);
    answerQuestion(controller->unsavedChangesQuestion(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
    EXPECT_EQ(controller->documents().size(), 1);
    EXPECT_TRUE(controller->windowForDocument(document)->isVisible());

    // Save on an untitled document asks where; here the document has a file already.
    ASSERT_TRUE(controller->saveDocumentToPath(document, path(QStringLiteral("Kept.plp6"))));
    editTitle(document, QStringLiteral("Edited again"));
    bool closed = false;
    controller->closeDocument(document, [&closed](bool done) { closed = done; });
    // With a file already known, Save writes there without a panel, and the document closes after
    // that.
    answerQuestion(controller->unsavedChangesQuestion(), controllerString("PLSave"));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(controller->documents().isEmpty());
    // The closed document can no longer be asked, so the file is read again to see that the last
    // edit reached it.
    PLDocument reread;
    ASSERT_TRUE(reread.readFromFile(path(QStringLiteral("Kept.plp6")), false, nullptr));
    EXPECT_EQ(reread.project()->title(), QStringLiteral("Edited again"));
}

TEST_F(DocumentControllerTest, QuitAsksForEachEditedDocumentInTurn)
{
    controller->newDocument();
    controller->newDocument();
    controller->newDocument();
    // A copy, since the controller's own list shrinks while the quit closes documents, and the
    // indexes below refer to the list as it was.
    const QList<PLDocument*> documents = controller->documents();
    editTitle(documents[0], QStringLiteral("One"));
    editTitle(documents[2], QStringLiteral("Three"));
    controller->quit();
    // The first edited document is asked about; the untouched one is not.
    ASSERT_NE(controller->unsavedChangesQuestion(), nullptr);
    EXPECT_TRUE(controller->unsavedChangesQuestion()->text().contains(documents[0]->displayName()));
    answerQuestion(controller->unsavedChangesQuestion(), controllerString("PLDontSave"));
    // The quit may go on from the event loop after the first answer, so the next question is
    // waited for and not expected at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller->unsavedChangesQuestion() != nullptr; }, TestWaitBoundMs));
    EXPECT_TRUE(controller->unsavedChangesQuestion()->text().contains(documents[2]->displayName()));
    // Of the three, the first closed after its answer and the second without a question. Only the
    // one being asked about is left.
    EXPECT_EQ(controller->documents().size(), 1);
    // Cancel stops the quit with the document open.
    answerQuestion(controller->unsavedChangesQuestion(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
    // A quit that went on in spite of Cancel would need the event loop to close the document.
    // Without this wait the count would prove nothing.
    ASSERT_TRUE(waitForQueuedWork("what the cancelled quit defers"));
    EXPECT_EQ(controller->documents().size(), 1);
}

TEST_F(DocumentControllerTest, TheItemBufferForgetsTheEntriesOfAClosedDocument)
{
    controller->newDocument();
    controller->newDocument();
    PLDocument* first = controller->documents()[0];
    PLDocument* second = controller->documents()[1];
    auto fromFirst = PLTask::taskWithProject(first->project(), QStringLiteral("A"), first->project()->startDate(), 480);
    auto fromSecond
        = PLTask::taskWithProject(second->project(), QStringLiteral("B"), second->project()->startDate(), 480);
    // The same two tasks in opposite order, so that the entry to be removed is once the first and
    // once the last of its list.
    controller->cutedOrCopyedItems() = { fromFirst, fromSecond };
    controller->currentDraggedItems() = { fromSecond, fromFirst };
    // Two lists: ending a drag must not empty what the user copied.
    EXPECT_NE(&controller->currentDraggedItems(), &controller->cutedOrCopyedItems());
    controller->currentDraggedItems().clear();
    EXPECT_EQ(controller->cutedOrCopyedItems().size(), 2);
    controller->currentDraggedItems() = { fromSecond, fromFirst };
    // The tasks belong to the project of their document, so an entry left behind would let a later
    // paste or drop work on a closed document.
    controller->closeDocument(first);
    ASSERT_EQ(controller->cutedOrCopyedItems().size(), 1);
    EXPECT_EQ(controller->cutedOrCopyedItems().constFirst(), fromSecond);
    ASSERT_EQ(controller->currentDraggedItems().size(), 1);
    EXPECT_EQ(controller->currentDraggedItems().constFirst(), fromSecond);
}

// The application goes when its last document does: after the last one closes (not before, and not while
// an edited one is still being asked about), once.
TEST_F(DocumentControllerTest, ClosingTheLastDocumentEndsTheApplication)
{
    // A counter and not a flag, since a second call for the same end has to show.
    int ends = 0;
    controller->setLastDocumentClosedHandler([&ends] { ++ends; });
    controller->newDocument();
    controller->newDocument();
    const QList<PLDocument*> documents = controller->documents();
    editTitle(documents[1], QStringLiteral("Edited"));
    controller->closeDocument(documents[0]);
    // An end reported too early could still be waiting in the event loop, so that work runs before
    // the zero is checked.
    ASSERT_TRUE(waitForQueuedWork("what the first close defers"));
    EXPECT_EQ(ends, 0);
    controller->closeDocument(documents[1]);
    ASSERT_NE(controller->unsavedChangesQuestion(), nullptr);
    ASSERT_TRUE(waitForQueuedWork("what the question defers"));
    EXPECT_EQ(ends, 0);
    answerQuestion(controller->unsavedChangesQuestion(), controllerString("PLDontSave"));
    ASSERT_TRUE(QTest::qWaitFor([&ends] { return ends > 0; }, TestWaitBoundMs));
    // The wait above stops at the first call. This one lets a second call arrive before the count
    // is compared with exactly 1.
    ASSERT_TRUE(waitForQueuedWork("what the last close defers"));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(controller->documents().isEmpty());
}

} // namespace
