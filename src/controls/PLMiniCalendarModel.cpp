/*
 * Keeps the shown month and the selected date of a small month calendar, computes its layout and
 * turns mouse events into changes of both. The grid is derived from m_firstDate, the first of the
 * shown month at 00:00, so showing another month means replacing that one value. A press sets
 * m_tracking, and the release reads it to decide between a button's action and a day selection.
 * The action and the delegate are told after the state has changed, so they can read the new
 * values.
 */
#include "controls/PLMiniCalendarModel.h"

#include "foundation/PLLocaleDictionary.h"

#include <cmath>

// The header height is rounded up to whole points: the default 13.0 gives 18, which puts the
// body's top at 26 + 18 = 44. gotoToday() finds no delegate yet, so construction sends no message.
PLMiniCalendarModel::PLMiniCalendarModel(double weekdayTextHeight)
    : m_headerHeight(std::ceil(weekdayTextHeight + 5.0))
{
    const auto dictionary = sharedLocaleDictionary();
    m_weekStartDay = dictionary->weekStartDay() % 7;
    m_firstWeekStart = dictionary->firstWeekStart();
    gotoToday();
}

PLDateTime PLMiniCalendarModel::today() const
{
    return isNoDate(m_today) ? todayDateTime() : startOfDay(m_today);
}

// The minute of the day (14:30 is 870) is stored apart from the date, so that select() can add it
// to a day clicked later. Without a date the stored minute stays, and gotoToday() sends its
// delegate message; with a date nothing is sent.
void PLMiniCalendarModel::setSelectedDay(PLDateTime date)
{
    m_selectedDate = date;
    if (isNoDate(date)) {
        gotoToday();
        return;
    }
    m_minutes = minuteOfDay(date);
    m_firstDate = startOfMonth(startOfDay(date));
}

void PLMiniCalendarModel::setVisibleMonth(PLDateTime month)
{
    m_firstDate = startOfMonth(startOfDay(isNoDate(month) ? currentDateTime() : month));
}

void PLMiniCalendarModel::previousMonth()
{
    m_firstDate = addCalendarUnits(PLCalendarStepMonths, -1, m_firstDate);
    if (m_delegate)
        m_delegate->miniCaledarDidChangeYear(this, currentYear(), currentMonth());
}

void PLMiniCalendarModel::nextMonth()
{
    m_firstDate = addCalendarUnits(PLCalendarStepMonths, 1, m_firstDate);
    if (m_delegate)
        m_delegate->miniCaledarDidChangeYear(this, currentYear(), currentMonth());
}

void PLMiniCalendarModel::gotoToday()
{
    m_firstDate = startOfMonth(today());
    if (m_delegate)
        m_delegate->miniCaledarDidGoToToday(this, today());
}

void PLMiniCalendarModel::setYear(int64_t year)
{
    // currentMonth() is read from the old m_firstDate before the assignment, so the month survives
    // the change of year.
    m_firstDate = dateTimeFromYearMonthDay(year, currentMonth(), 1);
    if (m_delegate)
        m_delegate->miniCaledarDidChangeYear(this, currentYear(), currentMonth());
}

QRectF PLMiniCalendarModel::monthAndYearRect() const
{
    return { 5, 5, (kWidth - 10) - 53, 21 };
}

QRectF PLMiniCalendarModel::weekRect() const
{
    return { 5 - 2, 5 + 21, 27, m_headerHeight };
}

QRectF PLMiniCalendarModel::headerRect() const
{
    const double w = kWidth - 10;
    return { 5 + 23, 5 + 21, w - (5 + 25) + 2, m_headerHeight };
}

QRectF PLMiniCalendarModel::bodyRect() const
{
    const QRectF header = headerRect();
    return { header.x(), header.bottom(), header.width(), kRows * kRowHeight };
}

QRectF PLMiniCalendarModel::dayCellRect(int row, int column) const
{
    const QRectF body = bodyRect();
    return { body.x() - 1 + column * kColumnWidth, body.y() + 2 + row * kRowHeight, kColumnWidth, 17 };
}

int64_t PLMiniCalendarModel::weekNumberOfRow(int row) const
{
    return weekOfYearForFirstWeekday(firstCellDay() + row * 7 * PLMinutesPerDay, m_weekStartDay, m_firstWeekStart);
}

QRectF PLMiniCalendarModel::weekNumberRect(int row) const
{
    return { weekRect().x(), bodyRect().y() + 2 + row * kRowHeight, 27, 17 };
}

bool PLMiniCalendarModel::isInShownMonth(PLDateTime day) const
{
    return startOfMonth(startOfDay(day)) == m_firstDate;
}

PLDateTime PLMiniCalendarModel::dayAtPoint(const QPointF& point) const
{
    const QRectF body = bodyRect();
    if (!body.contains(point))
        return PLNoDate;
    // Flooring first makes each border a strip one point wide. A point 50 right of and 45 below
    // the body's corner has remainders 6 and 5, so it hits column 2, row 2, which is 16 days after
    // the first cell.
    const int64_t dy = int64_t(std::floor(point.y() - body.y()));
    const int64_t dx = int64_t(std::floor(point.x() - body.x()));
    // The cells' borders hit nothing.
    if (dy % int64_t(kRowHeight) == 0 || dx % int64_t(kColumnWidth) == 0)
        return PLNoDate;
    const int64_t row = dy / int64_t(kRowHeight);
    const int64_t column = dx / int64_t(kColumnWidth);
    if (row >= kRows || column >= 7)
        return PLNoDate;
    return dayOfCell(int(row), int(column));
}

PLMiniCalendarModel::Hit PLMiniCalendarModel::hitTest(const QPointF& point) const
{
    // QRectF::contains counts the edges in, and neighbouring buttons share x = 154 and x = 170;
    // this order gives a shared edge to the left button.
    if (previousButtonRect().contains(point))
        return Hit::PreviousMonth;
    if (todayButtonRect().contains(point))
        return Hit::Today;
    if (nextButtonRect().contains(point))
        return Hit::NextMonth;
    if (monthAndYearRect().contains(point))
        return Hit::YearMenu;
    return bodyRect().contains(point) ? Hit::Day : Hit::None;
}

void PLMiniCalendarModel::select(PLDateTime day)
{
    m_selectedDate = startOfDay(day) + m_minutes;
}

PLMiniCalendarModel::Hit PLMiniCalendarModel::mousePressed(const QPointF& point)
{
    m_tracking = Hit::None;
    if (!m_enabled)
        return Hit::None;
    const Hit hit = hitTest(point);
    m_lastPoint = point;
    switch (hit) {
    case Hit::YearMenu:
        return hit;
    case Hit::PreviousMonth:
    case Hit::Today:
    case Hit::NextMonth:
        m_tracking = hit;
        return hit;
    case Hit::Day:
    case Hit::None:
        break;
    }
    // The old selection must be saved before the preview replaces it, because a release off the
    // days restores it. Tracking starts for Hit::None too, so a press beside the grid can still
    // end on a day.
    m_oldDate = m_selectedDate;
    const PLDateTime day = dayAtPoint(point);
    if (!isNoDate(day) && isInShownMonth(day))
        select(day);
    m_tracking = Hit::Day;
    return hit;
}

void PLMiniCalendarModel::mouseMoved(const QPointF& point)
{
    if (m_tracking != Hit::None)
        m_lastPoint = point;
}

void PLMiniCalendarModel::mouseReleased(const QPointF& point)
{
    const Hit tracking = m_tracking;
    // Cleared before any callback runs, so a handler that asks isTracking() gets false.
    m_tracking = Hit::None;
    if (tracking == Hit::None)
        return;
    m_lastPoint = point;
    if (tracking != Hit::Day) {
        // A button acts when the release stays on it.
        if (hitTest(point) != tracking)
            return;
        if (tracking == Hit::PreviousMonth)
            previousMonth();
        else if (tracking == Hit::NextMonth)
            nextMonth();
        else
            gotoToday();
        return;
    }
    const PLDateTime day = dayAtPoint(point);
    if (isNoDate(day)) {
        m_selectedDate = m_oldDate;
        return;
    }
    select(day);
    if (!isInShownMonth(day))
        m_firstDate = startOfMonth(startOfDay(day));
    if (m_action)
        m_action();
    if (m_delegate)
        m_delegate->miniCaledarCurDateDidChange(this, m_selectedDate);
}
