#pragma once

#include "calendar_editors/ui/PLDayMatrix.h"

/// Six weeks of seven days: the month grid of the calendar editors. Neighbouring cells overlap by one
/// point, so that their frames make single grid lines.
class PLDayOfMonthMatrix : public PLDayMatrix
{
public:
    explicit PLDayOfMonthMatrix(QWidget* parent = nullptr);
};
