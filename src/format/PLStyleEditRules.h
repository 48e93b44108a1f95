#pragma once

#include "foundation/PLShadow.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class PLCellStyle;
class PLContentViewDisplayConfig;
class PLProject;
class PLStyle;

// The rules by which the entry page and its style editors arrange themselves for a style and a view.

/// The parts of a style's preview: all three for a custom style or a style shown without a view, the box
/// for a view with boxes, the row and the bar for a view with bars, else the row; none without a style.
uint64_t plPreviewVisibleParts(const PLStyle* style, const PLContentViewDisplayConfig* config);

/// The editors of the entry page.
enum class PLStyleEditorKind : int32_t { Simple = 0, Advanced = 1 };

/// How the entry page arranges its panels for what it has.
struct PLEntryPageArrangement
{
    /// With a view and no style the page keeps its panels as they are.
    bool unchanged = false;
    bool previewShown = false;
    bool globalShown = false;
    bool simpleShown = false;
    bool advancedShown = false;
    /// The simple editor hears `viewDidHide` before its set-up (its sections all visible again).
    bool simpleResetFirst = false;
    /// The simple editor hears `viewDidHide` after being hidden.
    bool simpleHiddenNotice = false;
    uint64_t visibleParts = 0;

    bool operator==(const PLEntryPageArrangement&) const = default;
};

PLEntryPageArrangement plEntryPageArrangement(
    const PLStyle* style, const PLContentViewDisplayConfig* config, PLStyleEditorKind editor);

/// The sections of the simple style editor.
struct PLSimpleEditorSections
{
    bool name = false;
    bool text = false;
    bool bar = false;
    bool box = false;
    bool textSeparator = false;
    bool barSeparator = false;
    bool boxSeparator = false;

    bool operator==(const PLSimpleEditorSections&) const = default;
};

/// A custom style: name, bar and box; a standard style: the bar section for a view with bars, the box
/// section for a view with boxes, the text section for any other view or without a view.
PLSimpleEditorSections plSimpleEditorSections(const PLStyle& style, const PLContentViewDisplayConfig* config);

/// The part editors of the advanced style editor for a style and a view: a custom style shows the name and
/// all three (lines under the cell and bar editors), a standard style the box editor for a view with boxes,
/// the cell and bar editors for one with bars (a line under the cell editor), else the cell editor alone.
struct PLAdvancedEditorArrangement
{
    bool name = false;
    bool cell = false;
    bool bar = false;
    bool box = false;
    bool cellLine = false;
    bool barLine = false;
    bool footer = false;

    bool operator==(const PLAdvancedEditorArrangement&) const = default;
};

PLAdvancedEditorArrangement plAdvancedEditorArrangement(const PLStyle* style, const PLContentViewDisplayConfig* config);

/// The parts of the bar style editor's tree: the start ending (with the three middle bars 9 to 11 under
/// it), the end ending and the five texts; 0 is the hidden root and 2 belongs to no row.
enum class PLBarPart : uint64_t {
    Root = 0,
    Start = 1,
    End = 3,
    LeftText = 4,
    TopText = 5,
    InsideText = 6,
    BottomText = 7,
    RightText = 8,
    NormalBar = 9,
    ProgressBar = 10,
    BaselineBar = 11,
};

/// The tabs of the bar style editor.
enum class PLBarPartTab : int32_t { Bar = 0, LineEnding = 1, Text = 2, General = 3 };

/// The texts around a bar as the bar style numbers them (`PLBarTextPosition`).
enum class PLBarPartText : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3, Inside = 4 };
/// The text a part edits: parts 4 to 8 the left, top, inside, bottom and right texts; none for the others.
std::optional<PLBarPartText> plBarPartText(uint64_t part);

/// The tab that edits a part: the middle bars the bar tab, the endings the line-ending tab, the texts the
/// text tab, anything else (the root, 2, unknown parts) the general tab.
PLBarPartTab plBarPartTab(uint64_t part);
/// The bar type a part edits: 1 for the progress bar, 2 for the baseline bar, else 0.
int32_t plBarPartBarType(uint64_t part);
/// Whether a row of the part may be selected: every part but 2.
bool plBarPartIsSelectable(uint64_t part);

/// What the font picker of the whole bar shows for the fonts of its five texts: the family, face and size
/// they share (the size in the styles' logical pixels); a value that differs is empty (0 for the size), and
/// once the families differ all three are.
struct PLCommonTextFont
{
    QString family;
    QString face;
    double size = 0;

    bool operator==(const PLCommonTextFont&) const = default;
};

PLCommonTextFont plCommonTextFont(const QList<QFont>& fonts);

/// The fill a bar's stroke colour brings along: for the normal bar the colour blended 80 percent toward
/// white, for the progress and baseline bars (and the line endings) the colour itself.
QColor plFillForStrokeColor(int32_t barType, const QColor& stroke);

/// The group of the cell style editor's list a column style goes in, by its identifier's prefix.
enum class PLColumnStyleGroup : int32_t { None = -1, Task = 0, Resource = 1, Assignment = 2 };
PLColumnStyleGroup plColumnStyleGroup(const QString& identifier);

/// The row of the cell style list selected after column styles were removed: the first row that was
/// selected, less one (0 when it was one of the two built-in rows), at most the new list's last row, and
/// the row before it when that is a heading; never below 0. `isHeading` tells the rows of the new list.
int plRowAfterColumnStyleRemoval(int firstSelectedRow, int newRowCount, const std::function<bool(int)>& isHeading);

/// The bar-type entry that a bar style's line endings stand for: 0/0 → 0, 2/2 → 1, 0/3 → 2, else -1.
int plBarTypeEntryForLineEndings(int64_t startShape, int64_t endShape);

/// The captions of the project's task columns in the order of their sorted list.
QStringList plTaskColumnCaptions(const PLProject* project);
/// The index of the first caption equal to the text, ignoring case; -1 for none or an empty text.
int plIndexOfCaption(const QStringList& captions, const QString& text);
/// The first caption that begins with the typed text, ignoring case; the text itself when none does.
QString plCompletedCaption(const QStringList& captions, const QString& typed);

/// What the cell style editor's four pickers show for the selected cell styles: current and default
/// values, and which of them differ between the selected styles (the value is then none).
struct PLCellStylePickerValues
{
    PLColorPtr fontColor;
    PLColorPtr cellColor;
    PLFontPtr font;
    std::optional<PLShadow> shadow;
    PLColorPtr defaultFontColor;
    PLColorPtr defaultCellColor;
    PLFontPtr defaultFont;
    std::optional<PLShadow> defaultShadow;
    bool fontColorMultiple = false;
    bool cellColorMultiple = false;
    bool fontMultiple = false;
    bool shadowMultiple = false;
    bool fontColorMultipleDefaults = false;
    bool cellColorMultipleDefaults = false;
    bool fontMultipleDefaults = false;
    bool shadowMultipleDefaults = false;
};

/// The default of a cell style's type, theme and family that the editor's default entries write; the
/// default usage style for a usage style when `usageDefaults` is set (what one selected row shows).
std::shared_ptr<PLCellStyle> plCellStyleDefaults(const PLCellStyle& style, bool usageDefaults);

/// The pickers' values for the selected cell styles in row order: one style shows its values and those
/// of its default (the usage default for a usage style); several start from the first and its default,
/// and every value on which a further style (or its default) differs — a value missing on one side only
/// counts as different — becomes none and stays so.
PLCellStylePickerValues plCellStylePickerValues(const QList<std::shared_ptr<PLCellStyle>>& styles);

/// Colours and fonts compared by value, as the user sees them: both missing, or both there and drawing
/// alike (a grey equals the RGB colour of the same components).
bool plColorsEqual(const PLColorPtr& a, const PLColorPtr& b);
bool plFontsEqual(const PLFontPtr& a, const PLFontPtr& b);
