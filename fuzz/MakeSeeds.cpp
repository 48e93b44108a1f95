// Writes the seed corpora of the fuzz targets with the program's own writers, so that the fuzzers start
// from inputs the readers really meet:
//
//   plenko_fuzz_seeds FOLDER      writes FOLDER/<target>/<name> for every target
//
// Formats that the program reads but does not write (RTF, the plain MPP record layout) are made here from
// small hand-written pieces.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "MppSeeds.h"
#include "document/PLKeyedArchiver.h"
#include "exchange/PLProjectICalendar.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "foundation/PLDataExtensions.h"
#include "foundation/PLStringExtensions.h"
#include "foundation/PLXMLElementWriter.h"
#include "foundation/PLXMLValues.h"
#include "model/TimephasedTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/entries/PLFileLink.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimePhasedBaselineCostDataItem.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLNull.h"
#include "platform/PLUserDefaults.h"
#include "support/OlderNativeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Writes each seed to a folder named after its target and counts the files. A failure ends the
// program at once, so the writers below need no error handling and the final count covers only
// complete files.
class SeedFolder
{
public:
    explicit SeedFolder(const QString& path)
        : m_root(path)
    { }

    // The target folder is created on demand, and an existing file of the same name is
    // overwritten. Two seeds of one target therefore need different names, or the later one
    // replaces the earlier while both are counted.
    void write(const char* target, const QString& name, const QByteArray& bytes)
    {
        const QString folder = m_root.filePath(QLatin1String(target));
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        // A short write counts as a failure too, so that no truncated seed is taken for a good
        // one.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
        ++m_count;
    }

    int count() const { return m_count; }

private:
    QDir m_root;
    int m_count = 0;
};

// Puts one byte in front of the text, which a target can take with FuzzInput::takeByte() to choose
// a parser before it reads the rest as UTF-8.
QByteArray withSelector(uint8_t selector, const QString& text)
{
    return QByteArray(1, char(selector)) + text.toUtf8();
}

// Calendars

PLDateTime day(int64_t year, int64_t month, int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(year, month, dayOfMonth);
}

// Builds a one-day definition whose finish equals its start; the recurrence comes from the type,
// the number of occurrences and what setUp adds. setUp runs after the common values, so it may
// override them, and before the calendar receives the exception, so the calendar is handed a
// complete definition.
void addException(PLCalendar& calendar, int32_t type, const char* name, PLDateTime start, int64_t occurrences,
    const std::function<void(PLCalendarException&)>& setUp)
{
    auto exception = PLCalendarException::createWithCalendar(&calendar);
    exception->setName(QString::fromUtf8(name));
    exception->setStart(start);
    exception->setFinish(start);
    exception->setExceptionType(type);
    exception->setOccurrences(occurrences);
    setUp(*exception);
    calendar.addException(exception);
}

// A calendar with an edited weekday, a work week and one definition of each recurrence type.
std::shared_ptr<PLCalendar> richCalendar(FuzzCalendarProject& project)
{
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("Works <North> & Co"));
    PLWorkingTimesSlots morning {};
    // A slot holds start and finish in minutes after midnight, then its length: 9:00 is 540, 15:00
    // is 900, and 900 - 540 = 360. The three numbers are not derived from each other here, so a
    // change of one must be carried to the others. The remaining slots stay zero.
    morning[0] = { 540, 900, 360 };
    calendar->weekDays()[2]->setWorkingTimes(morning);
    calendar->weekDays()[2]->setIsEdited(true);
    calendar->weekDays()[5]->setIsWorkingDay(true);
    calendar->weekDays()[5]->setIsEdited(true);
    calendar->updateSummaries();

    // The work week is created after the weekdays above were edited, so it starts from the edited
    // days. The range from 5 to 18 January 2026 runs from a Monday to a Sunday, two full weeks.
    auto week = PLCalendarWorkWeek::createWithCalendar(
        calendar.get(), calendar->weekDays(), day(2026, 1, 5), day(2026, 1, 18));
    week->setName(QStringLiteral("Winter"));
    week->weekDays()[4]->setIsWorkingDay(false);
    week->weekDays()[4]->setIsEdited(true);
    calendar->addWorkWeek(week);

    // With a step of two days from 3 March 2025, the three occurrences fall on 3, 5 and 7 March.
    addException(*calendar, 1, "Every other day", day(2025, 3, 3), 3, [](auto& e) { e.setDailyFrequency(2); });
    addException(*calendar, 2, "Christmas", day(2025, 12, 25), 2, [](auto& e) {
        e.setYearlyAbsoluteMonth(12);
        e.setYearlyAbsoluteDay(25);
    });
    // The start, 15 January, is not itself a matching day, so a reader has to search forward for
    // the first occurrence. The ordinal counts from zero: 3 with Thursday (4) and November gives
    // 27 November in 2025, the fourth Thursday.
    addException(*calendar, 3, "Thanksgiving", day(2025, 1, 15), 2, [](auto& e) {
        e.setYearlyRelativeOrdinal(3);
        e.setYearlyRelativeDay(4);
        e.setYearlyRelativeMonth(11);
    });
    // The start again lies before the first match: day 28 from 10 January gives 28 January, 28
    // February and 28 March. Day 28 exists in each month, so no occurrence is lost to a short one.
    addException(*calendar, 4, "Payday", day(2025, 1, 10), 3, [](auto& e) {
        e.setMonthlyAbsoluteDay(28);
        e.setMonthlyAbsoluteFrequency(1);
    });
    // Ordinal 4 means the last one and not strictly the fifth: May 2025 has five Fridays, the last
    // on the 30th, but June has only four, the last on the 27th.
    addException(*calendar, 5, "Last Friday", day(2025, 5, 1), 2, [](auto& e) {
        e.setMonthlyRelativeOrdinal(4);
        e.setMonthlyRelativeDay(5);
        e.setMonthlyRelativeFrequency(1);
    });
    // The start, 5 March 2025, is a Wednesday between the two flagged weekdays, so the first week
    // of the pattern is only partly covered by the definition.
    addException(*calendar, 6, "Mondays and Fridays", day(2025, 3, 5), 4, [](auto& e) {
        for (int64_t weekday = 0; weekday < 7; ++weekday)
            e.setWeeklyDayFlagged(weekday, weekday == 1 || weekday == 5);
        // The step counts weeks here, so flagged days in every second week are skipped.
        e.setWeeklyFrequency(2);
    });
    // The one definition that makes its days working instead of free, so it needs times of its
    // own: 6:00 to 10:00, 360 to 600, which is 240 minutes.
    PLWorkingTimesSlots early {};
    early[0] = { 360, 600, 240 };
    // The lambda captures the slots by reference, which is fine because addException() calls it
    // before returning and does not keep it. A daily step of 7 from 2 June gives 2 and 9 June.
    addException(*calendar, 7, "Inventory", day(2025, 6, 2), 2, [&](auto& e) {
        e.setDailyFrequency(7);
        e.setDayWorking(true);
        e.setWorkingTimes(early);
    });
    return calendar;
}

// A resource calendar on base with an own free weekday and a vacation.
std::shared_ptr<PLCalendar> derivedCalendar(const std::shared_ptr<PLCalendar>& base)
{
    auto derived = PLCalendar::createWithBaseCalendar(base, QStringLiteral("Anna"));
    derived->resourceWeekDays()[0]->setIsWorkingDay(false);
    derived->resourceWeekDays()[0]->setIsEdited(true);
    auto vacation = PLCalendarException::createWithCalendar(derived.get());
    vacation->setName(QStringLiteral("Vacation"));
    // Unlike the definitions made by addException(), this one spans several days: 4 to 8 August
    // 2025, Monday to Friday. The 5 occurrences match these five days and have to change with the
    // dates.
    vacation->setStart(day(2025, 8, 4));
    vacation->setFinish(day(2025, 8, 8));
    vacation->setOccurrences(5);
    derived->addResourceException(vacation, true);
    return derived;
}

// Fills the project's own list and returns a copy of it that shares the calendars. The order is
// part of the contract: the standard calendars first, then the rich one, then the derived one,
// because writeModelSeeds() names the files by position.
QList<std::shared_ptr<PLCalendar>> seedCalendars(FuzzCalendarProject& project)
{
    PLCalendar::createStandardCalendarsForProject(&project, project.calendars);
    project.calendars.append(richCalendar(project));
    // last() is evaluated before the append, so the base is the rich calendar just added.
    project.calendars.append(derivedCalendar(project.calendars.last()));
    return project.calendars;
}

// Timephased data

struct SeedOwner
{
    // Becomes the stem of the file names, so it has to be unique among the owners.
    const char* name;
    std::shared_ptr<TestTimephasedOwner> owner;
};

QList<SeedOwner> seedOwners()
{
    QList<SeedOwner> owners;
    owners.append({ "flat-assignment", TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400) });
    owners.last().owner->build();

    auto split = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1440);
    split->m_overtimeWork = 60;
    // build() first makes a distribution from the owner's values, and layOutPeriods() then
    // replaces it with the periods listed. The overtime is set beforehand so that build() already
    // sees it.
    layOutPeriods(split->build(), { { 480, 450, false, 30, 480, 30 }, { 480, 0, true }, { 960, 960 } });
    owners.append({ "actuals-overtime-split", split });

    auto task = TestTimephasedOwner::make(tpAt(1, 13), 1440, 0, PLTimephasedOwnerKind::Task);
    // Three periods of 480 minutes make up the duration of 1440, all of them with zero work, so a
    // reader that divides by the work meets its edge case here.
    layOutPeriods(task->build(), { { 480, 0 }, { 480, 0, true }, { 480, 0 } });
    owners.append({ "task-without-work", task });

    auto baseline = TestTimephasedOwner::make(tpAt(0, 8), 960, 960, PLTimephasedOwnerKind::Baseline);
    // A reference to the data the owner holds, so the costs set further down end up in the owner
    // that is returned.
    PLTimephasedData& baselineData = baseline->build();
    auto first = std::make_shared<PLTimePhasedBaselineCostDataItem>();
    first->setStart(tpAt(0, 8));
    first->setFinish(tpAt(0, 17));
    first->setDuration(480);
    first->setCost(100);
    first->setCummulativeCost(100);
    auto second = std::make_shared<PLTimePhasedBaselineCostDataItem>();
    second->setStart(tpAt(1, 8));
    second->setFinish(tpAt(1, 17));
    // The second item begins 480 minutes into the distribution, just where the duration of the
    // first ends. The offset counts working time, so the night between the two days is not part of
    // it.
    second->setOffset(480);
    second->setDuration(480);
    second->setCost(50);
    // Running total up to the end of this item: 100 + 50 = 150. It is stored, not computed, so it
    // must be kept in step with the two costs.
    second->setCummulativeCost(150);
    baselineData.setBaselineCostData({ first, second });
    owners.append({ "baseline-with-costs", baseline });

    auto cost
        = TestTimephasedOwner::make(tpAt(2, 8), 960, 960, PLTimephasedOwnerKind::Assignment, PLResourceType::Cost);
    // The cost is set before build() so that the distribution is made with it.
    cost->m_cost = 500;
    cost->build();
    owners.append({ "cost-resource", cost });

    auto material
        = TestTimephasedOwner::make(tpAt(0, 8), 1920, 40, PLTimephasedOwnerKind::Assignment, PLResourceType::Material);
    // The contour belongs to the data and not to the owner, so it can only be set once build() has
    // returned the data.
    material->build().setWorkContour(PLWorkContour::Bell);
    owners.append({ "material-bell", material });

    auto elapsed = TestTimephasedOwner::make(tpAt(4, 16), 2880, 2880);
    elapsed->m_elapsed = true;
    // The flag is set after make(), so the finish has to be worked out again before build() uses
    // it. From Friday 16:00, 2880 elapsed minutes are 48 hours and end on Sunday at 16:00, across
    // days without working time.
    elapsed->updateFinish();
    elapsed->build();
    owners.append({ "elapsed-over-weekend", elapsed });
    return owners;
}

// Expresses the owner as attributes with the start as day and hour from kTimephasedMonday. For day
// 1 at 13:00 the difference is 1440 + 780 = 2220 minutes: divided by 1440 it gives day 1, and the
// remainder 780 divided by 60 gives hour 13. Minutes within the hour are dropped, so starts have
// to lie on full hours, as those of seedOwners() do.
QString ownerAttributes(const TestTimephasedOwner& owner)
{
    return QStringLiteral(R"(kind="%1" resourceType="%2" day="%3" hour="%4" duration="%5" work="%6" cost="%7")"
                          R"( overtime="%8" elapsed="%9")")
        .arg(int(owner.m_kind))
        .arg(int(owner.m_resourceType))
        .arg((owner.m_start - kTimephasedMonday) / PLMinutesPerDay)
        .arg((owner.m_start - kTimephasedMonday) % PLMinutesPerDay / 60)
        .arg(owner.m_duration)
        .arg(owner.m_work)
        .arg(owner.m_cost)
        .arg(owner.m_overtimeWork)
        .arg(owner.m_elapsed ? 1 : 0);
}

// Wraps the owner's elements in an Assignment whose attributes carry the values a reader needs to
// rebuild the owner. The data must have been built. The number 7 is passed to both writers, so
// that the added cost record belongs with the others.
QString timephasedDocument(const TestTimephasedOwner& owner)
{
    const bool baseline = owner.m_kind == PLTimephasedOwnerKind::Baseline;
    QString elements = owner.data->xmlRepresentationWithIndentation(
        QStringLiteral("  "), 7, baseline ? PLTimephasedXMLKind::AssignmentBaseline : PLTimephasedXMLKind::OwnData);
    // Baseline costs have no writer of their own in the element; the element writer writes one record.
    if (baseline)
        PLTimephasedData::addXmlDataItemOfType(
            5, 7, tpAt(0, 8), tpAt(0, 17), 2, QStringLiteral("10000"), QStringLiteral("  "), elements);
    // The two-argument form of arg() replaces both places in one pass, so a percent sign in the
    // first text could not be mistaken for the second place.
    return QStringLiteral("<Assignment %1>\r\n%2</Assignment>\r\n").arg(ownerAttributes(owner), elements);
}

// Copies the value's bytes in the machine's own order. Fields are appended one by one, so no
// padding gets between them, and callers name the type explicitly because the width of each field
// is part of the layout.
template <class T> void append(QByteArray& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The plain layout of the MPP target (see targets/mpp_timephased.cpp).
QByteArray mppRecords(const TestTimephasedOwner& owner)
{
    // The result is a header of 35 bytes (4 + 1 + 1 + 4 + 3 * 8 + 1), then one record of 41 bytes
    // for each item (2 * 4 + 4 * 8 + 1). Baseline costs, where present, follow a marker byte.
    QByteArray bytes;
    // Minutes since the start of 1984, stored unsigned, so the owner's start must not lie before
    // that date.
    append<uint32_t>(bytes, uint32_t(owner.m_start - dateTimeFromYearMonthDay(1984, 1, 1)));
    append<uint8_t>(bytes, uint8_t(owner.m_kind));
    append<uint8_t>(bytes, uint8_t(owner.m_resourceType));
    append<uint32_t>(bytes, uint32_t(owner.m_duration));
    append<double>(bytes, owner.m_work);
    append<double>(bytes, owner.m_overtimeWork);
    append<double>(bytes, owner.m_cost);
    append<uint8_t>(bytes, owner.m_elapsed ? 1 : 0);
    for (const PLTimePhasedDataItem& item : owner.data->data()) {
        append<int32_t>(bytes, int32_t(item.offset()));
        append<int32_t>(bytes, int32_t(item.duration()));
        append<double>(bytes, item.cummulativeWork());
        append<double>(bytes, item.regularWork());
        // Actual work includes its overtime, while the layout keeps the two apart: 480 minutes
        // with 30 of overtime are stored as 450 and 30.
        append<double>(bytes, item.actualWork() - item.actualOvertimeWork());
        append<double>(bytes, item.actualOvertimeWork());
        append<uint8_t>(bytes, item.modified() ? 1 : 0);
    }
    // Without costs the marker is left out too, and the data ends after the last work record.
    if (owner.data->baselineCostData().isEmpty())
        return bytes;
    append<uint8_t>(bytes, 0xC0);
    for (const auto& item : owner.data->baselineCostData()) {
        append<int64_t>(bytes, item->start());
        append<int64_t>(bytes, item->finish());
        append<int32_t>(bytes, int32_t(item->offset()));
        append<int32_t>(bytes, int32_t(item->duration()));
        append<double>(bytes, item->cummulativeCost());
        append<double>(bytes, item->cost());
        // Fills the place that the modified flag has in a work record, so a cost record is also 41
        // bytes long: 2 * 8 + 2 * 4 + 2 * 8 + 1.
        append<uint8_t>(bytes, 0);
    }
    return bytes;
}

// Each call uses an archiver of its own, so no object recorded for one seed can turn up in the
// next. finishEncoding() comes last because it yields the bytes of everything encoded before.
QByteArray archived(const QVariant& root)
{
    PLKeyedArchiver archiver;
    archiver.encodeRootObject(root);
    return archiver.finishEncoding();
}

// Targets

void writeModelSeeds(SeedFolder& seeds)
{
    // The calendars are created with this object's address, so it has to live until the last of
    // them is written.
    FuzzCalendarProject project;
    const QList<std::shared_ptr<PLCalendar>> calendars = seedCalendars(project);
    const QString projectDocument = QStringLiteral("<Project>\r\n  <Calendars>\r\n%1  </Calendars>\r\n</Project>\r\n");
    QString allCalendars;
    // Matched to seedCalendars() by position only. The loop runs over the calendars and not over
    // the names, so a further calendar needs a name here, or the index goes past the end of this
    // array.
    const char* names[] = { "standard", "24-hours", "night-shift", "rich", "derived" };
    for (qsizetype i = 0; i < calendars.size(); ++i) {
        const auto& calendar = calendars[i];
        const QString name = QStringLiteral("calendar-") + QLatin1String(names[i]);
        const QString element = calendar->xmlRepresentationWithIndentation(QStringLiteral("    "));
        seeds.write("calendar_xml", name + QStringLiteral(".xml"), projectDocument.arg(element).toUtf8());
        // The same calendar goes to two readers, once as an XML element and once as an archived
        // object.
        seeds.write("archive", name + QStringLiteral(".plist"), archived(codingVariant(calendar)));
        allCalendars += element;
    }
    seeds.write("calendar_xml", QStringLiteral("all-calendars.xml"), projectDocument.arg(allCalendars).toUtf8());
    seeds.write("xml_parser", QStringLiteral("calendars.xml"), projectDocument.arg(allCalendars).toUtf8());
    QVariantList calendarList;
    for (const auto& calendar : calendars)
        calendarList.append(codingVariant(calendar));
    // One list puts the derived calendar and its base into a single archive, where both are
    // elements of the root.
    seeds.write("archive", QStringLiteral("all-calendars.plist"), archived(calendarList));

    for (const SeedOwner& seed : seedOwners()) {
        const QString name = QLatin1String(seed.name);
        const QString document = timephasedDocument(*seed.owner);
        seeds.write("timephased_xml", name + QStringLiteral(".xml"), document.toUtf8());
        seeds.write("mpp_timephased", name + QStringLiteral(".bin"), mppRecords(*seed.owner));
        seeds.write("archive", name + QStringLiteral(".plist"), archived(codingVariant(seed.owner)));
        // The owner with actual work, overtime and a split also feeds the two targets that deal
        // with the bare format, XML and compression, whatever the content means.
        if (name == QLatin1String("actuals-overtime-split")) {
            seeds.write("xml_parser", QStringLiteral("timephased.xml"), document.toUtf8());
            seeds.write("zlib", QStringLiteral("archive.bin"), zlibCompressed(archived(codingVariant(seed.owner))));
        }
    }
}

// The entry parts that archives carry besides calendars and distributions, and the Baseline element.
void writeEntryPartSeeds(SeedFolder& seeds)
{
    PLProject project;
    project.setStartDate(tpAt(0, 8));
    auto task = PLTask::taskWithProject(&project, QStringLiteral("Design"), project.startDate(), 2400);
    project.appendTask(task);
    // The task is added twice on purpose: to the project's list and, as a child, to the project
    // task that is the root of the outline.
    project.projectTask()->addChildTask(task);
    // Has to come before baselineAtIndex(0), since it fills the slot that is read there. It
    // records the task as it stands now, so later changes of the task would not belong to the
    // baseline.
    task->saveBaseline(0);
    const std::shared_ptr<PLBaseline> baseline = task->baselineAtIndex(0);
    seeds.write("archive", QStringLiteral("task-baseline.plist"), archived(codingVariant(baseline)));

    // The element is put together by hand from the saved baseline. Its start, finish and duration
    // are the task's, while work and costs are literals, as the task has no assignment they could
    // come from.
    PLXMLElementWriter element(QStringLiteral("  "));
    element.open(QLatin1String("Baseline"));
    element.element(QLatin1String("Number"), 0);
    element.element(QLatin1String("Start"), xmlStringFromDateTime(baseline->start()));
    element.element(QLatin1String("Finish"), xmlStringFromDateTime(baseline->finish()));
    element.element(QLatin1String("Duration"), xmlDurationFromMinutes(baseline->duration()));
    element.element(QLatin1String("DurationFormat"), storedValue(baseline->durationFormat()));
    element.element(QLatin1String("Work"), xmlDurationFromFractionalMinutes(2400));
    element.element(QLatin1String("Cost"), 150000);
    element.element(QLatin1String("FixedCost"), 2500);
    element.close(QLatin1String("Baseline"));
    const QString taskElement = QStringLiteral("<Task>\r\n  <UID>1</UID>\r\n%1</Task>\r\n");
    seeds.write("baseline_xml", QStringLiteral("task-baseline.xml"), taskElement.arg(element.text()).toUtf8());

    auto section = std::make_shared<PLTaskSection>();
    section->setStart(tpAt(0, 8));
    section->setFinish(tpAt(1, 17));
    // Two working days of 480 minutes from 8:00 to 17:00. The progress values agree with each
    // other: 480 of the 960 minutes are done, which is the whole first day, so the section is
    // complete through 17:00 of that day.
    section->setDuration(960);
    section->setActualDuration(480);
    section->setCompleteThrough(tpAt(0, 17));
    auto link = std::make_shared<PLFileLink>();
    link->setFileName(QStringLiteral("spec.txt"));
    link->setData(QByteArray("attached notes"));
    auto state = std::make_shared<PLEntryStateInfoData>();
    state->setType(PLEntryStateInfoData::Warning);
    state->setInfoString(QStringLiteral("The task starts before its predecessor finishes."));
    auto recurrence = std::make_shared<PLRecurringTaskData>(&project);
    recurrence->setName(QStringLiteral("Weekly review"));
    recurrence->setRecurrenceType(PLRecurrenceType::Weekly);
    recurrence->setWeeklyMonday(true);
    recurrence->setWeeklyThursday(true);
    recurrence->setOccurrences(6);
    // Called after the rule is complete, because the occurrences are worked out from the weekdays
    // and the count set above.
    recurrence->calculateOccurrences(project);
    seeds.write("archive", QStringLiteral("entry-parts.plist"),
        archived(QVariantList {
            codingVariant(section), codingVariant(link), codingVariant(state), codingVariant(recurrence) }));
}

// A fresh object of every registered class, archived: each class's reader starts from what its writer
// writes, and a class registered later gets its seed without a change here.
void writeRegisteredClassSeeds(SeedFolder& seeds)
{
    QStringList names = PLArchiveClassRegistry::registeredClasses();
    // Sorting makes the order in which the seeds are written independent of the order of
    // registration.
    names.sort();
    for (const QString& name : names) {
        // The factory is looked up and called in one step. A class whose factory gives no object
        // is skipped and gets no seed.
        const PLCodingPtr object = PLArchiveClassRegistry::factory(name)();
        if (object)
            seeds.write("archive", QStringLiteral("class-%1.plist").arg(name), archived(codingVariant(object)));
    }
}

void writeArchiveValueSeeds(SeedFolder& seeds)
{
    // One value of each kind that an archive can be asked to hold at its top level here. The
    // integer does not fit into 32 bits, the text has a character outside the basic plane, which
    // takes two UTF-16 units, and the bytes are given with their length of 3, because the first
    // one is zero and would otherwise end them.
    const QVariantMap values = {
        { QStringLiteral("text"), QStringLiteral("Plan \u00e9t\u00e9 \U0001F600") },
        { QStringLiteral("integer"), QVariant::fromValue<qint64>(-5000000000LL) },
        { QStringLiteral("real"), 2.75 },
        { QStringLiteral("flag"), true },
        { QStringLiteral("data"), QByteArray("\x00\x01\xff", 3) },
        { QStringLiteral("date"), QDateTime(QDate(2025, 3, 3), QTime(8, 0), Qt::UTC) },
        { QStringLiteral("list"), QVariantList { 1, QStringLiteral("two"), QVariantList { 3.0 } } },
        { QStringLiteral("null"), PLNull::variant() },
    };
    seeds.write("archive", QStringLiteral("standard-values.plist"), archived(values));
    seeds.write("zlib", QStringLiteral("values.bin"), zlibCompressed(archived(values)));
}

// Has PLUserDefaults write real files in a temporary folder and copies their bytes into the
// corpus. The folder is deleted with its contents when the function returns, so nothing of it may
// be needed afterwards.
void writeUserDefaultsSeeds(SeedFolder& seeds)
{
    QTemporaryDir folder;
    const auto store = [&](const char* name, const QVariantMap& values) {
        const QString path = folder.filePath(QLatin1String(name));
        {
            // The inner block ends the store's life before the file is read, so the bytes read
            // below are those of a finished file.
            PLUserDefaults defaults(path);
            for (auto it = values.begin(); it != values.end(); ++it)
                defaults.setObject(it.value(), it.key());
            defaults.synchronize();
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        seeds.write("userdefaults", QLatin1String(name), file.readAll());
    };
    store("preferences.defaults",
        { { QStringLiteral("PLDefaultsTheme"), QStringLiteral("PLThemeDark") },
            { QStringLiteral("PLNavigationContainerWidth"), 250 },
            { QStringLiteral("PLShowSchedulingMessages"), true } });
    // Covers value types that the ordinary preferences above do not have. The integer exceeds 32
    // bits, and the string starts with a space and digits, which puts a conversion from text to a
    // number to the test.
    store("every-type.defaults",
        { { QStringLiteral("bool"), false }, { QStringLiteral("int"), QVariant::fromValue<qint64>(-5000000000LL) },
            { QStringLiteral("double"), 2.75 }, { QStringLiteral("string"), QStringLiteral(" 12abc") },
            { QStringLiteral("data"), QByteArray("\x00\x01\xff", 3) },
            { QStringLiteral("list"), QStringList { QStringLiteral("a"), QStringLiteral("b") } },
            { QStringLiteral("map"), QVariantMap { { QStringLiteral("nested"), 1.5 } } },
            { QStringLiteral("date"), QDateTime(QDate(2024, 3, 1), QTime(12, 30), Qt::UTC) } });
}

void writeTextSeeds(SeedFolder& seeds)
{
    seeds.write("zlib", QStringLiteral("empty.bin"), zlibCompressed(QByteArray()));
    // 15 bytes repeated 20 times, 300 in all: enough repetition for the compressor to refer back
    // to earlier text instead of storing it again.
    seeds.write("zlib", QStringLiteral("text.bin"), zlibCompressed(QByteArray("Task 1\tTask 2\r\n").repeated(20)));

    const char* rtf[] = {
        R"({\rtf1\ansi Plain note.})",
        R"({\rtf1\ansi\deff0{\fonttbl{\f0 Helvetica;}}{\colortbl;\red255\green0\blue0;}\f0\fs24 )"
        R"(Some {\b bold}, {\i italic}, {\ul underlined} and {\strike struck} text.\par Second\tab line.})",
        R"({\rtf1\ansi\uc1 Caf\'e9 \u8364? \u-3913? and {\*\generator Writer;}hidden {\pict\pngblip 89504e47}.})",
        R"({\rtf1{\stylesheet{\s1 Heading;}}\pard\s1\fs36 Title\par\pard\fs20 Body {\bin3 abc} end\line done})",
    };
    int index = 0;
    for (const char* text : rtf)
        seeds.write("rtf", QStringLiteral("note-%1.rtf").arg(++index), QByteArray(text));

    // Delimited text: byte 0 the delimiter (",", ";", tab, ...), byte 1 the qualifier (none, empty, '"', ...).
    const QStringList rows[] = {
        { QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Duration") },
        { QStringLiteral("1"), QStringLiteral("Design, \"phase\" one"), QStringLiteral("5d") },
        { QStringLiteral("2"), QStringLiteral("Build\nand test"), QString() },
    };
    // Each pair is used twice: as an index into the two arrays below when the text is written, and
    // as the first two bytes of the seed. The order of those arrays must therefore be the one by
    // which the target interprets the bytes.
    const struct
    {
        uint8_t delimiter;
        uint8_t qualifier;
    } styles[] = { { 0, 2 }, { 1, 0 }, { 2, 3 }, { 3, 1 } };
    const QString delimiters[]
        = { QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral("|") };
    const QString qualifiers[] = { QString(), QStringLiteral(""), QStringLiteral("\""), QStringLiteral("'") };
    for (const auto& style : styles) {
        QString text;
        for (const QStringList& row : rows) {
            QStringList fields;
            // The rows contain a comma, double quotes and a line feed, so depending on the style
            // the same field needs quoting or not.
            for (const QString& field : row)
                fields.append(
                    stringByQuotingAndEscaping(field, delimiters[style.delimiter], qualifiers[style.qualifier]));
            text += fields.join(delimiters[style.delimiter]) + QStringLiteral("\r\n");
        }
        QByteArray bytes;
        // The two parameters come before the text, one byte each, so that they can be taken off
        // before the rest is read as the table.
        bytes.append(char(style.delimiter)).append(char(style.qualifier)).append(text.toUtf8());
        seeds.write(
            "delimited_text", QStringLiteral("table-%1-%2.txt").arg(style.delimiter).arg(style.qualifier), bytes);
    }

    // Date parsers: byte 0 the parser.
    const PLDateTime when = dateTimeFromYearMonthDay(2025, 3, 3) + 8 * 60 + 30;
    seeds.write("date_parsers", QStringLiteral("exchange-date.txt"), withSelector(0, xmlStringFromDateTime(when)));
    // 2430 minutes are 40 hours and 30 minutes, more than a day, so the hours of the written
    // duration go beyond 24.
    seeds.write("date_parsers", QStringLiteral("exchange-duration.txt"), withSelector(1, xmlDurationFromMinutes(2430)));
    // 90.5 minutes are 1 hour, 30 minutes and 30 seconds; the half minute brings a seconds part
    // into the text.
    seeds.write(
        "date_parsers", QStringLiteral("exchange-work.txt"), withSelector(1, xmlDurationFromFractionalMinutes(90.5)));
    const QString formats[] = { QStringLiteral("%d.%M.%Y %H:%m"), QStringLiteral("%A, %B %e, %Y"),
        QStringLiteral("%x %X"), QStringLiteral("%1I:%m %p %j") };
    index = 0;
    // The format stands on the first line and the text made with it on the second, so parser and
    // writer work from the same format and the seed starts as a matching pair.
    for (const QString& format : formats)
        seeds.write("date_parsers", QStringLiteral("formatted-%1.txt").arg(++index),
            withSelector(2, format + u'\n' + stringFromDateTime(when, format)));
    // In these formats %m is the minute, as 08:30:00 shows, unlike strftime, where it is the
    // month.
    seeds.write("date_parsers", QStringLiteral("clock.txt"), withSelector(3, QStringLiteral("%H:%m:%S\n08:30:00")));
    seeds.write("date_parsers", QStringLiteral("clock-12h.txt"), withSelector(3, QStringLiteral("%1I:%m %p\n8:30 PM")));
    seeds.write("date_parsers", QStringLiteral("pattern.txt"),
        withSelector(4, QStringLiteral("EEEE, d. MMMM yyyy 'um' HH:mm")));

    // Scanner: options, eight scans, the word, the text.
    const struct
    {
        uint8_t options;
        const char* scans;
        const char* word;
        const char* text;
    } scans[] = {
        { 0, "\x01\x06\x04\x06\x04\x0b\x07\x0a", "d", "  12d 3.5e2 d rest" },
        { 2, "\x04\x04\x05\x00\x01\x02\x03\x0b", "EUR", "1.234,56 EUR -7 0x1F" },
        { 5, "\x06\x08\x09\x07\x04\x01\x0a\x0b", "Task", "TASK\t 99999999999999999999 end" },
    };
    index = 0;
    for (const auto& scan : scans) {
        QByteArray bytes;
        // The scans are appended with their length of 8, because one of the tables contains a zero
        // byte and would be cut off there. The word has no length of its own and ends at the line
        // feed, so it must not contain one.
        bytes.append(char(scan.options)).append(scan.scans, 8).append(scan.word).append('\n').append(scan.text);
        seeds.write("scanner", QStringLiteral("scans-%1.txt").arg(++index), bytes);
    }

    // vCards of resources, as our writer makes them, and one of another program.
    PLProject cardProject;
    auto person = PLResource::resourceWithProject(&cardProject);
    // Comma and semicolon separate values in a vCard, so this name makes the writer escape both.
    person->setName(QStringLiteral("Berg, Anna; Lead: Crane"));
    person->setEmailAddress(QStringLiteral("anna@example.org"));
    person->setStreet(QStringLiteral("Main 1"));
    person->setCity(QStringLiteral("Graz"));
    person->setZip(QStringLiteral("8010"));
    person->setCountry(QStringLiteral("Austria"));
    seeds.write("vcard", QStringLiteral("written.vcf"), person->vCardRepresentation().toUtf8());
    // The address is folded: the line break and the single space after it are taken out on
    // reading, which joins the two parts of the country to "Austria".
    seeds.write("vcard", QStringLiteral("contact.vcf"),
        QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\nORG:Crane Works;Hire\r\n"
                   "X-ABShowAs:COMPANY\r\nEMAIL;type=INTERNET:anna@example.org\r\nTEL;type=WORK:+43 316 1\r\n"
                   "ADR;type=WORK:;;Main 1;Graz;;8010;Aus\r\n tria\r\nEND:VCARD\r\n"));

    // Pasteboard payloads: copied cells of two rows, and one row of a single column.
    const QDateTime copiedDate(QDate(2025, 3, 3), QTime(8, 0), Qt::UTC);
    // Two rows of three values in one flat array: row 1, column 0 is index 1 * 3 + 0 = 3, the null
    // value. The size has to stay rows times columns of the loops below.
    const QVariant copiedValues[]
        = { QStringLiteral("Design"), QVariant::fromValue<qlonglong>(960), copiedDate, PLNull::variant(), 12.5, true };
    PLEntryPasteboardData::Payload payload;
    for (int row = 0; row < 2; ++row) {
        auto entry = std::make_shared<PLEntryPasteboardData>();
        // Row 0 becomes a task and row 1 a resource, so one payload mixes both types of entry.
        entry->setEntryType(row ? PLEntryType::Resource : PLEntryType::Task);
        for (int column = 0; column < 3; ++column) {
            auto value = std::make_shared<PLColumnPasteboardData>();
            value->setColumnIdentifier(QStringLiteral("PLTaskColumn%1").arg(column));
            value->setValue(copiedValues[row * 3 + column]);
            entry->columnData().append(value);
        }
        payload.append(entry);
    }
    seeds.write("pasteboard", QStringLiteral("two-rows.plist"), PLEntryPasteboardData::archivedPayload(payload));
    // The first payload is already archived as bytes, so the same objects can be cut down to one
    // row with one column for the second seed.
    payload.removeLast();
    payload.first()->columnData().resize(1);
    seeds.write("pasteboard", QStringLiteral("one-cell.plist"), PLEntryPasteboardData::archivedPayload(payload));

    // Gathers what calendars and distributions do not use: a comment, a namespace prefix, a CDATA
    // section, a processing instruction, single-quoted attributes, and character references in
    // decimal and hexadecimal, one of them beyond 16 bits.
    seeds.write("xml_parser", QStringLiteral("features.xml"),
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->\n<p:Root xmlns:p=\"urn:x\" a=\"1 &amp; 2\">"
            "<Text>caf\xc3\xa9 &lt;&#233;&#x1F600;&gt;</Text><![CDATA[<raw> & ]]><Empty/>"
            "<?pi data?><p:Item b='&quot;'/></p:Root>\n"));
}

// A native file and, for native_archive, the project archive inside it.
void writeNativeFileSeed(SeedFolder& seeds, const QString& name, const QByteArray& file)
{
    // The first two targets get the file as it is. The third gets only the decompressed archive,
    // so that changes to it are not stopped by the digest or the compression; it would be empty if
    // the header did not fit the file.
    seeds.write("native_document", name, file);
    seeds.write("native_file", name, file);
    seeds.write("native_archive", name + QStringLiteral(".plist"), archiveOfNativeFile(file));
}

} // namespace

// Saves an empty project and a small scheduled one, and derives the other containers and the XML
// exports from them. The plan is recalculated before it is first saved, because all later seeds of
// it start from that state.
void writeNativeDocumentSeeds(SeedFolder& seeds)
{
    PLProject empty;
    writeNativeFileSeed(seeds, QStringLiteral("empty.plp6"), empty.exportPLPFileAsTemplate(false));
    writeNativeFileSeed(seeds, QStringLiteral("empty.plt6"), empty.exportPLPFileAsTemplate(true));

    PLProject plan;
    plan.setTitle(QStringLiteral("Plan"));
    std::shared_ptr<PLTask> previous;
    for (int index = 0; index < 3; ++index) {
        auto task = PLTask::taskWithProject(
            &plan, QStringLiteral("Task %1").arg(index + 1), plan.startDate(), plan.minutesPerDay());
        task->setTaskMode(PLTaskMode::Automatic);
        plan.appendTask(task);
        plan.projectTask()->addChildTask(task);
        // The first task has no predecessor, so three tasks give two links, each from one task to
        // the next.
        if (previous)
            plan.addLink(
                PLLink::linkWithProject(&plan, previous.get(), task.get(), PLLinkType::FinishToStart), false, false);
        previous = task;
    }
    auto resource = PLResource::resourceWithProject(&plan);
    resource->setName(QStringLiteral("Crew"));
    plan.insertResourceAtIndex(resource, 0);
    // After the loop previous is the last task, which is the one that gets the resource. The
    // resource has been inserted into the project before the assignment refers to it.
    plan.addAssignment(PLAssignment::assignmentWithProject(&plan, previous.get(), resource.get(), 1.0));
    // Both flags are set before recalcProject(), so that it works on the tasks, links and
    // assignment just added. Saving before this point would store dates that do not follow the
    // links yet.
    plan.setNeedsRebuild(true);
    plan.setNeedsRecalc(true);
    plan.recalcProject();
    const QByteArray planFile = plan.exportPLPFileAsTemplate(false);
    writeNativeFileSeed(seeds, QStringLiteral("plan.plp6"), planFile);
    // The older containers around the same archive, for their own readers.
    seeds.write("native_older", QStringLiteral("plan.plp4"), olderNativeFile(planFile, OlderNativeLayout::Version4));
    seeds.write(
        "native_older", QStringLiteral("plan-a.plp3"), olderNativeFile(planFile, OlderNativeLayout::Version3a, true));
    seeds.write("native_older", QStringLiteral("plan-b.plp3"), olderNativeFile(planFile, OlderNativeLayout::Version3b));
    seeds.write("native_older", QStringLiteral("empty.plp4"),
        olderNativeFile(empty.exportPLPFileAsTemplate(false), OlderNativeLayout::Version4, true));
    // Both targets receive identical bytes.
    for (const char* target : { "mspdi", "mspdi_native" }) {
        seeds.write(target, QStringLiteral("plan.xml"), exportXMLFileWithOptions(plan));
        seeds.write(target, QStringLiteral("empty.xml"), exportXMLFileWithOptions(empty));
    }
}

// iCalendar: events with rules, zones, durations and a nested alarm; rule texts; holiday feeds.
void writeICalendarSeeds(SeedFolder& seeds)
{
    // The long summary is folded with two spaces: the first marks the continuation and is dropped,
    // the second belongs to the text, giving "that is folded". The backslash is doubled for C++
    // only; the file has one before the comma. The alarm sits inside an event, so its END line
    // must not close that event, and day 31 is missing from some months.
    const QByteArray events = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Seeds//EN\r\nBEGIN:VEVENT\r\n"
                              "UID:1\r\nSUMMARY:Team\\, weekly\r\nDTSTART;TZID=Europe/Berlin:20240108T090000\r\n"
                              "DTEND;TZID=Europe/Berlin:20240108T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=5\r\n"
                              "END:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:Offsite\r\nDTSTART;VALUE=DATE:20240105\r\n"
                              "DTEND;VALUE=DATE:20240106\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:Call\r\n"
                              "DTSTART:20240110T130000Z\r\nDURATION:PT1H30M\r\nBEGIN:VALARM\r\nTRIGGER:-PT15M\r\n"
                              "END:VALARM\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:Review with a long name that\r\n"
                              "  is folded\r\nDTSTART:20240112T080000\r\nDURATION:P2D\r\n"
                              "RRULE:FREQ=MONTHLY;BYMONTHDAY=31\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    seeds.write("icalendar", QStringLiteral("events.ics"), events);
    // This older form uses bare line feeds and has no line break after its last line, so the
    // reader has to accept both.
    seeds.write("icalendar", QStringLiteral("vcalendar.vcs"),
        "BEGIN:VCALENDAR\nVERSION:1.0\nBEGIN:VEVENT\nSUMMARY:Old\nDTSTART:20240102T100000\n"
        "DTEND:20240102T120000\nEND:VEVENT\nEND:VCALENDAR");
    PLProject project;
    for (int i = 0; i < 3; ++i) {
        // The names contain a semicolon and a comma, which iCalendar text has to escape. The tasks
        // start at 8:00 (480 minutes) on 3, 4 and 5 March and last 240, 480 and 720 minutes, so
        // the last is longer than one working day of 480 minutes.
        auto task = PLTask::taskWithProject(&project, QStringLiteral("Task %1; part, %2").arg(i).arg(i + 1),
            dateTimeFromYearMonthDay(2025, 3, 3 + i) + 480, 240 * (i + 1));
        task->setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
    }
    seeds.write("icalendar", QStringLiteral("exported.ics"), exportICalFileWithOptions(project, {}));

    // Ordinary rules stand beside borderline ones: an interval of 0, which makes no progress from
    // one occurrence to the next, a day that some months lack, a negative ordinal that counts from
    // the end of the month, and an end date together with a count.
    const char* rules[] = { "FREQ=WEEKLY;BYDAY=MO,WE,FR;INTERVAL=2", "FREQ=MONTHLY;BYMONTHDAY=31",
        "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", "FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO", "FREQ=MONTHLY;BYDAY=MO",
        "FREQ=DAILY;INTERVAL=0", "FREQ=HOURLY;UNTIL=20240630T235959Z;COUNT=3" };
    int index = 0;
    for (const char* rule : rules) {
        // Four parameter bytes come before the rule. They are joined to it at run time; in one
        // literal the F of FREQ, a hexadecimal digit, would be read as part of the last escape.
        seeds.write("ical_rules", QStringLiteral("rule-%1.txt").arg(index++),
            QByteArray("\x3e\x02\x0f\x09") + QByteArray(rule));
    }

    seeds.write("text_import", QStringLiteral("tasks.csv"),
        QByteArray("\x00\x00\x10") + "Name,Duration\r\n\"Design, phase 1\",2\r\n\"Build\nframe\",3\r\n\r\nTest,1\r\n");
    // Three parameter bytes come before the rows. The first row has times and a decimal comma; the
    // second has dates alone, and its finish lies a day before its start.
    seeds.write("text_import", QStringLiteral("dates.txt"),
        QByteArray("\x01\x01\x20") + "Design;03.03.2025 08:00;04.03.2025 17:00;12,5\nLate;05.03.2025;04.03.2025;1\n");
    seeds.write("text_import", QStringLiteral("resources.csv"),
        QByteArray("\x00\x00\x00") + "Ann,ann@example.org\n,bob@example.org\n");

    // Has an element name in capitals, an outline without any attribute and one with an additional
    // attribute, next to ordinary nesting.
    seeds.write("opml", QStringLiteral("outline.opml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<opml version=\"1.0\">\r\n  <head>\r\n    "
        "<title>Plan</title>\r\n"
        "    <expansionState>0</expansionState>\r\n  </head>\r\n  <body>\r\n    <outline text=\"Phase &amp; more\">\r\n"
        "      <OUTLINE text=\"Design\"/>\r\n      <outline text=\"Build\"><outline/></outline>\r\n    </outline>\r\n"
        "    <outline text=\"Release\" _note=\"n\"/>\r\n  </body>\r\n</opml>");

    // The end of an event is exclusive, so the first holiday covers 25 and 26 December, two days.
    // Its rule has no end, while the others stop by count and by date. The last uses times, from
    // 9:00 to midnight of 27 May 2024, which is the last Monday of that month, as its rule
    // demands.
    seeds.write("holiday_feed", QStringLiteral("holidays.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20201225\r\n"
        "DTEND;VALUE=DATE:20201227\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Christmas\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
        "DTSTART;VALUE=DATE:20240501\r\nDURATION:P1D\r\nRRULE:FREQ=YEARLY;COUNT=3\r\nSUMMARY:May Day\r\n"
        "END:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART:20240527T090000\r\nDTEND:20240528T000000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO;UNTIL=20270601\r\nSUMMARY:Memorial\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
}

// Returns 2 for a wrong call and 0 once every seed is written; a seed that cannot be written ends
// the program with 1 from within SeedFolder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Has to come before the writers: it registers the archive classes that
    // writeRegisteredClassSeeds() lists, and sets the time zone and locale under which dates and
    // numbers are written.
    initializeFuzzing();
    SeedFolder seeds(QString::fromLocal8Bit(argv[1]));
    writeModelSeeds(seeds);
    writeEntryPartSeeds(seeds);
    writeRegisteredClassSeeds(seeds);
    writeArchiveValueSeeds(seeds);
    writeUserDefaultsSeeds(seeds);
    writeTextSeeds(seeds);
    writeICalendarSeeds(seeds);
    writeNativeDocumentSeeds(seeds);
    // These seeds name their own target, so a single loop can serve several of them.
    for (const MppSeed& seed : mppSeeds())
        seeds.write(seed.target, seed.name, seed.bytes);
    std::printf("%d seeds written\n", seeds.count());
    return 0;
}
