#include "foundation/PLDateTime.h"
#include "grid/ui/PLScrollView.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "printing/views/PLPrintGanttView.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "shell/ui/PLContentContainerViewController.h"
#include "shell/ui/PLContentLayoutView.h"
#include "shell/ui/PLZoomPopUpButton.h"
#include "support/NotificationRecorder.h"
#include "support/Waiting.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

TEST_F(DocumentWindowTest, TagsChooseTheStandardViewsAndTheViewAlreadyShownIsNotBuiltAgain)
{
    openWindow();
    struct Case
    {
        int tag;
        QString view;
        QString contentView; // the kind's own view name; empty for kinds shown as the plain content view
    };
    const Case cases[] = {
        { 3, QStringLiteral("PLTaskSheet"), QStringLiteral("PLTaskSheet") },
        { 9, QStringLiteral("PLResourceUsage"), QStringLiteral("PLResourceUsage") },
        { 1, QStringLiteral("PLTaskGanttTracking"), QStringLiteral("PLTaskGanttTracking") },
        { -3, QStringLiteral("PLTaskGantt"), QStringLiteral("PLTaskGantt") },
        { 5, QStringLiteral("PLResourceSheet"), QStringLiteral("PLResourceSheet") },
    };
    for (const Case& c : cases) {
        controller()->showView(c.tag);
        EXPECT_EQ(project().currentViewName(), c.view) << c.tag;
        EXPECT_EQ(currentView()->viewName(), c.contentView) << c.tag;
        EXPECT_EQ(currentView()->displayConfig(), project().currentConfig()) << c.tag;
    }

    NotificationRecorder recorder(CurrentViewDidChange, document.get());
    PLContentView* shown = currentView();
    controller()->showView(5);
    controller()->onViewEntryClicked(QStringLiteral("PLResourceSheet"));
    EXPECT_EQ(currentView(), shown);
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(DocumentWindowTest, ATableIsChosenForTheViewShownOrForAnotherViewWhichThenComesUp)
{
    openWindow();
    PLContentViewDisplayConfig* gantt = project().currentConfig();
    const QStringList tables = gantt->standardTableNames();
    ASSERT_GE(tables.size(), 2);
    controller()->onTableEntryClicked(tables.at(1), gantt);
    EXPECT_EQ(gantt->currentTableName(), tables.at(1));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));

    PLContentViewDisplayConfig* sheetView = project().displayConfigForViewWithName(QStringLiteral("PLTaskSheet")).get();
    const QString sheetTable = sheetView->standardTableNames().constLast();
    NotificationRecorder configChanges(PLDisplayConfigDidChanged, document.get());
    controller()->onTableEntryClicked(sheetTable, sheetView);
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(sheetView->currentTableName(), sheetTable);
    EXPECT_EQ(configChanges.count(), 0);
}

TEST_F(DocumentWindowTest, TheOldContentViewHearsItGoesBeforeTheNewOneHearsItComes)
{
    QStringList log;
    class RecordingView : public PLContentView
    {
    public:
        RecordingView(QString name, QStringList& log)
            : PLContentView(nullptr, nullptr)
            , m_name(std::move(name))
            , m_log(log)
        { }
        void viewWillShow() override { m_log << m_name + QStringLiteral(" willShow"); }
        void viewDidShow() override { m_log << m_name + QStringLiteral(" didShow"); }
        void viewWillHide() override { m_log << m_name + QStringLiteral(" willHide"); }

    private:
        QString m_name;
        QStringList& m_log;
    };
    PLContentLayoutView layout;
    layout.resize(400, 300);
    layout.setContentView(new RecordingView(QStringLiteral("first"), log));
    layout.setContentView(new RecordingView(QStringLiteral("second"), log));
    EXPECT_EQ(log,
        QStringList({ QStringLiteral("first willShow"), QStringLiteral("first didShow"),
            QStringLiteral("first willHide"), QStringLiteral("second willShow"), QStringLiteral("second didShow") }));
    EXPECT_EQ(layout.contentView()->geometry(), layout.rect());
    layout.setContentView(nullptr);
    EXPECT_EQ(layout.contentView(), nullptr);
}

TEST_F(DocumentWindowTest, AViewComingUpReadsItsSheetsRowsOnce)
{
    openWindow();
    // Every row of a large plan is read on each reload: a view that comes up reads them once, when it is
    // loaded with the document (with the chart beside it already paired).
    const QString views[]
        = { QStringLiteral("PLTaskSheet"), QStringLiteral("PLTaskGanttTracking"), QStringLiteral("PLTaskGantt") };
    for (const QString& view : views) {
        controller()->onViewEntryClicked(view);
        ASSERT_NE(sheet(), nullptr) << qPrintable(view);
        EXPECT_EQ(sheet()->reloads, 1) << qPrintable(view);
        EXPECT_EQ(sheet()->entryCount(), uint64_t(project().visibleTasks().size())) << qPrintable(view);
    }
}

TEST_F(DocumentWindowTest, TheGanttViewPutsSheetAndChartSideBySideAndKeepsTheSheetsWidth)
{
    openWindow();
    PLContentView* view = currentView();
    ASSERT_NE(sheet(), nullptr);
    ASSERT_NE(view->barView(), nullptr);
    EXPECT_EQ(view->barView()->tableView(), sheet());
    EXPECT_EQ(sheet()->partnerView(), view->barView());
    // A first opening: the divider at floor(width / 2.3) of the view as it was first shown (the window may
    // still have settled its panes by a point or two since; the sheet keeps its width then).
    EXPECT_EQ(project().currentConfig()->splitterPos(), 0u);
    EXPECT_NEAR(view->splitterPosition(), std::floor(view->width() / 2.3), 1.5);
    // Only the chart shows a vertical scroll bar.
    EXPECT_FALSE(view->leftScrollView()->hasVerticalScroller());
    EXPECT_TRUE(view->rightScrollView()->hasVerticalScroller());

    // A divider the user drags is the view's at once: a save while the view is shown keeps it.
    QSplitterHandle* handle = view->findChild<QSplitter*>()->handle(1);
    ASSERT_TRUE(handle);
    const int before = int(view->splitterPosition());
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(0, 10));
    QTest::mouseMove(handle, QPoint(40, 10));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(40, 10));
    ASSERT_GT(view->splitterPosition(), before);
    EXPECT_EQ(project().currentConfig()->splitterPos(), uint64_t(view->splitterPosition()));

    view->setSplitterPosition(333);
    controller()->showView(3); // hiding keeps the sheet's width
    EXPECT_EQ(project().displayConfigForViewWithName(QStringLiteral("PLTaskGantt"))->splitterPos(), 333u);
    controller()->showView(0);
    EXPECT_EQ(currentView()->splitterPosition(), 333);
}

TEST_F(DocumentWindowTest, TheChartsTimescaleFillsTheChartsWidth)
{
    openWindow();
    PLBarView* bar = currentView()->barView();
    ASSERT_NE(bar, nullptr);
    QWidget* header = bar->timelineView();
    ASSERT_NE(header, nullptr);
    // The timescale's own columns end well before the chart's right edge; its tiers go on to the edge.
    ASSERT_LT(bar->timelineView()->minViewSize().width(), double(bar->width()));
    EXPECT_EQ(header->width(), bar->width());
}

TEST_F(DocumentWindowTest, SheetAndChartScrollTogetherVerticallyAndApartSideways)
{
    openWindow();
    PLScrollView* left = currentView()->leftScrollView();
    PLScrollView* right = currentView()->rightScrollView();
    left->scrollToDocumentPoint(QPointF(100, 300));
    ASSERT_EQ(left->documentOrigin(), QPointF(100, 300));
    EXPECT_EQ(right->documentOrigin(), QPointF(0, 300));

    right->scrollToDocumentPoint(QPointF(0, 120));
    EXPECT_EQ(left->documentOrigin(), QPointF(100, 120));
    // The chart's scroll bar moves the sheet as well.
    right->verticalScrollBar()->setValue(40);
    EXPECT_EQ(left->documentOrigin().y(), right->documentOrigin().y());
}

TEST_F(DocumentWindowTest, TheActiveViewFollowsTheFocusAndTheSheetsSelectionGoesIntoTheProject)
{
    openWindow();
    PLContentView* view = currentView();
    EXPECT_EQ(view->activeView(), sheet());
    view->barView()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(view->activeView(), view->barView());

    // A column chosen while the chart has the focus is no column of the table.
    sheet()->taskIDs = PLIndexSet({ 2, 3, 4 });
    sheet()->column = QStringLiteral("PLTaskDuration");
    view->selectionDidChange(view->barView());
    EXPECT_EQ(project().selectedTaskIndexes(), PLIndexSet({ 2, 3, 4 }));
    EXPECT_TRUE(project().selectedTaskColumn().isEmpty());
    view->setActiveView(sheet());
    view->selectionDidChange(sheet());
    EXPECT_EQ(project().selectedTaskColumn(), QStringLiteral("PLTaskDuration"));
}

// Undo shows its change where the user is: a change made in the Gantt chart, undone from the Task Sheet, leaves
// the Task Sheet on screen with the change's tasks selected; undone in its own view, its whole state comes back.
TEST_F(DocumentWindowTest, UndoShowsItsChangeInTheViewTheUserIsIn)
{
    openWindow();
    PLUndoManager* undo = document->undoManager();
    undo->setGroupsByEvent(false);
    sheet()->taskIDs = PLIndexSet(3);
    currentView()->selectionDidChange(sheet());
    const PLIndexSet selected = project().selectedTaskIndexes();

    auto task = project().tasks().at(3);
    const auto rename = [&](const QString& name) {
        undo->beginUndoGrouping();
        ASSERT_TRUE(task->setValue(name, QStringLiteral("PLTaskName"), true, true, {}));
        undo->endUndoGrouping();
    };
    rename(QStringLiteral("Renamed"));

    NotificationRecorder recorder(CurrentViewDidChange, document.get());
    controller()->showView(3);
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLTaskSheet"));
    project().setSelectedTaskIndexes(PLIndexSet());
    const int undoSteps = undo->undoGroupCount();
    recorder.clear();

    undo->undo();
    EXPECT_NE(task->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(currentView()->viewName(), QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(project().selectedTaskIndexes(), selected);
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(undo->undoGroupCount(), undoSteps - 1);

    // In the view of the change, the view receives its whole state.
    controller()->showView(0);
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));
    rename(QStringLiteral("Again"));
    const qsizetype received = sheet()->receivedStates.size();
    undo->undo();
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));
    ASSERT_GT(sheet()->receivedStates.size(), received);
    EXPECT_EQ(sheet()->receivedStates.constLast().value(QStringLiteral("PLViewName")), QStringLiteral("PLTaskGantt"));
}

// A view switched to opens where its project is, though its timescale still had the range of a project read
// before it was scheduled (around today): the chart of the Gantt view and the grid of the usage views.
TEST_F(DocumentWindowTest, AViewSwitchedToOpensWhereItsProjectIs)
{
    const PLDateTime start = dateTimeFromYearMonthDay(2019, 3, 4) + 480;
    project().setStartDate(start);
    project().setNeedsRecalc(true);
    project().recalcProject();
    openWindow();
    const PLDateTime today = todayDateTime();
    for (const char* name : { "PLTaskUsage", "PLResourceUsage", "PLTaskGanttTracking" }) {
        auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(
            project().displayConfigForViewWithName(QLatin1String(name)).get());
        ASSERT_NE(config, nullptr) << name;
        config->setTimelineRangeFromDate(today - 7 * 1440, today + 60 * 1440);
        controller()->onViewEntryClicked(QLatin1String(name));
        ASSERT_TRUE(waitForQueuedWork(name));
        auto* chart = dynamic_cast<PLTimelineParentView*>(currentView()->rightView());
        ASSERT_NE(chart, nullptr) << name;
        PLTimelineHeaderView* timescale = chart->timelineView();
        ASSERT_NE(timescale, nullptr) << name;
        const PLDateTime shown
            = timescale->dateAtPos(QPointF(currentView()->rightView()->visibleDocumentRect().left() + 1, 0));
        EXPECT_LE(std::abs(shown - project().effectivStartDate()), 14 * 1440)
            << name << ": shows day " << shown / 1440 << ", the project starts on day "
            << project().effectivStartDate() / 1440;
    }
}

TEST_F(DocumentWindowTest, APinchOrCtrlWheelOverTheContentZoomsUndoably)
{
    openWindow();
    PLContentViewDisplayConfig* config = project().currentConfig();
    ASSERT_EQ(config->scaleFactor(), 1.0);
    QWidget* target = currentView()->barView();
    const QPointF centre(target->width() / 2.0, target->height() / 2.0);

    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, centre, centre,
        target->mapToGlobal(centre), 0.05, QPointF());
    QApplication::sendEvent(target, &pinch);
    EXPECT_EQ(config->scaleFactor(), 1.25);
    QApplication::processEvents(); // each gesture is an undo step of its own

    QWheelEvent wheelIn(centre, target->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheelIn);
    EXPECT_EQ(config->scaleFactor(), 1.0);
    // Without Ctrl the wheel scrolls and leaves the zoom.
    QWheelEvent scroll(centre, target->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &scroll);
    EXPECT_EQ(config->scaleFactor(), 1.0);
    QApplication::processEvents();

    document->undoManager()->undo();
    EXPECT_EQ(config->scaleFactor(), 1.25);
}

TEST_F(DocumentWindowTest, TheZoomPopupShowsACustomScaleAsANinthItem)
{
    openWindow();
    PLZoomPopUpButton* popup = controller()->zoomButton();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->count(), 8);
    EXPECT_EQ(popup->currentIndex(), 2);
    PLContentViewDisplayConfig* config = project().currentConfig();
    config->setScaleFactor(0.8);
    ASSERT_EQ(popup->count(), 9);
    EXPECT_EQ(popup->itemText(8), QStringLiteral("80%"));
    EXPECT_EQ(popup->tagAt(8), 80);
    EXPECT_EQ(popup->currentIndex(), 8);
    controller()->changeScale(150);
    EXPECT_EQ(config->scaleFactor(), 1.5);
    EXPECT_EQ(popup->count(), 8);
    EXPECT_EQ(popup->currentIndex(), 4);

    // A view put back from a view state comes up without notifications and still shows its own scale.
    // (The resource sheet: the window's test sheet of the task views measures at 100 %.)
    auto resources = project().displayConfigForViewWithName(QStringLiteral("PLResourceSheet"));
    ASSERT_NE(resources, nullptr);
    resources->setScaleFactor(0.7);
    EXPECT_EQ(popup->currentIndex(), 4);
    controller()->setViewState({ { QStringLiteral("PLViewName"), QStringLiteral("PLResourceSheet") } });
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLResourceSheet"));
    EXPECT_EQ(popup->currentIndex(), PLZoomPopUpButton::customZoomIndex);
    EXPECT_EQ(popup->currentText(), PLZoomPopUpButton::customZoomTitle(70));
}

TEST_F(DocumentWindowTest, TheVisibleAreaIsDrawnIntoAnImageByTheViews)
{
    openWindow();
    const QImage image = controller()->imageRepresentationOfVisibleArea();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size() / image.devicePixelRatio(), controller()->contentLayoutView()->size());
    // Some pixels of the chart half differ from its first pixel: bars and the header are drawn.
    const QColor first = image.pixelColor(image.width() - 5, image.height() / 2);
    int differing = 0;
    for (int x = image.width() / 2; x < image.width(); x += 3) {
        for (int y = 0; y < image.height(); y += 3)
            differing += image.pixelColor(x, y) != first;
    }
    EXPECT_GT(differing, 100);
}

} // namespace

TEST_F(DocumentWindowTest, ADoubleClickOnATaskRowShowsTheEntryInspector)
{
    PLViewRegistry::registerSheetView<PLTasksView>(SheetClass);
    openWindow();
    controller()->hideInspectorContainer();
    controller()->inspectorContainerController()->setSelectedIndex(0);
    auto* sheet = dynamic_cast<PLGridView*>(currentView()->leftView());
    ASSERT_NE(sheet, nullptr);
    sheet->doubleClickedRow(sheet->entryCount() + 5);
    EXPECT_FALSE(controller()->isInspectorContainerVisible()) << "an empty row asks for nothing";
    sheet->doubleClickedRow(1);
    EXPECT_TRUE(controller()->isInspectorContainerVisible());
    EXPECT_EQ(controller()->inspectorContainerController()->selectedIndex(), 1);
}

// Print, its key and the toolbar's button all print what the view's printView hands over: the task sheet
// hands over its table as the resource sheet does.
TEST_F(DocumentWindowTest, TheGanttViewPrintsTheChartAndTheTaskSheetViewItsTable)
{
    openWindow();
    const auto chart = currentView()->printView();
    ASSERT_NE(chart, nullptr);
    EXPECT_NE(dynamic_cast<PLPrintGanttView*>(chart.get()), nullptr);
    EXPECT_FALSE(chart->hadError());
    controller()->showView(3);
    const auto sheet = currentView()->printView();
    ASSERT_NE(sheet, nullptr);
    const auto* table = dynamic_cast<PLPrintTableView*>(sheet.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(dynamic_cast<PLPrintGanttView*>(sheet.get()), nullptr);
    EXPECT_FALSE(table->geometry().rows.empty());
}
