#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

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

/// The bar-type entry that a bar style's line endings stand for: 0/0 → 0, 2/2 → 1, 0/3 → 2, else -1.
int plBarTypeEntryForLineEndings(int64_t startShape, int64_t endShape);

/// The captions of the project's task columns in the order of their sorted list.
QStringList plTaskColumnCaptions(const PLProject* project);
/// The index of the first caption equal to the text, ignoring case; -1 for none or an empty text.
int plIndexOfCaption(const QStringList& captions, const QString& text);
/// The first caption that begins with the typed text, ignoring case; the text itself when none does.
QString plCompletedCaption(const QStringList& captions, const QString& typed);
