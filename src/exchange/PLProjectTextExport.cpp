/*
 * Turns tasks or resources of a project into delimited text. The options are read into a
 * LineFormat, and lineOf walks its column mapping and asks a callback for the text of each field.
 * The callback looks the column up in a static table whose kind picks the formatting; a column not
 * listed there is tried as a custom column of the project's catalogue, and otherwise leaves its
 * field empty. exportTextFileWithOptions picks the list and the rows, joins the lines and encodes
 * the whole at the end, while the two single-line functions return unencoded text.
 */
#include "exchange/PLProjectTextExport.h"

#include "exchange/PLProjectICalendar.h"
#include "exchange/PLTextEncodings.h"
#include "exchange/PLTextLineImport.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLStringExtensions.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"

#include <QDateTime>
#include <QHash>

#include <cmath>
#include <functional>

namespace {

// Picks the formatting branch. WholeNumber and CutMinutes both cut the fraction, Money rounds it.
// Percent and Rate occur for resources alone and are handled in resourceLine, because fieldText
// returns nothing for them.
enum class FieldKind { WholeNumber, CutMinutes, DateTime, Money, Text, Percent, Rate };

// Turns lists of names by kind into a lookup by name. A name listed twice takes the kind of the
// later list, since insert replaces.
QHash<QString, FieldKind> kindsOf(std::initializer_list<std::pair<FieldKind, std::initializer_list<const char*>>> lists)
{
    QHash<QString, FieldKind> kinds;
    for (const auto& [kind, names] : lists) {
        for (const char* name : names)
            kinds.insert(QString::fromLatin1(name), kind);
    }
    return kinds;
}

const QHash<QString, FieldKind>& taskFieldKinds()
{
    // Built on the first call and then shared. A column missing here is not an error: taskLine
    // goes on to the custom columns with it and may end with an empty field.
    static const QHash<QString, FieldKind> kinds = kindsOf({
        { FieldKind::WholeNumber,
            { "PLTaskId", "PLTaskUid", "PLTaskType", "PLTaskStatus", "PLTaskIsNull", "PLTaskOutlineLevel",
                "PLTaskPriority", "PLTaskDurationFormat", "PLTaskBaseDurationFormat", "PLTaskFixedCostAccrual",
                "PLTaskConstraintType", "PLTaskDuration", "PLTaskDurationString", "PLTaskActualDuration",
                "PLTaskActualDurationString", "PLTaskBaseDuration", "PLTaskBaseDurationString",
                "PLTaskRemainingDuration", "PLTaskRemainingDurationString", "PLTaskWork", "PLTaskActualWork",
                "PLTaskEffortDriven", "PLTaskOverAllocated", "PLTaskEstimated", "PLTaskMilestone", "PLTaskSummary",
                "PLTaskCritical", "PLTaskIgnoreResourceCalendar", "PLTaskHideBar", "PLTaskDrawRollup",
                "PLTaskStartVariance", "PLTaskFinishVariance", "PLTaskWorkVariance", "PLTaskDurationVariance",
                "PLTaskStartSlack", "PLTaskFinishSlack", "PLTaskFreeSlack", "PLTaskTotalSlack", "PLTaskPercentComplete",
                "PLTaskPercentWorkComplete", "PLTaskCalendarDays" } },
        { FieldKind::CutMinutes,
            { "PLTaskBaseWork", "PLTaskRemainingWork", "PLTaskRegularWork", "PLTaskOvertimeWork",
                "PLTaskActualOvertimeWork", "PLTaskRemainingOvertimeWork" } },
        { FieldKind::DateTime,
            { "PLTaskCreateDate", "PLTaskCompleteTrough", "PLTaskDeadline", "PLTaskStart", "PLTaskActualStart",
                "PLTaskBaseStart", "PLTaskFinish", "PLTaskActualFinish", "PLTaskBaseFinish", "PLTaskEarlyStart",
                "PLTaskEarlyFinish", "PLTaskLateStart", "PLTaskLateFinish", "PLTaskConstraintDate" } },
        { FieldKind::Money,
            { "PLTaskCost", "PLTaskActualCost", "PLTaskBaseCost", "PLTaskRemainingCost", "PLTaskOvertimeCost",
                "PLTaskActualOvertimeCost", "PLTaskRemainingOvertimeCost", "PLTaskFixedCost", "PLTaskCostVariance" } },
        { FieldKind::Text,
            { "PLTaskGuid", "PLTaskName", "PLTaskNameForDisclosure", "PLTaskContact", "PLTaskOutlineNumber",
                "PLTaskWBSCode", "PLTaskCalendar", "PLTaskNotes", "PLTaskPredecessors", "PLTaskSuccessors",
                "PLTaskResourceNames" } },
    });
    return kinds;
}

const QHash<QString, FieldKind>& resourceFieldKinds()
{
    // The work columns stand under Money, so 90.6 comes out as 91 here, while PLTaskWork in the
    // task table is cut to 90.
    static const QHash<QString, FieldKind> kinds = kindsOf({
        { FieldKind::WholeNumber,
            { "PLResourceId", "PLResourceUid", "PLResourceType", "PLResourceAccrueAt", "PLResourceIsNull",
                "PLResourceOverAllocated", "PLResourcePercentWorkComplete", "PLResourceWorkVariance" } },
        { FieldKind::Percent, { "PLResourceMaxUnits", "PLResourcePeakUnits" } },
        { FieldKind::DateTime, { "PLResourceStart", "PLResourceFinish" } },
        { FieldKind::Money,
            { "PLResourceWork", "PLResourceActualWork", "PLResourceBaseWork", "PLResourceRegularWork",
                "PLResourceRemainingWork", "PLResourceOvertimeWork", "PLResourceActualOvertimeWork",
                "PLResourceRemainingOvertimeWork", "PLResourceCost", "PLResourceActualCost", "PLResourceBaseCost",
                "PLResourceRemainingCost", "PLResourceOvertimeCost", "PLResourceActualOvertimeCost",
                "PLResourceRemainingOvertimeCost", "PLResourceCostPerUse", "PLResourceCostVariance" } },
        { FieldKind::Rate, { "PLResourceStandardRate", "PLResourceOvertimeRate" } },
        { FieldKind::Text,
            { "PLResourceGuid", "PLResourceName", "PLResourceInitials", "PLResourceMaterialLabel", "PLResourceCode",
                "PLResourceGroup", "PLResourceEmailAddress", "PLResourceNotes" } },
    });
    return kinds;
}

/// The value column behind a column that shows it in another form.
QString valueColumn(const QString& column)
{
    if (column == QLatin1String("PLTaskNameForDisclosure"))
        return QStringLiteral("PLTaskName");
    // Drops the six letters of "String": PLTaskActualDurationString reads PLTaskActualDuration, so
    // both columns export the same plain number. The kind is still looked up under the full name,
    // which is why the table lists both.
    if (column.startsWith(QLatin1String("PLTask")) && column.endsWith(QLatin1String("DurationString")))
        return column.chopped(6);
    return column;
}

/// What one line needs, made once per file.
struct LineFormat
{
    // The ";" applies only when the delimiter key is absent; a key present with an empty string
    // gives an empty delimiter.
    explicit LineFormat(const QVariantMap& options)
        : delimiter(options.value(PLTextOptionDelimiter, QStringLiteral(";")).toString())
        , qualifier(qualifierOf(options))
        , dateFormat(textDateTimeFormat(options))
        , mapping(options.value(PLTextOptionFieldMappings).toStringList())
    { }

    /// An empty qualifier is no qualifier: values that need quoting get double quotes.
    static QString qualifierOf(const QVariantMap& options)
    {
        const QString qualifier = options.value(PLTextOptionQualifier).toString();
        return qualifier.isEmpty() ? QString() : qualifier;
    }

    QString quoted(const QString& value) const { return stringByQuotingAndEscaping(value, delimiter, qualifier); }

    QString delimiter;
    QString qualifier;
    QString dateFormat;
    QStringList mapping;
};

/// Whole numbers without grouping: "1,440" would read back as 1.
QString wholeNumber(double value)
{
    // Cuts toward zero: 90.9 gives 90 and -1.5 gives -1. The value must fit a qint64 for the cast
    // to be defined.
    return QString::number(qint64(std::trunc(value)));
}

/// The plain number formatter: no fraction digits, halves to the even neighbour.
QString plainNumber(double value)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return QString::number(qint64(std::nearbyint(value)));
}

QString dateText(const QVariant& value, const QString& format)
{
    // Only a real QDateTime is formatted; a value of another type keeps its own text, and an
    // invalid one becomes empty.
    if (value.typeId() == QMetaType::QDateTime)
        return stringFromDateTime(dateTimeFromNSDate(value.toDateTime()), format);
    return value.toString();
}

/// A custom column's field, or a null string when it is empty and bare.
QString customField(const PLEntry& entry, const QString& column, const PLGridColumn* catalogue,
    const LineFormat& format, PLDurationFormat durationFormat, const PLProject* project)
{
    const QVariant value = entry.customColumnValues().value(column);
    const PLColumnDescriptionPtr description = catalogue ? catalogue->columnWithIdentifier(column) : nullptr;
    // Returns before quoting, unlike the empty value in fieldText, which does go through quoted.
    if (!value.isValid() || !description)
        return {};
    switch (description->cellType()) {
    case PLCustomCellType::Text:
        return format.quoted(value.toString());
    case PLCustomCellType::Date:
        return format.quoted(dateText(value, format.dateFormat));
    case PLCustomCellType::Duration:
        // A QString also passes canConvert<double>, hence the extra type test: text is exported as
        // it stands. A number loses its fraction in the cast before it is formatted in the entry's
        // duration format.
        return format.quoted(value.canConvert<double>() && value.typeId() != QMetaType::QString
                ? PLTask::durationStringValue(int64_t(value.toDouble()), durationFormat, project)
                : value.toString());
    case PLCustomCellType::Cost:
    case PLCustomCellType::Number:
        return format.quoted(plainNumber(value.toDouble()));
    case PLCustomCellType::Flag:
        // The word follows the localized strings, so the exported text depends on the language in
        // use.
        return format.quoted(PLLocalizedString(
            QStringLiteral("LocalizableStrings"), value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No")));
    default:
        return {};
    }
}

QString fieldText(const PLEntry& entry, const QString& column, FieldKind kind, const LineFormat& format)
{
    const QVariant value = entry.valueForColumn(valueColumn(column));
    switch (kind) {
    case FieldKind::WholeNumber:
    case FieldKind::CutMinutes:
        // An invalid value would convert to 0; the test keeps a missing number apart from a real
        // 0. A bool value comes out as 1 or 0.
        return format.quoted(value.isValid() ? wholeNumber(value.toDouble()) : QString());
    case FieldKind::DateTime:
        return format.quoted(dateText(value, format.dateFormat));
    case FieldKind::Money:
        return format.quoted(value.isValid() ? plainNumber(value.toDouble()) : QString());
    case FieldKind::Text:
        return format.quoted(value.toString());
    default:
        return {};
    }
}

// Builds one line by calling field for each mapped column. A null entity keeps its delimiters but
// no field text, so three columns with ";" give ";;" and the column count stays the same.
QString lineOf(bool isNull, const LineFormat& format, const std::function<QString(const QString&)>& field)
{
    QString line;
    for (qsizetype i = 0; i < format.mapping.size(); ++i) {
        if (i > 0)
            line += format.delimiter;
        if (!isNull)
            line += field(format.mapping[i]);
    }
    return line + QStringLiteral("\r\n");
}

QString taskLine(const PLTask& task, const LineFormat& format)
{
    const PLProject* project = task.project();
    const PLGridColumn* catalogue = project ? project->taskColumns().get() : nullptr;
    return lineOf(task.isNull(), format, [&](const QString& column) {
        // The fixed table goes first, so a listed column never reaches the custom lookup.
        const auto kind = taskFieldKinds().constFind(column);
        if (kind != taskFieldKinds().cend())
            return fieldText(task, column, *kind, format);
        // Every string starts with an empty prefix, so without the isEmpty test a catalogue
        // lacking a prefix would claim all unlisted columns. A task without a project has no
        // catalogue, and its custom fields stay empty.
        if (catalogue && !catalogue->columnClass().customColumnPrefix().isEmpty()
            && column.startsWith(catalogue->columnClass().customColumnPrefix()))
            return customField(task, column, catalogue, format, task.durationFormat(), project);
        return QString();
    });
}

QString resourceLine(const PLResource& resource, const LineFormat& format)
{
    const PLProject* project = resource.project();
    const PLGridColumn* catalogue = project ? project->resourceColumns().get() : nullptr;
    return lineOf(resource.isNull(), format, [&](const QString& column) {
        const auto kind = resourceFieldKinds().constFind(column);
        if (kind == resourceFieldKinds().cend()) {
            if (catalogue && !catalogue->columnClass().customColumnPrefix().isEmpty()
                && column.startsWith(catalogue->columnClass().customColumnPrefix()))
                return customField(resource, column, catalogue, format, resource.durationFormat(), project);
            return QString();
        }
        switch (*kind) {
        // Units are a fraction: 1.5 is written as 150, without a percent sign. PLResourceMaxUnits
        // comes from its getter, the other column from valueForColumn, where a missing value
        // counts as 0. The result bypasses quoted.
        case FieldKind::Percent: {
            const double units = column == QLatin1String("PLResourceMaxUnits")
                ? resource.maxUnits()
                : resource.valueForColumn(column).toDouble();
            return wholeNumber(units * 100.0);
        }
        case FieldKind::Rate:
            // The table gives this kind to two columns, so anything but the standard rate is the
            // overtime rate.
            return column == QLatin1String("PLResourceStandardRate")
                ? PLResource::rateStringValueWithRate(
                    resource.standardRate(), resource.standardRateFormat(), resource.type(), project)
                : PLResource::rateStringValueWithRate(
                    resource.overtimeRate(), resource.overtimeRateFormat(), resource.type(), project);
        default:
            return fieldText(resource, column, *kind, format);
        }
    });
}

} // namespace

QString textRepresentationOfTask(const PLTask& task, const QVariantMap& options)
{
    return taskLine(task, LineFormat(options));
}

QString textRepresentationOfResource(const PLResource& resource, const QVariantMap& options)
{
    return resourceLine(resource, LineFormat(options));
}

QByteArray exportTextFileWithOptions(PLProject& project, const QVariantMap& options)
{
    // A missing EntryType means tasks. Other kinds return an empty array before any header is
    // built.
    const int entryType = options.value(QStringLiteral("EntryType"), 0).toInt();
    if (entryType != 0 && entryType != 1)
        return {};
    const LineFormat format(options);
    const int exportType = options.value(PLExportOptionExportType, 0).toInt();
    const PLIndexSet selected = options.value(PLExportOptionSelectedEntries).value<PLIndexSet>();
    // Only type 3 with a non-empty selection filters; type 3 without one writes the whole visible
    // list.
    const bool onlySelected = exportType == 3 && !selected.isEmpty();
    QString text;
    // The header fields are quoted like the values and keep the order of the mapping. They are
    // written even when no row follows.
    if (options.value(PLTextOptionIncludeHeader).toBool()) {
        for (qsizetype i = 0; i < format.mapping.size(); ++i)
            text += (i > 0 ? format.delimiter : QString()) + format.quoted(format.mapping[i]);
        text += QStringLiteral("\r\n");
    }
    if (entryType == 0) {
        // Type 0 takes the full list, any other type the visible one. Selected indices count from
        // 0 in the visible list, so index 2 is the third visible task, whatever its PLTaskId.
        const auto& tasks = exportType == 0 ? project.tasks() : project.visibleTasks();
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (!onlySelected || selected.contains(uint64_t(i)))
                text += taskLine(*tasks[i], format);
        }
    } else {
        const auto& resources = exportType == 0 ? project.resources() : project.visibleResources();
        for (qsizetype i = 0; i < resources.size(); ++i) {
            if (!onlySelected || selected.contains(uint64_t(i)))
                text += resourceLine(*resources[i], format);
        }
    }
    return encodedText(text, options.value(PLTextOptionTextEncoding, 4).toLongLong());
}
