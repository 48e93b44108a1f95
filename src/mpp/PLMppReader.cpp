/*
 * Carries the project-wide parts of a file into a PLProject: its properties, WBS mask, task column
 * titles and calendars, and checks the dates of the result. processPropertyDataOf comes first,
 * because it fills m_projectProps and m_calendarName, which the WBS, subproject and calendar steps
 * draw on. The calendar step also depends on m_applicationName for the order of fields in a
 * record. Streams that cannot be opened, password protection, external tasks and dates out of
 * range end the import with a PLException, while damaged or narrow values are mostly skipped.
 */
#include "mpp/PLMppReader.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLException.h"
#include "foundation/PLStoredEnum.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelTypes.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLMppCustomFieldItem.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppOutlineCodes.h"
#include "mpp/PLMppProps.h"
#include "mpp/PLMppStorage.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"
#include "platform/PLLocalizedString.h"

#include <QSet>

namespace {

/// The separator numbers of the WBS mask for the characters a file stores; others become a point.
int32_t wbsSeparator(char16_t character)
{
    // A stored zero keeps its own number 0, apart from the characters not listed: '_' gives 1,
    // like a point.
    switch (character) {
    case 0:
        return 0;
    case u'.':
        return 1;
    case u'-':
        return 2;
    case u'+':
        return 3;
    case u'/':
        return 4;
    default:
        return 1;
    }
}

} // namespace

PLMppReader::PLMppReader(PLProject& project, const PLMppStorage& file)
    : m_project(project)
    , m_file(file)
{ }

// Defined here, where the Props types are complete, since deleting what m_projectProps owns needs
// the full type.
PLMppReader::~PLMppReader() = default;

// A stream that cannot be opened throws instead of giving an empty result, so callers can use what
// they get without a test. Some OLE names begin with the control character 1, which is taken out
// to keep the message readable.
PLMppStream PLMppReader::oleStreamWithPath(const QByteArray& path, const QByteArray& name) const
{
    std::optional<PLMppStream> stream = openStream(m_file, path, name);
    if (!stream) {
        throw PLException(QStringLiteral("PLMSOleFileError"),
            QStringLiteral("Error opening \"%1/%2\"")
                .arg(QString::fromUtf8(path).remove(QLatin1Char('\x01')),
                    QString::fromUtf8(name).remove(QLatin1Char('\x01'))));
    }
    // The move takes the stream out of the optional; returning *stream alone would copy it.
    return std::move(*stream);
}

PLMppStream PLMppReader::encryptableOleStreamWithPath(const QByteArray& path, const QByteArray& name) const
{
    return oleStreamWithPath(path, name);
}

bool PLMppReader::isMpp8PropertyKey(uint32_t key)
{
    // The first test goes by number, so a key added between StartDateKey and
    // DefaultOvertimeRateKey is accepted without being named here.
    return (key >= StartDateKey && key <= DefaultOvertimeRateKey) || key == WeekStartDayKey || key == NewTaskTypeKey
        || key == NewTaskEffortDrivenKey || key == DefaultFixedCostAccrualKey;
}

void PLMppReader::readPropertyData(const PLMppProps& props)
{
    // Items are applied in stream order, so for a repeated key the last usable value stands,
    // whereas the lookups by key answer from the first.
    for (const PLMppProps::Item& item : props.items())
        applyProperty(item.key, item.value);
}

void PLMppReader::applyProperty(uint32_t key, const QByteArray& value)
{
    // A value narrower than its field is not applied.
    const auto has = [&value](qsizetype width) { return value.size() >= width; };
    // Decoded before the key is looked at, though only the title, calendar name and currency
    // symbol use it; for other keys the text means nothing.
    const QString text = getUnicodeString(value, 0, value.size());
    PLProject& project = m_project;
    switch (key) {
    case StartDateKey:
        if (has(4))
            project.setStartDate(getTimeStamp(value, 0));
        break;
    case FinishDateKey:
        if (has(4))
            project.setFinishDate(getTimeStamp(value, 0));
        break;
    case TitleKey:
        project.setTitle(text);
        break;
    case CalendarNameKey:
        // Only kept for now: the calendars are not read yet, and processCalendarDataOf looks the
        // name up once they are in the project.
        m_calendarName = text;
        break;
    case CurrencySymbolKey:
        project.setCurrencySymbol(text);
        break;
    case CriticalSlackLimitKey:
        if (has(4))
            project.setCriticalSlackLimit(int32_t(getInt(value, 0)));
        break;
    case DurationFormatKey:
        // A number that names no duration format keeps the project's days.
        if (has(2))
            if (const auto format = durationFormatFromStored(getShort(value, 0)))
                project.setDurationFormat(*format);
        break;
    case WorkFormatKey:
        if (has(2))
            project.setWorkFormat(getShort(value, 0));
        break;
    case NewTasksStartDateKey:
        if (has(2))
            project.setNewTasksStartDate(getShort(value, 0));
        break;
    // Only the value 1 means true here and for the effort-driven flag; 2 or 0xFFFF give false.
    case SplitInProgressTasksKey:
        if (has(2))
            project.setSplitInProgressTasks(getShort(value, 0) == 1);
        break;
    case MinutesPerDayKey:
        if (has(4))
            project.setMinutesPerDay(int32_t(getInt(value, 0)));
        break;
    case MinutesPerWeekKey:
        if (has(4))
            project.setMinutesPerWeek(int32_t(getInt(value, 0)));
        break;
    // Both default rates reach the project divided by 60, so a stored 90 is set as 1.5.
    case DefaultStandardRateKey:
        if (has(8))
            project.setDefaultStandardRate(getDouble(value, 0) / 60);
        break;
    case DefaultOvertimeRateKey:
        if (has(8))
            project.setDefaultOvertimeRate(getDouble(value, 0) / 60);
        break;
    case WeekStartDayKey:
        if (has(2))
            project.setWeekStartDay(getShort(value, 0));
        break;
    case NewTaskTypeKey:
        if (has(2)) {
            // A number that names no task type leaves the project's setting as it was.
            if (const auto type = enumFromStored<PLTaskType>(getShort(value, 0)))
                project.setNewTaskType(*type);
        }
        break;
    case NewTaskEffortDrivenKey:
        if (has(2))
            project.setNewTaskEffortDriven(getShort(value, 0) == 1);
        break;
    case StatusDateKey:
        if (has(4))
            project.setStatusDate(getTimeStamp(value, 0));
        break;
    case DefaultFixedCostAccrualKey:
        // Coded as the tasks' and resources' accruals are (1 start, 2 end, 3 prorated), not as the model's.
        if (has(2)) {
            if (const auto accrual = accrualFromMpp(getShort(value, 0)))
                project.setDefaultFixedCostAccrual(*accrual);
        }
        break;
    case NewTaskModeKey:
        if (has(2))
            project.setNewTaskMode(getShort(value, 0) == 1 ? PLTaskMode::Manual : PLTaskMode::Automatic);
        break;
    default:
        // The distance from the first key is the baseline's number: FirstBaselineSaveDateKey + 3
        // sets baseline 3. The range test keeps the unsigned subtraction from wrapping.
        if (key >= FirstBaselineSaveDateKey && key <= LastBaselineSaveDateKey && has(4))
            project.setBaselineSaveDate(getTimeStamp(value, 0), int64_t(key - FirstBaselineSaveDateKey));
        break;
    }
}

void PLMppReader::refuseDateOutOfRange(PLDateTime date)
{
    static constexpr PLDateTime first = dateTimeFromYearMonthDay(1984, 1, 1);
    static constexpr PLDateTime afterLast = dateTimeFromYearMonthDay(2150, 1, 1);
    // The range includes its first minute and excludes its end: 2149-12-31 23:59 passes and
    // 2150-01-01 00:00 throws. PLNoDate passes, because a task or assignment may have no date.
    if (date == PLNoDate || (date >= first && date < afterLast))
        return;
    throw PLException(QStringLiteral("PLMppDateOutOfRange"),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMppDateOutOfRange")));
}

void PLMppReader::refuseProjectDatesOutOfRange(const PLProject& project)
{
    // To be called once the tasks and assignments are in the project. The span is checked besides
    // the two dates because start plus duration can pass the limit even when the stored finish
    // does not. The first value out of range throws.
    for (const auto& task : project.tasks()) {
        refuseDateOutOfRange(task->calcStart());
        refuseDateOutOfRange(task->calcFinish());
        refuseSpanOutOfRange(task->calcStart(), task->calcDuration());
    }
    for (const auto& assignment : project.assignments()) {
        refuseDateOutOfRange(assignment->start());
        refuseDateOutOfRange(assignment->finish());
        refuseSpanOutOfRange(assignment->start(), assignment->duration());
    }
}

void PLMppReader::refuseSpanOutOfRange(PLDateTime start, int64_t durationMinutes)
{
    // Without a start or a positive duration there is no span to measure.
    if (start == PLNoDate || durationMinutes <= 0)
        return;
    // Checking the start first guarantees that afterLast - start below is positive.
    refuseDateOutOfRange(start);
    static constexpr PLDateTime afterLast = dateTimeFromYearMonthDay(2150, 1, 1);
    // Comparing with the minutes left avoids start + duration, which could overflow for a huge
    // duration. From 2149-12-31 00:00 there are 1440 minutes left, so 1439 passes and 1440 is
    // refused. The call then passes afterLast, itself out of range, to throw the same error as for
    // a date.
    if (durationMinutes >= afterLast - start)
        refuseDateOutOfRange(afterLast);
}

void PLMppReader::readWbsCodeDefinition()
{
    const QByteArray* definition = m_projectProps ? m_projectProps->byteArrayValueOfType(WbsDefinitionKey) : nullptr;
    const std::shared_ptr<PLWBSMask>& mask = m_project.wbsMask();
    // With no definition in the file, or no mask in the project, the mask stays untouched.
    if (!definition || !mask)
        return;
    const PLMppBytes bytes = *definition;
    // Kept signed, so a negative count runs no loop and counts as zero levels for the flags'
    // position.
    const int64_t levels = int32_t(getInt(bytes, 0));
    QList<std::shared_ptr<PLWBSMaskItem>> items;
    // Only the level records the value holds are read; a count past them is damage.
    for (int64_t i = 0; i < levels && bytes.contains(4 + 12 * i, 6); ++i) {
        // Records are 12 bytes apart, of which the first six are used: level 1 has its type at 16,
        // its length at 18 and its separator at 20.
        auto item = std::make_shared<PLWBSMaskItem>(mask.get());
        item->setType(getShort(bytes, 4 + 12 * i));
        item->setLength(getShort(bytes, 6 + 12 * i));
        item->setSeparator(wbsSeparator(getShort(bytes, 8 + 12 * i)));
        items.append(item);
    }
    // Replaces the mask's levels in one go, also with an empty list when the definition has none.
    mask->setItems(items);
    // Files hold the flags and prefix after the level records; a value that ends before them has neither.
    const int64_t flagsAt = 4 + 12 * std::max<int64_t>(levels, 0);
    // The position follows from the announced count, not from the records read: three levels put
    // the flags at 4 + 36 = 40 and the prefix at 44.
    const uint8_t flags = getByte(bytes, flagsAt);
    mask->setGenerateCodes(flags & 0x01);
    mask->setVerifyUniqueCodes(flags & 0x04);
    mask->setPrefix(getUnicodeString(bytes, flagsAt + 4, bytes.size() - flagsAt - 4));
}

void PLMppReader::processPropertyDataOf(const QByteArray& storage, const QByteArray& rootProps)
{
    // The Props blocks of MPP 9, 12 and 14 share one layout.
    m_projectProps = std::make_unique<PLMppProps9>(oleStreamWithPath(storage, "Props"));
    // The root Props are needed only during this call, while the storage's Props stay in
    // m_projectProps for the later steps.
    const PLMppProps9 root(oleStreamWithPath("/", rootProps));
    // An encrypted storage Props would give garbage: the password test comes before anything is applied.
    if (root.byteValueOfType(PasswordFlagKey) & 0x01)
        throw PLException(QStringLiteral("PLMSOleFileError"), QStringLiteral("File is password protected!"));
    readPropertyData(*m_projectProps);
    // Applied second, so where both streams hold a key, the root's value stands.
    readPropertyData(root);
    readWbsCodeDefinition();
}

void PLMppReader::processSubProjectData()
{
    const QByteArray* value = m_projectProps ? m_projectProps->byteArrayValueOfType(SubProjectsKey) : nullptr;
    // The signed number at byte 8 decides: 12 lets the import go on and 13 stops it. A file
    // without the property passes.
    if (value && int32_t(getInt(*value, 8)) >= 13) {
        throw PLException(QStringLiteral("External task"),
            PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLParserExternalTasksError")));
    }
}

const PLMppCustomFieldItem* PLMppReader::customFieldItemWithId(int32_t uniqueId) const
{
    const auto item = m_customFields.constFind(uniqueId);
    // The item stays owned by m_customFields, so the pointer is good only while its entry is
    // there; an unknown id gives null.
    return item != m_customFields.constEnd() ? item->get() : nullptr;
}

void PLMppReader::processCustomTaskFieldNameAliases(const QByteArray* bytes, const PLMppFieldMap& fieldMap)
{
    if (!bytes || bytes->isEmpty())
        return;
    const PLMppBytes property = *bytes;
    // The property opens with a 12-byte head, which holds the table's end at 0 and the entry count
    // at 8. Entries of 8 bytes follow, each a field id and the place of its text. A table end
    // below 13 leaves no room for an entry after the head.
    const int32_t tableEnd = int32_t(getInt(property, 0));
    const int32_t count = int32_t(getInt(property, 8));
    if (count <= 0 || tableEnd < 13)
        return;
    const std::shared_ptr<PLGridTaskColumns>& columns = m_project.taskColumns();
    // The first entry is read whatever the table end says, each further one while it lies below it; an
    // entry that does not lie whole within the property ends the walk.
    int64_t position = 12;
    // The position moves on in the loop head, so a skipped entry still leads to the next one. With
    // a table end of 28 and a count of 3, the entries at 12 and 20 are read and the one at 28 is
    // not.
    for (int32_t entry = 0; entry < count && (entry == 0 || position < tableEnd); ++entry, position += 8) {
        if (!property.contains(position, 8))
            break;
        const uint32_t fieldId = getInt(property, position);
        // Text offsets count from byte 4: a stored 24 means byte 28. The sum is made in 64 bits
        // and a negative result is skipped.
        const int64_t textAt = int64_t(int32_t(getInt(property, position + 4))) + 4;
        if (textAt < 0 || textAt >= property.size())
            continue;
        // The text's own length is not stored in the entry, so the rest of the property is passed
        // and the text ends at its first zero unit.
        const QString alias = getUnicodeString(property, textAt, property.size() - textAt);
        // The field is taken as a task field whatever the prefix of its id.
        const std::optional<PLMppField> field = fieldMap.fieldForIdentifier(fieldId);
        // A field the map does not know is looked up as type 0. The outline code number below
        // counts only when this lookup gives no identifier.
        QString identifier = PLMppField::plTaskCustomColumnIdentifierForTaskField(field ? field->fieldType() : 0);
        // Outline codes are no field of the map's custom fields, but have aliases all the same.
        if (const int code = PLMppOutlineCodes::codeNumberOfFieldIndex(fieldId, PLMppEntity::Task);
            identifier.isEmpty() && code > 0)
            identifier = PLMppOutlineCodes::columnIdentifierOfCode(PLMppEntity::Task, code);
        if (identifier.isEmpty() || !columns)
            continue;
        // Only columns the project already has are renamed; an alias for another one is dropped.
        if (const PLColumnDescriptionPtr column = columns->columnWithIdentifier(identifier))
            column->setTitle(alias);
    }
}

bool PLMppReader::isProject2010File() const
{
    // The whole name must match, and m_applicationName must be set before the calendars are read,
    // since the order of the record fields hangs on it.
    return m_applicationName == QLatin1String("Microsoft.Project 14.0");
}

void PLMppReader::processCalendarDataOf(const QByteArray& storage, PLMppCalendarLayout layout)
{
    const QByteArray folder = storage + "/TBkndCal";
    const PLMppFixedMeta meta(oleStreamWithPath(folder, "FixedMeta"), 10);
    const PLMppFixedData records = PLMppFixedData::withItemSize(meta, oleStreamWithPath(folder, "FixedData"), 12);
    std::shared_ptr<PLMppVarMeta> varMeta;
    if (layout == PLMppCalendarLayout::Mpp9)
        varMeta = std::make_shared<PLMppVarMeta9>(oleStreamWithPath(folder, "VarMeta"));
    else
        varMeta = std::make_shared<PLMppVarMeta12>(oleStreamWithPath(folder, "VarMeta"));
    const PLMppVarData varData(varMeta, oleStreamWithPath(folder, "Var2Data"));
    const int32_t count = records.itemCount();
    // Leaves before anything is changed, so a file without calendar records keeps the project's
    // present calendars.
    if (count == 0)
        return;
    // Points into m_projectProps, which must not be replaced while the calendars are being built.
    const QByteArray* defaultData
        = m_projectProps ? m_projectProps->byteArrayValueOfType(DefaultCalendarDataKey) : nullptr;
    // The type under which the var data holds a calendar's own block, which depends on the layout.
    const int32_t blockType = layout == PLMppCalendarLayout::Mpp9 ? 3 : 8;

    // Project 2010 writes the calendar's UID first; later versions put the base and the resource first.
    struct Record
    {
        int32_t uid = 0;
        int32_t base = 0;
        int32_t resource = 0;
    };
    // The same calendar, UID 1 with base -1 and resource 0, is stored as -1, 0, 1 when the base
    // comes first and as 1, -1, 0 otherwise.
    const bool baseFirst = layout == PLMppCalendarLayout::Mpp14 && !isProject2010File();
    QList<Record> calendarRecords;
    calendarRecords.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        const QByteArray* item = records.byteArrayValueAtIndex(i);
        // A record of another size cannot be split into the three numbers and is left out.
        if (!item || item->size() != 12)
            continue;
        const auto at = [item](int64_t offset) { return int32_t(getInt(*item, offset)); };
        calendarRecords.append(baseFirst ? Record { at(8), at(0), at(4) } : Record { at(0), at(4), at(8) });
    }
    const bool mpp14 = layout == PLMppCalendarLayout::Mpp14;
    // Before MPP 14 only -1 marks a base calendar; in MPP 14 a base of 0 or the calendar's own UID
    // does so too.
    const auto isBase = [mpp14](const Record& r) {
        return r.uid >= 0 && (mpp14 ? (r.base == -1 || r.base == 0 || r.base == r.uid) : r.base == -1);
    };
    // In MPP 14 the two tests can both hold: UID 5 with base 0 is read as a base calendar, and
    // also as a resource calendar if some calendar has UID 0.
    const auto isResource
        = [mpp14](const Record& r) { return r.uid >= 0 && r.base >= 0 && (!mpp14 || r.base != r.uid); };

    QList<std::shared_ptr<PLCalendar>> calendars;
    QSet<QString> names;
    // The old calendars go only now, after all the streams have been opened, so a missing stream
    // throws with them still in place.
    m_project.setCalendars({});
    // Base calendars are built in a first pass over all the records, because a resource calendar
    // may come before its base in the file.
    for (const Record& record : std::as_const(calendarRecords)) {
        if (!isBase(record))
            continue;
        QString name = varData.unicodeStringWithId(record.uid, 1).value_or(QString());
        if (name.isEmpty())
            name = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLBaseCalendarTitle"))
                       .arg(record.uid);
        // Names are compared without regard to case: after "Standard", a "STANDARD" with UID 4
        // becomes "STANDARD 4".
        if (names.contains(name.toCaseFolded()))
            name += QStringLiteral(" %1").arg(record.uid);
        names.insert(name.toCaseFolded());
        auto calendar = PLCalendar::createWithProject(&m_project, name);
        calendar->setUID(record.uid);
        // The order matters: the file's default block goes in first and its weekdays are made the
        // default, and only then is the calendar's own block read over them.
        if (defaultData) {
            readMppCalendarBlock(*calendar, *defaultData, true, layout);
            calendar->setWeekdaysAsDefault();
        }
        if (const QByteArray* block = varData.byteArrayValueWithId(record.uid, blockType))
            readMppCalendarBlock(*calendar, *block, false, layout);
        calendars.append(calendar);
        m_project.setLastCalendarUID(uint64_t(record.uid));
        m_calendarIdMap.insert(record.uid, record.uid);
    }
    // An MPP 14 file without base calendars gets the standard ones already here, so that the
    // resource calendars below can find a base among them.
    if (calendars.isEmpty() && mpp14) {
        m_project.setLastCalendarUID(0);
        PLCalendar::createStandardCalendarsForProject(&m_project, calendars);
        if (defaultData)
            readMppCalendarBlock(*calendars.first(), *defaultData, true, layout);
    }
    // The first calendar of a UID is the one a lookup by UID finds.
    QHash<int64_t, std::shared_ptr<PLCalendar>> byUid;
    for (const auto& calendar : std::as_const(calendars)) {
        if (!byUid.contains(calendar->UID()))
            byUid.insert(calendar->UID(), calendar);
    }
    for (const Record& record : std::as_const(calendarRecords)) {
        if (!isResource(record))
            continue;
        // A resource calendar whose base UID matches no calendar is dropped, since it cannot be
        // built without one.
        const std::shared_ptr<PLCalendar> base = byUid.value(record.base);
        if (!base)
            continue;
        // MPP 9 names carry the calendar's UID and later ones the resource's number: UID 12 of
        // resource 3 becomes "Resource-Calendar3".
        const QString name = layout == PLMppCalendarLayout::Mpp9
            ? PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLResourceCalendarTitle"))
                  .arg(record.uid)
            : QStringLiteral("Resource-Calendar%1").arg(record.resource);
        auto calendar = PLCalendar::createWithBaseCalendar(base, name);
        calendar->setUID(record.uid);
        calendar->setResUID(record.resource);
        // The default block is not applied here, unlike for base calendars; only the calendar's
        // own block is read on top of its base.
        if (const QByteArray* block = varData.byteArrayValueWithId(record.uid, blockType))
            readMppCalendarBlock(*calendar, *block, false, layout);
        // Resource calendars are kept under their own UID in this map and do not join the
        // project's list. For a repeated UID the last one stays.
        m_resourceCalendar.insert(record.uid, calendar);
    }
    // For layouts other than MPP 14 the standard calendars come only after the resource pass,
    // which then had no base to build on.
    if (calendars.isEmpty())
        PLCalendar::createStandardCalendarsForProject(&m_project, calendars);
    // The list must be in the project before the lookup by name and the choice by index below.
    m_project.setCalendars(calendars);
    const std::shared_ptr<PLCalendar> named
        = m_calendarName.isEmpty() ? nullptr : m_project.calendarWithName(m_calendarName);
    // An empty or unknown calendar name falls back to the first calendar of the list, which is not
    // empty by now.
    if (named)
        m_project.setProjectCalendar(named);
    else
        m_project.setProjectCalendarIndex(0);
}
