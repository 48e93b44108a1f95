#pragma once

#include "grid/ui/PLClipView.h"
#include "shell/ui/PLContentClientView.h"

class PLGridView;

/// The row strip left of a sheet's rows: the entries' IDs, the rows' colours, focus and selection. It
/// scrolls up and down with the grid and leaves its drawing to the grid.
class PLTableIndikatorView : public PLContentClientView, public PLClipViewClient
{
public:
    explicit PLTableIndikatorView(PLGridView* tableView, QWidget* parent = nullptr);
    ~PLTableIndikatorView() override;

    PLGridView* tableView() const { return m_tableView; }
    void setTableView(PLGridView* tableView) { m_tableView = tableView; }

    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    /// A click below the rows of the strip is the grid's.
    bool mouseDownInClipView(PLClipView* clipView, QMouseEvent* event) override;

protected:
    // A press, the moves while the button is down and the release go to the grid (a row resize or a row
    // press waiting for the drag threshold).
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PLGridView* m_tableView;
};
