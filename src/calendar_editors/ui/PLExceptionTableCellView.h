#pragma once

#include <QString>

/// What one row of the advanced pane's exception and work-week table shows: the name, and the start and
/// finish in the project's short date form (empty where there is no date).
class PLExceptionTableCellView
{
public:
    QString text;
    QString lblStart;
    QString lblFinish;

    bool operator==(const PLExceptionTableCellView&) const = default;
};
