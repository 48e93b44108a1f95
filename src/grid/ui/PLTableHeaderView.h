#pragma once

#include "grid/ui/PLClipView.h"
#include "shell/ui/PLContentClientView.h"

class PLGridView;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;

/// The column header above a sheet's rows. It scrolls sideways with the grid and leaves its drawing to
/// the grid, which draws the header cells; a header too narrow for its title offers the title as a
/// tooltip.
class PLTableHeaderView : public PLContentClientView, public PLClipViewClient
{
public:
    explicit PLTableHeaderView(PLGridView* tableView, QWidget* parent = nullptr);
    ~PLTableHeaderView() override;

    PLGridView* tableView() const { return m_tableView; }
    void setTableView(PLGridView* tableView) { m_tableView = tableView; }

    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    /// A click beside the header is not the header's.
    bool mouseDownInClipView(PLClipView*, QMouseEvent*) override { return false; }

protected:
    bool event(QEvent* event) override;
    /// Clicks go to the grid, which decides what they mean.
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// Moves with the button held drive a column resize or start a column move; moves without it show the
    /// resize cursor and the menu button. Neither while columns are dragged over the header.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Dropping dragged columns, or a column reference, onto the header.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Qt::DropAction columnDragOver(QDropEvent* event, bool entering);

    PLGridView* m_tableView;
};
