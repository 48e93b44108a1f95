#pragma once

#include "grid/cells/PLComboBoxGridCell.h"

/// The constraint type of a task. Its list depends on the row: a summary task offers only "as soon as" (or,
/// in a project scheduled from its finish, "as late as possible"), "start no earlier than" and "finish no
/// later than"; every other row offers all eight types. The list is rebuilt with every value.
class PLConstraintTypeGridCell : public PLComboBoxGridCell
{
public:
    PLConstraintTypeGridCell();
    QString className() const override { return QStringLiteral("PLConstraintTypeGridCell"); }

    void setObjectValue(const QVariant& value) override;
    /// The constraint type of the selected item; invalid when nothing is selected.
    QVariant objectValue() const override;
    QString stringValue() const override;
    /// A typed item gives the constraint type it names, on a summary row too.
    bool isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription) override;

    /// Whether the list is the short one of a summary row.
    bool showsSummaryList() const { return m_summaryList; }
    /// The constraint type of an item of the summary list; -1 for none. Item 0 names "as soon as possible" in
    /// a project scheduled from its start and "as late as possible" in one scheduled from its finish.
    static int64_t summaryConstraintForItem(int64_t item, bool scheduleFromStart);
    /// The item of the summary list that shows a constraint type; -1 for none.
    static int64_t summaryItemForConstraint(int64_t constraint);

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override;

private:
    bool rowIsSummary() const;
    bool scheduleFromStart() const;
    void fillList(bool summary);

    bool m_summaryList = false;
    bool m_listFilled = false;
    bool m_listFromStart = true;
};
