#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class PLFilterDescription;

/// One row of the filter editor's list: a group row (task or resource filters) or a custom filter.
struct PLFilterTableEntry
{
    bool isGroup = false;
    /// The row belongs to the task group.
    bool isTask = false;
    QString caption;
    /// The row's filter (the project's own object); null for group rows.
    std::shared_ptr<PLFilterDescription> filter;
    /// The widget that shows the row in the list.
    QPointer<QWidget> rowView;
};
