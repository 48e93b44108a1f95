#pragma once

#include "printing/ui/PLPrintPreviewHeaderFooterView.h"

/// The legend's text column: the header and footer editor on the legend text and the legend image.
class PLPrintPreviewLegendAuxView : public PLPrintPreviewHeaderFooterView
{
public:
    explicit PLPrintPreviewLegendAuxView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
};
