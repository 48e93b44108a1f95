#pragma once

#include "controls/ui/PLSystemColorPickerCell.h"

/// The tag colour pop-up button of the preferences' resource tints.
class PLSystemColorPicker : public PLSystemColorPickerCell
{
public:
    using PLSystemColorPickerCell::PLSystemColorPickerCell;

    PLColorPtr color() const { return currentColor(); }
};
