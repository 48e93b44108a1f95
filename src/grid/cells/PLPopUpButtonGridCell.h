#pragma once

#include "grid/cells/PLGridCellControlView.h"
#include "grid/cells/PLTextGridCell.h"

#include <QTimer>

/// What the combo-box and date cells share: a button with a down arrow at the right edge of the focused cell
/// that opens the cell's shared pop-up (the list, the calendar), the press and release on that button, the
/// delayed opening of an edit that starts with the pop-up, and the editor given back when the pop-up closes.
/// There is one pop-up at a time: an opening while the cell's pop-up is open does nothing. The subclass owns
/// its pop-up and says how it opens and closes.
class PLPopUpButtonGridCell : public PLTextGridCell
{
public:
    PLPopUpButtonGridCell();

    bool drawsArrow() const override { return true; }
    bool drawsDownArrow() const override { return true; }
    /// The delay of the opening of an edit started with the pop-up, in milliseconds.
    static constexpr int kEditPopUpDelay = 200;

    // Geometry: the text rectangle gives up the button's side on the right, except when printing.
    QRectF textRectForCellRect(const QRectF& cellRect) const override;
    QRectF cellRectForTextRect(const QRectF& textRect) const override;
    void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context) override;

    // The edit (the grid forwards its editor's delegate questions).
    PLGridCellControlView* controlView() const { return m_controlView; }
    void setControlView(PLGridCellControlView* view) { m_controlView = view; }
    /// The edit starts (`popup`: the grid's edit that opens the pop-up, which then opens 0.2 s later).
    virtual void editWithFrame(const QRectF& frame, PLGridCellControlView* view, bool popup);
    /// The edit ends: a waiting opening is dropped and the pop-up closes.
    virtual void endEditing();
    /// Brings the editor back after the pop-up closed, when no edit runs.
    void showEditor();

    // The button.
    /// A press: remembers the view and frame; answers whether it lies on the button of an enabled, editable
    /// cell (the grid then tracks the mouse and reports the release).
    bool trackMouse(const QPointF& point, const QRectF& cellRect) override;
    bool trackMouseInView(const QPointF& point, const QRectF& cellRect, PLGridCellControlView* view);
    /// The release of a tracked press: opens the pop-up in a running edit, else asks the grid to edit the cell
    /// and open the pop-up. Answers whether the click was taken.
    bool mouseReleasedInButton(const QPointF& point, QEvent* event = nullptr);

    // The pop-up.
    /// Opens the pop-up now.
    void popUp();
    /// Sets the view and frame and opens the pop-up.
    void performClickWithFrame(const QRectF& frame, PLGridCellControlView* view);
    /// Whether an opening is waiting on its timer.
    bool popUpIsScheduled() const { return m_popUpTimer.isActive(); }

protected:
    /// The rectangle with or without the button's side, as the current scale gives it.
    QRectF withoutButton(const QRectF& rect) const;
    QRectF withButton(const QRectF& rect) const;
    /// Whether the down arrow is drawn for this cell now.
    bool showsDownArrow() const;
    /// The editor of the running edit; null without one.
    PLCellFieldEditor* editor() const;
    bool isEditingNow() const;
    /// Opens the pop-up that long from now; while an opening waits, later requests change nothing.
    void schedulePopUp(int milliseconds);
    const QRectF& lastFrame() const { return m_lastFrame; }
    void setLastFrame(const QRectF& frame) { m_lastFrame = frame; }
    /// The focused cell's rectangle becomes the last frame, when the view has a focused cell.
    void takeFocusedCellFrame();
    /// Posts a pop-up notification with the grid as object (none without a view).
    void postPopUpNotification(const QString& name) const;

    /// Whether the cell's pop-up is open for it.
    virtual bool hasOpenPopUp() const = 0;
    /// Closes the open pop-up without giving the editor back.
    virtual void closeOpenPopUp() = 0;
    /// Opens the shared pop-up for this cell, where it can.
    virtual void didClickWithinButton() = 0;
    /// The cell's own part of a starting edit, after the view, frame and editing state are set.
    virtual void editDidStart(bool /*popup*/) { }

private:
    PLGridCellControlView* m_controlView = nullptr;
    QRectF m_lastFrame;
    PLCellButtonTracking m_button;
    QTimer m_popUpTimer;
};
