#pragma once

#include <QPointer>
#include <QRectF>

class QMenu;
class QPainter;
class QWidget;

/// The pop-up part of `PLButton`: an optional menu (owned) marked by a down arrow, with the mini toolbar
/// button's rules: a button without an action opens the menu at once, one with an action opens it when
/// the button is held for 0.6 s.
class PLButtonCell
{
public:
    static constexpr int holdToOpenMilliseconds = 600;

    PLButtonCell() = default;
    ~PLButtonCell();
    PLButtonCell(const PLButtonCell&) = delete;
    PLButtonCell& operator=(const PLButtonCell&) = delete;

    QMenu* popupMenu() const { return m_popupMenu; }
    /// Keeps the menu (the cell owns it; the previous one is destroyed) and shows the down arrow exactly
    /// when there is one.
    void setPopupMenu(QMenu* menu);
    bool showDownArrow() const { return m_showDownArrow; }
    /// True when the value changed (the button repaints).
    bool setShowDownArrow(bool show);

    /// Where the menu opens: 1 point right of the frame, its height plus 5.5 points down.
    static QPointF menuPositionForFrame(const QRectF& frame);
    /// The frame the bezel and title use: 7 points narrower with the down arrow.
    QRectF buttonRectForCellRect(const QRectF& frame) const;
    /// The 11 x 11 arrow cell of the frame, as the mini toolbar's buttons place it.
    static QRectF downArrowRect(const QRectF& frame);
    static void drawDownArrowInRect(QPainter& painter, const QRectF& rect, const QColor& color);

private:
    QPointer<QMenu> m_popupMenu;
    bool m_showDownArrow = false;
};
