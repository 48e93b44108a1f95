#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridView.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"

#include <QTimer>

#include <algorithm>

// Styles changed in place. A colour or a shape changes how rows look, never where they are: such a change only
// repaints. Only a style whose minimum heights or measuring fonts moved lays out its own rows again, and the
// rows are summed once afterwards; every other row keeps its measured heights and no cell value is read.

void PLGridView::setNeedsRestyle()
{
    if (m_restylePending)
        return;
    m_restylePending = true;
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock())
            flushPendingRestyle();
    });
}

void PLGridView::flushPendingRestyle()
{
    if (!m_restylePending)
        return;
    m_restylePending = false;
    restyleRows();
}

QStringList PLGridView::columnIdentifiers() const
{
    QStringList identifiers;
    identifiers.reserve(qsizetype(m_columnCells.size()));
    for (const auto& cell : m_columnCells)
        identifiers.append(cell->identifier());
    return identifiers;
}

void PLGridView::noteRowStyleGeometry()
{
    std::vector<std::shared_ptr<PLStyle>> styles;
    std::vector<PLRowStyleGeometry> noted = rowStyleGeometries(m_rowInfos, columnIdentifiers(), scaleFactor(), &styles);
    m_rowStyles = std::move(styles);
    if (noted == m_rowStyleGeometry)
        return;
    m_rowStyleGeometry = std::move(noted);
    // A row that took a style with a wider font (a task become a summary) widens the columns that fit their
    // format's widest value.
    refitShownColumnWidths(true);
}

void PLGridView::restyleRows()
{
    // A reload on its way builds every row from the styles anyway.
    if (m_reloadPending) {
        flushPendingReload();
        return;
    }
    PLStyleManager* styles = styleManager();
    const PLStylePtr normal = styles ? styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal")) : nullptr;
    std::vector<const PLStyle*> moved;
    bool rebuild = false;
    const QStringList identifiers = columnIdentifiers();
    for (PLRowStyleGeometry& noted : m_rowStyleGeometry) {
        // A style no longer the one its key names was replaced, not changed: the rows must find theirs again.
        if (styles && styles->styleWithName(noted.style->key()).get() != noted.style) {
            rebuild = true;
            break;
        }
        PLRowStyleGeometry now = rowStyleGeometry(*noted.style, identifiers, scaleFactor());
        if (now == noted)
            continue;
        // The normal style gives the default row height and the empty rows theirs: the rows are built again.
        if (noted.style == normal.get()) {
            rebuild = true;
            break;
        }
        moved.push_back(noted.style);
        noted = std::move(now);
    }
    if (rebuild) {
        reloadData();
        return;
    }
    if (!moved.empty())
        refitShownColumnWidths(true);
    if (!moved.empty()) {
        uint64_t first = PLNotFound;
        for (uint64_t index = 0; index < m_rowInfos.size(); ++index) {
            PLRowInfo& row = m_rowInfos[index];
            if (!row.rowStyle || std::find(moved.begin(), moved.end(), row.rowStyle.get()) == moved.end())
                continue;
            // Empty rows take the grid's default height, which only a reload computes.
            if (!row.entry || !relayoutRowFromStyle(row)) {
                reloadData();
                return;
            }
            first = std::min(first, index);
        }
        if (first != PLNotFound) {
            updateRowHints();
            updateSelectionPath();
            rowHeightsChanged();
        }
    }
    rowStylesChanged();
    update();
    if (QWidget* strip = indikatorView())
        strip->update();
}
