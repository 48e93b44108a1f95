#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/MppTestSupport.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintTableView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

// The chart a user prints from the window, made from the window's own sheet, chart and timescale: every row of
// the sheet once and no row after the last task, every task's dates within the timeline the pages cover, and a
// file with one page per page the view counts.
TEST(PrintedChartScreen, TheWindowsChartPrintsEveryRowOnceAndReachesTheLastFinish)
{
    PL_REQUIRE_X_SERVER();
    PL_REQUIRE_MPP_SAMPLES();
    PLViewRegistry::registerStandardViews();
    auto controller = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window
        = openWindowForFile(*controller, QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14recurring.mpp")));
    ASSERT_NE(window, nullptr);

    PLContentView* content = window->controller()->currentView();
    ASSERT_NE(content, nullptr);
    auto* sheet = dynamic_cast<PLGridView*>(content->leftView());
    ASSERT_NE(sheet, nullptr);
    std::unique_ptr<PLPrintView> printed = content->printView();
    auto* view = dynamic_cast<PLPrintTableView*>(printed.get());
    ASSERT_NE(view, nullptr);
    PLProject* project = window->document()->project();
    view->setConfig(project->printInfo()->copy());
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();

    // Rows: the sheet's entries, each on exactly one band of pages, the last band ending at the last entry.
    EXPECT_EQ(view->entries().size(), size_t(sheet->entryCount()));
    const auto& bands = view->verticalPageData();
    ASSERT_FALSE(bands.empty());
    uint64_t next = 0;
    for (const auto& band : bands) {
        EXPECT_EQ(band.firstRowIndex, next);
        EXPECT_GE(band.lastRowIndex, band.firstRowIndex);
        next = band.lastRowIndex + 1;
    }
    EXPECT_EQ(next, uint64_t(sheet->entryCount()));

    // Dates: the timeline pages reach the latest finish of the tasks shown.
    PLDateTime lastFinish = PLNoDate;
    for (const auto& task : project->tasks()) {
        if (task.get() != project->projectTask().get() && task->finish() != PLNoDate)
            lastFinish = lastFinish == PLNoDate ? task->finish() : std::max(lastFinish, task->finish());
    }
    PLDateTime covered = PLNoDate;
    for (const auto& page : view->horizontalPageData()) {
        if (page.timelineRangeFinish != PLNoDate)
            covered = covered == PLNoDate ? page.timelineRangeFinish : std::max(covered, page.timelineRangeFinish);
    }
    ASSERT_NE(lastFinish, PLNoDate);
    EXPECT_GE(covered, lastFinish);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
    QString error;
    ASSERT_TRUE(writePrintPdf(*view, pdf, &error)) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_EQ(uint64_t(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)")))), view->pageCount());

    window->close();
    EXPECT_TRUE(waitForDeferredWork("the window closes"));
}
