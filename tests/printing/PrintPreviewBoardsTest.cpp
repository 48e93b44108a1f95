/*
 * Exports a network diagram and a kanban board through the print preview and reads the PDFs back
 * to see which page each item landed on. The fixture plays the window that the preview support
 * works with, and each test supplies the view to print through a factory function. An export opens
 * the preview, presses its print button and waits for the queued work before the file is read. The
 * page settings are shared by both tests, and empty pages are printed so that PDF pages follow the
 * view's grid of pages.
 */
#include "model/project/PLKanbanColumn.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrintPreviewWindowSupport.h"
#include "printing/views/PLPrintKanbanView.h"
#include "printing/views/PLPrintNetworkView.h"
#include "support/PopplerTools.h"
#include "support/Waiting.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/network/NetworkTestSupport.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// A null string comes back when the tool is missing or fails, so a check for expected text then
// fails too.
QString boardsPoppler(const QStringList& arguments, const QString& tool)
{
    return popplerToolOutput(tool, arguments);
}

QString boardsPdfInfo(const QString& pdf)
{
    return boardsPoppler({ pdf }, QStringLiteral("pdfinfo"));
}

// Pages count from 1 here, as pdftotext does. The "-" sends the text to standard output.
QString boardsPageText(const QString& pdf, uint64_t page)
{
    const QString number = QString::number(page);
    return boardsPoppler({ QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-") },
        QStringLiteral("pdftotext"));
}

// Has to run between pressing the button and looking at the result, because the preview does its
// rendering from the event queue.
void boardsSettle()
{
    EXPECT_TRUE(waitForQueuedWork("the preview's queued rendering"));
}

/// A main window standing in for the document window, whose content prints as a network diagram or a board.
class BoardsPreviewTest : public NetworkFixture, public PLPrintPreviewWindowInterface
{
protected:
    void SetUp() override
    {
        // Skipping here leaves out the test body, but TearDown() still runs and then resets
        // pointers that are null.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdfinfo and pdftotext are needed to read the exported file";
        settings = std::make_shared<PLPrintInfo>(&document);
        // Undo registration and notification are off while the starting values are set, and on
        // again before the project takes the settings.
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->setPaperOrientation(1);
        // With every grid page printed, a page's place in the PDF can be worked out from its row
        // and column.
        settings->setPrintEmptyPages(true);
        settings->setLegendPrintType(PLLegendPrintType::None);
        // At its natural size the content is not shrunk to fit, so it has to spread over more than
        // one page.
        settings->setContentScaleType(PLPrintContentScaleType::Natural);
        settings->setContentScaling(1.0);
        settings->setRegisterUndo(true);
        settings->setNotify(true);
        project.setPrintInfo(settings);
        window = std::make_unique<QMainWindow>();
        window->addToolBar(QStringLiteral("Document"));
        window->setCentralWidget(new QWidget);
        window->resize(1200, 800);
        window->show();
        support = std::make_unique<PLPrintPreviewWindowSupport>(*this);
    }
    void TearDown() override
    {
        // The support was built on this fixture and reaches the window through it, so it goes
        // first.
        support.reset();
        window.reset();
    }

    QMainWindow* previewWindow() override { return window.get(); }
    PLDocument* previewDocument() override { return &document; }
    PLContentViewDisplayConfig* currentViewConfig() override { return config.get(); }
    // Builds a fresh view at each call. A test must set makePrintView before exporting, as calling
    // an empty std::function throws.
    std::unique_ptr<PLPrintView> currentContentPrintView() override { return makePrintView(); }

    /// Exports through the preview and answers the file (empty on failure).
    QString exportWithPreview(QTemporaryDir& folder, uint64_t* pages)
    {
        // The file lives in the caller's folder, which must outlast all reading of it.
        const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
        support->exportPdfWithPreview(pdf);
        if (!support->preview() || support->preview()->printView()->hadError())
            return {};
        *pages = support->preview()->printView()->pageCount();
        QTest::mouseClick(support->preview()->buttonPrint(), Qt::LeftButton);
        boardsSettle();
        // A preview that is still open counts as a failure, even if no error was recorded.
        if (!support->lastExportError().isEmpty() || support->isPrintPreviewActive())
            return {};
        return pdf;
    }

    std::function<std::unique_ptr<PLPrintView>()> makePrintView;
    std::shared_ptr<PLPrintInfo> settings;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<PLPrintPreviewWindowSupport> support;
};

TEST_F(BoardsPreviewTest, ANetworkDiagramExportsEveryPageWithItsBoxesOnTheirPages)
{
    std::vector<NetworkTaskSpec> specs(8);
    std::vector<std::pair<int, int>> links;
    // Links each task to the next, 0 to 1 up to 6 to 7. The chain makes the diagram wide enough
    // for several pages side by side.
    for (int i = 1; i < 8; ++i)
        links.emplace_back(i - 1, i);
    build(specs, links);
    auto grid = std::make_shared<PLNetworkLayout>();
    grid->rebuild(&project, config.get());
    makePrintView = [&] { return std::make_unique<PLPrintNetworkView>(&document, grid, config.get()); };
    // The same layout, to know where each box falls.
    auto expected = std::make_unique<PLPrintNetworkView>(&document, grid, config.get());
    // A copy of the settings gives this view the same layout while keeping it apart from the one
    // being exported.
    expected->setConfig(settings->copy());
    ASSERT_FALSE(expected->hadError()) << expected->errorMsg().toStdString();
    // Makes sure that there is a second page, which the check for absent text below relies on.
    ASSERT_GE(expected->pageCountHorizontal(), 2u);

    QTemporaryDir folder;
    uint64_t pages = 0;
    const QString pdf = exportWithPreview(folder, &pages);
    ASSERT_FALSE(pdf.isEmpty()) << support->lastExportError().toStdString();
    EXPECT_EQ(pages, expected->pageCount());
    const QString info = boardsPdfInfo(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << info.toStdString();
    for (int i : { 0, 7 }) {
        const auto* box = expected->printedBoxForTask(tasks[size_t(i)].get());
        ASSERT_NE(box, nullptr);
        // Pages run row by row and PDF pages count from 1. With two pages across, a box in row 1,
        // column 0 is on page 1 * 2 + 0 + 1 = 3.
        const uint64_t page = box->verticalPage * expected->pageCountHorizontal() + box->horizontalPage + 1;
        EXPECT_TRUE(boardsPageText(pdf, page).contains(QStringLiteral("T%1").arg(i))) << "T" << i << " on " << page;
        // Any page other than the box's own will do: page 2 if the box is on page 1, otherwise
        // page 1.
        const uint64_t other = page == 1 ? 2 : 1;
        EXPECT_FALSE(boardsPageText(pdf, other).contains(QStringLiteral("T%1").arg(i))) << "T" << i << " on " << other;
    }
}

TEST_F(BoardsPreviewTest, ABoardExportsItsColumnsPackedAcrossPages)
{
    auto board = std::make_shared<PLPrintKanbanView::Board>();
    // Four columns with one card each, so a card's name tells which column was printed on a page.
    for (int c = 0; c < 4; ++c) {
        auto column = std::make_shared<PLKanbanColumn>(&project, PLKanbanCustomColumnPrefix + QString::number(c));
        column->setTitle(QStringLiteral("Column %1").arg(c + 1));
        board->push_back({ column, {} });
        auto task = PLTask::taskWithProject(&project, QStringLiteral("Card%1").arg(c + 1), project.startDate(), 480);
        tasks.push_back(task);
        board->back().tasks.append(task);
    }
    auto kanban
        = PLContentViewDisplayConfig::create<PLKanbanViewDisplayConfig>(QStringLiteral("PLKanbanView"), &project);
    makePrintView = [&] { return std::make_unique<PLPrintKanbanView>(&document, kanban, board); };

    QTemporaryDir folder;
    uint64_t pages = 0;
    const QString pdf = exportWithPreview(folder, &pages);
    ASSERT_FALSE(pdf.isEmpty()) << support->lastExportError().toStdString();
    // Three columns of 222 points share the first page; the fourth starts the second.
    EXPECT_EQ(pages, 2u);
    const QString info = boardsPdfInfo(pdf);
    // Four columns would need 4 x 222 = 888 points, more than the whole paper width of 842, so a
    // second page is needed.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    const QString first = boardsPageText(pdf, 1);
    const QString second = boardsPageText(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Card1"))) << first.toStdString();
    // The third column's title shows that the first page is filled before a new one is begun.
    EXPECT_TRUE(first.contains(QStringLiteral("Column 3"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Card4"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Card4"))) << second.toStdString();
}

} // namespace
