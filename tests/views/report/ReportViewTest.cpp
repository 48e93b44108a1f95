/*
 * Follows the report view from its stored configuration to the screen and the printed page. The
 * configuration holds the current report, the scale and each report's settings; the view reads
 * them, picks a drawer for the report, and the drawer's content is laid out into pages. Several
 * tests compute the expected page count with the same layout function, which ties the screen to
 * the print view and the PDF. Tests that change the project recalculate it first and then post the
 * notification, since the view's content is expected to follow only after that.
 */
#include "document/PLDocument.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "filters/PLFilterDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintReportView.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/PopplerTools.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportDrawer.h"
#include "views/report/PLReportPage.h"
#include "views/report/ui/PLContentViewReportView.h"
#include "views/report/ui/PLReportView.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A project whose current view is a report configuration (none of the standard views is one).
class ReportViewTest : public ::testing::Test
{
protected:
    // Fixes the paper and makes the fixture's configuration the current one, so that a view built
    // from the document alone finds it.
    void SetUp() override
    {
        // An upright A4 sheet, whatever the machine's page set-up says.
        const auto paper = project.printInfo();
        // Undo and notification are switched off first, so the paper changes below stay silent. A
        // test that wants the view to follow a later change has to switch notification on again.
        paper->setRegisterUndo(false);
        paper->setNotify(false);
        paper->setPaperOrientation(0);
        paper->setPaperSize(QSizeF(595, 842), QStringLiteral("A4"));
        // The configuration is stored under the name before that name becomes current, so the name
        // already leads to this object.
        project.setDisplayConfig(config, QStringLiteral("PLReportView"));
        project.setCurrentViewName(QStringLiteral("PLReportView"));
    }

    // The order of these members matters: the project belongs to the document and the
    // configuration is created with the project. They are built from top to bottom and destroyed
    // in reverse, so the configuration goes first.
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLReportViewDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLReportViewDisplayConfig>(QStringLiteral("PLReportView"), &project);
};

TEST_F(ReportViewTest, TheConfigurationNamesFiveReportsAndTheirDrawerAndIsReadBack)
{
    EXPECT_EQ(config->viewClass(), QStringLiteral("PLContentViewReportView"));
    EXPECT_TRUE(config->hasTables());
    EXPECT_EQ(config->standardTableNames(),
        QStringList({ QStringLiteral("PLReport1"), QStringLiteral("PLReport2"), QStringLiteral("PLReport3"),
            QStringLiteral("PLReport4"), QStringLiteral("PLReport5") }));
    EXPECT_EQ(config->currentTableName(), QStringLiteral("PLReport1"));
    EXPECT_FALSE(config->canHaveCustomView());
    EXPECT_FALSE(config->canHaveCustomTable());
    EXPECT_EQ(config->filterType(), 0);
    EXPECT_EQ(config->reportDrawerClassName(), QStringLiteral("PLReportDrawer"));
    EXPECT_NE(config->tableImageForTable(QStringLiteral("PLReport2")), nullptr);
    EXPECT_EQ(project.currentConfig(), config.get());

    // Both values are changed from their defaults before saving; only the scale is expected to
    // come back.
    config->setCurrentTableName(QStringLiteral("PLReport3"));
    config->setScaleFactor(0.75);
    PLKeyedArchiver archiver;
    // The archiver and the unarchiver are both given the project and the document before they
    // touch the object.
    archiver.setProject(&project);
    archiver.setDocument(&document);
    // The configuration goes in as its coding base class; reading it back asks for the concrete
    // type again and gives null if the root is something else.
    archiver.encodeRootObject(codingVariant(std::static_pointer_cast<PLCoding>(config)));
    PLKeyedUnarchiver unarchiver(archiver.finishEncoding());
    unarchiver.setProject(&project);
    unarchiver.setDocument(&document);
    auto read = codingObject<PLReportViewDisplayConfig>(unarchiver.decodeRootObject());
    unarchiver.finishDecoding();
    ASSERT_TRUE(unarchiver.isValid());
    ASSERT_NE(read, nullptr);
    // The current report comes back with the window's state; the configuration alone shows the first.
    EXPECT_EQ(read->currentTableName(), QStringLiteral("PLReport1"));
    EXPECT_FALSE(read->canHaveCustomView());
    EXPECT_DOUBLE_EQ(read->scaleFactor(), 0.75);
}

TEST_F(ReportViewTest, ThePageFollowsTheScaleAndTheDrawerTheReportName)
{
    // In a clip view of 300 × 300 points.
    QWidget clip;
    // The width of 300 is a little more than the half-scale page's 297, so at that scale the
    // document is 300 × 421: widened to the clip view, but with its own height. The clip is
    // declared before the view and so outlives it, because a Qt parent deletes the children it
    // still has and this view is on the stack.
    clip.resize(300, 300);
    PLReportView view(&document, &clip);
    ASSERT_EQ(view.displayConfig(), config.get());
    struct SizeCase
    {
        double scale;
        QSizeF page;
    };
    // The scaled size drops fractions: 595 × 1.5 is 892.5 and becomes 892, 595 × 0.5 is 297.5 and
    // becomes 297. The heights, 1263 and 421, come out whole.
    const SizeCase sizes[] = { { 1.5, { 892, 1263 } }, { 1.0, { 595, 842 } }, { 0.5, { 297, 421 } } };
    for (const SizeCase& c : sizes) {
        config->setScaleFactor(c.scale);
        EXPECT_EQ(view.scaledContentSize(), c.page) << c.scale;
        EXPECT_EQ(reportScaledContentSize(c.scale), c.page) << c.scale;
        // Never smaller than the clip view.
        EXPECT_EQ(view.documentSize(), c.page.expandedTo(QSizeF(300, 300))) << c.scale;
    }

    PLReportDrawer* first = view.currentDrawer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view.currentReportName(), QStringLiteral("PLReport1"));
    // Changing the configuration is all that is needed; the view hears of it and has another
    // drawer the next time it is asked.
    config->setCurrentTableName(QStringLiteral("PLReport2"));
    PLReportDrawer* second = view.currentDrawer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->document(), &document);
    // The same report again, or another change of the configuration, keeps the drawer.
    config->setCurrentTableName(QStringLiteral("PLReport2"));
    config->setScaleFactor(1.25);
    EXPECT_EQ(view.currentDrawer(), second);

    // Only the fixed names make drawers.
    EXPECT_NE(PLReportDrawer::drawerWithClassName(QStringLiteral("PLReportDrawer"), nullptr, nullptr), nullptr);
    // A real Qt class name gives null just as an empty name does, so a name read from a file
    // cannot create some other class.
    EXPECT_EQ(PLReportDrawer::drawerWithClassName(QStringLiteral("QObject"), nullptr, nullptr), nullptr);
    EXPECT_EQ(PLReportDrawer::drawerWithClassName(QString(), nullptr, nullptr), nullptr);
}

TEST_F(ReportViewTest, ThePageIsWhiteWithADashedEdgeAtItsWidth)
{
    PLReportView view(&document);
    config->setScaleFactor(1.5);
    // The image is wider than the scaled page of 892, so it shows the page, its edge and the area
    // beside it.
    QImage image(960, 40, QImage::Format_ARGB32_Premultiplied);
    // Blue makes any spot the view leaves unpainted visible in the checks for pure white.
    image.fill(Qt::blue);
    {
        QPainter painter(&image);
        view.drawContentInRect(painter, QRectF(0, 0, 960, 40), PLDrawContext::screen(1.5));
    }
    // Dashes of 2 on and 2 off at x = 892: two dark pixels of every four down the edge.
    int dark = 0;
    // Eight rows hold two full periods of four, so the count is 4 wherever the pattern starts.
    for (int y = 0; y < 8; ++y)
        dark += colorsMatch(image.pixelColor(892, y), Qt::darkGray, 30) ? 1 : 0;
    EXPECT_EQ(dark, 4);
    // This area ends at column 889 and the next one starts at 894, which leaves out the dashed
    // edge and its neighbours.
    EXPECT_TRUE(areaIsFilledWith(image, QRect(0, 0, 890, 40), Qt::white, 0, QStringLiteral("report_page")));
    EXPECT_TRUE(areaIsFilledWith(image, QRect(894, 0, 60, 40), Qt::white, 0, QStringLiteral("report_beside")));

    // The clip view's area beside the page looks the same, and its clicks are left to it.
    QImage background(960, 8, QImage::Format_ARGB32_Premultiplied);
    background.fill(Qt::blue);
    {
        QPainter painter(&background);
        view.drawClipViewBackgroundInRect(painter, QRectF(0, 0, 960, 8), PLDrawContext::screen(1.5));
    }
    EXPECT_TRUE(pixelIs(background, QPoint(900, 4), Qt::white, 0, QStringLiteral("report_clip")));
    EXPECT_FALSE(view.mouseDownInClipView(nullptr, nullptr));
}

TEST_F(ReportViewTest, TheContentViewShowsTheReportAndPrintsItsFramedPages)
{
    PLContentViewReportView content(&document, config.get());
    // The left view is handed out as a more general type; the cast proves that it really is the
    // report view.
    auto* report = dynamic_cast<PLReportView*>(content.leftView());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->displayConfig(), config.get());
    EXPECT_EQ(content.viewName(), QStringLiteral("PLReportView"));

    auto view = content.printView();
    ASSERT_NE(view, nullptr);
    auto* printed = dynamic_cast<PLPrintReportView*>(view.get());
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->reportViewDisplayConfig(), config.get());
    // The print view gets its own settings. A header and a footer of 30 each take room from the
    // sheet, so the printed page area differs from the page on the screen.
    auto settings = std::make_shared<PLPrintInfo>(&document);
    settings->setRegisterUndo(false);
    settings->setNotify(false);
    settings->setDrawsHeader(true);
    settings->setHeaderHeight(30);
    settings->setDrawsFooter(true);
    settings->setFooterHeight(30);
    view->setConfig(settings);
    ASSERT_FALSE(view->hadError());
    // As many pages as the report takes on the content area, each framed.
    const uint64_t pages = reportPageLayout(report->currentDrawer()->content(), printed->reportPageSize()).size();
    EXPECT_GE(pages, 1u);
    EXPECT_EQ(view->pageCount(), pages);
    EXPECT_GT(view->headerRect().height(), 0);
    EXPECT_GT(view->footerRect().height(), 0);
    // The view for printing is a separate object and is given the settings itself before its page
    // range is asked for.
    auto paper = view->printViewForPrinting();
    paper->setConfig(settings);
    EXPECT_EQ(paper->knowsPageRange(), std::make_pair(uint64_t(1), pages));
    EXPECT_TRUE(paper->printOperationActive());
}

/// The output of a poppler tool, empty when it is missing or fails.
QString reportPoppler(const QString& tool, const QStringList& arguments)
{
    return popplerToolOutput(tool, arguments);
}

// The page is the document's paper: turned across, the page turns too.
TEST_F(ReportViewTest, ThePageIsTheDocumentsPaper)
{
    PLReportView view(&document);
    config->setScaleFactor(1.0);
    EXPECT_EQ(view.contentSize(), QSizeF(595, 842));
    // The set-up silenced the print settings; the view already exists here and has to follow the
    // change of orientation, so notification is needed.
    project.printInfo()->setNotify(true);
    project.printInfo()->setPaperOrientation(1);
    // Orientation 1 swaps the sides: 595 × 842 becomes 842 × 595.
    EXPECT_EQ(view.contentSize(), QSizeF(842, 595));
    EXPECT_EQ(view.scaledContentSize(), QSizeF(842, 595));
    // The view's own print settings win over the project's.
    auto own = std::make_shared<PLPrintInfo>(&document);
    own->setRegisterUndo(false);
    own->setNotify(false);
    own->setPaperOrientation(0);
    // This size is neither the project's paper nor the fallback, so finding it proves that the
    // view's own settings were used.
    own->setPaperSize(QSizeF(612, 792), QStringLiteral("Letter"));
    config->setPrintInfo(own);
    EXPECT_EQ(reportPaperSize(&project, config.get()), QSizeF(612, 792));
    // With neither a project nor a configuration the size falls back to an upright A4 sheet.
    EXPECT_EQ(reportPaperSize(nullptr, nullptr), QSizeF(595, 842));
}

// A long report takes more pages: the view grows by whole pages, printing lays out as many, and the PDF has
// them with the report's texts.
TEST_F(ReportViewTest, ALongReportContinuesOnFurtherPagesOnScreenAndOnPaper)
{
    fillGeneratedPlan(project, 300);
    // The generated tasks are calculated before the view is built, so the report starts from
    // finished dates.
    project.setNeedsRecalc(true);
    project.recalcProject();
    config->setCurrentTableName(QStringLiteral("PLReport5"));
    config->setScaleFactor(1.0);
    PLReportView view(&document);
    ASSERT_NE(view.currentDrawer(), nullptr);
    const size_t pages = view.pageCount();
    EXPECT_GT(pages, 2u) << "300 tasks do not fit one page";
    // Pages are stacked downwards at scale 1, so three of them would need 595 × 2526.
    EXPECT_EQ(view.minViewSize(), QSizeF(595, 842 * double(pages)));

    PLContentViewReportView content(&document, config.get());
    auto printed = content.printView();
    ASSERT_NE(printed, nullptr);
    auto settings = std::make_shared<PLPrintInfo>(&document);
    settings->setRegisterUndo(false);
    settings->setNotify(false);
    settings->setPaperOrientation(0);
    settings->setPaperSize(QSizeF(595, 842), QStringLiteral("A4"));
    settings->setDrawsHeader(true);
    settings->setHeaderHeight(30);
    printed->setConfig(settings);
    ASSERT_FALSE(printed->hadError());
    auto* report = dynamic_cast<PLPrintReportView*>(printed.get());
    ASSERT_NE(report, nullptr);
    // Counted from the screen's content on the smaller print area; the page count and the PDF
    // below are both held against this number.
    const uint64_t expected = reportPageLayout(view.currentDrawer()->content(), report->reportPageSize()).size();
    EXPECT_EQ(printed->pageCount(), expected);
    EXPECT_GE(expected, pages) << "the content area is smaller than the paper";

    // The tools are looked for only now, so a machine without them still runs the layout checks
    // above; the skip leaves the test at this point.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdfinfo and pdftotext are needed to read the PDF";
    // The folder and the PDF in it are removed when this object goes out of scope.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(writePrintPdf(*printed, pdf, &error)) << error.toStdString();
    // The word boundary after the number keeps an expected 3 from matching a PDF of 30 pages.
    EXPECT_TRUE(reportPoppler(QStringLiteral("pdfinfo"), { pdf })
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(expected))));
    // The first and last page are both 1, and the dash sends the text to standard output, so only
    // the first page is read.
    const QString first = reportPoppler(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
            QStringLiteral("-") });
    EXPECT_TRUE(first.contains(QStringLiteral("Task Status"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Critical Tasks"))) << first.toStdString();
    const QString last = reportPoppler(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QString::number(expected), QStringLiteral("-l"), QString::number(expected), pdf,
            QStringLiteral("-") });
    EXPECT_FALSE(last.trimmed().isEmpty()) << "the last page has the end of the report";
}

// The report follows the project: a new task shows in its table once the view hears of it.
TEST_F(ReportViewTest, TheReportFollowsEveryChangeOfTheProject)
{
    config->setCurrentTableName(QStringLiteral("PLReport5"));
    PLReportView view(&document);
    ASSERT_NE(view.currentDrawer(), nullptr);
    // The drawer and its content are fetched anew on each call, because a change of the project
    // may replace them. The table is the fifth block of this report; a shorter report or another
    // kind of block throws instead of giving a wrong count.
    const auto rowsOfUpcoming = [&] {
        const PLReportContent& content = view.currentDrawer()->content();
        return std::get<PLReportTable>(content.blocks.at(4)).rowCount;
    };
    EXPECT_EQ(rowsOfUpcoming(), 0u);
    // The status date is put at the project's start, and the new task is then expected among the
    // upcoming ones.
    project.setStatusDate(project.startDate());
    ASSERT_TRUE(project.createTaskAtRow(0));
    project.setNeedsRecalc(true);
    project.recalcProject();
    // Posted after the recalculation, so content rebuilt in answer to it sees the calculated task.
    document.postNotification(PLNumberOfTasksDidChange, {});
    EXPECT_EQ(rowsOfUpcoming(), 1u) << "the upcoming tasks list the new task";
}

// What a user chose for a report is saved with the view; a file of before the choices reads as automatic.
TEST_F(ReportViewTest, TheSettingsOfEachReportAreSavedAndOlderFilesReadAsAutomatic)
{
    // A report nobody has configured answers with default settings, not with an error.
    EXPECT_EQ(config->settingsForReport(QStringLiteral("PLReport2")), PLReportSettings {});
    const auto encode = [this] {
        PLKeyedArchiver archiver;
        archiver.setProject(&project);
        archiver.setDocument(&document);
        archiver.encodeRootObject(codingVariant(std::static_pointer_cast<PLCoding>(config)));
        return archiver.finishEncoding();
    };
    // Each call uses a new unarchiver; the object it returns is shared and outlives it.
    const auto decode = [this](const QByteArray& data) {
        PLKeyedUnarchiver unarchiver(data);
        unarchiver.setProject(&project);
        unarchiver.setDocument(&document);
        auto read = codingObject<PLReportViewDisplayConfig>(unarchiver.decodeRootObject());
        unarchiver.finishDecoding();
        return read;
    };
    // A configuration saved before any choice was made plays the part of the older file.
    const auto older = decode(encode());
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->settingsForReport(QStringLiteral("PLReport2")), PLReportSettings {});

    // Two reports get different settings, one with a filter and one without, so mixed-up or lost
    // entries show after reading.
    config->setSettingsForReport(QStringLiteral("PLReport2"), { 1, QStringLiteral("PLTaskFilterMilestones") });
    config->setSettingsForReport(QStringLiteral("PLReport3"), { 3, QString() });
    const auto read = decode(encode());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->settingsForReport(QStringLiteral("PLReport2")),
        (PLReportSettings { 1, QStringLiteral("PLTaskFilterMilestones") }));
    EXPECT_EQ(read->settingsForReport(QStringLiteral("PLReport3")), (PLReportSettings { 3, QString() }));
    // The first report was never configured and must not pick up the others' settings.
    EXPECT_EQ(read->settingsForReport(QStringLiteral("PLReport1")), PLReportSettings {});
}

// The report's menu chooses its periods and its task filter; the choice is the configuration's, undone as one
// step, and the drawer builds the report with it.
TEST_F(ReportViewTest, TheReportsMenuChoosesItsPeriodsAndItsFilter)
{
    config->setCurrentTableName(QStringLiteral("PLReport5"));
    PLReportView view(&document);
    // The caller owns the menu the view returns, so it is held here and deleted before the view.
    const std::unique_ptr<QMenu> menu(view.settingsMenu());
    ASSERT_EQ(menu->actions().size(), 2);
    // The order is fixed: the first submenu has the periods, the second the task filters.
    QMenu* periods = menu->actions().at(0)->menu();
    QMenu* filters = menu->actions().at(1)->menu();
    ASSERT_NE(periods, nullptr);
    ASSERT_NE(filters, nullptr);
    ASSERT_EQ(periods->actions().size(), 4);
    EXPECT_TRUE(periods->actions().at(0)->isChecked()) << "automatic until chosen";
    // An entry's position is not the stored value: the entry at index 3 stores the unit 1.
    periods->actions().at(3)->trigger();
    EXPECT_EQ(config->settingsForReport(QStringLiteral("PLReport5")).periodUnit, 1) << "quarters";
    QAction* milestones = nullptr;
    // The filter entries are found by their visible title, which is taken from the project's own
    // filter, so the test does not depend on their order.
    const QString title = project.taskFilters().value(QStringLiteral("PLTaskFilterMilestones"))->title();
    for (QAction* item : filters->actions())
        milestones = item->text() == title ? item : milestones;
    ASSERT_NE(milestones, nullptr);
    milestones->trigger();
    // Choosing the filter must keep the period chosen before: both are in the settings now.
    EXPECT_EQ(config->settingsForReport(QStringLiteral("PLReport5")),
        (PLReportSettings { 1, QStringLiteral("PLTaskFilterMilestones") }));
    EXPECT_EQ(config->settingsForReport(QStringLiteral("PLReport2")), PLReportSettings {}) << "each report its own";

    // The drawer took the filter: no task of the empty project is a milestone, the tables are empty.
    ASSERT_TRUE(project.createTaskAtRow(0));
    project.setNeedsRecalc(true);
    project.recalcProject();
    document.postNotification(PLNumberOfTasksDidChange, {});
    // The same fifth block as in the test above, now built with the milestone filter, so the
    // ordinary task is left out.
    const PLReportContent& content = view.currentDrawer()->content();
    EXPECT_EQ(std::get<PLReportTable>(content.blocks.at(4)).rowCount, 0u);

    // A second menu is built after the choices and has to tick the period from the stored
    // settings, not from the first menu's state.
    const std::unique_ptr<QMenu> again(view.settingsMenu());
    EXPECT_TRUE(again->actions().at(0)->menu()->actions().at(3)->isChecked());
}

// The reports are one view among the others, and each is chosen by its own name.
TEST(ReportViews, TheProjectHasAReportViewWhoseReportsAreChosenByName)
{
    PLDocument document;
    PLProject& project = *document.project();
    EXPECT_EQ(PLProject::reportViewNames(), QStringList { QStringLiteral("PLReports") });
    // This object is kept and asked again at the end, where showing a view by title must have
    // changed it and not a copy.
    const auto reports = project.displayConfigForViewWithName(QStringLiteral("PLReports"));
    ASSERT_NE(dynamic_cast<PLReportViewDisplayConfig*>(reports.get()), nullptr);
    EXPECT_EQ(reports->localizedName(), QStringLiteral("Reports"));
    struct Case
    {
        const char* title;
        const char* view;
        const char* table;
    };
    // A report's title gives the view and the report's table, in any case of letters as "task
    // status" shows. A title of a whole view leaves the table empty, and the internal name of a
    // view is accepted as well.
    for (const Case& c : std::vector<Case> { { "Cost Overview", "PLReports", "PLReport2" },
             { "task status", "PLReports", "PLReport5" }, { "Reports", "PLReports", "" },
             { "Gantt Chart", "PLTaskGantt", "" }, { "PLResourceSheet", "PLResourceSheet", "" } }) {
        const auto choice = project.viewChoiceForTitle(QLatin1String(c.title));
        ASSERT_TRUE(choice.has_value()) << c.title;
        EXPECT_EQ(choice->view, QLatin1String(c.view)) << c.title;
        EXPECT_EQ(choice->table, QLatin1String(c.table)) << c.title;
    }
    // An unknown title gives no choice at all, which differs from a choice with an empty table.
    EXPECT_FALSE(project.viewChoiceForTitle(QStringLiteral("Budget")).has_value());
    // One call changes two things: the project's current view and the report chosen inside it.
    ASSERT_TRUE(project.showViewWithTitle(QStringLiteral("Work Overview")));
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLReports"));
    EXPECT_EQ(reports->currentTableName(), QStringLiteral("PLReport3"));
    // A failed call leaves the current view as it was.
    EXPECT_FALSE(project.showViewWithTitle(QStringLiteral("Budget")));
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLReports"));
}

} // namespace
