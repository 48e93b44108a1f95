#pragma once

#include "foundation/PLDrawContext.h"
#include "foundation/PLShadow.h"
#include "grid/PLRowInfo.h"
#include "grid/cells/PLCellPaintOptions.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QVariant>

#include <memory>
#include <optional>

class PLCellStyle;
class PLColumnDescription;
class PLDocumentInterface;
enum class PLTextAlignment : int32_t;
class QPainter;

/// Turns a cell's values into texts and texts back into values. The number, currency and date formatters
/// of the cells implement it.
class PLCellFormatter
{
public:
    virtual ~PLCellFormatter() = default;
    /// The text of the value; a null string when the value cannot be formatted.
    virtual QString stringForObjectValue(const QVariant& value) const = 0;
    /// The value of a text; false, with a message where there is one, when the text is refused.
    virtual bool getObjectValue(QVariant* value, const QString& text, QString* errorDescription) const = 0;
    /// The user's locale changed.
    virtual void currentLocaleDidChange() { }
};
using PLCellFormatterPtr = std::shared_ptr<PLCellFormatter>;

/// How the lines of a cell's text break.
enum class PLLineBreakMode : int32_t { WordWrap = 0, Clipping = 2, TruncateTail = 4 };

/// Alignment and line breaking of a cell's text, shared by its attribute sets.
struct PLCellParagraph
{
    Qt::Alignment alignment = Qt::AlignLeft;
    PLLineBreakMode lineBreakMode = PLLineBreakMode::TruncateTail;
    /// Extra space between two lines, in points.
    double lineSpacing = 1.5;
};
using PLCellParagraphPtr = std::shared_ptr<PLCellParagraph>;

/// What a text is drawn with: font, colour, shadow and the paragraph.
struct PLCellTextAttributes
{
    QFont font;
    QColor foregroundColor;
    std::optional<PLShadow> shadow;
    PLCellParagraphPtr paragraph;
};

/// A column's alignment in Qt's terms.
Qt::Alignment PLCellAlignmentFromStored(PLTextAlignment alignment);

/// The base of every cell of the grids: a drawing object, not a widget. A grid keeps one data cell per
/// column and loads it with each row's value, style and state before it draws, measures or edits that row.
/// It turns the value into text, keeps three attribute sets derived from the cell style (display,
/// placeholder, editing), and draws and measures the text through one reused text layout.
class PLTextGridCell
{
public:
    PLTextGridCell();
    virtual ~PLTextGridCell();
    PLTextGridCell(const PLTextGridCell&) = delete;
    PLTextGridCell& operator=(const PLTextGridCell&) = delete;

    /// The class name the column descriptions use.
    virtual QString className() const { return QStringLiteral("PLTextGridCell"); }
    /// A new cell of the receiver's own class with its settings (`updateValues`).
    std::unique_ptr<PLTextGridCell> copy() const;

    // Value and text.
    virtual QString stringValue() const { return m_contents.isNull() ? QLatin1String("") : m_contents; }
    /// A null string is ignored; any other is set as the value.
    void setStringValue(const QString& text);
    virtual void setObjectValue(const QVariant& value);
    virtual QVariant objectValue() const { return m_objectValue; }
    const QString& placehoderString() const { return m_placeholderString; }
    void setPlacehoderString(const QString& placeholder) { m_placeholderString = placeholder; }
    const PLCellFormatterPtr& formatter() const { return m_formatter; }
    void setFormatter(const PLCellFormatterPtr& formatter) { m_formatter = formatter; }

    // What a cell class answers.
    /// The cell shows text: only such cells take part in find and in measuring.
    virtual bool isSearchable() const { return true; }
    /// The field editor gets a button rectangle.
    virtual bool drawsArrow() const { return false; }
    /// The editor background shows the down arrow.
    virtual bool drawsDownArrow() const { return false; }
    virtual bool clipsEditor() const { return false; }
    virtual bool isEditable() const { return m_isEditable; }
    void setIsEditable(bool editable) { m_isEditable = editable; }

    virtual void setDocument(PLDocumentInterface* document) { m_document = document; }
    PLDocumentInterface* document() const { return m_document; }

    // Geometry (flipped, points).
    virtual QRectF cellRectForTextRect(const QRectF& textRect) const;
    virtual QRectF textRectForCellRect(const QRectF& cellRect) const;
    virtual QRectF buttonRectForCellRect(const QRectF& cellRect) const;
    QRectF buttonTrackingRectForCellRect(const QRectF& cellRect) const;
    /// Side of the button square: 13, scaled below scale 1.
    double buttonSide() const;

    // Hooks.
    virtual void topLeftChanged() { }
    /// The user's locale changed; the formatter follows it.
    virtual void currentLocaleDidChange();
    /// Reapplies the cell style.
    virtual void currentThemeDidChange();
    /// The grid's zoom changed; no cell reacts.
    void scaleFactorDidChange(const QRectF&) { }
    /// A click in the cell: remembers the rectangle; answers whether the cell took the click.
    virtual bool trackMouse(const QPointF& point, const QRectF& cellRect);
    /// A key on the focused cell, given by the characters it typed: remembers the rectangle; answers
    /// whether the cell took the key.
    virtual bool keyDown(const QString& characters, const QRectF& cellRect);
    /// Whether the cell took a press on its button and waits for the release (the grid hands it over).
    virtual bool tracksButtonRelease() const { return false; }
    /// The release of such a press at a document point; answers whether the cell took it.
    virtual bool buttonReleaseAt(const QPointF& /*point*/) { return false; }

    // Drawing.
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context);
    virtual void drawDownArrowInRect(QPainter& painter, const QRectF& rect);
    /// Draws an arrow image at its size, centred in the rectangle, as the cells' arrows are drawn.
    static void drawArrowImageInRect(QPainter& painter, const QRectF& rect, const QImage& image);

    /// Loads one row's value and state for painting, all at once (see PLCellPaintOptions).
    void setPaintOptions(const PLCellPaintOptions& options);

    // Attributes.
    const PLCellStyle* cellStyle() const { return m_cellStyle; }
    /// Derives the three attribute sets from the style (not owned); the font is the style's font times the
    /// scale factor, unrounded.
    void setCellStyle(const PLCellStyle* style);
    double scaleFactor() const { return m_scaleFactor; }
    /// Scales the attribute sets' font to floor(size × factor) of the unscaled font.
    void setScaleFactor(double factor);
    bool wraps() const { return m_wraps; }
    void setWraps(bool wraps);
    const PLCellParagraphPtr& paragraphStyle() const { return m_paragraphStyle; }
    void setParagraphStyle(const PLCellParagraph& paragraph);
    const std::optional<PLCellTextAttributes>& displayAttributes() const { return m_displayAttr; }
    const std::optional<PLCellTextAttributes>& placeholderAttributes() const { return m_placeHolderAttr; }
    const std::optional<PLCellTextAttributes>& editingAttributes() const { return m_editingAttr; }
    /// The colour of disabled text and of placeholders.
    static QColor disabledTextColor();

    // Measuring.
    /// Size of the cell the text needs at the cell's width, at scale 1.
    QSizeF naturalSize();
    /// The same at the current scale.
    QSizeF scaledNaturalSize();
    /// Height of `scaledNaturalSize`; a text that surely fits one line is measured without a layout.
    double scaledNaturalHeight();
    /// Whether the text is surely one line at the text width: no line break and an advance short of the
    /// width by a margin (a text near the edge is left to the layout). A width not above 0 is unbounded.
    static bool fitsOneLine(const QString& text, const QFont& font, double width, bool wrap);
    /// Texts among which is the widest the cell's format writes for any value (a date column's widest date);
    /// empty where the texts are the values' own (names, notes).
    virtual QStringList widestTextCandidates() const { return {}; }
    /// Width of the cell the text needs on one unbounded line at scale 1: text width + 4.
    double neededWidth();
    double scaledNeededWidth();
    /// Rectangles of a character range of the shown text inside the frame, for find highlighting.
    QList<QRectF> rectsForGlyphRange(int location, int length, const QRectF& frame);

    /// Copies the settings of another cell, in the order the in-place edit relies on.
    virtual void updateValues(const PLTextGridCell& source);

    // State set by the grid before each draw.
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    const std::shared_ptr<PLColumnDescription>& columnDescription() const { return m_columnDescription; }
    void setColumnDescription(const std::shared_ptr<PLColumnDescription>& column) { m_columnDescription = column; }
    uint64_t width() const { return m_width; }
    void setWidth(uint64_t width) { m_width = width; }
    uint64_t printWidth() const { return m_printWidth; }
    void setPrintWidth(uint64_t width) { m_printWidth = width; }
    uint64_t newWidth() const { return m_newWidth; }
    void setNewWidth(uint64_t width) { m_newWidth = width; }
    const QRectF& frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }
    const QRectF& lastValidFrame() const { return m_lastValidFrame; }
    bool isReadonly() const { return m_isReadonly; }
    void setIsReadonly(bool readonly) { m_isReadonly = readonly; }
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled) { m_isEnabled = enabled; }
    bool inEditing() const { return m_inEditing; }
    void setInEditing(bool editing) { m_inEditing = editing; }
    bool focused() const { return m_focused; }
    void setFocused(bool focused) { m_focused = focused; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    virtual bool isPastLastData() const { return m_isPastLastData; }
    void setIsPastLastData(bool past) { m_isPastLastData = past; }
    bool manualMode() const { return m_manualMode; }
    void setManualMode(bool manual) { m_manualMode = manual; }
    bool isEmpty() const { return m_isEmpty; }
    void setIsEmpty(bool empty) { m_isEmpty = empty; }
    bool resizeEditorOnTextChange() const { return m_resizeEditorOnTextChange; }
    void setResizeEditorOnTextChange(bool resize) { m_resizeEditorOnTextChange = resize; }
    bool printing() const { return m_printing; }
    void setPrinting(bool printing) { m_printing = printing; }
    uint64_t minimumLineHeight() const { return m_minimumLineHeight; }
    void setMinimumLineHeight(uint64_t height) { m_minimumLineHeight = height; }
    const PLRowInfo* rowInfo() const { return m_rowInfo; }
    void setRowInfo(const PLRowInfo* row) { m_rowInfo = row; }
    uint64_t currentScaledRowHeight() const { return m_currentScaledRowHeight; }
    void setCurrentScaledRowHeight(uint64_t height) { m_currentScaledRowHeight = height; }
    /// The click count of the press the grid hands to `trackMouse` (2: a double click).
    int clickCount() const { return m_clickCount; }
    void setClickCount(int count) { m_clickCount = count; }

protected:
    /// A new cell of the receiver's class, as `init` makes it.
    virtual std::unique_ptr<PLTextGridCell> newCell() const { return std::make_unique<PLTextGridCell>(); }
    /// The focus colour of the document's style manager, or a light blue without one.
    QColor focusIndicatorColor() const;
    /// The rectangle less, or more, the 13 points of a menu arrow beside the text, except when printing.
    QRectF narrowedForArrow(const QRectF& rect) const;
    QRectF widenedForArrow(const QRectF& rect) const;
    /// Sets the wrapping flag alone, leaving the paragraph's line breaking as it is.
    void setWrapsFlag(bool wraps) { m_wraps = wraps; }
    /// Whether a wrapping text may break inside a word too long for its line; otherwise it breaks only
    /// between words and such a word is cut at the cell's edge.
    virtual bool breaksLongWords() const { return true; }
    /// The text of the value without a formatter.
    static QString textForValue(const QVariant& value);

private:
    struct LaidOutText
    {
        QSizeF used;
        double lineHeight = 0;
    };
    /// Lays the text out into the reused layout at the width (unbounded when not positive).
    LaidOutText layOut(const QString& text, const PLCellTextAttributes& attributes, double width, bool wrap);
    /// The used size of the text, cached by text, font and width.
    QSizeF measuredSize(const QString& text, const PLCellTextAttributes& attributes, double width, bool wrap);
    QSizeF measure(double width, double height, bool unscaled, bool heightOnly = false);
    double measureNeededWidth(bool unscaled);
    void putFont(const QFont& font);
    void applyCellStyle(const PLCellStyle* style);
    void drawLayoutLines(QPainter& painter, const PLCellTextAttributes& attributes, const QPointF& origin,
        int lineCount, const PLDrawContext& context);

    QVariant m_objectValue;
    QString m_contents;
    QString m_placeholderString;
    std::optional<PLCellTextAttributes> m_displayAttr;
    std::optional<PLCellTextAttributes> m_placeHolderAttr;
    std::optional<PLCellTextAttributes> m_editingAttr;
    const PLCellStyle* m_cellStyle = nullptr;
    // The text colour that replaces the style's while an attention row paints (invalid: the style's).
    QColor m_attentionTextColor;
    std::optional<QFont> m_originalFont;
    PLCellParagraphPtr m_paragraphStyle;
    std::shared_ptr<PLColumnDescription> m_columnDescription;
    bool m_isReadonly = false;
    bool m_isEnabled = true;
    bool m_isEditable = true;
    bool m_inEditing = false;
    bool m_wraps = false;
    bool m_focused = false;
    bool m_selected = false;
    bool m_isPastLastData = false;
    bool m_manualMode = false;
    double m_scaleFactor = 1.0;
    PLCellFormatterPtr m_formatter;
    QTextLayout m_layout;
    QString m_identifier;
    PLDocumentInterface* m_document = nullptr;
    uint64_t m_newWidth = 0;
    uint64_t m_width = 0;
    uint64_t m_printWidth = 0;
    QRectF m_lastValidFrame;
    QRectF m_frame;
    bool m_isEmpty = false;
    bool m_resizeEditorOnTextChange = false;
    bool m_printing = false;
    uint64_t m_minimumLineHeight = 0;
    const PLRowInfo* m_rowInfo = nullptr;
    uint64_t m_currentScaledRowHeight = 0;
    int m_clickCount = 1;
    // Measured sizes by font, then by text and width: fitting a column over many rows lays each distinct
    // text out once per font, even where rows of several styles alternate.
    QFont m_sizeCacheFont;
    QHash<QFont, QHash<QString, QSizeF>> m_sizeCaches;
    QHash<QString, QSizeF>* m_sizeCache = nullptr;
};
