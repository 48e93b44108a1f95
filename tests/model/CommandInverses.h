#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class PLDocument;
struct PlanFigures;

// The check of the commands against their inverses and against Undo and Redo, on any document: a command
// and its inverse, or a command undone, give back the whole document as a user sees it; a redo gives back
// what the command made. The tests run it on a few rows of every file, the long run on every row.

/// The whole document as a user sees it: every field of the model, every column's text of every task,
/// resource and assignment, the findings and the change the sheet offers alternatives to, and whether the
/// document counts as changed.
QVariantMap wholeDocumentState(const PLDocument& document);

/// A command on a row that can be taken back by another command. `run` runs the command and answers its
/// inverse, or answers nothing (and changes nothing) where the command does not apply to the row.
struct InversePair
{
    QString name;
    std::function<std::function<void(PLDocument&)>(PLDocument&, uint64_t row)> run;
};

/// Indent then outdent, outdent then indent, link to the next task then remove that link, move down then
/// up, insert above then delete.
const QList<InversePair>& inversePairs();

/// A command on a row for the undo check: answers false, changing nothing, where it does not apply.
struct UndoableCommand
{
    QString name;
    std::function<bool(PLDocument&, uint64_t row)> run;
};

/// The commands of the pairs and every other command of the task sheet and its dialogs that the check
/// takes: Update Project, Update Tasks, Save Baseline, Move Project, calendar changes, assignments, units,
/// Split, sort with renumbering, Renumber WBS and delete.
const QList<UndoableCommand>& undoableCommands();

/// The commands of the whole project (the row is not used): Update Project, Save Baseline, Move Project,
/// the project calendar, sort with renumbering and Renumber WBS of every row.
const QList<UndoableCommand>& projectCommands();

/// A difference the check found, or one it was told of.
struct CheckFinding
{
    QString check;
    /// "inverse", "undo", "redo", "undo again", "no undo step", "native file", "MSPDI"; the integrity of the
    /// plan: "integrity as read", "integrity after the command", "integrity after the inverse", "integrity after
    /// undo", "integrity after redo".
    QString step;
    QString file;
    int64_t row = -1;
    QString taskName;
    /// The differing paths with both values.
    QStringList differences;
};

/// Differences that are no fault: a command and its inverse that are no identity on purpose, and (in a
/// table of their own) faults known and not yet mended. A difference line is explained when both patterns
/// match, the check's name and the path, at the entry's step and on the entry's documents.
struct KnownDifference
{
    const char* check;
    const char* path;
    const char* reason;
    /// The step it is found at ("undo", "no undo step", ...); null for any.
    const char* step = nullptr;
    /// A pattern of the documents it is found on (the check's name of the file or plan); null for any.
    const char* file = nullptr;
};

/// The differences that a command and its inverse, or a file written and read, make on purpose.
const QList<KnownDifference>& differencesByDesign();
/// The differences the check finds that are faults not mended yet, each with its cause; an entry goes once its
/// fault is mended.
const QList<KnownDifference>& pendingDifferences();

/// The breaches of the plan's integrity (tests/model/PlanIntegrity) that the check finds after commands and on
/// files as read that are faults not mended yet, each with its cause: the path is "integrity.<rule>"; an entry
/// goes once its fault is mended.
const QList<KnownDifference>& pendingBreaches();

/// The differences of the finding that no entry of the tables explains.
QStringList unexplainedDifferences(const CheckFinding& finding, const QList<KnownDifference>& known);

/// The class of a finding: the check, its step and the fields that differ without indexes ("tasks.work").
QString findingClass(const CheckFinding& finding);

/// Every .mpp file under the folder and its subfolders, sorted.
QStringList sampleFilesForCheck(const QString& folder);

/// Opens a file as the window does (a Microsoft Project file, a native or an XML file); null with the
/// reason in `error`.
std::unique_ptr<PLDocument> openDocumentForCheck(const QString& path, QString* error);

/// A plan made as a user makes one, holding what the sample files lack: manual tasks, a hammock, a
/// recurring task, night-shift and 24-hour calendars, units below 100 %, fixed work, material and cost
/// resources, baselines, progress and splits. `variant` 0 is automatically scheduled, 1 a manual document.
std::unique_ptr<PLDocument> makeGeneratedPlan(int variant);

/// One document under the check: it runs the checks on it, keeps what they find and, after a check that found
/// a difference (which leaves the document changed), starts again from the file.
class CheckSession
{
public:
    /// `open` makes the document afresh (reads the file, or makes the plan); null when it cannot.
    CheckSession(QString file, std::function<std::unique_ptr<PLDocument>()> open);
    ~CheckSession();

    PLDocument* document() const { return m_document.get(); }
    const QList<CheckFinding>& findings() const { return m_findings; }

    /// Runs the pair on the row; answers whether it applied.
    bool checkInversePair(const InversePair& pair, uint64_t row);
    /// Runs the command, Undo, Redo and Undo on the row; answers whether it applied.
    bool checkUndoRedo(const UndoableCommand& command, uint64_t row);
    /// Runs a command that stays (to reach states the file lacks); the document's history is forgotten.
    bool apply(const UndoableCommand& command, uint64_t row);
    /// Saves natively and reopens, and exports MSPDI and reads it back; compares each with the document.
    void checkRoundTrips();

private:
    const QVariantMap& stateBefore();
    /// Records the breaches of the plan's integrity that the plan did not have before the step (`known`, their
    /// keys) and those of the change from the figures before it.
    void recordBreaches(const QString& check, const char* step, uint64_t row, const QString& task,
        const QSet<QString>& known, const PlanFigures* before);
    void record(const QString& check, const char* step, uint64_t row, const QString& task, const QStringList& lines);
    /// After a check: forgets the history, or starts from the file again when the check found something.
    void finishCheck(qsizetype findingsBefore);

    QString m_file;
    std::function<std::unique_ptr<PLDocument>()> m_open;
    std::unique_ptr<PLDocument> m_document;
    QList<CheckFinding> m_findings;
    /// The document's state while no check changed it.
    QVariantMap m_before;
    bool m_beforeValid = false;
    /// The keys of the breaches of the plan's integrity in that state.
    QSet<QString> m_breachesBefore;
    bool m_listFollowsOutline = true;
};

/// The rows the check visits: every row of a task (blank rows too), or at most `limit` of them spread over
/// the rows (0: all).
QList<uint64_t> rowsToCheck(const PLDocument& document, int limit);
