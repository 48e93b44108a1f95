#pragma once

#include <cstdint>

class QVariant;

// Three-way comparisons (-1, 0, 1) and the equality of values, as sorting and filtering use them.

/// True when both are nil or equal values of the same kind (numbers of any kind compare by value);
/// false when only one is nil.
bool objectsAreEqual(const QVariant& a, const QVariant& b);

/// -1, 1 or 0. The one comparison of integers; compareIntegerValues is the same function.
int compareLongValues(int64_t a, int64_t b);
inline constexpr auto& compareIntegerValues = compareLongValues;
/// -1, 1 or 0; 0 also when either is not a number.
int compareDoubleValues(double a, double b);
