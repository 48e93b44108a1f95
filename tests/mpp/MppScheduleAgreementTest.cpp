/*
 * Compares two readings of the same bytes. One is a fully loaded project whose computed values are
 * spoiled and calculated again; the other is a plain StoredSchedule, taken from the XML elements
 * or from the version reader's records. Tasks are matched by unique ID and compared field by
 * field, and each mismatch is looked up in the table of known differences. One Comparison gathers
 * the results of all files, and it is judged only after the last file, because only then is it
 * clear which table entries were used. A second test checks fixed dates for a project of manual
 * tasks.
 */
#include "MppTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLXMLValues.h"
#include "model/exchange/PLMSPDIValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLMPPParser.h"
#include "mpp/PLMpp8Reader.h"
#include "mpp/PLMppCalendarBlock.h"
#include "mpp/PLMppStorage.h"
#include "mpp/PLMppVersionReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The schedule of every sample against the one Microsoft Project saved with it: each file is read, every value
// the engine computes is disturbed, the whole project is calculated again, and the result is compared with
// what the file holds. A difference passes only when the table of known differences names it with its reason.

namespace {

// The values serve as indexes into the arrays of names, stored values and tallies. ProjectFinish
// must stay last: fieldCount is derived from it, and the loop over a task's fields stops before
// it.
enum class Field {
    Start,
    Finish,
    Duration,
    EarlyStart,
    EarlyFinish,
    LateStart,
    LateFinish,
    TotalSlack,
    FreeSlack,
    Critical,
    ProjectFinish,
};
constexpr size_t fieldCount = size_t(Field::ProjectFinish) + 1;

// The names stand in the order of the enumerators, so a new field needs its name at the same
// position.
const char* fieldName(Field field)
{
    static const char* const names[fieldCount] = { "start", "finish", "duration", "early start", "early finish",
        "late start", "late finish", "total slack", "free slack", "critical", "project finish" };
    return names[size_t(field)];
}

// Decides how a value is printed in a message. The fields that are not listed, ProjectFinish among
// them, count as dates.
bool isDateField(Field field)
{
    return field != Field::Duration && field != Field::TotalSlack && field != Field::FreeSlack
        && field != Field::Critical;
}

/// What a file holds for one task: durations and slacks in working minutes, dates in minutes.
struct StoredTask
{
    int64_t uid = 0;
    QString name;
    bool summary = false;
    bool manual = false;
    bool milestone = false;
    bool started = false;
    // Indexed by Field. An empty entry means that the file gives no such value, and the comparison
    // passes over it instead of counting a difference.
    std::array<std::optional<int64_t>, fieldCount> values {};
};

// The project's finish is kept apart from the tasks because it belongs to no single task's values;
// it is empty when the file gives none.
struct StoredSchedule
{
    std::vector<StoredTask> tasks;
    std::optional<int64_t> projectFinish;
};

/// The tasks of a Microsoft Project XML document as it stores them, read straight from its elements.
StoredSchedule storedScheduleOfDocument(const QByteArray& data)
{
    StoredSchedule schedule;
    QXmlStreamReader xml(data);
    QHash<QString, QString> task;
    // The number of open elements: the root is 1, its children are 2, a Task inside its list is 3
    // and the task's own fields are 4. The depth tells the project's FinishDate from elements of
    // the same name further down.
    int depth = 0;
    // The depth of the open Task, or -1 outside of one. Depth is at least 1 at an end element, so
    // -1 never matches there.
    int taskDepth = -1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = xml.name().toString();
            if (depth == 2 && name == QLatin1String("FinishDate")) {
                schedule.projectFinish = mspdiDate(xml.readElementText());
                // readElementText has consumed the end element as well, so the loop will not see
                // it and the depth is taken back by hand. Without this, every later depth would be
                // one too high and no Task would be found.
                --depth;
            } else if (depth == 3 && name == QLatin1String("Task")) {
                taskDepth = depth;
                // Cleared at each Task, so that a field missing from this one is not answered by
                // the task before.
                task.clear();
            } else if (taskDepth > 0 && depth == taskDepth + 1) {
                // Only direct children are kept, by name. Child elements are skipped instead of
                // raising an error, as a task also holds nested structures; a name that occurs
                // again replaces the earlier text.
                task.insert(name, xml.readElementText(QXmlStreamReader::SkipChildElements));
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The depth still counts the element that is ending, since it is lowered only below,
            // so it equals taskDepth exactly at the end of the Task itself.
            if (depth == taskDepth) {
                taskDepth = -1;
                StoredTask stored;
                stored.uid = task.value(QStringLiteral("UID")).toLongLong();
                stored.name = task.value(QStringLiteral("Name"));
                // A missing element counts as false, the same as any text other than 1.
                const auto flag
                    = [&task](const char* name) { return task.value(QLatin1String(name)) == QLatin1String("1"); };
                stored.summary = flag("Summary");
                stored.manual = flag("Manual");
                stored.milestone = flag("Milestone");
                // The presence of the element is enough; its text is not looked at.
                stored.started = task.contains(QStringLiteral("ActualStart"));
                // Leaves the value empty when the element is missing, which keeps it out of the
                // comparison.
                const auto date = [&](Field field, const char* name) {
                    if (task.contains(QLatin1String(name)))
                        stored.values[size_t(field)] = mspdiDate(task.value(QLatin1String(name)));
                };
                // The document holds slacks in tenths of a minute: 4800 becomes 480 working
                // minutes. The division drops a remainder towards zero.
                const auto tenths = [&](Field field, const char* name) {
                    if (task.contains(QLatin1String(name)))
                        stored.values[size_t(field)] = task.value(QLatin1String(name)).toLongLong() / 10;
                };
                date(Field::Start, "Start");
                date(Field::Finish, "Finish");
                date(Field::EarlyStart, "EarlyStart");
                date(Field::EarlyFinish, "EarlyFinish");
                date(Field::LateStart, "LateStart");
                date(Field::LateFinish, "LateFinish");
                if (task.contains(QStringLiteral("Duration")))
                    stored.values[size_t(Field::Duration)] = mspdiDuration(task.value(QStringLiteral("Duration")));
                tenths(Field::TotalSlack, "TotalSlack");
                tenths(Field::FreeSlack, "FreeSlack");
                if (task.contains(QStringLiteral("Critical")))
                    stored.values[size_t(Field::Critical)] = flag("Critical") ? 1 : 0;
                // Blank rows of the task list are tasks marked IsNull; they have no schedule to
                // compare.
                if (!flag("IsNull"))
                    schedule.tasks.push_back(stored);
            }
            --depth;
        }
    }
    // The loop also ends at an XML error, in which case the tasks completed before it are
    // returned.
    return schedule;
}

/// The tasks of an MPP file as its records hold them: the version's reader alone, before the project is
/// calculated. The readers keep no early or late dates, slacks or critical flags of an MPP file.
StoredSchedule storedScheduleOfMppFile(const QByteArray& data)
{
    StoredSchedule schedule;
    std::unique_ptr<PLMppGsfStorage> storage;
    // An exception while opening is treated like a null storage: the schedule comes back empty.
    try {
        storage = PLMppGsfStorage::open(data);
    } catch (...) { }
    if (!storage)
        return schedule;
    PLProject project;
    PLMPPParser parser(project);
    // Must come before the reader is chosen: the format and the application name used below are
    // read from the parser after this call.
    if (!parser.extractCompObj(*storage))
        return schedule;
    // Versions 9, 12 and later share one reader class and differ by the calendar layout passed to
    // it; version 8 has a class of its own. Any format not named here is read with the Mpp14
    // layout.
    std::unique_ptr<PLMppReader> reader;
    const QString& format = parser.fileFormat();
    if (format == QLatin1String("MSProject.MPP8"))
        reader = std::make_unique<PLMpp8Reader>(project, *storage);
    else if (format == QLatin1String("MSProject.MPP9"))
        reader = std::make_unique<PLMppVersionReader>(project, *storage, PLMppCalendarLayout::Mpp9);
    else if (format == QLatin1String("MSProject.MPP12"))
        reader = std::make_unique<PLMppVersionReader>(project, *storage, PLMppCalendarLayout::Mpp12);
    else
        reader = std::make_unique<PLMppVersionReader>(project, *storage, PLMppCalendarLayout::Mpp14);
    // The load flag is up only around the read and is lowered before the tasks are visited. When
    // the reader throws, the flag stays up, but the project is local and goes away with the
    // return.
    project.setInFileLoad(true);
    reader->setApplicationName(parser.applicationName());
    try {
        reader->read();
    } catch (const PLException& exception) {
        // Marks the test as failed without ending it, so that the remaining samples are still
        // compared.
        ADD_FAILURE() << "the reader refuses the file: " << exception.reason().toStdString();
        return schedule;
    }
    project.setInFileLoad(false);
    for (const auto& task : project.tasks()) {
        if (task->isNull())
            continue;
        StoredTask stored;
        stored.uid = task->uid();
        stored.name = task->name();
        stored.summary = task->summary();
        stored.manual = task->taskMode() == PLTaskMode::Manual;
        stored.milestone = task->milestone();
        stored.started = task->actualStart() != PLNoDate;
        // Only these three fields are filled. The others stay empty, so an MPP file is never
        // compared by early or late dates, slacks or the critical flag.
        stored.values[size_t(Field::Start)] = task->start();
        stored.values[size_t(Field::Finish)] = task->finish();
        stored.values[size_t(Field::Duration)] = task->duration();
        // Unique ID 0 is the project summary task, and its finish serves as the project's finish.
        if (task->uid() == 0)
            schedule.projectFinish = task->finish();
        schedule.tasks.push_back(stored);
    }
    return schedule;
}

/// Every value the engine computes set to nonsense (and the dates of the tasks it places moved a day), so that
/// only a recalculation that computes them all gives the schedule back.
void disturbComputedValues(PLProject& project)
{
    // Five days and seven minutes: far enough to matter, and the odd minutes keep a spoiled date
    // from landing on a usual working time.
    constexpr PLDateTime nonsense = 5 * PLMinutesPerDay + 7;
    for (const auto& task : project.tasks()) {
        task->setEarlyStart(task->earlyStart() - nonsense);
        task->setEarlyFinish(task->earlyFinish() + nonsense);
        task->setLateStart(task->lateStart() + nonsense);
        task->setLateFinish(task->lateFinish() - nonsense);
        task->setRealEarlyStart(task->realEarlyStart() - nonsense);
        task->setRealEarlyFinish(task->realEarlyFinish() + nonsense);
        // Fixed values that differ from one another, so that a slack left uncalculated can be
        // recognised by its number in the message.
        task->setStartSlack(-12345);
        task->setFinishSlack(54321);
        task->setTotalSlack(-777);
        task->setFreeSlack(888);
        task->setCritical(!task->useAttentionColor());
        // Manual tasks and tasks with an actual start keep their start and finish. Those dates are
        // given to the engine and not computed by it, so a shift would survive the calculation and
        // show up as a false difference.
        if ((task->summary() || task->taskMode() == PLTaskMode::Automatic) && task->actualStart() == PLNoDate) {
            task->setStart(task->start() + PLMinutesPerDay);
            task->setFinish(task->finish() + PLMinutesPerDay);
        }
    }
    // Both flags are raised before the call, so that the calculation starts from a project marked
    // as changed.
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
}

/// What the engine computed for the field.
std::optional<int64_t> computedValue(const PLProject& project, const PLTask& task, Field field)
{
    // Each case must give the same unit as the stored side: dates in minutes, durations and slacks
    // in working minutes, and the critical flag as 1 or 0.
    switch (field) {
    case Field::Start:
        return task.start();
    case Field::Finish:
        return task.finish();
    case Field::Duration:
        return task.duration();
    case Field::EarlyStart:
        return task.earlyStart();
    case Field::EarlyFinish:
        return task.earlyFinish();
    case Field::LateStart:
        return task.lateStart();
    case Field::LateFinish:
        return task.lateFinish();
    case Field::TotalSlack:
        return task.totalSlack();
    case Field::FreeSlack:
        return task.freeSlack();
    case Field::Critical:
        return task.critical() ? 1 : 0;
    case Field::ProjectFinish:
        // Taken from the project, so the task passed in plays no part for this field. Without a
        // project summary there is no value.
        return project.projectTask() ? std::optional<int64_t>(project.projectTask()->finish()) : std::nullopt;
    }
    return std::nullopt;
}

/// The tasks a known difference is about.
enum class TaskClass { Any, ProjectSummary, Summary, Manual };

// An entry applies when file, uid, field and class all fit; the wildcards leave a condition out.
// The file is matched as a part of the path, so "legacy/sample" covers both legacy/sample.mpp and
// legacy/sample98.mpp.
struct KnownDifference
{
    /// A part of the file's path within the samples; null for every file.
    const char* file;
    /// The task's unique ID; -1 for any task of the class.
    int64_t uid;
    /// The field; none for every field.
    std::optional<Field> field;
    // Tested against the flags stored in the file, not against the task the engine holds.
    TaskClass tasks;
    const char* reason;
};

// Gives the empty optional a readable name in the table.
constexpr std::optional<Field> everyField = std::nullopt;

// The differences between the engine and Microsoft Project, each with why it is there.
const KnownDifference knownDifferences[] = {
    { nullptr, -1, Field::Critical, TaskClass::Summary,
        "a summary task is never shown critical here; Microsoft Project marks a summary over critical tasks" },
    { "task-durations-project2019-mspdi.xml", -1, Field::Critical, TaskClass::Manual,
        "Microsoft Project marks none of these manual tasks critical although each has no slack and ends with the "
        "project; the engine marks a task critical by its slack, manual or not" },
    // Manual tasks from 4 January 2016 in a project that starts on 18 October 2018.
    { "assignment-flags-project2019-mspdi.xml", -1, Field::EarlyStart, TaskClass::Any,
        "the early start of a manual task before the project start is the task's start in Microsoft Project, the "
        "project start here" },
    { "assignment-flags-project2019-mspdi.xml", -1, Field::EarlyFinish, TaskClass::Any,
        "the early dates of a manual task before the project start begin at the project start here" },
    { "assignment-flags-project2019-mspdi.xml", -1, Field::TotalSlack, TaskClass::Any,
        "early dates from the project start and late dates from the tasks' own finish give a manual task before "
        "the project start negative slack here" },
    { "assignment-text-project2019-mspdi.xml", -1, Field::EarlyStart, TaskClass::Any,
        "the early start of a manual task before the project start is the task's start in Microsoft Project, the "
        "project start here" },
    { "assignment-text-project2019-mspdi.xml", -1, Field::EarlyFinish, TaskClass::Any,
        "the early dates of a manual task before the project start begin at the project start here" },
    { "assignment-text-project2019-mspdi.xml", -1, Field::TotalSlack, TaskClass::Any,
        "early dates from the project start and late dates from the tasks' own finish give a manual task before "
        "the project start negative slack here" },
    // Projects without tasks.
    { "resource-numbers-project2019-mspdi.xml", 0, everyField, TaskClass::ProjectSummary,
        "a project without tasks lasts no time in Microsoft Project and a day here; its summary's slacks are not "
        "calculated again" },
    { "resource-text-project2019-mspdi.xml", 0, everyField, TaskClass::ProjectSummary,
        "a project without tasks lasts no time in Microsoft Project and a day here; its summary's slacks are not "
        "calculated again" },
    { ".mpp", -1, everyField, TaskClass::Summary,
        "the reader takes a summary task's record as a day from its start; the engine rolls the summary up from "
        "its tasks" },
    { "legacy/sample", 21, Field::Finish, TaskClass::Any,
        "Microsoft Project stores this finish at the start of the next working day, the engine at the end of the "
        "working day before: the same moment of working time" },
};

// The project summary is known by its unique ID 0 alone, while the other classes go by the stored
// flags. A task may belong to several classes at once.
bool inClass(const StoredTask& task, TaskClass tasks)
{
    switch (tasks) {
    case TaskClass::Any:
        return true;
    case TaskClass::ProjectSummary:
        return task.uid == 0;
    case TaskClass::Summary:
        return task.summary;
    case TaskClass::Manual:
        return task.manual;
    }
    return false;
}

/// The entry of the table that names the difference; null when none does. The project's finish counts as its
/// summary task's.
const KnownDifference* knownDifference(const QString& file, const StoredTask* task, Field field)
{
    // Used when there is no task, for the project's finish. The default uid of 0 and the summary
    // flag make it fit entries for Any, ProjectSummary and Summary, but not those for Manual.
    StoredTask projectSummary;
    projectSummary.summary = true;
    const StoredTask& about = task ? *task : projectSummary;
    // The first entry that fits wins, so order matters: an entry that comes after a wider one
    // covering the same differences is never counted, and the test then reports it as no longer
    // needed.
    for (const KnownDifference& known : knownDifferences) {
        if ((known.field && *known.field != field) || (known.file && !file.contains(QLatin1String(known.file))))
            continue;
        if ((known.uid < 0 || known.uid == about.uid) && inClass(about, known.tasks))
            return &known;
    }
    return nullptr;
}

/// The classes of the task, for the message of a difference: " (summary, manual)".
std::string kind(const StoredTask& task)
{
    // The first name that holds opens the bracket and later ones add a comma. When none holds the
    // text stays empty and no closing bracket is added.
    std::string text;
    for (const auto& [holds, name] : { std::pair { task.summary, "summary" }, std::pair { task.manual, "manual" },
             std::pair { task.milestone, "milestone" }, std::pair { task.started, "started" } }) {
        if (holds)
            text += (text.empty() ? " (" : ", ") + std::string(name);
    }
    return text.empty() ? text : text + ")";
}

// Dates are printed as XML date texts, with PLNoDate tested first; the other fields appear as
// plain numbers, a critical flag therefore as 1 or 0.
std::string shownValue(Field field, std::optional<int64_t> value)
{
    if (!value)
        return "none";
    if (isDateField(field))
        return *value == PLNoDate ? std::string("no date") : xmlStringFromDateTime(*value).toStdString();
    return std::to_string(*value);
}

// How many stored values were compared and how many of them the engine gave back exactly.
struct Tally
{
    int agree = 0;
    int total = 0;
};

// Collects over all files. An unnamed difference is kept as a finished message line, a named one
// only as a count.
struct Comparison
{
    std::vector<std::string> unnamed;
    // Keyed by the address of the table entry, which works because the table is static and is
    // never copied.
    std::map<const KnownDifference*, int> named;
    std::array<Tally, fieldCount> tallies {};
    std::map<std::string, std::array<Tally, fieldCount>> perFile;
};

// Adds the results of one file. Nothing fails in here; the test decides once every file has been
// added.
void compareSchedule(
    const QString& file, const StoredSchedule& stored, const PLProject& project, Comparison& comparison)
{
    const auto count = [&](Field field, bool agree) {
        // Each value counts twice, for all files together and for its own file, whose row of zeros
        // is created on first use.
        for (Tally* tally :
            { &comparison.tallies[size_t(field)], &comparison.perFile[file.toStdString()][size_t(field)] }) {
            ++tally->total;
            tally->agree += agree ? 1 : 0;
        }
    };
    const auto differ = [&](const StoredTask* task, Field field, std::optional<int64_t> want,
                            std::optional<int64_t> have) {
        // A named difference does not fail the test, but it has already been tallied as a
        // disagreement, so the printed figures show it.
        if (const KnownDifference* known = knownDifference(file, task, field)) {
            ++comparison.named[known];
            return;
        }
        comparison.unnamed.push_back(file.toStdString() + ": "
            + (task ? "UID " + std::to_string(task->uid) + " \"" + task->name.toStdString() + "\"" + kind(*task)
                    : "project")
            + " " + fieldName(field) + ": stored " + shownValue(field, want) + ", computed " + shownValue(field, have));
    };
    for (const StoredTask& task : stored.tasks) {
        // Matched by unique ID, not by position, so the order of tasks in the two readings does
        // not matter.
        const std::shared_ptr<PLTask> computed = project.taskWithUID(uint64_t(task.uid));
        if (!computed) {
            // A missing task goes straight to the unnamed list: the table speaks of fields and
            // cannot excuse it. None of its values enter the tallies.
            comparison.unnamed.push_back(
                file.toStdString() + ": UID " + std::to_string(task.uid) + " is not in the project read");
            continue;
        }
        // Stops before ProjectFinish, which is stored with the schedule and compared once below.
        for (size_t i = 0; i < size_t(Field::ProjectFinish); ++i) {
            const Field field = Field(i);
            if (!task.values[i])
                continue;
            const std::optional<int64_t> have = computedValue(project, *computed, field);
            // Equality is exact to the minute, with no tolerance. An empty computed value never
            // equals a stored one, so it counts as a difference.
            const bool agree = have == task.values[i];
            count(field, agree);
            if (!agree)
                differ(&task, field, task.values[i], have);
        }
    }
    // A null task is passed to differ, which makes the message say "project" and the table lookup
    // treat it as the project summary.
    if (stored.projectFinish) {
        const std::optional<int64_t> have = computedValue(project, *project.projectTask(), Field::ProjectFinish);
        const bool agree = have == stored.projectFinish;
        count(Field::ProjectFinish, agree);
        if (!agree)
            differ(nullptr, Field::ProjectFinish, stored.projectFinish, have);
    }
}

/// The sample files with a schedule to compare: every MPP file and every Microsoft Project XML document; the
/// password-protected file is not opened without its password.
QStringList scheduleSamples()
{
    QStringList files;
    QDirIterator it(mppSamplesFolder(), { QStringLiteral("*.mpp"), QStringLiteral("*.xml") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The whole path is tested, so the word in a folder name leaves a file out as well.
        if (!file.contains(QLatin1String("password")))
            files.append(file);
    }
    // The iterator promises no order; sorting makes the differences come out in the same order on
    // each run and platform.
    files.sort();
    return files;
}

// An unreadable file gives an empty array, which the first test rejects before loading.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With 12 of 14 starts agreeing and all 14 finishes, the text is " start 12/14; finish 14/14;". A
// field without any compared value is left out, which also avoids entries such as 0/0.
std::string figures(const std::array<Tally, fieldCount>& tallies)
{
    std::string text;
    for (size_t i = 0; i < fieldCount; ++i) {
        if (tallies[i].total == 0)
            continue;
        text += std::string(" ") + fieldName(Field(i)) + " " + std::to_string(tallies[i].agree) + "/"
            + std::to_string(tallies[i].total) + ";";
    }
    return text;
}

} // namespace

// Every difference between the engine's schedule and Microsoft Project's is one the table names; an entry of
// the table that no longer names any difference is reported as well, so that the table says what still holds.
TEST(MppScheduleAgreement, TheEngineGivesMicrosoftProjectsScheduleOfEverySample)
{
    PL_REQUIRE_MPP_SAMPLES();
    Comparison comparison;
    const QDir samples(mppSamplesFolder());
    for (const QString& path : scheduleSamples()) {
        // The relative path is what the table's file parts are matched against, so they do not
        // depend on where the samples lie.
        const QString file = samples.relativeFilePath(path);
        SCOPED_TRACE(file.toStdString());
        const QByteArray data = fileBytes(path);
        ASSERT_FALSE(data.isEmpty());
        const bool document = path.endsWith(QLatin1String(".xml"));
        PLProject project;
        PLError error;
        // A sample that does not load ends the test, as the steps below need a complete project.
        ASSERT_TRUE(document ? loadXMLFile(project, data, &error) : loadMPPFile(project, data, &error))
            << qPrintable(error.localizedFailureReason());
        // The stored schedule is read from the bytes and not from this project, so spoiling the
        // project cannot touch the values it is compared with.
        disturbComputedValues(project);
        const StoredSchedule stored = document ? storedScheduleOfDocument(data) : storedScheduleOfMppFile(data);
        compareSchedule(file, stored, project, comparison);
    }
    // Only the presence of the variable counts, whatever its value. The figures are printed before
    // the checks, so they appear for a failing run too.
    if (qEnvironmentVariableIsSet("PLENKO_SCHEDULE_FIGURES")) {
        for (const auto& [file, tallies] : comparison.perFile)
            std::cout << file << ":" << figures(tallies) << "\n";
        std::cout << "all:" << figures(comparison.tallies) << "\n";
    }
    std::string unnamed;
    for (const std::string& line : comparison.unnamed)
        unnamed += line + "\n";
    // All unnamed differences are joined into one failure, so a single run shows everything that
    // has changed.
    EXPECT_TRUE(comparison.unnamed.empty()) << comparison.unnamed.size() << " differences the table does not name:\n"
                                            << unnamed;
    // The loop variable must be a reference: the lookup is by address, and a copy of the entry
    // would never be found.
    for (const KnownDifference& known : knownDifferences)
        EXPECT_TRUE(comparison.named.contains(&known)) << "no longer a difference: " << known.reason;
}

// Microsoft Project writes empty start, finish and duration texts for every manual task, each beside its manual
// value: such a task keeps its dates, so the project summary over 110 manual one-day tasks ends with their day
// and none of them has slack below zero. Taken as dates left empty, they widened no summary: the project ended
// at its start and every task was a day late.
TEST(MppScheduleAgreement, ManualTasksOfADocumentKeepTheirDatesBesideEmptyTexts)
{
    PL_REQUIRE_MPP_SAMPLES();
    // The same project in both formats, so the two loaders are held to the same dates.
    for (const char* file : { "generated/task-durations/task-durations-project2019-mspdi.xml",
             "generated/task-durations/task-durations-project2019-mpp14.mpp" }) {
        SCOPED_TRACE(file);
        const QByteArray data = fileBytes(QDir(mppSamplesFolder()).filePath(QLatin1String(file)));
        PLProject project;
        PLError error;
        ASSERT_TRUE(
            QByteArray(file).endsWith(".xml") ? loadXMLFile(project, data, &error) : loadMPPFile(project, data, &error))
            << qPrintable(error.localizedFailureReason());
        // Midnight of the day; 8 * 60 = 480 gives 08:00 and 17 * 60 = 1020 gives 17:00. These are
        // 540 minutes apart, of which the expected duration counts 480 as working time.
        const PLDateTime day = dateTimeFromYearMonthDay(2018, 10, 18);
        // An ASSERT, because the lines below dereference the project summary.
        ASSERT_NE(project.projectTask(), nullptr);
        // Compared as texts so that a failure shows readable dates instead of minute counts.
        EXPECT_EQ(xmlStringFromDateTime(project.projectTask()->start()), xmlStringFromDateTime(day + 8 * 60));
        EXPECT_EQ(xmlStringFromDateTime(project.projectTask()->finish()), xmlStringFromDateTime(day + 17 * 60));
        EXPECT_EQ(project.projectTask()->duration(), 480);
        int manualTasks = 0;
        for (const auto& task : project.tasks()) {
            // Blank rows have no dates, and summaries, the project summary included, are not among
            // the 110 tasks counted.
            if (task->isNull() || task->summary())
                continue;
            ++manualTasks;
            EXPECT_FALSE(task->hasNoDates()) << task->name().toStdString();
            // Each task ends with the project, so its late finish is the project's 17:00 and no
            // slack is left.
            EXPECT_EQ(task->totalSlack(), 0) << task->name().toStdString();
            EXPECT_EQ(xmlStringFromDateTime(task->lateFinish()), xmlStringFromDateTime(day + 17 * 60))
                << task->name().toStdString();
        }
        // Without the count, a project read with no tasks would pass the loop above unchecked.
        EXPECT_EQ(manualTasks, 110);
    }
}
