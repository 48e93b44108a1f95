#pragma once

#include <QString>

// Page measures as the preview's options show them, in the process's length unit (PLPrintInfo::lengthUnit:
// one centimetre or one inch in points). Every rounding is to the nearest whole number, halves away from zero.

/// A margin in tenths of the unit: centimetres or inches to one decimal.
double printMarginForDisplay(double points, double unit);
/// A typed margin in whole points.
double printMarginFromDisplay(double value, double unit);
/// A paper side in whole millimetres, or in inches (not rounded) when the unit is the inch.
double printPaperSizeForDisplay(double points, double unit);
/// A typed paper side in whole points.
double printPaperSizeFromDisplay(double value, double unit);
/// "mm" or "in".
QString printPaperSizeUnitLabel(double unit);
/// Whether the unit is the inch.
bool printUnitIsInch(double unit);
