#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/PLDocumentRecovery.h"
#include "document/PLFileLock.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLPasswordEntrySheetController.h"
#include "document/ui/PLRecoverDocumentsWindow.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

// The real program's windows, keys and files across processes: a run is killed with SIGKILL after a change and
// the next run recovers it; two runs open one file; a file changes under an open window. The runs are this test
// program, started again with a child test that sets up the application as its main does.

namespace {

const char* const ChildStep = "PLENKO_RECOVERY_STEP";
const char* const ChildFile = "PLENKO_RECOVERY_FILE";
const char* const ChildPassword = "PLENKO_RECOVERY_PASSWORD";
const char* const ChildTitle = "PLENKO_RECOVERY_TITLE";
const QString TypedTask = QStringLiteral("Kept after kill");

QString recoveryString(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLRecoveryStrings"), QLatin1String(key));
}

bool projectHasTask(const PLProject* project, const QString& name)
{
    const auto& tasks = project->tasks();
    return std::any_of(tasks.begin(), tasks.end(), [&name](const auto& task) { return task && task->name() == name; });
}

/// Says a step on standard output, at once, for the test that started this run.
void announce(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

/// A run of this program on the display with a child step, sharing the state folder.
class ChildRun
{
public:
    ChildRun(const QString& stateFolder, const QString& step, const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QLatin1String("GTEST_")))
                environment.remove(name);
        }
        environment.insert(QStringLiteral("PLENKO_TEST_SHARED_STATE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), stateFolder);
        environment.insert(QString::fromLatin1(ChildStep), step);
        for (const QString& name : extra.keys())
            environment.insert(name, extra.value(name));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=RecoveryChild.DISABLED_RunsAStepOfTheProgram") });
    }
    ~ChildRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    /// Waits until the run said the line (its own output is kept for the failure's message).
    bool waitForLine(const QString& line)
    {
        return QTest::qWaitFor(
                   [this, &line] {
                       m_output += QString::fromLocal8Bit(m_process.readAll());
                       return m_output.contains(line + u'\n') || m_process.state() == QProcess::NotRunning;
                   },
                   2 * ScreenWaitBoundMs)
            && m_output.contains(line + u'\n');
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    void tell(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten();
    }
    /// Waits for the run's end; true when its child test passed.
    bool passed()
    {
        const bool finished = m_process.waitForFinished(4 * ScreenWaitBoundMs);
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return finished && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    qint64 pid() const { return m_process.processId(); }
    std::string output() const { return m_output.toStdString(); }

private:
    QProcess m_process;
    QString m_output;
};

QProcessEnvironment childVariables(const QString& file, const QString& password = {}, const QString& title = {})
{
    QProcessEnvironment variables;
    variables.insert(QString::fromLatin1(ChildFile), file);
    variables.insert(QString::fromLatin1(ChildPassword), password);
    variables.insert(QString::fromLatin1(ChildTitle), title);
    return variables;
}

void writePlan(const QString& file, const QString& title, const QString& password = {})
{
    ASSERT_TRUE(writeNativePlanFile(file, title, password));
}

/// The document window the controller shows, once it has the keyboard.
PLDocumentWindow* waitForDocumentWindow(PLDocumentController& controller)
{
    if (!QTest::qWaitFor(
            [&controller] {
                return controller.documents().size() == 1 && controller.windowForDocument(controller.documents()[0]);
            },
            ScreenWaitBoundMs))
        return nullptr;
    PLDocumentWindow* window = controller.windowForDocument(controller.documents()[0]);
    if (!waitForOpenedWindow(window, "the document window") || !waitForKeyboard(window))
        return nullptr;
    return window;
}

/// Types the password into the password panel when it asks.
void givePassword(const QString& password)
{
    if (password.isEmpty())
        return;
    PLPasswordEntrySheetController* panel = nullptr;
    ASSERT_TRUE(keyStepDone([&panel] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = dynamic_cast<PLPasswordEntrySheetController*>(widget); shown && shown->isVisible())
                panel = shown;
        }
        return panel != nullptr;
    })) << "the password is asked for";
    ASSERT_TRUE(waitForKeyboard(panel));
    ASSERT_TRUE(typeOnDisplay(password));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
}

// The steps of the runs.

/// Opens the file (or a new document) and types a task into the sheet; then waits to be killed.
void editThenWait(PLDocumentController& controller, const QString& file, const QString& password)
{
    controller.applicationDidFinishLaunching(file.isEmpty() ? QStringList() : QStringList { file });
    givePassword(password);
    PLDocumentWindow* window = waitForDocumentWindow(controller);
    ASSERT_NE(window, nullptr);
    PLGridView* sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(keyStepDone([sheet] { return QApplication::focusWidget() == sheet; }));
    ASSERT_TRUE(typeOnDisplay(TypedTask));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    PLDocument* document = controller.documents().constFirst();
    ASSERT_TRUE(keyStepDone([document] { return projectHasTask(document->project(), TypedTask); }));
    announce(QStringLiteral("TYPED"));
    // The run goes on (its copies being written) until it is killed.
    (void)QTest::qWaitFor([] { return false; }, 4 * ScreenWaitBoundMs);
    FAIL() << "not killed";
}

/// Recovers the one copy offered with the keyboard (Return), checks it and saves it where it belongs.
void recoverAndSave(
    PLDocumentController& controller, const QString& file, const QString& password, const QString& title)
{
    controller.applicationDidFinishLaunching(file.isEmpty() ? QStringList() : QStringList { file });
    PLRecoverDocumentsWindow* offer = nullptr;
    ASSERT_TRUE(keyStepDone([&] { return (offer = controller.recoverDocumentsWindow()) && offer->isVisible(); }))
        << "the copy is offered";
    ASSERT_TRUE(waitForKeyboard(offer));
    ASSERT_EQ(offer->list()->topLevelItemCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(offer->list()));
    EXPECT_TRUE(controller.documents().isEmpty()) << "the file waits for the choice about its copy";
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    givePassword(password);
    PLDocumentWindow* window = waitForDocumentWindow(controller);
    ASSERT_NE(window, nullptr);
    PLDocument* document = controller.documents().constFirst();
    EXPECT_TRUE(projectHasTask(document->project(), TypedTask));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->displayName(), title);
    EXPECT_EQ(document->filePath(), file);
    const QString target
        = file.isEmpty() ? QDir(controller.recoveryStore().folder()).filePath(QStringLiteral("../Saved.plp6")) : file;
    if (file.isEmpty()) {
        ASSERT_TRUE(controller.saveDocumentToPath(document, target));
    } else {
        // Save writes into the original file.
        ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+s") }));
        ASSERT_TRUE(keyStepDone([document] { return !document->isDocumentEdited(); }));
    }
    PLDocument saved;
    ASSERT_TRUE(saved.readFromFile(target, false, nullptr));
    EXPECT_TRUE(projectHasTask(saved.project(), TypedTask));
    EXPECT_EQ(saved.project()->password(), password.isEmpty() ? QString() : sha256Digest(password));
    PLDocumentRecovery::waitForWrites();
    EXPECT_TRUE(controller.recoveryStore().entries().isEmpty()) << "the save removed the copy";
    controller.quit();
}

/// Holds the file open until told to quit (then quits as File > Quit does).
void holdFile(PLDocumentController& controller, const QString& file)
{
    controller.applicationDidFinishLaunching({ file });
    ASSERT_NE(waitForDocumentWindow(controller), nullptr);
    announce(QStringLiteral("OPEN"));
    QFile input;
    ASSERT_TRUE(input.open(stdin, QIODevice::ReadOnly));
    const QByteArray line = input.readLine();
    EXPECT_EQ(line.trimmed(), QByteArray("quit"));
    controller.quit();
}

/// Opens a file another run has open: the question names that run; Return opens it read-only and Save asks for
/// another file.
void openHeldFile(PLDocumentController& controller, const QString& file)
{
    const QString holder = qEnvironmentVariable(ChildTitle);
    controller.applicationDidFinishLaunching({ file });
    QMessageBox* question = nullptr;
    ASSERT_TRUE(keyStepDone([&] { return (question = controller.fileQuestion()) && question->isVisible(); }))
        << "opening a held file asks";
    EXPECT_TRUE(question->informativeText().contains(QStringLiteral("process %1").arg(holder)))
        << question->informativeText().toStdString();
    ASSERT_TRUE(waitForKeyboard(question));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    PLDocumentWindow* window = waitForDocumentWindow(controller);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowTitle().contains(recoveryString("ReadOnlyTitle").arg(QString()).trimmed()))
        << window->windowTitle().toStdString();
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("ctrl+s") }));
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(keyStepDone([&] { return (panel = window->findChild<QFileDialog*>()) && panel->isVisible(); }))
        << "Save of a read-only document asks for another file";
    panel->reject();
    controller.quit();
}

/// Opens a file whose lock a killed run left: no question, the lock is this run's.
void openAfterKilledHolder(PLDocumentController& controller, const QString& file)
{
    controller.applicationDidFinishLaunching({ file });
    ASSERT_NE(waitForDocumentWindow(controller), nullptr);
    EXPECT_EQ(controller.fileQuestion(), nullptr);
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Ours);
    controller.quit();
}

} // namespace

// One step of the program, run by the tests below in a process of its own.
TEST(RecoveryChild, DISABLED_RunsAStepOfTheProgram)
{
    const QString step = qEnvironmentVariable(ChildStep);
    ASSERT_FALSE(step.isEmpty()) << "run by the recovery screen tests";
    PL_REQUIRE_WINDOW_MANAGER();
    qApp->setQuitOnLastWindowClosed(false);
    PLViewRegistry::registerStandardViews();
    PLUserDefaults::standardUserDefaults().setObject(false, QStringLiteral("PLShouldShowTemplateChooser"));
    PLDocumentController controller;
    bool ended = false;
    controller.setLastDocumentClosedHandler([&ended] { ended = true; });
    const QString file = qEnvironmentVariable(ChildFile);
    const QString password = qEnvironmentVariable(ChildPassword);
    if (step == QLatin1String("edit"))
        editThenWait(controller, file, password);
    else if (step == QLatin1String("recover"))
        recoverAndSave(controller, file, password, qEnvironmentVariable(ChildTitle));
    else if (step == QLatin1String("hold"))
        holdFile(controller, file);
    else if (step == QLatin1String("second"))
        openHeldFile(controller, file);
    else if (step == QLatin1String("after-kill"))
        openAfterKilledHolder(controller, file);
    else
        FAIL() << "no step " << step.toStdString();
    // Quit closes the documents (nothing is left unsaved here) and removes their locks.
    EXPECT_TRUE(QTest::qWaitFor(
        [&ended, &controller] { return ended || controller.documents().isEmpty(); }, ScreenWaitBoundMs));
}

namespace {

struct KillCase
{
    const char* name;
    bool titled;
    const char* password;
};

class RecoveryKillScreen : public ::testing::TestWithParam<KillCase>
{
};

} // namespace

// A change typed into the real program is on disk about two seconds later; the program is killed with SIGKILL,
// and the next start offers the copy, recovers it with the keyboard and saves it into its file.
TEST_P(RecoveryKillScreen, AChangeTypedBeforeAKillIsRecoveredAtTheNextStart)
{
    PL_REQUIRE_WINDOW_MANAGER();
    const KillCase& kill = GetParam();
    QTemporaryDir folder;
    const QString state = folder.filePath(QStringLiteral("state"));
    const QString file = kill.titled ? folder.filePath(QStringLiteral("Plan.plp6")) : QString();
    const QString password = QString::fromLatin1(kill.password);
    if (kill.titled)
        writePlan(file, QStringLiteral("Plan"), password);
    const QString recovery = state + QStringLiteral("/plenko/recovery");

    QElapsedTimer sinceTyped;
    qint64 exposedMs = 0;
    {
        ChildRun editing(state, QStringLiteral("edit"), childVariables(file, password));
        ASSERT_TRUE(editing.waitForLine(QStringLiteral("TYPED"))) << editing.output();
        sinceTyped.start();
        // The copy that holds the typed task: until it is on disk, a kill loses the change.
        const auto copyHoldsTheTask = [&recovery] {
            const QStringList copies = QDir(recovery).entryList({ QStringLiteral("*.json") }, QDir::Files);
            for (const QString& index : copies) {
                PLDocument copy;
                const QString copyFile
                    = recovery + u'/' + QFileInfo(index).completeBaseName() + QStringLiteral(".plp6");
                if (copy.readFromFile(copyFile, false, nullptr) && projectHasTask(copy.project(), TypedTask))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(QTest::qWaitFor(copyHoldsTheTask, ScreenWaitBoundMs)) << editing.output();
        exposedMs = sinceTyped.elapsed();
        editing.kill();
    }
    std::printf("[ recovery ] %s: the typed change was on disk %lld ms after it was made\n", kill.name,
        static_cast<long long>(exposedMs));
    EXPECT_LE(exposedMs, PLRecoveryTiming::PauseMs + 8000) << "well after the pause";
    if (kill.titled) {
        EXPECT_TRUE(QFile::exists(PLFileLock::lockPathFor(file))) << "the killed run leaves its lock";
    }

    // An untitled document comes back under the name its window had.
    const QString title = kill.titled
        ? QStringLiteral("Plan")
        : PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLUntitled"));
    ChildRun recovering(state, QStringLiteral("recover"), childVariables(file, password, title));
    EXPECT_TRUE(recovering.passed()) << recovering.output();
    if (kill.titled) {
        PLDocument saved;
        ASSERT_TRUE(saved.readFromFile(file, false, nullptr));
        EXPECT_TRUE(projectHasTask(saved.project(), TypedTask));
        EXPECT_FALSE(QFile::exists(PLFileLock::lockPathFor(file))) << "the clean quit removed the lock";
    }
    EXPECT_TRUE(QDir(recovery).entryList({ QStringLiteral("*.json") }, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Documents, RecoveryKillScreen,
    ::testing::Values(KillCase { "Untitled", false, "" }, KillCase { "Titled", true, "" },
        KillCase { "Protected", true, "open sesame" }),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// Two runs, one file: the second is told who has it and opens it read-only; when the first quits, its lock
// goes; a lock left by a killed run is taken over without a question.
TEST(RecoveryLockScreen, OneFileOpenedFromTwoPrograms)
{
    PL_REQUIRE_WINDOW_MANAGER();
    QTemporaryDir folder;
    const QString state = folder.filePath(QStringLiteral("state"));
    const QString file = folder.filePath(QStringLiteral("Shared.plp6"));
    writePlan(file, QStringLiteral("Shared"));
    {
        ChildRun holder(state, QStringLiteral("hold"), childVariables(file));
        ASSERT_TRUE(holder.waitForLine(QStringLiteral("OPEN"))) << holder.output();
        EXPECT_EQ(PLFileLock::probe(file).owner.pid, holder.pid());
        ChildRun second(state, QStringLiteral("second"), childVariables(file, {}, QString::number(holder.pid())));
        EXPECT_TRUE(second.passed()) << second.output();
        EXPECT_EQ(PLFileLock::probe(file).owner.pid, holder.pid()) << "the read-only run leaves the lock alone";
        holder.tell("quit");
        EXPECT_TRUE(holder.passed()) << holder.output();
        EXPECT_FALSE(QFile::exists(PLFileLock::lockPathFor(file)));
    }
    {
        ChildRun holder(state, QStringLiteral("hold"), childVariables(file));
        ASSERT_TRUE(holder.waitForLine(QStringLiteral("OPEN"))) << holder.output();
        holder.kill();
    }
    EXPECT_EQ(PLFileLock::probe(file).state, PLFileLock::State::Stale);
    ChildRun after(state, QStringLiteral("after-kill"), childVariables(file));
    EXPECT_TRUE(after.passed()) << after.output();
    EXPECT_FALSE(QFile::exists(PLFileLock::lockPathFor(file)));
}

// Another program rewrites the file while the window is in the background: activating the window tells it, and
// Reload (clicked) shows the other program's version.
TEST(RecoveryChangeScreen, AFileChangedUnderAnOpenWindowIsToldWhenTheWindowIsActivated)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Watched.plp6"));
    writePlan(file, QStringLiteral("Mine"));
    auto controller = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window = openWindowForFile(*controller, file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForKeyboard(window));
    PLDocument* document = controller->documents().constFirst();

    // Another window has the keyboard while the file changes.
    QWidget elsewhere;
    elsewhere.resize(300, 200);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(waitForKeyboard(&elsewhere));
    writePlan(file, QStringLiteral("Theirs"));
    ASSERT_TRUE(waitForDeferredWork("the watch hears of the change"));
    EXPECT_EQ(controller->fileQuestion(), nullptr) << "told only when the window is active";

    window->activateWindow();
    QMessageBox* question = nullptr;
    ASSERT_TRUE(keyStepDone([&] { return (question = controller->fileQuestion()) && question->isVisible(); }))
        << "activating the window tells of the change";
    EXPECT_TRUE(question->text().contains(QStringLiteral("Watched.plp6")));
    ASSERT_TRUE(waitForKeyboard(question));
    QAbstractButton* reload = nullptr;
    for (QAbstractButton* button : question->buttons())
        reload = button->text() == recoveryString("Reload") ? button : reload;
    ASSERT_NE(reload, nullptr);
    ASSERT_TRUE(clickOnDisplay(reload, reload->rect().center()));
    ASSERT_TRUE(keyStepDone([document] { return document->project()->title() == QStringLiteral("Theirs"); }));
    EXPECT_FALSE(document->isDocumentEdited());
    controller.reset();
}
