/*
 * Keeps a fixed table of ten named colours and turns a colour back into its name key by searching
 * that table.
 */
#include "controls/PLSystemTagColors.h"

#include "document/PLStandardDefaults.h"

namespace PLSystemTagColors {

namespace {

PLColorPtr tagRgb(int red, int green, int blue)
{
    // Dividing by 255.0 keeps the fraction that integer division would drop: 122 becomes about
    // 0.478 and 255 becomes 1.0.
    return PLColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

} // namespace

const std::vector<TagColor>& tagColors()
{
    // Built on the first call and shared by later ones, so callers hold a reference to one table.
    static const std::vector<TagColor> colors = {
        { QStringLiteral("PLTagBlue"), tagRgb(0, 122, 255) },
        { QStringLiteral("PLTagBrown"), PLColor::colorWithColor(PLResourceTintColors::systemBrownColor()) },
        { QStringLiteral("PLTagGray"), tagRgb(142, 142, 147) },
        { QStringLiteral("PLTagGreen"), PLColor::colorWithColor(PLResourceTintColors::systemGreenColor()) },
        { QStringLiteral("PLTagOrange"), tagRgb(255, 149, 0) },
        { QStringLiteral("PLTagPink"), tagRgb(255, 45, 85) },
        { QStringLiteral("PLTagPurple"), tagRgb(175, 82, 222) },
        { QStringLiteral("PLTagRed"), tagRgb(255, 59, 48) },
        { QStringLiteral("PLTagTeal"), tagRgb(48, 176, 199) },
        { QStringLiteral("PLTagYellow"), tagRgb(255, 204, 0) },
    };
    return colors;
}

QString nameKeyForColor(const PLColorPtr& color)
{
    // The null test has to come first, because the comparison dereferences the pointer.
    if (color == nullptr || *color == *PLColor::clearColor())
        return QStringLiteral("None");
    for (const TagColor& tag : tagColors()) {
        // Compares colour values, not pointers, so an equal colour created elsewhere still finds
        // its tag.
        if (*tag.color == *color)
            return tag.nameKey;
    }
    return QStringLiteral("Other...");
}

} // namespace PLSystemTagColors
