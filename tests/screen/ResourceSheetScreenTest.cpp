/*
 * Writes a document with three resources and two extra columns, opens it in a real window,
 * switches to the resource sheet and looks for the expected colours in a grab of the screen. The
 * fixture and the test are tied by position: rows 0 to 2 follow the order in which the resources
 * are added, and the tag colours are looked up by the same indexes in both. Cell rectangles come
 * from the sheet itself, so the checks follow its scrolling and column widths. Deferred work has
 * to finish after the view switch and again after the selection is cleared, before the grab is
 * taken.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLImage.h"
#include "grid/cells/PLTagsGridCell.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "styles/PLColor.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLResourcesView.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kPictureGreen(20, 170, 60);

/// Resources of the three types, Beton with a picture and Anna with a red and a blue tag, and the resource
/// sheet's Entry table with the picture and tag columns after the name, as a native document.
bool writeResourceSheetFixture(const QString& path)
{
    PLDocument document;
    PLProject& project = *document.project();
    // The order is relied on below: index 0 gets the tags, index 1 the picture, and the test reads
    // the same numbers as sheet rows.
    const struct
    {
        const char* name;
        PLResourceType type;
    } resources[] = {
        { "Anna", PLResourceType::Work },
        { "Beton", PLResourceType::Material },
        { "Fee", PLResourceType::Cost },
    };
    for (const auto& entry : resources) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(QString::fromLatin1(entry.name));
        resource->setType(entry.type);
        resource->setIsNull(false);
        project.addResource(resource);
    }
    QImage picture(60, 30, QImage::Format_ARGB32);
    picture.fill(kPictureGreen);
    project.resourceAtIndex(1)->setImage(std::make_shared<PLImage>(picture));
    project.resourceAtIndex(0)->setTags(
        { PLColor::colorWithColor(PLTagsGridCell::tagColor(0)), PLColor::colorWithColor(PLTagsGridCell::tagColor(4)) });
    auto config = std::dynamic_pointer_cast<PLGridViewDisplayConfig>(
        project.displayConfigForViewWithName(QStringLiteral("PLResourceSheet")));
    // The cast gives null both when there is no such configuration and when it is of another type;
    // either way no file is written.
    if (!config)
        return false;
    const QString table = QStringLiteral("ResourceTableEntryColumns");
    config->setCurrentTableName(table);
    // Both columns go in at index 2, so the second insertion pushes the first one along: the tags
    // start at 2 and move to 3 when the picture takes 2.
    config->addColumn(project.resourceColumns()->columnWithIdentifier(QStringLiteral("PLResourceTags")), 2, table);
    config->addColumn(project.resourceColumns()->columnWithIdentifier(QStringLiteral("PLResourceImage")), 2, table);
    project.setNeedsRecalc(true);
    project.recalcProject();
    const QByteArray data = project.exportPLPFileAsTemplate(false);
    return !data.isEmpty() && writeFixtureFile(path, data);
}

} // namespace

// The real window switched to the resource sheet: the names and types in their cells, the picture and the
// tag dots where the geometry puts them.
TEST(ResourceSheetScreen, TheResourceSheetShowsNamesTypesPicturesAndTags)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    // Declared before the controller and therefore destroyed after it, so the folder still exists
    // while the window closes.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Resources.plp6"));
    ASSERT_TRUE(writeResourceSheetFixture(file));
    auto owner = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window = openWindowForFile(*owner, file);
    ASSERT_NE(window, nullptr);
    // The view is chosen by number; the cast below confirms that this number led to the resource
    // sheet.
    window->controller()->showView(5);
    ASSERT_TRUE(waitForDeferredWork("the resource sheet shows"));
    auto* sheet = dynamic_cast<PLResourcesView*>(window->controller()->currentView()->leftView());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->entryCount(), 3u);
    // The cell checks compare with the sheet's plain background colour, which a selected row need
    // not have.
    sheet->unselectAll();
    ASSERT_TRUE(waitForDeferredWork("the unselected rows are drawn"));

    const QImage grabbed = sheet->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-resource-sheet"));
    const qreal ratio = grabbed.devicePixelRatio();
    // Turns a document rectangle into grab pixels. The top left corner goes from document to
    // widget to global coordinates and is then multiplied by the device pixel ratio; the size is
    // multiplied by that ratio alone.
    const auto onScreen = [&](const QRectF& rect) {
        const QPointF origin = sheet->mapToGlobal(sheet->widgetPointFromDocument(rect.topLeft()).toPoint());
        return QRectF(origin * ratio, rect.size() * ratio).toRect();
    };
    const QColor background = sheet->displayConfig()->effectiveBackgroundColor()->color();
    const QString name = QStringLiteral("screen-resource-sheet");
    const uint64_t nameColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLResourceName"));
    const uint64_t typeColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLResourceType"));
    const uint64_t imageColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLResourceImage"));
    const uint64_t tagsColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLResourceTags"));
    ASSERT_NE(imageColumn, PLNotFound);
    ASSERT_NE(tagsColumn, PLNotFound);
    for (uint64_t row = 0; row < 3; ++row) {
        EXPECT_TRUE(areaHoldsDrawing(
            grabbed, onScreen(sheet->rectForCellAtRow(row, nameColumn).adjusted(2, 2, -2, -2)), background, 40, name))
            << row;
        EXPECT_TRUE(areaHoldsDrawing(
            grabbed, onScreen(sheet->rectForCellAtRow(row, typeColumn).adjusted(2, 2, -2, -2)), background, 40, name))
            << row;
    }
    // The picture fills its cell's height from the left edge.
    const QRectF pictureCell = sheet->rectForCellAtRow(1, imageColumn);
    // A strip 6 wide that starts 2 inside the cell, so its centre is about 5 from the left edge.
    // The picture is one flat colour, so it does not matter which of its pixels is hit.
    const QRect picture = onScreen(QRectF(pictureCell.x() + 2, pictureCell.y() + 3, 6, pictureCell.height() - 6));
    EXPECT_TRUE(pixelIs(grabbed, picture.center(), kPictureGreen, 40, name));
    // The tag dots: red first, blue overlapping it by half.
    const QRectF tagsCell = sheet->rectForCellAtRow(0, tagsColumn);
    const QList<QRectF> dots = PLTagsGridCell::dotRects(tagsCell, Qt::AlignLeft, sheet->scaleFactor(), false, 2);
    ASSERT_EQ(dots.size(), 2);
    // Each dot is sampled off its centre: the first 2 to the left, away from the half that the
    // second one covers, and the second 1 to the right.
    EXPECT_TRUE(pixelIs(grabbed, onScreen(QRectF(dots[0].center() - QPointF(2, 0), QSizeF(1, 1))).topLeft(),
        PLTagsGridCell::tagColor(0), 50, name));
    EXPECT_TRUE(pixelIs(grabbed, onScreen(QRectF(dots[1].center() + QPointF(1, 0), QSizeF(1, 1))).topLeft(),
        PLTagsGridCell::tagColor(4), 50, name));
    // No picture in Anna's row.
    const QRectF emptyPicture = sheet->rectForCellAtRow(0, imageColumn);
    // The uneven insets pull the sampled point to the left, where a picture would be drawn: in a
    // cell 60 wide the area runs from 3 to 40, with its centre near 21.
    EXPECT_FALSE(pixelIs(grabbed, onScreen(emptyPicture.adjusted(3, 3, -20, -3)).center(), kPictureGreen, 40,
        QStringLiteral("screen-resource-sheet-no-picture")));
}
