#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

// The font manager: fonts by family, traits, weight and size, as the styles ask for them. Sizes are
// logical pixels (what the styles call points): a 7-point font draws 7 pixels tall on every screen.
// Weights are the font manager's scale of 0 to 15 (5 regular, 9 bold).

/// Font traits as the archives and the font manager number them.
enum PLFontTraitMask : uint32_t {
    PLItalicFontMask = 0x1,
    PLBoldFontMask = 0x2,
    PLUnboldFontMask = 0x4,
    PLNarrowFontMask = 0x10,
    PLExpandedFontMask = 0x20,
    PLCondensedFontMask = 0x40,
    PLSmallCapsFontMask = 0x80,
    PLFixedPitchFontMask = 0x400,
    PLUnitalicFontMask = 0x1000000,
};

/// The Qt weight of a weight of the font manager's scale (clamped to 0 to 15).
QFont::Weight qtFontWeight(int fontManagerWeight);

/// The size of the font in logical pixels.
double fontSize(const QFont& font);
/// Sets the size in logical pixels (fractions are kept).
void setFontSize(QFont& font, double size);

/// True when a font of the family is installed (Qt itself would silently substitute another one).
bool isFontFamilyInstalled(const QString& family);

/// The font of the family with the traits, weight and size; none when no font of that family is
/// installed. The bold trait wins over the weight.
std::optional<QFont> fontWithFamily(const QString& family, uint32_t traits, int weight, double size);
/// The installed font of a PostScript name ("DejaVuSans-BoldOblique") at the size; none when no installed
/// family matches the name's family part.
std::optional<QFont> fontWithName(const QString& name, double size);
/// The PostScript-style name of the font: its family without blanks, then "-" and its style when it has one.
QString fontName(const QFont& font);

/// The stable full name of a typeface, the same in the font picker, the styles and the archives: the
/// family and the style without blanks, joined by "-" ("DejaVuSans-BoldOblique").
QString fullFaceName(const QString& family, const QString& style);
/// The full name of the typeface the font uses.
QString fullFaceNameOfFont(const QFont& font);
/// The font moved to the typeface of a full name (a style of its own family or of another), size kept;
/// none when no installed typeface has that name.
std::optional<QFont> convertFontToFace(const QFont& font, const QString& fullName);

/// The font moved to another family with its size and traits; none when that family is not installed.
std::optional<QFont> convertFontToFamily(const QFont& font, const QString& family);
/// The font at another size.
QFont convertFontToSize(const QFont& font, double size);
/// The font with the trait (bold or italic); the font unchanged for other traits.
QFont convertFontToHaveTrait(const QFont& font, uint32_t trait);
/// The font without the trait (bold, italic or condensed).
QFont convertFontToNotHaveTrait(const QFont& font, uint32_t trait);
/// The traits the font has.
uint32_t fontTraits(const QFont& font);

/// The user-interface font at the size.
QFont systemFontOfSize(double size);
QFont boldSystemFontOfSize(double size);

/// Metrics of a font in logical pixels, measured as drawing measures them (the descender is negative,
/// as the typographic convention has it).
struct PLFontMetrics
{
    double ascender = 0;
    double descender = 0;
    /// Height of one line without leading: ascender - descender.
    double height() const { return ascender - descender; }
};
PLFontMetrics fontMetrics(const QFont& font);
