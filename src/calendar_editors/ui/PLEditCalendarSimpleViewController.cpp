/*
 * Ties the weekday pattern editor to the calendar shown in the pane. initControls hands the editor
 * the calendar and a callback for its weekdays; after a change the editor calls
 * calendarPatternsDidChange, which refreshes what the calendar derives from its patterns. Choosing
 * another base in the popup changes the calendar first and then has the editor set up its matrix
 * again.
 */
#include "calendar_editors/ui/PLEditCalendarSimpleViewController.h"

#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"

#include <QComboBox>
#include <QVBoxLayout>

PLEditCalendarSimpleViewController::PLEditCalendarSimpleViewController(
    PLCalendarEditParentDelegate* parentController, QWidget* parent)
    : PLEditCalendarBaseViewController(parentController, parent)
{
    m_editor = new PLWeekdayPatternsEditor(contentArea());
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setAfterChange([this] { calendarPatternsDidChange(); });
    // QComboBox::activated fires only on a user's choice, so setting the popup's index in code
    // doesn't move the calendar to another base.
    connect(pbBaseCalendar(), &QComboBox::activated, this, [this](int) { onBaseCalendarChanged(); });
}

void PLEditCalendarSimpleViewController::initControls()
{
    PLEditCalendarBaseViewController::initControls();
    // setPatterns rebuilds the weekday row, marks it and shows the selected weekdays.
    m_editor->setPatterns(curCalendar().get(), [this] { return weekDays(); });
}

void PLEditCalendarSimpleViewController::updateProps()
{
    PLEditCalendarBaseViewController::updateProps();
    m_editor->updateProps();
}

bool PLEditCalendarSimpleViewController::validateWorkingTimes()
{
    // Empty controls before any calendar is shown hold nothing to refuse.
    if (!curCalendar())
        return true;
    return m_editor->validateWorkingTimes();
}

void PLEditCalendarSimpleViewController::calendarPatternsDidChange()
{
    const std::shared_ptr<PLCalendar>& calendar = curCalendar();
    if (!calendar)
        return;
    // A derived calendar without a base matches neither branch and stays as it is.
    if (calendar->isBaseCalendar())
        calendar->updateSummaries();
    else if (calendar->baseCalendar())
        calendar->mergeCalendar(*calendar->baseCalendar());
}

void PLEditCalendarSimpleViewController::onBaseCalendarChanged()
{
    const std::shared_ptr<PLCalendar>& calendar = curCalendar();
    if (!calendar || calendar->isBaseCalendar() || !calendar->project())
        return;
    const int64_t uid = pbBaseCalendar()->currentData().toLongLong();
    std::shared_ptr<PLCalendar> chosen;
    // The loop runs to the end, so the last of several calendars sharing a UID would win.
    for (const std::shared_ptr<PLCalendar>& candidate : calendar->project()->calendars()) {
        if (candidate && candidate->UID() == uid)
            chosen = candidate;
    }
    // Picking the present base again ends here, which keeps the weekday selection; the last test
    // stops a calendar from becoming its own base.
    if (!chosen || chosen == calendar->baseCalendar() || chosen == calendar)
        return;
    calendar->setBaseCalendar(chosen);
    m_editor->weekdaysMatrix()->deselectAllCells();
    m_editor->setupWeekdaysMatrix();
    m_editor->updateProps();
}

void PLEditCalendarSimpleViewController::showEvent(QShowEvent* event)
{
    PLEditCalendarBaseViewController::showEvent(event);
    // Runs on each show, so an earlier selection isn't relied on. updateProps comes last because
    // it must find the first cell already selected.
    m_editor->weekdaysMatrix()->setFocus();
    m_editor->weekdaysMatrix()->selectCell(0, 0);
    m_editor->updateProps();
}
