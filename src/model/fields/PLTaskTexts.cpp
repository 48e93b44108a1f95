/*
 * Turns a task's links and assignments into one-line texts joined with "; ", and reads such texts
 * back into link and assignment objects. The readers put the new objects into the caller's array
 * instead of adding them to the task's lists themselves; with a null array they only check the
 * text. Reading stops at the first bad item, and the items before it are in the array by then, so
 * a caller has to test the returned result before using the array. The last functions turn stored
 * enumeration values into localized names.
 */
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QStringList>

#include <cmath>

// The texts of a task's links and resources, read and written, and the names of its enumerations.

namespace {

const QString ItemSeparator = QStringLiteral("; ");

} // namespace

// Links

QString PLTask::predecessors() const
{
    QStringList items;
    for (const auto& link : m_predecessorLinks)
        items.append(link->description());
    return items.join(ItemSeparator);
}

QString PLTask::successors() const
{
    QStringList items;
    for (const auto& link : m_successorLinks)
        items.append(link->successorDescription());
    return items.join(ItemSeparator);
}

bool PLTask::isLink(const PLLink& link, const QList<std::shared_ptr<PLLink>>& links)
{
    return PLProject::isLink(link, links);
}

bool PLTask::parsePredecessorsString(
    const QString& text, QList<std::shared_ptr<PLLink>>* resultArray, QString* errorDescription) const
{
    return parseLinksString(text, true, resultArray, errorDescription);
}

bool PLTask::parseSuccessorsString(
    const QString& text, QList<std::shared_ptr<PLLink>>* resultArray, QString* errorDescription) const
{
    return parseLinksString(text, false, resultArray, errorDescription);
}

// Builds one link per item, with this task as the fixed end: the successor when predecessors are
// read, the predecessor otherwise. The other end is passed as null, for the item's text to supply.
// A null text is a successful read of nothing.
bool PLTask::parseLinksString(const QString& text, bool predecessors, QList<std::shared_ptr<PLLink>>* resultArray,
    QString* errorDescription) const
{
    if (text.isNull())
        return true;
    PLProject* project = this->project();
    PLTask* self = const_cast<PLTask*>(this);
    QList<std::shared_ptr<PLLink>> read;
    for (const QString& piece : PLLink::listItems(text)) {
        const QString item = piece.trimmed();
        // Blank items are skipped here, whereas parseResourceNamesString refuses them.
        if (item.isEmpty())
            continue;
        const auto link = PLLink::linkWithProject(
            project, predecessors ? nullptr : self, predecessors ? self : nullptr, item, errorDescription);
        if (!link)
            return false;
        // Only the links read earlier from this same text are compared here, so a text that gives
        // one link twice is refused. Links the task already has are dealt with below and are
        // accepted.
        if (isLink(*link, read)) {
            if (errorDescription)
                *errorDescription
                    = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLLinkAlreadyExists"));
            return false;
        }
        // A link the task has already needs no new judgement.
        const bool existing = isLink(*link, predecessors ? m_predecessorLinks : m_successorLinks);
        // Without a project there is nothing to ask, and the link is accepted as read.
        if (!existing && project
            && !project->canCreateLinkFromTask(
                link->predecessor(), link->successor(), link->type(), errorDescription, false))
            return false;
        read.append(link);
        if (resultArray)
            resultArray->append(link);
    }
    return true;
}

// Resources

QString PLTask::resourceNames() const
{
    QStringList items;
    for (const auto& assignment : m_assignments) {
        const PLResource* resource = assignment->resource();
        // An assignment without a resource has no name to show and is left out of the text.
        if (!resource)
            continue;
        QString item = resource->name();
        switch (resource->type()) {
        case PLResourceType::Cost: {
            // A budget resource shows its budgeted amount, any other cost resource the cost of the
            // assignment.
            const double amount = resource->budget() ? assignment->costBudget() : assignment->cost();
            const QString cost = project() ? project()->sharedCurrencyFormatter().stringFromNumber(amount) : QString();
            item += QStringLiteral(" (%1)").arg(cost);
            break;
        }
        case PLResourceType::Material:
            item += QStringLiteral(" (%1)").arg(assignment->unitString());
            break;
        // Units are compared as whole percents: 0.996 rounds to 100 and adds nothing to the name,
        // while 0.5 gives 50 and adds the units in parentheses. A budget resource shows its
        // budgeted work whatever its units are.
        case PLResourceType::Work:
            if (resource->budget()) {
                item += QStringLiteral(" (%1)").arg(PLAssignment::workStringValue(
                    assignment->workBudget(), project(), PLResourceType::Work, QString()));
            } else if (std::round(assignment->units() * 100) != 100) {
                // At full time the name says everything.
                item += QStringLiteral(" (%1)").arg(assignment->unitString());
            }
            break;
        }
        items.append(item);
    }
    return items.join(ItemSeparator);
}

bool PLTask::parseResourceNamesString(
    const QString& text, QList<std::shared_ptr<PLAssignment>>* resultArray, QString* errorDescription)
{
    if (text.isEmpty())
        return true;
    // Appends the message on a new line, so that text already in the description is kept, and
    // returns false for the caller to pass on.
    auto fail = [errorDescription](const char* key) {
        if (errorDescription) {
            if (!errorDescription->isEmpty())
                errorDescription->append(QLatin1Char('\n'));
            errorDescription->append(PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key)));
        }
        return false;
    };
    QStringList seen;
    for (const QString& piece : text.split(QLatin1Char(';'))) {
        const QString item = piece.trimmed();
        // An empty piece is an error, so "Paint;" is refused because of what follows its
        // semicolon. A wholly empty text has already been accepted above.
        if (item.isEmpty())
            return fail("PLAssignmentEmptyResourceErrorMsg");
        // The trimmed texts are compared as typed, including case, before any assignment is built:
        // "Paint; Paint" fails at its second piece.
        if (seen.contains(item))
            return fail("PLAssignmentMultipleResourcesErrorMsg");
        seen.append(item);
        const auto assignment = PLAssignment::assignmentWithProject(project(), this, item, errorDescription);
        if (!assignment)
            return false;
        if (resultArray)
            resultArray->append(assignment);
    }
    return true;
}

// Names of the enumerations

QString PLTask::localizedConstraintTypeString() const
{
    return localizedConstraintTypeName(m_constraintType);
}

QString PLTask::localizedTaskTypeString() const
{
    return localizedTaskTypeName(storedValue(m_type));
}

QString PLTask::localizedTaskStatusString() const
{
    return localizedTaskStatusName(m_status);
}

QString PLTask::localizedCostAccrualString() const
{
    return localizedCostAccrualName(storedValue(m_fixedCostAccrual));
}
