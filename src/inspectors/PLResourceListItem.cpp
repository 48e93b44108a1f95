/*
 * Holds the state of one resource row and the common value of its assignments, and checks and
 * writes an edit of that value. addAssignment folds assignments into m_units and m_unitsMultiple
 * as they arrive. The type of m_resource decides whether the row deals in cost or units, and with
 * it the placeholder, the column and the reading of typed text, so the resource has to be set
 * before these are used. setAssignmentValue passes the whole list to PLInspectorEditPath.
 */
#include "inspectors/PLResourceListItem.h"

#include "inspectors/PLInspectorEditPath.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <optional>

namespace {

const QString unitsColumnName = QStringLiteral("PLAssignmentUnits");
const QString costColumnName = QStringLiteral("PLAssignmentCost");

} // namespace

std::shared_ptr<PLResourceListItem> PLResourceListItem::separatorItem()
{
    auto item = std::make_shared<PLResourceListItem>();
    item->setItemType(Separator);
    return item;
}

bool PLResourceListItem::isCostRow() const
{
    return m_resource && m_resource->type() == PLResourceType::Cost;
}

QString PLResourceListItem::unitsColumn() const
{
    return isCostRow() ? costColumnName : unitsColumnName;
}

void PLResourceListItem::addAssignment(const std::shared_ptr<PLAssignment>& assignment)
{
    if (!assignment)
        return;
    m_assignments.append(assignment);
    // The kind comes from the assignment itself, so this works even before setResource.
    const bool cost = assignment->resourceType() == PLResourceType::Cost;
    if (m_assignments.size() == 1) {
        // A cost is compared as the double it is: equal costs such as 0.1 must not read as different.
        m_units = cost ? QVariant(assignment->cost()) : QVariant(assignment->unitString());
        m_unitsMultiple = false;
        return;
    }
    // Once two values have differed, a later assignment cannot restore a common one: with costs
    // 10, 20, 10 the second clears m_units and the third changes nothing.
    if (m_unitsMultiple)
        return;
    if (cost) {
        if (m_units.isValid() && m_units.toDouble() == assignment->cost())
            return;
    } else if (!m_units.isValid() || m_units.toString() == assignment->unitString()) {
        return;
    }
    m_units = QVariant();
    m_unitsMultiple = true;
}

QString PLResourceListItem::unitsPlaceholderString() const
{
    return PLLocalizedString(
        QStringLiteral("PLAssignmentPropsStrings"), isCostRow() ? QStringLiteral("Cost") : QStringLiteral("Units"));
}

bool PLResourceListItem::unitsValid(const QString& text, QString* errorDescription) const
{
    // Only a resource row accepts an empty text unchecked; on an assigned row it goes on to
    // PLAssignment::isValidValue.
    if (m_itemType == Resource && text.isEmpty())
        return true;
    if (m_itemType != Resource && m_itemType != AssignedResource)
        return true;
    const PLProject* project = m_resource ? m_resource->project() : nullptr;
    return PLAssignment::isValidValue(unitsValueForText(text), unitsColumn(), errorDescription, project);
}

QVariant PLResourceListItem::unitsValueForText(const QString& text) const
{
    if (!isCostRow())
        return text;
    const PLProject* project = m_resource->project();
    // Currency format is tried before the plain number. Text that neither can read is returned as
    // it is, so that validation sees what was typed.
    if (const std::optional<double> amount
        = project ? project->sharedCurrencyFormatter().numberFromString(text) : std::nullopt)
        return *amount;
    if (const std::optional<double> plain = PLNumberFormatter::decimalFormatter().numberFromString(text))
        return *plain;
    return text;
}

void PLResourceListItem::setAssignmentValue(const QVariant& value, std::function<void(int changeCount)> finished)
{
    // On this early return, finished is not called.
    if (m_assignments.isEmpty() || !m_resource || !m_resource->project())
        return;
    PLInspectorEditPath::Request request;
    request.project = m_resource->project();
    request.entryType = PLEntryType::Assignment;
    // A snapshot: the row may be rebuilt while a question is open.
    for (const auto& assignment : m_assignments)
        request.entries.append(assignment);
    request.value = value;
    request.column = unitsColumn();
    request.finished = std::move(finished);
    PLInspectorEditPath::apply(std::move(request));
}
