#pragma once

#include "foundation/PLDurationFormat.h"

#include <cstdint>

class PLProject;

/// The minutes of one unit of a duration format: a minute, an hour, the project's minutes per day (elapsed
/// days too), per week or per month; 0 for percent and None, which have no unit to step by.
int64_t minutesOfDurationFormatUnit(PLDurationFormat format, const PLProject& project);

/// The lag after `steps` clicks of the link popover's stepper: a step is one unit of the lag format (a
/// day is the project's minutes per day, elapsed days too); percent and None do not step.
int64_t steppedLinkLag(int64_t lag, PLDurationFormat lagFormat, int64_t steps, const PLProject& project);

/// The heights of a link table of the task page for its number of rows: the content, the table's height
/// constraint (at most 220 of content plus 27) and its section's container height (16 more).
struct PLLinkTableHeights
{
    double content;
    double table;
    double section;
};
PLLinkTableHeights linkTableHeightsForRows(int64_t rows);
