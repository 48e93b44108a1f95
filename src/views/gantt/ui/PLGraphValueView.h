#pragma once

#include "foundation/PLDateTime.h"
#include "views/gantt/ui/PLGraphValue.h"
#include "views/gantt/ui/PLGraphView.h"

#include <QFont>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class PLGraphView;
class PLProject;
class PLResource;
class PLSummaryGraph;
struct PLSummaryGraphDetailValue;
enum class PLSummaryType : int32_t;

/// The content of the value bubble: the title with the period and one line per series that has a value in
/// it (label right-aligned, value left-aligned), or for a resource-usage graph the units, the most work
/// possible and the work of one column. It computes its lines and size for a graph, a date and a column and
/// draws them in white on the popover's dark background.
class PLGraphValueView : public QWidget
{
public:
    explicit PLGraphValueView(QWidget* parent = nullptr);

    /// Rebuilds the lines, the cell rectangle and the size the bubble needs.
    void showValuesOfSummaryGraph(const std::shared_ptr<PLSummaryGraph>& graph, PLDateTime date, PLGraphView* graphView,
        uint64_t column, const QRectF& rect);
    bool haveValues() const { return !m_values.empty(); }
    const std::vector<PLGraphValue>& values() const { return m_values; }
    QSizeF newFrameSize() const { return m_newSize; }
    QRectF cellRect() const { return m_cellRect; }
    std::shared_ptr<PLSummaryGraph> summaryGraph() const { return m_summaryGraph.lock(); }

    /// The text of one summary value and its figure (the empty markers as 0); "" for a record without value.
    static QString labelForDetailValues(const PLSummaryGraphDetailValue& slot, PLSummaryType type,
        const QString& detailName, const PLSummaryGraph& graph, double* value);
    /// The three lines of a resource-usage column: units (work over maxUnits × working minutes, 0 without
    /// working time), the most work possible and the work.
    static std::vector<std::pair<QString, QString>> usageLines(
        double work, double workingMinutes, double maxUnits, const PLProject* project, const PLResource* resource);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clear();
    void layoutLines(double widestLabel, double widestValue, double titleWidth, double titleHeight);
    void showSummaryValues(const PLSummaryGraph& graph, PLDateTime date, PLGraphView* graphView, const QRectF& rect);
    void showUsageValues(const PLSummaryGraph& graph, PLDateTime date);

    QPointer<PLGraphView> m_graphView;
    std::weak_ptr<PLSummaryGraph> m_summaryGraph;
    std::vector<PLGraphValue> m_values;
    QSizeF m_newSize { 10, 10 };
    QRectF m_cellRect;
    QFont m_font;
    double m_fontHeight = 0;
};
