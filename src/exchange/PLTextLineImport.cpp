/*
 * Reads delimited records into tasks and resources, and finds the delimiter and the places of
 * refused fields in the text. A record is split and must have one field for each mapping element;
 * the mapped fields then go to the entity's setters, and FieldsRead gathers what became of them.
 * The load functions go on to settle the values, register undo for a paste and notify the project,
 * while the trial functions stop after the setters. textFieldProblems() takes the result of either
 * and turns field indexes into ranges of the whole text.
 */
#include "exchange/PLTextLineImport.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QLocale>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

bool switchOn(const QVariantMap& options, const QString& key)
{
    // A missing key counts as switched on.
    return !options.contains(key) || options.value(key).toBool();
}

QStringList fieldsOfRecord(const QString& record, const PLTextImportOptions& options)
{
    return extractComponents(record, options.delimiter, options.qualifier);
}

/// The fields of a record that fits the mapping (one field for each element); none for another record.
std::optional<QStringList> fittingFields(const QString& record, const PLTextImportOptions& options)
{
    if (record.isEmpty())
        return std::nullopt;
    QStringList fields = fieldsOfRecord(record, options);
    // With three mapping elements the record "a;b" is rejected as a whole. This check is what lets
    // the readers index the fields and the mapping with the same number.
    if (fields.size() != options.mapping.size())
        return std::nullopt;
    return fields;
}

/// Where the first `count` fields of the record begin and end, qualifiers included, as they are split.
QList<std::pair<qsizetype, qsizetype>> fieldRanges(
    const QString& record, qsizetype count, const PLTextImportOptions& options)
{
    QList<std::pair<qsizetype, qsizetype>> ranges;
    // A negative position means that no field has been parsed yet, so the first start is 0 rather
    // than one delimiter further on.
    qsizetype position = -1;
    while (ranges.size() < count) {
        // The position is taken as the end of the field just parsed, so the next one starts a
        // delimiter later: after an end at 2, a one-character delimiter gives 3. The minimum keeps
        // the start inside the record when the delimiter would lead past its end.
        const qsizetype start
            = std::min(record.size(), position < 0 ? 0 : position + std::max<qsizetype>(1, options.delimiter.size()));
        parseCSVField(record, position, options.delimiter, options.qualifier);
        // The end is kept from falling before the start, so a length is never negative.
        ranges.append({ start, std::max(start, position) });
    }
    return ranges;
}

/// What the setters made of the fields of one record.
struct FieldsRead
{
    // The number of fields the setters accepted; a record counts as accepted from one upwards.
    int64_t taken = 0;
    QList<qsizetype> refused;
    QList<qsizetype> isoDates;
    /// A task's finish or duration came from the record.
    bool finishTaken = false;
    bool durationTaken = false;
    /// Where a file's task goes among the others read.
    int64_t outlineLevel = -1;
    QString predecessors;
    qsizetype predecessorsField = -1;

    /// Notes whether the setter took the field; a blank field that it refused says nothing.
    void note(qsizetype index, const QString& field, bool taken)
    {
        // The parameter hides the member of the same name, hence the explicit this.
        if (taken)
            ++this->taken;
        else if (!field.trimmed().isEmpty())
            refused.append(index);
    }
};

/// The field with the file's decimal symbol turned into the one the value readers take.
QString withDecimalSymbol(const QString& field, const PLTextImportOptions& options)
{
    // Empty means that the file uses the locale's own symbol. Otherwise, with a comma in the file
    // and a point in the locale, "12,5" becomes "12.5".
    if (options.decimalSymbol.isEmpty())
        return field;
    return QString(field).replace(options.decimalSymbol, QLocale().decimalPoint());
}

QString undoActionName(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(key));
}

/// Swaps the resource's values with the saved ones and registers the swap back, so that redo works.
void registerResourceValuesUndo(
    const std::shared_ptr<PLResource>& resource, const std::shared_ptr<PLResource>& saved, PLUndoManager* undoManager)
{
    undoManager->registerUndo(resource.get(), [resource, saved, undoManager] {
        // The copy must be taken before the values are overwritten, or the redo would hold the
        // values just restored. The captured shared pointers keep both resources alive as long as
        // the undo step exists.
        const std::shared_ptr<PLResource> current = resource->copy();
        resource->updateValues(*saved);
        registerResourceValuesUndo(resource, current, undoManager);
        if (PLProject* project = resource->project())
            project->resourceDidChange(resource.get(), true);
    });
    undoManager->setActionName(undoActionName("PLUndoActionResourceValuesChange"));
}

} // namespace

QString textDelimiterOfPopupItem(int item)
{
    static const QString delimiters[]
        = { QStringLiteral("\t"), QStringLiteral(" "), QStringLiteral(";"), QStringLiteral(",") };
    // An item outside the list, such as -1 for no selection, gives an empty string.
    return item >= 0 && item < int(std::size(delimiters)) ? delimiters[item] : QString();
}

// Builds the format from the options and takes the locale's order or separator for each one that
// is missing. Here %M is the month and %m the minutes, the reverse of strftime: the order YMD with
// "-" and ":" gives "%Y-%M-%d %H:%m" when both switches are on.
QString textDateTimeFormat(const QVariantMap& options)
{
    const std::shared_ptr<const PLLocaleDictionary> locale = sharedLocaleDictionary();
    const QString year = switchOn(options, PLTextOptionFourDigitYear) ? QStringLiteral("%Y") : QStringLiteral("%y");
    const QString day = switchOn(options, PLTextOptionLeadingZeros) ? QStringLiteral("%d") : QStringLiteral("%e");
    const int32_t orderCode
        = options.contains(PLTextOptionDateOrder) ? options.value(PLTextOptionDateOrder).toInt() : locale->dateOrder();
    const QString dateDelimiter = options.contains(PLTextOptionDateDelimiter)
        ? options.value(PLTextOptionDateDelimiter).toString()
        : locale->dateSeparator();
    const QString timeDelimiter = options.contains(PLTextOptionTimeDelimiter)
        ? options.value(PLTextOptionTimeDelimiter).toString()
        : locale->timeSeparator();
    QString format;
    const QString order = dateOrderString(orderCode);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QChar part = order[i];
        format += part == u'Y' ? year : part == u'M' ? QStringLiteral("%M") : day;
        // Separators stand only between the three date parts, not after the last.
        if (i < 2)
            format += dateDelimiter;
    }
    return format + QStringLiteral(" %H") + timeDelimiter + QStringLiteral("%m");
}

PLTextImportOptions::PLTextImportOptions(const QVariantMap& options)
    : delimiter(options.value(PLTextOptionDelimiter, QStringLiteral(";")).toString())
    , qualifier(options.value(PLTextOptionQualifier).toString())
    , readOptions(QVariantMap { { PLLongDateFormatString, textDateTimeFormat(options) } })
{
    // An element that is not a string, such as the invalid one of an unmapped field, becomes an
    // empty identifier instead of being left out, so that later elements keep their positions.
    for (const QVariant& element : options.value(PLTextOptionFieldMappings).toList())
        mapping.append(element.typeId() == QMetaType::QString ? element.toString() : QString());
    isPaste = options.value(PLTextOptionIsPaste).toBool();
    const QString symbol = options.value(PLTextOptionDecimalSymbol).toString();
    // The symbol is kept only if it differs from the locale's, so that withDecimalSymbol() has
    // nothing to do in the usual case.
    if (!symbol.isEmpty() && symbol != QString(QLocale().decimalPoint()))
        decimalSymbol = symbol;
}

namespace {

/// Reads a field that places a file's task among the others read: its outline level, a whole number from 0,
/// or its predecessors, a list of links of which each reads (the tasks they name are found later).
bool readPlacementField(
    FieldsRead& read, qsizetype index, const QString& column, const QString& field, const PLProject* project)
{
    const QString text = field.trimmed();
    // The false for a blank field is not reported, since note() ignores refused fields that are
    // blank.
    if (text.isEmpty())
        return false;
    if (column == QLatin1String("PLTaskOutlineLevel")) {
        bool number = false;
        const int64_t level = text.toLongLong(&number);
        // Texts such as "-1" and "1.5" are refused and the level stays at -1, which stands for
        // none read.
        if (!number || level < 0)
            return false;
        read.outlineLevel = level;
        return true;
    }
    // One item that does not read refuses the whole list, so no part of it is kept.
    for (const QString& item : PLLink::listItems(text)) {
        if (!item.trimmed().isEmpty() && !PLLink::parseLinkText(item.trimmed(), project, nullptr, nullptr))
            return false;
    }
    // The field's index is kept with the text, so that a link that fails later can still be traced
    // to its field.
    read.predecessors = text;
    read.predecessorsField = index;
    return true;
}

bool isPlacementColumn(const QString& column)
{
    return column == QLatin1String("PLTaskOutlineLevel") || column == QLatin1String("PLTaskPredecessors");
}

FieldsRead readTaskFields(PLTask& task, const QStringList& fields, const PLTextImportOptions& options)
{
    FieldsRead read;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // A copy, because the display name column is renamed to the stored one below.
        QString column = options.mapping[i];
        if (column.isEmpty())
            continue;
        // Pasted over rows of the project, links name its tasks and the outline stays: the setters take them.
        if (!options.isPaste && isPlacementColumn(column)) {
            read.note(i, fields[i], readPlacementField(read, i, column, fields[i], task.project()));
            continue;
        }
        if (column == QLatin1String("PLTaskNameForDisclosure"))
            column = QStringLiteral("PLTaskName");
        const bool money = column == QLatin1String("PLTaskFixedCost") || column == QLatin1String("PLTaskBaseCost");
        const QString text = money ? withDecimalSymbol(fields[i], options) : fields[i];
        // The read options keep a running count over all fields, so only a rise across this one
        // setter call shows that this field held an ISO date.
        const int64_t isoDatesBefore = options.readOptions.isoDatesRead();
        const bool taken = task.setStringValue(text, column, options.readOptions);
        read.note(i, fields[i], taken);
        if (taken && options.readOptions.isoDatesRead() > isoDatesBefore)
            read.isoDates.append(i);
        // Once set, the flag stays set whatever later fields bring.
        read.finishTaken = read.finishTaken || (taken && column == QLatin1String("PLTaskFinish"));
        read.durationTaken = read.durationTaken
            || (taken
                && (column == QLatin1String("PLTaskDuration") || column == QLatin1String("PLTaskDurationString")));
    }
    return read;
}

/// Without a finish from the record the task keeps its duration from its start: the finish it was made with
/// would stretch it (a start read years before it, or a duration left empty, gave hundreds of days). An
/// automatic task that read its duration has its finish from it already.
void finishFromStartAndDuration(PLTask& task, const FieldsRead& read)
{
    if (read.finishTaken)
        return;
    // A manual task is settled on its manual dates alone, which are stored apart from the start
    // and finish of an automatic one.
    if (task.taskMode() == PLTaskMode::Manual) {
        if (task.manualStart() != PLNoDate)
            task.setManualFinish(task.finishForDate(task.manualStart(), task.manualDuration()));
        return;
    }
    if (read.durationTaken || task.start() == PLNoDate)
        return;
    PLDateData dates;
    task.getScheduledDates(dates);
    task.calculateFinish(dates);
    task.setFinish(dates.finish);
}

FieldsRead readResourceFields(PLResource& resource, const QStringList& fields, const PLTextImportOptions& options)
{
    // The type first: a rate without a unit is read by the resource's type and format.
    QList<qsizetype> order;
    // With the type in the third column the order becomes 2, 0, 1; the other fields keep their
    // sequence.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (options.mapping[i] == QLatin1String("PLResourceType"))
            order.prepend(i);
        else
            order.append(i);
    }
    FieldsRead read;
    for (const qsizetype i : std::as_const(order)) {
        const QString& column = options.mapping[i];
        // An empty field is skipped before the setter, so it never clears a value of the resource.
        // Task fields differ: an empty one still reaches the setter.
        if (column.isEmpty() || fields[i].isEmpty())
            continue;
        const bool money = column == QLatin1String("PLResourceCostPerUse")
            || column == QLatin1String("PLResourceBaseCost") || column == QLatin1String("PLResourceStandardRate")
            || column == QLatin1String("PLResourceOvertimeRate");
        const QString text = money ? withDecimalSymbol(fields[i], options) : fields[i];
        read.note(i, fields[i], resource.setStringValue(text, column, options.readOptions));
    }
    // Reading the type first can note its refusal ahead of earlier fields; sorting turns 2, 0 back
    // into the record's order.
    std::sort(read.refused.begin(), read.refused.end());
    return read;
}

// Runs one of the field readers and reports what it took. The reader really writes into the entity
// and nothing is restored here, so pass one whose values may change. No dates are settled, no undo
// is registered and the project gets no notice.
template <typename Entity, typename Read>
PLTextLineResult trialRead(Entity& entity, const QString& record, const PLTextImportOptions& options, Read read)
{
    PLTextLineResult result;
    if (const std::optional<QStringList> fields = fittingFields(record, options)) {
        const FieldsRead fieldsRead = read(entity, *fields, options);
        result.accepted = fieldsRead.taken > 0;
        result.refusedFields = fieldsRead.refused;
        result.isoDateFields = fieldsRead.isoDates;
    }
    return result;
}

void takePlacement(PLTextLineResult& result, const FieldsRead& read)
{
    result.outlineLevel = read.outlineLevel;
    result.predecessors = read.predecessors;
    result.predecessorsField = read.predecessorsField;
}

} // namespace

// Reads the record into the task, then brings finish and duration into line, clears the blank row
// flag where the values call for it, registers undo for a paste and notifies the project. The
// order matters, since each step builds on values the one before has settled.
PLTextLineResult loadTaskTextRepresentation(PLTask& task, const QString& record, const PLTextImportOptions& options)
{
    PLTextLineResult result;
    const std::optional<QStringList> fields = fittingFields(record, options);
    if (!fields)
        return result;
    PLProject* project = task.project();
    // A pasted record is an undo step of its own: the task's values before it are kept.
    std::shared_ptr<PLTaskUndoDictionary> saved;
    // Gives null instead of throwing when no shared pointer owns the task; such a task is read
    // without an undo step.
    const auto shared = std::static_pointer_cast<PLTask>(task.weak_from_this().lock());
    if (options.isPaste && project && shared) {
        saved = project->taskUndoDictionary();
        // This has to come before the fields are read, because the setters write straight into the
        // task.
        project->addTaskToUndoDictionary(shared, *saved, true);
    }
    const FieldsRead read = readTaskFields(task, *fields, options);
    result.refusedFields = read.refused;
    result.isoDateFields = read.isoDates;
    takePlacement(result, read);
    // With no field taken there is nothing to settle, undo or announce; the refused fields are
    // already in the result.
    if (read.taken == 0)
        return result;
    // These two constraint types work without a date, so one that is still set is cleared.
    if (task.constraintType() == PLConstraintType::AsSoonAsPossible
        || task.constraintType() == PLConstraintType::AsLateAsPossible)
        task.setConstraintDate(PLNoDate);
    // The finish must be settled before the duration is worked out below, which would otherwise be
    // measured up to the old finish.
    finishFromStartAndDuration(task, read);
    if (task.taskMode() == PLTaskMode::Manual) {
        // With a start before the finish the duration is worked out from the dates. In any other
        // case, such as a finish read that lies before the start, the task shrinks to zero length
        // at its start.
        if (task.manualStart() != PLNoDate && task.manualFinish() != PLNoDate
            && task.manualStart() < task.manualFinish()) {
            PLDateData dates;
            task.getDates(dates);
            // The calculation calendar comes first and the task's own is the fallback; with
            // neither, the duration that getDates() delivered is used.
            if (PLCalendar* calendar = task.calcCalendar() ? task.calcCalendar() : task.calendar())
                calendar->calculateDuration(dates);
            task.setManualDuration(dates.duration);
        } else {
            task.setManualFinish(task.manualStart());
            task.setManualDuration(0);
        }
    } else if (task.start() != PLNoDate && task.finish() != PLNoDate && task.start() < task.finish()) {
        task.calculateDuration();
    } else {
        task.setFinish(task.start());
        task.setDuration(0);
    }
    // Either sign makes a blank row a real task: a name together with some duration, or a start
    // that differs from the project's default. The flag is only cleared here, never set.
    const bool named = !task.name().isEmpty() && (task.duration() > 0 || task.manualDuration() > 0);
    const PLDateTime start = task.taskMode() == PLTaskMode::Manual ? task.manualStart() : task.start();
    const bool moved = project && start != project->defaultTaskStartDate();
    if (named || moved)
        task.setIsNull(false);
    // A new task has the follow-ups of a made task when it enters the project; a row it was pasted over
    // has them now.
    if (project && project->indexOfTask(&task) != PLNotFound)
        project->enterTasks(
            { std::static_pointer_cast<PLTask>(task.shared_from_this()) }, PLProject::TaskEntry::Replaced);
    // The saved values exist only if the task had a project, so the pointer needs no test of its
    // own here.
    if (saved) {
        if (PLUndoManager* undoManager = project->undoManager()) {
            undoManager->registerUndo(project, [project, saved] { project->updateTasksWithUndoDict(saved); });
            undoManager->setActionName(undoActionName("PLUndoActionTaskValuesChange"));
        }
    }
    // The notice comes last, so that whoever reacts to it finds the dates settled and the undo
    // step registered.
    if (project)
        project->taskDidChange(&task, true);
    result.accepted = true;
    return result;
}

PLTextLineResult loadResourceTextRepresentation(
    PLResource& resource, const QString& record, const PLTextImportOptions& options)
{
    PLTextLineResult result;
    const std::optional<QStringList> fields = fittingFields(record, options);
    if (!fields)
        return result;
    // Copied before the setters run, and only for a paste; without the copy no undo is registered
    // below.
    const std::shared_ptr<PLResource> saved = options.isPaste ? resource.copy() : nullptr;
    const FieldsRead read = readResourceFields(resource, *fields, options);
    result.refusedFields = read.refused;
    if (read.taken == 0)
        return result;
    PLProject* project = resource.project();
    // A record that brought no name, for instance just a rate, still yields a named resource; the
    // project adapts the default name where there is one.
    if (resource.name().isEmpty()) {
        const QString imported
            = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Imported Resource"));
        resource.setName(project ? project->validResourceNameWithName(imported) : imported);
        resource.setIsNull(false);
    }
    const auto shared = std::static_pointer_cast<PLResource>(resource.weak_from_this().lock());
    // Registered after the default name is given, so undoing takes that name back along with the
    // values read.
    if (saved && shared && project && project->undoManager())
        registerResourceValuesUndo(shared, saved, project->undoManager());
    if (project)
        project->resourceDidChange(&resource, true);
    result.accepted = true;
    return result;
}

PLTextLineResult trialTaskTextRepresentation(PLTask& task, const QString& record, const PLTextImportOptions& options)
{
    return trialRead(task, record, options, &readTaskFields);
}

PLTextLineResult trialResourceTextRepresentation(
    PLResource& resource, const QString& record, const PLTextImportOptions& options)
{
    return trialRead(resource, record, options, &readResourceFields);
}

// Lists a rejected record as one problem with field -1 that spans the whole record, followed by
// one problem for each refused field. A record with the wrong number of fields has only the first
// kind, since none of its fields was read.
QList<PLTextFieldProblem> textFieldProblems(const QString& record, qsizetype recordStart, int64_t line,
    const PLTextLineResult& result, const PLTextImportOptions& options)
{
    QList<PLTextFieldProblem> problems;
    if (!result.accepted) {
        problems.append({ line, -1, QString(), record, recordStart, record.size(), recordStart, record.size() });
    }
    if (result.refusedFields.isEmpty())
        return problems;
    // The result holds only indexes, so the record is split again; the options must be those it
    // was read with, or the indexes would point at other fields.
    const QStringList fields = fieldsOfRecord(record, options);
    const QList<std::pair<qsizetype, qsizetype>> ranges = fieldRanges(record, fields.size(), options);
    for (const qsizetype field : result.refusedFields) {
        // Guards the lookups below against a result that belongs to another record or mapping.
        if (field < 0 || field >= fields.size() || field >= options.mapping.size())
            continue;
        const auto [start, end] = ranges.at(field);
        // Ranges within the record are shifted to the whole text: with the record at 100, a field
        // from 4 to 9 is reported at 104 with length 5.
        problems.append({ line, field, options.mapping.at(field), fields.at(field), recordStart, record.size(),
            recordStart + start, end - start });
    }
    return problems;
}

// Picks the candidate that splits the first records into the same number of fields each time, and
// the most of them. An empty string means that none fits.
QString detectedTextDelimiter(const QString& text, const QString& qualifier)
{
    // Enough records to tell a delimiter from a character that only some of them hold.
    constexpr int records = 10;
    QString best;
    // Starting at 1 rules out a delimiter that never splits a record.
    qsizetype bestCount = 1;
    for (const QString& delimiter : { QStringLiteral("\t"), QStringLiteral(";"), QStringLiteral(",") }) {
        qsizetype position = 0;
        qsizetype count = -1;
        bool same = true;
        for (int i = 0; i < records && same; ++i) {
            const QString record = getNextCSVLine(text, position, qualifier, delimiter);
            // A null record ends the text, while an empty one is a blank line that is passed over
            // but still uses up one of the ten tries.
            if (record.isNull())
                break;
            if (record.isEmpty())
                continue;
            const qsizetype fields = extractComponents(record, delimiter, qualifier).size();
            // The first record sets the count and the others must repeat it. For "a;b;1,5" and
            // "c;d;2" the comma gives 2 and then 1 and drops out, while the semicolon gives 3 both
            // times.
            same = count < 0 || fields == count;
            count = fields;
        }
        // Only a higher count replaces the best, so on a tie the earlier candidate stays: records
        // like "a;b,c" have two fields either way, and the semicolon wins over the comma.
        if (same && count > bestCount) {
            best = delimiter;
            bestCount = count;
        }
    }
    return best;
}
