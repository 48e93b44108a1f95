#pragma once

#include <QString>

#include <cstdint>

/// The caption under a column's title: its percent complete, as a lower bound ("≥ 50 %" in the table's
/// words) for the columns between the two ends, and plainly for 0 and 100.
QString kanbanColumnCaption(int64_t percentComplete);

/// The percent complete a fraction (0.5 for 50 %) of the column's percent field stands for: rounded up to
/// a whole percent, after the binary fraction's noise below a hundred-millionth is rounded away (0.07 × 100
/// is 7.000000000000001, which must stay 7; 0.335 is 34).
int64_t kanbanPercentFromFraction(double fraction);
