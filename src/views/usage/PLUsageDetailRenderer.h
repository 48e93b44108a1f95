#pragma once

#include "foundation/PLDrawContext.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class PLColumnDescription;
class PLDocumentInterface;
class PLProject;
class PLTextGridCell;
class PLTimelineGeometry;
class PLUsageDetailCells;
class PLUsageDetailGeometry;
class PLUsageViewDisplayConfig;
class QPainter;

/// What the usage grid shows besides its values: focus, selection and how far rows continue.
struct PLUsageDetailPaintState
{
    /// The outline of the selection, drawn only while `showSelection` is on (the grid is the active view or
    /// has rows selected).
    QPainterPath selectionPath;
    bool showSelection = false;
    /// The focused sheet row (-1 for none): filled with the focus colour in the grid and the strip.
    int64_t focusedRow = -1;
    /// The sheet rows selected, for the strip's captions; the strip shows no focus while the selection is
    /// hidden.
    bool hideSelection = false;
    /// The focused cell (grid row and column); -1 for none.
    int64_t focusedGridRow = -1;
    int64_t focusedColumn = -1;
    /// The height of rows past the sheet's rows, scaled.
    double scaledDefaultRowHeight = 17;
    /// The view's width: the area right of the last period is shaded up to it.
    double viewWidth = 0;
    /// The configuration's today line; a printed page draws its own, through its timescale header.
    bool showsToday = true;
};

/// Paints any rectangle of the usage grid into any painter: the background with the work-free time and the
/// shading past the last period, each row's colour and its focus band, one cell per shown detail line and
/// period, the grid lines under every line and row and between the periods, the today line and the
/// selection outline; rows continue past the sheet's rows at the default height. The strip naming the lines
/// and the corner are painted here too. Only what meets the rectangle is visited: rows by binary search on the
/// sheet's prefix sums, periods by arithmetic from x, and each visible row asked once per visible period
/// for the values of all its lines together.
class PLUsageDetailRenderer
{
public:
    PLUsageDetailRenderer(
        const PLUsageDetailGeometry& geometry, const PLUsageDetailCells& cells, const PLTimelineGeometry& timeline);
    ~PLUsageDetailRenderer();

    void setSource(PLUsageViewDisplayConfig* config, PLProject* project, PLDocumentInterface* document);
    /// Makes one cell per shown line from the line's column description (its cell class, alignment and
    /// editability), in order.
    void setDetailColumns(const QList<std::shared_ptr<PLColumnDescription>>& columns);
    uint64_t detailCellCount() const { return uint64_t(m_detailCells.size()); }
    PLTextGridCell* detailCell(uint64_t line) const;
    /// The captions' width: the widest caption (at least the corner's title) measured in the font.
    static double stripWidthForCaptions(const QStringList& captions, const QString& title, const QFont& font);

    void paint(
        QPainter& painter, const QRectF& dirty, const PLUsageDetailPaintState& state, const PLDrawContext& context);
    /// The strip left of the grid: each line's caption in the rows of entries, the focused row, the
    /// separators; the rectangle is in the grid's y and the strip's x.
    void paintStrip(QPainter& painter, const QRectF& dirty, double stripWidth, const PLUsageDetailPaintState& state,
        const PLDrawContext& context);

    /// The corner above the strip: the header style's fill, the title of the lines (its arrow lit while the
    /// pointer is over the menu button) and the lines closing it at the right and the bottom.
    void paintCorner(QPainter& painter, const QRectF& rect, double stripWidth, double headerHeight, bool mouseInButton,
        const PLDrawContext& context);
    /// The corner's title: "Details" in the strip's language.
    static QString cornerTitle();

    /// How many times the last paint asked an entry for its values (one per visible row and period).
    uint64_t lastValueRequests() const { return m_valueRequests; }

private:
    struct Colors;
    Colors colors() const;
    void paintRows(QPainter& painter, const QRectF& dirty, const PLUsageDetailPaintState& state,
        const PLDrawContext& context, const Colors& colors);
    void paintLines(QPainter& painter, const QRectF& dirty, const PLUsageDetailPaintState& state,
        const PLDrawContext& context, const Colors& colors) const;
    /// The first row meeting y and its top; rows past the sheet's rows are numbered on at the default
    /// height.
    void firstRowAt(double y, const PLUsageDetailPaintState& state, uint64_t* row, double* top) const;
    double lineHeightOfRow(uint64_t row, const PLUsageDetailPaintState& state) const;
    double heightOfRow(uint64_t row, const PLUsageDetailPaintState& state) const;

    const PLUsageDetailGeometry& m_geometry;
    const PLUsageDetailCells& m_cells;
    const PLTimelineGeometry& m_timeline;
    PLUsageViewDisplayConfig* m_config = nullptr;
    PLProject* m_project = nullptr;
    PLDocumentInterface* m_document = nullptr;
    std::vector<std::unique_ptr<PLTextGridCell>> m_detailCells;
    std::vector<std::shared_ptr<PLColumnDescription>> m_columns;
    uint64_t m_valueRequests = 0;
};
