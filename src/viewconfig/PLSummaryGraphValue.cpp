/*
 * Holds the settings of one series of a summary graph together with the slots that carry its
 * computed figures. The setters share one pattern: return if nothing changes, register the inverse
 * with the old value, store the new one, then refresh and notify. The graph, reached through the
 * raw parent pointer, decides whether undo and notification take place. Slots are laid out empty,
 * filled from outside, and looked up by date or index, a miss giving an empty record. They are not
 * archived, so a series just read has none, and it depends on its graph for its parent and a
 * missing colour.
 */
#include "viewconfig/PLSummaryGraphValue.h"

#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLUndoSupport.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLSummaryGraph.h"

#include <algorithm>
#include <ostream>

namespace {

const QString versionKey = QStringLiteral("PLTimelineSummaryGraphValueClassVersion");
const QString parentKey = QStringLiteral("PLTimelineSummaryGraphsValueParent");
const QString columnKey = QStringLiteral("PLTimelineSummaryGraphsValueColumn");
const QString typeKey = QStringLiteral("PLTimelineSummaryGraphsValueType");
const QString displayTypeKey = QStringLiteral("PLTimelineSummaryGraphsValueDisplayType");
const QString showLabelKey = QStringLiteral("PLTimelineSummaryGraphsValueShowLabel");
const QString limitKey = QStringLiteral("PLTimelineSummaryGraphsValueLimit");
const QString labelStyleKey = QStringLiteral("PLTimelineSummaryGraphsValueLabelStyle");
const QString strokeKey = QStringLiteral("PLTimelineSummaryGraphsValueStrokeLineWidth");
const QString colorKey = QStringLiteral("PLTimelineSummaryGraphsValueColor");

} // namespace

PLSummaryGraphDetailValue PLSummaryGraphDetailValue::empty()
{
    // A default record holds the extreme limits that the first sample is meant to replace. No
    // sample will ever reach this one, so both are set to 0 to keep them from being shown as
    // figures.
    PLSummaryGraphDetailValue value;
    value.minimum = 0;
    value.maximum = 0;
    return value;
}

QDebug operator<<(QDebug debug, const PLSummaryGraphDetailValue& value)
{
    // Puts the caller's spacing back on return, since nospace() below changes the stream itself.
    QDebugStateSaver saver(debug);
    debug.nospace() << "PLSummaryGraphDetailValue(start " << value.start << ", finish " << value.finish << ", count "
                    << value.count << ", sum " << value.sum << ", cumulative " << value.cumulativeSum << ", min "
                    << value.minimum << ", max " << value.maximum << ", average " << value.average << ", deviation "
                    << value.standardDeviation << (value.hasValue ? ", has value)" : ")");
    return debug;
}

void PrintTo(const PLSummaryGraphDetailValue& value, std::ostream* os)
{
    QString text;
    // The stream is a temporary, so it is finished before the text is read in the next statement.
    QDebug(&text) << value;
    *os << text.toStdString();
}

PLSummaryGraphValue::PLSummaryGraphValue(PLSummaryGraph* parent)
    : m_parent(parent)
    , m_columnIdentifier(PLUsageDetailWork)
{
    // Runs in the body because defaultColor() looks at m_parent and its graph type. The graph must
    // therefore have its type before it creates a series.
    m_color = defaultColor();
}

PLSummaryGraphValue::~PLSummaryGraphValue() = default;

PLProject* PLSummaryGraphValue::project() const
{
    // The graph holds its series by shared pointer, so the way back is a plain pointer without
    // ownership. A series that has no parent, such as one just read, answers null here, in
    // document() and in undoManager().
    return m_parent ? m_parent->project() : nullptr;
}

PLDocumentInterface* PLSummaryGraphValue::document() const
{
    return m_parent ? m_parent->document() : nullptr;
}

PLUndoManager* PLSummaryGraphValue::undoManager() const
{
    return m_parent ? m_parent->undoManager() : nullptr;
}

std::shared_ptr<PLColumnDescription> PLSummaryGraphValue::columnDescription() const
{
    // Only the identifier is kept, and the description is looked up anew on each call.
    return PLGridAssignmentColumns::detailUsageColumns().value(m_columnIdentifier);
}

QString PLSummaryGraphValue::localizedSummaryType() const
{
    // Indexed by the number of the summary type, so the order must follow PLSummaryType: Maximum
    // is 3 and picks the fourth entry. The spelling of each entry is part of the lookup key.
    static const char* const keys[] = { "PLSummaryTypeSummary", "PLSummaryTypeCummulativeSummary",
        "PLSummaryTypeMinimum", "PLSummaryTypeMaximum", "PLSummaryTypeAverage", "PLSummaryTypeStandardDeviation" };
    const auto type = int32_t(m_summaryType);
    // Reading an archive keeps unknown type numbers, so a value such as 6 or -1 can arrive here
    // and must not index the table.
    if (type < 0 || type >= int32_t(std::size(keys)))
        return QString();
    return PLLocalizedString(QStringLiteral("PLSummaryGraphProps"), QString::fromLatin1(keys[type]));
}

std::shared_ptr<PLCellStyle> PLSummaryGraphValue::labelStyle() const
{
    return m_parent ? m_parent->labelStyle() : nullptr;
}

std::shared_ptr<PLColor> PLSummaryGraphValue::defaultColor() const
{
    // Without a parent the type is unknown and blue is answered, which is why a reader sets the
    // parent before asking.
    if (!m_parent || m_parent->summaryGraphType() == PLSummaryGraph::TaskSummary)
        return PLColor::colorWithRed(0, 80.0 / 255.0, 210.0 / 255.0, 1.0);
    return PLColor::colorWithRed(0, 204.0 / 255.0, 0, 1.0);
}

// Setters: each registers its inverse and posts only when its graph says so.

void PLSummaryGraphValue::registerUndo(std::function<void(PLSummaryGraphValue&)> inverse, const QString& actionKey)
{
    // The inverses call the public setters, so running one comes through here again and registers
    // the way back.
    if (!m_parent || !m_parent->registerUndo())
        return;
    // The step holds the series weakly: a series dropped with its graph leaves a step that does nothing.
    std::weak_ptr<PLSummaryGraphValue> self = weak_from_this();
    registerUndoAction(
        undoManager(), this,
        [self, inverse = std::move(inverse)] {
            // The lock also fails for a series that was never held by a shared pointer, and its
            // step then does nothing.
            if (auto value = self.lock())
                inverse(*value);
        },
        actionKey);
}

void PLSummaryGraphValue::postConfigChange() const
{
    // A non-null document implies a parent, because document() answers null without one. That is
    // why m_parent is used here without a check of its own.
    PLDocumentInterface* document = this->document();
    if (!document || !m_parent->notify())
        return;
    // The series is const here only for the caller's sake: the notification hands it on as itself.
    auto self = std::const_pointer_cast<PLSummaryGraphValue>(weak_from_this().lock());
    document->postNotification(PLSummaryGraphConfigDidChange, { { PLSummaryGraphValueKey, codingVariant(self) } });
}

// Asked for by the setters of the column, the summary type and the limit. Label, stroke width,
// colour and display type leave the figures as they are and skip this recalculation.
void PLSummaryGraphValue::updateGraphs() const
{
    if (PLProject* project = this->project())
        project->updateSummaryGraphs();
}

void PLSummaryGraphValue::setColumnDescription(const std::shared_ptr<PLColumnDescription>& column)
{
    // A null column clears the identifier. Qt compares a null and an empty string as equal, so
    // clearing twice changes nothing and registers no step.
    const QString identifier = column ? column->identifier() : QString();
    if (identifier == m_columnIdentifier)
        return;
    // Must be fetched before the identifier changes, because the lookup goes by the current
    // identifier.
    const auto old = columnDescription();
    registerUndo([old](PLSummaryGraphValue& value) { value.setColumnDescription(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphValueColumn"));
    m_columnIdentifier = identifier;
    // The graph hears of the new column before the recalculation starts, and listeners are told
    // last, when both are done.
    if (m_parent)
        m_parent->numberOfValuesDidChange();
    updateGraphs();
    postConfigChange();
}

void PLSummaryGraphValue::setSummaryType(PLSummaryType type)
{
    if (type == m_summaryType)
        return;
    // The capture copies the old value now, before the field is overwritten. Undoing calls this
    // setter with it and so repeats the recalculation and the notification.
    registerUndo([old = m_summaryType](PLSummaryGraphValue& value) { value.setSummaryType(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphValueType"));
    m_summaryType = type;
    updateGraphs();
    postConfigChange();
}

void PLSummaryGraphValue::setLimitValues(bool limit)
{
    if (limit == m_limitValues)
        return;
    registerUndo([old = m_limitValues](PLSummaryGraphValue& value) { value.setLimitValues(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphValueLimitValues"));
    m_limitValues = limit;
    updateGraphs();
    postConfigChange();
}

void PLSummaryGraphValue::setDisplayType(PLSummaryDisplayType type)
{
    if (type == m_displayType)
        return;
    registerUndo([old = m_displayType](PLSummaryGraphValue& value) { value.setDisplayType(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphValueDisplayType"));
    m_displayType = type;
    // The graph is told directly instead of being recalculated, as the display type affects only
    // how the slots are drawn.
    if (m_parent)
        m_parent->diplayTypeOfValueDidChange(this);
    postConfigChange();
}

void PLSummaryGraphValue::setShowLabel(bool show)
{
    if (show == m_showLabel)
        return;
    registerUndo([old = m_showLabel](PLSummaryGraphValue& value) { value.setShowLabel(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphValueShowLabel"));
    m_showLabel = show;
    postConfigChange();
}

void PLSummaryGraphValue::setStrokeLineWidth(double width)
{
    if (width == m_strokeLineWidth)
        return;
    registerUndo([old = m_strokeLineWidth](PLSummaryGraphValue& value) { value.setStrokeLineWidth(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphValueStrokeLineWidth"));
    m_strokeLineWidth = width;
    postConfigChange();
}

void PLSummaryGraphValue::setColor(const std::shared_ptr<PLColor>& color)
{
    // Compares pointers, not colour values: an equal colour in another object counts as a change
    // and registers a step.
    if (color == m_color)
        return;
    registerUndo([old = m_color](PLSummaryGraphValue& value) { value.setColor(old); },
        QStringLiteral("PLUndoActionSetSummaryGraphValueColor"));
    m_color = color;
    postConfigChange();
}

// Slots.

void PLSummaryGraphValue::clearDetailValues()
{
    // Restores the state of a newly constructed series. The running total must go back to 0 as
    // well, or the next cumulative sums would start from the old total.
    m_values = {};
    m_startDate = PLNoDate;
    m_finishDate = std::numeric_limits<int64_t>::max();
    m_lastSummaryValue = 0;
}

void PLSummaryGraphValue::initDetailValuesWithStart(PLDateTime start, PLDateTime finish, uint64_t count)
{
    clearDetailValues();
    m_startDate = start;
    m_finishDate = finish;
    // With a count of 0, a start before the finish gives one slot, while equal or reversed dates
    // give none.
    if (count == 0 && start < finish)
        count = 1;
    // The graph bounds the count before it asks; a series made by hand is held to the same bound.
    count = std::min<uint64_t>(count, PLSummaryGraph::maximumSlotCount);
    // The slots have no dates yet. Whoever fills them must set start and finish in ascending
    // order, as the search by date relies on it.
    m_values.assign(size_t(count), PLSummaryGraphDetailValue {});
}

int64_t PLSummaryGraphValue::indexOfDetailForDate(PLDateTime date) const
{
    // Slots are in date order and do not overlap: the last one that starts on or before the date is the
    // only one that can hold it.
    const auto after = std::upper_bound(m_values.cbegin(), m_values.cend(), date,
        [](PLDateTime d, const PLSummaryGraphDetailValue& slot) { return d < slot.start; });
    // The date lies before the first slot, or there are no slots.
    if (after == m_values.cbegin())
        return -1;
    const auto slot = std::prev(after);
    // Slots may leave gaps. With slots 0 to 30 and 40 to 70, date 30 gives index 0, and 40 gives
    // index 1. Date 35 also lands on the first slot but exceeds its finish, so the answer is -1.
    if (slot->start == PLNoDate || date > slot->finish)
        return -1;
    return int64_t(slot - m_values.cbegin());
}

PLSummaryGraphDetailValue PLSummaryGraphValue::usageDetailForDate(PLDateTime date) const
{
    // Returns a copy. To change a slot, write it back with updateUsageDetail() or go through
    // values().
    const int64_t index = indexOfDetailForDate(date);
    return index < 0 ? PLSummaryGraphDetailValue::empty() : m_values[size_t(index)];
}

PLSummaryGraphDetailValue PLSummaryGraphValue::usageDetailAtIndex(uint64_t index) const
{
    // A -1 from indexOfDetailForDate() turns into the largest unsigned number and so gives the
    // empty record too.
    return index < m_values.size() ? m_values[size_t(index)] : PLSummaryGraphDetailValue::empty();
}

void PLSummaryGraphValue::updateUsageDetail(const PLSummaryGraphDetailValue& value, uint64_t index)
{
    // An index past the end is ignored; the list never grows here.
    if (index < m_values.size())
        m_values[size_t(index)] = value;
}

// Archive.

void PLSummaryGraphValue::encodeWithCoder(PLArchiveWriter& coder) const
{
    // Tells the reader in which form the colour was stored.
    coder.encodeInteger(classVersion, versionKey);
    // The reader does not take the parent from this key; the graph sets it after reading its
    // series.
    if (m_parent)
        coder.encodeConditionalObject(m_parent->weak_from_this().lock(), parentKey);
    // Only a null identifier is stored as no value; an empty one that is not null is stored as a
    // string.
    coder.encodeObject(m_columnIdentifier.isNull() ? QVariant() : QVariant(m_columnIdentifier), columnKey);
    coder.encodeInt32(int32_t(m_summaryType), typeKey);
    coder.encodeInt32(int32_t(m_displayType), displayTypeKey);
    coder.encodeBool(m_showLabel, showLabelKey);
    coder.encodeBool(m_limitValues, limitKey);
    coder.encodeObject(m_labelStyle, labelStyleKey);
    // Narrowed to float: 1.5 comes back exactly, 0.1 comes back slightly different.
    coder.encodeFloat(float(m_strokeLineWidth), strokeKey);
    coder.encodeObject(m_color, colorKey);
}

bool PLSummaryGraphValue::initWithCoder(PLArchiveReader& coder)
{
    const int64_t version = coder.decodeInteger(versionKey);
    // The graph that reads its series sets itself as their parent.
    m_parent = nullptr;
    m_columnIdentifier = coder.decodeString(columnKey);
    // Types outside the lists are kept as stored: they show no text and compute like a sum.
    m_summaryType = PLSummaryType(coder.decodeInt32(typeKey));
    m_displayType = PLSummaryDisplayType(coder.decodeInt32(displayTypeKey));
    m_showLabel = coder.decodeBool(showLabelKey);
    m_limitValues = coder.decodeBool(limitKey);
    m_labelStyle = coder.decodeObjectOfClass<PLCellStyle>(labelStyleKey);
    if (m_labelStyle) {
        const PLArchiveDecodingContext* unarchiver = PLArchiveDecodingContext::fromCoder(coder);
        m_labelStyle->setProject(unarchiver ? unarchiver->project() : nullptr);
        m_labelStyle->setParent(nullptr);
    }
    m_strokeLineWidth = double(coder.decodeFloat(strokeKey));
    const QVariant color = coder.decodeObject(colorKey);
    // From version 10 on the stored object is expected to be a PLColor. With version 9 this step
    // is skipped and any valid object goes to the conversion below, as does a newer one that turns
    // out not to be a PLColor. The test for a missing colour counts on m_color being null
    // beforehand, as it is in a default-constructed series.
    if (version >= 10)
        m_color = codingObject<PLColor>(color);
    if (!m_color && color.isValid())
        m_color = PLColor::colorWithColor(color);
    // Left empty: the graph gives a series without a colour the default of its type once it is its parent.
    clearDetailValues();
    // On false the fields read so far stay set, so the object is not to be used.
    return coder.isValid();
}

void PLSummaryGraphValue::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLSummaryGraphValue>(className());
}
