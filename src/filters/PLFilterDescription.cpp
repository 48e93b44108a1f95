/*
 * Describes a filter over tasks or resources as a list of rules, and builds the standard filters
 * from a fixed table whose column identifiers are resolved against a project. An entry is tested
 * by counting the rules it meets. Filters that ask the user for values keep them outside the
 * object, in a nested map, so loadParamData has to fill the rules before such a filter is
 * evaluated with the stored values. Editing can be undone through a single snapshot, taken by
 * saveData and consumed by restoreData. The archive methods write and read the same fields under
 * shared keys.
 */
#include "filters/PLFilterDescription.h"

#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"

namespace {

// Encoding and decoding share these keys, and archives already written contain them: changing a
// string here makes the old value unreachable under the new key.
const QString FilterTypeKey = QStringLiteral("PLFilterDescFilterType");
const QString FilterOptionKey = QStringLiteral("PLFilterDescFilterOption");
const QString NameKey = QStringLiteral("PLFilterDescName");
const QString TitleKey = QStringLiteral("PLFilterDescTitle");
const QString RulesKey = QStringLiteral("PLFilterDescRules");
const QString ShowSummariesKey = QStringLiteral("PLFilterDescShowSummaries");
const QString IsCustomKey = QStringLiteral("PLFilterDescIsCustom");
const QString NeedsParamEntryKey = QStringLiteral("PLFilterDescNeedsParamEntry");

/// One rule of a standard filter: the field, the operator and the constant (none when it is asked, a
/// column identifier in `otherField` when the rule compares two fields).
struct StandardRule
{
    // Identifier of the column whose value is tested; it is looked up among the columns of the
    // filter's own type, task or resource.
    const char* field;
    PLFilterOperator filterOperator;
    QVariant value;
    const char* otherField = nullptr;
};

// One row of the table. The name serves both as the lookup key and, through title(), as the key of
// the localized title, so renaming a row affects both.
struct StandardFilter
{
    const char* name;
    int32_t filterType;
    QList<StandardRule> rules;
    // Becomes m_needsParamEntry. In the table, a rule with neither a value nor another field
    // occurs only in rows where this is true, because its constant comes from the user.
    bool asked;
};

using Op = PLFilterOperator;

// The table is built on the first call and lives until the program ends, so references to it stay
// valid. Its row order is also the order of the lists of standard names.
const QList<StandardFilter>& standardFilters()
{
    static const QList<StandardFilter> filters = {
        { "PLTaskFilterCompleted", PLTaskFilterType, { { "PLTaskPercentComplete", Op::IsEqual, 100 } }, false },
        { "PLTaskFilterNotCompleted", PLTaskFilterType, { { "PLTaskPercentComplete", Op::IsLessThan, 100 } }, false },
        { "PLTaskFilterNotStarted", PLTaskFilterType, { { "PLTaskPercentComplete", Op::IsEqual, 0 } }, false },
        { "PLTaskFilterUseResource", PLTaskFilterType, { { "PLTaskResourceNames", Op::Contains, {} } }, true },
        { "PLTaskFilterCritical", PLTaskFilterType, { { "PLTaskCritical", Op::IsEqual, true } }, false },
        { "PLTaskFilterMilestones", PLTaskFilterType, { { "PLTaskMilestone", Op::IsEqual, true } }, false },
        { "PLTaskFilterSummaries", PLTaskFilterType, { { "PLTaskSummary", Op::IsEqual, true } }, false },
        { "PLTaskFilterDateRange", PLTaskFilterType,
            { { "PLTaskStart", Op::IsGreatherThanOrEqualTo, {} }, { "PLTaskStart", Op::IsLessThanOrEqualTo, {} } },
            true },
        { "PLTaskFilterTaskRange", PLTaskFilterType,
            { { "PLTaskId", Op::IsGreatherThanOrEqualTo, {} }, { "PLTaskId", Op::IsLessThanOrEqualTo, {} } }, true },
        { "PLTaskFilterEstimatedDuration", PLTaskFilterType, { { "PLTaskEstimated", Op::IsEqual, true } }, false },
        { "PLTaskFilterCostsGreatherThan", PLTaskFilterType, { { "PLTaskCost", Op::IsGreatherThan, {} } }, true },
        { "PLResourceFilterOverWorkBudget", PLResourceFilterType,
            { { "PLResourceWork", Op::IsGreatherThan, {}, "PLResourceBaseWork" },
                { "PLResourceBaseWork", Op::IsNotEqual, 0.0 } },
            false },
        { "PLResourceFilterOverCostBudget", PLResourceFilterType,
            { { "PLResourceCost", Op::IsGreatherThan, {}, "PLResourceBaseCost" },
                { "PLResourceBaseCost", Op::IsNotEqual, 0.0 } },
            false },
        { "PLResourceFilterGroup", PLResourceFilterType, { { "PLResourceGroup", Op::IsEqual, {} } }, true },
        { "PLResourceFilterBudget", PLResourceFilterType, { { "PLResourceBudget", Op::IsEqual, true } }, false },
        { "PLResourceFilterWork", PLResourceFilterType, { { "PLResourceType", Op::IsEqual, 1 } }, false },
        { "PLResourceFilterMaterial", PLResourceFilterType, { { "PLResourceType", Op::IsEqual, 0 } }, false },
        { "PLResourceFilterCost", PLResourceFilterType, { { "PLResourceType", Op::IsEqual, 2 } }, false },
        { "PLResourceFilterResourceRange", PLResourceFilterType,
            { { "PLResourceId", Op::IsGreatherThanOrEqualTo, {} }, { "PLResourceId", Op::IsLessThanOrEqualTo, {} } },
            true },
        { "PLResourceFilterOverallocated", PLResourceFilterType, { { "PLResourceOverAllocated", Op::IsEqual, true } },
            false },
    };
    return filters;
}

QStringList standardNamesOfType(int32_t filterType)
{
    QStringList names;
    for (const StandardFilter& filter : standardFilters()) {
        if (filter.filterType == filterType)
            names.append(QLatin1String(filter.name));
    }
    return names;
}

/// The project's description of a column; a bare one of that identifier when the project has none.
PLColumnDescriptionPtr columnOfProject(PLProject* project, int32_t filterType, const char* identifier)
{
    const QString name = QLatin1String(identifier);
    PLColumnDescriptionPtr column;
    if (project && filterType == PLTaskFilterType && project->taskColumns())
        column = project->taskColumns()->columnWithIdentifier(name);
    else if (project && filterType == PLResourceFilterType && project->resourceColumns())
        column = project->resourceColumns()->columnWithIdentifier(name);
    // Without a project, without its column list or without a match, the rule still gets a
    // description that carries the identifier, so callers need no null check and the rule keeps
    // its field.
    if (!column) {
        column = PLColumnDescription::columnDescriptionWithIdentifier(
            name, QString(), true, 0, 0, 0, 0, PLTextAlignmentLeft, PLTextAlignmentLeft, PLFilterDataType::None);
    }
    return column;
}

QString stringOrNull(const QVariant& value)
{
    // The type is checked first because toString() would also turn a number into text; a value
    // that isn't a string gives a null string.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

// Standard filters and names

PLFilterDescriptionPtr PLFilterDescription::standardFilterWithName(const QString& name, PLProject* project)
{
    auto filter = std::make_shared<PLFilterDescription>();
    filter->m_name = name;
    for (const StandardFilter& standard : standardFilters()) {
        // A name that matches no row ends the loop without effect: the caller gets a filter with
        // that name and no rules, not a null pointer.
        if (name != QLatin1String(standard.name))
            continue;
        filter->m_filterType = standard.filterType;
        filter->m_needsParamEntry = standard.asked;
        for (const StandardRule& rule : standard.rules) {
            // A rule that compares two fields carries the other column itself as its value.
            // PLResourceFilterOverWorkBudget, for example, compares PLResourceWork with the column
            // PLResourceBaseWork, and its second rule tests that base against 0.0.
            const QVariant value = rule.otherField
                ? codingVariant(columnOfProject(project, standard.filterType, rule.otherField))
                : rule.value;
            filter->addRule(std::make_shared<PLFilterRuleItem>(
                columnOfProject(project, standard.filterType, rule.field), rule.filterOperator, value));
        }
        break;
    }
    return filter;
}

const QStringList& PLFilterDescription::standardTaskFilterNames()
{
    static const QStringList names = standardNamesOfType(PLTaskFilterType);
    return names;
}

const QStringList& PLFilterDescription::standardResourceFilterNames()
{
    static const QStringList names = standardNamesOfType(PLResourceFilterType);
    return names;
}

// Returns the first name that is not yet a key of the dictionary. The plain base comes first and
// numbering starts at 2: with PLTaskCustomFilter and PLTaskCustomFilter3 taken, the result is
// PLTaskCustomFilter2, so gaps are filled again.
QString PLFilterDescription::newCustomFilterName(int32_t filterType, const PLFilterDictionary& filters)
{
    const QString base = filterType == PLResourceFilterType ? QStringLiteral("PLResourceCustomFilter")
                                                            : QStringLiteral("PLTaskCustomFilter");
    if (!filters.contains(base))
        return base;
    for (qsizetype number = 2;; ++number) {
        const QString name = base + QString::number(number);
        if (!filters.contains(name))
            return name;
    }
}

// Copies

PLFilterDescriptionPtr PLFilterDescription::copy() const
{
    auto filter = std::make_shared<PLFilterDescription>();
    filter->updateData(*this);
    return filter;
}

// Takes over the other filter's state but leaves this object's own snapshot alone. Rules are
// copied one by one, not shared, and null rules are dropped.
void PLFilterDescription::updateData(const PLFilterDescription& other)
{
    // Without this check, clearing the rules below would empty the very list that is about to be
    // copied.
    if (&other == this)
        return;
    m_filterType = other.m_filterType;
    m_filterOption = other.m_filterOption;
    m_showSummaries = other.m_showSummaries;
    m_isCustom = other.m_isCustom;
    m_needsParamEntry = other.m_needsParamEntry;
    m_name = other.m_name;
    // The title of a standard filter is derived from its name, so only a custom filter's stored
    // title is carried over; otherwise the target keeps its old m_title, which title() ignores.
    if (m_isCustom)
        m_title = other.m_title;
    m_rules.clear();
    m_rules.reserve(other.m_rules.size());
    for (const auto& rule : other.m_rules) {
        if (rule)
            m_rules.append(rule->copy());
    }
}

// Replaces any earlier snapshot, so only the latest saved state can be restored.
void PLFilterDescription::saveData()
{
    m_savedData = copy();
}

void PLFilterDescription::restoreData()
{
    if (!m_savedData)
        return;
    // Moving the pointer out uses up the snapshot: a second restoreData() without a new saveData()
    // changes nothing.
    const PLFilterDescriptionPtr saved = std::move(m_savedData);
    updateData(*saved);
}

// Titles

QString PLFilterDescription::title() const
{
    // A custom filter shows the title stored in it, a standard one looks its name up in the string
    // table at each call.
    if (m_isCustom)
        return m_title;
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), m_name);
}

// Reduces the result to -1, 0 or 1. Titles that differ only in case count as equal.
int PLFilterDescription::compareTitle(const PLFilterDescription& other) const
{
    const int order = title().compare(other.title(), Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Evaluation

bool PLFilterDescription::isPassedByEntry(const PLEntry& entry) const
{
    qsizetype met = 0;
    for (const auto& rule : m_rules) {
        if (rule && rule->isMetByEntry(entry))
            ++met;
    }
    // Option 0 demands every rule, any other value at least one. With two rules of which one is
    // met, option 0 rejects the entry and the others accept it. Without rules, option 0 passes
    // every entry (0 == 0) and the others pass none.
    if (m_filterOption == 0)
        return met == m_rules.size();
    return met >= 1;
}

// Parameter values, stored as filter name -> view name -> rule key -> value

QString PLFilterDescription::paramKeyForRuleAtIndex(qsizetype index) const
{
    const PLFilterRuleItemPtr rule = m_rules.value(index);
    const QString field = rule && rule->columnDescription() ? rule->columnDescription()->identifier() : QString();
    // The index keeps two rules on the same field apart: the date range filter tests PLTaskStart
    // twice and gets PLTaskStart0 and PLTaskStart1. Since the position is part of the key,
    // reordering the rules of a filter detaches its stored values.
    return field + QString::number(index);
}

void PLFilterDescription::loadParamData(const QVariantMap& filterValues, const QString& currentView)
{
    if (!m_needsParamEntry)
        return;
    const QVariantMap viewValues = filterValues.value(m_name).toMap().value(currentView).toMap();
    for (qsizetype index = 0; index < m_rules.size(); ++index) {
        const PLFilterRuleItemPtr& rule = m_rules[index];
        // A rule that compares with another column has nothing to ask for, and setting a value
        // would overwrite that column.
        if (!rule || rule->valueColumn())
            continue;
        // A missing filter, view or key yields an invalid QVariant, so a value left over from
        // another view is cleared rather than kept.
        rule->setValue(viewValues.value(paramKeyForRuleAtIndex(index)));
    }
}

void PLFilterDescription::saveParamData(QVariantMap& filterValues, const QString& currentView) const
{
    if (!m_needsParamEntry)
        return;
    QVariantMap viewValues;
    for (qsizetype index = 0; index < m_rules.size(); ++index) {
        const PLFilterRuleItemPtr& rule = m_rules[index];
        if (rule && rule->hasConstantValue())
            viewValues.insert(paramKeyForRuleAtIndex(index), rule->value());
    }
    // toMap() returns a copy, so the changed map must be inserted again. Values of other views
    // survive, while those of the current view are replaced as a whole, including keys that are no
    // longer written.
    QVariantMap views = filterValues.value(m_name).toMap();
    views.insert(currentView, viewValues);
    filterValues.insert(m_name, views);
}

// Archive

void PLFilterDescription::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLFilterDescription>(className());
    // The rules are archived as objects inside the filter, so their class is registered along with
    // it.
    PLFilterRuleItem::registerArchiveClass();
}

void PLFilterDescription::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt32(m_filterType, FilterTypeKey);
    coder.encodeInt32(m_filterOption, FilterOptionKey);
    // A null string is passed on as an invalid QVariant instead of as text; on reading,
    // stringOrNull turns whatever is not a string back into a null one.
    coder.encodeObject(m_name.isNull() ? QVariant() : QVariant(m_name), NameKey);
    coder.encodeObject(m_title.isNull() ? QVariant() : QVariant(m_title), TitleKey);
    coder.encodeObjects(m_rules, RulesKey);
    coder.encodeBool(m_showSummaries, ShowSummariesKey);
    coder.encodeBool(m_isCustom, IsCustomKey);
    coder.encodeBool(m_needsParamEntry, NeedsParamEntryKey);
}

// Reads each field under the key encodeWithCoder used and reports success in every case. The
// snapshot is not part of the archive.
bool PLFilterDescription::initWithCoder(PLArchiveReader& coder)
{
    m_filterType = coder.decodeInt32(FilterTypeKey);
    m_filterOption = coder.decodeInt32(FilterOptionKey);
    m_name = stringOrNull(coder.decodeObject(NameKey));
    m_title = stringOrNull(coder.decodeObject(TitleKey));
    m_rules = coder.decodeArrayOfObjects<PLFilterRuleItem>(RulesKey);
    m_showSummaries = coder.decodeBool(ShowSummariesKey);
    m_isCustom = coder.decodeBool(IsCustomKey);
    m_needsParamEntry = coder.decodeBool(NeedsParamEntryKey);
    return true;
}
