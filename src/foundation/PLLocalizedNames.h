#pragma once

#include "foundation/PLConstraintType.h"

#include <QString>

#include <cstdint>

// Localized names of the model's enumerations, and their parsers. The parsers compare ignoring case,
// write the value and answer true, or answer false and leave it.

/// The text of the key in the table LocalizableStrings (the key itself when missing).
QString localizedString(const QString& key);
QString localizedConstraintTypeName(PLConstraintType constraintType);
/// The name of a stored constraint type; "" for a number that is none.
QString localizedConstraintTypeName(int32_t constraintType);
/// The short unit name of 1 minutes to 5 months; "" otherwise.
QString localizedDurationUnitName(int32_t durationUnit);
/// 1 start, 2 prorated, 3 end; "" otherwise.
QString localizedCostAccrualName(int32_t costAccrual);
/// 0 fixed units, 1 fixed duration, 2 fixed work; "" otherwise.
QString localizedTaskTypeName(int32_t taskType);
/// 0 on schedule, 1 late, 2 future, 3 complete; "" otherwise.
QString localizedTaskStatusName(int32_t status);
/// 0 material, 1 work, 2 cost; "" otherwise.
QString localizedResourceTypeName(int32_t resourceType);
bool constraintTypeFromLocalizedName(const QString& text, int32_t* value);
bool costAccrualFromLocalizedName(const QString& text, int32_t* value);
bool taskTypeFromLocalizedName(const QString& text, int32_t* value);
bool resourceTypeFromLocalizedName(const QString& text, int32_t* value);
