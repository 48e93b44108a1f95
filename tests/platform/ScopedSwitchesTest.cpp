/*
 * Checks scope guards that change switches on an owner and put them back when the scope is left by
 * its end, an early return or an exception. The owners are small structs with public fields, so a
 * test can set a state, look at it inside the scope and compare it afterwards. Both simple flags
 * and a nesting counter are covered, as are a guard ended early by restore() and guards given a
 * null owner.
 */
#include "platform/PLScopedSwitches.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Anything with the two switches and a batch flag, as the project, entries and styles have them.
struct Owner
{
    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool value) { m_registerUndo = value; }
    bool notify() const { return m_notify; }
    void setNotify(bool value) { m_notify = value; }
    bool isMultiple() const { return m_multiple; }
    void setMultiple(bool value) { m_multiple = value; }

    bool m_registerUndo = true;
    bool m_notify = true;
    bool m_multiple = false;
};

} // namespace

TEST(ScopedSwitches, PutBackWhatTheyFoundHoweverTheScopeIsLeft)
{
    for (const std::string how : { "end", "early return", "exception" }) {
        // Both starting values are needed: a guard that merely switched things on at the end would
        // pass with one of them. With found = true the owner starts as undo on, notify off,
        // multiple on.
        for (const bool found : { true, false }) {
            Owner owner;
            owner.m_registerUndo = found;
            owner.m_notify = !found;
            owner.m_multiple = found;
            // The lambda lets "early return" leave the guards' scope without leaving the test, so
            // the checks below run for all three ways out.
            const auto edit = [&] {
                PLQuietScope quiet(owner);
                // Sets the opposite of what was found, so the change shows inside the scope and
                // its reversal shows after it.
                PLScopedSetting multiple(owner, &Owner::isMultiple, &Owner::setMultiple, !found);
                EXPECT_FALSE(owner.m_registerUndo);
                EXPECT_FALSE(owner.m_notify);
                EXPECT_EQ(owner.m_multiple, !found);
                if (how == "early return")
                    return;
                if (how == "exception")
                    throw std::runtime_error("failed");
            };
            try {
                edit();
            } catch (const std::runtime_error&) { }
            EXPECT_EQ(owner.m_registerUndo, found) << how;
            EXPECT_EQ(owner.m_notify, !found) << how;
            EXPECT_EQ(owner.m_multiple, found) << how;
        }
    }
}

TEST(ScopedSwitches, ADecoderEndsWithBothSwitchesOnAndRestoreEndsTheScopeEarly)
{
    Owner decoded;
    decoded.m_registerUndo = false;
    decoded.m_notify = false;
    try {
        // With this tag the switches end on instead of as found: both are false before the scope
        // and true after it, even though an exception leaves it.
        PLQuietScope quiet(decoded, PLSwitchesOnAtEnd {});
        throw std::runtime_error("damaged record");
    } catch (const std::runtime_error&) { }
    EXPECT_TRUE(decoded.m_registerUndo);
    EXPECT_TRUE(decoded.m_notify);

    Owner owner;
    {
        PLQuietScope quiet(owner);
        // The destructor must not write a second time. Notify is found on, restore() turns it back
        // on, the test turns it off, and off is what remains.
        quiet.restore();
        EXPECT_TRUE(owner.m_notify);
        // What happens after restore() stays.
        owner.m_notify = false;
    }
    EXPECT_FALSE(owner.m_notify);
}

namespace {

// A project's batch marks and an undo manager's nesting registration switch.
struct Batches
{
    bool isMultipleTasks() const { return tasks; }
    void setMultipleTasks(bool value) { tasks = value; }
    bool isMultipleResources() const { return resources; }
    void setMultipleResources(bool value) { resources = value; }
    bool isMultipleAssignments() const { return assignments; }
    void setMultipleAssignments(bool value) { assignments = value; }
    bool isMultipleLinks() const { return links; }
    void setMultipleLinks(bool value) { links = value; }

    bool tasks = false;
    // Starts on, unlike the others, so a guard that simply cleared its marks at the end would be
    // caught.
    bool resources = true;
    bool assignments = false;
    bool links = false;
};

struct Registration
{
    void disableUndoRegistration() { ++disabled; }
    void enableUndoRegistration() { --disabled; }
    // A depth, not a flag: two pauses bring it to 2, and each one leaving takes off one.
    int disabled = 0;
};

} // namespace

TEST(ScopedSwitches, BatchMarksAndUndoRegistrationComeBackHoweverTheScopeIsLeft)
{
    for (const std::string how : { "end", "exception" }) {
        Batches project;
        Registration undo;
        try {
            PLMultipleEntriesScope batch(&project, PLMultipleEntries::TasksResourcesAssignments);
            // Links are not part of the set above, so they need a guard of their own. This one
            // takes the owner by reference, the one above by pointer.
            PLMultipleEntriesScope links(project, PLMultipleEntries::Links);
            PLUndoRegistrationPause pause(&undo);
            PLUndoRegistrationPause nested(&undo);
            EXPECT_TRUE(project.tasks && project.resources && project.assignments && project.links);
            EXPECT_EQ(undo.disabled, 2);
            if (how == "exception")
                throw std::runtime_error("failed");
        } catch (const std::runtime_error&) { }
        // What was found comes back, a mark that was already on stays on.
        EXPECT_FALSE(project.tasks) << how;
        EXPECT_TRUE(project.resources) << how;
        EXPECT_FALSE(project.assignments) << how;
        EXPECT_FALSE(project.links) << how;
        EXPECT_EQ(undo.disabled, 0) << how;
    }

    // Only the kinds named change; no project, no change.
    Batches project;
    {
        PLMultipleEntriesScope batch(&project, PLMultipleEntries::Assignments);
        EXPECT_TRUE(project.assignments);
        EXPECT_FALSE(project.tasks);
        batch.restore();
        EXPECT_FALSE(project.assignments);
        project.assignments = true;
    }
    EXPECT_TRUE(project.assignments);
    // A bare nullptr has no owner type to deduce, hence the casts. Both guards live to the end of
    // the test, so their destructors meet the null owner too.
    PLMultipleEntriesScope none(static_cast<Batches*>(nullptr), PLMultipleEntries::Tasks);
    PLUndoRegistrationPause noManager(static_cast<Registration*>(nullptr));
}
