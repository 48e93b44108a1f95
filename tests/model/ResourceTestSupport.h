/*
 * Shared ground for the resource tests: a builder for cost rate rows, a plain set of assignment
 * figures, and a Google Test fixture that owns one document and works on its project. SetUp fixes
 * the project's start and current date first and then adds the first resource. Tests add more
 * resources and tie them to tasks through the same helpers, which hand back shared pointers to
 * objects already in the project's lists.
 */
#pragma once

#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceCostRateTableItem.h"

#include <gtest/gtest.h>

#include <memory>

/// A rate row ending at endDate.
inline std::shared_ptr<PLResourceCostRateTableItem> rateRow(
    PLDateTime endDate, double standardRate, double overtimeRate = 0, double costPerUse = 0)
{
    auto item = PLResourceCostRateTableItem::costRateTableItem();
    item->setEndDate(endDate);
    item->setStandardRate(standardRate);
    item->setOvertimeRate(overtimeRate);
    item->setCostPerUse(costPerUse);
    return item;
}

/// The values of an assignment that a resource reads.
struct AssignmentValues
{
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    PLDuration duration = 0;
    double work = 0;
    double actualWork = 0;
    double overtimeWork = 0;
    double cost = 0;
};

/// A document whose project starts Monday 2025-03-03 08:00, with a named resource in its list.
class ResourceInProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        project.setCurrentDate(at(0, 8));
        resource = addResource(QStringLiteral("Anna"));
    }

    std::shared_ptr<PLResource> addResource(const QString& name)
    {
        auto added = PLResource::resourceWithProject(&project);
        added->setName(name);
        // Inserting at the current size appends, so list order is the order of the calls.
        project.insertResourceAtIndex(added, int64_t(project.resources().size()));
        // The size now counts the new resource, so the id equals its list position: 0 for the
        // first, 1 for the second.
        added->setResourceId(int64_t(project.resources().size()) - 1);
        return added;
    }

    /// An assignment of the resource to the task, in the project's lists.
    std::shared_ptr<PLAssignment> assign(PLTask& task, PLResource& to, const AssignmentValues& values)
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, &task, &to);
        assignment->setStart(values.start);
        assignment->setFinish(values.finish);
        assignment->setDuration(values.duration);
        assignment->setWork(values.work);
        assignment->setActualWork(values.actualWork);
        assignment->setOvertimeWork(values.overtimeWork);
        assignment->setCost(values.cost);
        project.addAssignment(assignment);
        return assignment;
    }

    PLDocument document;
    // Must stay below document: members are initialised in declaration order, and this reference
    // is taken from the document.
    PLProject& project = *document.project();
    std::shared_ptr<PLResource> resource;
};
