/*
 * Runs the arrow button, the delayed opening and the edit state around a pop-up that the subclass
 * supplies. A press records the view and frame; its release either opens the pop-up in the running
 * edit or asks the grid to begin one. Editing with the pop-up starts a timer, and ending the edit
 * stops it. The stored view is what the editor lookup, the return of the editor and the
 * notifications work through, so it has to be set before them.
 */
#include "grid/cells/PLPopUpButtonGridCell.h"

#include "platform/PLNotificationCenter.h"

#include <QObject>

PLPopUpButtonGridCell::PLPopUpButtonGridCell()
{
    setWrapsFlag(false);
    // Single shot, so the timer is inactive again once it has fired and schedulePopUp() can start
    // it for a later request.
    m_popUpTimer.setSingleShot(true);
    QObject::connect(&m_popUpTimer, &QTimer::timeout, [this] {
        // A late opening while the pop-up is open would open a second one: there is one at a time.
        if (!hasOpenPopUp())
            popUp();
    });
}

// Geometry

QRectF PLPopUpButtonGridCell::withoutButton(const QRectF& rect) const
{
    return printing() ? rect : rect.adjusted(0, 0, -buttonSide(), 0);
}

QRectF PLPopUpButtonGridCell::withButton(const QRectF& rect) const
{
    return printing() ? rect : rect.adjusted(0, 0, buttonSide(), 0);
}

QRectF PLPopUpButtonGridCell::textRectForCellRect(const QRectF& cellRect) const
{
    return withoutButton(PLTextGridCell::textRectForCellRect(cellRect));
}

QRectF PLPopUpButtonGridCell::cellRectForTextRect(const QRectF& textRect) const
{
    return withButton(PLTextGridCell::cellRectForTextRect(textRect));
}

bool PLPopUpButtonGridCell::showsDownArrow() const
{
    return !isPastLastData() && focused() && isEnabled() && isEditable() && !printing();
}

void PLPopUpButtonGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context)
{
    PLTextGridCell::drawWithFrame(painter, frame, context);
    if (showsDownArrow() && !context.isPrinting())
        drawDownArrowInRect(painter, buttonRectForCellRect(frame));
}

// The edit

PLCellFieldEditor* PLPopUpButtonGridCell::editor() const
{
    return m_controlView ? m_controlView->currentFieldEditor() : nullptr;
}

bool PLPopUpButtonGridCell::isEditingNow() const
{
    return inEditing() && editor();
}

void PLPopUpButtonGridCell::editWithFrame(const QRectF& frame, PLGridCellControlView* view, bool popup)
{
    // Refused before anything is stored, so the view and frame of an earlier edit stay as they
    // were.
    if (!view || !isEditable())
        return;
    m_controlView = view;
    m_lastFrame = frame;
    setInEditing(true);
    editDidStart(popup);
    if (popup)
        schedulePopUp(kEditPopUpDelay);
}

void PLPopUpButtonGridCell::endEditing()
{
    // An opening still waiting would show a pop-up for an edit that is over.
    m_popUpTimer.stop();
    // The pop-up closes while the cell still counts as editing; the flag falls only afterwards.
    if (hasOpenPopUp())
        closeOpenPopUp();
    setInEditing(false);
}

void PLPopUpButtonGridCell::showEditor()
{
    // A view that already has an editor keeps it, so no second one is asked for.
    if (!isEditable() || !m_controlView || m_controlView->currentFieldEditor())
        return;
    m_controlView->showEditorForCell(this, m_lastFrame);
}

// The button

bool PLPopUpButtonGridCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    return trackMouseInView(point, cellRect, m_controlView);
}

bool PLPopUpButtonGridCell::trackMouseInView(const QPointF& point, const QRectF& cellRect, PLGridCellControlView* view)
{
    // The base's answer is not used: the result depends on the button alone.
    PLTextGridCell::trackMouse(point, cellRect);
    m_controlView = view;
    m_lastFrame = cellRect;
    return m_button.press(*this, view != nullptr, point, cellRect, textRectForCellRect(cellRect));
}

bool PLPopUpButtonGridCell::mouseReleasedInButton(const QPointF& point, QEvent* event)
{
    // The release goes to the button tracking first, so it is told even when there is no view.
    if (!m_button.release(*this, point) || !m_controlView)
        return false;
    if (isEditingNow()) {
        // In a running edit with the pop-up open the click is left untaken, which keeps a second
        // pop-up from opening.
        if (hasOpenPopUp())
            return false;
        popUp();
        return true;
    }
    m_controlView->editCurrentCellAndPopupWithEvent(event);
    return true;
}

// The pop-up

void PLPopUpButtonGridCell::schedulePopUp(int milliseconds)
{
    // Every keystroke asks; the first request stands, so the pop-up opens that long after typing began.
    if (!m_popUpTimer.isActive())
        m_popUpTimer.start(milliseconds);
}

// Leaves a waiting timer running; its handler tests for an open pop-up when it fires.
void PLPopUpButtonGridCell::popUp()
{
    didClickWithinButton();
}

void PLPopUpButtonGridCell::performClickWithFrame(const QRectF& frame, PLGridCellControlView* view)
{
    m_controlView = view;
    m_lastFrame = frame;
    popUp();
}

void PLPopUpButtonGridCell::takeFocusedCellFrame()
{
    if (!m_controlView)
        return;
    const QRectF focused = m_controlView->focusedCellRect();
    // A null rectangle means there is no focused cell to follow, so the earlier frame stays.
    if (!focused.isNull())
        m_lastFrame = focused;
}

void PLPopUpButtonGridCell::postPopUpNotification(const QString& name) const
{
    PLNotificationCenter::defaultCenter().post(name, m_controlView ? m_controlView->notificationSender() : nullptr);
}
