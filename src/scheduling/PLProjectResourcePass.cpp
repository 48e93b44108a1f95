#include "foundation/PLException.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResource.h"

#include <cmath>

// The resource pass, the last of a recalculation: each resource's span, totals and per-day values are
// derived afresh from its assignments, so they always equal the sums over what it is assigned to now.

namespace {

void addAssignmentTotals(PLResource& resource, const PLAssignment& assignment)
{
    if (const PLDateTime start = assignment.start(); start != PLNoDate) {
        if (resource.start() == PLNoDate || start < resource.start())
            resource.setStart(start);
    }
    if (const PLDateTime finish = assignment.finish(); finish != PLDistantFutureDateTime) {
        if (resource.finish() == PLNoDate || finish > resource.finish())
            resource.setFinish(finish);
    }
    resource.setWork(resource.work() + assignment.work());
    resource.setActualWork(resource.actualWork() + assignment.actualWork());
    resource.setOvertimeWork(resource.overtimeWork() + assignment.overtimeWork());
    resource.setActualOvertimeWork(resource.actualOvertimeWork() + assignment.actualOvertimeWork());
    resource.setCost(resource.cost() + assignment.cost());
    resource.setActualCost(resource.actualCost() + assignment.actualCost());
    resource.setOvertimeCost(resource.overtimeCost() + assignment.overtimeCost());
    resource.setActualOvertimeCost(resource.actualOvertimeCost() + assignment.actualOvertimeCost());
    const double work = resource.work();
    resource.setPercentWorkComplete(work > 0 ? int64_t(std::round(resource.actualWork() / work * 100)) : 0);
}

} // namespace

void PLProject::doResourcesPass()
{
    for (const auto& resource : std::as_const(m_resources)) {
        resource->clearProgressValues();
        resource->clearUsageDetailValues();
        // The earned values start again from nothing too: the assignments add theirs when the project task
        // computes its own, after this pass, and a resource left without assignments has none.
        resource->calculateEVValues();
        if (resource->assignments().isEmpty())
            continue;
        resource->sortAssignments();
        for (const auto& assignment : resource->assignments())
            addAssignmentTotals(*resource, *assignment);
        try {
            resource->initUsageDetailValues();
        } catch (const PLException& exception) {
            // Too long a span for per-day values: the resource shows none and the project says why.
            resource->clearUsageDetailValues();
            m_errors.append(std::make_shared<PLProjectStateEntry>(resource, exception.reason()));
        }
    }
}
