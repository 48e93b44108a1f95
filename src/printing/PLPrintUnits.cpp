/*
 * Converts page measures between points and the values the user reads and types: the display
 * functions divide by the length unit, and their counterparts multiply by it.
 */
#include "printing/PLPrintUnits.h"

#include "printing/PLPrintInfo.h"

#include <cmath>

bool printUnitIsInch(double unit)
{
    return unit == PLPrintInfo::InchLengthUnit;
}

double printMarginForDisplay(double points, double unit)
{
    return std::round(points / unit * 10.0) / 10.0;
}

double printMarginFromDisplay(double value, double unit)
{
    return std::round(value * unit);
}

double printPaperSizeForDisplay(double points, double unit)
{
    if (printUnitIsInch(unit))
        return points / PLPrintInfo::InchLengthUnit;
    // Dividing gives centimetres and the factor 10 gives millimetres, so 21 units of paper show as
    // 210.
    return std::round(points / unit * 10.0);
}

double printPaperSizeFromDisplay(double value, double unit)
{
    if (printUnitIsInch(unit))
        return std::round(value * PLPrintInfo::InchLengthUnit);
    return std::round(value / 10.0 * unit);
}

QString printPaperSizeUnitLabel(double unit)
{
    return printUnitIsInch(unit) ? QStringLiteral("in") : QStringLiteral("mm");
}
