/*
 * Turns the bytes of a CSV file into tasks or resources and collects the fields that could not be
 * read. parseRecords() is the path both kinds share: decode the text, walk its records with
 * forEachRecord(), make and load an entity for each, let a settle step finish them together, and
 * only then hand out entries and problems. The public parse methods supply the callables; tasks
 * settle through placeTasks(), while resources need no such step. trialProblems() makes the same
 * walk with throwaway entities to report problems without importing.
 */
#include "exchange/PLCSVParser.h"

#include "exchange/PLTextEncodings.h"
#include "exchange/PLTextLineImport.h"
#include "exchange/PLTextTaskPlacement.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"

#include <algorithm>
#include <limits>

namespace {

QString textImportString(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLTextImportSheetStrings"), QLatin1String(key));
}

/// Counts the lines of a text up to positions that only move forward.
class LineCounter
{
public:
    // Keeps a reference, so the text must outlive the counter.
    explicit LineCounter(const QString& text)
        : m_text(text)
    { }

    /// The line (from 1) on which the position lies.
    int64_t lineAt(qsizetype position)
    {
        // Goes on from where the last call stopped, so a whole import scans the text once. A
        // position before that point would get the current line, not its own.
        for (; m_position < position && m_position < m_text.size(); ++m_position) {
            const QChar c = m_text[m_position];
            if (c == u'\n' || (c == u'\r' && (m_position + 1 >= m_text.size() || m_text[m_position + 1] != u'\n')))
                ++m_line;
        }
        return m_line;
    }

private:
    const QString& m_text;
    qsizetype m_position = 0;
    int64_t m_line = 1;
};

/// Calls `take(record, start, line)` for every record of the text that an import reads (not the header,
/// not an empty one) until it answers false or `maximumRecords` were read.
template <typename Take>
void forEachRecord(
    const QString& text, const PLTextImportOptions& options, bool skipHeader, int64_t maximumRecords, Take take)
{
    LineCounter lines(text);
    qsizetype position = 0;
    int64_t read = 0;
    for (bool first = true; read < maximumRecords; first = false) {
        // Taken before getNextCSVLine() moves the position on, since problems and line numbers
        // refer to the record's start.
        const qsizetype start = position;
        const QString record = getNextCSVLine(text, position, options.qualifier, options.delimiter);
        // Null and empty differ: null ends the walk, while an empty record is a blank one to pass
        // over.
        if (record.isNull())
            break;
        // Skipped records do not use up the limit: with a header and a maximum of 2, the sequence
        // header, A, blank, B still delivers A and B.
        if ((first && skipHeader) || record.isEmpty())
            continue;
        ++read;
        if (!take(record, start, lines.lineAt(start)))
            break;
    }
}

} // namespace

PLCSVParser::PLCSVParser(PLProject* project)
    : m_project(project)
{ }

// `make` creates an entity, `load` fills it from one record, and `settle` may still refuse the
// whole import. The entries stay local until all three have succeeded, so a failure adds nothing
// to the caller's list.
template <typename Entity, typename Make, typename Load, typename Settle>
bool PLCSVParser::parseRecords(const QByteArray& data, QList<std::shared_ptr<Entity>>& resultEntries,
    const QVariantMap& options, PLError* error, Make make, Load load, Settle settle)
{
    // Cleared before the first check, so a failed import does not leave the problems of an earlier
    // one behind.
    m_problems.clear();
    if (data.isEmpty()) {
        setError(error, PLError::damagedFile(textImportString("PLTextImportEmptyFile")));
        return false;
    }
    const std::optional<QString> text = decodedText(data, options.value(PLTextOptionTextEncoding, 4).toLongLong());
    if (!text || text->isEmpty()) {
        setError(error, PLError::damagedFile(textImportString("PLTextImportNotDecoded")));
        return false;
    }
    const PLTextImportOptions importOptions(options);
    QList<std::shared_ptr<Entity>> entries;
    QList<PLTextFieldProblem> problems;
    QList<ReadRecord> records;
    // Lines count from 1, so 0 can stand for no refusal.
    int64_t refusedLine = 0;
    forEachRecord(*text, importOptions, options.value(PLTextOptionIncludeHeader).toBool(),
        std::numeric_limits<int64_t>::max(), [&](const QString& record, qsizetype start, int64_t line) {
            std::shared_ptr<Entity> entity = make();
            const PLTextLineResult result = load(*entity, record, importOptions);
            if (!result.accepted) {
                refusedLine = line;
                return false;
            }
            problems.append(textFieldProblems(record, start, line, result, importOptions));
            entries.append(entity);
            // Filled in step with `entries`, so the same index means the same record in both;
            // placeTasks() relies on this.
            records.append({ record, start, line, result });
            return true;
        });
    if (refusedLine > 0) {
        setError(error,
            PLError::damagedFile(textImportString("PLTextImportRecordRefused").arg(QString::number(refusedLine))));
        return false;
    }
    // Waits until every record is loaded, because a link may name a task further down the text.
    if (!settle(entries, records, importOptions, problems, error))
        return false;
    m_problems = problems;
    // Appends, so whatever the caller's list already held stays in front.
    resultEntries.append(entries);
    // Also false when no record was left to import, as with a text of just a header; no error is
    // set here for that.
    return !entries.isEmpty();
}

// Returns the problems instead of storing them, so those of the last import in m_problems stay as
// they are. `isoDateFields` may be null.
QList<PLTextFieldProblem> PLCSVParser::trialProblems(const QString& text, const QVariantMap& options, bool resources,
    int64_t maximumRecords, QList<qsizetype>* isoDateFields)
{
    QList<PLTextFieldProblem> problems;
    QList<qsizetype> isoDates;
    if (!m_project)
        return problems;
    const PLTextImportOptions importOptions(options);
    // Trial entities take UIDs from the project as they are made: the counters are put back afterwards.
    const uint64_t lastTaskUID = m_project->lastTaskUID();
    const uint64_t lastResourceUID = m_project->lastResourceUID();
    forEachRecord(text, importOptions, options.value(PLTextOptionIncludeHeader).toBool(), maximumRecords,
        [&](const QString& record, qsizetype start, int64_t line) {
            // The entity is held by a temporary that lasts just for this call; only the result is
            // kept. Acceptance is not checked, so the trial goes on past a record that an import
            // would refuse.
            const PLTextLineResult result = resources
                ? trialResourceTextRepresentation(*PLResource::resourceWithProject(m_project), record, importOptions)
                : trialTaskTextRepresentation(*PLTask::taskWithProject(m_project), record, importOptions);
            problems.append(textFieldProblems(record, start, line, result, importOptions));
            for (const qsizetype field : result.isoDateFields) {
                if (!isoDates.contains(field))
                    isoDates.append(field);
            }
            return true;
        });
    // Must follow the walk, as every trial entity made there moves a counter.
    m_project->setLastTaskUID(lastTaskUID);
    m_project->setLastResourceUID(lastResourceUID);
    if (isoDateFields) {
        // Fields were gathered in the order met, each once: 5, 2, 5 becomes 2, 5.
        std::sort(isoDates.begin(), isoDates.end());
        *isoDateFields = isoDates;
    }
    return problems;
}

bool PLCSVParser::parseDataForTasks(
    const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultEntries, const QVariantMap& options, PLError* error)
{
    // Lives until the return, so loading and placing both happen within the scope.
    PLMultipleEntriesScope batch(m_project, PLMultipleEntries::Tasks);
    return parseRecords<PLTask>(
        data, resultEntries, options, error, [this] { return PLTask::taskWithProject(m_project); },
        [](PLTask& task, const QString& record, const PLTextImportOptions& importOptions) {
            task.setNotify(false);
            const PLTextLineResult result = loadTaskTextRepresentation(task, record, importOptions);
            // Switched on again before the result is judged, so a refused task does not keep it
            // off.
            task.setNotify(true);
            return result;
        },
        [this](const QList<std::shared_ptr<PLTask>>& tasks, const QList<ReadRecord>& records,
            const PLTextImportOptions& importOptions, QList<PLTextFieldProblem>& problems,
            PLError* error) { return placeTasks(tasks, records, importOptions, problems, error); });
}

// `tasks` and `records` must have the same order and length, since a refused link comes back as an
// index that is looked up in `records`.
bool PLCSVParser::placeTasks(const QList<std::shared_ptr<PLTask>>& tasks, const QList<ReadRecord>& records,
    const PLTextImportOptions& options, QList<PLTextFieldProblem>& problems, PLError* error) const
{
    QList<PLTextLineResult> results;
    results.reserve(records.size());
    for (const ReadRecord& read : records)
        results.append(read.result);
    QList<qsizetype> refusedLinks;
    if (!placeTextTasks(m_project, tasks, results, &refusedLinks, error))
        return false;
    // A link to a task the file does not hold is left out as a field that does not read is.
    for (const qsizetype index : std::as_const(refusedLinks)) {
        const ReadRecord& read = records[index];
        PLTextLineResult refused = read.result;
        // Replaces the list in the copy, so that fields already reported when the record was
        // loaded are not reported twice.
        refused.refusedFields = { read.result.predecessorsField };
        problems.append(textFieldProblems(read.record, read.start, read.line, refused, options));
    }
    // Link problems were added behind all the others; sorting puts them back in text order. With
    // 40 and 90 reported and a link at 60, the result is 40, 60, 90, and problems with equal
    // starts keep their order.
    std::stable_sort(problems.begin(), problems.end(),
        [](const PLTextFieldProblem& a, const PLTextFieldProblem& b) { return a.fieldStart < b.fieldStart; });
    return true;
}

bool PLCSVParser::parseDataForResources(const QByteArray& data, QList<std::shared_ptr<PLResource>>& resultEntries,
    const QVariantMap& options, PLError* error)
{
    PLMultipleEntriesScope batch(m_project, PLMultipleEntries::Resources);
    // Resources have no links to place, so the settle step accepts at once and the problems stay
    // in the order of the records.
    return parseRecords<PLResource>(
        data, resultEntries, options, error, [this] { return PLResource::resourceWithProject(m_project); },
        &loadResourceTextRepresentation,
        [](const QList<std::shared_ptr<PLResource>>&, const QList<ReadRecord>&, const PLTextImportOptions&,
            QList<PLTextFieldProblem>&, PLError*) { return true; });
}
