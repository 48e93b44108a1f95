/*
 * Turns stored numbers of constraint types, units, accruals and similar values into localized
 * names, and for some of them finds the number for a name typed or pasted as text. Each name
 * function hands nameFromKeys() a list of keys in which the position decides the number. The
 * reverse functions hold no names themselves: they call the matching name function for each
 * candidate, so both directions agree.
 */
#include "foundation/PLLocalizedNames.h"

#include "platform/PLLocalizedString.h"

#include <initializer_list>

namespace {

const QString localizableStrings = QStringLiteral("LocalizableStrings");

// The first key belongs to the number given as first. Duration unit 3 with first 1 gives index 2,
// the days key. Numbers outside the list give an empty name.
QString nameFromKeys(int32_t value, int32_t first, std::initializer_list<const char*> keys)
{
    // Widened before subtracting, because the lowest int32_t minus 1 would overflow.
    const int64_t index = int64_t(value) - first;
    if (index < 0 || index >= int64_t(keys.size()))
        return QStringLiteral("");
    return localizedString(QString::fromLatin1(keys.begin()[index]));
}

// Compares the text with the names of the values in the given order.
bool valueFromLocalizedName(
    const QString& text, int32_t* value, std::initializer_list<int32_t> order, QString (*name)(int32_t))
{
    if (text.isEmpty())
        return false;
    // The first match wins, so the order matters when two names are equal apart from case. Without
    // a match the caller's value is left untouched; a null pointer only asks whether the name
    // exists.
    for (const int32_t candidate : order) {
        if (text.compare(name(candidate), Qt::CaseInsensitive) == 0) {
            if (value)
                *value = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

QString localizedString(const QString& key)
{
    return PLLocalizedString(localizableStrings, key);
}

QString localizedConstraintTypeName(PLConstraintType constraintType)
{
    return localizedConstraintTypeName(storedValue(constraintType));
}

QString localizedConstraintTypeName(int32_t constraintType)
{
    // In the order of the stored numbers.
    return nameFromKeys(constraintType, PLStoredRange<PLConstraintType>::min,
        { "PLAsSoonAsPossible", "PLAsLateAsPossible", "PLMustStartOn", "PLMustFinishOn", "PLStartNoEarlierThan",
            "PLStartNoLaterThan", "PLFinishNoEarlierThan", "PLFinishNoLaterThan" });
}

// The numbers start at 1 for minutes, so 0 has no name.
QString localizedDurationUnitName(int32_t durationUnit)
{
    return nameFromKeys(durationUnit, 1,
        { "PLShortDurationMinutesDesc", "PLShortDurationHoursDesc", "PLShortDurationDaysDesc",
            "PLShortDurationWeeksDesc", "PLShortDurationMonthsDesc" });
}

QString localizedCostAccrualName(int32_t costAccrual)
{
    return nameFromKeys(costAccrual, 1, { "PLCostAccrualStart", "PLCostAccrualProrated", "PLCostAccrualEnd" });
}

QString localizedTaskTypeName(int32_t taskType)
{
    return nameFromKeys(taskType, 0, { "PLFixedUnits", "PLFixedDuration", "PLFixedWork" });
}

QString localizedTaskStatusName(int32_t status)
{
    return nameFromKeys(
        status, 0, { "PLTaskStatusOnSchedule", "PLTaskStatusLate", "PLTaskStatusFuture", "PLTaskStatusComplete" });
}

QString localizedResourceTypeName(int32_t resourceType)
{
    return nameFromKeys(resourceType, 0, { "PLResourceTypeMaterial", "PLResourceTypeWork", "PLResourceTypeCost" });
}

bool constraintTypeFromLocalizedName(const QString& text, int32_t* value)
{
    // The function pointer parameter selects the int32_t overload of the name function.
    return valueFromLocalizedName(text, value, { 0, 1, 2, 3, 4, 5, 6, 7 }, localizedConstraintTypeName);
}

bool costAccrualFromLocalizedName(const QString& text, int32_t* value)
{
    // Listed as start, end, prorated: should the last two share a translation, the text resolves
    // to 3.
    return valueFromLocalizedName(text, value, { 1, 3, 2 }, localizedCostAccrualName);
}

bool taskTypeFromLocalizedName(const QString& text, int32_t* value)
{
    return valueFromLocalizedName(text, value, { 0, 1, 2 }, localizedTaskTypeName);
}

bool resourceTypeFromLocalizedName(const QString& text, int32_t* value)
{
    return valueFromLocalizedName(text, value, { 0, 1, 2 }, localizedResourceTypeName);
}
