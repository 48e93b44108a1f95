/*
 * Writes a small plan to a temporary file, reopens it in a real window and checks the resource
 * library twice: first as a list of row items, then as pixels on the screen. The selection in the
 * grid decides what the library lists, so the task is selected before the page is read. The row
 * order is checked before the drawing, since the pixel checks take rows 1 and 2 to be the assigned
 * resources. Positions pass from the table's viewport to the grabbed image through one helper.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "inspectors/ui/PLResourceListController.h"
#include "inspectors/ui/PLResourceListDelegate.h"
#include "inspectors/ui/PLResourceListTableView.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A generated plan with material resources "Bricks" and "Sand" and cost resources "Travel" and "Fee"; task
/// T4 has its work resource and 3 Bricks.
bool writePlanWithLibrary(const QString& path)
{
    // Builds the plan in memory and exports it. Returns false when T4 is not found, the export is
    // empty or the file cannot be written.
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, 12, true);
    for (const auto& [name, type] :
        { std::pair { "Bricks", PLResourceType::Material }, std::pair { "Sand", PLResourceType::Material },
            std::pair { "Travel", PLResourceType::Cost }, std::pair { "Fee", PLResourceType::Cost } }) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setName(QString::fromLatin1(name));
        resource->setType(type);
        // Inserting at the current size appends, so the resources keep the order of the list
        // above.
        project.insertResourceAtIndex(resource, int64_t(project.resources().size()));
    }
    std::shared_ptr<PLTask> t4;
    for (const auto& task : project.tasks()) {
        if (task->name() == QLatin1String("T4"))
            t4 = task;
    }
    if (!t4)
        return false;
    // The text names the resource and puts its units in brackets, so Bricks has to be in the
    // project by now.
    project.assignResourcesToTasks({ QStringLiteral("Bricks(3)") }, { t4 });
    project.setNeedsRecalc(true);
    project.recalcProject();
    const QByteArray data = project.exportPLPFileAsTemplate(false);
    return !data.isEmpty() && writeFixtureFile(path, data);
}

// Converts a rectangle of the widget into pixels of a screen grab. With the widget at (300, 200)
// and a ratio of 1.5, a 100 by 24 rectangle at (10, 20) becomes 150 by 36 at (465, 330). Rounding
// happens once, at the end.
QRect screenRectOf(const QWidget* widget, const QRect& rect, qreal ratio)
{
    const QPoint origin = widget->mapToGlobal(rect.topLeft());
    return QRectF(QPointF(origin) * ratio, QSizeF(rect.size()) * ratio).toRect();
}

} // namespace

// The library page of the real window for a task of the Gantt chart with two assignments: the header names the
// task, the two assigned rows show their units, the groups below leave the assigned resources out.
TEST(ResourceLibraryScreen, TheAssignedResourcesOfTheSelectedTaskAboveTheGroups)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Library.plp6"));
    ASSERT_TRUE(writePlanWithLibrary(file));
    // Declared after the temporary folder, so the controller goes before the folder is removed.
    auto owner = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window = openWindowForFile(*owner, file);
    ASSERT_NE(window, nullptr);
    PLDocumentWindowController* controller = window->controller();
    PLProject* project = window->document()->project();
    // Looked up afresh, because the task used while writing belonged to a document that no longer
    // exists.
    std::shared_ptr<PLTask> t4;
    for (const auto& task : project->tasks()) {
        if (task->name() == QLatin1String("T4"))
            t4 = task;
    }
    ASSERT_TRUE(t4);
    ASSERT_EQ(t4->assignments().size(), 2);
    auto* grid = dynamic_cast<PLGridView*>(controller->currentView()->leftView());
    ASSERT_NE(grid, nullptr);
    grid->selectEntry(t4.get());
    controller->showResourceLibrary();
    // The page is taken by its position; the cast gives null if another kind of page stands there.
    auto* page = dynamic_cast<PLResourceListController*>(controller->inspectorContainerController()->pages().at(2));
    ASSERT_NE(page, nullptr);
    // More than three rows means that the header, both assigned resources and the separator, at
    // indexes 0 to 3, can be read.
    EXPECT_TRUE(waitUntil([page] { return page->selectedTasks().size() == 1 && page->data().size() > 3; },
        "the library lists the selected task's resources"));
    ASSERT_TRUE(waitForDeferredWork("the library is drawn"));

    const auto& rows = page->data();
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.at(0)->itemType(), PLResourceListItem::Header);
    EXPECT_EQ(rows.at(0)->taskName(), QStringLiteral("(%1) T4").arg(t4->taskId()));
    EXPECT_EQ(rows.at(1)->itemType(), PLResourceListItem::AssignedResource);
    EXPECT_EQ(rows.at(2)->itemType(), PLResourceListItem::AssignedResource);
    EXPECT_EQ(rows.at(3)->itemType(), PLResourceListItem::Separator);
    QStringList groups;
    for (const auto& item : rows) {
        if (item->itemType() == PLResourceListItem::Group)
            groups << item->identifier();
        if (item->itemType() == PLResourceListItem::Resource) {
            // Bricks may therefore stand among the assigned rows but not again under its group,
            // where Sand still keeps the material group filled.
            EXPECT_TRUE(item->resource() != rows.at(1)->resource() && item->resource() != rows.at(2)->resource());
        }
    }
    // The groups were collected in row order, so this checks their sequence as well as their
    // names.
    EXPECT_EQ(groups, QStringList({ "WorkResources", "MaterialResources", "CostResources" }));

    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QImage grabbed = screen->grabWindow(0).toImage();
    EXPECT_FALSE(saveTestImage(grabbed, QStringLiteral("screen-resource-library")).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    PLResourceListTableView* table = page->tableView();
    QWidget* viewport = table->viewport();
    // The background is read from the screen near the viewport's bottom right corner, which must
    // be free of drawing. A viewport of 240 by 500 gives the pixel at (237, 497), before scaling.
    const QColor background = grabbed.pixelColor(
        screenRectOf(viewport, QRect(viewport->width() - 3, viewport->height() - 3, 1, 1), ratio).topLeft());
    // The header's text, then each assigned row's name and units.
    const QRect header = screenRectOf(viewport, table->visualRect(table->model()->index(0, 0)), ratio);
    // The inset keeps the row's edges out, so a border line alone cannot count as the header's
    // text.
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, header.adjusted(4, 2, -4, -2), background, 40, QStringLiteral("screen-resource-library")));
    for (int row : { 1, 2 }) {
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        // The delegate supplies the areas for name and units, and toAlignedRect widens them to
        // whole pixels so that nothing at the edges is cut off.
        const QRect caption = PLResourceListDelegate::captionRectForRow(QRectF(rect)).toAlignedRect();
        const QRect units = PLResourceListDelegate::unitsRectForRow(QRectF(rect)).toAlignedRect();
        // Checked apart from the pixels, so a failure tells missing units from units that were not
        // drawn.
        EXPECT_FALSE(PLResourceListDelegate::unitsText(*rows.at(row)).isEmpty()) << row;
        EXPECT_TRUE(areaHoldsDrawing(
            grabbed, screenRectOf(viewport, caption, ratio), background, 40, QStringLiteral("screen-resource-library")))
            << row;
        EXPECT_TRUE(areaHoldsDrawing(
            grabbed, screenRectOf(viewport, units, ratio), background, 40, QStringLiteral("screen-resource-library")))
            << row;
    }
    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
}
