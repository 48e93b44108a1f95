#pragma once

#include "styles/PLColor.h"

#include <QString>

#include <vector>

/// The named tag colours of the system colour picker. Linux has no system tag colours, so they are fixed
/// here; brown and green are the resource tint defaults, so a stored default tint is found by name.
namespace PLSystemTagColors {

struct TagColor
{
    /// The key of its name in "LocalizableStrings" ("PLTagBlue" …).
    QString nameKey;
    PLColorPtr color;
};

/// Blue, brown, gray, green, orange, pink, purple, red, teal and yellow, in this order.
const std::vector<TagColor>& tagColors();
/// The name key of a colour: "None" for the clear colour (or none), the tag's key, else "Other...".
QString nameKeyForColor(const PLColorPtr& color);

} // namespace PLSystemTagColors
