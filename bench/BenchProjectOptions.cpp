/*
 * Compares applying a whole dictionary of project information or options with one full
 * recalculation of the same project. Two variants of each dictionary are built before the loop and
 * applied in turn, so that each application has values to change. Nothing is undone between
 * iterations: the project carries the last applied variant on, and only the undo history is
 * emptied. The counters give mean milliseconds and their ratio.
 */
#include "BenchClock.h"
#include "document/PLDocument.h"
#include "model/project/PLProjectKeys.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

namespace {

/// The information with every key changed from the project's present one (but the project calendar and
/// the scheduling direction unless everyKey); the second call of a pair gives the first values back.
QVariantMap alternateInformation(const PLProject& project, bool second, bool everyKey)
{
    // Keys not overwritten below keep the project's present values in both variants.
    QVariantMap info = project.projectInfoDictionary();
    const QString mark = second ? QStringLiteral("B") : QStringLiteral("A");
    for (const QString& key : { PLProjectNameKey, PLProjectTitleKey, PLProjectSubjectKey, PLProjectCompanyKey,
             PLProjectManagerKey, PLProjectAuthorKey })
        info.insert(key, mark);
    info.insert(PLProjectCurrencySymbolKey, second ? QStringLiteral("€") : QStringLiteral("£"));
    if (everyKey)
        info.insert(PLProjectScheduleFromStartKey, !second);
    // The first variant keeps the project's present dates, the second lies seven days later.
    const qlonglong shift = second ? PLMinutesPerDay * 7 : 0;
    info.insert(PLProjectStartDateKey, info.value(PLProjectStartDateKey).toLongLong() + shift);
    info.insert(PLProjectFinishDateKey, info.value(PLProjectFinishDateKey).toLongLong() + shift);
    info.insert(PLProjectCurrentDateKey, info.value(PLProjectCurrentDateKey).toLongLong() + shift);
    if (everyKey)
        info.insert(PLProjectCalendarUIDKey, second ? 1 : 0);
    info.insert(PLProjectBudgetKey, second ? 2000.0 : 1000.0);
    info.insert(PLProjectWorkBudgetKey, second ? 9600.0 : 4800.0);
    return info;
}

/// Every option changed between the two sets.
QVariantMap alternateOptions(bool second)
{
    // A default project supplies the keys and the starting values, so the sets do not depend on
    // the plan being measured.
    QVariantMap options = PLProject().projectOptionsDictionary();
    // Inserted first so that the loop finds this key as a bool. It then gets the opposite of the
    // other bools: false among true ones in the first set, true among false ones in the second.
    options.insert(PLProjectMultipleCriticalPathsKey, second);
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (it->typeId() == QMetaType::Bool)
            *it = it.key() == PLProjectMultipleCriticalPathsKey ? second : !second;
    }
    options.insert(PLProjectNewTaskStartDateKey, second ? 1 : 0);
    options.insert(PLProjectDefaultTaskTypeKey, second ? 2 : 0);
    options.insert(PLProjectDefaultTaskModeKey, second ? 1 : 0);
    options.insert(PLProjectDurationFormatKey, second ? 1 : 2);
    options.insert(PLProjectWorkFormatKey, second ? 3 : 2);
    options.insert(PLProjectDefaultFixedCostAccrualKey, second ? 3 : 2);
    options.insert(PLProjectCriticalSlackLimitKey, second ? 1 : 0);
    options.insert(PLProjectDefaultStandardRateKey, second ? 40.0 : 30.0);
    options.insert(PLProjectDefaultOvertimeRateKey, second ? 60.0 : 45.0);
    options.insert(PLProjectStandardRateFormatKey, second ? 3 : 2);
    options.insert(PLProjectOvertimeRateFormatKey, second ? 3 : 2);
    // Both sets keep a week of five days: 5 x 420 = 2100 and 5 x 480 = 2400.
    options.insert(PLProjectMinutesPerDayKey, second ? 420 : 480);
    options.insert(PLProjectMinutesPerWeekKey, second ? 2100 : 2400);
    options.insert(PLProjectDaysPerMonthKey, second ? 21 : 20);
    options.insert(PLProjectFiscalYearStartMonthKey, second ? 4 : 1);
    return options;
}

// Passed as the benchmark's second argument and cast back there. Comparing InformationSameCalendar
// with Information shows what changing the calendar and the scheduling direction adds.
enum class ProjectDictionary { Information, Options, InformationSameCalendar };

// Applying a whole dictionary beside one full recalculation of the same project, in the same iteration:
// the dictionary costs one calculation however many of its fields recalculate on their own.
void BM_ProjectDictionaryBesideOneRecalculation(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillGeneratedPlan(project, state.range(0));
    const auto kind = ProjectDictionary(state.range(1));
    const bool everyKey = kind == ProjectDictionary::Information;
    // Both variants are built before either is applied, so their dates are offsets from the same
    // plan. The bool serves as index 0 or 1.
    const QVariantMap info[]
        = { alternateInformation(project, false, everyKey), alternateInformation(project, true, everyKey) };
    const QVariantMap options[] = { alternateOptions(false), alternateOptions(true) };
    document.undoManager()->removeAllActions();

    double apply = 0;
    double recalculation = 0;
    // Begins with the second variant, because the first would repeat the dates the plan already
    // has.
    bool second = true;
    for (auto _ : state) {
        const PLBenchClock::TimePoint start = PLBenchClock::now();
        if (kind == ProjectDictionary::Options)
            project.setProjectOptionsDictionary(options[second]);
        else
            project.setProjectInfoDictionary(info[second]);
        const PLBenchClock::TimePoint applied = PLBenchClock::now();
        // Both flags are set so that the recalculation used for comparison does not depend on what
        // the dictionary left pending.
        project.setNeedsRebuild(true);
        project.setNeedsRecalc(true);
        project.recalcProject();
        const PLBenchClock::TimePoint recalculated = PLBenchClock::now();
        apply += PLBenchClock::millisecondsBetween(start, applied);
        recalculation += PLBenchClock::millisecondsBetween(applied, recalculated);
        second = !second;

        state.PauseTiming();
        document.undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["dictionary_ms"] = apply / iterations;
    state.counters["recalc_ms"] = recalculation / iterations;
    state.counters["dictionary_per_recalc"] = recalculation > 0 ? apply / recalculation : 0;
}
// Six iterations apply each variant three times, so the means weigh both directions of the change
// equally.
BENCHMARK(BM_ProjectDictionaryBesideOneRecalculation)
    ->ArgNames({ "tasks", "dictionary" })
    ->Args({ 50000, int64_t(ProjectDictionary::Information) })
    ->Args({ 50000, int64_t(ProjectDictionary::Options) })
    ->Args({ 50000, int64_t(ProjectDictionary::InformationSameCalendar) })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace
