#pragma once

#include "controls/PLCalendarPopUp.h"
#include "controls/PLMiniCalendarModel.h"

#include <QPointer>
#include <QWidget>

class PLMiniCalendar;

/// The month calendar that drops down under a date cell while the cell is edited: one frameless tool window
/// shared by the whole application, shown without taking the keyboard from the cell's field editor. While it
/// is open an application event filter routes the keys it needs: up and down step the selected part of the
/// cell's text and the calendar follows, left and right move between the parts, Tab, Return and Enter take
/// the selected day, Escape closes without change. A press outside the calendar and outside the cell's text
/// closes it and is swallowed; moving or resizing the cell's window closes it. Nothing blocks: opening returns
/// at once and the cell hears when the calendar closed.
class PLCalendarWindow : public QWidget, public PLCalendarPopUp, public PLMiniCalendarDelegate
{
public:
    /// The shared window, made on first use.
    static PLCalendarWindow* sharedWindow();

    ~PLCalendarWindow() override;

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PLCalendarWindow();
    void finish();
    bool filterMouse(QWidget* target, QEvent* event);
    bool filterKey(QEvent* event);

    PLMiniCalendar* m_calendar = nullptr;
    PLCalendarPopUpClient* m_cell = nullptr;
    PLDateTime m_curDate = PLNoDate;
    QPointer<QWidget> m_controlWindow;
    QPointer<QWidget> m_controlWidget;
    bool m_filterInstalled = false;
    bool m_passMouseUntilRelease = false;
    bool m_finishing = false;
};
