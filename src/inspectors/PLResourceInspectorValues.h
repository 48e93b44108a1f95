#pragma once

#include "inspectors/PLTaskInspectorValues.h"
#include "model/entries/PLModelTypes.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class PLProject;
class PLResource;

/// What the resource page shows for its selection: the values every selected resource shares (an empty
/// optional where they differ) and whether none of them has assignments.
struct PLResourceSelectionValues
{
    int64_t count = 0;
    bool noAssignments = true;
    std::optional<QString> name, materialLabel, standardRateText, overtimeRateText;
    std::optional<QString> initials, code, email, phone, state, country, zip, city, street;
    std::optional<PLResourceType> type;
    std::optional<bool> budget;
    /// The fraction (1.0 = 100 %).
    std::optional<double> maxUnits;
    std::optional<double> costPerUse;
    /// The base calendar's index in the project's whole calendar list.
    std::optional<int64_t> calendarIndex;
    /// The accrual popup's index (stored value − 1).
    std::optional<int32_t> accrualIndex;
};

/// Which controls of the resource page are enabled.
struct PLResourceInspectorEnabling
{
    bool name = true, typeAndBudget = true, materialLabel = true;
    /// Maximum units field and stepper.
    bool maxUnits = true;
    bool calendar = true, workingTime = true;
    /// Standard rate and cost per use, fields and steppers.
    bool standardRateAndCostPerUse = true;
    /// Overtime rate field and stepper.
    bool overtimeRate = true;
    bool accrual = true, costRateTable = true, initialsAndCode = true;
    /// E-mail, phone and the address fields.
    bool contact = true;
};

/// The plain logic of the resource page and the resource popover: the merge of a selection, the enabling
/// rules, the calendar popup's items and the number shown by a rate stepper.
class PLResourceInspectorValues
{
public:
    /// Merges the resources in row order (the first is the reference; none may be null). Numbers, formats
    /// and calendars are compared first; a rate text is formatted for the first resource and where the
    /// numbers differ, so that a large selection formats almost nothing.
    static PLResourceSelectionValues merge(const QList<const PLResource*>& resources, const PLProject& project);
    /// The page's rules; `workingTimeSheet` says whether the resource calendar sheet can be opened at all.
    static PLResourceInspectorEnabling enabling(const PLResourceSelectionValues& values, bool workingTimeSheet);

    /// The calendar popup: the project's base calendars in list order, the project calendar's title with
    /// its suffix; each item's tag is the calendar's index in the whole list, which is what is shown and
    /// written (other calendars may stand between base calendars).
    static QList<PLInspectorPopupItem> calendarItems(const PLProject* project);
    /// The type and accrual popups' items.
    static QList<PLInspectorPopupItem> typeItems();
    static QList<PLInspectorPopupItem> accrualItems();

    /// The number in a rate text as the stepper starts from it: spaces, the project's currency symbol and the
    /// locale's grouping separator removed, a decimal number read with the current locale; 0 when none.
    static double floatValueForRate(const QString& text, const PLProject* project);
};
