#pragma once

#include "styles/PLColor.h"

/// The colour that results from laying `row` over `background` and then `given` over that, each with the
/// usual "source over" rule on its components. A layer is skipped when it is missing, equals the colour
/// below it or is fully transparent; `row` is also skipped when it equals the background.
PLColorPtr PLCompositeCellBackground(const PLColor* background, const PLColor* row, const PLColor* given);
