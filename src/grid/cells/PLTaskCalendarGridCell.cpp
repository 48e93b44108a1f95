/*
 * Extends the inherited calendar list by one automatic entry at the front, and passes the combo
 * settings on to each new copy.
 */
#include "grid/cells/PLTaskCalendarGridCell.h"

#include "foundation/PLCalendar.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

std::unique_ptr<PLTextGridCell> PLTaskCalendarGridCell::newCell() const
{
    auto cell = std::make_unique<PLTaskCalendarGridCell>();
    cell->copyComboSettingsFrom(*this);
    return cell;
}

QStringList PLTaskCalendarGridCell::calendarItems() const
{
    QStringList items = PLCalendarGridCell::calendarItems();
    const PLProject* project = document() ? document()->project() : nullptr;
    const PLCalendar* projectCalendar = project ? project->projectCalendar().get() : nullptr;
    // Added even without a document, project or project calendar, with an empty name then, so the
    // calendars behind it stay one place further on.
    items.prepend(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("TaskCalendarAutoFormat"))
                      .arg(projectCalendar ? projectCalendar->name() : QString()));
    return items;
}
