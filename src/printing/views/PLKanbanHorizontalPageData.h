#pragma once

#include "printing/views/PLPrintKanbanEntry.h"

#include <vector>

/// The board columns of one horizontal page of a printed board, left to right, with the sum of their widths
/// and the gap between them.
struct PLKanbanHorizontalPageData
{
    std::vector<PLPrintKanbanEntry> columns;
    double columnsWidth = 0;
    double columnSpace = 0;
};
