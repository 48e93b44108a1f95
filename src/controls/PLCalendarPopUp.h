#pragma once

#include "foundation/PLDateTime.h"

#include <QPointF>
#include <QRectF>

class QObject;

/// What the pop-up calendar window needs from the date cell it serves.
class PLCalendarPopUpClient
{
public:
    virtual ~PLCalendarPopUpClient() = default;
    /// The date the calendar opens on, and the one it takes when the cell has none.
    virtual PLDateTime currentDate() const = 0;
    virtual PLDateTime defaultDate() const = 0;
    /// The arrow keys while the calendar is open: step the selected part of the text, or move to another part.
    virtual void incDatePart() = 0;
    virtual void decDatePart() = 0;
    virtual void selectPriorDatePart() = 0;
    virtual void selectNextDatePart() = 0;
    /// A day was taken (PLNoDate for none): the cell's value becomes it.
    virtual void takeCalendarDay(PLDateTime day) = 0;
    /// The calendar closed and gives the editor back.
    virtual void showEditor() = 0;
    /// The calendar has closed (last message of an opening).
    virtual void calendarPopUpDidClose() = 0;

    /// The view that shows the cell (a widget), whose window the calendar follows.
    virtual QObject* controlViewObject() const = 0;
    /// The cell's first text line in screen coordinates (y down): the calendar drops below it.
    virtual QRectF textLineOnScreen() const = 0;
    /// Whether a press at a screen point goes to the cell's text (and keeps the calendar open).
    virtual bool isWantedScreenPoint(const QPointF& point) const = 0;
};

/// The shared pop-up calendar as a date cell sees it. It never blocks: opening returns at once.
class PLCalendarPopUp
{
public:
    virtual ~PLCalendarPopUp() = default;
    virtual PLCalendarPopUpClient* cell() const = 0;
    virtual bool isOpen() const = 0;
    /// Opens the calendar for the cell (one open for another cell closes first).
    virtual void popUpForCell(PLCalendarPopUpClient* cell) = 0;
    /// Closes without giving the editor back.
    virtual void closePopup() = 0;
    /// Forgets a cell that goes away while the calendar is open for it.
    virtual void cellWillBeDestroyed(PLCalendarPopUpClient* cell) = 0;
};
