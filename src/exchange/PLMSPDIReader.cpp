#include "exchange/PLMSPDIReader.h"

#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLException.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLWBSMask.h"
#include "model/exchange/PLOutlineCodesXML.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/PLMppReader.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLXMLEventParser.h"

#include <QScopedValueRollback>
#include <QStringDecoder>

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

namespace {

/// Task FieldIDs run from Text1 to Text30, resource FieldIDs likewise.
constexpr int64_t FirstTaskFieldId = 188743731;
constexpr int64_t LastTaskFieldId = 188744016;
constexpr int64_t FirstResourceFieldId = 205520904;
constexpr int64_t LastResourceFieldId = 205521140;

/// The UID of an entry whose element has none.
constexpr int64_t NoUID = std::numeric_limits<int64_t>::min();

/// How many bytes at the head of a document must declare the namespace.
constexpr qsizetype HeadLength = 1000;

/// A text of the reader's messages and refusals.
QString parserText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

PLError externalTasksError()
{
    return PLError::damagedFile(parserText("PLParserExternalTasksError"));
}

/// The head of the data as text: UTF-8, else UTF-16 with a byte-order mark, else ASCII; null when none fits.
QString decodedHead(const QByteArray& data)
{
    const QByteArray head = data.left(HeadLength);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(head);
    // A multi-byte character cut at the end of the head is no decoding failure.
    if (!utf8.hasError())
        return text;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless);
        text = utf16.decode(head);
        if (!utf16.hasError())
            return text;
    }
    if (std::all_of(head.begin(), head.end(), [](char c) { return uchar(c) < 128; }))
        return QString::fromLatin1(head);
    return QString();
}

bool declaresNamespace(const QByteArray& data)
{
    const QString head = decodedHead(data).toLower();
    return head.contains(QStringLiteral("xmlns=\"") + PLMSPDINamespace.toLower() + QLatin1Char('"'));
}

template <qsizetype N> bool is(const QString& name, const char (&element)[N])
{
    return isXMLElement(name, element);
}

} // namespace

PLMSPDIReader::PLMSPDIReader(PLProject* project)
    : m_project(project)
{
    m_project->setNewTaskMode(PLTaskMode::Automatic);
    m_context.fillFromProject(*m_project);
}

PLMSPDIReader::~PLMSPDIReader()
{
    // The handlers read into this reader's members.
    releaseHandlers();
}

bool PLMSPDIReader::parseData(const QByteArray& data, bool import, PLError* error)
{
    m_import = import;
    m_calendarUID = 0;
    PLXMLEventParser parser(data);
    parser.setDelegate(this);
    parser.setShouldProcessNamespaces(true);
    parser.setShouldResolveExternalEntities(false);

    PLProject& project = *m_project;
    bool parsed = false;
    {
        // The project's switches and batch flags come back however the parse ends.
        PLQuietScope quiet(project);
        // An opened document's own title and author, or none: not the ones a new project takes (its title, the
        // user's name).
        if (!import) {
            project.setTitle(QString());
            project.setAuthor(QString());
        }
        {
            QScopedValueRollback parserInUse(m_parser, &parser);
            PLScopedSetting inFileLoad(project, &PLProject::inFileLoad, &PLProject::setInFileLoad, true);
            PLMultipleEntriesScope batch(project, PLMultipleEntries::All);
            parsed = parser.parse();
        }
        releaseHandlers();
        // The resources took their assignments as they came.
        for (const auto& resource : project.resources())
            resource->sortAssignments();
    }
    // The counters hand out UIDs above every one read, so that new entries never repeat one.
    project.setLastCalendarUID(std::max(project.lastCalendarUID(), m_nextCalendarUID));
    project.setLastTaskUID(std::max(project.lastTaskUID(), m_nextTaskUID));
    project.setLastResourceUID(std::max(project.lastResourceUID(), m_nextResourceUID));
    project.setLastAssignmentUID(std::max(project.lastAssignmentUID(), m_nextAssignmentUID));

    if (!parsed || m_hadExternals || m_outlineTooDeep) {
        setError(error, failureError());
        return false;
    }
    try {
        afterParsing();
    } catch (const PLException& exception) {
        setError(error, PLError::damagedFile(exception.reason()));
        return false;
    }
    for (const QString& message : std::as_const(m_messages))
        qCInfo(plLog).noquote() << message;
    return true;
}

PLError PLMSPDIReader::failureError() const
{
    if (m_hadExternals)
        return externalTasksError();
    if (m_outlineTooDeep)
        return outlineTooDeepError();
    const PLError& parseError = lastError();
    const QString message = parseError.userInfo().value(PLXMLParserErrorMessageKey).toString();
    if (message.isEmpty())
        return parseError.isNull() ? PLError::damagedFile() : parseError;
    QString reason = message.trimmed();
    const QVariant line = parseError.userInfo().value(PLXMLParserErrorLineNumberKey);
    if (line.isValid())
        reason = parserText("PLParserErrorAtLine").arg(reason, QString::number(line.toLongLong()));
    return PLError::damagedFile(reason);
}

namespace {

/// The assignment's baseline of the number, when it has dates.
const PLBaseline* datedBaselineAt(const PLAssignment& assignment, qsizetype index)
{
    const QList<std::shared_ptr<PLBaseline>>& own = assignment.madeBaselines();
    return index < own.size() && own[index] && !own[index]->isEmpty() ? own[index].get() : nullptr;
}

/// The days of a resource's baseline: those of its assignments' baselines of the same number, added up as the
/// resource's own days are. The assignments' days were built as their records were read, before the
/// resource's baseline had the dates that give it days to take them.
void sumAssignmentBaselineDays(const PLResource& resource, qsizetype index, PLBaseline& baseline)
{
    PLTimephasedData* days = baseline.ownTimephasedData();
    days->setStart(baseline.start());
    days->setFinish(baseline.finish());
    try {
        days->initUsageDetailValues();
    } catch (const PLException&) {
        // A span no per-day array holds shows no days.
        days->clearUsageDetailValues();
        return;
    }
    for (const auto& assignment : resource.assignments()) {
        const PLBaseline* own = datedBaselineAt(*assignment, index);
        const PLTimephasedData* data = own ? own->timephasedData() : nullptr;
        if (!data || data->usageDetailValuesCount() == 0 || isNoDate(data->start()))
            continue;
        const std::vector<PLUsageDetailValue> values = data->usageDetailValues();
        days->addUsageDetailValues(values.data(), values.size(), startOfDay(data->start()), resource.type());
    }
}

/// A resource's Baseline element holds no dates; a baseline saved spanned the resource's assignments, whose
/// baselines of the same number keep their dates: the read baseline takes their span, and their days.
void giveResourceBaselinesTheSpanOfTheirAssignments(const PLProject& project)
{
    for (const auto& resource : project.resources()) {
        const QList<std::shared_ptr<PLBaseline>>& baselines = resource->madeBaselines();
        for (qsizetype index = 0; index < baselines.size(); ++index) {
            const std::shared_ptr<PLBaseline>& baseline = baselines[index];
            // A baseline of nothing (one saved for other resources' tasks only) stays without dates, as the MPP
            // files give it.
            if (!baseline || baseline->start() != PLNoDate || baseline->finish() != PLNoDate
                || (baseline->baselineWork() == 0.0 && baseline->cost() == 0.0))
                continue;
            PLDateTime start = PLNoDate;
            PLDateTime finish = PLNoDate;
            for (const auto& assignment : resource->assignments()) {
                if (const PLBaseline* own = datedBaselineAt(*assignment, index)) {
                    start = start == PLNoDate ? own->start() : std::min(start, own->start());
                    finish = finish == PLNoDate ? own->finish() : std::max(finish, own->finish());
                }
            }
            if (start == PLNoDate)
                continue;
            baseline->setStart(start);
            baseline->setFinish(finish);
            sumAssignmentBaselineDays(*resource, index, *baseline);
        }
    }
}

} // namespace

void PLMSPDIReader::afterParsing()
{
    PLProject& project = *m_project;
    giveResourceBaselinesTheSpanOfTheirAssignments(project);
    // From the options, dates and calendars just read, as opening a native file does.
    project.calculateDefaultTaskStartDate();
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    for (const auto& task : project.tasks()) {
        task->rebuildCalcCalendar();
        for (const auto& assignment : task->assignments())
            assignment->takeTaskCalendarAfterXMLRead(
                m_context.doneRecordsOfNonWorkAssignments.contains(assignment.get())
                    ? &*m_context.doneRecordsOfNonWorkAssignments.constFind(assignment.get())
                    : nullptr);
        task->calculateAllValuesAfterLoad();
        // A started task keeps its real late start through the calculation, and a native file gives it the
        // late start it was saved with, its start; the document holds none, so it is that start here too.
        if (task->actualStart() != PLNoDate)
            task->setRealLateStart(task->start());
    }
    // Microsoft Project keeps dates from 1984 to 2149; a document with a task or assignment outside them,
    // read or carried there by its duration, is damaged, as an MPP file holding one is.
    project.enterTasks(project.tasks(), PLProject::TaskEntry::Read, &PLMppReader::refuseProjectDatesOutOfRange);
}

// Element starts

void PLMSPDIReader::didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&)
{
    m_currentStringValue.clear();
    PLProject& project = *m_project;
    if (is(name, "WBSMasks")) {
        if (project.wbsMask())
            project.wbsMask()->setItems({});
        m_inWBSMask = true;
    } else if (is(name, "WBSMask") && m_inWBSMask) {
        m_currentWbsMaskItem = std::make_shared<PLWBSMaskItem>(project.wbsMask().get());
        m_inWBSMaskItem = true;
        m_hadSeparator = false;
    } else if (is(name, "OutlineCodes")) {
        reader.push(mspdiOutlineCodesHandler(project));
    } else if (is(name, "ExtendedAttribute")) {
        m_currentCustomFieldDef.emplace();
    } else if (is(name, "Calendars")) {
        m_hadCalendars = true;
        project.setCalendars({});
    } else if (is(name, "Calendar")) {
        m_currentCalendar = PLCalendar::baseCalendarWithProject(&project, QStringLiteral("Calendar"));
        reader.push(PLCalendar::xmlElementHandler(m_currentCalendar));
    } else if (is(name, "Tasks")) {
        project.removeAllRowsAndLinks();
    } else if (is(name, "Task")) {
        m_currentTask = PLTask::taskWithProject(&project);
        m_currentTask->setUid(NoUID);
        reader.push(PLTask::xmlElementHandler(m_currentTask, &m_context));
    } else if (is(name, "Resources")) {
        project.removeAllResources();
    } else if (is(name, "Resource")) {
        m_currentResource = std::make_shared<PLResource>(&project);
        m_currentResource->setUid(NoUID);
        reader.push(PLResource::xmlElementHandler(m_currentResource, &m_context));
    } else if (is(name, "Assignments")) {
        project.removeAllAssignments();
    } else if (is(name, "Assignment")) {
        m_currentAssignment = PLAssignment::assignmentWithProject(&project, nullptr, nullptr);
        reader.push(PLAssignment::xmlElementHandler(m_currentAssignment, &m_context));
    }
}

void PLMSPDIReader::foundCharacters(const QString& string)
{
    if (m_currentStringValue.isNull())
        m_currentStringValue.reserve(20);
    m_currentStringValue += string;
}

// Element ends

void PLMSPDIReader::didEndElement(PLXMLDocumentReader&, const QString& name)
{
    if (is(name, "Project") || is(name, "ExtendedAttributes")) {
        // nothing to finish
    } else if (is(name, "WBSMasks")) {
        m_inWBSMask = false;
    } else if (is(name, "WBSMask") && m_inWBSMask) {
        if (m_currentWbsMaskItem) {
            if (!m_hadSeparator)
                m_currentWbsMaskItem->setSeparator(0);
            auto items = m_project->wbsMask()->items();
            items.append(m_currentWbsMaskItem);
            m_project->wbsMask()->setItems(items);
        }
        m_currentWbsMaskItem.reset();
        m_inWBSMaskItem = false;
        m_hadSeparator = false;
    } else if (is(name, "ExtendedAttribute")) {
        extendedAttributeDidEnd();
    } else if (is(name, "Calendar")) {
        calendarDidEnd();
    } else if (is(name, "Calendars")) {
        calendarsDidEnd();
    } else if (is(name, "Task")) {
        taskDidEnd();
    } else if (is(name, "Tasks")) {
        tasksDidEnd();
    } else if (is(name, "Resource")) {
        resourceDidEnd();
    } else if (is(name, "Assignment")) {
        assignmentDidEnd();
    } else {
        readLeaf(name, m_currentStringValue);
    }
    m_currentStringValue = QString();
}

void PLMSPDIReader::readLeaf(const QString& name, const QString& text)
{
    // Numbers and flags read without the blanks around them; a text's blanks are its own.
    const QString value = text.trimmed();
    if (m_inWBSMask) {
        PLWBSMask& mask = *m_project->wbsMask();
        if (is(name, "Prefix"))
            mask.setPrefix(text);
        else if (is(name, "VerifyUniqueCodes"))
            mask.setVerifyUniqueCodes(value != QLatin1String("0"));
        else if (is(name, "GenerateCodes"))
            mask.setGenerateCodes(value != QLatin1String("0"));
        if (m_inWBSMaskItem && m_currentWbsMaskItem) {
            const auto number = [&value] { return int32_t(std::clamp<int64_t>(mspdiInteger(value), 0, 255)); };
            if (is(name, "Level")) {
                m_currentWbsMaskItem->setLevel(number());
            } else if (is(name, "Type")) {
                m_currentWbsMaskItem->setType(number());
            } else if (is(name, "Length")) {
                m_currentWbsMaskItem->setLength(number());
            } else if (is(name, "Separator")) {
                m_hadSeparator = true;
                static const QStringList separators
                    = { QStringLiteral("."), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("/") };
                const qsizetype index = separators.indexOf(value);
                m_currentWbsMaskItem->setSeparator(value.isEmpty() ? 0 : index >= 0 ? int32_t(index) + 1 : 1);
            }
        }
        return;
    }
    if (m_currentCustomFieldDef) {
        if (is(name, "FieldID"))
            m_currentCustomFieldDef->fieldId = value;
        else if (is(name, "SecondaryPID"))
            m_currentCustomFieldDef->secondaryFieldId = value;
        else if (is(name, "FieldName"))
            m_currentCustomFieldDef->fieldName = text;
        else if (is(name, "Alias"))
            m_currentCustomFieldDef->alias = text;
        return;
    }
    readProjectField(name, text);
}

void PLMSPDIReader::readProjectField(const QString& name, const QString& text)
{
    PLProject& project = *m_project;
    const QString value = text.trimmed();
    const auto flag = [&value] { return value == QLatin1String("1"); };
    if (is(name, "Name")) {
        project.setName(text);
    } else if (is(name, "Title")) {
        project.setTitle(text);
    } else if (is(name, "Subject")) {
        project.setSubject(text);
    } else if (is(name, "Company")) {
        project.setCompany(text);
    } else if (is(name, "Manager")) {
        project.setManager(text);
    } else if (is(name, "Author")) {
        project.setAuthor(text);
    } else if (is(name, "CreationDate")) {
        project.setCreationDate(mspdiDate(value));
    } else if (is(name, "Revision")) {
        project.setRevision(mspdiInteger(value));
    } else if (is(name, "LastSaved")) {
        if (value != QLatin1String("0000-00-0/T05:52:00"))
            project.setLastSave(mspdiDate(value));
    } else if (is(name, "ScheduleFromStart")) {
        project.setScheduleFromStart(value != QLatin1String("0"));
    } else if (is(name, "StartDate")) {
        project.setStartDate(mspdiDate(value));
    } else if (is(name, "FinishDate")) {
        project.setFinishDate(mspdiDate(value));
    } else if (is(name, "StatusDate")) {
        project.setStatusDate(mspdiDate(value));
    } else if (is(name, "FYStartDate")) {
        project.setFiscalYearStartMonth(std::clamp<int64_t>(mspdiInteger(value), 1, 12));
    } else if (is(name, "CriticalSlackLimit")) {
        project.setCriticalSlackLimit(std::clamp<int64_t>(mspdiInteger(value), INT32_MIN, INT32_MAX));
    } else if (is(name, "CurrencySymbol")) {
        project.setCurrencySymbol(text);
    } else if (is(name, "CalendarUID")) {
        m_calendarUID = uint64_t(std::max<int64_t>(mspdiInteger(value), 0));
    } else if (is(name, "MinutesPerDay")) {
        // A day or week without minutes would make every duration infinite.
        project.setMinutesPerDay(std::clamp<int64_t>(mspdiInteger(value), 1, 1440));
        m_context.minutesPerDay = double(project.minutesPerDay());
    } else if (is(name, "MinutesPerWeek")) {
        project.setMinutesPerWeek(std::clamp<int64_t>(mspdiInteger(value), 1, 10080));
        m_context.minutesPerWeek = double(project.minutesPerWeek());
    } else if (is(name, "DaysPerMonth")) {
        project.setDaysPerMonth(std::clamp<int64_t>(mspdiInteger(value), 1, 31));
        m_context.daysPerMonth = double(project.daysPerMonth());
    } else if (is(name, "DefaultTaskType")) {
        if (const auto type = enumFromStored<PLTaskType>(mspdiInteger(value)))
            project.setNewTaskType(*type);
    } else if (is(name, "DefaultFixedCostAccrual")) {
        project.setDefaultFixedCostAccrual(accrualFromMSPDI(mspdiInteger(value), project.defaultFixedCostAccrual()));
    } else if (is(name, "DefaultStandardRate")) {
        project.setDefaultStandardRate(mspdiDecimal(value) / 60);
    } else if (is(name, "DefaultOvertimeRate")) {
        project.setDefaultOvertimeRate(mspdiDecimal(value) / 60);
    } else if (is(name, "DurationFormat")) {
        // A number that names no duration format keeps the project's days.
        if (const auto format = durationFormatFromStored(mspdiInteger(value)))
            project.setDurationFormat(*format);
    } else if (is(name, "WorkFormat")) {
        project.setWorkFormat(int32_t(std::clamp<int64_t>(mspdiInteger(value), 0, 255)));
    } else if (is(name, "NewTasksEffortDriven")) {
        project.setNewTaskEffortDriven(flag());
    } else if (is(name, "NewTasksEstimated")) {
        project.setNewTasksEstimated(flag());
    } else if (is(name, "SplitsInProgressTasks")) {
        project.setSplitInProgressTasks(flag());
    } else if (is(name, "WeekStartDay")) {
        project.setWeekStartDay(int32_t(std::clamp<int64_t>(mspdiInteger(value), 0, 6)));
    } else if (is(name, "NewTaskStartDate")) {
        project.setNewTasksStartDate(int32_t(std::clamp<int64_t>(mspdiInteger(value), 0, 1)));
    } else if (is(name, "NewTasksAreManual")) {
        project.setNewTaskMode(mspdiInteger(value) == 1 ? PLTaskMode::Manual : PLTaskMode::Automatic);
    }
}

void PLMSPDIReader::extendedAttributeDidEnd()
{
    if (m_currentCustomFieldDef) {
        const int64_t fieldId = mspdiInteger(m_currentCustomFieldDef->fieldId);
        std::shared_ptr<PLColumnDescription> column;
        if (fieldId >= FirstTaskFieldId && fieldId <= LastTaskFieldId)
            column = m_context.taskColumnsByFieldId.value(uint64_t(fieldId));
        else if (fieldId >= FirstResourceFieldId && fieldId <= LastResourceFieldId)
            column = m_context.resourceColumnsByFieldId.value(uint64_t(fieldId));
        if (column && !m_currentCustomFieldDef->alias.isEmpty())
            column->setTitle(m_currentCustomFieldDef->alias);
    }
    m_currentCustomFieldDef.reset();
}

// Calendars

void PLMSPDIReader::calendarDidEnd()
{
    const std::shared_ptr<PLCalendar> calendar = std::move(m_currentCalendar);
    if (!calendar)
        return;
    PLProject& project = *m_project;
    const int64_t uid = calendar->UID();
    m_nextCalendarUID = std::max(m_nextCalendarUID, uint64_t(std::max<int64_t>(uid, 0)) + 1);
    if (calendar->name().isEmpty())
        calendar->setNameWithoutCheck(
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLBaseCalendarTitle")).arg(uid));
    if (calendar->isBaseCalendar() && project.calendarWithName(calendar->name()))
        calendar->setNameWithoutCheck(QStringLiteral("%1 %2").arg(calendar->name()).arg(uid));
    if (calendar->isBaseCalendar()) {
        if (project.calendarWithUID(uid)) {
            m_messages.append(parserText("PLParserCalendarRepeatsUID").arg(uid));
            return;
        }
        calendar->updateSummaries();
        auto calendars = project.calendars();
        calendars.append(calendar);
        project.setCalendars(calendars);
    } else {
        m_context.resourceCalendars.insert(uid, calendar);
    }
}

void PLMSPDIReader::calendarsDidEnd()
{
    PLProject& project = *m_project;
    for (const auto& calendar : std::as_const(m_context.resourceCalendars)) {
        if (auto base = project.calendarWithUID(calendar->baseCalUID()))
            calendar->setBaseCalendar(base);
    }
    const auto calendar = project.calendarWithUID(int64_t(m_calendarUID));
    if (calendar && project.indexOfCalendarObject(calendar.get()) != PLNotFound) {
        project.setProjectCalendar(calendar);
        return;
    }
    if (project.calendars().isEmpty()) {
        QList<std::shared_ptr<PLCalendar>> standard;
        PLCalendar::createStandardCalendarsForProject(&project, standard);
        project.setCalendars(standard);
    }
    project.setProjectCalendar(project.calendars().value(0));
}

// Tasks

void PLMSPDIReader::taskDidEnd()
{
    const std::shared_ptr<PLTask> task = std::move(m_currentTask);
    if (!task)
        return;
    if (task->isSubProject() || task->isExternal()) {
        m_hadExternals = true;
        setLastError(externalTasksError());
        if (m_parser)
            m_parser->abortParsing();
    }
    if (task->uid() == NoUID) {
        m_messages.append(parserText("PLParserTaskWithoutUID").arg(task->name()));
        task->setUid(-1);
        task->timephasedData()->removeAllItems();
        m_loadedTaskSet.insert(task.get());
        m_loadedTasks.append(task);
        return;
    }
    if (task->uid() > 0) {
        task->timephasedData()->removeAllItems();
        // A task without work has no records of where its done part lies: the file's complete-through date
        // says it, and the values after the load keep it.
        if (!(task->work() > 0) && task->timephasedData()->keepDoneTimeThroughXMLDate(task->completeThrough()))
            task->setHadMppTimephasedWork(true);
        if (m_loadedTaskUIDs.contains(task->uid())) {
            // Links and assignments find tasks by UID: a repeated one would make them ambiguous.
            m_messages.append(parserText("PLParserTaskRepeatsUID").arg(task->name(), QString::number(task->uid())));
            task->setUid(-1);
        } else
            m_loadedTaskUIDs.insert(task->uid(), task.get());
        m_loadedTaskSet.insert(task.get());
        m_loadedTasks.append(task);
        return;
    }
    // The project summary task of the document: only its baselines are taken.
    if (const auto projectTask = m_project->projectTask()) {
        for (int64_t index = 0; index <= 10; ++index) {
            const PLBaseline* baseline = task->madeBaselineAtIndex(index);
            if (baseline && !baseline->isEmpty())
                projectTask->baselineAtIndex(index)->updateValues(*baseline);
        }
    }
    for (const auto& link : task->predecessorLinks())
        m_project->removeLink(link, false, false);
}

void PLMSPDIReader::tasksDidEnd()
{
    if (m_loadedTasks.isEmpty())
        return;
    std::stable_sort(m_loadedTasks.begin(), m_loadedTasks.end(),
        [](const auto& a, const auto& b) { return a->compareTaskId(*b) < 0; });
    uint64_t largest = 0;
    for (const auto& task : std::as_const(m_loadedTasks))
        largest = std::max(largest, uint64_t(std::max<int64_t>(task->uid(), 0)));
    for (const auto& task : std::as_const(m_loadedTasks)) {
        if (task->uid() < 0)
            task->setUid(int64_t(++largest));
        if (!addLoadedTask(task))
            break;
    }
    m_nextTaskUID = largest + 1;
    // A summary mark without children is dropped after parsing by the values after the load, which keep
    // the task's own dates (a summary's reset would put it back at the project start).
    linkUpTasks();
    m_loadedTasks.clear();
    m_loadedTaskSet.clear();
    m_outlineNumbers.clear();
    m_lastTaskAtLevel.clear();
}

bool PLMSPDIReader::addLoadedTask(const std::shared_ptr<PLTask>& task)
{
    PLProject& project = *m_project;
    const std::shared_ptr<PLTask> projectTask = project.projectTask();
    PLTask* parent = nullptr;
    const QString outlineNumber = task->outlineNumber();
    if (!outlineNumber.isEmpty()) {
        const qsizetype dot = outlineNumber.lastIndexOf(u'.');
        if (outlineNumber.size() > 1 && dot > 0)
            parent = m_outlineNumbers.value(outlineNumber.left(dot));
        m_outlineNumbers.insert(outlineNumber, task.get());
    } else if (task->outlineLevel() > 0) {
        // The nearest task above of a smaller level; a blank row holds no subtasks.
        for (int64_t level = task->outlineLevel() - 1; level > 0 && !parent; --level)
            parent = m_lastTaskAtLevel.value(level);
    } else if (project.numberOfTasks() > 1) {
        PLTask* previous = project.tasks().last().get();
        if (previous->summary())
            parent = previous;
        else if (previous->isNull() || task->outlineLevel() == previous->outlineLevel())
            parent = previous->summaryTask();
        else if (task->outlineLevel() > previous->outlineLevel())
            parent = previous;
        else
            parent = project.lastSummaryWithOutlineLevel(task->outlineLevel() - 1).get();
    }
    if (!task->isNull() && task->outlineLevel() > 0) {
        m_lastTaskAtLevel.removeIf([&task](const auto& entry) { return entry.key() >= task->outlineLevel(); });
        m_lastTaskAtLevel.insert(task->outlineLevel(), task.get());
    }
    if (!parent)
        parent = projectTask.get();
    // A document nested deeper than a project may be is refused whole.
    if (parent && !outlineLevelFits(parent->outlineLevel() + 1)) {
        m_outlineTooDeep = true;
        if (m_parser)
            m_parser->abortParsing();
        return false;
    }
    project.appendTask(task);
    // The document's outline number stays the key of its children (in m_outlineNumbers); the placement gives
    // the task the number of its place.
    if (parent)
        parent->addChildTask(task);
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    return true;
}

void PLMSPDIReader::linkUpTasks()
{
    PLProject& project = *m_project;
    for (const auto& link : QList(project.links())) {
        PLTask* successor = link->successor();
        if (!successor || !m_loadedTaskSet.contains(successor)) {
            project.removeLink(link, false, false);
            continue;
        }
        if (uint64_t(link->predecessorId()) == uint64_t(successor->uid())) {
            m_messages.append(parserText("PLParserLinkToItself").arg(successor->uid()));
            project.removeLink(link, false, false);
            continue;
        }
        link->assignPredecessor();
        if (!link->predecessor())
            m_messages.append(parserText("PLParserLinkToUnknownTask")
                                  .arg(QString::number(successor->uid()), QString::number(link->predecessorId())));
    }
}

// Resources and assignments

void PLMSPDIReader::resourceDidEnd()
{
    const std::shared_ptr<PLResource> resource = std::move(m_currentResource);
    if (!resource)
        return;
    if (resource->uid() == NoUID) {
        m_messages.append(parserText("PLParserResourceWithoutUID").arg(resource->name()));
        return;
    }
    if (resource->uid() < 0)
        return;
    if (m_project->resourceWithUID(resource->uid())) {
        m_messages.append(
            parserText("PLParserResourceRepeatsUID").arg(resource->name(), QString::number(resource->uid() + 1)));
        return;
    }
    m_nextResourceUID = std::max(m_nextResourceUID, uint64_t(resource->uid()) + 1);
    m_project->addResource(resource);
}

void PLMSPDIReader::assignmentDidEnd()
{
    const std::shared_ptr<PLAssignment> assignment = std::move(m_currentAssignment);
    if (!assignment || assignment->uid() < 0 || !assignment->task() || !assignment->resource())
        return;
    if (assignment->task()->hasAssignmentWithResource(assignment->resource()))
        return;
    // Assignments are found by UID later on: a repeated one takes a new UID.
    if (m_project->assignmentWithUID(assignment->uid()))
        assignment->setUid(int64_t(std::max<uint64_t>(m_nextAssignmentUID, m_project->lastAssignmentUID())));
    m_nextAssignmentUID = std::max(m_nextAssignmentUID, uint64_t(assignment->uid()) + 1);
    m_project->addAssignment(assignment);
}

// Loading

bool loadXMLFile(PLProject& project, const QByteArray& data, PLError* error)
{
    project.setLastCalendarUID(0);
    project.setLastTaskUID(0);
    project.setLastResourceUID(0);
    project.setLastAssignmentUID(0);
    if (!declaresNamespace(data)) {
        setError(error, PLError::damagedFile());
        return false;
    }
    PLMSPDIReader parser(&project);
    try {
        return parser.parseData(data, false, error);
    } catch (const std::bad_alloc&) {
        PLLog("Project XML refused: out of memory");
    } catch (const std::exception& exception) {
        // A mistake of ours (or an exception a reader names) refuses the file; the log says what it was.
        qCWarning(plLog, "Error while reading a Project XML file: %s", exception.what());
    }
    setError(error, PLError::damagedFile());
    return false;
}
