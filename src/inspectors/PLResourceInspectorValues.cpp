/*
 * Works out what the resource page shows and allows for the selected resources. merge folds the
 * selection into one set of values, where an empty optional means that the resources differ, and
 * enabling decides from that result which controls can be used. The item lists fill the popups,
 * and the calendar and accrual tags use the same numbering as the merged indexes.
 * floatValueForRate goes the other way for rates, from displayed text back to a number. Nothing is
 * kept between calls.
 */
#include "inspectors/PLResourceInspectorValues.h"

#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScanner.h"

#include <QLocale>

namespace {

QString resourceValuesText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

/// Drops a shared value that the next resource does not have.
template <class T> void mergeValue(std::optional<T>& shared, const T& value)
{
    // An emptied value stays empty, so a later resource cannot bring it back: names A, B, A leave
    // nothing shared after the second, and the third is not compared.
    if (shared && !(*shared == value))
        shared.reset();
}

QString rateText(double rate, PLRateFormat format, PLResourceType type, const PLProject& project)
{
    return PLResource::rateStringValueWithRate(rate, format, type, &project);
}

} // namespace

PLResourceSelectionValues PLResourceInspectorValues::merge(
    const QList<const PLResource*>& resources, const PLProject& project)
{
    PLResourceSelectionValues values;
    values.count = resources.size();
    // With nothing selected there is no first resource to read; the result keeps count 0,
    // noAssignments true and its optionals empty.
    if (resources.isEmpty())
        return values;
    const PLResource& first = *resources.first();
    values.noAssignments = first.assignments().isEmpty();
    values.name = first.name();
    values.type = first.type();
    values.budget = first.budget();
    values.materialLabel = first.materialLabel();
    values.maxUnits = first.maxUnits();
    values.calendarIndex = first.baseCalendarIndex();
    values.standardRateText = rateText(first.standardRate(), first.standardRateFormat(), first.type(), project);
    values.overtimeRateText = rateText(first.overtimeRate(), first.overtimeRateFormat(), first.type(), project);
    values.costPerUse = first.costPerUse();
    values.accrualIndex = int32_t(first.accrueAt()) - 1;
    values.initials = first.initials();
    values.code = first.code();
    values.email = first.emailAddress();
    values.phone = first.phone();
    values.state = first.state();
    values.country = first.country();
    values.zip = first.zip();
    values.city = first.city();
    values.street = first.street();
    for (qsizetype i = 1; i < resources.size(); ++i) {
        const PLResource& other = *resources.at(i);
        // One resource with assignments is enough to clear the flag for the whole selection.
        if (!other.assignments().isEmpty())
            values.noAssignments = false;
        mergeValue(values.name, other.name());
        mergeValue(values.type, other.type());
        mergeValue(values.budget, other.budget());
        mergeValue(values.materialLabel, other.materialLabel());
        mergeValue(values.maxUnits, other.maxUnits());
        mergeValue(values.calendarIndex, other.baseCalendarIndex());
        mergeValue(values.costPerUse, other.costPerUse());
        mergeValue(values.accrualIndex, int32_t(other.accrueAt()) - 1);
        // The same rate, format and type give the same text; only a difference is formatted.
        if (values.standardRateText
            && (other.standardRate() != first.standardRate() || other.standardRateFormat() != first.standardRateFormat()
                || other.type() != first.type()))
            mergeValue(values.standardRateText,
                rateText(other.standardRate(), other.standardRateFormat(), other.type(), project));
        // Once the shared text is gone this test fails at once and no further overtime rate is
        // formatted. Different numbers may still format to the same text, and then the text stays
        // shared.
        if (values.overtimeRateText
            && (other.overtimeRate() != first.overtimeRate() || other.overtimeRateFormat() != first.overtimeRateFormat()
                || other.type() != first.type()))
            mergeValue(values.overtimeRateText,
                rateText(other.overtimeRate(), other.overtimeRateFormat(), other.type(), project));
        mergeValue(values.initials, other.initials());
        mergeValue(values.code, other.code());
        mergeValue(values.email, other.emailAddress());
        mergeValue(values.phone, other.phone());
        mergeValue(values.state, other.state());
        mergeValue(values.country, other.country());
        mergeValue(values.zip, other.zip());
        mergeValue(values.city, other.city());
        mergeValue(values.street, other.street());
    }
    return values;
}

PLResourceInspectorEnabling PLResourceInspectorValues::enabling(
    const PLResourceSelectionValues& values, bool workingTimeSheet)
{
    PLResourceInspectorEnabling on;
    const auto& type = values.type;
    // An empty optional never equals a type, so a selection of mixed types counts neither as work
    // nor as material here.
    const bool work = type == PLResourceType::Work;
    const bool materialOrWork = work || type == PLResourceType::Material;
    // Mixed budget flags give false: the controls that depend on this need the flag to be off for
    // the whole selection.
    const bool noBudget = values.budget.has_value() && !*values.budget;
    on.typeAndBudget = values.noAssignments;
    // With mixed types the label stays on: the model takes it for the material resources only.
    on.materialLabel = !type || *type == PLResourceType::Material;
    on.maxUnits = work && noBudget;
    on.calendar = work;
    on.workingTime = work && values.count == 1 && workingTimeSheet;
    on.standardRateAndCostPerUse = materialOrWork && noBudget;
    on.overtimeRate = work && noBudget;
    // The tables are edited for one resource only: with several the button would open nothing.
    on.costRateTable = materialOrWork && noBudget && values.count == 1;
    on.contact = work;
    return on;
}

QList<PLInspectorPopupItem> PLResourceInspectorValues::calendarItems(const PLProject* project)
{
    QList<PLInspectorPopupItem> items;
    if (!project)
        return items;
    const auto& projectCalendar = project->projectCalendar();
    int64_t index = 0;
    for (const auto& calendar : project->calendars()) {
        if (calendar && calendar->isBaseCalendar()) {
            QString title = calendar->name();
            if (calendar == projectCalendar)
                title += resourceValuesText("PLProjectStandartCalendarSuffix");
            items.append({ title, index, false });
        }
        // Counted for null and non-base calendars too, so that the tag matches the calendar's
        // place in the project's list. With a base, a non-base and another base calendar the tags
        // are 0 and 2.
        ++index;
    }
    return items;
}

QList<PLInspectorPopupItem> PLResourceInspectorValues::typeItems()
{
    return { { resourceValuesText("PLResourceTypeMaterial"), 0, false },
        { resourceValuesText("PLResourceTypeWork"), 1, false },
        { resourceValuesText("PLResourceTypeCost"), 2, false } };
}

QList<PLInspectorPopupItem> PLResourceInspectorValues::accrualItems()
{
    // The tags line up with accrualIndex, which merge stores as the accrual value minus 1: value 1
    // selects tag 0, value 3 selects tag 2.
    return { { resourceValuesText("PLCostAccrualStart"), 0, false },
        { resourceValuesText("PLCostAccrualProrated"), 1, false },
        { resourceValuesText("PLCostAccrualEnd"), 2, false } };
}

double PLResourceInspectorValues::floatValueForRate(const QString& text, const PLProject* project)
{
    if (text.isEmpty())
        return 0;
    QString cleaned;
    cleaned.reserve(text.size());
    // Without a project the symbol is empty and no character is dropped on its account.
    const QString symbol = project ? project->currencySymbol() : QString();
    const QString grouping = QLocale().groupSeparator();
    for (const QChar c : text) {
        if (c.isSpace() || symbol.contains(c) || grouping.contains(c))
            continue;
        cleaned.append(c);
    }
    // With the symbol $ and a US English locale, "$1,234.50" has become "1234.50" by now, and the
    // result is 1234.5.
    PLScanner scanner = PLScanner::localizedScannerWithString(cleaned);
    double number = 0;
    return scanner.scanDouble(&number) ? number : 0;
}
