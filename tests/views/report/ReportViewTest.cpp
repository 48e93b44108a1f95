#include "document/PLDocument.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "model/project/PLProject.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintReportView.h"
#include "support/PixelChecks.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportDrawer.h"
#include "views/report/PLReportPage.h"
#include "views/report/ui/PLContentViewReportView.h"
#include "views/report/ui/PLReportView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A project whose current view is a report configuration (none of the standard views is one).
class ReportViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setDisplayConfig(config, QStringLiteral("PLReportView"));
        project.setCurrentViewName(QStringLiteral("PLReportView"));
    }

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

    config->setCurrentTableName(QStringLiteral("PLReport3"));
    config->setScaleFactor(0.75);
    PLKeyedArchiver archiver;
    archiver.setProject(&project);
    archiver.setDocument(&document);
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
    clip.resize(300, 300);
    PLReportView view(&document, &clip);
    ASSERT_EQ(view.displayConfig(), config.get());
    struct SizeCase
    {
        double scale;
        QSizeF page;
    };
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
    EXPECT_EQ(PLReportDrawer::drawerWithClassName(QStringLiteral("QObject"), nullptr, nullptr), nullptr);
    EXPECT_EQ(PLReportDrawer::drawerWithClassName(QString(), nullptr, nullptr), nullptr);
}

TEST_F(ReportViewTest, ThePageIsWhiteWithADashedEdgeAtItsWidth)
{
    PLReportView view(&document);
    config->setScaleFactor(1.5);
    QImage image(960, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    {
        QPainter painter(&image);
        view.drawContentInRect(painter, QRectF(0, 0, 960, 40), PLDrawContext::screen(1.5));
    }
    // Dashes of 2 on and 2 off at x = 892: two dark pixels of every four down the edge.
    int dark = 0;
    for (int y = 0; y < 8; ++y)
        dark += colorsMatch(image.pixelColor(892, y), Qt::darkGray, 30) ? 1 : 0;
    EXPECT_EQ(dark, 4);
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

TEST_F(ReportViewTest, TheContentViewShowsTheReportAndPrintsOneFramedPage)
{
    PLContentViewReportView content(&document, config.get());
    auto* report = dynamic_cast<PLReportView*>(content.leftView());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->displayConfig(), config.get());
    EXPECT_EQ(content.viewName(), QStringLiteral("PLReportView"));

    auto view = content.printView();
    ASSERT_NE(view, nullptr);
    auto* printed = dynamic_cast<PLPrintReportView*>(view.get());
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->reportViewDisplayConfig(), config.get());
    auto settings = std::make_shared<PLPrintInfo>(&document);
    settings->setRegisterUndo(false);
    settings->setNotify(false);
    settings->setDrawsHeader(true);
    settings->setHeaderHeight(30);
    settings->setDrawsFooter(true);
    settings->setFooterHeight(30);
    view->setConfig(settings);
    ASSERT_FALSE(view->hadError());
    EXPECT_EQ(view->pageCount(), 1u);
    EXPECT_GT(view->headerRect().height(), 0);
    EXPECT_GT(view->footerRect().height(), 0);
    auto paper = view->printViewForPrinting();
    paper->setConfig(settings);
    EXPECT_EQ(paper->knowsPageRange(), std::make_pair(uint64_t(1), uint64_t(1)));
    EXPECT_TRUE(paper->printOperationActive());
}

} // namespace
