#pragma once

#include "controls/PLPartwiseDateFormatter.h"

/// The part-wise formatter of the date entry field's cell (`PLDatePickerCell2`): the same typing model, parts
/// and lenient editing pattern as PLPartwiseDateFormatter. It is a class of its own so that the two date cells
/// can differ later without touching each other.
class PLDateFormatter2 : public PLPartwiseDateFormatter
{
public:
    PLDateFormatter2() = default;
};
