#pragma once

#include "foundation/PLMenuDescription.h"

#include <cstdint>
#include <memory>

/// The choices offered after an assignment change of the kind (1 to 10): a section title and items
/// tagged 1, 2 (and 3) whose action is the given one. Null for kind 0, empty for 5 and unknown kinds.
std::shared_ptr<PLMenuDescription> schedulingOptionsMenu(int32_t kind, const PLMenuAction& action);
