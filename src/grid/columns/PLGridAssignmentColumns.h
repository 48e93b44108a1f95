#pragma once

#include "grid/columns/PLGridColumn.h"

/// The catalogue of assignment columns: the three standard assignment columns (its whole `columns`),
/// the 120 assignment custom fields (only in `sortedCustomColumns`) and, for the whole process, the
/// descriptions of the usage detail lines. It has no tables.
class PLGridAssignmentColumns : public PLGridColumn
{
public:
    static const PLGridColumnClass& gridClass();
    const PLGridColumnClass& columnClass() const override { return gridClass(); }

    /// The usage detail lines in menu order; "-" marks a separator.
    static QStringList detailUsageColumnNames();
    /// The twelve detail line descriptions, made once and shared by every document.
    static const PLColumnDescriptionMap& detailUsageColumns();

protected:
    void initWithProject(PLProject* project) override;
};

/// The Microsoft Project field identifier of the assignment custom field of a kind ("Text", ...) and
/// number; resource custom fields use it as their secondary identifier.
uint64_t assignmentCustomFieldId(const QString& kind, int number);
