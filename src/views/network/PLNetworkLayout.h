#pragma once

#include "views/network/PLNetworkViewRows.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PLBoxStyle;
class PLLink;
class PLNetworkViewDisplayConfig;
class PLProject;
class PLTask;

/// One drawn link of the diagram: its ends' boxes and the union of their frames (unshifted).
struct PLNetworkLink
{
    const PLLink* link = nullptr;
    const PLBox* predecessor = nullptr;
    const PLBox* successor = nullptr;
    QRectF frame;
    /// Drawn in the attention colour: critical tasks are indicated and the predecessor is critical.
    bool critical = false;
};

/// The route of one link: a one-point-wide path out of the middle of the predecessor's right edge, bending in
/// the gap half a spacing right of it, into one point left of the middle of the successor's left edge; and the
/// arrowhead's triangle (tip first).
struct PLNetworkLinkRoute
{
    std::vector<QPointF> path;
    std::array<QPointF, 3> arrow;
};

/// The network diagram's layout for one view: the grid filled from the project's outline and links, the
/// scaled geometry, every box's frame and text, the search text's ranges and the sorted link list. Pure: it
/// reads the project and the configuration and writes nothing into them (apart from the box styles' date
/// setting that every view sets before it draws with a style). Frames are stored unshifted; with
/// the project summary hidden every user goes through `displayRect`, which moves them one column step left.
class PLNetworkLayout
{
public:
    PLNetworkLayout() = default;

    // Geometry. Making a value odd adds 1 when its integer part is even; the closure side stays even.
    static QSizeF boxSizeForScale(QSizeF reference, double scaleFactor);
    static QSizeF cellSpacingForScale(double scaleFactor);
    static QSizeF summaryClosureSizeForScale(double scaleFactor);
    static QSizeF unscaledBoxSizeFor(QSizeF reference);
    static QSizeF unscaledCellSpacing() { return { 21, 21 }; }
    static QSizeF unscaledSummaryClosureSize() { return { 10, 10 }; }

    /// The route of a link between two box frames given as the view shows them.
    static PLNetworkLinkRoute linkRoute(
        const QRectF& predecessor, const QRectF& successor, QSizeF cellSpacing, QSizeF boxSize, double scaleFactor);
    /// The arrowhead's half height: 3 below scale 1, else 5 × scale rounded up.
    static double arrowSize(double scaleFactor);

    /// Widens a row: inserts empty cells at the index, and moves the rows of the further children and
    /// successors of the boxes right of it by as much, each row once. A row of more than 1001 cells stays.
    static void insertColumnsAtIndex(
        const PLNetworkViewRows& rows, PLNetworkViewRow* row, int64_t index, int64_t count);

    /// Rebuilds everything from the project (none: an empty diagram).
    void rebuild(const PLProject* project, const PLNetworkViewDisplayConfig* config);
    /// Changes the scale and recomputes the frames and links; the grid stays.
    void setScaleFactor(double scaleFactor);
    double scaleFactor() const { return m_scaleFactor; }

    const PLNetworkViewRows& rows() const { return m_rows; }
    int64_t rowCount() const { return m_rowCount; }
    int64_t columnCount() const { return m_columnCount; }
    /// 0 when the project summary is shown, 1 when its column is hidden.
    int64_t startIndex() const { return m_startIndex; }
    QSizeF referenceBoxSize() const { return m_referenceBoxSize; }
    QSizeF boxSize() const { return boxSizeForScale(m_referenceBoxSize, m_scaleFactor); }
    QSizeF cellSpacing() const { return cellSpacingForScale(m_scaleFactor); }
    QSizeF summaryClosureSize() const { return summaryClosureSizeForScale(m_scaleFactor); }
    QSizeF unscaledBoxSize() const { return unscaledBoxSizeFor(m_referenceBoxSize); }
    /// The size of the whole diagram, unshifted.
    QSizeF frameSize() const { return m_frameSize; }

    /// How far every frame moves left: a column step when the project summary is hidden.
    double shift() const;
    /// A stored frame as the view shows it.
    QRectF displayRect(const QRectF& frame) const { return frame.translated(-shift(), 0); }
    /// Whether a box is shown at all (column 0 is not while the project summary is hidden).
    bool isShown(const PLBox& box) const { return box.colIndex() >= m_startIndex; }

    const PLNetworkViewDisplayConfig* config() const { return m_config; }
    const PLProject* project() const { return m_project; }
    const PLBox* boxWithTask(const PLTask* task) const { return m_rows.boxWithTask(task); }
    /// Resolves the style of the task's box again (the task's style in this view changed); false when the task
    /// has no box.
    bool restyleBoxOfTask(const PLTask* task);
    /// The box shown under a point of the view, or none.
    const PLBox* boxAtPoint(QPointF point) const;
    /// The closure square at the top-left corner of a summary's box, as the view shows it.
    QRectF closureRect(const PLBox& box) const;
    /// Whether a point of the view lies in the closure square of a shown summary box.
    const PLBox* closureAtPoint(QPointF point) const;
    /// The shown boxes whose frames meet a rectangle of the view, found by division over rows and cells.
    std::vector<const PLBox*> boxesInRect(const QRectF& rect) const;
    /// The links whose frames meet a rectangle of the view, found by a search over the list sorted by top.
    std::vector<const PLNetworkLink*> linksInRect(const QRectF& rect) const;
    const std::vector<PLNetworkLink>& links() const { return m_links; }

    /// The search text: every box text in row order, left to right. The texts are built when first asked
    /// for (the find bar), not with every layout: the boxes draw their text themselves.
    uint64_t textLength() const
    {
        ensureTexts();
        return m_textLength;
    }
    /// The boxes in the order of the search text, their texts and ranges built.
    const std::vector<const PLBox*>& textBoxes() const
    {
        ensureTexts();
        return m_textBoxes;
    }
    /// The box whose text holds the character, by binary search; none past the end.
    const PLBox* boxForCharacterIndex(uint64_t index) const;
    /// One range per row that meets the rectangle of the view: from the text of the row's first box there to
    /// the end of its last one's.
    std::vector<PLRange> visibleTextRanges(const QRectF& rect) const;
    /// Where a range of the search text stands in the view: the rectangles of its part within the box of its
    /// first character; none when no box holds that character.
    std::vector<QRectF> rectsForCharacterRange(PLRange range) const;

private:
    struct Frame;

    std::unique_ptr<PLBox> createBox(PLTask* task);
    PLBoxStyle* boxStyleNamed(const QString& name, bool fresh);
    void placeChildren(Frame& frame);
    void placeSuccessors(Frame& frame);
    void runPlacement(PLTask* projectTask, PLBox* projectBox);
    void moveSuccessors(PLTask* task, PLBox* box);
    void updateTaskRects();
    void ensureTexts() const;
    void updateLinkRects();

    const PLProject* m_project = nullptr;
    const PLNetworkViewDisplayConfig* m_config = nullptr;
    PLNetworkViewRows m_rows;
    QHash<QString, PLBoxStyle*> m_boxStyles;
    std::vector<PLNetworkLink> m_links;
    double m_linkMaxHeight = 0;
    mutable std::vector<const PLBox*> m_textBoxes;
    mutable uint64_t m_textLength = 0;
    mutable bool m_textsBuilt = false;
    int64_t m_rowCount = 0;
    int64_t m_columnCount = 0;
    int64_t m_startIndex = 1;
    double m_scaleFactor = 1.0;
    QSizeF m_referenceBoxSize { 180, 60 };
    QSizeF m_frameSize;
};
