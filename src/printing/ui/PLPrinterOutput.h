#pragma once

#include <QString>

class PLPrintView;
class QPrinter;

/// Prints the shown view through a printer: the settings' printer (for a real printer), paper,
/// orientation and no margins in full-page mode, the pages of the printer's page range (all pages without
/// one), drawn in points by a fresh view made for printing. Answers false with a message when the layout
/// failed or the printer cannot be drawn on.
bool printOnPrinter(const PLPrintView& shown, QPrinter& printer, QString* errorMessage);
