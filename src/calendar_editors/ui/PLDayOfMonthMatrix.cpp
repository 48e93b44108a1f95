/*
 * Fixes 42 cells: 31 days starting in the last column need 37, more than five rows hold.
 */
#include "calendar_editors/ui/PLDayOfMonthMatrix.h"

PLDayOfMonthMatrix::PLDayOfMonthMatrix(QWidget* parent)
    : PLDayMatrix(6, 7, parent)
{
    setIntercellSpacing(QSizeF(-1, -1));
}
