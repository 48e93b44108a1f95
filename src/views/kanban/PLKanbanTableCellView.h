#pragma once

#include "foundation/PLDrawContext.h"
#include "views/kanban/PLKanbanCardLayout.h"

#include <QImage>

#include <memory>
#include <optional>

class PLKanbanViewDisplayConfig;
class PLResourceTintColors;
class PLTask;
class QPainter;

/// How a card is shown at the moment: selected in its column, or with its context menu open.
struct PLKanbanCardState
{
    bool selected = false;
    bool rightMouseDown = false;
};

/// What one card is painted for besides its layout: the task, the board's configuration, the status strip's
/// colour, the tints of the resource icons (none draws them in the text colour) and the card's state.
struct PLKanbanCardPaint
{
    const PLTask* task = nullptr;
    const PLKanbanViewDisplayConfig* config = nullptr;
    std::optional<QColor> tagColor;
    const PLResourceTintColors* tints = nullptr;
    PLKanbanCardState state;
};

/// Paints a card from its layout into the row rectangle: the rounded outline in the border colour (the
/// attention colour for a critical task when the board marks them), the fill, the status strip, title, notes
/// and resource lines, in the colours of the drawing's theme. The board and its printed pages paint every card
/// through it.
void drawKanbanCard(QPainter& painter, const PLKanbanCardLayout& layout, const QRectF& rowRect,
    const PLKanbanCardPaint& card, const PLDrawContext& context);

/// The card of one task on the Kanban board: not a widget (a column may hold tens of thousands of
/// cards) but the layout and painting of one row, which the column table draws into its viewport for
/// the rows that meet the dirty rectangle. The column reuses cards: it hands a card a task and the
/// board's configuration, and tells it of changes; the card keeps its layout until then.
class PLKanbanTableCellView
{
public:
    PLKanbanTableCellView() = default;

    void setDisplayConfig(const std::shared_ptr<PLKanbanViewDisplayConfig>& config);
    const std::shared_ptr<PLKanbanViewDisplayConfig>& displayConfig() const { return m_config; }
    /// Takes the task and lays the card out anew with the first-time fonts.
    void setTask(const std::shared_ptr<PLTask>& task);
    const std::shared_ptr<PLTask>& task() const { return m_task; }
    std::optional<QColor> tagColor() const { return m_tagColor; }
    void setTagColor(const std::optional<QColor>& color) { m_tagColor = color; }
    /// The tints of the resource types for the resource icons; none draws them in the text colour.
    void setResourceTintColors(const PLResourceTintColors* tints) { m_tints = tints; }

    /// The configuration or its styles changed: laid out again with the refreshed (smaller) fonts.
    void displayConfigDidChange();
    /// The task, its assignments or their number changed: the tag colour follows the status, and the
    /// card is laid out again.
    void taskDidChange();

    static std::optional<QColor> colorForStatus(int32_t status) { return kanbanColorForStatus(status); }

    /// The card's layout for a row of the width, cached until the width or the card's content changes.
    const PLKanbanCardLayout& layoutForWidth(double rowWidth) const;
    double heightForWidth(double rowWidth) const { return layoutForWidth(rowWidth).height; }

    /// Paints the card into the row rectangle (its width sets the layout; the height is the layout's).
    void draw(
        QPainter& painter, const QRectF& rowRect, const PLDrawContext& context, const PLKanbanCardState& state) const;
    /// The card drawn unselected on a transparent image of its size at the device pixel ratio.
    QImage dragImage(double rowWidth, double devicePixelRatio = 1.0) const;

private:
    void invalidateLayout() { m_layoutValid = false; }

    std::shared_ptr<PLTask> m_task;
    std::shared_ptr<PLKanbanViewDisplayConfig> m_config;
    std::optional<QColor> m_tagColor;
    const PLResourceTintColors* m_tints = nullptr;
    PLKanbanCardFontSet m_fonts = PLKanbanCardFontSet::Initial;

    mutable PLKanbanCardLayout m_layout;
    mutable double m_layoutWidth = -1;
    mutable bool m_layoutValid = false;
};
