#pragma once

#include "controls/PLMiniCalendarModel.h"

#include <QWidget>

class QMenu;

/// The small month calendar of the date fields' popover: a painted control of 191 x 166 points whatever frame
/// it is given. A click on a day selects it and tells the delegate; the arrows, the today button and the year
/// menu (the shown year +- 5, opened from the title) change the shown month. It never takes the keyboard focus,
/// so that the field it serves keeps editing.
class PLMiniCalendar : public QWidget
{
public:
    explicit PLMiniCalendar(QWidget* parent = nullptr);
    ~PLMiniCalendar() override;

    PLMiniCalendarModel& model() { return m_model; }
    const PLMiniCalendarModel& model() const { return m_model; }

    void setDelegate(PLMiniCalendarDelegate* delegate) { m_model.setDelegate(delegate); }
    PLMiniCalendarDelegate* delegate() const { return m_model.delegate(); }
    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool drawBackground);
    /// Times are never shown: the setter is ignored.
    void setShowsTime(bool) { }
    bool showsTime() const { return false; }
    void setWeekStartDay(uint32_t day);
    void setFirstWeekStarts(PLFirstWeekRule rule);
    void setSelectedDay(PLDateTime date);
    PLDateTime selectedDay() const { return m_model.selectedDay(); }
    void setVisibleMonth(PLDateTime month);
    void previousMonth();
    void nextMonth();
    void gotoToday();
    void setYear(int64_t year);
    void sizeToFit() { resize(sizeHint()); }

    /// The year menu; built when the title is pressed.
    QMenu* yearMenu() const { return m_yearMenu; }
    /// Builds the year menu for the shown year (the shown year +- 5, the shown one checked).
    void buildYearMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PLMiniCalendarModel m_model;
    bool m_drawBackground = true;
    QMenu* m_yearMenu = nullptr;
};
