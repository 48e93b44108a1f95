#include "document/PLArchiveClasses.h"
#include "document/PLDocument.h"
#include "model/CommandInverses.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/MppTestSupport.h"
#include "support/FixedClock.h"
#include "support/TestSchedulingMessages.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

// The long run of the check of commands against their inverses: every row of every sample file and of the
// generated plans, every pair and every command with Undo, Redo and Undo, then random sequences of commands
// drawn from a seed (PLENKO_INVERSES_SEED, default 1; PLENKO_INVERSES_STEPS random steps a document, default
// 40), each followed by the same checks (PLENKO_INVERSES_FILE: only the documents whose name matches that regular
// expression, to run the files in shards side by side; PLENKO_INVERSES_TRACE: each random step too). It prints
// every class of difference found, with how often it came, whether a table names it (by design or pending) and
// one example.

namespace {

struct Tally
{
    int64_t tried = 0;
    /// No difference but those a command makes on purpose.
    int64_t identical = 0;
    /// Differences that the table of pending faults names.
    int64_t pending = 0;
    int64_t unnamed = 0;
};

struct ClassOfFinding
{
    int64_t count = 0;
    bool explained = false;
    CheckFinding example;
};

QList<std::pair<QString, std::function<std::unique_ptr<PLDocument>()>>> documentsOfTheLongRun()
{
    QList<std::pair<QString, std::function<std::unique_ptr<PLDocument>()>>> documents;
    for (int variant : { 0, 1 })
        documents.append({ QStringLiteral("plan %1").arg(variant), [variant] { return makeGeneratedPlan(variant); } });
    const QString folder = mppSamplesFolder();
    if (folder.isEmpty())
        return documents;
    for (const QString& path : sampleFilesForCheck(folder))
        documents.append(
            { QDir(folder).relativeFilePath(path), [path] { return openDocumentForCheck(path, nullptr); } });
    return documents;
}

/// Runs one check and counts it: applied checks are tried, and identical when they found no difference but those
/// made on purpose.
template <class Check> void tallied(CheckSession& session, Tally& tally, Check check)
{
    const qsizetype before = session.findings().size();
    if (!check())
        return;
    ++tally.tried;
    QList<KnownDifference> known = differencesByDesign();
    bool pending = false;
    for (qsizetype i = before; i < session.findings().size(); ++i) {
        const CheckFinding& finding = session.findings()[i];
        if (unexplainedDifferences(finding, differencesByDesign()).isEmpty())
            continue;
        known.append(pendingDifferences());
        known.append(pendingBreaches());
        if (!unexplainedDifferences(finding, known).isEmpty()) {
            ++tally.unnamed;
            return;
        }
        pending = true;
    }
    ++(pending ? tally.pending : tally.identical);
}

void checkEveryRow(CheckSession& session, Tally& tally)
{
    for (const uint64_t row : rowsToCheck(*session.document(), 0)) {
        for (const InversePair& pair : inversePairs())
            tallied(session, tally, [&] { return session.checkInversePair(pair, row); });
        for (const UndoableCommand& command : undoableCommands())
            tallied(session, tally, [&] { return session.checkUndoRedo(command, row); });
    }
    for (const UndoableCommand& command : projectCommands())
        tallied(session, tally, [&] { return session.checkUndoRedo(command, 0); });
    tallied(session, tally, [&] {
        session.checkRoundTrips();
        return true;
    });
}

/// Random steps: a command that stays (to reach states the file lacks), then a pair or an undo check on a
/// random row.
void checkRandomSequence(CheckSession& session, Tally& tally, std::mt19937& random, int steps)
{
    const auto pick
        = [&random](qsizetype count) { return qsizetype(random() % uint64_t(std::max<qsizetype>(count, 1))); };
    // PLENKO_INVERSES_TRACE prints each step, to reduce a finding to the commands that lead to it.
    static const bool trace = qEnvironmentVariableIsSet("PLENKO_INVERSES_TRACE");
    const auto say = [&session](const char* what, const QString& command, uint64_t row) {
        if (!trace)
            return;
        const auto task = session.document()->project()->taskAtRow(int64_t(row));
        // A check that found more than the change mark starts again from the file.
        static qsizetype seen = 0;
        const auto& findings = session.findings();
        bool reopened = seen > findings.size();
        for (qsizetype i = std::min(seen, findings.size()); i < findings.size(); ++i) {
            for (const QString& line : findings[i].differences)
                reopened = reopened || !line.startsWith(QLatin1String("\"state.documentChanged\""));
        }
        seen = findings.size();
        std::fprintf(stderr, "  %s%s %s on row %llu \"%s\" (%lld findings)\n", reopened ? "(from the file) " : "", what,
            qPrintable(command), (unsigned long long)row, task ? qPrintable(task->name()) : "",
            (long long)findings.size());
    };
    for (int step = 0; step < steps && session.document(); ++step) {
        const QList<uint64_t> rows = rowsToCheck(*session.document(), 0);
        if (rows.isEmpty())
            return;
        const uint64_t row = rows[pick(rows.size())];
        if (random() % 2 == 0) {
            const UndoableCommand& command = undoableCommands()[pick(undoableCommands().size())];
            say("apply", command.name, row);
            session.apply(command, row);
        }
        const uint64_t checkedRow = rowsToCheck(*session.document(), 0).value(pick(rows.size()), row);
        if (random() % 2 == 0) {
            const InversePair& pair = inversePairs()[pick(inversePairs().size())];
            say("check pair", pair.name, checkedRow);
            tallied(session, tally, [&] { return session.checkInversePair(pair, checkedRow); });
        } else {
            const UndoableCommand& command = undoableCommands()[pick(undoableCommands().size())];
            say("check undo", command.name, checkedRow);
            tallied(session, tally, [&] { return session.checkUndoRedo(command, checkedRow); });
        }
    }
}

void BM_CommandInversesLongRun(benchmark::State& state)
{
    registerArchiveClasses();
    const uint32_t seed = uint32_t(qEnvironmentVariableIntValue("PLENKO_INVERSES_SEED") ?: 1);
    // PLENKO_INVERSES_FILE limits the run to the documents whose name matches it.
    const QRegularExpression only(qEnvironmentVariable("PLENKO_INVERSES_FILE"));
    const int steps = qEnvironmentVariableIsSet("PLENKO_INVERSES_STEPS")
        ? qEnvironmentVariableIntValue("PLENKO_INVERSES_STEPS")
        : 40;
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    TestSchedulingMessages messages;
    messages.answer = 1;
    QList<KnownDifference> known = differencesByDesign();
    known.append(pendingDifferences());
    known.append(pendingBreaches());
    for (auto _ : state) {
        Tally tally;
        QMap<QString, ClassOfFinding> classes;
        std::mt19937 random(seed);
        for (const auto& [name, open] : documentsOfTheLongRun()) {
            if (!only.match(name).hasMatch())
                continue;
            CheckSession session(name, open);
            if (!session.document())
                continue;
            checkEveryRow(session, tally);
            checkRandomSequence(session, tally, random, steps);
            // A line a document, so that a run stopped early still tells how far it came.
            std::fprintf(stderr, "%s: %lld tried so far, %lld findings\n", qPrintable(name), (long long)tally.tried,
                (long long)session.findings().size());
            for (const CheckFinding& finding : session.findings()) {
                ClassOfFinding& found = classes[findingClass(finding)];
                const bool explained = unexplainedDifferences(finding, known).isEmpty();
                // A class is named only when every finding of it is: its example is the first that no table names.
                if (found.count++ == 0 || (found.explained && !explained)) {
                    found.example = finding;
                    found.explained = explained;
                }
            }
        }
        std::fprintf(stderr,
            "seed %u: %lld checks tried, %lld identical (but for what commands do on purpose), %lld with pending "
            "faults only, %lld with differences no table names; %lld classes of difference\n",
            seed, (long long)tally.tried, (long long)tally.identical, (long long)tally.pending,
            (long long)tally.unnamed, (long long)classes.size());
        for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
            const CheckFinding& e = it->example;
            std::fprintf(stderr, "%6lld %s %s\n       e.g. %s row %lld \"%s\"\n", (long long)it->count,
                it->explained ? "named  " : "UNNAMED", qPrintable(it.key()), qPrintable(e.file), (long long)e.row,
                qPrintable(e.taskName));
            for (qsizetype i = 0; i < e.differences.size() && i < 4; ++i)
                std::fprintf(stderr, "         %s\n", qPrintable(e.differences[i].left(300)));
        }
        state.counters["tried"] = double(tally.tried);
        state.counters["identical"] = double(tally.identical);
        state.counters["pending"] = double(tally.pending);
        state.counters["unnamed"] = double(tally.unnamed);
        state.counters["classes"] = double(classes.size());
    }
}

BENCHMARK(BM_CommandInversesLongRun)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
