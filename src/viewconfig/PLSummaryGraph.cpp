/*
 * Holds the state of one summary graph and keeps the undo history, the project's figures and the
 * views in step with it. An undoable property setter ignores an unchanged value, registers its
 * inverse, stores the new value, has the project recompute if the figures depend on it, and posts
 * through the document. m_registerUndo and m_notify mute these setters, while the undo targets for
 * type and series ignore both. A computation lays out slots with initDetailValuesWithStart, widens
 * the extremes with addToExtremes and ends with settleExtremes.
 */
#include "viewconfig/PLSummaryGraph.h"

#include "foundation/PLUndoSupport.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLCellStyle.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <algorithm>
#include <cmath>

// The graph's fields, setters, series list and slots; its archive is in PLSummaryGraphArchive.cpp.

PLSummaryGraph::PLSummaryGraph(PLProject* project, PLTimelineClientDisplayConfig* config, int32_t type)
    : m_project(project)
    , m_displayConfig(config)
    , m_summaryGraphType(type)
{
    if (type == TaskSummary && project)
        m_summaryTask = project->projectTask();
    // The first series is part of making the graph: no undo, no notification.
    m_registerUndo = false;
    m_notify = false;
    auto value = std::make_shared<PLSummaryGraphValue>(this);
    // Appended directly, because addValue would also ask the project to recompute its graphs while
    // this one is still being constructed.
    m_values.append(value);
    numberOfValuesDidChange();
    m_registerUndo = true;
    m_notify = true;
}

PLSummaryGraph::~PLSummaryGraph()
{
    // Series kept alive by undo steps must not reach back into a graph that is gone.
    for (const auto& value : std::as_const(m_values)) {
        // A series that has since been given to another graph keeps its newer parent.
        if (value->parent() == this)
            value->setParent(nullptr);
    }
}

PLDocumentInterface* PLSummaryGraph::document() const
{
    return m_project ? m_project->document() : nullptr;
}

PLUndoManager* PLSummaryGraph::undoManager() const
{
    PLDocumentInterface* document = this->document();
    return document ? document->undoManager() : nullptr;
}

std::shared_ptr<PLCellStyle> PLSummaryGraph::titleStyle() const
{
    // The style comes from the display configuration, not from m_titleStyle; without a
    // configuration there is none.
    return m_displayConfig ? m_displayConfig->summaryGraphsLegendStyle() : nullptr;
}

std::shared_ptr<PLCellStyle> PLSummaryGraph::labelStyle() const
{
    return m_displayConfig ? m_displayConfig->summaryGraphsStyle() : nullptr;
}

// Builds the title from the graph's current subject. Usage graphs return early with just the
// resource name; an automatic graph without a resource matches no branch and gets an empty title.
QString PLSummaryGraph::defaultTitle() const
{
    auto text = [](const char* key) { return PLLocalizedString(QStringLiteral("LocalizableStrings"), key); };
    const std::shared_ptr<PLResource> resource = this->resource();
    if (m_summaryGraphType == ResourceUsage || (m_summaryGraphType == AutoResourceUsage && resource))
        return QStringLiteral("%1 | %2").arg(text("PLUsageGraph"), resource ? resource->name() : QString());
    QString subject;
    if (m_summaryGraphType == TaskSummary) {
        // The task is held weakly, so it may be gone; the project task then stands in for it.
        std::shared_ptr<PLTask> task = summaryTask();
        if (!task && m_project)
            task = m_project->projectTask();
        const bool isProjectTask = task && m_project && task == m_project->projectTask();
        subject = text(isProjectTask ? "ProjectTask" : "Task")
            + QStringLiteral(" (%1)").arg(task ? task->name() : QString());
    } else if (m_summaryGraphType == ResourceSummary) {
        subject = resource ? text("Resource") + QStringLiteral(" (%1)").arg(resource->name())
                           : text("PLNoResourceAssigned");
    } else {
        return QString();
    }
    const auto first = m_values.value(0);
    const auto column = first ? first->columnDescription() : nullptr;
    // The arguments are filled in together, so a percent sign in a task or column name is not
    // taken for a placeholder. With summary type "Sum", column "Work", graph word "Graph" and
    // subject "Task (Design)" the result is "Sum-Work Graph | Task (Design)".
    return QStringLiteral("%1-%2 %3 | %4")
        .arg(first ? first->localizedSummaryType() : QString(), column ? column->localizedTitle() : QString(),
            text("PLGraph"), subject);
}

QString PLSummaryGraph::caption() const
{
    // A title stored on a usage graph is passed over, so its caption follows the resource.
    if (m_summaryGraphType == ResourceUsage || m_summaryGraphType == AutoResourceUsage || m_title.isEmpty())
        return defaultTitle();
    return m_title;
}

bool PLSummaryGraph::hasResourceAboveFullUnits() const
{
    const auto resource = this->resource();
    // Peak units of 1.0 are exactly full and do not count; 1.5 does.
    return resource && resource->peakUnits() > 1.0;
}

bool PLSummaryGraph::drawsGroundline() const
{
    // Usage graphs ask the resource each time, because its peak can change while the series stay
    // the same. The other types use the answer stored by numberOfValuesDidChange.
    if (m_summaryGraphType == ResourceUsage || m_summaryGraphType == AutoResourceUsage)
        return hasResourceAboveFullUnits();
    return m_drawsGroundline;
}

// Setters.

void PLSummaryGraph::registerUndoStep(
    std::function<void(PLSummaryGraph&)> inverse, const QString& actionKey, bool always)
{
    // The undo targets pass always, so that undoing still leaves a redo step when registration is
    // switched off.
    if (!always && !m_registerUndo)
        return;
    // The step holds the graph weakly: it does not keep a removed graph alive, and running it
    // after the graph is gone does nothing.
    std::weak_ptr<PLSummaryGraph> self = weak_from_this();
    registerUndoAction(
        undoManager(), this,
        [self, inverse = std::move(inverse)] {
            if (auto graph = self.lock())
                inverse(*graph);
        },
        actionKey);
}

void PLSummaryGraph::post(const QString& name) const
{
    PLDocumentInterface* document = this->document();
    if (!document)
        return;
    // Listeners get a shared, non-const graph although this method is const. The pointer is null
    // while no shared pointer owns the graph, as during construction.
    auto self = std::const_pointer_cast<PLSummaryGraph>(weak_from_this().lock());
    document->postNotification(name, { { PLSummaryGraphKey, codingVariant(self) } });
}

void PLSummaryGraph::postIfNotifying(const QString& name) const
{
    if (m_notify)
        post(name);
}

void PLSummaryGraph::updateGraphs() const
{
    if (m_project)
        m_project->updateSummaryGraphs();
}

void PLSummaryGraph::setSummaryGraphType(int32_t type)
{
    // The usage types are refused here, but undoSetSummaryGraphType can restore one, since it
    // takes the old type unchecked.
    if (type == m_summaryGraphType || (type != TaskSummary && type != ResourceSummary))
        return;
    const int32_t oldType = m_summaryGraphType;
    // Type, task and resource are captured together because the change below clears both subjects.
    // The captured shared pointers also keep the old task and resource alive for the undo step,
    // while the graph itself holds them only weakly.
    const auto oldTask = summaryTask();
    const auto oldResource = resource();
    registerUndoStep([oldType, oldTask, oldResource](
                         PLSummaryGraph& graph) { graph.undoSetSummaryGraphType(oldType, oldTask, oldResource); },
        QStringLiteral("PLUndoActionSetSummaryGraphType"));
    m_summaryGraphType = type;
    m_summaryTask.reset();
    m_resource.reset();
    if (type == TaskSummary && m_project)
        m_summaryTask = m_project->projectTask();
    updateGraphs();
    postIfNotifying(PLSummaryGraphConfigDidChange);
}

// Restores all three values in one go and registers the state it replaces, so undo and redo
// alternate through this same method. Going through setSummaryGraphType instead would reset the
// task and resource.
void PLSummaryGraph::undoSetSummaryGraphType(
    int32_t type, const std::shared_ptr<PLTask>& task, const std::shared_ptr<PLResource>& resource)
{
    const int32_t oldType = m_summaryGraphType;
    const auto oldTask = summaryTask();
    const auto oldResource = this->resource();
    registerUndoStep([oldType, oldTask, oldResource](
                         PLSummaryGraph& graph) { graph.undoSetSummaryGraphType(oldType, oldTask, oldResource); },
        QStringLiteral("PLUndoActionSetSummaryGraphType"), true);
    m_summaryGraphType = type;
    m_summaryTask = task;
    m_resource = resource;
    updateGraphs();
    post(PLSummaryGraphConfigDidChange);
}

void PLSummaryGraph::setSummaryUnit(PLTimelineUnitType unit)
{
    if (unit == m_summaryUnit)
        return;
    // Undo calls the same setter with the old unit, which in turn registers the step for redo.
    registerUndoStep([old = m_summaryUnit](PLSummaryGraph& graph) { graph.setSummaryUnit(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphUnit"));
    m_summaryUnit = unit;
    updateGraphs();
    postIfNotifying(PLSummaryGraphConfigDidChange);
}

void PLSummaryGraph::setLimitDateRange(bool limit)
{
    if (limit == m_limitDateRange)
        return;
    registerUndoStep([old = m_limitDateRange](PLSummaryGraph& graph) { graph.setLimitDateRange(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphLimitDateRange"));
    m_limitDateRange = limit;
    updateGraphs();
    postIfNotifying(PLSummaryGraphConfigDidChange);
}

void PLSummaryGraph::setSummaryTask(const std::shared_ptr<PLTask>& task)
{
    // An expired task reads as null, so setting null after the task is gone counts as no change.
    const auto old = summaryTask();
    if (task == old)
        return;
    registerUndoStep(
        [old](PLSummaryGraph& graph) { graph.setSummaryTask(old); }, QStringLiteral("PLUndoActionSetSummaryGraphTask"));
    m_summaryTask = task;
    updateGraphs();
    postIfNotifying(PLSummaryGraphConfigDidChange);
}

void PLSummaryGraph::setResource(const std::shared_ptr<PLResource>& resource)
{
    const auto old = this->resource();
    if (resource == old)
        return;
    registerUndoStep([old](PLSummaryGraph& graph) { graph.setResource(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphResource"));
    m_resource = resource;
    updateGraphs();
    postIfNotifying(PLSummaryGraphConfigDidChange);
}

void PLSummaryGraph::setTitle(const QString& title)
{
    const QString stored = title.isEmpty() ? QString() : title;
    if (stored == m_title)
        return;
    registerUndoStep([old = m_title](PLSummaryGraph& graph) { graph.setTitle(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphTitle"));
    m_title = stored;
    // The title does not enter the figures, so nothing is recomputed.
    postIfNotifying(PLSummaryGraphConfigDidChange);
}

void PLSummaryGraph::setLineHeight(double height)
{
    if (height == m_lineHeight)
        return;
    registerUndoStep([old = m_lineHeight](PLSummaryGraph& graph) { graph.setLineHeight(old); },
        QStringLiteral("PLUndoActionChangeSummaryGraphAreaHeight"));
    m_lineHeight = height;
    // Height has a notification of its own and needs no recomputation.
    postIfNotifying(PLSummaryGraphHeightDidChange);
}

void PLSummaryGraph::setAutoResource(const std::shared_ptr<PLResource>& resource)
{
    // There is no test for an unchanged resource: setting the same one again still recomputes the
    // automatic graph.
    m_resource = resource;
    if (m_project)
        m_project->updateAutoResourceGraph();
}

// Series.

std::shared_ptr<PLSummaryGraphValue> PLSummaryGraph::valueAtIndex(int64_t index) const
{
    return index >= 0 && index < m_values.size() ? m_values.at(index) : nullptr;
}

std::shared_ptr<PLSummaryGraphValue> PLSummaryGraph::addNewValue()
{
    auto value = std::make_shared<PLSummaryGraphValue>(this);
    addValue(value);
    return value;
}

void PLSummaryGraph::addValue(const std::shared_ptr<PLSummaryGraphValue>& value)
{
    // A series may appear only once, since removal finds it by its first index.
    if (!value || m_values.contains(value))
        return;
    value->setParent(this);
    m_values.append(value);
    numberOfValuesDidChange();
    updateGraphs();
    // The step owns the series, so it survives for redo after undo has taken it out of the list.
    registerUndoStep([value](PLSummaryGraph& graph) { graph.removeValueForUndo(value); },
        QStringLiteral("PLUndoActionAddSummaryGraphValue"));
    postIfNotifying(PLNumberOfSummaryGraphValuesDidChange);
}

void PLSummaryGraph::removeValue(const std::shared_ptr<PLSummaryGraphValue>& value)
{
    const int64_t index = m_values.indexOf(value);
    if (index < 0)
        return;
    // The index is kept so that undo puts the series back in its old place: the second of three
    // returns to index 1, not to the end.
    registerUndoStep([value, index](PLSummaryGraph& graph) { graph.addValueForUndo(value, index); },
        QStringLiteral("PLUndoActionRemoveSummaryGraphValue"));
    m_values.removeAt(index);
    numberOfValuesDidChange();
    updateGraphs();
    postIfNotifying(PLNumberOfSummaryGraphValuesDidChange);
}

void PLSummaryGraph::removeValueAtIndex(int64_t index)
{
    // An index out of range gives null, which addValue never lets into the list, so nothing is
    // removed.
    removeValue(valueAtIndex(index));
}

// Undoes an addition. Unlike removeValue it registers and posts whatever the two flags say; it and
// addValueForUndo register each other, which carries the series back and forth through undo and
// redo.
void PLSummaryGraph::removeValueForUndo(const std::shared_ptr<PLSummaryGraphValue>& value)
{
    const int64_t index = m_values.indexOf(value);
    if (index < 0)
        return;
    registerUndoStep([value, index](PLSummaryGraph& graph) { graph.addValueForUndo(value, index); }, QString(), true);
    m_values.removeAt(index);
    numberOfValuesDidChange();
    updateGraphs();
    post(PLNumberOfSummaryGraphValuesDidChange);
}

void PLSummaryGraph::addValueForUndo(const std::shared_ptr<PLSummaryGraphValue>& value, int64_t index)
{
    if (!value || m_values.contains(value))
        return;
    registerUndoStep([value](PLSummaryGraph& graph) { graph.removeValueForUndo(value); }, QString(), true);
    value->setParent(this);
    // The list may be shorter than when the index was taken: index 5 in a list of two inserts at
    // 2, the end.
    m_values.insert(std::clamp<int64_t>(index, 0, m_values.size()), value);
    numberOfValuesDidChange();
    updateGraphs();
    post(PLNumberOfSummaryGraphValuesDidChange);
}

// Reactions.

void PLSummaryGraph::numberOfValuesDidChange()
{
    // A task graph needs the ground line as soon as one series shows work or cost variance; for
    // the other types the resource's peak decides.
    if (m_summaryGraphType == TaskSummary) {
        m_drawsGroundline = std::any_of(m_values.cbegin(), m_values.cend(), [](const auto& value) {
            return value->columnIdentifier() == PLUsageDetailWorkVariance
                || value->columnIdentifier() == PLUsageDetailCostVariance;
        });
    } else {
        m_drawsGroundline = hasResourceAboveFullUnits();
    }
}

double PLSummaryGraph::numericLineHeight() const
{
    // One line of the font plus a margin of one point above and below.
    auto height = [](const std::shared_ptr<PLCellStyle>& style) { return style ? style->minimumRowHeight() + 2 : 0.0; };
    // The taller of the two fonts decides: minimum row heights of 14 and 12 give 16. A missing
    // style counts as 0, so without a display configuration the result is 0.
    return std::max(height(labelStyle()), height(titleStyle()));
}

// Fits the row to what its series draw. One series that is not numeric is enough to demand the
// default height of 50: a row of 20 grows to 50, one of 80 stays.
void PLSummaryGraph::diplayTypeOfValueDidChange(const PLSummaryGraphValue*)
{
    const bool anyDrawn = std::any_of(m_values.cbegin(), m_values.cend(),
        [](const auto& value) { return value->displayType() != PLSummaryDisplayType::Numeric; });
    if (anyDrawn) {
        m_minimumLineHeight = defaultLineHeight;
        if (m_lineHeight < defaultLineHeight)
            setLineHeight(defaultLineHeight);
        return;
    }
    m_minimumLineHeight = numericLineHeight();
    // With only numbers left the row goes to exactly the minimum, even from a greater height.
    // setLineHeight makes this an undo step of its own when the height really changes.
    setLineHeight(m_minimumLineHeight);
}

void PLSummaryGraph::titleOrLabelFontDidChange()
{
    // The test for an empty list is needed because all_of is true for no elements.
    const bool allNumeric = !m_values.isEmpty()
        && std::all_of(m_values.cbegin(), m_values.cend(),
            [](const auto& value) { return value->displayType() == PLSummaryDisplayType::Numeric; });
    if (!allNumeric)
        return;
    m_minimumLineHeight = numericLineHeight();
    // A font change only ever raises the row: with a new minimum of 18, a row of 16 grows to 18
    // and one of 30 stays.
    if (m_lineHeight < m_minimumLineHeight)
        setLineHeight(m_minimumLineHeight);
}

// Slots.

void PLSummaryGraph::clearDetailValues()
{
    m_detailValuesCount = 0;
    // The inverted period makes every lookup in indexOfDetailValueWithFromDate fail until slots
    // are laid out again.
    m_startDate = std::numeric_limits<int64_t>::max();
    m_finishDate = std::numeric_limits<int64_t>::min();
    for (const auto& value : std::as_const(m_values))
        value->clearDetailValues();
}

void PLSummaryGraph::resetExtremes()
{
    // The starting values are meant to be replaced by the first slot that addToExtremes sees. This
    // must run before each computation, or extremes of earlier slots would remain.
    maxSummaryValue = maxCummulativeSummaryValue = maxMinimumValue = maxMaximumValue = maxAverageValue
        = maxStdDeviationValue = PLSummaryGraphDetailValue::freshMaximum;
    minSummaryValue = minCummulativeSummaryValue = minMinimumValue = minMaximumValue = minAverageValue
        = minStdDeviationValue = PLSummaryGraphDetailValue::freshMinimum;
    peakUnits = 0;
}

void PLSummaryGraph::addToExtremes(const PLSummaryGraphDetailValue& slot)
{
    maxSummaryValue = std::max(maxSummaryValue, slot.sum);
    maxCummulativeSummaryValue = std::max(maxCummulativeSummaryValue, slot.cumulativeSum);
    maxMinimumValue = std::max(maxMinimumValue, slot.minimum);
    maxMaximumValue = std::max(maxMaximumValue, slot.maximum);
    maxAverageValue = std::max(maxAverageValue, slot.average);
    maxStdDeviationValue = std::max(maxStdDeviationValue, slot.standardDeviation);
    minSummaryValue = std::min(minSummaryValue, slot.sum);
    minCummulativeSummaryValue = std::min(minCummulativeSummaryValue, slot.cumulativeSum);
    minMinimumValue = std::min(minMinimumValue, slot.minimum);
    minMaximumValue = std::min(minMaximumValue, slot.maximum);
    minAverageValue = std::min(minAverageValue, slot.average);
    minStdDeviationValue = std::min(minStdDeviationValue, slot.standardDeviation);
}

void PLSummaryGraph::settleExtremes()
{
    for (double* maximum : { &maxSummaryValue, &maxCummulativeSummaryValue, &maxMinimumValue, &maxMaximumValue,
             &maxAverageValue, &maxStdDeviationValue }) {
        // The exact comparison works because resetExtremes assigned this very constant. Only
        // maxima are settled; the minima keep their starting value if no slot lowered them.
        if (*maximum == PLSummaryGraphDetailValue::freshMaximum)
            *maximum = 0;
    }
}

uint64_t PLSummaryGraph::slotCount(PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint64_t tile)
{
    // An open-ended period cannot be divided into slots.
    if (isNoDate(start) || isNoDate(finish) || start == PLDistantFutureDateTime || finish == PLDistantFutureDateTime)
        return 0;
    const PLDateTime first = startOfDay(start);
    // The end is exclusive, at the midnight after the finish day. From the 3rd at 14:00 to the 5th
    // at 9:00 this spans three whole days, 4320 minutes.
    const PLDateTime last = addMinutesToDate(startOfDay(finish), PLMinutesPerDay);
    if (last <= first)
        return 0;
    const uint64_t span = uint64_t(last) - uint64_t(first);
    // A started unit counts as a whole one: 4320 minutes give 3 days, 72 hours and 1 week.
    auto roundedUp = [span](uint64_t length) { return (span + length - 1) / length; };
    uint64_t count = 0;
    switch (unit) {
    case PLTimelineUnitType::Year:
        count = uint64_t(yearsBetween(first, last)) + 1;
        break;
    case PLTimelineUnitType::Quarter:
        count = uint64_t(quartersBetween(first, last)) + 1;
        break;
    case PLTimelineUnitType::Month:
        count = uint64_t(monthsBetween(first, last)) + 1;
        break;
    case PLTimelineUnitType::Week:
        count = roundedUp(7 * PLMinutesPerDay);
        break;
    case PLTimelineUnitType::Day:
        count = roundedUp(PLMinutesPerDay);
        break;
    case PLTimelineUnitType::Hour:
        count = roundedUp(60);
        break;
    case PLTimelineUnitType::Minute:
        count = span;
        break;
    }
    // One slot covers tile units, so 72 hours with a factor of 8 become 9 slots. A factor larger
    // than the count would give 0, which is raised to 1 below.
    count /= std::max<uint64_t>(tile, 1);
    if (count == 0)
        count = 1;
    // A minute scale over 100 days would need 144000 slots and is cut to 100000.
    return std::min(count, maximumSlotCount);
}

uint64_t PLSummaryGraph::initDetailValuesWithStart(
    PLDateTime start, PLDateTime finish, PLTimelineUnitType unit, uint64_t tile)
{
    // Clearing comes before the count is known, so a period without slots leaves the graph empty
    // rather than with its old layout.
    clearDetailValues();
    resetExtremes();
    const uint64_t count = slotCount(start, finish, unit, tile);
    if (count == 0)
        return 0;
    m_startDate = startOfDay(start);
    m_finishDate = addMinutesToDate(startOfDay(finish), PLMinutesPerDay);
    for (const auto& value : std::as_const(m_values))
        value->initDetailValuesWithStart(start, finish, count);
    m_detailValuesCount = count;
    return count;
}

uint64_t PLSummaryGraph::indexOfDetailValueWithFromDate(PLDateTime fromDate, PLDateTime toDate) const
{
    constexpr uint64_t notFound = std::numeric_limits<int64_t>::max();
    if (m_startDate >= toDate || fromDate >= m_finishDate || m_values.isEmpty())
        return notFound;
    // The first series can answer for the whole graph, since every series was laid out with the
    // same period and count. The binary search relies on slots sorted by start.
    const auto& slots = m_values.first()->values();
    const auto found = std::lower_bound(slots.cbegin(), slots.cend(), fromDate,
        [](const PLSummaryGraphDetailValue& slot, PLDateTime date) { return slot.start < date; });
    // The search finds the first slot not before fromDate; a date inside a slot therefore lands on
    // the next one and is rejected.
    return found != slots.cend() && found->start == fromDate ? uint64_t(found - slots.cbegin()) : notFound;
}

PLDateTime PLSummaryGraph::dateAtPos(const QPointF& point) const
{
    if (m_summaryGraphType != TaskSummary || m_values.isEmpty())
        return PLNoDate;
    for (const PLSummaryGraphDetailValue& slot : m_values.first()->values()) {
        const QRectF& column = slot.columnRect();
        // Columns run from left to right, so once one begins beyond the point no later one can
        // contain it.
        if (column.left() > point.x())
            break;
        // The right edge is excluded, so a point on the border of two adjoining columns belongs to
        // the right one.
        if (point.x() >= column.left() && point.x() < column.right())
            return slot.start;
    }
    return PLNoDate;
}
