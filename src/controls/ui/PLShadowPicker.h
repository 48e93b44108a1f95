#pragma once

#include "controls/ui/PLShadowPickerCell.h"
#include "styles/PLTextAttributes.h"

/// The shadow picker of the format pages and style editors.
class PLShadowPicker : public PLShadowPickerCell
{
public:
    using PLShadowPickerCell::PLShadowPickerCell;

    /// A copy of the attributes whose shadow is the current shadow (removed when none).
    PLTextAttributes convertAttributes(const PLTextAttributes& attributes) const
    {
        PLTextAttributes converted = attributes;
        converted.setShadow(currentShadow());
        return converted;
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        if (dismissFirstResponder()) {
            clearFocus();
            return;
        }
        PLShadowPickerCell::focusInEvent(event);
    }
};
