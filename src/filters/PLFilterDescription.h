#pragma once

#include "filters/PLFilterRuleItem.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class PLEntry;
class PLProject;

class PLFilterDescription;
using PLFilterDescriptionPtr = std::shared_ptr<PLFilterDescription>;
/// A project's filters of one kind by name.
using PLFilterDictionary = QMap<QString, PLFilterDescriptionPtr>;

/// The filter types, as views (filterType) and filters store them.
inline constexpr int32_t PLTaskFilterType = 1;
inline constexpr int32_t PLResourceFilterType = 2;

/// A filter of tasks or resources: rules that all (option 0) or any (other options) must be met. Standard
/// filters are built by name; custom ones come from the filter editor and are saved with the project. A
/// filter that needs parameter entry asks the values of its constant rules each time it is applied; those
/// values are kept in the project per filter and view.
class PLFilterDescription : public PLCoding
{
public:
    PLFilterDescription() = default;

    /// The standard filter of that name with its fields from the project's catalogues; another name gives
    /// a task filter of that name without rules.
    static PLFilterDescriptionPtr standardFilterWithName(const QString& name, PLProject* project);
    /// The eleven standard task filters, in menu order.
    static const QStringList& standardTaskFilterNames();
    /// The nine standard resource filters, in menu order.
    static const QStringList& standardResourceFilterNames();
    /// The name of a new custom filter of the type: the base name, or the base name followed by the
    /// smallest number from 2 on that no filter of the dictionary has.
    static QString newCustomFilterName(int32_t filterType, const PLFilterDictionary& filters);

    /// A new filter with this filter's data (no saved copy).
    PLFilterDescriptionPtr copy() const;
    /// Takes over all data of another filter (rules copied), keeping this object and its saved copy.
    void updateData(const PLFilterDescription& other);
    /// Keeps a copy to go back to with restoreData.
    void saveData();
    void restoreData();
    void clearSavedData() { m_savedData.reset(); }
    const PLFilterDescriptionPtr& savedData() const { return m_savedData; }

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    /// A custom filter's own title; a standard filter's localized name.
    QString title() const;
    void setTitle(const QString& title) { m_title = title; }
    /// Case-insensitive order of the titles: -1, 0 or 1.
    int compareTitle(const PLFilterDescription& other) const;
    int32_t filterType() const { return m_filterType; }
    void setFilterType(int32_t filterType) { m_filterType = filterType; }
    /// 0: every rule must be met; any other value: at least one.
    int32_t filterOption() const { return m_filterOption; }
    void setFilterOption(int32_t option) { m_filterOption = option; }
    const QList<PLFilterRuleItemPtr>& rules() const { return m_rules; }
    void setRules(const QList<PLFilterRuleItemPtr>& rules) { m_rules = rules; }
    void addRule(const PLFilterRuleItemPtr& rule) { m_rules.append(rule); }
    bool showSummaries() const { return m_showSummaries; }
    void setShowSummaries(bool show) { m_showSummaries = show; }
    bool needsParamEntry() const { return m_needsParamEntry; }
    void setNeedsParamEntry(bool needs) { m_needsParamEntry = needs; }
    bool isCustom() const { return m_isCustom; }
    void setIsCustom(bool isCustom) { m_isCustom = isCustom; }

    /// Whether the entry passes: all rules met (option 0, so no rules let everything pass) or at least one.
    bool isPassedByEntry(const PLEntry& entry) const;

    /// Sets the constant rules' values to those stored for the view (nothing where none is stored);
    /// nothing unless the filter needs parameter entry.
    void loadParamData(const QVariantMap& filterValues, const QString& currentView);
    /// Stores the constant rules' values for the view, replacing what was stored for it.
    void saveParamData(QVariantMap& filterValues, const QString& currentView) const;
    /// The key of the rule at the index in the parameter store: its field and its position.
    QString paramKeyForRuleAtIndex(qsizetype index) const;

    static QString className() { return QStringLiteral("PLFilterDescription"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    QString m_name;
    QString m_title;
    int32_t m_filterType = PLTaskFilterType;
    int32_t m_filterOption = 0;
    QList<PLFilterRuleItemPtr> m_rules;
    bool m_showSummaries = true;
    bool m_needsParamEntry = false;
    bool m_isCustom = false;
    PLFilterDescriptionPtr m_savedData;
};
