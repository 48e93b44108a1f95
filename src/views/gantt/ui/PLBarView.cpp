/*
 * Feeds a chart layout and its renderer from a sheet's row records and keeps the two in step with
 * the sheet, the timescale header and the document. A reload runs in three steps: the task-to-row
 * map is emptied, refilled row by row, then the view's height and links are brought up to date.
 * Document notifications take another path, gathered as bits by schedule() and worked off by
 * runPending(), which mostly marks layouts stale and asks for a repaint. Drawing then copies the
 * sheet's focus and line measures into m_state and hands it to the renderer. Scale changes pass
 * through setScaleFactor() to layout, header and scroll view.
 */
#include "views/gantt/ui/PLBarView.h"

#include "controls/ui/PLMiniToolbarView.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLRowLayout.h"
#include "grid/ui/PLGridView.h"
#include "inspectors/ui/PLTaskPropsViewController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Gives null for a null entry and for an entry of another type; the type check is what makes the
// static_cast valid.
PLTask* taskOfEntry(PLEntry* entry)
{
    return entry && entry->entryType() == PLEntryType::Task ? static_cast<PLTask*>(entry) : nullptr;
}

/// The application's highlight blue, in which the custom-range toggle shows that it is on.
const QColor barViewHighlightBlue(36, 108, 245);

} // namespace

// The sheet's rows

void PLSheetRowSource::noteRow(const PLEntry* entry, uint64_t row)
{
    // Entries that are not tasks leave no trace, so the map may hold fewer items than the sheet
    // has rows. A task noted twice keeps the later row.
    if (PLTask* task = taskOfEntry(const_cast<PLEntry*>(entry)))
        m_taskRows.insert(task, row);
}

uint64_t PLSheetRowSource::rowCount() const
{
    return m_sheet ? m_sheet->rowCount() : 0;
}

// A row without a record, a row marked empty and a row holding something other than a task all
// answer null, so callers need a single check.
PLTask* PLSheetRowSource::taskAtRow(uint64_t row) const
{
    const PLRowInfo* info = m_sheet ? m_sheet->rowInfoForRow(row) : nullptr;
    return info && !info->isEmpty ? taskOfEntry(info->entry) : nullptr;
}

// The pointer is borrowed from the row style's smart pointer: callers must not delete it or keep
// it beyond the life of that style.
PLBarStyle* PLSheetRowSource::barStyleAtRow(uint64_t row) const
{
    const PLRowInfo* info = m_sheet ? m_sheet->rowInfoForRow(row) : nullptr;
    return info && info->rowStyle ? info->rowStyle->barStyle().get() : nullptr;
}

// A row without a record gets the total height of the rows, so an index past the end lands on the
// bottom edge instead of jumping back to the top.
double PLSheetRowSource::rowOriginY(uint64_t row) const
{
    if (!m_sheet)
        return 0;
    if (const PLRowInfo* info = m_sheet->rowInfoForRow(row))
        return double(info->rowOriginY);
    return double(m_sheet->rowsHeight());
}

double PLSheetRowSource::rowHeight(uint64_t row) const
{
    const PLRowInfo* info = m_sheet ? m_sheet->rowInfoForRow(row) : nullptr;
    return info ? double(info->scaledRowHeight) : 0;
}

// Without a sheet the answer is 0, which looks like the first row; rowCount() is 0 then too, so
// the result has to be held against the count.
uint64_t PLSheetRowSource::rowAtY(double y) const
{
    if (!m_sheet)
        return 0;
    return PLRowLayout::firstRowReachingY(m_sheet->rowInfos(), y, m_sheet->horizontalLineWidth());
}

// Looks only in the map filled by the last reload; the task serves as a key and is not
// dereferenced. UINT64_MAX means the task has no row.
uint64_t PLSheetRowSource::rowForTask(const PLTask* task) const
{
    return m_taskRows.value(task, UINT64_MAX);
}

// Construction and wiring

PLBarView::PLBarView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(document, parent)
    , m_timelineView(new PLTimelineHeaderView(nullptr))
    , m_layout(m_timelineView->timeline())
{
    // Keyboard focus stays with the sheet.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Resources dragged from the resource lists are dropped on the rows.
    setAcceptDrops(true);
    // Lets the header call back into this view, through timescaleDidChange(),
    // timelineHeightDidChange() and scrollTimelineToX(). The destructor undoes the link.
    m_timelineView->setParentView(this);
    m_layout.setRows(&m_rows);
    m_autoscrollTimer = new QTimer(this);
    // While it runs, the timer ticks about 20 times a second, so a change to the distance scrolled
    // per tick changes the speed by twenty times as much.
    m_autoscrollTimer->setInterval(50);
    connect(m_autoscrollTimer, &QTimer::timeout, this, [this] { autoscrollTick(); });
    m_linkHoverTimer = new QTimer(this);
    // Single shot: starting it again restarts the 150 ms wait, so it fires only after a pause. The
    // point is read when it fires, not when it was started, so the latest m_linkHoverPoint counts.
    m_linkHoverTimer->setSingleShot(true);
    m_linkHoverTimer->setInterval(150);
    connect(m_linkHoverTimer, &QTimer::timeout, this, [this] { highlightLinkAtPoint(m_linkHoverPoint); });
    if (document)
        setDocument(document);
}

PLGridView* PLBarView::tableView() const
{
    return m_tableView;
}

PLBarView::~PLBarView()
{
    // The drag is given up first, while the layout, the header and the observers it may use are
    // still whole.
    cancelCurrentTracking();
    m_observers.clear();
    // The QPointer is already null when a parent widget has destroyed the header. A header that
    // still has a parent widget is only unlinked, since that parent deletes it; one without a
    // parent is deleted here.
    if (m_timelineView) {
        m_timelineView->setParentView(nullptr);
        if (!m_timelineView->parentWidget())
            delete m_timelineView.data();
    }
}

// Ends the drag and drops the old observers before anything points to the new document. m_project
// must be set before adoptCurrentConfig(), which reads the configuration from it. A null document
// is allowed and leaves the view without project and configuration.
void PLBarView::setDocument(PLDocumentInterface* document)
{
    cancelCurrentTracking();
    m_observers.clear();
    PLContentClientView::setDocument(document);
    m_timelineView->setDocument(document);
    m_project = document ? document->project() : nullptr;
    if (document) {
        observe();
        adoptCurrentConfig();
    } else {
        setDisplayConfig(nullptr);
    }
    copyHeaderHeights();
    // The cast gives null both when no sheet is set and when the sheet does not answer
    // PLPartnerTable; either way the call is skipped.
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->timelineHeightDidChange();
}

void PLBarView::adoptCurrentConfig()
{
    // A current configuration of another kind turns into null here, and the chart is then drawn as
    // a plain white area.
    auto* config = m_project ? dynamic_cast<PLGanttViewDisplayConfig*>(m_project->currentConfig()) : nullptr;
    setDisplayConfig(config);
}

void PLBarView::setTableView(PLGridView* sheet)
{
    m_tableView = sheet;
    // With a null sheet the layout keeps the same row source, which then reports 0 rows.
    m_rows.setSheet(sheet);
    m_layout.setRows(&m_rows);
    if (!sheet)
        return;
    if (auto* table = dynamic_cast<PLPartnerTable*>(sheet))
        table->timelineHeightDidChange();
}

// With a null configuration the flags and the scale keep their last values; only the layout loses
// its source.
void PLBarView::setDisplayConfig(PLGanttViewDisplayConfig* config)
{
    m_displayConfig = config;
    if (config) {
        m_indicateCriticalTasks = config->indicateCriticalTasks();
        m_showDateWithTime = config->showsDatesWithTime();
        // Calls the base class on purpose: this class's own setScaleFactor() would also rescale
        // the header and tile the scroll view. A scale of 0 or less keeps the present one.
        if (config->scaleFactor() > 0)
            PLContentClientView::setScaleFactor(config->scaleFactor());
    }
    m_layout.setSource(config, m_project);
    m_layout.setScaleFactor(PLContentClientView::scaleFactor());
    update();
}

PLStyleManager* PLBarView::styleManager() const
{
    return m_project ? m_project->styleManager().get() : nullptr;
}

// Expects m_observers to be empty, as setDocument() leaves it; a second call without clearing
// would register each callback twice. The locale is registered without the document as sender
// because it does not belong to one.
void PLBarView::observe()
{
    PLDocumentInterface* document = this->document();
    if (!document)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    const auto add = [&](const QString& name, const void* sender, unsigned change) {
        m_observers.push_back(
            center.observe(name, sender, [this, change](const PLNotification&) { schedule(change); }));
    };
    add(PLDisplayConfigDidChanged, document, DisplayConfig);
    add(CalendarsDidChange, document, Geometry);
    add(PLLinksDidChange, document, Geometry);
    add(PLProjectInfoDidChange, document, Geometry);
    add(PLCurrentLocaleDidChanged, nullptr, Locale);
}

// Collects changes as bits and queues at most one pass. A configuration change (1) followed by two
// link changes (2 and 2) leaves m_pending at 3 and runs one pass that handles both kinds once.
void PLBarView::schedule(unsigned change)
{
    m_pending |= change;
    if (m_pendingScheduled)
        return;
    m_pendingScheduled = true;
    // The zero timeout waits for control to return to the event loop. The weak pointer expires
    // together with m_alive, so the callback does nothing once the view's members are gone.
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            runPending();
    });
}

// The queued timer is not withdrawn. It still fires later and normally finds m_pending at 0, which
// makes that pass do nothing.
void PLBarView::flushPendingNotifications()
{
    if (m_pendingScheduled)
        runPending();
}

void PLBarView::runPending()
{
    // The flag and the bits are reset before any handler runs, so a change reported by a handler
    // queues a fresh pass instead of being lost.
    m_pendingScheduled = false;
    const unsigned pending = std::exchange(m_pending, 0u);
    if (pending & DisplayConfig)
        onDisplayConfigDidChange();
    if (pending & Geometry)
        onGeometryChange();
    if (pending & Locale) {
        m_timelineView->rebuildColumns();
        update();
    }
}

void PLBarView::onDisplayConfigDidChange()
{
    if (!m_displayConfig)
        return;
    // Returns at once for an unchanged scale, so this costs nothing when only a flag changed.
    setScaleFactor(m_displayConfig->scaleFactor());
    // With both flags unchanged a repaint is enough. Otherwise the new values are stored before
    // the sheet reloads, so that code running during the reload already sees them.
    if (m_displayConfig->indicateCriticalTasks() == m_indicateCriticalTasks
        && m_displayConfig->showsDatesWithTime() == m_showDateWithTime) {
        update();
        m_timelineView->update();
        return;
    }
    m_indicateCriticalTasks = m_displayConfig->indicateCriticalTasks();
    m_showDateWithTime = m_displayConfig->showsDatesWithTime();
    if (m_tableView)
        m_tableView->reloadData();
}

void PLBarView::onGeometryChange()
{
    // Dates may have moved anywhere: every row is laid out again when next shown.
    m_layout.invalidateAll();
    // Links are marked stale separately from the rows; invalidating rows alone is not relied on to
    // refresh them.
    m_layout.setLinksNeedUpdate();
    update();
    reloadAuxViewIfVisible();
}

// The partner protocol's headerHeight() and scaledHeaderHeight() answer from these copies, so they
// have to be taken again whenever the header's height changes.
void PLBarView::copyHeaderHeights()
{
    m_headerHeight = m_timelineView->headerHeight();
    m_scaledHeaderHeight = m_timelineView->scaledHeaderHeight();
}

void PLBarView::tile()
{
    // Calling an empty std::function throws, and the callback stays empty until an owner sets it.
    if (tileScrollView)
        tileScrollView();
}

// Subtracting the origin turns document into widget coordinates, and toAlignedRect() rounds
// outward so no edge pixel is missed. With the origin at x 100, a span from 130.4 to 150.6 becomes
// 30.4 to 50.6 and repaints 30 to 51.
void PLBarView::updateDocumentRect(const QRectF& rect)
{
    if (rect.isEmpty())
        return;
    update(rect.translated(-documentOrigin()).toAlignedRect());
}

void PLBarView::reloadAuxViewIfVisible()
{
    if (auto* aux = dynamic_cast<PLAuxView*>(auxView()); aux && isAuxViewVisible())
        aux->reloadData();
}

// Life cycle

void PLBarView::viewWillHide()
{
    // The drag, tooltip and popover are closed while the document is still set; dropping it comes
    // last. Afterwards the view draws white until setDocument() is given a document again.
    cancelCurrentTracking();
    m_timelineView->hideTooltip();
    closeTaskInfoAtOnce();
    setDocument(nullptr);
}

void PLBarView::willShowPrintPreview()
{
    m_timelineView->hideTooltip();
    closeTaskInfoAtOnce();
}

void PLBarView::closeTaskInfoAtOnce()
{
    // The controller is shared, so the popover may belong to another view; it is closed only when
    // this one shows it.
    if (PLTaskPropsViewController::sharedController()->currentDisplayView() == this)
        PLTaskPropsViewController::sharedController()->hideAnimated(false);
}

void PLBarView::currentThemeDidChange()
{
    m_timelineView->currentThemeDidChange();
    update();
}

// Selection, answered by the sheet

PLEntry* PLBarView::entryAtIndex(uint64_t index) const
{
    // The sheet is held in a QPointer, so once it is destroyed this and the other selection
    // queries fall back to null, 0 or an empty set.
    return m_tableView ? m_tableView->entryAtIndex(index) : nullptr;
}

uint64_t PLBarView::numberOfEntries() const
{
    return m_tableView ? m_tableView->numberOfEntries() : 0;
}

PLIndexSet PLBarView::selectedRows() const
{
    return m_tableView ? m_tableView->selectedRows() : PLIndexSet();
}

PLIndexSet PLBarView::selectedCols() const
{
    return m_tableView ? m_tableView->selectedCols() : PLIndexSet();
}

PLIndexSet PLBarView::selectedCells() const
{
    return m_tableView ? m_tableView->selectedCells() : PLIndexSet();
}

PLIndexSet PLBarView::selectedEntries() const
{
    return m_tableView ? m_tableView->selectedEntries() : PLIndexSet();
}

PLIndexSet PLBarView::selectedTasks() const
{
    return m_tableView ? m_tableView->selectedTasks() : PLIndexSet();
}

void PLBarView::selectEntry()
{
    if (m_tableView)
        m_tableView->selectEntry();
}

void PLBarView::selectPriorEntry()
{
    if (m_tableView)
        m_tableView->selectPriorEntry();
}

void PLBarView::selectNextEntry()
{
    if (m_tableView)
        m_tableView->selectNextEntry();
}

// The partner protocol

void PLBarView::setScaleFactor(double scaleFactor)
{
    // Zero and negative scales are ignored, and an unchanged scale causes no new tiling.
    if (scaleFactor <= 0 || scaleFactor == PLContentClientView::scaleFactor())
        return;
    PLContentClientView::setScaleFactor(scaleFactor);
    m_layout.setScaleFactor(scaleFactor);
    m_timelineView->setScaleFactor(scaleFactor);
    // Read only after the header has its new scale and before tile(), whose layout may ask for the
    // scaled height.
    m_scaledHeaderHeight = m_timelineView->scaledHeaderHeight();
    tile();
    update();
}

// The bar style of PLTaskTypeNormal decides the height. The argument is only a fallback, returned
// unchanged when there is no project, style or bar style.
double PLBarView::scaledDefaultRowHeightForRowHeight(double rowHeight)
{
    PLStyleManager* styles = styleManager();
    const PLStylePtr normal = styles ? styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal")) : nullptr;
    if (!normal || !normal->barStyle())
        return rowHeight;
    return normal->barStyle()->minimumRowHeightForScaleFactor(scaleFactor());
}

double PLBarView::scaledRowHeightForRowHeight(double rowHeight, uint64_t rowIndex)
{
    const PLRowInfo* info = m_tableView ? m_tableView->rowInfoForRow(rowIndex) : nullptr;
    // Rows at their minimum follow the bar style's own minimum at every zoom.
    if (info && rowHeight == double(info->minimumRowHeight()) && info->rowStyle && info->rowStyle->barStyle())
        return info->rowStyle->barStyle()->minimumRowHeightForScaleFactor(scaleFactor());
    // Rounds up so that a row is never thinner than its exact scaled height: 17 at a scale of 1.25
    // is 21.25 and becomes 22.
    return std::ceil(rowHeight * scaleFactor());
}

void PLBarView::tableRowHeightDidChange(uint64_t scaledHeight, uint64_t rowIndex)
{
    // 0 and 0: any number of rows changed.
    if (scaledHeight == 0 && rowIndex == 0)
        m_layout.invalidateAll();
    else
        m_layout.invalidateRow(rowIndex);
    // The path is built from the sheet's row rectangles, so a changed height makes the old one
    // wrong.
    updateSelectionPath();
    update();
}

void PLBarView::tableRowHeightChangedFromHeight(uint64_t, uint64_t, double, uint64_t rowIndex)
{
    // Bars are kept relative to their rows and rows take their tops from the sheet: only the resized row
    // is laid out again, when it is next drawn.
    m_layout.invalidateRow(rowIndex);
    update();
}

void PLBarView::tableViewSelectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect)
{
    const double width = documentSize().width();
    updateDocumentRect(QRectF(0, fromRect.y(), width, fromRect.height()));
    updateDocumentRect(QRectF(0, toRect.y(), width, toRect.height()));
}

void PLBarView::updateSelectionPath()
{
    // The old area is marked for repainting before the path is replaced; afterwards its bounds are
    // gone and the former selection would stay on screen. The extra pixel above and below covers
    // what is painted on the edge.
    if (!m_state.selectionPath.isEmpty())
        updateDocumentRect(m_state.selectionPath.boundingRect().adjusted(0, -1, 0, 1));
    m_state.selectionPath = QPainterPath();
    if (!m_tableView)
        return;
    const PLGridView* sheet = m_tableView;
    m_state.selectionPath = selectionPathForRows(
        sheet->selectedRows(), [sheet](uint64_t row) { return sheet->rectForRow(row); }, 0, documentSize().width());
    if (!m_state.selectionPath.isEmpty())
        updateDocumentRect(m_state.selectionPath.boundingRect().adjusted(0, -1, 0, 1));
}

void PLBarView::tableViewWillReloadDataWithCount(uint64_t count)
{
    // The map has to be empty before the rows are noted again, otherwise tasks that left the sheet
    // would keep their old row numbers.
    m_rows.clearTaskRows();
    m_rows.reserveTaskRows(count);
    m_layout.setRows(&m_rows);
    m_maxLeftBarTextWidth = 0;
    m_maxBarX = 0;
}

void PLBarView::tableDidProcessRowData(PLRowInfo& rowInfo, uint64_t rowIndex)
{
    // Only remembered here: the row is laid out when it is first shown.
    m_rows.noteRow(rowInfo.entry, rowIndex);
}

void PLBarView::tableViewDidReloadData()
{
    m_layout.setLinksNeedUpdate();
    if (m_tableView) {
        // Only the height comes from the sheet; the width set by timescaleDidChange() is kept.
        setMinViewSize(QSizeF(minViewSize().width(), double(m_tableView->rowsHeight())));
        checkViewSize();
    }
    reloadAuxViewIfVisible();
    update();
}

void PLBarView::tableViewDraggingRectChanged(const QRectF& rect)
{
    const QRectF old = m_state.draggingRect;
    QRectF mark = rect;
    // A null rectangle stands for no mark and must stay null, so it is not widened to the visible
    // area.
    if (!mark.isNull()) {
        const QRectF visible = visibleDocumentRect();
        // setX() moves the left edge and leaves the right one, which alters the width; setWidth()
        // therefore has to follow. A mark from 0 to 50 moved to x 200 is -150 wide until it gets
        // the visible width.
        mark.setX(visible.x());
        mark.setWidth(visible.width());
    }
    m_state.draggingRect = mark;
    // Both places are repainted, the old one to erase the mark. A null rectangle still has no
    // width after the adjustment and is skipped by updateDocumentRect().
    updateDocumentRect(old.adjusted(0, -1, 0, 1));
    updateDocumentRect(mark.adjusted(0, -1, 0, 1));
}

// The timescale header's calls

void PLBarView::timescaleDidChange()
{
    // The counterpart of tableViewDidReloadData(): here the width is set and the height kept. 30
    // columns of 40 give a width of 1200.
    setMinViewSize(
        QSizeF(double(m_timelineView->columnCount()) * m_timelineView->columnWidth(), minViewSize().height()));
    checkViewSize();
    m_layout.invalidateAll();
    m_layout.setLinksNeedUpdate();
    // The caption may change the button's width, so it is refreshed before the toolbar works out
    // its visible items.
    refreshCustomRangeButton();
    if (PLMiniToolbarView* toolbar = toolbarView())
        toolbar->updateVisibleItems();
    update();
    reloadAuxViewIfVisible();
}

void PLBarView::timelineHeightDidChange()
{
    // The copies are renewed first, because tile() and the sheet may ask this view for the
    // header's height.
    copyHeaderHeights();
    tile();
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->timelineHeightDidChange();
}

void PLBarView::scrollTimelineToX(double x)
{
    // The lower bound of 0 keeps the limits for std::clamp in order when the document is narrower
    // than the view. With a document of 1200 and 500 visible, the range is 0 to 700 and a request
    // for 900 ends at 700.
    const double widest = std::max(0.0, documentSize().width() - visibleDocumentRect().width());
    setDocumentOrigin(QPointF(std::clamp(x, 0.0, widest), documentOrigin().y()));
    // Takes the position back from the view instead of using x, so the header follows the clamped
    // value.
    m_timelineView->setDocumentOrigin(QPointF(documentOrigin().x(), 0));
}

// Scrolling and the menu

void PLBarView::scrollEntryAtRowIntoView(uint64_t row)
{
    if (m_tableView && m_tableView->entryAtIndex(row))
        scrollEntryWithRowIntoView(row);
}

void PLBarView::scrollEntryWithRowIntoView(uint64_t row)
{
    if (!m_rows.taskAtRow(row))
        return;
    const QRectF bar = m_layout.barRectForRow(row);
    const QRectF visible = visibleDocumentRect();
    // The test covers both directions, so a bar above or below the visible area also gets its
    // start moved, although the vertical position is left alone.
    if (visible.contains(bar))
        return;
    // The bar's start a third into the visible width; the vertical position stays.
    const double widest = std::max(0.0, documentSize().width() - visible.width());
    // With 900 visible, a bar starting at 1000 gives an origin of 700 and so appears 300 from the
    // left edge. Near either end of the document the clamp wins over the third.
    const double x = std::clamp(bar.x() - visible.width() / 3, 0.0, widest);
    setDocumentOrigin(QPointF(x, documentOrigin().y()));
    updateDocumentRect(m_layout.rowRect(row).adjusted(0, 0, documentSize().width(), 0));
}

QMenu* PLBarView::menuForPoint(const QPointF& point)
{
    if (!m_tableView)
        return nullptr;
    const uint64_t row = m_tableView->rowIndexAtY(point.y());
    if (row == PLNotFound)
        return nullptr;
    // A click inside a selection of several rows keeps it, so the menu's commands act on all of
    // them. Otherwise the row is selected before the menu is fetched.
    if (!m_tableView->selectedEntries().contains(row)) {
        if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
            table->selectCellAtRow(row, 1, false);
    }
    return m_tableView->entryMenu();
}

void PLBarView::contextMenuEvent(QContextMenuEvent* event)
{
    // popup() returns at once while the menu stays open, so the menu must outlive this call; it
    // comes from the sheet and is not deleted here.
    if (QMenu* menu = menuForPoint(documentPointFromWidget(event->pos())))
        menu->popup(event->globalPos());
    // Accepted even when there is no menu, which keeps the event from passing on to the parent
    // widget.
    event->accept();
}

// The mini toolbar

void PLBarView::setToolbarView(PLMiniToolbarView* toolbar)
{
    PLContentClientView::setToolbarView(toolbar);
    if (!toolbar)
        return;
    const QString table = QStringLiteral("LocalizableStrings");
    PLTimelineHeaderView* header = m_timelineView.data();
    const auto addZoomButton = [&](const QString& image, const QString& tooltip, std::function<void()> action) {
        PLMiniToolbarButton* button
            = toolbar->addButton(PLMiniToolbarView::templateImage(image, Qt::black), PLLocalizedString(table, tooltip));
        button->setAction(std::move(action));
        return button;
    };
    addZoomButton(QStringLiteral("PLFooterBarZoomInTemplate"), QStringLiteral("ZoomTimelineInTooltip"),
        [header] { header->zoomTimelineIn(); });
    addZoomButton(QStringLiteral("PLFooterBarZoomOutTemplate"), QStringLiteral("ZoomTimelineOutTooltip"),
        [header] { header->zoomTimelineOut(); });
    addZoomButton(QStringLiteral("PLFooterBarHomeTemplate"), QStringLiteral("ZoomTimelineActualTooltip"),
        [header] { header->zoomTimelineActual(); });

    const QString filter = QStringLiteral("PLFooterBarFilterTemplate");
    // Created without an action because the action needs the button itself, which exists only
    // after this call.
    PLMiniToolbarButton* range
        = addZoomButton(filter, QStringLiteral("ToggleCustomTimelineRangeTooltip"), std::function<void()>());
    range->setAction(
        [header, button = QPointer<PLMiniToolbarButton>(range)] { header->toggleCustomTimeRange(button); });
    // The alternate image: the image filled in the highlight blue, shown while the range is on.
    QIcon icon;
    // The Off and On pixmaps let the tool button change its picture with its checked state, with
    // no further code at each toggle.
    icon.addPixmap(QPixmap::fromImage(PLMiniToolbarView::templateImage(filter, Qt::black)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(
        QPixmap::fromImage(PLMiniToolbarView::templateImage(filter, barViewHighlightBlue)), QIcon::Normal, QIcon::On);
    range->setIcon(icon);
    // Without this, setChecked() in refreshCustomRangeButton() would have no effect.
    range->setCheckable(true);
    range->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Must be stored before the refresh, which returns early while the pointer is null.
    m_customTimelineRangeButton = range;
    refreshCustomRangeButton();

    toolbar->addSeparator();
    PLMiniToolbarButton* gear
        = toolbar->addButton(PLMiniToolbarView::templateImage(QStringLiteral("PLGearTemplate"), Qt::black), QString());
    gear->setPopupMenu(header->contextMenu());
}

void PLBarView::refreshCustomRangeButton()
{
    PLMiniToolbarButton* button = m_customTimelineRangeButton;
    // The timescale can change before a toolbar is set or after its button is gone; both leave
    // nothing to refresh.
    if (!button)
        return;
    const bool active = m_timelineView->isCustomRangeActive();
    button->setChecked(active);
    // The caption is emptied while the range is off, and adjustSize() must come after it to shrink
    // the button back to its icon.
    button->setText(active ? m_timelineView->timelineRangeCaption() : QString());
    button->adjustSize();
}

// Drawing

void PLBarView::setHideSelection(bool hide)
{
    if (hide == m_state.hideSelection)
        return;
    m_state.hideSelection = hide;
    update();
}

void PLBarView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    // Set again on each draw, so the layout works with the present document width without
    // resizeEvent() having to pass it on.
    m_layout.setViewSpan(0, documentSize().width());
    const PLGridView* sheet = m_tableView;
    if (sheet) {
        const PLGridCoord focused = sheet->focusedCell();
        // A negative column means that no cell has the focus, which is passed on as row -1.
        m_state.focusedRow = focused.x >= 0 ? focused.y : -1;
        // Keeps the default height at 1 or more, so the renderer is never handed a row height of
        // zero.
        m_state.defaultRowHeight = double(std::max<int64_t>(sheet->scaledDefaultRowHeight(), 1));
        m_state.horizontalLineWidth = double(sheet->horizontalLineWidth());
    }
    if (!sheet || !m_displayConfig) {
        painter.fillRect(rect, Qt::white);
        return;
    }
    // The screen shows the project's theme; the renderer reads it from the draw context.
    PLDrawContext drawn = context;
    // Works on a copy because the context is const. Only the dark theme is forced; otherwise the
    // theme the caller put in the context stays.
    if (const PLProject* project = m_layout.project(); project && project->currentTheme() == PLThemeDark)
        drawn.theme = PLDrawContext::DarkTheme;
    if (context.target == PLDrawTarget::ExportImage) {
        // A picture for export shows no selection; the chart on screen keeps its own.
        auto state = m_state;
        state.hideSelection = true;
        m_renderer.paint(painter, rect, state, drawn);
        return;
    }
    m_renderer.paint(painter, rect, m_state, drawn);
}

QRectF PLBarView::contentBounds() const
{
    // Independent of scrolling and window size: the full column width of the timescale by the
    // sheet's full height.
    const double height = m_tableView ? m_tableView->contentBounds().height() : 0;
    return { 0, 0, double(m_timelineView->columnCount()) * m_timelineView->columnWidth(), height };
}

void PLBarView::paintEvent(QPaintEvent* event)
{
    // The header shows the columns under the chart.
    const QPointF headerOrigin(documentOrigin().x(), 0);
    // Compared first, so that a paint does not set an unchanged origin on the header each time.
    if (m_timelineView->documentOrigin() != headerOrigin)
        m_timelineView->setDocumentOrigin(headerOrigin);
    PLContentClientView::paintEvent(event);
}

void PLBarView::resizeEvent(QResizeEvent* event)
{
    // Taken before the base class handles the event, which may change the document's width.
    const double oldWidth = documentSize().width();
    PLContentClientView::resizeEvent(event);
    m_scaledHeaderHeight = m_timelineView->scaledHeaderHeight();
    if (documentSize().width() != oldWidth) {
        // The selection path spans the document's width, so it is rebuilt only when that changes.
        // The auxiliary view follows the new width and keeps its own height.
        updateSelectionPath();
        if (PLContentClientView* aux = auxView())
            aux->resize(width(), aux->height());
    }
    update();
}
