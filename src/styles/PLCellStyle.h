#pragma once

#include "foundation/PLShadow.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "styles/PLSharedValues.h"
#include "styles/PLStylePart.h"
#include "styles/PLTextAttributes.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class PLCellStyle;

using PLCellStylePtr = std::shared_ptr<PLCellStyle>;

/// The text-and-background part of a style: cell colour, text colour, font and shadow of one kind of
/// grid row or cell. It derives the text attributes, the row height its font needs and the colour a
/// translucent cell colour shows over the view. Setters register undo and notify.
class PLCellStyle : public PLStylePart
{
public:
    /// The base cell style of the light theme and the interface font family.
    PLCellStyle();
    /// The base cell style: no cell colour, regular 8-point font of the family, the theme's text colour.
    PLCellStyle(const QString& theme, const QString& fontFamily);

    static PLColorPtr textColorForTheme(const QString& theme);
    static PLColorPtr secondaryTextColorForTheme(const QString& theme);
    /// The defaults of a style type; null for a string that is not one.
    static PLCellStylePtr defaultStyleForEntryType(
        const QString& styleType, const QString& theme, const QString& fontFamily);
    /// The usage-detail defaults of a style type; null for a type without them.
    static PLCellStylePtr defaultUsageStyleForEntryType(
        const QString& styleType, const QString& theme, const QString& fontFamily);

    /// A new base cell style with this style's visible values, project and parent; its theme, type,
    /// usage flag and attention settings are those of a new cell style.
    PLCellStylePtr copy() const;
    /// Takes over every value of the other cell style, silently.
    void updateValues(const PLCellStyle& other);
    /// Takes over the visible values (colours, font, shadow, family) of the other cell style, silently.
    void updateStyles(const PLCellStyle& other);

    const PLColorPtr& cellColor() const { return m_values->cellColor; }
    void setCellColor(const PLColorPtr& color);
    const PLColorPtr& fontColor() const { return m_values->fontColor; }
    void setFontColor(const PLColorPtr& color);
    const PLFontPtr& font() const { return m_values->font; }
    void setFont(const PLFontPtr& font);
    const std::optional<PLShadow>& shadow() const { return m_values->shadow; }
    void setShadow(const std::optional<PLShadow>& shadow);
    /// Takes font (at 8 points), foreground colour and shadow from the attributes, with undo.
    void setTextAttributes(const PLTextAttributes& attributes);

    const PLColorPtr& effectiveBackgroundColor() const { return m_effectiveBackgroundColor; }
    void setEffectiveBackgroundColor(const PLColorPtr& color) { m_effectiveBackgroundColor = color; }
    void setAttentionColor(const PLColorPtr& color) override;
    void setUseAttentionColor(bool use) override;
    bool isUsageStyle() const { return m_isUsageStyle; }
    void setIsUsageStyle(bool isUsageStyle) { m_isUsageStyle = isUsageStyle; }

    /// The attributes texts are drawn with (font, text or attention colour, shadow).
    const PLTextAttributes& textAttributes() const { return m_values->textAttributes; }
    /// The row height one line of the font needs: ceil(ascender) + ceil(-descender) + 4; 4 without font.
    double minimumRowHeight() const { return m_values->minimumRowHeight; }

    void updateTextAttributes();
    /// Recomputes the colour the cell shows over the background of the project's current view.
    void updateEffectiveBgColor();
    double calcMinimumRowHeight() const;
    /// Recomputes the minimum row height and lets the parent style update its own.
    void updateMinimumRowHeight();

    /// Back to the defaults of the type, theme and the interface font family, with undo.
    void resetStyles();
    void undoResetStyles(const PLCellStylePtr& snapshot);

    /// The visible state as a snapshot: theme, family, cell colour, font, text colour and shadow.
    QVariantMap undoDictionary() const;
    void setUndoDictionary(const QVariantMap& dictionary);
    /// Undo target of a whole-style change: registers the inverse, applies, posts StylesDidChange.
    void undoStyleChange(const QVariantMap& dictionary);

    /// Moves the font to the family silently; keeps it when the family is not installed.
    void changeFontFamily(const QString& family);
    QVariantMap undoValuesForChangeFontFamily() const;
    void setUndoValuesForChangeFontFamily(const QVariantMap& values);

    /// Equal cell colour, font, text colour and shadow; theme, family, type and attention do not count.
    bool isEqual(const PLCellStyle& other) const;

    static QString className() { return QStringLiteral("PLCellStyle"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    void changed();
    void applyDefaultRow(const QString& styleType);
    void readOldTextAttributes(PLArchiveReader& coder, const PLCellStylePtr& defaults);

    /// What copies share until one of them changes it.
    struct Values
    {
        PLColorPtr cellColor;
        PLColorPtr fontColor;
        PLFontPtr font;
        std::optional<PLShadow> shadow;
        PLTextAttributes textAttributes;
        double minimumRowHeight = 0;
    };
    PLSharedValues<Values> m_values;
    PLColorPtr m_effectiveBackgroundColor;
    bool m_isUsageStyle = false;
};
