// Presses a cell takes and releases it waits for (the outline arrow), the notes icon of the indicator
// column, and the hover over that column that drives the shared info popover.

#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/PLDisclosureTextGridCell.h"
#include "grid/cells/PLTaskInfoGridCell.h"
#include "grid/cells/ui/PLTaskInfoPopover.h"
#include "grid/ui/PLGridView.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLEntryStateInfoData.h"

#include <QMouseEvent>

#include <algorithm>

void PLGridView::didClickInCellButton()
{
    if (isEditing() && !endEditingForClick())
        return;
    if (m_focusedCell.x < 0 || m_focusedCell.y < 0)
        return;
    didClickInButtonOfCell(
        dataCellAtIndex(uint64_t(m_focusedCell.x)), uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x));
}

bool PLGridView::mouseUpInCell(const QPointF& point)
{
    PLTextGridCell* cell = std::exchange(m_cellTrackingMouse, nullptr);
    auto* outline = dynamic_cast<PLDisclosureTextGridCell*>(cell);
    auto* combo = dynamic_cast<PLComboBoxGridCell*>(cell);
    // The cell may have gone with its column or its edit since the press.
    const bool alive = cell
        && (cell == m_currentTextCell.get()
            || std::any_of(
                m_columnCells.begin(), m_columnCells.end(), [cell](const auto& c) { return c.get() == cell; }));
    if (alive && cell && cell->tracksButtonRelease())
        return cell->buttonReleaseAt(point);
    if ((!outline && !combo) || !alive)
        return false;
    if (combo)
        return combo->mouseReleasedInButton(point);
    outline->mouseUp(point);
    return true;
}

void PLGridView::editCurrentCellAndPopupWithEvent(QEvent*)
{
    if (m_focusedCell.x < 0 || m_focusedCell.y < 0 || !editColumn(m_focusedCell.x, m_focusedCell.y, nullptr, true))
        return;
    // The list opens a moment after the edit has started.
    if (auto* combo = dynamic_cast<PLComboBoxGridCell*>(m_currentTextCell.get()))
        combo->editWithFrame(rectForCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x)), this, true);
}

void PLGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        mouseMovedOverGrid(documentPointFromWidget(event->position()));
    PLContentClientView::mouseMoveEvent(event);
}

void PLGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mouseUpInCell(documentPointFromWidget(event->position())))
        return;
    PLContentClientView::mouseReleaseEvent(event);
}

void PLGridView::leaveEvent(QEvent* event)
{
    mouseMovedOverGrid(std::nullopt);
    PLContentClientView::leaveEvent(event);
}

void PLGridView::mouseMovedOverGrid(const std::optional<QPointF>& point)
{
    if (!m_haveInfoColumn && !m_pointerInInfoColumn)
        return;
    const QRectF area
        = m_haveInfoColumn ? rectForColumn(m_infoColumnIndex).intersected(visibleDocumentRect()) : QRectF();
    const bool inside = point && area.contains(*point);
    if (inside != m_pointerInInfoColumn) {
        // Entering or leaving the column forgets the row and closes or cancels the popover.
        m_pointerInInfoColumn = inside;
        m_currentInfoColumnRowIndex = PLNotFound;
        m_currentInfoColumnRect = QRectF();
        m_currentInfoColumnInfos = QVariant();
        infoColumnHoverChanged(QVariant(), QRectF());
    }
    if (!inside)
        return;
    const uint64_t row = rowIndexAtPoint(*point);
    if (row != m_currentInfoColumnRowIndex) {
        m_currentInfoColumnRowIndex = row;
        m_currentInfoColumnRect = QRectF();
        m_currentInfoColumnInfos = QVariant();
        if (row != PLNotFound) {
            QRectF rect = rectForCellAtRow(row, m_infoColumnIndex);
            rect.setHeight(std::min(rect.height(), double(getMinimunRowHeight(row))));
            m_currentInfoColumnRect = rect;
            if (const PLEntry* entry = entryAtIndex(row))
                m_currentInfoColumnInfos = QVariant::fromValue(entry->entryStateInfos());
        }
    }
    // Every move is told, so the popover's wait starts again while the pointer moves.
    infoColumnHoverChanged(m_currentInfoColumnInfos,
        QRectF(widgetPointFromDocument(m_currentInfoColumnRect.topLeft()), m_currentInfoColumnRect.size()));
}

void PLGridView::infoColumnHoverChanged(const QVariant& infos, const QRectF& widgetRect)
{
    PLTaskInfoPopover::sharedPopover()->setCurrentInfo(PLTaskInfoGridCell::infosOfValue(infos), widgetRect, this);
}

bool PLGridView::noteCellTrackingMouse(PLTextGridCell* cell)
{
    auto* outline = dynamic_cast<PLDisclosureTextGridCell*>(cell);
    // A list cell's button waits for its release too.
    m_cellTrackingMouse
        = (outline && outline->isTrackingArrow()) || dynamic_cast<PLComboBoxGridCell*>(cell) ? cell : nullptr;
    // The picture and tag cells' buttons wait for their release too.
    if (cell && cell->tracksButtonRelease())
        m_cellTrackingMouse = cell;
    return cell != nullptr;
}
