#pragma once

#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"

#include <QDebug>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <memory>
#include <vector>

class PLCellStyle;
class PLColor;
class PLColumnDescription;
class PLDocumentInterface;
class PLProject;
class PLSummaryGraph;
class PLUndoManager;

/// What a series shows of the samples of a slot (stored numbers).
enum class PLSummaryType : int32_t {
    Sum = 0,
    CumulativeSum = 1,
    Minimum = 2,
    Maximum = 3,
    Average = 4,
    StandardDeviation = 5,
};

/// How a series is drawn (stored numbers).
enum class PLSummaryDisplayType : int32_t { Bar = 0, Line = 1, Numeric = 2 };

/// The figures of one time slot of a series. A fresh slot starts its minimum at the largest double and
/// its maximum at the smallest positive one, so that the first sample sets both.
struct PLSummaryGraphDetailValue
{
    static constexpr double freshMinimum = std::numeric_limits<double>::max();
    static constexpr double freshMaximum = std::numeric_limits<double>::min();

    bool hasValue = false;
    /// Laid out by the graph and print views: the slot's column, bar and label, then the printed three.
    std::array<QRectF, 6> rects {};
    PLDateTime start = PLNoDate;
    /// The start of the slot's last day.
    PLDateTime finish = PLNoDate;
    uint64_t count = 0;
    double sum = 0;
    double cumulativeSum = 0;
    double minimum = freshMinimum;
    double maximum = freshMaximum;
    double average = 0;
    double standardDeviation = 0;

    const QRectF& columnRect() const { return rects[0]; }
    /// The record answered for a missing slot: every figure 0, no dates.
    static PLSummaryGraphDetailValue empty();
};

QDebug operator<<(QDebug debug, const PLSummaryGraphDetailValue& value);
void PrintTo(const PLSummaryGraphDetailValue& value, std::ostream* os);

/// One series of a summary graph: the usage line it sums, how it summarises and draws it, and after
/// each recalculation one record per time slot of the graph. Its switches of undo and notification are
/// those of its graph.
class PLSummaryGraphValue : public PLCoding, public std::enable_shared_from_this<PLSummaryGraphValue>
{
public:
    static constexpr int64_t classVersion = 10;

    PLSummaryGraphValue() = default;
    explicit PLSummaryGraphValue(PLSummaryGraph* parent);
    ~PLSummaryGraphValue() override;

    PLSummaryGraph* parent() const { return m_parent; }
    void setParent(PLSummaryGraph* parent) { m_parent = parent; }
    PLProject* project() const;
    PLDocumentInterface* document() const;
    PLUndoManager* undoManager() const;

    /// Null when the stored identifier names no usage line.
    std::shared_ptr<PLColumnDescription> columnDescription() const;
    const QString& columnIdentifier() const { return m_columnIdentifier; }
    PLSummaryType summaryType() const { return m_summaryType; }
    /// "" for a type outside the enumeration.
    QString localizedSummaryType() const;
    bool limitValues() const { return m_limitValues; }
    PLSummaryDisplayType displayType() const { return m_displayType; }
    bool showLabel() const { return m_showLabel; }
    /// The graph's label style; the stored one is only archived.
    std::shared_ptr<PLCellStyle> labelStyle() const;
    const std::shared_ptr<PLCellStyle>& storedLabelStyle() const { return m_labelStyle; }
    double strokeLineWidth() const { return m_strokeLineWidth; }
    const std::shared_ptr<PLColor>& color() const { return m_color; }
    /// Blue for a task-summary graph, green for the others; never stored.
    std::shared_ptr<PLColor> defaultColor() const;

    void setColumnDescription(const std::shared_ptr<PLColumnDescription>& column);
    void setSummaryType(PLSummaryType type);
    void setLimitValues(bool limit);
    void setDisplayType(PLSummaryDisplayType type);
    void setShowLabel(bool show);
    void setStrokeLineWidth(double width);
    /// Stores the colour given; a colour value never changes, so sharing it is a copy.
    void setColor(const std::shared_ptr<PLColor>& color);
    /// Sets the colour without undo or notification (a series read without one).
    void setColorSilently(const std::shared_ptr<PLColor>& color) { m_color = color; }

    // Slots.
    PLDateTime startDate() const { return m_startDate; }
    PLDateTime finishDate() const { return m_finishDate; }
    uint64_t numberOfValues() const { return m_values.size(); }
    std::vector<PLSummaryGraphDetailValue>& values() { return m_values; }
    const std::vector<PLSummaryGraphDetailValue>& values() const { return m_values; }
    void clearDetailValues();
    /// Lays out count fresh slots (one when count is 0 and start < finish); the caller bounds count.
    void initDetailValuesWithStart(PLDateTime start, PLDateTime finish, uint64_t count);
    /// The slot whose first and last day enclose date (both inclusive), or the empty record.
    PLSummaryGraphDetailValue usageDetailForDate(PLDateTime date) const;
    /// The index of that slot, or -1.
    int64_t indexOfDetailForDate(PLDateTime date) const;
    PLSummaryGraphDetailValue usageDetailAtIndex(uint64_t index) const;
    void updateUsageDetail(const PLSummaryGraphDetailValue& value, uint64_t index);
    /// The running total of the cumulative sums while slots are filled.
    double lastSummaryValue() const { return m_lastSummaryValue; }
    void setLastSummaryValue(double value) { m_lastSummaryValue = value; }

    static QString className() { return QStringLiteral("PLSummaryGraphValue"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    /// Registers the inverse on the document's undo manager when the graph registers undo.
    void registerUndo(std::function<void(PLSummaryGraphValue&)> inverse, const QString& actionKey);
    void postConfigChange() const;
    void updateGraphs() const;

    PLSummaryGraph* m_parent = nullptr;
    QString m_columnIdentifier;
    PLSummaryType m_summaryType = PLSummaryType::Sum;
    PLSummaryDisplayType m_displayType = PLSummaryDisplayType::Bar;
    bool m_limitValues = false;
    bool m_showLabel = true;
    std::shared_ptr<PLCellStyle> m_labelStyle;
    double m_strokeLineWidth = 1.0;
    std::shared_ptr<PLColor> m_color;
    PLDateTime m_startDate = PLNoDate;
    PLDateTime m_finishDate = std::numeric_limits<int64_t>::max();
    std::vector<PLSummaryGraphDetailValue> m_values;
    double m_lastSummaryValue = 0;
};
