/*
 * Writes a summary graph to an archive and rebuilds it from one, with one fixed key for each
 * stored field. Reading first takes the project from the decoding context, because the title style
 * is bound to it, then the plain fields, and the series near the end. Each series then gets this
 * graph as its parent and, if it has no colour, the default one for the graph's type. Undo and
 * notification are switched on only after a successful read.
 */
#include "foundation/PLArchiveDecodingContext.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLSummaryGraph.h"

#include <cmath>

namespace {

const QString titleKey = QStringLiteral("PLTimelineSummaryGraphsTitle");
const QString titleStyleKey = QStringLiteral("PLTimelineSummaryGraphsTitleStyle");
const QString typeKey = QStringLiteral("PLTimelineSummaryGraphsType");
const QString unitKey = QStringLiteral("PLTimelineSummaryGraphsSummaryUnit");
const QString limitKey = QStringLiteral("PLTimelineSummaryGraphsLimit");
const QString minimumHeightKey = QStringLiteral("PLTimelineSummaryGraphsMinimumnLineHeight");
const QString heightKey = QStringLiteral("PLTimelineSummaryGraphsLineHeight");
const QString taskKey = QStringLiteral("PLTimelineSummaryGraphsTask");
const QString resourceKey = QStringLiteral("PLTimelineSummaryGraphsResource");
const QString valuesKey = QStringLiteral("PLTimelineSummaryGraphsValues");

/// Heights that are not positive (or not numbers) are damage: the default height serves.
double storedHeight(double height)
{
    // NaN fails both comparisons and so gets the default like 0, negative numbers and infinity.
    // The upper bound is exclusive: 999999 is kept, 1e6 is replaced.
    return height > 0 && height < 1e6 ? height : PLSummaryGraph::defaultLineHeight;
}

} // namespace

void PLSummaryGraph::encodeWithCoder(PLArchiveWriter& coder) const
{
    // An empty title is stored as an invalid variant, not as an empty string.
    coder.encodeObject(m_title.isEmpty() ? QVariant() : QVariant(m_title), titleKey);
    coder.encodeObject(m_titleStyle, titleStyleKey);
    coder.encodeInt32(m_summaryGraphType, typeKey);
    coder.encodeInt32(storedValue(m_summaryUnit), unitKey);
    coder.encodeBool(m_limitDateRange, limitKey);
    coder.encodeDouble(m_minimumLineHeight, minimumHeightKey);
    coder.encodeDouble(m_lineHeight, heightKey);
    coder.encodeConditionalObject(summaryTask(), taskKey);
    coder.encodeConditionalObject(resource(), resourceKey);
    coder.encodeObjects(m_values, valuesKey);
}

bool PLSummaryGraph::initWithCoder(PLArchiveReader& coder)
{
    const PLArchiveDecodingContext* unarchiver = PLArchiveDecodingContext::fromCoder(coder);
    m_project = unarchiver ? unarchiver->project() : nullptr;
    m_title = coder.decodeString(titleKey);
    if (m_title.isEmpty())
        m_title = QString();
    m_titleStyle = coder.decodeObjectOfClass<PLCellStyle>(titleStyleKey);
    if (m_titleStyle) {
        m_titleStyle->setProject(m_project);
        m_titleStyle->setParent(nullptr);
    }
    // Must be set before the series are visited below: their defaultColor() reads the type through
    // the parent.
    m_summaryGraphType = coder.decodeInt32(typeKey);
    m_summaryUnit = enumFromStored(coder.decodeInt32(unitKey), PLTimelineUnitType::Day);
    m_limitDateRange = coder.decodeBool(limitKey);
    m_minimumLineHeight = storedHeight(coder.decodeDouble(minimumHeightKey));
    m_lineHeight = storedHeight(coder.decodeDouble(heightKey));
    m_summaryTask = codingObject<PLTask>(coder.decodeObject(taskKey));
    m_resource = codingObject<PLResource>(coder.decodeObject(resourceKey));
    m_values = coder.decodeArrayOfObjects<PLSummaryGraphValue>(valuesKey);
    // Checked once for all fields. On failure the fields above are already overwritten and the
    // series have no parent, so the caller has to discard the graph.
    if (!coder.isValid())
        return false;
    for (const auto& value : std::as_const(m_values)) {
        // The parent comes before the colour. A series without a parent always answers blue, which
        // would be wrong in a graph that is not a task summary.
        value->setParent(this);
        if (!value->color())
            value->setColorSilently(value->defaultColor());
    }
    // A graph always has a series: a damaged list gets the default one back.
    if (m_values.isEmpty())
        m_values.append(std::make_shared<PLSummaryGraphValue>(this));
    // Called once the list is final, after a missing series has been put back.
    numberOfValuesDidChange();
    // The setters of the series ask their graph for both switches.
    m_registerUndo = true;
    m_notify = true;
    return true;
}

void PLSummaryGraph::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLSummaryGraph>(className());
    PLSummaryGraphValue::registerArchiveClass();
}
