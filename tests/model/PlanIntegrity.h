#pragma once

#include "foundation/PLDateTime.h"

#include <QHash>
#include <QList>
#include <QString>

class PLProject;

// The integrity of a plan: rules every sound plan obeys, whatever commands made it. A command and its inverse
// that give back the document may still leave it unsound (a wrong result that stays wrong is its own inverse):
// these rules find that. Where the program makes a rule not hold on purpose, the table of exceptions names the
// case and its reason.

/// One rule a plan does not obey, on one task or assignment.
struct PlanBreach
{
    /// The rule's name ("task work sums its assignments").
    QString rule;
    /// The task or assignment: `task "Write report"`, `assignment "Brian" on "Write report"`.
    QString entry;
    QString expected;
    QString found;

    /// The rule and the entry: a breach found again after a command is the same breach.
    QString key() const { return rule + QLatin1Char('|') + entry; }
    /// The breach as a line of the command-and-inverse check: `"integrity.<rule>" : <entry>: expected …, found …`.
    QString line() const;
};

/// A case in which the program makes a rule not hold on purpose.
struct IntegrityException
{
    const char* name;
    /// A pattern of the names of the rules it excuses.
    const char* rules;
    const char* reason;
};

/// The exceptions the rules make; each rule consults them by name.
const QList<IntegrityException>& integrityExceptions();

/// Every breach of the rules of a whole plan, in the order of the tasks.
QList<PlanBreach> planBreaches(const PLProject& project);

/// What a command may not change of the figures it does not touch: each assignment's work, actual work and
/// contour, and each resource's calendar.
struct PlanFigures
{
    struct Assignment
    {
        QString entry;
        QString resourceGuid;
        double work = 0;
        double actualWork = 0;
        int contour = 0;
        PLDuration duration = 0;
    };
    QHash<QString, Assignment> assignments;
    /// The name of each resource's base calendar, by the resource's GUID.
    QHash<QString, QString> resourceCalendars;
};

PlanFigures planFigures(const PLProject& project);

/// The breaches of the rules of a change, from the figures before it to the plan after it: a contour change keeps
/// the assignment's work; a change of a resource's calendar keeps every recorded actual work; a resource deleted
/// leaves every other assignment's work and actual work.
QList<PlanBreach> changeBreaches(const PlanFigures& before, const PLProject& after);
