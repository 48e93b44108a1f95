/*
 * Offers the calendars of a document's project as a lookup list: the cell's value is a position in
 * that list and its text is the name found there. Setting another document moves the observer to
 * it and marks the list stale. The rebuild then waits until the base combo cell calls
 * updateItemsIfNeeded before it reads the items, or runs at once on a notification while the list
 * is open.
 */
#include "grid/cells/PLCalendarGridCell.h"

#include "foundation/PLCalendar.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

PLCalendarGridCell::PLCalendarGridCell()
    : m_calendars({ NumberOfCalendarsDidChange, CalendarsDidChange, DocumentDidFinishLoading }, [this] {
        // An open list shows the change at once; otherwise the list waits until it is read.
        if (popup())
            updateCalendars();
    })
{
    setUsesDataSource(false);
    setCompletes(true);
    setIsLookupCombo(true);
}

std::unique_ptr<PLTextGridCell> PLCalendarGridCell::newCell() const
{
    // The copied list serves until the first read: the new cell has its own observer, which starts
    // out stale.
    auto cell = std::make_unique<PLCalendarGridCell>();
    cell->copyComboSettingsFrom(*this);
    return cell;
}

void PLCalendarGridCell::setDocument(PLDocumentInterface* document)
{
    PLComboBoxGridCell::setDocument(document);
    m_calendars.setDocument(document);
}

QStringList PLCalendarGridCell::calendarNames(PLDocumentInterface* document)
{
    QStringList names;
    const PLProject* project = document ? document->project() : nullptr;
    if (!project)
        return names;
    const QString suffix
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectStandartCalendarSuffix"));
    // The project calendar is told by identity, so another calendar with the same name gets no
    // suffix.
    const PLCalendar* projectCalendar = project->projectCalendar().get();
    for (const auto& calendar : project->calendars()) {
        if (calendar)
            names.append(calendar.get() == projectCalendar ? calendar->name() + suffix : calendar->name());
    }
    return names;
}

QStringList PLCalendarGridCell::calendarItems() const
{
    return calendarNames(document());
}

void PLCalendarGridCell::updateCalendars()
{
    // Cleared before the items change, so that a call of updateItemsIfNeeded during the rebuild
    // does not start another one.
    m_calendars.setStale(false);
    const QStringList names = calendarItems();
    QVariantList items;
    items.reserve(names.size());
    for (const QString& name : names)
        items.append(name);
    removeAllItems();
    addItemsWithObjectValues(items);
    noteNumberOfItemsChanged();
}

void PLCalendarGridCell::updateItemsIfNeeded()
{
    if (m_calendars.isStale())
        updateCalendars();
}
