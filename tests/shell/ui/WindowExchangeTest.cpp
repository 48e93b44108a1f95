#include "DocumentWindowTestSupport.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "exchange/ui/PLExportPropsController.h"
#include "model/tasks/PLOutlineDepth.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLSharingServices.h"
#include "support/Waiting.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

/// Puts a fake `xdg-email` first on PATH that writes its arguments, one a line, to a file; a failing one
/// gives up afterwards as the real one does without a mail client.
class FakeMailProgram
{
public:
    explicit FakeMailProgram(bool failing = false)
    {
        m_oldPath = qgetenv("PATH");
        const QString script = m_dir.filePath(QStringLiteral("xdg-email"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\nmv \"$0.args.tmp\" "
                   "\"$0.args\"\n");
        if (failing)
            file.write("echo \"xdg-email: no method available for opening "
                       "'mailto:?subject=Plan&attach=%2Ftmp%2Fplenko-x%2FPlan.plp6'\" >&2\nexit 3\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", (m_dir.path() + QLatin1Char(':')).toUtf8() + m_oldPath);
    }
    ~FakeMailProgram() { qputenv("PATH", m_oldPath); }

    /// The arguments of the last run, waiting for it.
    QStringList arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("xdg-email.args")));
        EXPECT_TRUE(waitUntil([&file] { return file.exists(); }, "the mail program runs"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

class WindowExchange : public DocumentWindowTest
{
protected:
    WindowExchange()
        : DocumentWindowTest(8)
    { }
    QString outputPath(const QString& name) const
    {
        const QString folder = QString::fromUtf8(PLENKO_TEST_OUTPUT_DIR) + QStringLiteral("/exchange");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        QFile::remove(path);
        return path;
    }
};

TEST_F(WindowExchange, ExportWritesTheFormatOfItsTagAndSaysSoOnlyOnSuccess)
{
    openWindow();
    struct Case
    {
        int64_t tag;
        bool enabled;
        const char* extension;
        QByteArray start;
    };
    // Delimited text and images come with the export options sheet, which every window has.
    const Case cases[]
        = { { 1, true, "xml", "<?xml" }, { 2, true, "csv", "PLTaskName" }, { 3, true, "ics", "BEGIN:VCALENDAR" },
              { 4, true, "opml", "<?xml" }, { 5, true, "png", "\x89PNG" }, { 6, true, "pdf", {} } };
    for (const Case& c : cases) {
        EXPECT_EQ(controller()->validateCommand(PLCommandId::Export, c.tag), c.enabled) << c.tag;
        if (c.start.isEmpty())
            continue;
        const QString path = outputPath(QStringLiteral("plan.") + QLatin1String(c.extension));
        const QVariantMap options { { QStringLiteral("FileExtension"), QLatin1String(c.extension) },
            { QStringLiteral("FieldMappings"), QStringList { QStringLiteral("PLTaskName") } },
            { QStringLiteral("IncludeHeader"), true } };
        ASSERT_TRUE(controller()->exportNow(path, options)) << c.extension;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().trimmed().startsWith(c.start)) << c.extension;
        EXPECT_EQ(controller()->statusText(),
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("SavingDone")));
    }

    // A file that cannot be written is reported, and the status does not say it was saved.
    controller()->resetCurrentStatus();
    const QString unwritable = outputPath(QStringLiteral("missing-folder/plan.xml"));
    EXPECT_FALSE(controller()->exportNow(unwritable, { { QStringLiteral("FileExtension"), QStringLiteral("xml") } }));
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_FALSE(controller()->lastAlertText().isEmpty());
    EXPECT_NE(controller()->statusText(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("SavingDone")));

    // The deferred export shows "Saving" first.
    const QString later = outputPath(QStringLiteral("later.xml"));
    controller()->exportTo(later, { { QStringLiteral("FileExtension"), QStringLiteral("xml") } });
    EXPECT_EQ(
        controller()->statusText(), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Saving")));
    EXPECT_FALSE(QFile::exists(later));
    EXPECT_TRUE(waitUntil([&later] { return QFile::exists(later); }, "the deferred export writes its file"));
}

TEST_F(WindowExchange, ATextFileOfTasksGoesToTheTextImportInTheGanttChart)
{
    openWindow();
    controller()->onViewEntryClicked(QStringLiteral("PLResourceSheet"));
    QString received;
    uint64_t receivedRow = 0;
    const auto saved = PLDocumentWindowController::runTextImportSheet;
    PLDocumentWindowController::runTextImportSheet = [&](const QString& path, PLProject*, uint64_t row, QWidget*) {
        received = path;
        receivedRow = row;
    };
    controller()->importTasksFromPath(QStringLiteral("/tmp/Tasks.TXT"));
    PLDocumentWindowController::runTextImportSheet = saved;
    EXPECT_EQ(received, QStringLiteral("/tmp/Tasks.TXT"));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));
    EXPECT_EQ(receivedRow, currentView()->leftView()->rowIndexForInsertTasks());

    // Without the text import a text file is refused with a message, not dropped in silence.
    controller()->importTasksFromPath(QStringLiteral("/tmp/Tasks.csv"));
    EXPECT_FALSE(controller()->lastAlertText().isEmpty());

    // A file the reader refuses says why in an alert; the project keeps its tasks.
    const QString broken = outputPath(QStringLiteral("broken.xml"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<not a project");
    file.close();
    const qsizetype tasks = project().tasks().size();
    controller()->importTasksFromPath(broken);
    EXPECT_FALSE(controller()->lastAlertText().isEmpty());
    EXPECT_EQ(project().tasks().size(), tasks);
}

// Import Project answers an empty project for a refused file, never none: the alert once never came.
TEST_F(WindowExchange, AProjectFileTheReaderRefusesSaysWhyInAnAlert)
{
    openWindow();
    QString deepTasks;
    for (int level = 1; level <= PLMaximumOutlineLevel + 1; ++level) {
        deepTasks += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>L%1</Name><OutlineNumber>%2</OutlineNumber>"
                                    "<OutlineLevel>%1</OutlineLevel></Task>")
                         .arg(level)
                         .arg(QStringList(level, QStringLiteral("1")).join(u'.'));
    }
    struct Case
    {
        const char* file;
        QByteArray content;
        QString reason;
    };
    const QList<Case> cases {
        { "broken.xml", "<not a project", QString() },
        { "deep.xml",
            "<?xml version=\"1.0\"?><Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks>"
                + deepTasks.toUtf8() + "</Tasks></Project>",
            outlineTooDeepError().localizedFailureReason() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = outputPath(QLatin1String(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        const qsizetype tasks = project().tasks().size();
        controller()->importProjectFromPath(path);
        EXPECT_FALSE(controller()->lastAlertText().isEmpty());
        EXPECT_TRUE(controller()->lastAlertText().contains(c.reason)) << controller()->lastAlertText().toStdString();
        EXPECT_EQ(project().tasks().size(), tasks);
    }
}

TEST_F(WindowExchange, ATemplateFileIsANativeTemplateWrittenWhole)
{
    openWindow();
    const QString path = outputPath(QStringLiteral("Plan.plt6"));
    ASSERT_TRUE(controller()->writeTemplateToPath(path));
    PLDocument read;
    PLError error;
    ASSERT_TRUE(read.readFromFile(path, true, &error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(read.project()->tasks().size(), project().tasks().size());
    EXPECT_FALSE(controller()->writeTemplateToPath(outputPath(QStringLiteral("no-folder/Plan.plt6"))));
}

TEST_F(WindowExchange, ShareHandsAReadableVersionSixCopyToTheMailProgram)
{
    {
        // Without the mail program there is nothing to share with.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nonexistent");
        openWindow();
        EXPECT_FALSE(controller()->validateCommand(PLCommandId::OnShareToolbarButtonClicked));
        EXPECT_FALSE(controller()->validateCommand(PLCommandId::ShareCopy, 1));
        qputenv("PATH", path);
    }
    FakeMailProgram mail;
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::OnShareToolbarButtonClicked));
    ASSERT_TRUE(controller()->performCommand(PLCommandId::ShareCopy, 1));
    const QStringList arguments = mail.arguments();
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments.at(0), QStringLiteral("--attach"));
    const QString copy = arguments.at(1);
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".plp6"))) << copy.toStdString();
    EXPECT_TRUE(copy.startsWith(PLSharingServices::privateTemporaryFolder()));
    EXPECT_EQ(QFileInfo(PLSharingServices::privateTemporaryFolder()).permissions()
            & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
    PLDocument read;
    PLError error;
    ASSERT_TRUE(read.readFromFile(copy, false, &error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(read.project()->tasks().size(), project().tasks().size());

    // The File menu's Share submenu lists the same service.
    QMenu* share = nullptr;
    for (QAction* top : window->menuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            if (item == window->mainMenuItems().share.data())
                share = item->menu();
        }
    }
    ASSERT_NE(share, nullptr);
    Q_EMIT share->aboutToShow();
    QMenu* services = share->actions().first()->menu();
    ASSERT_NE(services, nullptr);
    ASSERT_EQ(services->actions().size(), 1);
    EXPECT_EQ(PLMenuItemInfo::commandId(services->actions().first()), PLCommandId::ShareCopy);
    EXPECT_TRUE(services->actions().first()->isEnabled());
}

// The alert says in words what failed; what the mail program printed (a URL-encoded command line) is only in
// its Details disclosure.
TEST_F(WindowExchange, SharingWithoutAMailClientSaysWhatFailedWithTheProgramsLineInTheDetails)
{
    openWindow();
    FakeMailProgram mail(true);
    ASSERT_TRUE(controller()->lastAlertText().isEmpty());
    ASSERT_TRUE(controller()->performCommand(PLCommandId::ShareCopy, 1));
    EXPECT_EQ(mail.arguments().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller()->lastAlertText().isEmpty(); }, TestWaitBoundMs))
        << "the failure reached only standard error";
    EXPECT_TRUE(controller()->lastAlertText().startsWith(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShareFailed"))));
    EXPECT_TRUE(controller()->lastAlertText().contains(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShareMailNoClient"))));
    for (const char* raw : { "mailto:", "%2F", "xdg-email" })
        EXPECT_FALSE(controller()->lastAlertText().contains(QLatin1String(raw))) << raw;
    EXPECT_TRUE(controller()->lastAlertDetails().contains(QStringLiteral("no method available")));
    QMessageBox* alert = window->findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->detailedText(), controller()->lastAlertDetails());
}

} // namespace

// A view that composes no picture offers no image export, in the menu and in the export sheet; an export
// refused all the same takes "Saving" and its spinner off the status line, as a failed one does.
TEST_F(WindowExchange, AViewWithoutPictureOffersNoImageExportAndARefusalClearsTheStatus)
{
    openWindow();
    struct Case
    {
        const char* view;
        bool picture;
    };
    for (const Case& c : { Case { "PLTaskGantt", true }, Case { "PLTaskNetworkDiagram", true },
             Case { "PLResourceSheet", true }, Case { "PLReports", true }, Case { "PLKanbanView", false } }) {
        SCOPED_TRACE(c.view);
        controller()->onViewEntryClicked(QLatin1String(c.view));
        QApplication::processEvents();
        EXPECT_EQ(controller()->validateCommand(PLCommandId::Export, 5), c.picture);
        EXPECT_TRUE(controller()->validateCommand(PLCommandId::Export, 1));
    }

    // The export sheet opened over the board offers neither the picture nor a PDF of one page; its PDF goes
    // through the printed pages, which the board has.
    auto* sheet = PLExportPropsController::runModalSheetWithController(controller(), 6, {});
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->segmentButton(PLExportPropsController::ImagePage)->isEnabled());
    EXPECT_TRUE(sheet->segmentButton(PLExportPropsController::PdfPage)->isEnabled());
    EXPECT_FALSE(sheet->singlePageLayoutButton()->isEnabled());
    EXPECT_TRUE(sheet->printSettingsLayoutButton()->isChecked());
    sheet->cancelButton()->click();

    // The board on screen: the picture export is refused with its reason, and the status line is clear.
    PLMiniToolbarView* footer = currentView()->statusFooter();
    ASSERT_NE(footer, nullptr);
    const QString path = outputPath(QStringLiteral("board.png"));
    controller()->exportTo(path, { { QStringLiteral("FileExtension"), QStringLiteral("png") } });
    EXPECT_TRUE(footer->progressIndicator()->isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller()->lastAlertText().isEmpty(); }, TestWaitBoundMs));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(controller()->lastAlertText().contains(
        PLLocalizedString(QStringLiteral("PLExportPropsSheetStrings"), QStringLiteral("PLExportNoPicture"))))
        << controller()->lastAlertText().toStdString();
    EXPECT_FALSE(footer->progressIndicator()->isVisible());
    EXPECT_TRUE(footer->statusLabel()->text().isEmpty()) << footer->statusLabel()->text().toStdString();
}

// The export sheet over a report offers its picture and its PDF, of one page or of the printed pages, but
// no text: the report shows no entries to write as rows.
TEST_F(WindowExchange, TheSheetOverAReportOffersItsPictureAndItsPdf)
{
    openWindow();
    controller()->onViewEntryClicked(QStringLiteral("PLReports"));
    QApplication::processEvents();
    auto* sheet = PLExportPropsController::runModalSheetWithController(controller(), 5, {});
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->segmentButton(PLExportPropsController::ImagePage)->isEnabled());
    EXPECT_TRUE(sheet->segmentButton(PLExportPropsController::PdfPage)->isEnabled());
    EXPECT_FALSE(sheet->segmentButton(PLExportPropsController::TextPage)->isEnabled());
    EXPECT_EQ(sheet->currentPage(), PLExportPropsController::ImagePage);
    sheet->selectPage(PLExportPropsController::PdfPage);
    EXPECT_TRUE(sheet->singlePageLayoutButton()->isEnabled());
    sheet->cancelButton()->click();
}

// The panels that save a copy in another format (the exports, Save as Template) open in the folder of the
// document's file, under its name, with their one file type named: not in the folder the program was started
// from under a bare "*.xml".
TEST_F(WindowExchange, CopyPanelsOpenInTheDocumentsFolderWithTheirFileTypeNamed)
{
    openWindow();
    const QString folder = QFileInfo(outputPath(QStringLiteral("copies/plan.plp6"))).absolutePath();
    QDir().mkpath(folder);
    document->setFilePath(folder + QStringLiteral("/Bridge.plp6"));
    const auto openedPanel = [this] {
        QFileDialog* panel = nullptr;
        for (QFileDialog* candidate : window->findChildren<QFileDialog*>()) {
            if (candidate->isVisible())
                panel = candidate;
        }
        return panel;
    };
    const auto checkAndClose = [&](const char* extension, const char* filter) {
        SCOPED_TRACE(extension);
        QFileDialog* panel = openedPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(QFileInfo(panel->directory().absolutePath()).canonicalFilePath().toStdString(),
            QFileInfo(folder).canonicalFilePath().toStdString());
        EXPECT_EQ(panel->selectedFiles().value(0).toStdString(),
            (folder + QStringLiteral("/Bridge.") + QLatin1String(extension)).toStdString());
        EXPECT_EQ(panel->nameFilters().join(QStringLiteral(" | ")).toStdString(), filter);
        panel->reject();
        QApplication::processEvents();
    };

    auto* sheet = PLExportPropsController::runModalSheetWithController(controller(), 1, {});
    ASSERT_NE(sheet, nullptr);
    sheet->okButton()->click();
    QApplication::processEvents();
    checkAndClose("xml", "Microsoft Project files (*.xml *.XML)");

    sheet = PLExportPropsController::runModalSheetWithController(controller(), 4, {});
    ASSERT_NE(sheet, nullptr);
    sheet->okButton()->click();
    QApplication::processEvents();
    checkAndClose("opml", "OPML outlines (*.opml *.OPML)");

    controller()->saveTemplateToFile();
    QApplication::processEvents();
    checkAndClose("plt6", "Plenko projects (*.plt6 *.PLT6)");
}
