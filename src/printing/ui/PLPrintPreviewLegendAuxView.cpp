/*
 * Binds the inherited header and footer editor to the legend text area.
 */
#include "printing/ui/PLPrintPreviewLegendAuxView.h"

PLPrintPreviewLegendAuxView::PLPrintPreviewLegendAuxView(PLPrintPreviewPageController* controller, QWidget* parent)
    : PLPrintPreviewHeaderFooterView(controller, int(PLPrintTextArea::Legend), parent)
{ }
