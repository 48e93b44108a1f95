#pragma once

#include "foundation/PLDateTime.h"
#include "model/entries/PLEntry.h"
#include "mpp/PLMppCalendarBlock.h"
#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppUtility.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

class PLBaseline;
class PLCalendar;
class PLMppCustomFieldItem;
class PLMppFixedData;
class PLMppFixedMeta;
class PLMppOutlineCodes;
class PLMppProps;
class PLMppVarData;
class PLMppStorage;
class PLProject;
class PLTask;

/// The common base of the version readers: the project, the compound document, the project's Props block
/// and the maps that the reading steps share. The entry hands the reader to every step (and the steps to
/// their field readers), so nothing of a read outlives it and two files can be read at once.
class PLMppReader
{
public:
    PLMppReader(PLProject& project, const PLMppStorage& file);
    virtual ~PLMppReader();

    /// The version's steps in order; failures travel as PLException.
    virtual void read() { }

    PLProject& project() const { return m_project; }
    const PLMppStorage& file() const { return m_file; }
    const QString& applicationName() const { return m_applicationName; }
    void setApplicationName(const QString& name) { m_applicationName = name; }
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    const QString& calendarName() const { return m_calendarName; }
    /// The UIDs of the file's base calendars (the task calendars the file may name).
    const QHash<int64_t, int64_t>& calendarIdMap() const { return m_calendarIdMap; }
    /// The resource calendars by calendar UID, for the resource step.
    const QHash<int64_t, std::shared_ptr<PLCalendar>>& resourceCalendars() const { return m_resourceCalendar; }
    const PLMppProps* projectProps() const { return m_projectProps.get(); }

    /// The stream of a storage by name pattern; raises "PLMSOleFileError" with `Error opening "path/name"`.
    PLMppStream oleStreamWithPath(const QByteArray& path, const QByteArray& name) const;
    /// The same, for streams that a password may encrypt.
    PLMppStream encryptableOleStreamWithPath(const QByteArray& path, const QByteArray& name) const;

    /// Applies the project properties of a Props block, item by item in file order.
    void readPropertyData(const PLMppProps& props);
    /// Replaces the project's WBS mask with the definition in the project's Props.
    void readWbsCodeDefinition();

    /// The custom-field items of the file, through which var-data values refer to shared values. No step
    /// fills the table, so every reference reads as nothing.
    const PLMppCustomFieldTable& customFields() const { return m_customFields; }
    const PLMppCustomFieldItem* customFieldItemWithId(int32_t uniqueId) const;

    /// The aliases of the task custom fields (MPP 12 and 14: the task Props' alias property) become the
    /// titles of the project's task custom columns; the last alias of a column wins, an empty one clears
    /// the title. Nothing is read past the property's bytes.
    void processCustomTaskFieldNameAliases(const QByteArray* bytes, const PLMppFieldMap& fieldMap);

    /// Keys of the Props streams.
    enum PropsKey : uint32_t {
        StartDateKey = 0x2400002,
        FinishDateKey = 0x2400003,
        TitleKey = 0x2400008,
        CalendarNameKey = 0x240000E,
        CurrencySymbolKey = 0x2400010,
        CriticalSlackLimitKey = 0x2400014,
        DurationFormatKey = 0x2400015,
        WorkFormatKey = 0x2400016,
        NewTasksStartDateKey = 0x2400017,
        SplitInProgressTasksKey = 0x240001A,
        MinutesPerDayKey = 0x240001D,
        MinutesPerWeekKey = 0x240001E,
        DefaultStandardRateKey = 0x240001F,
        DefaultOvertimeRateKey = 0x2400020,
        WeekStartDayKey = 0x2400025,
        NewTaskTypeKey = 0x2400031,
        NewTaskEffortDrivenKey = 0x2400032,
        StatusDateKey = 0x2400045,
        DefaultFixedCostAccrualKey = 0x2400047,
        SubProjectsKey = 0x24000A2,
        WbsDefinitionKey = 0x240138B,
        FirstBaselineSaveDateKey = 0x2401395,
        LastBaselineSaveDateKey = 0x240139F,
        NewTaskModeKey = 0x24013C8,
        PasswordFlagKey = 0x35400000,
        DefaultCalendarDataKey = 0x2401388,
        /// In the task Props: the aliases of the task custom fields.
        TaskFieldAliasesKey = 0x4400001,
    };

protected:
    /// Whether a key is one that the MPP 8 property walk applies (it has no status date, baseline save
    /// dates or new-task mode).
    static bool isMpp8PropertyKey(uint32_t key);
    /// Applies one property value by its key.
    void applyProperty(uint32_t key, const QByteArray& value);
    /// The property step of MPP 9, 12 and 14: the storage Props (kept), the password test on the root
    /// Props, then the root values and the WBS definition.
    void processPropertyDataOf(const QByteArray& storage, const QByteArray& rootProps);
    /// Refuses files with sub-projects or external tasks ("External task").
    void processSubProjectData();
    /// The calendar step of MPP 9, 12 and 14: the base calendars of the file replace the project's, the
    /// resource calendars wait in the reader's map for the resources, the project calendar is chosen.
    void processCalendarDataOf(const QByteArray& storage, PLMppCalendarLayout layout);
    /// The task step of MPP 9, 12 and 14: the task table's records become tasks (null rows for short and
    /// nameless records), which go to the project in ID order under their parents.
    void processTaskDataOf(const QByteArray& storage, PLMppCalendarLayout layout);
    /// The resource step of MPP 9, 12 and 14: the resources of the file's resource table, in ascending
    /// unique-ID order, with their calendars, rates, tables, baselines and notes.
    void processResourceDataOf(const QByteArray& storage, PLMppCalendarLayout layout);
    /// The link step of MPP 9, 12 and 14: the records of the link table become links between the tasks read.
    void processConstraintDataOf(const QByteArray& storage, PLMppCalendarLayout layout);
    /// The assignment step of MPP 9, 12 and 14: assignments with their timephased work and baselines; a
    /// record without resource gives its work and empty baselines to its task.
    void processAssignmentDataOf(const QByteArray& storage, PLMppCalendarLayout layout);

public:
    /// Unique ID → record index of the resource table: records longer than the map's block-0 layout, with a
    /// unique ID of 0 or more; the first record of a unique ID wins.
    static QHash<int32_t, int64_t> createMppResourceMap(
        const PLMppFieldMap& fieldMap, const PLMppFixedMeta& fixedMeta, const PLMppFixedData& fixedData);
    /// Raises "PLMppDateOutOfRange" for a date outside 1 January 1984 to 31 December 2149, the dates
    /// Microsoft Project keeps: a file holding one is damaged. No date passes.
    static void refuseDateOutOfRange(PLDateTime date);
    /// The same for the end of a span: a duration in minutes ends no earlier than that many minutes after
    /// its start, whatever the calendar.
    static void refuseSpanOutOfRange(PLDateTime start, int64_t durationMinutes);
    /// Both checks over the calculated dates and durations of every task and assignment of a project read
    /// from a file: a duration can carry an entry past the last date as well as a stored date can.
    static void refuseProjectDatesOutOfRange(const PLProject& project);
    /// The plain text of notes stored as RTF. The text goes to the RTF reader whole: a character beyond one
    /// byte travels as an RTF Unicode escape instead of emptying the notes.
    static QString plainTextOfMppNotes(const QString& rtf);
    /// The field types of the ranges (first and last of each, both included), in order.
    static QList<int32_t> fieldTypesOfRanges(std::initializer_list<std::pair<int32_t, int32_t>> ranges);

protected:
    /// The model's value of a custom field read with the field's data type (text, date, currency, number or
    /// duration in the stored units); invalid for no value: an empty text, no date, 0, a duration whose units
    /// name no format, any other data type.
    QVariant customColumnValue(const PLMppFieldValue& value, int32_t dataType, int32_t durationUnits) const;
    /// The stored units of a custom duration: days where the record holds none (MPP 9 files leave the default
    /// out of resources), the stored number otherwise.
    static int32_t customDurationUnits(const PLMppFieldValue& units);
    /// Where the custom fields of one kind of entry go: each field's data type, the field holding a duration's
    /// units, and the model's column.
    struct CustomFieldKind
    {
        int32_t (*dataType)(int32_t fieldType);
        int32_t (*durationUnitsField)(int32_t fieldType);
        QString (*identifier)(int32_t fieldType);
    };
    /// Sets the entry's custom columns from a record's values of the field types (resources and assignments).
    template <class Record>
    void readEntryCustomValues(
        PLEntry& entry, const QList<int32_t>& fieldTypes, const CustomFieldKind& kind, const Record& record) const
    {
        for (const int32_t fieldType : fieldTypes) {
            const PLMppFieldValue value = record.value(fieldType);
            if (value.isNull())
                continue;
            const int32_t dataType = kind.dataType(fieldType);
            const int32_t units
                = dataType == 6 ? customDurationUnits(record.value(kind.durationUnitsField(fieldType))) : 0;
            if (const QVariant custom = customColumnValue(value, dataType, units); custom.isValid())
                entry.setCustomColumnValue(custom, kind.identifier(fieldType));
        }
    }

    /// Whether Project 2010 wrote the file: its MPP 14 tables keep the layouts of Project 2007 in places
    /// where later versions changed them.
    bool isProject2010File() const;
    /// The outline codes of the storage, read on the first request.
    const PLMppOutlineCodes& outlineCodesOf(const QByteArray& storage, PLMppCalendarLayout layout);
    /// Gives the entity's outline code columns the lookup tables and masks that a Props property of the
    /// entity's table defines (MPP 12 and 14), or that the outline-code table and the project's masks
    /// define (MPP 9, no property).
    void readOutlineCodeDefinitions(
        const QByteArray& storage, const QByteArray* property, PLMppEntity entity, PLMppCalendarLayout layout);
    /// Sets the entry's outline code columns to the whole codes of the lookup entries its record names.
    void readEntryOutlineCodes(PLEntry& entry, PLMppEntity entity, const PLMppFieldMap& fieldMap,
        const PLMppVarData& varData, int32_t uniqueId) const;

    /// Adds a loaded task to the project under its parent (none: placed by its outline number or level); a
    /// task deeper than a project may hold refuses the file.
    void placeLoadedTask(const std::shared_ptr<PLTask>& task, PLTask* parent);

    PLProject& m_project;
    const PLMppStorage& m_file;
    std::unique_ptr<PLMppProps> m_projectProps;
    QHash<int64_t, int64_t> m_calendarIdMap;
    QHash<int64_t, std::shared_ptr<PLCalendar>> m_resourceCalendar;
    QString m_applicationName;
    QString m_password;
    QString m_calendarName;
    PLMppCustomFieldTable m_customFields;
    std::unique_ptr<PLMppOutlineCodes> m_outlineCodes;
    /// The tasks read so far; lives for one read.
    QList<std::shared_ptr<PLTask>> m_loadedTasks;

private:
    struct TaskRecord;
    /// The values of one full record (scheduling, flags, progress, costs) applied to its new task.
    void readTaskValues(PLTask& task, const TaskRecord& record) const;
    /// Its custom fields, flags, baselines, notes and recurrence.
    void readTaskCustomValues(PLTask& task, const TaskRecord& record) const;
    /// One baseline's values, each from where the field map places it.
    void readTaskBaseline(PLBaseline& baseline, uint32_t index, const TaskRecord& record) const;
    /// Hands the loaded tasks to the project in ID order under their parents.
    void addLoadedTasksToProject();
    /// Tasks the file stores no WBS code for take the one the WBS definition (or the outline number) gives.
    void giveStoredlessTasksWbsCodes();
};
