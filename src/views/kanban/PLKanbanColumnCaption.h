#pragma once

#include <QString>

#include <cstdint>

/// The caption under a column's title: its percent complete, as a lower bound ("≥ 50 %" in the table's
/// words) for the columns between the two ends, and plainly for 0 and 100.
QString kanbanColumnCaption(int64_t percentComplete);
