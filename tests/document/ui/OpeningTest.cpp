/*
 * Covers how a file becomes a document: its type and the panels' filters first, then opening
 * native, foreign, template and damaged files, and at the end reads that overlap or outlast the
 * controller. The controller reads a file in a worker thread and then hands the project to the
 * main thread, where the window is made and the callback runs. The fixture's open waits for that
 * callback, but the window defers some work further, so geometry and the edited state are checked
 * after another wait. The test that adds user templates writes outside the temporary folder and
 * removes its files itself.
 */
#include "DocumentControllerTestSupport.h"
#include "controls/ui/PLProgressHUD.h"
#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "document/ui/PLTemplateChooserSheetController.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "foundation/PLApplicationPaths.h"
#include "foundation/PLDateTime.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/Waiting.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>

namespace {

TEST(DocumentTypes, ExtensionsMapToTypesWhateverTheirCase)
{
    // The mixed spellings show that case does not matter here. An unknown extension and a missing
    // one both give an empty type.
    const std::pair<const char*, QString> cases[] = {
        { "a.plp6", PLProject6Type },
        { "A.PLP6", PLProject6Type },
        { "b.Plt6", PLTemplate6Type },
        { "c.plp4", PLProject4Type },
        { "d.PLT4", PLTemplate4Type },
        { "e.plp3", PLProject3Type },
        { "f.plt3", PLTemplate3Type },
        { "g.XML", PLXMLType },
        { "h.mpp", PLMPPType },
        { "i.txt", QString() },
        { "noextension", QString() },
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(documentTypeForPath(QLatin1String(name)), type) << name;
}

// The open and import panels name every filter: all readable files first, then each kind of file under its
// name; a panel lists no bare row of patterns.
TEST(DocumentTypes, OpenAndImportPanelsNameTheirFilters)
{
    // Each pattern stands in both cases, since the matching of names can depend on case.
    const QString plenko = QStringLiteral("*.plp6 *.PLP6 *.plp4 *.PLP4 *.plp3 *.PLP3 *.plt6 *.PLT6 *.plt4 *.PLT4 "
                                          "*.plt3 *.PLT3");
    const QString microsoft = QStringLiteral("*.mpp *.MPP *.xml *.XML");
    // One call of fileTypeFilters with the rows it has to return, in order. The panel's name
    // serves only to mark a failure.
    struct Case
    {
        const char* panel;
        QStringList types;
        // Adds the row for all files at the end. Only the open panel asks for it.
        bool allFiles;
        QStringList filters;
    };
    // The first row joins the patterns of the kinds below it, in the same order. It is left out
    // where there is just one kind, as for styles and saving. The save case also shows that a kind
    // lists only the extensions asked for: plp6 alone, not the whole family.
    const Case cases[] = {
        { "open", importableTypesForProjects(), true,
            { QStringLiteral("All readable files (%1 %2)").arg(plenko, microsoft),
                QStringLiteral("Plenko projects (%1)").arg(plenko),
                QStringLiteral("Microsoft Project files (%1)").arg(microsoft), QStringLiteral("All files (*)") } },
        { "import tasks", importableTypesForTasks(), false,
            { QStringLiteral("All readable files (%1 %2 *.txt *.TXT *.csv *.CSV *.ics *.ICS *.vcs *.VCS *.opml *.OPML)")
                    .arg(plenko, microsoft),
                QStringLiteral("Plenko projects (%1)").arg(plenko),
                QStringLiteral("Microsoft Project files (%1)").arg(microsoft),
                QStringLiteral("Text files (*.txt *.TXT *.csv *.CSV)"),
                QStringLiteral("Calendar files (*.ics *.ICS *.vcs *.VCS)"),
                QStringLiteral("OPML outlines (*.opml *.OPML)") } },
        { "import styles", importableTypesForStyles(), false, { QStringLiteral("Plenko projects (%1)").arg(plenko) } },
        { "save", { QStringLiteral("plp6") }, false, { QStringLiteral("Plenko projects (*.plp6 *.PLP6)") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        EXPECT_EQ(fileTypeFilters(c.types, c.allFiles), c.filters);
    }
}

TEST_F(DocumentControllerTest, TheOpenPanelStartsWithAllReadableFiles)
{
    controller->openDocument();
    QFileDialog* panel = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Only a visible dialog counts, since one closed earlier may still exist until it is
        // deleted.
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            panel = dialog;
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->nameFilters(), fileTypeFilters(importableTypesForProjects(), true));
    // The selected filter decides what the panel shows at first. Its start is enough here, because
    // the whole rows were compared above.
    EXPECT_TRUE(panel->selectedNameFilter().startsWith(QStringLiteral("All readable files (")))
        << panel->selectedNameFilter().toStdString();
    panel->reject();
}

// Open (Ctrl+O) and the window's import panels start in the folder a file was last chosen from, also in a later
// session (the folder is a user default), and a file chosen in any of them makes its folder the last one.
TEST_F(DocumentControllerTest, TheOpenAndImportPanelsStartInTheFolderLastUsed)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("plans"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("imports"))));
    const QString xml = path(QStringLiteral("imports/Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), xml));
    // Another folder than the one of the XML file, so that the choice below has a visible effect:
    // "plans" before, "imports" after.
    setDefault(PLDocumentController::LastUsedFolderKey, path(QStringLiteral("plans")));
    // Called again for each panel, as every command opens a new one. The visibility check skips a
    // panel that was closed but not yet deleted.
    const auto shownPanel = [] {
        QFileDialog* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                shown = dialog;
        }
        return shown;
    };

    controller->openDocument();
    QFileDialog* panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->directory().absolutePath(), path(QStringLiteral("plans")));
    panel->selectFile(xml);
    // The cast is needed because accept is protected in QFileDialog and public in QDialog; the
    // call is virtual and reaches the file dialog.
    static_cast<QDialog*>(panel)->accept();
    // Accepting only starts the read. The document joins the list when the read is done.
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller->documents().size() == 1; }, TestWaitBoundMs));
    EXPECT_EQ(PLUserDefaults::standardUserDefaults().stringForKey(PLDocumentController::LastUsedFolderKey),
        path(QStringLiteral("imports")));

    // Opening the file has moved the default to "imports", so it is set back to tell the import
    // panels' folder from that one.
    setDefault(PLDocumentController::LastUsedFolderKey, path(QStringLiteral("plans")));
    PLDocumentWindowController* window
        = controller->windowForDocument(controller->documents().constFirst())->controller();
    // Both import commands go through the same steps, and the name tells in a failure which one it
    // was.
    for (const auto& [name, run] :
        { std::pair<const char*, std::function<void()>> { "Import Tasks", [window] { window->importTasks(); } },
            { "Import Project", [window] { window->importProject(); } } }) {
        run();
        panel = shownPanel();
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->directory().absolutePath(), path(QStringLiteral("plans"))) << name;
        // Nothing is chosen, so the default stays at "plans" for the second round. The events
        // processed after it let the closed panel finish before the next one opens.
        panel->reject();
        QApplication::processEvents();
    }
}

TEST_F(DocumentControllerTest, ANativeProjectOpensAsItselfAndAgainOnlyRaisesItsWindow)
{
    const QString file = path(QStringLiteral("Plan.plp6"));
    ASSERT_TRUE(writeGeneratedNativeFile(file, 30, QStringLiteral("Plan")));
    const Opened opened = open(file);
    ASSERT_NE(opened.document, nullptr) << opened.error.localizedDescription().toStdString();
    EXPECT_EQ(opened.document->fileType(), PLProject6Type);
    EXPECT_EQ(opened.document->filePath(), file);
    EXPECT_EQ(opened.document->displayName(), QStringLiteral("Plan"));
    EXPECT_FALSE(opened.document->isDocumentEdited());
    EXPECT_EQ(opened.document->project()->title(), QStringLiteral("Plan"));
    EXPECT_GT(opened.document->project()->tasks().size(), 30);
    PLDocumentWindow* window = controller->windowForDocument(opened.document);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Qt replaces [*] by its mark for a modified window when it draws the title, but windowTitle
    // returns the placeholder as it was set.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Plan[*]"));
    // With a project open, the launch has no reason to offer a new one. A template given to Open
    // leaves this true, as a later test shows.
    EXPECT_FALSE(controller->showTemplateChooser());

    // The second open must find the document by its file and not read it again, so the count stays
    // at 1.
    const Opened again = open(file);
    EXPECT_TRUE(again.alreadyOpen);
    EXPECT_EQ(again.document, opened.document);
    EXPECT_EQ(controller->documents().size(), 1);
}

// A document read from its file opens with the chart at its project's start, also when that start lies years
// from today: the timescale's range is the project's by then, not the empty project's around today.
TEST_F(DocumentControllerTest, ANativeProjectFarFromTodayOpensWithTheChartAtItsStart)
{
    const QString file = path(QStringLiteral("Old.plp6"));
    {
        // The document that writes the file lives only in this block. What the controller shows
        // later can come only from the file.
        PLDocument document;
        PLProject& project = *document.project();
        // A start in 2011 lies years before any day the test can run on, so a chart still placed
        // around today would fail the checks below.
        project.setStartDate(dateTimeFromYearMonthDay(2011, 7, 6) + 8 * 60);
        fillGeneratedPlan(project, 5);
        ASSERT_TRUE(writeFixtureFile(file, project.exportPLPFileAsTemplate(false)));
    }
    const Opened opened = open(file);
    ASSERT_NE(opened.document, nullptr) << opened.error.localizedDescription().toStdString();
    PLDocumentWindow* window = controller->windowForDocument(opened.document);
    ASSERT_NE(window, nullptr);
    // A size set by the test, so that the visible part of the chart does not follow the default
    // size of the window.
    window->resize(1200, 700);
    // The resize and the scrolling take effect through the event loop, and positions read before
    // that would belong to the old size.
    ASSERT_TRUE(waitForQueuedWork("the window's opening and resize"));
    PLContentView* view = window->controller()->currentView();
    ASSERT_NE(view, nullptr);
    PLBarView* chart = view->barView();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->timelineView(), nullptr);
    const double startX = chart->timelineView()->posForDate(opened.document->project()->startDate());
    const QRectF visible = chart->visibleDocumentRect();
    // The start may lie exactly on the left edge but not on the right one, where nothing of the
    // bar would be seen.
    EXPECT_GE(startX, visible.left());
    EXPECT_LT(startX, visible.right());
    // Placing the chart at the start is a matter of the view and must not mark the document as
    // changed.
    EXPECT_FALSE(opened.document->isDocumentEdited());
}

// A reopened sheet shows its first row unless the saved selection lies below the window's first screen; the
// selected row is shown in either case. Reading lays the sheet out before the window has its size, and the
// selection shown in that small sheet must not leave the sheet scrolled.
TEST_F(DocumentControllerTest, AReopenedSheetStartsAtItsFirstRowAndShowsItsSelection)
{
    // Tasks 2 and 12 lie within the first screen, so the sheet must stand at its top. Task 75 of
    // the 80 generated lies below it, so the sheet has to scroll.
    const struct
    {
        int64_t taskIndex;
        bool atFirstRow;
    } cases[] = { { 2, true }, { 12, true }, { 75, false } };
    for (const auto& [taskIndex, atFirstRow] : cases) {
        SCOPED_TRACE(testing::Message() << "selected task " << taskIndex);
        // Each case has a file of its own, so no round can meet the document or the saved
        // selection of another.
        const QString file = path(QStringLiteral("Selected %1.plp6").arg(taskIndex));
        {
            PLDocument document;
            PLProject& project = *document.project();
            fillGeneratedPlan(project, 80);
            // The selection is written with the project, which is how it reaches the sheet when
            // the file is opened again.
            project.setSelectedTaskIndexes(PLIndexSet { uint64_t(taskIndex) });
            ASSERT_TRUE(writeFixtureFile(file, project.exportPLPFileAsTemplate(false)));
        }
        const Opened opened = open(file);
        ASSERT_NE(opened.document, nullptr) << opened.error.localizedDescription().toStdString();
        PLDocumentWindow* window = controller->windowForDocument(opened.document);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitForQueuedWork("the window's opening"));
        PLContentView* view = window->controller()->currentView();
        ASSERT_NE(view, nullptr);
        // leftView returns a more general type. The cast gives null if the view there is not a
        // grid, and the next line stops the test in that case.
        auto* sheet = dynamic_cast<PLGridView*>(view->leftView());
        ASSERT_NE(sheet, nullptr);
        PLProject* project = opened.document->project();
        const auto task = project->taskAtIndex(taskIndex);
        ASSERT_NE(task, nullptr);
        const QRectF visible = sheet->visibleDocumentRect();
        // A task index is not a row number, so the task's row is looked up before its rectangle is
        // asked for.
        const QRectF selected = sheet->rectForRow(uint64_t(project->rowForTask(task.get())));
        EXPECT_GE(selected.top(), visible.top());
        EXPECT_LE(selected.bottom(), visible.bottom());
        // For a task further down only the two checks above hold; how far the sheet scrolls for it
        // is left open.
        if (atFirstRow) {
            EXPECT_EQ(visible.top(), 0.0);
        }
        // Closed before the next round, so each case opens into a controller without documents.
        // The document is unchanged and closes without a question.
        controller->closeDocument(opened.document);
    }
}

TEST_F(DocumentControllerTest, ForeignFilesBecomeUntitledChangedProjectsNamedAfterTheFile)
{
    // A template given to the document (not through Open) and an MSPDI file, upper-case extensions included.
    const QString templateFile = path(QStringLiteral("Office Move.PLT6"));
    ASSERT_TRUE(writeGeneratedNativeFile(templateFile, 10, QStringLiteral("Move"), true));
    PLDocument fromTemplate;
    PLDocument original;
    ASSERT_TRUE(original.readFromFile(templateFile, true, nullptr));
    PLError error;
    ASSERT_TRUE(fromTemplate.readFromURL(templateFile, PLTemplate6Type, &error));
    // The name comes from the file, not from the project's title, which is "Move" here.
    EXPECT_EQ(fromTemplate.displayName(), QStringLiteral("Office Move"));
    EXPECT_TRUE(fromTemplate.filePath().isEmpty());
    EXPECT_EQ(fromTemplate.fileType(), PLProject6Type);
    // A project read from a template this way counts as changed at once, unlike the XML file
    // opened through the controller below.
    EXPECT_TRUE(fromTemplate.isDocumentEdited());
    EXPECT_TRUE(fromTemplate.project()->hasTemplate());

    const QString xml = path(QStringLiteral("Bridge.XML"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), xml));
    const Opened opened = open(xml);
    ASSERT_NE(opened.document, nullptr) << opened.error.localizedDescription().toStdString();
    EXPECT_EQ(opened.document->displayName(), QStringLiteral("Bridge"));
    EXPECT_TRUE(opened.document->filePath().isEmpty());
    // The type is already the native one, since the project no longer belongs to the XML file and
    // has no path that leads back to it.
    EXPECT_EQ(opened.document->fileType(), PLProject6Type);
    EXPECT_GT(opened.document->project()->tasks().size(), 1);
    PLDocumentWindow* window = controller->windowForDocument(opened.document);
    ASSERT_NE(window, nullptr);
    // Read and shown, but not changed by the user: closing it asks nothing.
    ASSERT_TRUE(waitForQueuedWork("the window's opening"));
    // Checked only after the window has settled, because showing the project for the first time
    // could mark it as changed late.
    EXPECT_FALSE(opened.document->isDocumentEdited());
    EXPECT_FALSE(window->isWindowModified());
    controller->closeDocument(opened.document);
    EXPECT_EQ(controller->unsavedChangesQuestion(), nullptr);
    EXPECT_TRUE(controller->documents().isEmpty());
}

TEST_F(DocumentControllerTest, ATemplateGivenToOpenIsOfferedToTheUserTemplatesUnderAPlainName)
{
    // An upper-case extension is a template file as well.
    const QString file = path(QStringLiteral("Weekly.PLT6"));
    ASSERT_TRUE(writeGeneratedNativeFile(file, 5, QStringLiteral("Weekly"), true));
    const Opened opened = open(file);
    // Neither a document nor an error: the file was handled by showing the panel for a new user
    // template instead.
    EXPECT_EQ(opened.document, nullptr);
    EXPECT_TRUE(opened.error.isNull());
    EXPECT_TRUE(controller->documents().isEmpty());
    // The launch still makes a new document afterwards.
    EXPECT_TRUE(controller->showTemplateChooser());
    PLTemplateChooserSheetController* panel = PLTemplateChooserSheetController::current();
    ASSERT_NE(panel, nullptr);
    // No document is open, so the panel has no window to belong to and blocks the whole
    // application instead of one window.
    EXPECT_EQ(panel->onWindow(), nullptr);
    EXPECT_EQ(panel->window()->windowModality(), Qt::ApplicationModal);
    QLineEdit* name = panel->viewController()->nameField();
    EXPECT_EQ(name->text(), QStringLiteral("Weekly"));
    // A name that tries to leave the folder stays inside it.
    name->setText(QStringLiteral("../../escape/Weekly Review"));
    QString written;
    // Has to be set before the click, which reports the path of the written file through it.
    panel->setCompletion([&written](int, const QString& target) { written = target; });
    panel->viewController()->okButton()->click();
    const QString folder = userTemplatesFolderPath();
    // Only the slashes go. "../../escape/Weekly Review" keeps its four dots and becomes
    // "....escapeWeekly Review", a plain name within the folder.
    EXPECT_EQ(QFileInfo(written).absolutePath(), QDir(folder).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/....escapeWeekly Review.plt6")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).absoluteFilePath(QStringLiteral("../../escape"))));
    QFile::remove(folder + QStringLiteral("/....escapeWeekly Review.plt6"));
    // A free name is kept as it is; Cancel adds nothing.
    open(file);
    // Fetched again, because the second open shows a panel of its own and the first one is
    // finished.
    panel = PLTemplateChooserSheetController::current();
    ASSERT_NE(panel, nullptr);
    panel->setCompletion([&written](int, const QString& target) { written = target; });
    panel->viewController()->okButton()->click();
    EXPECT_EQ(written, QDir(folder).absoluteFilePath(QStringLiteral("Weekly.plt6")));
    // Removed before the next open, or the check after Cancel would find this file.
    QFile::remove(written);
    open(file);
    panel = PLTemplateChooserSheetController::current();
    ASSERT_NE(panel, nullptr);
    panel->viewController()->cancelButton()->click();
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).absoluteFilePath(QStringLiteral("Weekly.plt6"))));

    // Separators and the tab are dropped without a replacement. One or two dots, or blanks alone,
    // make no usable file name and become "Template".
    const std::pair<const char*, const char*> names[] = {
        { "Plan", "Plan" },
        { "a/b\\c", "abc" },
        { "..", "Template" },
        { ".", "Template" },
        { "   ", "Template" },
        { "", "Template" },
        { "tab\there", "tabhere" },
    };
    for (const auto& [given, plain] : names)
        EXPECT_EQ(PLDocumentController::plainTemplateFileName(QString::fromUtf8(given)), QLatin1String(plain)) << given;
    // The same name twice gets a second file, counted from 1, never a replaced one.
    const QString first = PLDocumentController::addUserTemplate(file, QStringLiteral("Twice"));
    const QString second = PLDocumentController::addUserTemplate(file, QStringLiteral("Twice"));
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Twice.plt6"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Twice 1.plt6"));
    QFile::remove(first);
    QFile::remove(second);
}

TEST_F(DocumentControllerTest, BadFilesGiveAnAlertNoDocumentAndChangeNothingElse)
{
    const QString good = path(QStringLiteral("Good.plp6"));
    ASSERT_TRUE(writeGeneratedNativeFile(good, 5, QStringLiteral("Good")));
    // Stays open through all the failures below, to show that they leave other documents alone.
    const Opened kept = open(good);
    ASSERT_NE(kept.document, nullptr);
    const QString keptTitle = kept.document->project()->title();

    QByteArray native;
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        native = file.readAll();
    }
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    QRandomGenerator generator(60);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    // Half of a valid file begins like a real project and then breaks off, while the noise is
    // wrong from the start.
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("Truncated.plp6")), native.left(native.size() / 2)));
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("Noise.plp6")), noise));
    // Well-formed XML, but not a project: the extension alone must not be enough.
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("Feed.xml")), "<?xml version=\"1.0\"?><rss><channel/></rss>"));
    ASSERT_TRUE(writeFixtureFile(path(QStringLiteral("Notes.txt")), "plain text"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Folder.plp6"))));
    const char* files[]
        = { "Truncated.plp6", "Noise.plp6", "Feed.xml", "Notes.txt", "Folder.plp6", "Missing.plp6", "Missing.xml" };
    for (const char* name : files) {
        // Each round starts without a text, so the alert found has to be the one for this file.
        controller->clearLastAlert();
        const Opened opened = open(path(QLatin1String(name)));
        EXPECT_EQ(opened.document, nullptr) << name;
        EXPECT_FALSE(opened.error.isNull()) << name;
        EXPECT_TRUE(controller->lastAlertText().contains(QLatin1String(name)))
            << controller->lastAlertText().toStdString();
        EXPECT_EQ(controller->documents().size(), 1) << name;
    }
    EXPECT_EQ(kept.document->project()->title(), keptTitle);
    EXPECT_FALSE(kept.document->isDocumentEdited());
    // A missing file named at launch opens nothing else either.
    controller->applicationDidFinishLaunching({ path(QStringLiteral("Gone.plp6")) });
    // The launch takes no callback, so its end is seen from the path no longer being loaded.
    ASSERT_TRUE(
        waitUntil([&] { return !controller->isLoading(path(QStringLiteral("Gone.plp6"))); }, "the launch's read"));
    // A document or window that followed from the failed read would come from the event loop, so
    // this runs before the count is checked.
    ASSERT_TRUE(waitForQueuedWork("what the launch's read defers"));
    EXPECT_EQ(controller->documents().size(), 1);
}

TEST_F(DocumentControllerTest, TwoDocumentsReadAtOnceKeepTheLoadingIndicatorUpUntilBothAreRead)
{
    const QString first = path(QStringLiteral("First.plp6"));
    const QString second = path(QStringLiteral("Second.plp6"));
    // Ten times as many tasks as in the second file, so the two reads differ in length. The test
    // counts the ends and does not rely on which comes first.
    ASSERT_TRUE(writeGeneratedNativeFile(first, 2000, QStringLiteral("First")));
    ASSERT_TRUE(writeGeneratedNativeFile(second, 200, QStringLiteral("Second")));
    int finished = 0;
    bool hudSeenWithOneLeft = false;
    bool hudSeenAtTheLastRead = false;
    // Both states are taken as each read ends: a slow machine (or a sanitizer build) may take longer than the
    // indicator's 0.3 s grace between the last read and the test's next look.
    const auto done = [&](PLDocument*, bool, const PLError&) {
        ++finished;
        // The first end happens with the other read still to go, the second with none left. These
        // are the two moments at which the indicator must be up.
        if (finished == 1)
            hudSeenWithOneLeft = PLProgressHUD::sharedProgressHUD().isShown();
        else
            hudSeenAtTheLastRead = PLProgressHUD::sharedProgressHUD().isShown();
    };
    controller->openDocumentWithContentsOfURL(first, true, done);
    controller->openDocumentWithContentsOfURL(second, true, done);
    // Up to 30 seconds, as a plan of 2000 tasks has to be read here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, 30000));
    EXPECT_TRUE(hudSeenWithOneLeft);
    EXPECT_TRUE(controller->documentsToLoad().isEmpty());
    // Still up right after the last read, gone 0.3 s later.
    EXPECT_TRUE(hudSeenAtTheLastRead);
    // Waits for the indicator to go instead of sleeping for 0.3 s, so the exact length of the
    // grace does not matter.
    EXPECT_TRUE(QTest::qWaitFor([] { return !PLProgressHUD::sharedProgressHUD().isShown(); }, TestWaitBoundMs));
    EXPECT_EQ(controller->documents().size(), 2);
}

} // namespace

namespace {

TEST_F(DocumentControllerTest, TwoOpensOfOneFileWhileItIsReadGiveOneDocumentAndOneWindow)
{
    const QString file = path(QStringLiteral("Plan.plp6"));
    ASSERT_TRUE(writeGeneratedNativeFile(file, 200, QStringLiteral("Plan")));
    // The second open names the file through a link: one file, whatever the path.
    const QString link = path(QStringLiteral("Link to Plan.plp6"));
    ASSERT_TRUE(QFile::link(file, link));
    // Starts at zero, so the reading thread stops in acquire until the release below. This holds
    // the file in the state of being read for as long as the test needs.
    QSemaphore gate;
    // Atomic, because willRead runs in the reading thread while the test reads the count in the
    // main one.
    std::atomic<int> reads { 0 };
    controller->willRead = [&gate, &reads](const QString&) {
        ++reads;
        gate.acquire();
    };
    auto first = std::make_shared<Opened>();
    auto second = std::make_shared<Opened>();
    // Makes a callback that shares ownership of its result, so the result exists for as long as
    // the callback may still be called.
    const auto into = [](const std::shared_ptr<Opened>& result) {
        return [result](PLDocument* document, bool alreadyOpen, const PLError& error) {
            result->finished = true;
            result->document = document;
            result->alreadyOpen = alreadyOpen;
            result->error = error;
        };
    };
    controller->openDocumentWithContentsOfURL(file, true, into(first));
    controller->openDocumentWithContentsOfURL(link, true, into(second));
    // The read was started under the file's own path, and asking by the link must find it all the
    // same.
    EXPECT_TRUE(controller->isLoading(link));
    // Gives a callback that came too early the chance to run. Otherwise the two checks below would
    // pass without saying anything.
    ASSERT_TRUE(waitForQueuedWork("what would finish the held reads"));
    EXPECT_FALSE(first->finished);
    EXPECT_FALSE(second->finished);
    // One release lets exactly one read through. A second read would stay blocked in acquire and
    // the wait below would run out.
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->finished && second->finished; }, TestWaitBoundMs));

    EXPECT_EQ(reads.load(), 1);
    ASSERT_NE(first->document, nullptr) << first->error.localizedDescription().toStdString();
    EXPECT_EQ(second->document, first->document);
    EXPECT_FALSE(first->alreadyOpen);
    // The second caller is told that the document was already open, although it was still being
    // read when the call was made.
    EXPECT_TRUE(second->alreadyOpen);
    EXPECT_EQ(controller->documents().size(), 1);
    EXPECT_FALSE(controller->isLoading(file));
    // Counts the visible document windows of the whole application, so one that the controller did
    // not know of would show as well.
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows += dynamic_cast<PLDocumentWindow*>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(windows, 1);
    // The project was handed over whole: none of its QObjects stayed with the worker.
    const QList<const QObject*> objects = first->document->project()->qObjects();
    // With an empty list the loop below would pass without checking anything.
    EXPECT_FALSE(objects.isEmpty());
    // A QObject gets its queued events in the thread it belongs to. One left with the worker would
    // receive none once that thread has ended.
    for (const QObject* object : objects)
        EXPECT_EQ(object->thread(), QCoreApplication::instance()->thread()) << object->metaObject()->className();

    // Once read, the link opens the same document again.
    const Opened again = open(link);
    // The link is now compared with open documents and no longer with reads under way, and must
    // match there too.
    EXPECT_TRUE(again.alreadyOpen);
    EXPECT_EQ(again.document, first->document);
}

TEST_F(DocumentControllerTest, TheControllerGoingWhileAFileIsReadWaitsForTheReadAndOpensNothing)
{
    const QString file = path(QStringLiteral("Slow.plp6"));
    ASSERT_TRUE(writeGeneratedNativeFile(file, 200, QStringLiteral("Slow")));
    // Holds the read for 200 ms, long enough for the controller to be destroyed in the middle of
    // it.
    controller->willRead = [](const QString&) { QThread::msleep(200); };
    bool answered = false;
    controller->openDocumentWithContentsOfURL(
        file, true, [&answered](PLDocument*, bool, const PLError&) { answered = true; });
    // Makes sure that the read is under way, since otherwise the reset would not test the wait.
    EXPECT_TRUE(controller->isLoading(file));
    controller.reset();
    // Runs whatever the finished read may have posted. A callback that still came for the
    // destroyed controller would set the flag here.
    QApplication::processEvents();
    EXPECT_FALSE(answered);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<PLDocumentWindow*>(widget), nullptr);
    // TearDown uses the controller without testing for null, so it needs one again.
    controller = std::make_unique<PLDocumentController>();
}

} // namespace
