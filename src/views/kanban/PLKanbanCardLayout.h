#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class PLKanbanViewDisplayConfig;
class PLResource;
class PLTask;

/// The colour a card marks a task status with: 0 (on schedule) green, 1 (late) red, 2 (future) yellow;
/// none for any other status (complete).
std::optional<QColor> kanbanColorForStatus(int32_t status);

/// A card's fonts come in two sizes: as first laid out for its task, and slightly smaller once the
/// board's configuration has changed under it (the column then refreshes its cards in place).
enum class PLKanbanCardFontSet { Initial, Refreshed };

/// One line of the resource area: the resource's icon and name.
struct PLKanbanCardResourceLine
{
    const PLResource* resource = nullptr;
    QString name;
    QRectF iconRect;
    QRectF nameRect;
};

/// Where everything of one card goes, in the coordinates of the card's row (0, 0, row width, height).
/// The card takes the row less a gutter of 8 × s on either side; its outline is that frame inset by
/// 4 × s vertically; its content keeps the margins of the card from the frame.
struct PLKanbanCardLayout
{
    double scale = 1;
    double height = 0;
    /// The card's own frame inside the row, and the rounded outline drawn in it.
    QRectF cardFrame;
    QRectF outline;
    double outlineRadius = 0;
    std::optional<QColor> tagColor;
    /// The strip of the tag colour at the outline's left edge (empty without a tag colour).
    QRectF tagStrip;

    QString title;
    QFont titleFont;
    QRectF titleRect;

    bool showsNotes = false;
    QString notes;
    QFont notesFont;
    QRectF notesRect;

    bool showsResources = false;
    QFont resourceFont;
    /// The inner container of the resource area and its lines, first at the top.
    QRectF resourcesRect;
    std::vector<PLKanbanCardResourceLine> resourceLines;
};

/// The side of a resource line's icon: ⌈10.6 × s⌉.
double kanbanResourceIconSide(double scale);
/// The height of one resource line: the icon side plus 2 × s.
double kanbanResourceLineHeight(double scale);

/// Lays out the card of the task for a row of the width, with the configuration's scale factor, styles
/// and switches. A pure function of its arguments: the column caches the result per task and width.
PLKanbanCardLayout kanbanCardLayout(
    const PLTask& task, const PLKanbanViewDisplayConfig& config, double rowWidth, PLKanbanCardFontSet fonts);
/// The same at another scale than the configuration's (a printed board's).
PLKanbanCardLayout kanbanCardLayout(const PLTask& task, const PLKanbanViewDisplayConfig& config, double rowWidth,
    PLKanbanCardFontSet fonts, double scale);
/// The gutter a card keeps from either side of its row: 8 × s.
double kanbanCardGutter(double scale);

/// The height a card of the task would take, without building the rest of its layout's texts twice.
double kanbanCardHeight(
    const PLTask& task, const PLKanbanViewDisplayConfig& config, double rowWidth, PLKanbanCardFontSet fonts);
