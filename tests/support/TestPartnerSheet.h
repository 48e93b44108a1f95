#pragma once

#include "grid/ui/PLTableViewPartner.h"
#include "support/TestSheet.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <cmath>

/// A task sheet paired with a partner view, for the chart's tests and benchmarks: it drives the partner
/// through the partner protocol as the sheets do (reload, row heights, selection, drag mark), with the rows
/// of the project's visible tasks laid out by the grid's prefix sums, and records the partner's calls back.
class TestPartnerSheet : public TestSheet, public PLPartnerTable
{
public:
    explicit TestPartnerSheet(PLDocumentInterface* document, QWidget* parent = nullptr)
        : TestSheet(document, parent)
    { }

    void setPartnerView(PLTableViewPartner* partner) { m_partner = partner; }
    PLTableViewPartner* partnerView() const { return m_partner; }

    /// The sheets' reload: the partner hears of the count, the default row height, each entry row and the end.
    void reloadData() override
    {
        ++reloads;
        if (m_partner)
            m_partner->tableViewWillReloadDataWithCount(entryCountOfProject());
        buildRows();
        if (m_partner) {
            setScaledDefaultRowHeight(
                int64_t(std::ceil(m_partner->scaledDefaultRowHeightForRowHeight(double(scaledDefaultRowHeight())))));
            for (uint64_t row = 0; row < entryCount(); ++row)
                m_partner->tableDidProcessRowData(rowInfos()[row], row);
        }
        PLGridView::reloadData();
        if (m_partner)
            m_partner->tableViewDidReloadData();
    }

    /// Selects whole rows, as a click in the row strip would, and rebuilds the outlines.
    void selectRowsForTest(const PLIndexSet& rows)
    {
        m_selectedRows = rows;
        m_selectedEntries = rows;
        updateSelectionPath();
        if (m_partner && m_partner->needsSelectionPathUpdate())
            m_partner->updateSelectionPath();
    }

    /// A live resize of one row to a scaled height, as dragging the row's lower edge does.
    void resizeRowLive(uint64_t row, uint64_t scaledHeight)
    {
        PLRowInfo& info = rowInfos()[row];
        const uint64_t oldScaled = info.scaledRowHeight;
        const uint64_t oldHeight = info.rowHeight;
        info.scaledRowHeight = scaledHeight;
        info.rowHeight = uint64_t(info.calcUnScaledRowHeight(scaleFactor()));
        updateRowHints();
        if (m_partner) {
            m_partner->tableRowHeightWillChange(info, row);
            m_partner->tableRowHeightChangedFromHeight(
                oldHeight, info.rowHeight, double(scaledHeight) - double(oldScaled), row);
        }
    }

    // The partner's calls back.
    void timelineHeightDidChange() override
    {
        ++heightChanges;
        calls << QStringLiteral("timelineHeightDidChange");
    }
    void partnerViewDragRowIndexChangedFrom(uint64_t fromRow, uint64_t toRow) override
    {
        calls << QStringLiteral("dragRow %1 %2").arg(fromRow).arg(toRow);
    }
    void partnerViewDragExit() override { calls << QStringLiteral("dragExit"); }
    void partnerViewSelectionMovedFromRect(const QRectF&, const QRectF&) override
    {
        calls << QStringLiteral("selectionMoved");
    }
    void partnerViewUnselectAll() override { calls << QStringLiteral("unselectAll"); }
    void selectCellAtRow(uint64_t row, uint64_t column, bool byExtendingSelection) override
    {
        calls << QStringLiteral("selectCell %1 %2 %3").arg(row).arg(column).arg(byExtendingSelection);
        m_selectedRows = PLIndexSet(row);
        m_selectedEntries = PLIndexSet(row);
        m_selectedCells = PLIndexSet(row * columnCount() + column);
    }

    int heightChanges = 0;
    QStringList calls;

private:
    uint64_t entryCountOfProject() const
    {
        PLProject* project = document() ? document()->project() : nullptr;
        return project ? uint64_t(project->visibleTasks().size()) : 0;
    }

    PLTableViewPartner* m_partner = nullptr;
};
