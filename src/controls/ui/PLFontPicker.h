#pragma once

#include "controls/ui/PLFontPickerCell.h"
#include "styles/PLTextAttributes.h"

/// The font picker of the format pages and style editors.
class PLFontPicker : public PLFontPickerCell
{
public:
    using PLFontPickerCell::PLFontPickerCell;

    /// A copy of the attributes with the current font (unchanged when the picker stands for several).
    PLTextAttributes convertAttributes(const PLTextAttributes& attributes) const
    {
        PLTextAttributes converted = attributes;
        if (currentFont())
            converted.setFont(*currentFont());
        return converted;
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        if (dismissFirstResponder()) {
            clearFocus();
            return;
        }
        PLFontPickerCell::focusInEvent(event);
    }
};
