#include "viewconfig/PLSummaryGraph.h"

#include "foundation/PLArchiveDecodingContext.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <algorithm>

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

// A minute scale over centuries would need more slots than any view can show.
constexpr uint64_t largestSlotCount = 1'000'000;

} // namespace

PLSummaryGraph::PLSummaryGraph(PLProject* project, PLTimelineClientDisplayConfig* config, int32_t type)
    : m_project(project)
    , m_displayConfig(config)
    , m_summaryGraphType(type)
{ }

void PLSummaryGraph::updateSlots()
{
    m_startDate = std::numeric_limits<int64_t>::max();
    m_finishDate = std::numeric_limits<int64_t>::min();
    m_detailValuesCount = 0;
    if (!m_displayConfig)
        return;
    const PLDateTime start = m_displayConfig->summariesStartDate();
    const PLDateTime finish = m_displayConfig->summariesFinishDate();
    // A project without scheduled tasks has no period: nothing is computed from the no-date value.
    if (isNoDate(start) || isNoDate(finish) || start == PLDistantFutureDateTime || finish == PLDistantFutureDateTime
        || finish <= start)
        return;
    const PLTimelineUnitType unit = m_displayConfig->bottomUnit();
    const int64_t step = int64_t(std::clamp<uint64_t>(m_displayConfig->timelineTileFactor(), 1, 1000));
    m_startDate = start;
    m_finishDate = finish;
    for (PLDateTime t = start; t < finish && m_detailValuesCount < largestSlotCount;) {
        const PLDateTime next = addTimescaleUnits(t, step, unit);
        if (next <= t)
            break;
        t = next;
        ++m_detailValuesCount;
    }
}

void PLSummaryGraph::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(m_title.isEmpty() ? QVariant() : QVariant(m_title), titleKey);
    coder.encodeObject(m_titleStyle, titleStyleKey);
    coder.encodeInt32(m_summaryGraphType, typeKey);
    coder.encodeInt32(storedValue(m_summaryUnit), unitKey);
    coder.encodeBool(m_limitDateRange, limitKey);
    coder.encodeDouble(m_minimumLineHeight, minimumHeightKey);
    coder.encodeDouble(m_lineHeight, heightKey);
    if (const PLCodingPtr task = codingObject(m_task))
        coder.encodeConditionalObject(task, taskKey);
    if (const PLCodingPtr resource = codingObject(m_resource))
        coder.encodeConditionalObject(resource, resourceKey);
    coder.encodeObject(m_values, valuesKey);
}

bool PLSummaryGraph::initWithCoder(PLArchiveReader& coder)
{
    const PLArchiveDecodingContext* unarchiver = PLArchiveDecodingContext::fromCoder(coder);
    m_project = unarchiver ? unarchiver->project() : nullptr;
    m_title = coder.decodeObject(titleKey).toString();
    m_titleStyle = coder.decodeObject(titleStyleKey);
    m_summaryGraphType = coder.decodeInt32(typeKey);
    m_summaryUnit = enumFromStored(coder.decodeInt32(unitKey), PLTimelineUnitType::Day);
    m_limitDateRange = coder.decodeBool(limitKey);
    const double minimum = coder.decodeDouble(minimumHeightKey);
    const double height = coder.decodeDouble(heightKey);
    // Heights that are not positive (or not numbers) are damage: the default height serves.
    m_minimumLineHeight = minimum > 0 && minimum < 1e6 ? minimum : defaultLineHeight;
    m_lineHeight = height > 0 && height < 1e6 ? height : defaultLineHeight;
    m_task = coder.decodeObject(taskKey);
    m_resource = coder.decodeObject(resourceKey);
    m_values = coder.decodeObject(valuesKey);
    return coder.isValid();
}

void PLSummaryGraph::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLSummaryGraph>(className());
}
