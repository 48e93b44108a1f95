#pragma once

#include "grid/cells/PLFixedListGridCell.h"

/// The work contour of an assignment: flat to turtle (0 to 7). The custom contour (8) has no item and shows nothing.
class PLWorkContourGridCell : public PLFixedListGridCell
{
public:
    PLWorkContourGridCell()
        : PLFixedListGridCell(QStringLiteral("LocalizableStrings"),
            {
                QStringLiteral("WorkContourFlat"),
                QStringLiteral("WorkContourBackLoaded"),
                QStringLiteral("WorkContourFrontLoaded"),
                QStringLiteral("WorkContourDoublePeak"),
                QStringLiteral("WorkContourEarlyPeak"),
                QStringLiteral("WorkContourLatePeak"),
                QStringLiteral("WorkContourBell"),
                QStringLiteral("WorkContourTurtle"),
            })
    { }
    QString className() const override { return QStringLiteral("PLWorkContourGridCell"); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return newCellOfClass<PLWorkContourGridCell>(); }
};
