#pragma once

#include "foundation/PLShadow.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "styles/PLSharedValues.h"
#include "styles/PLStylePart.h"
#include "styles/PLTextAttributes.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class PLBarStyle;
class PLEntry;

using PLBarStylePtr = std::shared_ptr<PLBarStyle>;

/// The three bars of a Gantt row, as the bar-type arguments number them.
enum PLBarType : int32_t {
    PLBarTypeNormal = 0,
    PLBarTypeProgress = 1,
    PLBarTypeBaseline = 2,
};

/// The five texts around a bar.
enum class PLBarTextPosition : int { Left = 0, Right, Top, Bottom, Inside };

/// The Gantt-bar part of a style: shapes, colours, flags and widths of the task, progress and baseline
/// bars and of the two line endings, an optional shadow and row background, and the font, colour,
/// shadow and field format of the five texts. It derives the text attributes, the heights of the three
/// text lines of a row and the row height at any scale. Setters register undo and notify.
class PLBarStyle : public PLStylePart
{
public:
    /// The base bar style of the light theme and the interface font family.
    PLBarStyle();
    PLBarStyle(const QString& theme, const QString& fontFamily);
    ~PLBarStyle() override;

    /// The defaults of one of the eight task style types; null for any other string.
    static PLBarStylePtr defaultStyleForEntryType(
        const QString& styleType, const QString& theme, const QString& fontFamily);
    static PLColorPtr textColorForTheme(const QString& theme);
    static PLColorPtr secondaryTextColorForTheme(const QString& theme);

    /// A new bar style with every value of this one, its project and parent.
    PLBarStylePtr copy() const;

    // Colours; while useAttentionColor is on the line endings, the task and progress bars answer the
    // attention colour (the task bar's fill blended toward white) and the baseline keeps its own.
    PLColorPtr startLineEndingStrokeColor() const;
    PLColorPtr startLineEndingFillColor() const;
    PLColorPtr endLineEndingStrokeColor() const;
    PLColorPtr endLineEndingFillColor() const;
    PLColorPtr barStrokeColorForBarType(int32_t barType) const;
    PLColorPtr barFillColorForBarType(int32_t barType) const;
    /// The same colours as a bar that calls for attention is drawn in `attention` (none: the style's own
    /// colours): what renderers ask, so that no drawing switches the shared style.
    PLColorPtr startLineEndingStrokeColor(const PLColorPtr& attention) const;
    PLColorPtr startLineEndingFillColor(const PLColorPtr& attention) const;
    PLColorPtr endLineEndingStrokeColor(const PLColorPtr& attention) const;
    PLColorPtr endLineEndingFillColor(const PLColorPtr& attention) const;
    PLColorPtr barStrokeColorForBarType(int32_t barType, const PLColorPtr& attention) const;
    PLColorPtr barFillColorForBarType(int32_t barType, const PLColorPtr& attention) const;
    const PLColorPtr& backgroundColor() const { return m_shapes->backgroundColor; }
    const PLColorPtr& effectiveBackgroundColor() const { return m_effectiveBackgroundColor; }
    void setEffectiveBackgroundColor(const PLColorPtr& color) { m_effectiveBackgroundColor = color; }

    // Shapes, flags and widths. Bar types outside 0 to 2 answer 0 or false and are ignored by setters.
    int64_t barShapeStyleForBarType(int32_t barType) const;
    bool drawBarStokeForBarType(int32_t barType) const;
    bool drawBarFillForBarType(int32_t barType) const;
    double barStrokeLineWidthForBarType(int32_t barType) const;
    int64_t startLineEndingShapeStyle() const { return m_shapes->start.shape; }
    int64_t endLineEndingShapeStyle() const { return m_shapes->end.shape; }
    bool drawStartLineEndingStroke() const { return m_shapes->start.drawStroke; }
    bool drawStartLineEndingFill() const { return m_shapes->start.drawFill; }
    bool drawEndLineEndingStroke() const { return m_shapes->end.drawStroke; }
    bool drawEndLineEndingFill() const { return m_shapes->end.drawFill; }
    double startLineEndingStrokeLineWidth() const { return m_shapes->start.strokeWidth; }
    double endLineEndingStrokeLineWidth() const { return m_shapes->end.strokeWidth; }
    bool drawBarShadow() const { return m_shapes->drawBarShadow; }
    const std::optional<PLShadow>& barShadow() const { return m_shapes->barShadow; }

    // Texts.
    const PLFontPtr& textFont(PLBarTextPosition position) const { return text(position).font; }
    const PLColorPtr& textFontColor(PLBarTextPosition position) const { return text(position).color; }
    const std::optional<PLShadow>& textShadow(PLBarTextPosition position) const { return text(position).shadow; }
    /// The attributes the text is drawn with: font, colour, shadow and paragraph.
    const PLTextAttributes& textStyle(PLBarTextPosition position) const { return text(position).attributes; }
    /// The field format; null or empty means no text.
    const QString& textFormat(PLBarTextPosition position) const { return text(position).format; }
    const PLFontPtr& leftTextFont() const { return textFont(PLBarTextPosition::Left); }
    const PLFontPtr& rightTextFont() const { return textFont(PLBarTextPosition::Right); }
    const PLFontPtr& topTextFont() const { return textFont(PLBarTextPosition::Top); }
    const PLFontPtr& bottomTextFont() const { return textFont(PLBarTextPosition::Bottom); }
    const PLFontPtr& insideTextFont() const { return textFont(PLBarTextPosition::Inside); }
    const PLColorPtr& leftTextFontColor() const { return textFontColor(PLBarTextPosition::Left); }
    const PLColorPtr& rightTextFontColor() const { return textFontColor(PLBarTextPosition::Right); }
    const PLColorPtr& topTextFontColor() const { return textFontColor(PLBarTextPosition::Top); }
    const PLColorPtr& bottomTextFontColor() const { return textFontColor(PLBarTextPosition::Bottom); }
    const PLColorPtr& insideTextFontColor() const { return textFontColor(PLBarTextPosition::Inside); }
    const QString& leftTextFormat() const { return textFormat(PLBarTextPosition::Left); }
    const QString& rightTextFormat() const { return textFormat(PLBarTextPosition::Right); }
    const QString& topTextFormat() const { return textFormat(PLBarTextPosition::Top); }
    const QString& bottomTextFormat() const { return textFormat(PLBarTextPosition::Bottom); }
    const QString& insideTextFormat() const { return textFormat(PLBarTextPosition::Inside); }

    // Setters with undo and the change notification.
    void setBarShapeStyle(int64_t shape, int32_t barType);
    void setStartLineEndingShapeStyle(int64_t shape);
    void setEndLineEndingShapeStyle(int64_t shape);
    void setBarStrokeColor(const PLColorPtr& color, int32_t barType);
    void setBarFillColor(const PLColorPtr& color, int32_t barType);
    /// Sets the outline and, to a copy of it, the fill of the start line ending.
    void setStartLineEndingStrokeColor(const PLColorPtr& color);
    void setStartLineEndingFillColor(const PLColorPtr& color);
    /// Sets the outline and, to a copy of it, the fill of the end line ending.
    void setEndLineEndingStrokeColor(const PLColorPtr& color);
    void setEndLineEndingFillColor(const PLColorPtr& color);
    /// Does nothing when the colour equals the current one.
    void setBackgroundColor(const PLColorPtr& color);
    void setDrawBarStroke(bool draw, int32_t barType);
    void setDrawBarFill(bool draw, int32_t barType);
    void setDrawStartLineEndingStroke(bool draw);
    void setDrawStartLineEndingFill(bool draw);
    void setDrawEndLineEndingStroke(bool draw);
    void setDrawEndLineEndingFill(bool draw);
    void setBarStrokeLineWidth(double width, int32_t barType);
    void setStartLineEndingStrokeLineWidth(double width);
    void setEndLineEndingStrokeLineWidth(double width);
    void setDrawBarShadow(bool draw);
    void setBarShadow(const std::optional<PLShadow>& shadow);
    /// Text setters do nothing when given the value the slot holds.
    void setTextFont(const PLFontPtr& font, PLBarTextPosition position);
    void setTextFontColor(const PLColorPtr& color, PLBarTextPosition position);
    void setTextShadow(const std::optional<PLShadow>& shadow, PLBarTextPosition position);
    /// Takes font, foreground colour and shadow out of the attributes.
    void setTextStyle(const PLTextAttributes& attributes, PLBarTextPosition position);
    void setTextFormat(const QString& format, PLBarTextPosition position);
    void setLeftTextFont(const PLFontPtr& font) { setTextFont(font, PLBarTextPosition::Left); }
    void setRightTextFont(const PLFontPtr& font) { setTextFont(font, PLBarTextPosition::Right); }
    void setTopTextFont(const PLFontPtr& font) { setTextFont(font, PLBarTextPosition::Top); }
    void setBottomTextFont(const PLFontPtr& font) { setTextFont(font, PLBarTextPosition::Bottom); }
    void setInsideTextFont(const PLFontPtr& font) { setTextFont(font, PLBarTextPosition::Inside); }
    void setLeftTextFormat(const QString& format) { setTextFormat(format, PLBarTextPosition::Left); }
    void setRightTextFormat(const QString& format) { setTextFormat(format, PLBarTextPosition::Right); }
    void setTopTextFormat(const QString& format) { setTextFormat(format, PLBarTextPosition::Top); }
    void setBottomTextFormat(const QString& format) { setTextFormat(format, PLBarTextPosition::Bottom); }
    void setInsideTextFormat(const QString& format) { setTextFormat(format, PLBarTextPosition::Inside); }

    void setAttentionColor(const PLColorPtr& color) override;
    void setUseAttentionColor(bool use) override;

    // Derived values.
    void updateTextAttributes();
    void updateLineHeights();
    void updateMinimumRowHeight();
    /// Recomputes the colour the row shows over the background of the project's current view.
    void updateEffectiveBgColor();
    /// Height of text line 1 (top), 2 (bar) or 3 (bottom) at scale 1; 0 for any other line.
    double heightForLine(int64_t line) const;
    double heightForLine(int64_t line, double scaleFactor) const;
    /// Heights of the lines as the style editor draws its sample bar, whatever the formats.
    double editHeightForLine(int64_t line) const;
    /// Row height a bar row needs at scale 1: the three lines and a margin of 7.
    double minimumRowHeight() const { return m_minimumRowHeight; }
    double minimumRowHeightForScaleFactor(double scaleFactor) const;
    double minimumPrintRowHeightForScaleFactor(double scaleFactor) const;
    /// A row height the user set, at the scale (never below the scaled minimum).
    double calcScaledRowHeight(double height, double scaleFactor) const;
    /// A scaled row height back at scale 1 (never below the minimum).
    double calcUnScaledRowHeight(double height, double scaleFactor) const;

    // Bar-text formats: items separated by ";", "%" and a task column identifier is a field, "%%" escapes
    // a leading percent sign. The display form shows column captions and is what the editors accept.

    /// The display form of a format; null for an empty format.
    static QString displayValueForFormat(const QString& format, const PLProject* project);
    /// The format of a display form; null for an empty display string.
    static QString formatForDisplayValue(const QString& displayValue, const PLProject* project);
    /// The text a format gives for an entry: each non-empty piece followed by one space.
    static QString textForFormat(const QString& format, const PLEntry& entry, const PLProject* project);
    /// The caption the bar editor shows for a position: the display form of its format, else the
    /// position's own name.
    QString editText(PLBarTextPosition position) const;
    QString leftEditText() const { return editText(PLBarTextPosition::Left); }
    QString rightEditText() const { return editText(PLBarTextPosition::Right); }
    QString topEditText() const { return editText(PLBarTextPosition::Top); }
    QString bottomEditText() const { return editText(PLBarTextPosition::Bottom); }
    QString insideEditText() const { return editText(PLBarTextPosition::Inside); }

    // Commands of the simple style editor: one notification each, every step with its own undo.
    void changeBarColor(const PLColorPtr& color);
    void changeBarShape(uint64_t preset);
    void changeBarText(const QVariant& value);
    /// Sets the five text colours silently.
    void changeTextColor(const PLColorPtr& color);
    /// Moves the five text fonts to the family silently; the fontFamily field stays.
    void changeFontFamily(const QString& family);

    /// Takes over every value of the other bar style, silently.
    void updateValues(const PLBarStyle& other);
    /// Takes over the visible values of the other bar style, silently; theme and attention stay.
    void updateStyles(const PLBarStyle& other);
    /// Back to the defaults of the type, theme and the interface font family, with undo.
    void resetStyles();
    void undoResetStyles(const PLBarStylePtr& snapshot);
    /// {PLBarStyle: a copy of this bar style}.
    QVariantMap undoDictionary() const;
    void setUndoDictionary(const QVariantMap& dictionary);
    void undoStyleChange(const QVariantMap& dictionary);
    QVariantMap undoValuesForChangeFontFamily() const;
    void setUndoValuesForChangeFontFamily(const QVariantMap& values);

    /// Equal visible values; fonts agree only when they are the same value.
    bool isEqual(const PLBarStyle& other) const;

    static QString className() { return QStringLiteral("PLBarStyle"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    struct Shape
    {
        int64_t shape = 0;
        bool drawStroke = true;
        bool drawFill = true;
        double strokeWidth = 1.0;
        PLColorPtr strokeColor;
        PLColorPtr fillColor;
    };
    struct Text
    {
        PLFontPtr font;
        PLColorPtr color;
        std::optional<PLShadow> shadow;
        PLTextAttributes attributes;
        QString format;
        bool counts() const { return !format.isEmpty(); }
    };
    /// The bars and line endings with the row background and the bar shadow, shared by copies of a style
    /// until one of them changes a value: a copy costs a pointer instead of ten colours.
    struct Shapes
    {
        Shape start;
        Shape end;
        std::array<Shape, 3> bars;
        PLColorPtr backgroundColor;
        bool drawBarShadow = false;
        std::optional<PLShadow> barShadow;
    };
    enum class Ending { Start, End };

    /// The five texts, shared by copies of a style until one of them changes a text: a copy costs a
    /// pointer instead of five fonts, colours and attribute sets.
    class Texts : public PLSharedValues<std::array<Text, 5>>
    {
    public:
        using Array = std::array<Text, 5>;
        const Text& operator[](size_t index) const { return (**this)[index]; }
        static constexpr size_t size() { return std::tuple_size_v<Array>; }
        Array::const_iterator begin() const { return (*this)->cbegin(); }
        Array::const_iterator end() const { return (*this)->cend(); }
    };

    const Text& text(PLBarTextPosition position) const { return m_texts[size_t(position)]; }
    Text& editText(PLBarTextPosition position) { return m_texts.edit()[size_t(position)]; }
    const Shape* bar(int32_t barType) const;
    bool shapesEqual(const PLBarStyle& other) const;
    bool textsEqual(const PLBarStyle& other) const;
    /// Takes over the other's line-ending colours as its getters answer them.
    void takeOverLineEndingColors(const PLBarStyle& other);

    void changed();
    /// The slot is a member pointer of the shapes or a function from the shapes to the value.
    template <class Slot, class T, class Setter>
    void storeWithUndo(Slot slot, const T& value, const QString& actionKey, Setter setter);
    void applyDefaultRow(const QString& styleType);
    void setLineEndingColors(Ending which, const PLColorPtr& stroke, const PLColorPtr& fill, const QString& actionKey);
    void setLineEndingFillColor(Ending which, const PLColorPtr& color, const QString& actionKey);
    void textChanged();
    /// Heights (floor of ascender minus descender) of the five fonts at a scale, cached per scale.
    const std::array<double, 5>& scaledFontHeights(double scaleFactor) const;
    double scaledLinesHeight(double scaleFactor) const;
    void readTexts(PLArchiveReader& coder, int32_t version);
    void repairFromDefaults();
    void readRowHeights(PLArchiveReader& coder);

    PLSharedValues<Shapes> m_shapes;
    PLColorPtr m_effectiveBackgroundColor;
    Texts m_texts;
    double m_minimumRowHeight = 0;
    std::array<int64_t, 3> m_lineHeight {};
    mutable double m_lastScaleFactor = 0;
    mutable double m_lastScaledMinimumRowHeight = 0;
    mutable QHash<double, std::array<double, 5>> m_scaledFontHeights;
};
