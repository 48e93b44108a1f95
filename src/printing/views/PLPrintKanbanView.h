#pragma once

#include "printing/views/PLKanbanHorizontalPageData.h"
#include "printing/views/PLPrintKanbanEntry.h"
#include "printing/views/PLPrintView.h"
#include "views/kanban/PLKanbanCardLayout.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class PLKanbanColumn;
class PLKanbanViewDisplayConfig;
class PLResourceTintColors;
class PLTask;

/// The printable Kanban board: every board column becomes a printed column and each of its tasks a card.
/// Columns are packed left to right into horizontal pages; a column's cards run down and continue in the same
/// column on the next page down, under its repeated title. The fit modes scale the whole board.
///
/// The board is taken as a list of columns with their tasks in board order, shared with the views made for
/// printing. Where each card falls is kept in the print view's own records.
class PLPrintKanbanView : public PLPrintView
{
public:
    /// One board column with its cards in board order.
    struct BoardColumn
    {
        std::shared_ptr<PLKanbanColumn> column;
        QList<std::shared_ptr<PLTask>> tasks;
    };
    using Board = std::vector<BoardColumn>;
    /// One placed card: its task, its column entry of the horizontal pass, its horizontal page and its
    /// rectangle on its page (page coordinates).
    struct PrintedCard
    {
        std::shared_ptr<PLTask> task;
        uint64_t horizontalPage = 0;
        uint64_t pageColumnIndex = 0;
        QRectF rect;
    };

    /// The board's columns of the project in their order, each with the tasks the board shows in it.
    static std::shared_ptr<const Board> boardFromColumns(const QList<std::shared_ptr<PLKanbanColumn>>& columns);

    PLPrintKanbanView(PLDocument* document, std::shared_ptr<PLKanbanViewDisplayConfig> config,
        std::shared_ptr<const Board> board, const PLResourceTintColors* tints = nullptr);

    /// The status strip's colour: on schedule green, late red, future yellow; none for complete.
    static std::optional<QColor> colorForStatus(int32_t status);
    /// The caption under a column title: empty at 0 % or below, a lower bound below 100 %, plain from 100 %.
    static QString percentCompleteCaption(int64_t percentComplete);
    /// A board column's printed width at the scale: (stored width − 28) × s rounded down, at least 1 point.
    static double printedColumnWidth(double storedWidth, double scale);

    // The page hooks.
    std::unique_ptr<PLPrintView> printViewForPrinting() const override;
    bool hasLegend() const override { return false; }
    bool hasBoxes() const override { return true; }
    bool canHaveOuterBorders() const override { return true; }
    QSizeF minimumPageSize() const override;
    void prepareData() override;
    double calculateScaleForFitToPage() override;
    void printViewWillBeginCalculatingPages() override;
    uint64_t calculateHorizontalPages() override;
    uint64_t calculateVerticalPages() override;
    void drawContentInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal,
        uint64_t vertical) override;

    // Measuring.
    /// Sets the metrics and fonts for the scale.
    void setMetricsForScale(double scale);
    /// A card's size for a printed column width at the current metrics: the board's card outline.
    QSizeF boxSizeWithTask(const PLTask& task, double columnWidth);
    /// The height of a column's title (and percent line) above its cards.
    double headerHeight() const;
    double headerHeightForScale(double scale) const;
    /// The whole board printed in one piece at the scale; leaves the metrics of that scale set.
    QSizeF contentSizeForScale(double scale);

    // The layout's results.
    PLKanbanViewDisplayConfig* kanbanViewDisplayConfig() const { return m_config.get(); }
    QSizeF cellSpacing() const { return m_cellSpacing; }
    double margin() const { return m_margin; }
    double rowSpace() const { return m_rowSpace; }
    double tagColorWidth() const { return m_tagColorWidth; }
    static constexpr double columnInset = 28;
    QSizeF maxBoxSize() const { return m_maxBoxSize; }
    const QFont& titleFont() const { return m_titleFont; }
    const QFont& titlePropsFont() const { return m_titlePropsFont; }
    const std::vector<PLKanbanHorizontalPageData>& horizontalPageData() const { return m_horizontalPageData; }
    /// Every card, column by column in board order.
    const std::vector<PrintedCard>& cards() const { return m_cards; }
    /// The card of the task; null when it is not printed.
    const PrintedCard* cardForTask(const PLTask* task) const;
    /// The column entries of a grid page with their cards; empty for a page without a record.
    const std::vector<PLPrintKanbanEntry>& columnsOnPage(uint64_t pageIndex) const;

    void drawColumn(QPainter& painter, PLPrintKanbanEntry& entry, const PLDrawContext& context);
    /// A card through the board's own card painter, its outline on the card's rectangle.
    void drawTask(QPainter& painter, const PrintedCard& card, const PLDrawContext& context) const;
    /// The board's card laid out at the print scale for a printed column of the width.
    PLKanbanCardLayout cardLayout(const PLTask& task, double columnWidth) const;

private:
    void paperSizeError(const QSizeF& neededSize);
    /// The page record of horizontal page `column` and vertical page `row`, made with whole rows on demand.
    uint64_t printPageForColumn(uint64_t column, uint64_t row);
    double textHeight(const QString& text, const QFont& font, double width, bool wrap) const;
    QColor headerTextColor(const PLDrawContext& context) const;

    std::shared_ptr<PLKanbanViewDisplayConfig> m_config;
    std::shared_ptr<const Board> m_board;
    const PLResourceTintColors* m_tints = nullptr;
    QSizeF m_cellSpacing;
    QSizeF m_maxBoxSize;
    uint64_t m_horizontalPages = 0;
    uint64_t m_verticalPages = 0;
    std::vector<PLKanbanHorizontalPageData> m_horizontalPageData;
    std::vector<PrintedCard> m_cards;
    QHash<const PLTask*, uint64_t> m_cardIndex;
    std::vector<std::vector<PLPrintKanbanEntry>> m_pageColumns;
    double m_metricsScale = 0;
    double m_margin = 0;
    double m_rowSpace = 0;
    double m_tagColorWidth = 0;
    QFont m_titleFont;
    QFont m_titlePropsFont;
    /// Card heights by task, printed column width and scale, kept for one layout: the fit search measures
    /// the board more than once.
    struct CardKey
    {
        const PLTask* task;
        double width;
        double scale;
        bool operator==(const CardKey& other) const = default;
    };
    struct CardKeyHash
    {
        size_t operator()(const CardKey& key) const
        {
            return std::hash<const void*>()(key.task) ^ (std::hash<double>()(key.width) * 31)
                ^ (std::hash<double>()(key.scale) * 131);
        }
    };
    std::unordered_map<CardKey, double, CardKeyHash> m_cardHeights;
};
