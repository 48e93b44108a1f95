#pragma once

#include <QWidget>

class PLMenuOverlayWindow;
class PLMenuTableView;

/// The frame of a searchable menu's list: no visible scroll bar; while rows lie above or below the
/// visible part, arrow strips 12 points high stand over the list's top or bottom edge, and resting the
/// pointer on one scrolls the list 2 points every 10 ms.
class PLMenuScrollView : public QWidget
{
public:
    explicit PLMenuScrollView(PLMenuTableView* list, QWidget* parent = nullptr);

    PLMenuTableView* documentView() const { return m_list; }
    PLMenuOverlayWindow* upArrowOverlay() const { return m_upArrow; }
    PLMenuOverlayWindow* downArrowOverlay() const { return m_downArrow; }
    double arrowHeight() const;

    /// Shows or hides the arrows for the list's present scroll position.
    void updateArrows();
    /// Whether a point (in this view) lies on a visible arrow.
    bool mouseInArrowOverlay(const QPoint& point) const;
    /// One scroll step toward the arrow of the given direction (0 up), when that arrow is visible.
    void trackMouseForArrowOverlay(int direction);
    /// The list's scroll offset (points from the top).
    int scrollOffset() const;
    void scrollToTop();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PLMenuTableView* m_list = nullptr;
    PLMenuOverlayWindow* m_upArrow = nullptr;
    PLMenuOverlayWindow* m_downArrow = nullptr;
};
