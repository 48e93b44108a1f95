#pragma once

#include "foundation/PLShadow.h"
#include "styles/PLColor.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextOption>
#include <QVariantMap>

#include <optional>

/// The attributes with which a style draws a text: the character format (font, foreground colour and,
/// under PLShadowTextProperty, the shadow) and the paragraph (alignment, line breaking).
struct PLTextAttributes
{
    QTextCharFormat character;
    QTextOption paragraph;

    bool hasFont() const { return character.hasProperty(QTextFormat::FontFamilies); }
    QFont font() const { return character.font(); }
    void setFont(const QFont& font) { character.setFont(font, QTextCharFormat::FontPropertiesAll); }

    bool hasForegroundColor() const { return character.hasProperty(QTextFormat::ForegroundBrush); }
    QColor foregroundColor() const { return character.foreground().color(); }
    /// Sets the colour; an invalid colour removes the attribute.
    void setForegroundColor(const QColor& color);

    std::optional<PLShadow> shadow() const;
    /// Sets the shadow; none removes the attribute.
    void setShadow(const std::optional<PLShadow>& shadow);

    bool operator==(const PLTextAttributes& other) const
    {
        return character == other.character && paragraph.alignment() == other.paragraph.alignment()
            && paragraph.wrapMode() == other.paragraph.wrapMode();
    }
};

/// A paragraph as the style parts lay out their texts: on one line, clipped, with the alignment.
QTextOption clippingParagraph(Qt::Alignment alignment);

// Attribute dictionaries of older archives (keys NSFont, NSColor, NSShadow, NSParagraphStyle).

/// The font under NSFont; none when absent.
std::optional<QFont> archivedAttributeFont(const QVariantMap& attributes);
/// The colour under NSColor wrapped as PLColor; the system's control-text colour reads as black and its
/// disabled-control-text colour as grey. Null when absent.
PLColorPtr archivedAttributeColor(const QVariantMap& attributes);
/// The shadow under NSShadow; none when absent or the null object.
std::optional<PLShadow> archivedAttributeShadow(const QVariantMap& attributes);
