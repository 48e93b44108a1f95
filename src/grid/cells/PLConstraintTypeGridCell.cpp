/*
 * Shows a task's constraint as a combo-box item and turns the chosen item back into a constraint
 * number. The path starts in setObjectValue, which looks at the row, lets fillList build the short
 * or the full list and then selects the item. In the full list an item's index is the constraint
 * number itself; in the short list two static functions translate between them. Reading back
 * relies on m_summaryList and m_listFromStart, so these must describe the list that is currently
 * filled in.
 */
#include "grid/cells/PLConstraintTypeGridCell.h"

#include "foundation/PLConstraintType.h"
#include "grid/PLRowInfo.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

namespace {

QString constraintText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

// The conversion also succeeds on a string of digits, so text is ruled out by its type: a string
// "3" selects nothing.
bool isConstraintNumber(const QVariant& value)
{
    bool ok = false;
    value.toLongLong(&ok);
    return ok && value.typeId() != QMetaType::QString;
}

} // namespace

PLConstraintTypeGridCell::PLConstraintTypeGridCell()
{
    setUsesDataSource(false);
    setCompletes(true);
    setIsLookupCombo(true);
    fillList(false);
}

std::unique_ptr<PLTextGridCell> PLConstraintTypeGridCell::newCell() const
{
    auto cell = std::make_unique<PLConstraintTypeGridCell>();
    cell->copyComboSettingsFrom(*this);
    // objectValue and isEntryAcceptable translate items through these two flags, while the new
    // cell's constructor has set them for the full list.
    cell->m_summaryList = m_summaryList;
    cell->m_listFromStart = m_listFromStart;
    return cell;
}

int64_t PLConstraintTypeGridCell::summaryConstraintForItem(int64_t item, bool scheduleFromStart)
{
    switch (item) {
    case 0:
        // The item says "as late as possible" in a project scheduled from its finish: it writes what it says.
        return scheduleFromStart ? int64_t(PLConstraintType::AsSoonAsPossible)
                                 : int64_t(PLConstraintType::AsLateAsPossible);
    case 1:
        return int64_t(PLConstraintType::StartNoEarlierThan);
    case 2:
        return int64_t(PLConstraintType::FinishNoLaterThan);
    default:
        return -1;
    }
}

// Both "as possible" types share item 0, so the way back is not one to one: AsLateAsPossible in a
// project scheduled from its start shows item 0, which summaryConstraintForItem reads as
// AsSoonAsPossible.
int64_t PLConstraintTypeGridCell::summaryItemForConstraint(int64_t constraint)
{
    switch (PLConstraintType(constraint)) {
    case PLConstraintType::AsSoonAsPossible:
    case PLConstraintType::AsLateAsPossible:
        return 0;
    case PLConstraintType::StartNoEarlierThan:
        return 1;
    case PLConstraintType::FinishNoLaterThan:
        return 2;
    default:
        return -1;
    }
}

bool PLConstraintTypeGridCell::rowIsSummary() const
{
    const PLRowInfo* row = rowInfo();
    const auto* task = row ? dynamic_cast<const PLTask*>(row->entry) : nullptr;
    return task && task->summary();
}

// Without a document or project the start is assumed, which also covers a cell that has not been
// given its document yet.
bool PLConstraintTypeGridCell::scheduleFromStart() const
{
    const PLProject* project = document() ? document()->project() : nullptr;
    return !project || project->scheduleFromStart();
}

void PLConstraintTypeGridCell::fillList(bool summary)
{
    const bool fromStart = scheduleFromStart();
    // Drawing sets a value per row: the list is made again only when its kind changes.
    if (m_listFilled && summary == m_summaryList && (!summary || fromStart == m_listFromStart))
        return;
    m_listFilled = true;
    m_summaryList = summary;
    // The full list does not depend on the direction, so this may go stale while that list is
    // shown. Changing to the summary list always refills and reads it afresh.
    m_listFromStart = fromStart;
    removeAllItems();
    if (summary) {
        addItemsWithObjectValues({ constraintText(fromStart ? "PLAsSoonAsPossible" : "PLAsLateAsPossible"),
            constraintText("PLStartNoEarlierThan"), constraintText("PLFinishNoLaterThan") });
    } else {
        // The order is part of the data: the index is passed on as the constraint number, so
        // moving a text would change what its selection writes.
        addItemsWithObjectValues({ constraintText("PLAsSoonAsPossible"), constraintText("PLAsLateAsPossible"),
            constraintText("PLMustStartOn"), constraintText("PLMustFinishOn"), constraintText("PLStartNoEarlierThan"),
            constraintText("PLStartNoLaterThan"), constraintText("PLFinishNoEarlierThan"),
            constraintText("PLFinishNoLaterThan") });
    }
}

void PLConstraintTypeGridCell::setObjectValue(const QVariant& value)
{
    // Cleared first, so a value that is no number leaves nothing selected, even when fillList
    // keeps the old list.
    setSelectedItem(-1);
    const bool summary = rowIsSummary();
    fillList(summary);
    if (!isConstraintNumber(value))
        return;
    const int64_t number = value.toLongLong();
    setSelectedItem(summary ? summaryItemForConstraint(number) : (number >= 0 && number < 8 ? number : -1));
}

QVariant PLConstraintTypeGridCell::objectValue() const
{
    const int64_t item = indexOfSelectedItem();
    if (item < 0)
        return {};
    if (!m_summaryList)
        return QVariant(qlonglong(item));
    const int64_t constraint = summaryConstraintForItem(item, m_listFromStart);
    return constraint < 0 ? QVariant() : QVariant(qlonglong(constraint));
}

QString PLConstraintTypeGridCell::stringValue() const
{
    const int64_t item = indexOfSelectedItem();
    return item >= 0 && item < int64_t(objectValues().size()) ? descriptionOfItem(objectValues().at(item))
                                                              : QLatin1String("");
}

bool PLConstraintTypeGridCell::isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription)
{
    QVariant index;
    // The base class matches the text and yields an item index, which on a summary row still has
    // to become a constraint: index 2 gives FinishNoLaterThan.
    if (!PLComboBoxGridCell::isEntryAcceptable(text, &index, errorDescription))
        return false;
    if (newObject) {
        if (!m_summaryList) {
            *newObject = index;
        } else {
            const int64_t constraint = summaryConstraintForItem(index.toLongLong(), m_listFromStart);
            *newObject = constraint < 0 ? QVariant() : QVariant(qlonglong(constraint));
        }
    }
    return true;
}
