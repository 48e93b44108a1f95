#pragma once

#include "grid/cells/PLCellListObserver.h"
#include "grid/cells/PLComboBoxGridCell.h"

/// A calendar of the project, picked by its position in the project's calendar list (for a resource, the
/// position of its base calendar). The project calendar carries a suffix. The list follows the calendars of
/// the cell's document.
class PLCalendarGridCell : public PLComboBoxGridCell
{
public:
    PLCalendarGridCell();
    QString className() const override { return QStringLiteral("PLCalendarGridCell"); }

    void setDocument(PLDocumentInterface* document) override;
    /// Builds the list again now.
    void updateCalendars();
    /// The names of the project's calendars in list order, the project calendar with its suffix.
    static QStringList calendarNames(PLDocumentInterface* document);

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override;
    void updateItemsIfNeeded() override;
    /// The items of the list.
    virtual QStringList calendarItems() const;

private:
    PLCellListObserver m_calendars;
};
