#pragma once

#include "foundation/PLShadow.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "styles/PLSharedValues.h"
#include "styles/PLStylePart.h"
#include "styles/PLTextAttributes.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

class PLBoxStyle;

using PLBoxStylePtr = std::shared_ptr<PLBoxStyle>;

/// The shapes of a network-diagram box, in the order the editor offers them.
enum PLBoxStyleShapeType : int32_t {
    PLBoxStyleShapeTypeSummary = 0,
    PLBoxStyleShapeTypeTask = 1,
    PLBoxStyleShapeTypeMilestone = 2,
};

/// The network-diagram part of a style: shape, outline and fill of a task's box, a bold title line and
/// regular detail lines in one text colour with an optional shadow. It derives the text attributes of
/// both kinds of line and the size of a box. Setters register undo and notify.
class PLBoxStyle : public PLStylePart
{
public:
    /// The base box style of the light theme and the interface font family.
    PLBoxStyle();
    /// The base box style: task shape, blue outline, blended blue fill, black 8-point text.
    PLBoxStyle(const QString& theme, const QString& fontFamily);

    /// The defaults of the four plain task types; null for any other string.
    static PLBoxStylePtr defaultStyleForEntryType(
        const QString& styleType, const QString& theme, const QString& fontFamily);

    /// A new box style with this one's values, project and parent; datesHaveTime starts on.
    PLBoxStylePtr copy() const;
    /// Takes over every value of the other box style, silently.
    void updateValues(const PLBoxStyle& other);
    /// Takes over the visible values of the other box style, silently; theme, type and attention stay.
    void updateStyles(const PLBoxStyle& other);

    int32_t boxShapeType() const { return m_values->boxShapeType; }
    void setBoxShapeType(int32_t shape);
    bool drawStroke() const { return m_values->drawStroke; }
    void setDrawStroke(bool draw);
    bool drawFill() const { return m_values->drawFill; }
    void setDrawFill(bool draw);
    /// Set by the network view from its configuration before it draws; not archived.
    bool datesHaveTime() const { return m_datesHaveTime; }
    void setDatesHaveTime(bool datesHaveTime) { m_datesHaveTime = datesHaveTime; }

    /// The outline colour, or the attention colour while that is in use.
    PLColorPtr strokeColor() const;
    /// Sets the outline and the fill to the colour blended toward white, as one undo step.
    void setStrokeColor(const PLColorPtr& color);
    /// The fill colour, or the blended attention colour while that is in use.
    PLColorPtr fillColor() const;
    /// The outline and fill of a box that calls for attention in `attention` (none: the style's own).
    PLColorPtr strokeColor(const PLColorPtr& attention) const;
    PLColorPtr fillColor(const PLColorPtr& attention) const;
    void setFillColor(const PLColorPtr& color);
    const PLColorPtr& fontColor() const { return m_values->fontColor; }
    void setFontColor(const PLColorPtr& color);
    const PLFontPtr& titleFont() const { return m_values->titleFont; }
    const PLFontPtr& font() const { return m_values->font; }
    /// Sets the detail font and, to its bold form, the title font. Nothing for the value already held.
    void setFont(const PLFontPtr& font);
    const std::optional<PLShadow>& shadow() const { return m_values->shadow; }
    void setShadow(const std::optional<PLShadow>& shadow);
    /// Takes font (at 8 points), foreground colour and shadow out of the attributes.
    void setTextAttributes(const PLTextAttributes& attributes);

    void setAttentionColor(const PLColorPtr& color) override;
    void setUseAttentionColor(bool use) override;

    /// Attributes of the title line and of the detail lines.
    const PLTextAttributes& titleTextAttributes() const { return m_values->titleTextAttributes; }
    const PLTextAttributes& textAttributes() const { return m_values->textAttributes; }
    /// Room for one box: 220 points wide, four detail lines high.
    QSizeF boxSize() const { return m_values->boxSize; }
    double minimumRowHeight() const { return boxSize().height() + 10; }
    void updateTextAttributes();
    void updateBoxSize();
    /// A box has no background of its own to recompute.
    void updateEffectiveBgColor() { }

    // Commands of the simple style editor.
    void changeBoxColor(const PLColorPtr& color) { setStrokeColor(color); }
    void changeBoxTextColor(const PLColorPtr& color) { setFontColor(color); }
    void changeBoxShape(uint64_t preset) { setBoxShapeType(int32_t(preset)); }

    /// Moves the fonts to the family silently; the fontFamily field stays.
    void changeFontFamily(const QString& family);
    QVariantMap undoValuesForChangeFontFamily() const;
    void setUndoValuesForChangeFontFamily(const QVariantMap& values);

    /// Back to the defaults of the type, theme and the interface font family, with undo.
    void resetStyles();
    void undoResetStyles(const PLBoxStylePtr& snapshot);
    /// The stored values as a snapshot.
    QVariantMap undoDictionary() const;
    void setUndoDictionary(const QVariantMap& dictionary);
    void undoStyleChange(const QVariantMap& dictionary);

    /// Equal shape, flags, colours, font and shadow; fonts agree only when they are the same value.
    bool isEqual(const PLBoxStyle& other) const;

    static QString className() { return QStringLiteral("PLBoxStyle"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    /// The bold form of a font value (the title font of a detail font).
    static PLFontPtr boldFontOf(const PLFontPtr& font);
    void changed();
    void undoStrokeColor(const QVariantMap& record);
    QVariantMap strokeColorRecord() const;
    void makeAttributes();
    void readOldTextAttributes(PLArchiveReader& coder, const PLBoxStylePtr& defaults);

    /// What copies share until one of them changes it.
    struct Values
    {
        int32_t boxShapeType = PLBoxStyleShapeTypeTask;
        bool drawStroke = true;
        bool drawFill = true;
        PLColorPtr strokeColor;
        PLColorPtr fillColor;
        PLColorPtr fontColor;
        PLFontPtr titleFont;
        PLFontPtr font;
        /// The title font was made as the bold form of the font (and so need not be converted again).
        bool titleIsBoldFont = false;
        std::optional<PLShadow> shadow;
        QSizeF boxSize;
        PLTextAttributes titleTextAttributes;
        PLTextAttributes textAttributes;
    };
    PLSharedValues<Values> m_values;
    bool m_datesHaveTime = true;
};
