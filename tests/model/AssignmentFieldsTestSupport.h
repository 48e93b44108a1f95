/*
 * Gives tests a small, settled project with work, material, cost and budget assignments, and the
 * helpers to change them. GoogleTest builds a new fixture and runs SetUp() for each test, so no
 * change carries over. A test can take state(), change a field through edit(), and compare a later
 * state() with the macro, which describes the difference. The undo stack is empty when the test
 * body starts, so undo() then holds only what the test itself did.
 */
#pragma once

#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLUndoManager.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QCoreApplication>
#include <QDateTime>

#include <gtest/gtest.h>

#include <optional>

// The arguments are evaluated a second time when the comparison fails, to describe the difference,
// so pass expressions that can be repeated without side effects.
#define EXPECT_SAME_ASSIGNMENT_STATE(expected, actual)                                                                 \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

/// A document whose project has the task "Build" of two working days from Monday 08:00 with a work, a
/// material and a cost resource assigned, and a budget cost resource on the project summary task.
class AssignmentFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        project.setCurrentDate(at(0, 8));
        document.setController(&controller);
        build = appendTask(project, QStringLiteral("Build"));
        build->PLEntry::setTaskMode(PLTaskMode::Automatic);
        build->setDuration(960);
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        sand = appendResource(project, QStringLiteral("Sand"), PLResourceType::Material);
        sand->setMaterialLabel(QStringLiteral("t"));
        fee = appendResource(project, QStringLiteral("Fee"), PLResourceType::Cost);
        fund = appendResource(project, QStringLiteral("Fund"), PLResourceType::Cost);
        fund->setBudget(true);
        rebuildProject(project);
        work = assign(*build, *anna, 1.0);
        material = assign(*build, *sand, 2.0);
        cost = assign(*build, *fee, PLCostResourceUnits);
        cost->setCost(250);
        // setCost() only writes the value; this call lets the assignment bring its dependent
        // values into line with the 250.
        cost->costDidChange(true);
        budget = assign(*project.projectTask(), *fund, 1.0);
        settleProject(project);
        // Has to stay last: assign() switches undo registration on, so the steps above may leave
        // actions that a test would otherwise undo by mistake.
        undo()->removeAllActions();
    }

    std::shared_ptr<PLAssignment> assign(PLTask& task, PLResource& resource, double units)
    {
        auto assignment = PLAssignment::assignmentWithProject(&project, &task, &resource, units);
        project.addAssignment(assignment);
        assignment->setRegisterUndo(true);
        assignment->setNotify(true);
        return assignment;
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProjectWithoutEditScratch(project); }

    /// Sets the value with undo and notification and answers what the handler heard (a checked edit answers
    /// true at once and tells the handler later); checks that the handler is called exactly once.
    bool edit(PLAssignment& assignment, const QString& column, const QVariant& value)
    {
        int calls = 0;
        std::optional<bool> outcome;
        // The lambda holds references to locals of this function, so the answer has to arrive
        // before edit() returns.
        const bool result = assignment.setValue(value, column, true, true, [&](bool applied) {
            ++calls;
            outcome = applied;
        });
        // Delivers an answer that was queued rather than given during setValue(); without it calls
        // could still be 0 here.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1) << column.toStdString() << ": the handler is called exactly once";
        if (!result) {
            // An edit refused at once must also tell the handler false, not leave it unanswered.
            EXPECT_EQ(outcome, std::optional<bool>(false)) << column.toStdString();
        }
        return outcome.value_or(false);
    }

    /// Makes the day a holiday of the resource's calendar; the assignments of the resource follow.
    void holidayOf(PLResource& resource, PLDateTime day)
    {
        auto exception = PLCalendarException::createWithCalendar(resource.calendar());
        exception->setStart(startOfDay(day));
        exception->setFinish(startOfDay(day));
        exception->deriveRecurrenceFromStart();
        exception->setOccurrences(1);
        exception->setExceptionType(1);
        resource.calendar()->addException(exception);
        // The exception is already in the calendar at this point, so the assignments recalculate
        // with the holiday in place.
        for (const auto& assignment : project.assignments()) {
            if (assignment->resource() == &resource)
                assignment->resourceCalendarDidChange();
        }
    }

    QString workText(double minutes, PLResourceType type, const QString& label = QString()) const
    {
        return PLAssignment::workStringValue(minutes, &project, type, label);
    }

    TestSchedulingMessages messages;
    TestWindowController controller;
    PLDocument document;
    // Bound to the project that document owns, so document must be declared first; controller
    // stands before both and thus outlives the document that points to it.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> build;
    std::shared_ptr<PLResource> anna, sand, fee, fund;
    std::shared_ptr<PLAssignment> work, material, cost, budget;
};

inline QVariant dateValue(PLDateTime date)
{
    return nsDateFromDateTime(date);
}
