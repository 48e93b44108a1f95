#pragma once

#include "controls/PLCalendarPopUp.h"
#include "controls/PLMiniCalendarModel.h"
#include "controls/ui/PLPopUpWindow.h"

class PLMiniCalendar;

/// The month calendar that drops down under a date cell while the cell is edited: one pop-up window shared by
/// the whole application (clicks and the cell's window are handled as `PLPopUpWindow` says). It takes these
/// keys from the cell's editor: up and down step the selected part of the cell's text and the calendar
/// follows, left and right move between the parts, Tab, Return and Enter take the selected day, Escape closes
/// without change. A press outside the calendar and outside the cell's text closes it without change. Opening
/// returns at once and the cell hears when the calendar closed.
class PLCalendarWindow : public PLPopUpWindow, public PLCalendarPopUp, public PLMiniCalendarDelegate
{
public:
    /// The shared window, made on first use.
    static PLCalendarWindow* sharedWindow();

    PLMiniCalendar* calendar() const { return m_calendar; }
    /// The day shown selected; PLNoDate for none.
    PLDateTime curDate() const { return m_curDate; }

    // PLCalendarPopUp
    PLCalendarPopUpClient* cell() const override { return m_cell; }
    bool isOpen() const override { return m_cell != nullptr; }
    void popUpForCell(PLCalendarPopUpClient* cell) override;
    void closePopup() override { finish(); }
    void cellWillBeDestroyed(PLCalendarPopUpClient* cell) override;

    /// Places the window below the cell's text line (above when there is no room, below again when that would
    /// reach past the top of the screen).
    void positionWithCell(PLCalendarPopUpClient* cell);
    /// Shows a day selected; for PLNoDate the cell's default date, unless that is none too.
    void selectDate(PLDateTime date);
    void moveUpSelection();
    void moveDownSelection();
    void nextDatePart();
    void prevDatePart();
    /// Takes the calendar's selected day.
    void validateSelection() { onDateSelected(); }
    /// Gives the calendar's day to the cell and closes.
    void onDateSelected();

    // PLMiniCalendarDelegate
    void miniCaledarCurDateDidChange(PLMiniCalendarModel*, PLDateTime) override { onDateSelected(); }

protected:
    // PLPopUpWindow
    bool servesCell() const override { return m_cell != nullptr; }
    bool isPressForCell(const QPointF& screenPoint) const override { return m_cell->isWantedScreenPoint(screenPoint); }
    bool takesKey(int key) const override;
    void takeKey(int key) override;
    void pressedOutside() override { finish(); }
    void controlWindowChanged() override { finish(); }

private:
    PLCalendarWindow();
    void finish();

    PLMiniCalendar* m_calendar = nullptr;
    PLCalendarPopUpClient* m_cell = nullptr;
    PLDateTime m_curDate = PLNoDate;
};
