#pragma once

#include <QString>
#include <QStringList>

class PLProject;

/// The figures of the project statistics: two tables of four rows (current, baseline, actual, and the
/// variance of the dates or what remains of the rest), read from the project summary task.
namespace PLProjectStatsValues {

/// The identifier of the column that names the row.
inline const QString RowIdentifier = QStringLiteral("PLRowIndentifier");
/// The columns of the dates table and of the figures table, by identifier.
const QStringList& appointmentColumns();
const QStringList& statsColumns();
/// The row's key: Current, Baseline, Actual, then Variance (dates) or Remaining (figures).
QString rowKey(int row, bool appointments);
/// The text of a cell: a date in the long date format (empty for no date), a duration or variance in the
/// summary task's duration format, work in the project's work unit, a cost in the currency format; empty
/// for an unknown column.
QString cellText(const PLProject& project, int row, const QString& column);
/// The percent complete and the percent of work complete as fractions (45 % → 0.45).
double percentComplete(const PLProject& project);
double percentWorkComplete(const PLProject& project);

} // namespace PLProjectStatsValues
