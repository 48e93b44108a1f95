#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>

struct PLRowInfo;

/// The view paired with a sheet at its right, showing the same rows: the Gantt chart or the usage grid.
/// The sheet drives it row by row (reload, row heights, selection, drag feedback) and shares its scale and
/// header height with it. A partner answers every operation.
class PLTableViewPartner
{
public:
    virtual ~PLTableViewPartner() = default;

    /// Sent after the sheet computed its own scaled sizes.
    virtual void setScaleFactor(double scaleFactor) = 0;
    virtual double scaleFactor() const = 0;
    /// The partner's header height, unscaled; the sheet's column header takes it.
    virtual double headerHeight() const = 0;
    virtual double scaledHeaderHeight() const = 0;
    /// Asked once per reload with the sheet's scaled default row height; the sheet takes the answer.
    virtual double scaledDefaultRowHeightForRowHeight(double rowHeight) = 0;
    virtual void scrollEntryAtRowIntoView(uint64_t row) = 0;
    /// -1 for none.
    virtual int64_t focusedRow() const = 0;
    /// The row info already holds its new height; the sheet lays out again afterwards.
    virtual void tableRowHeightWillChange(PLRowInfo& rowInfo, uint64_t rowIndex) = 0;
    virtual double scaledRowHeightForRowHeight(double rowHeight, uint64_t rowIndex) = 0;
    /// A row was fitted to its text; 0 and 0 mean any number of rows.
    virtual void tableRowHeightDidChange(uint64_t scaledHeight, uint64_t rowIndex) = 0;
    /// A live row resize: the old and new unscaled heights and the change of the scaled height.
    virtual void tableRowHeightChangedFromHeight(
        uint64_t fromHeight, uint64_t toHeight, double amount, uint64_t rowIndex)
        = 0;
    virtual void tableViewSelectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect) = 0;
    virtual void updateSelectionPath() = 0;
    virtual bool needsSelectionPathUpdate() const = 0;
    /// A reload begins: before any row is built.
    virtual void tableViewWillReloadDataWithCount(uint64_t count) = 0;
    /// A reload ended, after the last row.
    virtual void tableViewDidReloadData() = 0;
    /// Once per entry row of a reload, when that row is built.
    virtual void tableDidProcessRowData(PLRowInfo& rowInfo, uint64_t rowIndex) = 0;
    virtual void tableViewDidUnselectAll() = 0;
    /// The row-drop insertion mark moved; a zero rectangle for none.
    virtual void tableViewDraggingRectChanged(const QRectF& rect) = 0;
    /// The partner's values of a row as tab-separated text, added to a copy of the row; none by default.
    virtual QString tabSeparatedStringForRow(uint64_t /*rowIndex*/) const { return {}; }
};

/// The calls of a partner back into its sheet.
class PLPartnerTable
{
public:
    virtual ~PLPartnerTable() = default;
    /// The partner's header height changed: the sheet's column header follows.
    virtual void timelineHeightDidChange() = 0;
    virtual void partnerViewDragRowIndexChangedFrom(uint64_t fromRow, uint64_t toRow) = 0;
    virtual void partnerViewDragExit() = 0;
    virtual void partnerViewSelectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect) = 0;
    virtual void partnerViewUnselectAll() = 0;
    /// Selects one cell, as a click in the sheet would.
    virtual void selectCellAtRow(uint64_t row, uint64_t column, bool byExtendingSelection) = 0;
};
