#pragma once

#include "grid/ui/PLClipView.h"
#include "shell/ui/PLContentClientView.h"

class PLUsageDetailView;

/// The strip left of the usage grid naming the detail lines of every row. It scrolls up and down with the
/// grid, paints the space below the rows as its clip view's client, and hands its drawing, presses, menus
/// and drags to the grid; a press on the horizontal scroll bar below it scrolls.
class PLUsageIndikatorView : public PLContentClientView, public PLClipViewClient
{
public:
    explicit PLUsageIndikatorView(PLUsageDetailView* usageView, QWidget* parent = nullptr);
    ~PLUsageIndikatorView() override;

    PLUsageDetailView* usageView() const { return m_usageView; }
    void setUsageView(PLUsageDetailView* view) { m_usageView = view; }

    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    /// A press in the empty space below the strip is nobody's.
    bool mouseDownInClipView(PLClipView* clipView, QMouseEvent* event) override;
    bool clipViewDragEntered(QDragEnterEvent* event) override;
    bool clipViewDragMoved(QDragMoveEvent* event) override;
    void clipViewDragLeft() override;
    bool clipViewPerformDrop(QDropEvent* event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PLUsageDetailView* m_usageView;
};
