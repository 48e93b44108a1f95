/*
 * Turns the field values of entries into the strings, captions and alignments a report needs by
 * borrowing the grid's text cells. A column identifier is resolved to its description in the
 * project; a cell set up with that description is kept per identifier and reused for later values.
 * Captions and alignment are read from the description on every call and create no cell.
 */
#include "views/report/PLReportFieldTexts.h"

#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

namespace {

// Task columns win when both sets know the identifier. The result is null when neither does, so
// callers have to test it before use.
PLColumnDescriptionPtr descriptionOf(const PLProject& project, const QString& column)
{
    if (const auto& tasks = project.taskColumns()) {
        if (PLColumnDescriptionPtr description = tasks->columnWithIdentifier(column))
            return description;
    }
    if (const auto& resources = project.resourceColumns())
        return resources->columnWithIdentifier(column);
    return nullptr;
}

} // namespace

PLReportFieldTexts::PLReportFieldTexts(PLProject& project)
    : m_project(project)
{ }

PLReportFieldTexts::~PLReportFieldTexts() = default;

PLTextGridCell* PLReportFieldTexts::cell(const QString& column)
{
    auto it = m_cells.find(column);
    if (it == m_cells.end()) {
        const PLColumnDescriptionPtr description = descriptionOf(m_project, column);
        std::shared_ptr<PLTextGridCell> made
            = PLGridCellFactory::cellWithClassName(description ? description->cellClass() : QString());
        made->setColumnDescription(description);
        made->setIdentifier(column);
        made->setIsEditable(false);
        made->setDocument(m_project.document());
        it = m_cells.insert(column, made);
    }
    // The hash keeps the cell alive and entries are not removed, so the raw pointer holds as long
    // as this object does.
    return it->get();
}

QString PLReportFieldTexts::textForValue(const QString& column, const QVariant& value)
{
    PLTextGridCell* shown = cell(column);
    // The cell is shared by all values of its column, so the value must be set right before the
    // string is read.
    shown->setObjectValue(value);
    return shown->stringValue();
}

QString PLReportFieldTexts::text(const PLEntry& entry, const QString& column)
{
    return textForValue(column, entry.valueForColumn(column));
}

QString PLReportFieldTexts::caption(const QString& column) const
{
    const PLColumnDescriptionPtr description = descriptionOf(m_project, column);
    return description ? description->caption() : PLLocalizedString(QStringLiteral("PLColumnNamesStrings"), column);
}

PLReportAlignment PLReportFieldTexts::alignment(const QString& column) const
{
    const PLColumnDescriptionPtr description = descriptionOf(m_project, column);
    // An unknown column has no alignment to ask for and is set left, like any alignment the switch
    // does not name.
    if (!description)
        return PLReportAlignment::Left;
    switch (description->dataAlignment()) {
    case PLTextAlignment::Right:
        return PLReportAlignment::Right;
    case PLTextAlignment::Center:
        return PLReportAlignment::Center;
    default:
        return PLReportAlignment::Left;
    }
}

PLReportColumn PLReportFieldTexts::column(const QString& column, double weight) const
{
    return { caption(column), weight, alignment(column) };
}
