#pragma once

#include "foundation/PLDateTime.h"

#include <QPointF>
#include <QRectF>

#include <functional>

class PLMiniCalendarModel;

/// What a mini calendar tells the control that shows it.
class PLMiniCalendarDelegate
{
public:
    virtual ~PLMiniCalendarDelegate() = default;
    /// The shown month changed through the arrows or the year menu.
    virtual void miniCaledarDidChangeYear(PLMiniCalendarModel*, int64_t /*year*/, int64_t /*month*/) { }
    /// The today button was used, or no date was selected (today at 00:00).
    virtual void miniCaledarDidGoToToday(PLMiniCalendarModel*, PLDateTime /*today*/) { }
    /// The user released the mouse on a day: the day plus the kept minute of the day.
    virtual void miniCaledarCurDateDidChange(PLMiniCalendarModel*, PLDateTime /*date*/) { }
};

/// The state, layout and mouse handling of the mini calendar, without a widget: a month title with a year
/// menu, previous / today / next buttons, a week-number column, a header of very short weekday names and six
/// rows of seven days, in a control of 191 x 166 points (y down).
class PLMiniCalendarModel
{
public:
    static constexpr double kWidth = 191.0;
    static constexpr double kHeight = 166.0;
    static constexpr double kColumnWidth = 22.0;
    static constexpr double kRowHeight = 20.0;
    static constexpr int kRows = 6;

    /// What a press landed on.
    enum class Hit { None, YearMenu, PreviousMonth, Today, NextMonth, Day };

    /// `weekdayTextHeight`: the natural height of a weekday header text, which sets the header's height.
    explicit PLMiniCalendarModel(double weekdayTextHeight = 13.0);

    PLMiniCalendarDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLMiniCalendarDelegate* delegate) { m_delegate = delegate; }
    /// Sent with the delegate's day message when a day is clicked (the control's action).
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    /// Today's date (00:00); tests fix it, otherwise the clock's.
    PLDateTime today() const;
    void setToday(PLDateTime today) { m_today = today; }

    uint32_t weekStartDay() const { return m_weekStartDay; }
    void setWeekStartDay(uint32_t day) { m_weekStartDay = day % 7; }
    PLFirstWeekRule firstWeekStarts() const { return m_firstWeekStart; }
    void setFirstWeekStarts(PLFirstWeekRule rule) { m_firstWeekStart = rule; }

    /// The selected date with its time; PLNoDate when none.
    PLDateTime selectedDay() const { return m_selectedDate; }
    /// Selects a day and shows its month, keeping its minute of the day; PLNoDate shows today's month.
    void setSelectedDay(PLDateTime date);
    /// The first of the shown month, 00:00.
    PLDateTime visibleMonth() const { return m_firstDate; }
    void setVisibleMonth(PLDateTime month);
    int64_t currentYear() const { return yearOfDateTime(m_firstDate); }
    int64_t currentMonth() const { return monthOfDateTime(m_firstDate); }
    int64_t keptMinutes() const { return m_minutes; }

    void previousMonth();
    void nextMonth();
    void gotoToday();
    /// The shown month in another year (from the year menu).
    void setYear(int64_t year);

    // Layout.
    QRectF bounds() const { return { 0, 0, kWidth, kHeight }; }
    QRectF monthAndYearRect() const;
    QRectF weekRect() const;
    QRectF headerRect() const;
    QRectF bodyRect() const;
    static QRectF previousButtonRect() { return { 138, 5, 16, 16 }; }
    static QRectF todayButtonRect() { return { 154, 5, 16, 16 }; }
    static QRectF nextButtonRect() { return { 170, 5, 16, 16 }; }
    /// The weekday (0 Sunday) of header column i.
    int weekdayOfColumn(int column) const { return int((column + m_weekStartDay) % 7); }

    /// The day in the first cell (top left): the start of the week that holds the first of the month.
    PLDateTime firstCellDay() const { return startOfWeek(m_firstDate, m_weekStartDay); }
    PLDateTime dayOfCell(int row, int column) const { return firstCellDay() + (row * 7 + column) * PLMinutesPerDay; }
    QRectF dayCellRect(int row, int column) const;
    int64_t weekNumberOfRow(int row) const;
    QRectF weekNumberRect(int row) const;
    bool isInShownMonth(PLDateTime day) const;
    /// The day under a point; PLNoDate outside the grid and on the cells' borders.
    PLDateTime dayAtPoint(const QPointF& point) const;
    Hit hitTest(const QPointF& point) const;

    // The mouse. A press on a day of the shown month previews it; the release on a day selects it and tells the
    // delegate; a release off the days brings back the selection from before the press and sends nothing.
    /// Answers what the press landed on; the caller opens the year menu for Hit::YearMenu.
    Hit mousePressed(const QPointF& point);
    void mouseMoved(const QPointF& point);
    void mouseReleased(const QPointF& point);
    bool isTracking() const { return m_tracking != Hit::None; }

private:
    void select(PLDateTime day);

    PLMiniCalendarDelegate* m_delegate = nullptr;
    std::function<void()> m_action;
    bool m_enabled = true;
    PLDateTime m_today = PLNoDate;
    PLDateTime m_selectedDate = PLNoDate;
    PLDateTime m_oldDate = PLNoDate;
    PLDateTime m_firstDate = 0;
    int64_t m_minutes = 0;
    uint32_t m_weekStartDay = 0;
    PLFirstWeekRule m_firstWeekStart = PLFirstWeekRule::ContainsJanuaryFirst;
    double m_headerHeight;
    Hit m_tracking = Hit::None;
    QPointF m_lastPoint;
};
