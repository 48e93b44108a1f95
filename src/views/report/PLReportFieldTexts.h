#pragma once

#include "views/report/PLReportContent.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

class PLEntry;
class PLProject;
class PLTextGridCell;

/// The texts of fields as the sheets show them: a column's value read through the entry's field access and
/// formatted by the column's own cell class (currency, durations and work, dates, percentages in the
/// project's formats), and the column's caption as its header shows it. One cell per column, made once.
class PLReportFieldTexts
{
public:
    explicit PLReportFieldTexts(PLProject& project);
    ~PLReportFieldTexts();
    PLReportFieldTexts(const PLReportFieldTexts&) = delete;
    PLReportFieldTexts& operator=(const PLReportFieldTexts&) = delete;

    /// The text of a task or resource column for the entry.
    QString text(const PLEntry& entry, const QString& column);
    /// A value formatted as the column formats its own values.
    QString textForValue(const QString& column, const QVariant& value);
    /// The column's caption; the identifier's own name for one the catalogues do not know.
    QString caption(const QString& column) const;
    /// The column's alignment of its values.
    PLReportAlignment alignment(const QString& column) const;
    /// A table column of the field, its caption and alignment.
    PLReportColumn column(const QString& column, double weight = 1) const;

private:
    PLTextGridCell* cell(const QString& column);

    PLProject& m_project;
    QHash<QString, std::shared_ptr<PLTextGridCell>> m_cells;
};
