/*
 * Ties the usage grid to its sheet, timescale header, strip and corner. The sheet supplies the
 * rows and calls in around a reload, the header supplies the periods and their width, and both
 * feed one geometry that the cells, the renderer and the selection share. Configuration, style and
 * locale changes are gathered for one turn of the event loop before they are handled. Most
 * handlers bring the geometry up to date first, then size the companions, tile and repaint,
 * because the later steps read what the earlier ones set.
 */
#include "views/usage/ui/PLUsageDetailView.h"

#include "controls/ui/PLMiniToolbarView.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLRowInfo.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLTableView.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/usage/PLUsageDetailMenu.h"
#include "views/usage/PLUsageDetailRowHeights.h"
#include "views/usage/ui/PLUsageCornerView.h"
#include "views/usage/ui/PLUsageIndikatorView.h"
#include "views/usage/ui/PLUsageTimelineHeaderView.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

/// The application's highlight blue, in which the custom-range toggle shows that it is on.
const QColor usageHighlightBlue(36, 108, 245);

} // namespace

// Construction and wiring

PLUsageDetailView::PLUsageDetailView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(document, parent)
    , m_timelineView(new PLUsageTimelineHeaderView(nullptr))
    , m_cells(m_geometry, m_timelineView->timeline())
    , m_renderer(m_geometry, m_cells, m_timelineView->timeline())
    , m_detailTypesMenu(std::make_unique<QMenu>())
{
    setFocusPolicy(Qt::StrongFocus);
    // Resources dragged from the resource lists are dropped on the task rows.
    setAcceptDrops(true);
    // The header was made in the initializer list, before there was a finished view to hand it, so
    // it is linked here.
    m_timelineView->setUsageView(this);
    m_timelineView->setParentView(this);
    m_indikatorView = new PLUsageIndikatorView(this);
    m_cornerView = new PLUsageCornerView(this);
    m_indikatorView->setMinViewSize(QSizeF(DefaultIndikatorWidth, 0));
    m_cornerView->resize(int(DefaultIndikatorWidth), int(DefaultHeaderHeight));
    m_detailTypesMenu->setTitle(QStringLiteral("DetailTypesMenu"));
    m_editor = new QLineEdit(this);
    m_editor->hide();
    m_editor->setFrame(false);
    m_editor->installEventFilter(this);
    // setDocument uses the strip, the header and the editor, so it can run only once they all
    // exist.
    if (document)
        setDocument(document);
}

PLUsageDetailView::~PLUsageDetailView()
{
    // The observers' callbacks capture this view, so they go before anything they could touch.
    m_observers.clear();
    for (QWidget* companion : { static_cast<QWidget*>(m_timelineView.data()), static_cast<QWidget*>(m_indikatorView),
             static_cast<QWidget*>(m_cornerView) }) {
        // Qt deletes a child together with its parent, so only a companion that was never placed
        // in a widget, or was taken out of one, is deleted here.
        if (companion && !companion->parentWidget())
            delete companion;
    }
    // A header that lives on in another widget must not keep pointers to this view.
    if (m_timelineView) {
        m_timelineView->setParentView(nullptr);
        m_timelineView->setUsageView(nullptr);
    }
}

PLTimelineHeaderView* PLUsageDetailView::timelineView()
{
    return m_timelineView.data();
}

const PLTimelineHeaderView* PLUsageDetailView::timelineHeaderView() const
{
    return m_timelineView.data();
}

QWidget* PLUsageDetailView::plHeaderView() const
{
    return m_timelineView.data();
}

QWidget* PLUsageDetailView::plCornerView() const
{
    return m_cornerView;
}

QWidget* PLUsageDetailView::indikatorView() const
{
    return m_indikatorView;
}

PLTableView* PLUsageDetailView::tableView() const
{
    return m_tableView;
}

void PLUsageDetailView::setDocument(PLDocumentInterface* document)
{
    abortEditing();
    m_observers.clear();
    PLContentClientView::setDocument(document);
    m_indikatorView->setDocument(document);
    m_timelineView->setDocument(document);
    m_project = document ? document->project() : nullptr;
    if (document)
        observe();
    // The order counts from here on: the configuration sets the scale, the header takes that scale
    // over, then its column width and heights are copied, and the companions are sized from the
    // copies.
    adoptCurrentConfig();
    m_timelineView->setScaleFactor(scaleFactor());
    updateTimelineGeometry();
    copyHeaderHeights();
    resizeCompanions();
    tile();
    update();
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->timelineHeightDidChange();
}

void PLUsageDetailView::adoptCurrentConfig()
{
    // A current configuration of another kind gives null in the cast and is treated like none at
    // all: buildDetailCells then falls back to the work line.
    auto* config = m_project ? dynamic_cast<PLUsageViewDisplayConfig*>(m_project->currentConfig()) : nullptr;
    setDisplayConfig(config);
    buildDetailCells();
}

void PLUsageDetailView::setDisplayConfig(PLUsageViewDisplayConfig* config)
{
    m_config = config;
    m_renderer.setSource(config, m_project, document());
    if (!config)
        return;
    // The qualified call sets the scale alone. This class's own setScaleFactor would also resize,
    // tile and repaint, which setDocument does itself once the rest is in place.
    if (config->scaleFactor() > 0)
        PLContentClientView::setScaleFactor(config->scaleFactor());
    m_drawsHorizontalLines = config->drawsHorizontalTableGridLines();
    m_geometry.setHorizontalLineWidth(m_drawsHorizontalLines ? 1 : 0);
    m_selectedRows.clear();
    m_selectedCells.clear();
}

void PLUsageDetailView::setTableView(PLTableView* sheet)
{
    m_tableView = sheet;
    if (!sheet) {
        m_geometry.setRows(nullptr);
        return;
    }
    m_geometry.setRows(&sheet->rowInfos());
    m_geometry.setHorizontalLineWidth(sheet->horizontalLineWidth());
    // The rows are the sheet's: they go with it.
    QObject::connect(sheet, &QObject::destroyed, this, [this] { m_geometry.setRows(nullptr); });
    if (auto* table = dynamic_cast<PLPartnerTable*>(sheet))
        table->timelineHeightDidChange();
}

PLStyleManager* PLUsageDetailView::styleManager() const
{
    return m_project ? m_project->styleManager().get() : nullptr;
}

void PLUsageDetailView::buildDetailCells()
{
    QList<PLColumnDescriptionPtr> columns;
    if (m_config)
        columns = m_config->detailColumns();
    // A configuration stored without any line still shows the work line.
    if (columns.isEmpty()) {
        // value(0) gives a null pointer for an empty list, so nothing is appended when the
        // identifier yields no column.
        if (PLColumnDescriptionPtr work
            = PLUsageViewDisplayConfig::detailColumnsForIdentifiers({ QStringLiteral("PLUsageDetailWork") }).value(0))
            columns.append(work);
    }
    QStringList identifiers;
    for (const auto& column : columns)
        identifiers.append(column->identifier());
    m_cells.setDetails(identifiers);
    // The count is kept at 1 or more even without columns, because onUsageDetailClicked divides by
    // it and PLUsageDetailSelection::cellKeepingFocus subtracts 1 from it as an unsigned number.
    m_geometry.setLineCount(uint64_t(std::max<qsizetype>(identifiers.size(), 1)));
    m_renderer.setDetailColumns(columns);
    // setDetailColumns has just given the renderer its cells for the new lines, so they need their
    // width here. The floor of 0 matters because a negative double has no defined conversion to an
    // unsigned integer.
    for (uint64_t line = 0; line < m_renderer.detailCellCount(); ++line)
        m_renderer.detailCell(line)->setWidth(uint64_t(std::max(0.0, m_geometry.cellWidth())));

    // The strip is as wide as its widest caption, measured in the header's font.
    QFont font = QApplication::font();
    if (m_config && m_config->headerStyle() && m_config->headerStyle()->font())
        font = m_config->headerStyle()->font()->font();
    m_indikatorWidth
        = PLUsageDetailRenderer::stripWidthForCaptions(detailCaptions(), PLUsageDetailRenderer::cornerTitle(), font);
    // Rounded up so that a fractional scale does not cut the widest caption: 101 at a scale of 1.5
    // is 151.5 and becomes 152.
    m_scaledIndikatorWidth = std::ceil(m_indikatorWidth * scaleFactor());
    rebuildDetailTypesMenu();
}

QStringList PLUsageDetailView::detailCaptions() const
{
    QStringList captions;
    if (!m_config)
        return captions;
    for (const auto& column : m_config->detailColumns())
        captions.append(column->caption());
    return captions;
}

void PLUsageDetailView::rebuildDetailTypesMenu()
{
    QMenu* menu = m_detailTypesMenu.get();
    // Clearing also deletes the actions the menu owns, and their connections with them, so
    // repeated rebuilds do not pile up handlers.
    menu->clear();
    if (!m_config)
        return;
    for (const PLUsageDetailMenuItem& item : PLUsageDetailMenu::items(*m_config)) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.caption);
        action->setCheckable(true);
        action->setChecked(item.checked);
        action->setData(item.identifier);
        // The action fires long after this loop has ended, so the lambda holds its own copy of the
        // identifier.
        const QString identifier = item.identifier;
        QObject::connect(action, &QAction::triggered, this, [this, identifier] { onUsageDetailClicked(identifier); });
    }
}

void PLUsageDetailView::onUsageDetailClicked(const QString& identifier)
{
    if (!m_config)
        return;
    if (m_selectedCells.count() == 1 && m_focusedCell.y >= 0)
        m_focusedDetailRowIndex = uint64_t(m_focusedCell.y) % m_geometry.lineCount();
    m_oldUsageDetailsCount = m_geometry.lineCount();
    // The configuration posts its change, which comes back as usageDetailsDidChange.
    PLUsageDetailMenu::toggle(*m_config, identifier);
}

void PLUsageDetailView::usageDetailsDidChange()
{
    // The line count, the focus and the remembered line are read before buildDetailCells. A cell
    // index can be turned into a sheet row only with the line count it was made for, and that
    // count is about to be replaced.
    const uint64_t oldCount = m_geometry.lineCount();
    const PLUsageDetailFocus focus = PLUsageDetailSelection::focusForSingleCell(m_selectedCells, m_geometry);
    const uint64_t remembered = m_focusedDetailRowIndex;
    abortEditing();
    buildDetailCells();
    resizeCompanions();
    tile();
    // The focus stays in its sheet row and column, on its line or the last one left.
    if (focus.isValid() && oldCount != m_geometry.lineCount()) {
        const int64_t cell = PLUsageDetailSelection::cellKeepingFocus(focus, remembered, m_geometry);
        if (cell != PLUsageDetailGeometry::notFound) {
            m_selectedCells.clear();
            m_selectedCells.add(uint64_t(cell));
        }
    }
    // Row heights depend on the number of lines and are worked out row by row in
    // tableDidProcessRowData, so the sheet has to go through its rows again.
    // tableViewDidReloadData then derives the focused cell from the one selected above.
    if (m_tableView)
        m_tableView->reloadData();
    update();
    updateStrip();
}

// Notifications

void PLUsageDetailView::observe()
{
    PLDocumentInterface* document = this->document();
    if (!document)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(PLDisplayConfigDidChanged, document,
        [this](const PLNotification& notification) { schedule(DisplayConfig, notification.userInfo); }));
    m_observers.push_back(
        center.observe(PLHeaderStyleDidChanged, document, [this](const PLNotification&) { schedule(HeaderStyle); }));
    m_observers.push_back(
        center.observe(PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { schedule(Locale); }));
}

// Collects the changes of one event-loop turn in a bit mask and starts a single zero timer for
// them. Two configuration changes and a locale change thus lead to one runPending with two bits
// set.
void PLUsageDetailView::schedule(unsigned change, const QVariantMap& userInfo)
{
    m_pending |= change;
    // A change of the lines must not be lost among other changes of the same turn.
    if (userInfo.value(PLChangedValueKey).toString() == QStringLiteral("PLDisplayConfigDetailColumns"))
        m_pendingUserInfo = userInfo;
    if (m_pendingScheduled)
        return;
    m_pendingScheduled = true;
    // The call is dropped once m_alive has expired, so a late timer does not reach into a view
    // that is gone.
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            runPending();
    });
}

void PLUsageDetailView::flushPendingNotifications()
{
    // The timer that was started is not stopped. When it fires after a flush, runPending finds an
    // empty mask and does nothing.
    if (m_pendingScheduled)
        runPending();
}

void PLUsageDetailView::runPending()
{
    // The flag, the mask and the user info are reset before any handler runs. A change that a
    // handler schedules in turn then starts a timer of its own instead of being wiped out
    // afterwards.
    m_pendingScheduled = false;
    const unsigned pending = std::exchange(m_pending, 0u);
    const QVariantMap userInfo = std::exchange(m_pendingUserInfo, {});
    if (pending & DisplayConfig)
        onDisplayConfigDidChange(userInfo);
    if (pending & HeaderStyle) {
        m_cornerView->update();
    }
    if (pending & Locale) {
        for (uint64_t line = 0; line < m_renderer.detailCellCount(); ++line)
            m_renderer.detailCell(line)->currentLocaleDidChange();
        update();
    }
}

void PLUsageDetailView::onDisplayConfigDidChange(const QVariantMap& userInfo)
{
    if (!m_config)
        return;
    // A scale of 0 or less in the configuration means that none is set; the view then keeps the
    // one it has.
    if (m_config->scaleFactor() > 0 && m_config->scaleFactor() != scaleFactor())
        setScaleFactor(m_config->scaleFactor());
    // The stored flag is the state the grid last drew with. While it still matches, only a change
    // of the detail columns needs a rebuild, and other changes get by with a repaint.
    if (m_config->drawsHorizontalTableGridLines() == m_drawsHorizontalLines) {
        if (userInfo.value(PLChangedValueKey).toString() == QStringLiteral("PLDisplayConfigDetailColumns"))
            usageDetailsDidChange();
        update();
        m_timelineView->update();
        updateStrip();
        return;
    }
    // The new line heights come with the sheet's next reload.
    m_drawsHorizontalLines = m_config->drawsHorizontalTableGridLines();
    m_geometry.setHorizontalLineWidth(m_drawsHorizontalLines ? 1 : 0);
    update();
    updateStrip();
}

// Sizes

void PLUsageDetailView::copyHeaderHeights()
{
    m_headerHeight = m_timelineView->headerHeight();
    m_scaledHeaderHeight = m_timelineView->scaledHeaderHeight();
}

void PLUsageDetailView::updateTimelineGeometry()
{
    const PLTimelineGeometry& timeline = m_timelineView->timeline();
    m_geometry.setPeriodCount(timeline.columnCount());
    // A timeline without a usable width gives the geometry 1 instead, while the minimum size below
    // goes by the timeline's own width.
    m_geometry.setColumnWidth(timeline.columnWidth() > 0 ? timeline.columnWidth() : 1);
    for (uint64_t line = 0; line < m_renderer.detailCellCount(); ++line)
        m_renderer.detailCell(line)->setWidth(uint64_t(std::max(0.0, m_geometry.cellWidth())));
    // Only the width is decided here: 52 columns of 20 make 1040. The height comes from the sheet
    // in tableViewDidReloadData and tableRowHeightDidChange, so each side passes the other's value
    // through unchanged.
    setMinViewSize(QSizeF(double(timeline.columnCount()) * timeline.columnWidth(), minViewSize().height()));
    checkViewSize();
}

void PLUsageDetailView::resizeCompanions()
{
    // The strip takes its height from the document and the corner its height from the copied
    // header height, so whoever changes those has to do it before calling this.
    m_scaledIndikatorWidth = std::ceil(m_indikatorWidth * scaleFactor());
    m_indikatorView->setMinViewSize(QSizeF(m_scaledIndikatorWidth, documentSize().height()));
    m_indikatorView->checkViewSize();
    m_cornerView->resize(int(m_scaledIndikatorWidth), int(m_scaledHeaderHeight));
}

void PLUsageDetailView::tile()
{
    // A tileScrollView callback, where one is set, takes the place of the enclosing scroll view's
    // own layout. With neither of them nothing is tiled.
    if (tileScrollView)
        tileScrollView();
    else if (PLScrollView* scroll = enclosingScrollView())
        scroll->tile();
}

void PLUsageDetailView::updateDocumentRect(const QRectF& rect)
{
    if (rect.isEmpty())
        return;
    // Turns document coordinates into widget coordinates: with the origin at y 480, a rectangle at
    // y 500 is repainted at y 20. The aligned rectangle rounds outward, so pixels covered in part
    // are included.
    update(rect.translated(-documentOrigin()).toAlignedRect());
}

void PLUsageDetailView::updateStrip()
{
    m_indikatorView->update();
    if (QWidget* clip = m_indikatorView->parentWidget())
        clip->update();
}

void PLUsageDetailView::reloadAuxViewIfVisible()
{
    if (auto* aux = dynamic_cast<PLAuxView*>(auxView()); aux && isAuxViewVisible())
        aux->reloadData();
}

void PLUsageDetailView::setScaleFactor(double scaleFactor)
{
    // Unchanged and non-positive factors end here, which spares the whole round of resizing and
    // repainting below.
    if (scaleFactor <= 0 || scaleFactor == PLContentClientView::scaleFactor())
        return;
    PLContentClientView::setScaleFactor(scaleFactor);
    m_indikatorView->setScaleFactor(scaleFactor);
    // The header must know the new scale before copyHeaderHeights and updateTimelineGeometry read
    // its heights and column width; resizeCompanions then relies on both.
    m_timelineView->setScaleFactor(scaleFactor);
    copyHeaderHeights();
    updateTimelineGeometry();
    resizeCompanions();
    tile();
    update();
    updateStrip();
    m_cornerView->update();
}

// The partner protocol

double PLUsageDetailView::usageMinimumLineHeight(const PLRowInfo& row) const
{
    const PLCellStyle* style = row.rowStyle ? row.rowStyle->usageDetailStyle().get() : nullptr;
    return style ? style->minimumRowHeight() : 0;
}

uint64_t PLUsageDetailView::detailRowHeightForRowHeight(uint64_t rowHeight) const
{
    return PLUsageDetailRowHeights(m_geometry.lineCount(), m_geometry.horizontalLineWidth(), scaleFactor())
        .detailRowHeightForRowHeight(rowHeight);
}

double PLUsageDetailView::scaledDefaultRowHeightForRowHeight(double rowHeight)
{
    PLStyleManager* styles = styleManager();
    // No row is given here whose style could be asked, as usageMinimumLineHeight does, so the
    // standard task style supplies the minimum. Without that style the minimum is 0.
    const PLStylePtr normal = styles ? styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal")) : nullptr;
    const double minimum = normal && normal->usageDetailStyle() ? normal->usageDetailStyle()->minimumRowHeight() : 0;
    // The sheet's own line width comes first, since the geometry's copy may differ from it until
    // the next reload starts.
    const uint64_t lineWidth = m_tableView ? m_tableView->horizontalLineWidth() : m_geometry.horizontalLineWidth();
    return PLUsageDetailRowHeights(m_geometry.lineCount(), lineWidth, scaleFactor())
        .scaledDefaultRowHeightForRowHeight(rowHeight, minimum);
}

void PLUsageDetailView::tableViewWillReloadDataWithCount(uint64_t)
{
    if (m_tableView) {
        // What is taken over here, before the rows are processed, is what tableDidProcessRowData
        // computes each row with: line width, default height and scaled default height.
        m_geometry.setRows(&m_tableView->rowInfos());
        m_geometry.setHorizontalLineWidth(m_tableView->horizontalLineWidth());
        m_defaultRowHeight = m_tableView->defaultRowHeight();
        // The floor of 1 is applied while the number is still signed; a negative height cast first
        // would become a huge unsigned one.
        m_scaledDefaultRowHeight = uint64_t(std::max<int64_t>(m_tableView->scaledDefaultRowHeight(), 1));
    }
}

void PLUsageDetailView::tableDidProcessRowData(PLRowInfo& rowInfo, uint64_t)
{
    PLUsageDetailRowHeights(m_geometry.lineCount(), m_geometry.horizontalLineWidth(), scaleFactor())
        .processRow(rowInfo, usageMinimumLineHeight(rowInfo), m_defaultRowHeight, m_scaledDefaultRowHeight);
}

void PLUsageDetailView::tableViewDidReloadData()
{
    if (!m_tableView)
        return;
    m_defaultRowHeight = m_tableView->defaultRowHeight();
    m_scaledDefaultRowHeight = uint64_t(std::max<int64_t>(m_tableView->scaledDefaultRowHeight(), 1));
    const uint64_t rows = m_geometry.rowCount();
    bool changed = false;
    const bool hadFocusedCell = m_focusedCell.x >= 0;
    // A true answer clears everything, rows, cells, entries and focus alike. With a false answer
    // the rows that still exist stay selected, and changed tells whether some were dropped.
    if (PLUsageDetailSelection::trimAfterReload(m_selectedRows, rows, m_focusedRow, hadFocusedCell, &changed)) {
        m_selectedRows.clear();
        m_selectedCells.clear();
        m_selectedEntries.clear();
        m_focusedCell = m_clickedCell = PLGridCoord {};
        m_focusedRow = -1;
        // trimAfterReload leaves changed false when the sheet has no rows left, so it is set here;
        // otherwise contentView would not hear that the selection was cleared.
        changed = true;
    }
    m_currentCell = PLGridCoord {};
    // One selected cell is the focused cell again, scrolled to.
    const PLUsageDetailFocus focus = PLUsageDetailSelection::focusForSingleCell(m_selectedCells, m_geometry);
    if (focus.isValid()) {
        m_focusedCell = m_clickedCell = PLGridCoord { focus.column, focus.gridRow };
        m_focusedRow = focus.tableRow;
        m_focusedDetailRowIndex = uint64_t(focus.detailRow);
        // The configuration is written to only when the cell differs, so a reload that leaves the
        // focus in place stores nothing.
        if (m_config && m_config->focusedUsageCell() != m_focusedCell) {
            m_config->setFocusedUsageCell(m_focusedCell);
            m_config->setClickedUsageCell(m_focusedCell);
        }
        scrollCellToVisible(focus.gridRow, focus.column);
        if (contentView() && !hasFocus() && !isEditing())
            contentView()->setActiveView(this);
    }
    // The new height comes first, because resizeCompanions copies the document's height to the
    // strip. The selection outline is rebuilt after that, as the rows may have moved.
    setMinViewSize(QSizeF(minViewSize().width(), double(m_tableView->rowsHeight())));
    checkViewSize();
    resizeCompanions();
    updateSelectionPath();
    updateSelectedEntries();
    update();
    updateStrip();
    if (changed && contentView())
        contentView()->selectionDidChange(this);
    reloadAuxViewIfVisible();
}

void PLUsageDetailView::tableRowHeightWillChange(PLRowInfo& rowInfo, uint64_t)
{
    PLUsageDetailRowHeights(m_geometry.lineCount(), m_geometry.horizontalLineWidth(), scaleFactor())
        .rowHeightWillChange(rowInfo);
}

double PLUsageDetailView::scaledRowHeightForRowHeight(double rowHeight, uint64_t)
{
    return std::ceil(rowHeight * scaleFactor());
}

void PLUsageDetailView::tableRowHeightDidChange(uint64_t, uint64_t)
{
    // The sheet's total height is read again rather than adjusted by a difference, so this works
    // whichever row changed; tableRowHeightChangedFromHeight can therefore leave the heights it is
    // given unused.
    if (m_tableView)
        setMinViewSize(QSizeF(minViewSize().width(), double(m_tableView->rowsHeight())));
    checkViewSize();
    resizeCompanions();
    updateSelectionPath();
    update();
    updateStrip();
}

void PLUsageDetailView::tableRowHeightChangedFromHeight(uint64_t, uint64_t, double, uint64_t rowIndex)
{
    tableRowHeightDidChange(0, rowIndex);
}

void PLUsageDetailView::tableViewDraggingRectChanged(const QRectF& rect)
{
    QRectF mark = rect;
    if (!mark.isNull()) {
        const QRectF visible = visibleDocumentRect();
        // The mark keeps the top and height it was given but spans the visible width. setX moves
        // only the left edge and so alters the width, which is why setWidth has to follow: visible
        // x 300 and width 800 give a mark from 300 to 1100.
        mark.setX(visible.x());
        mark.setWidth(visible.width());
    }
    // Both the old and the new place are repainted, one pixel higher and lower than the mark. A
    // null rectangle still has no width after this and is skipped by updateDocumentRect.
    updateDocumentRect(m_draggingRect.adjusted(0, -1, 0, 1));
    m_draggingRect = mark;
    updateDocumentRect(mark.adjusted(0, -1, 0, 1));
    updateStrip();
}

QString PLUsageDetailView::tabSeparatedStringForRow(uint64_t rowIndex) const
{
    const PLTextGridCell* first = m_renderer.detailCell(0);
    if (!first)
        return {};
    // The cell's own text of a value: the first line's cell formats it as it shows it.
    std::unique_ptr<PLTextGridCell> cell = first->copy();
    const uint64_t columns = m_geometry.visibleColumnCount(documentSize().width());
    // A wide view can have room for more columns than the timescale has periods, so the smaller
    // number counts.
    return m_cells.tabSeparatedStringForRow(
        rowIndex, std::min(columns, m_geometry.periodCount()), [&cell](const QString&, const QVariant& value) {
            // The value goes into the copy made above; the cell that the renderer draws with keeps
            // its own.
            cell->setObjectValue(value);
            return cell->stringValue();
        });
}

void PLUsageDetailView::scrollEntryAtRowIntoView(uint64_t row)
{
    PLEntry* entry = entryAtIndex(row);
    if (!entry || !m_tableView)
        return;
    const QRectF across = m_timelineView->rectForStart(entry->start(), entry->finish());
    const QRectF down = m_tableView->rectForRow(row);
    // The span takes its horizontal extent from the header's dates and its vertical extent from
    // the sheet's row, since neither of them knows both.
    const QRectF span(across.x(), down.y(), across.width(), down.height());
    const QRectF visible = visibleDocumentRect();
    if (visible.contains(span))
        return;
    const double widest = std::max(0.0, documentSize().width() - visible.width());
    // In a document 2000 wide with 900 visible, a span at x 100 asks for -200 and gets 0; the
    // furthest position is 1100. Only x is moved, and the current y is passed on as it is.
    const double x = std::clamp(PLUsageDetailSelection::scrollXForSpan(span, visible), 0.0, widest);
    if (PLScrollView* scroll = enclosingScrollView())
        scroll->scrollToDocumentPoint(QPointF(x, documentOrigin().y()));
    else
        setDocumentOrigin(QPointF(x, documentOrigin().y()));
    update();
}

// The timescale header's calls

void PLUsageDetailView::timescaleDidChange()
{
    updateTimelineGeometry();
    refreshCustomRangeButton();
    if (PLMiniToolbarView* toolbar = toolbarView())
        toolbar->updateVisibleItems();
    update();
    reloadAuxViewIfVisible();
}

void PLUsageDetailView::timelineHeightDidChange()
{
    copyHeaderHeights();
    resizeCompanions();
    tile();
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->timelineHeightDidChange();
}

void PLUsageDetailView::scrollTimelineToX(double x)
{
    // If the document is narrower than the visible part the difference is negative. It is raised
    // to 0, because std::clamp needs an upper bound that is not below the lower one.
    const double widest = std::max(0.0, documentSize().width() - visibleDocumentRect().width());
    if (PLScrollView* scroll = enclosingScrollView())
        scroll->scrollToDocumentPoint(QPointF(std::clamp(x, 0.0, widest), documentOrigin().y()));
}

// The mini toolbar

void PLUsageDetailView::setToolbarView(PLMiniToolbarView* toolbar)
{
    PLContentClientView::setToolbarView(toolbar);
    if (!toolbar)
        return;
    const QString table = QStringLiteral("LocalizableStrings");
    PLTimelineHeaderView* header = m_timelineView.data();
    const auto addButton = [&](const QString& image, const QString& tooltip, std::function<void()> action) {
        PLMiniToolbarButton* button
            = toolbar->addButton(PLMiniToolbarView::templateImage(image, Qt::black), PLLocalizedString(table, tooltip));
        if (action)
            button->setAction(std::move(action));
        return button;
    };
    addButton(QStringLiteral("PLFooterBarZoomInTemplate"), QStringLiteral("ZoomTimelineInTooltip"),
        [header] { header->zoomTimelineIn(); });
    addButton(QStringLiteral("PLFooterBarZoomOutTemplate"), QStringLiteral("ZoomTimelineOutTooltip"),
        [header] { header->zoomTimelineOut(); });
    addButton(QStringLiteral("PLFooterBarHomeTemplate"), QStringLiteral("ZoomTimelineActualTooltip"),
        [header] { header->zoomTimelineActual(); });

    const QString filter = QStringLiteral("PLFooterBarFilterTemplate");
    // Added without an action because the action needs the button itself, which exists only after
    // this call. The QPointer turns null if the button is deleted first.
    PLMiniToolbarButton* range = addButton(filter, QStringLiteral("ToggleCustomTimelineRangeTooltip"), {});
    range->setAction(
        [header, button = QPointer<PLMiniToolbarButton>(range)] { header->toggleCustomTimeRange(button); });
    // The pressed state shows the symbol in the highlight blue.
    QIcon icon;
    // Qt picks the pixmap by the checked state: Off is the black symbol, On the blue one.
    // refreshCustomRangeButton sets that state from the header.
    icon.addPixmap(QPixmap::fromImage(PLMiniToolbarView::templateImage(filter, Qt::black)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(
        QPixmap::fromImage(PLMiniToolbarView::templateImage(filter, usageHighlightBlue)), QIcon::Normal, QIcon::On);
    range->setIcon(icon);
    range->setCheckable(true);
    range->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_customTimelineRangeButton = range;
    refreshCustomRangeButton();

    toolbar->addSeparator();
    PLMiniToolbarButton* gear
        = toolbar->addButton(PLMiniToolbarView::templateImage(QStringLiteral("PLGearTemplate"), Qt::black), QString());
    gear->setPopupMenu(header->contextMenu());
}

void PLUsageDetailView::refreshCustomRangeButton()
{
    PLMiniToolbarButton* button = m_customTimelineRangeButton;
    if (!button)
        return;
    const bool active = m_timelineView->isCustomRangeActive();
    button->setChecked(active);
    // The caption appears only while the range is active. It changes the room the button needs, so
    // the size is fitted after the text is set.
    button->setText(active ? m_timelineView->timelineRangeCaption() : QString());
    button->adjustSize();
}

// Drawing

PLUsageDetailPaintState PLUsageDetailView::paintState() const
{
    PLUsageDetailPaintState state;
    state.selectionPath = m_selectionPath;
    const bool active = contentView() && hasFocus();
    // Focus is not required for a selection to show: selected rows or cells stay marked while
    // another view has the keyboard.
    state.showSelection = active || !m_selectedRows.isEmpty() || !m_selectedCells.isEmpty();
    state.focusedRow = m_focusedRow;
    // In m_focusedCell y is the grid row and x the column, while focusedRow above is a sheet row.
    state.focusedGridRow = m_focusedCell.y;
    state.focusedColumn = m_focusedCell.x;
    state.scaledDefaultRowHeight = double(std::max<uint64_t>(m_scaledDefaultRowHeight, 1));
    state.viewWidth = documentSize().width();
    return state;
}

void PLUsageDetailView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    PLUsageDetailPaintState state = paintState();
    // An exported image gets neither the selection nor the drop mark; the same target is tested
    // again below for the mark.
    if (context.target == PLDrawTarget::ExportImage) {
        state.showSelection = false;
        state.hideSelection = true;
    }
    m_renderer.paint(painter, rect, state, context);
    if (!m_draggingRect.isNull() && context.target != PLDrawTarget::ExportImage) {
        const PLStyleManager* styles = styleManager();
        const QColor highlight
            = styles && styles->highlightColor() ? styles->highlightColor()->color() : usageHighlightBlue;
        painter.save();
        painter.setPen(QPen(highlight, 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half a pixel, a pen of width 1 covers whole pixels: an edge at 10 is drawn
        // at 10.5 and fills 10 to 11.
        painter.drawRect(m_draggingRect.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
}

void PLUsageDetailView::drawClipViewBackgroundInRect(
    QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    m_renderer.paint(painter, rect, paintState(), context);
}

bool PLUsageDetailView::mouseDownInClipView(PLClipView*, QMouseEvent*)
{
    // Below the rows there is nothing to select; the press still makes the grid the focus.
    setFocus(Qt::MouseFocusReason);
    return true;
}

void PLUsageDetailView::drawIndikatorInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    m_renderer.paintStrip(painter, rect, m_scaledIndikatorWidth, paintState(), context);
    // The captions are painted in either case; the rest is needed only for a selection outline or
    // a drop mark.
    if (m_selectionPathForIndikator.isEmpty() && m_draggingRect.isNull())
        return;
    const PLStyleManager* styles = styleManager();
    const QColor highlight
        = styles && styles->highlightColor() ? styles->highlightColor()->color() : usageHighlightBlue;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!m_selectionPathForIndikator.isEmpty())
        painter.strokePath(m_selectionPathForIndikator, QPen(highlight, 2));
    // The drop mark continues across the strip: its top and bottom edges.
    if (!m_draggingRect.isNull()) {
        painter.setPen(QPen(highlight, 1));
        painter.drawLine(QPointF(rect.left(), m_draggingRect.top()), QPointF(rect.right(), m_draggingRect.top()));
        painter.drawLine(QPointF(rect.left(), m_draggingRect.bottom()), QPointF(rect.right(), m_draggingRect.bottom()));
    }
    painter.restore();
}

void PLUsageDetailView::drawCornerInRect(
    QPainter& painter, const QRectF& rect, bool mouseInButton, const PLDrawContext& context)
{
    m_renderer.paintCorner(painter, rect, m_scaledIndikatorWidth, m_scaledHeaderHeight, mouseInButton, context);
}

QRectF PLUsageDetailView::contentBounds() const
{
    const double height = m_tableView ? double(m_tableView->rowsHeight()) : 0;
    // One default row height is taken off the sheet's total and the result is kept from going
    // below 0: 420 with a default row of 20 gives 400. Without a sheet the height is 0.
    return { 0, 0, double(m_geometry.periodCount()) * m_geometry.columnWidth(),
        std::max(0.0, height - double(m_scaledDefaultRowHeight)) };
}

void PLUsageDetailView::currentThemeDidChange()
{
    m_timelineView->currentThemeDidChange();
    update();
    updateStrip();
    m_cornerView->update();
}

void PLUsageDetailView::viewWillHide()
{
    // An edit still open when the view is hidden is given up, not stored.
    abortEditing();
    m_timelineView->hideTooltip();
}

void PLUsageDetailView::paintEvent(QPaintEvent* event)
{
    // The header shows the columns over the grid.
    const QPointF headerOrigin(documentOrigin().x(), 0);
    // The origin is set only when it differs, so a paint without sideways scrolling leaves the
    // header alone. Its y stays 0, as the header follows the grid only across.
    if (m_timelineView->documentOrigin() != headerOrigin)
        m_timelineView->setDocumentOrigin(headerOrigin);
    PLContentClientView::paintEvent(event);
}

void PLUsageDetailView::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first, because the strip, the selection outline and an
    // open editor are all placed according to it.
    PLContentClientView::resizeEvent(event);
    copyHeaderHeights();
    resizeCompanions();
    updateSelectionPath();
    placeEditor();
    // The auxiliary view follows the grid's width and keeps its own height.
    if (PLContentClientView* aux = auxView())
        aux->resize(width(), aux->height());
}
