#include "exchange/PLTextLineImport.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QLocale>

#include <iterator>

namespace {

bool switchOn(const QVariantMap& options, const QString& key)
{
    return !options.contains(key) || options.value(key).toBool();
}

QStringList fieldsOfRecord(const QString& record, const PLTextImportOptions& options)
{
    return extractComponents(record, options.delimiter, options.qualifier);
}

/// The field with the file's decimal symbol turned into the one the value readers take.
QString withDecimalSymbol(const QString& field, const PLTextImportOptions& options)
{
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
    return item >= 0 && item < int(std::size(delimiters)) ? delimiters[item] : QString();
}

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
    for (const QVariant& element : options.value(PLTextOptionFieldMappings).toList())
        mapping.append(element.typeId() == QMetaType::QString ? element.toString() : QString());
    isPaste = options.value(PLTextOptionIsPaste).toBool();
    const QString symbol = options.value(PLTextOptionDecimalSymbol).toString();
    if (!symbol.isEmpty() && symbol != QString(QLocale().decimalPoint()))
        decimalSymbol = symbol;
}

PLTextLineResult loadTaskTextRepresentation(PLTask& task, const QString& record, const PLTextImportOptions& options)
{
    PLTextLineResult result;
    if (record.isEmpty())
        return result;
    const QStringList fields = fieldsOfRecord(record, options);
    if (fields.size() != options.mapping.size())
        return result;
    PLProject* project = task.project();
    // A pasted record is an undo step of its own: the task's values before it are kept.
    std::shared_ptr<PLTaskUndoDictionary> saved;
    const auto shared = std::static_pointer_cast<PLTask>(task.weak_from_this().lock());
    if (options.isPaste && project && shared) {
        saved = project->taskUndoDictionary();
        project->addTaskToUndoDictionary(shared, *saved, true);
    }
    int64_t taken = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString column = options.mapping[i];
        if (column.isEmpty())
            continue;
        if (column == QLatin1String("PLTaskNameForDisclosure"))
            column = QStringLiteral("PLTaskName");
        const bool money = column == QLatin1String("PLTaskFixedCost") || column == QLatin1String("PLTaskBaseCost");
        if (task.setStringValue(money ? withDecimalSymbol(fields[i], options) : fields[i], column, options.readOptions))
            ++taken;
        else
            ++result.refusedFields;
    }
    if (taken == 0)
        return result;
    if (task.constraintType() == PLConstraintType::AsSoonAsPossible
        || task.constraintType() == PLConstraintType::AsLateAsPossible)
        task.setConstraintDate(PLNoDate);
    if (task.taskMode() == PLTaskMode::Manual) {
        if (task.manualStart() != PLNoDate && task.manualFinish() != PLNoDate
            && task.manualStart() < task.manualFinish()) {
            PLDateData dates;
            task.getDates(dates);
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
    const bool named = !task.name().isEmpty() && (task.duration() > 0 || task.manualDuration() > 0);
    const PLDateTime start = task.taskMode() == PLTaskMode::Manual ? task.manualStart() : task.start();
    const bool moved = project && start != project->defaultTaskStartDate();
    if (named || moved)
        task.setIsNull(false);
    // The fields took their progress while the row was still blank, which has no column of its own.
    task.moveToKanbanColumnOfProject();
    if (saved) {
        if (PLUndoManager* undoManager = project->undoManager()) {
            undoManager->registerUndo(project, [project, saved] { project->updateTasksWithUndoDict(saved); });
            undoManager->setActionName(undoActionName("PLUndoActionTaskValuesChange"));
        }
    }
    if (project)
        project->taskDidChange(&task, true);
    result.accepted = true;
    return result;
}

PLTextLineResult loadResourceTextRepresentation(
    PLResource& resource, const QString& record, const PLTextImportOptions& options)
{
    PLTextLineResult result;
    if (record.isEmpty())
        return result;
    const QStringList fields = fieldsOfRecord(record, options);
    if (fields.size() != options.mapping.size())
        return result;
    const std::shared_ptr<PLResource> saved = options.isPaste ? resource.copy() : nullptr;
    int64_t taken = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& column = options.mapping[i];
        if (column.isEmpty() || fields[i].isEmpty())
            continue;
        const bool money = column == QLatin1String("PLResourceCostPerUse")
            || column == QLatin1String("PLResourceBaseCost") || column == QLatin1String("PLResourceStandardRate")
            || column == QLatin1String("PLResourceOvertimeRate");
        if (resource.setStringValue(
                money ? withDecimalSymbol(fields[i], options) : fields[i], column, options.readOptions))
            ++taken;
        else
            ++result.refusedFields;
    }
    if (taken == 0)
        return result;
    PLProject* project = resource.project();
    if (resource.name().isEmpty()) {
        const QString imported
            = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Imported Resource"));
        resource.setName(project ? project->validResourceNameWithName(imported) : imported);
        resource.setIsNull(false);
    }
    const auto shared = std::static_pointer_cast<PLResource>(resource.weak_from_this().lock());
    if (saved && shared && project && project->undoManager())
        registerResourceValuesUndo(shared, saved, project->undoManager());
    if (project)
        project->resourceDidChange(&resource, true);
    result.accepted = true;
    return result;
}
