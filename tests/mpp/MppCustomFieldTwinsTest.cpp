/*
 * Loads plans from MPP files and checks them field by field against a twin holding the same
 * content: an exchange XML file, an MPP file of an earlier version, or a table built in the test.
 * Each loaded project is flattened into maps from a text key to a text value, so that values of
 * different types compare as strings. Two comparers, one nested by entry and column and one over
 * flat "class|entry|field" keys, walk the union of both sides and return a line per mismatch. The
 * tests load first, then flatten, then compare, and expect the returned list to be empty.
 */
#include "MppTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

// MPP files that Microsoft Project saved along with a Microsoft Project XML file of the same content: the XML,
// read by the exchange import, holds the values the MPP file has to give.

namespace {

/// One custom value as text for comparison. A flag that is not set is the same as none; numbers compare at
/// the precision the exchange file keeps.
QString comparable(const QVariant& value)
{
    // A false flag gives a null string, which comparableValues() drops, so a file that stores
    // "false" and one that stores nothing compare equal. Floating-point values go through float
    // and seven significant digits: 0.1 + 0.2 and 0.3 both become "0.3", and 20.0 becomes "20".
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QString();
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(double(float(value.toDouble())), 'g', 7);
    default:
        return value.toString();
    }
}

// Reduces an entry's custom columns to the ones that have text, keyed by column name. Both
// comparers rest on this: a column missing from the map means "no value".
QMap<QString, QString> comparableValues(const PLEntry& entry)
{
    QMap<QString, QString> values;
    for (auto it = entry.customColumnValues().cbegin(); it != entry.customColumnValues().cend(); ++it) {
        // Empty text and unset flags are left out here, but a numeric zero stays, because its text
        // "0" is not empty.
        if (const QString text = comparable(it.value()); !text.isEmpty())
            values.insert(it.key(), text);
    }
    return values;
}

/// Every resource's values by name, every assignment's by "task / resource".
QMap<QString, QMap<QString, QString>> customValuesByEntry(const PLProject& project, bool assignments)
{
    // The name is the map key, so entries that share a name share one slot and the last one
    // inserted stays.
    QMap<QString, QMap<QString, QString>> entries;
    if (assignments) {
        for (const auto& assignment : project.assignments()) {
            // The key needs both names, so an assignment lacking its task or its resource is
            // passed over.
            if (assignment->task() && assignment->resource())
                entries.insert(assignment->task()->name() + QStringLiteral(" / ") + assignment->resource()->name(),
                    comparableValues(*assignment));
        }
    } else {
        // A resource without custom values still gets an entry with an empty map; differences()
        // can then tell "read, but no values" from "not read".
        for (const auto& resource : project.resources())
            entries.insert(resource->name(), comparableValues(*resource));
    }
    return entries;
}

/// The values the two files give differently: "entry: column mpp=… xml=…", one line each.
QStringList differences(const QMap<QString, QMap<QString, QString>>& mpp,
    const QMap<QString, QMap<QString, QString>>& xml, qsizetype* agreed, qsizetype* expected)
{
    // Visits the XML's entries first, then those found in the MPP file alone, so something extra
    // on either side is reported. With xml {Text1=1, Text2=2} and mpp {Text1=1, Text3=3} for one
    // entry, expected grows by 2, agreed by 1, and two lines come back, for Text2 and Text3.
    QStringList lines;
    QStringList names = xml.keys();
    for (const QString& name : mpp.keys()) {
        if (!xml.contains(name))
            names.append(name);
    }
    for (const QString& name : std::as_const(names)) {
        // An entry missing on one side gives a single line, and its columns enter neither counter.
        if (!mpp.contains(name)) {
            lines.append(name + QStringLiteral(": not read from the MPP file"));
            continue;
        }
        if (!xml.contains(name)) {
            lines.append(name + QStringLiteral(": not in the XML file"));
            continue;
        }
        // value() returns a map by value; binding it to a const reference keeps that temporary
        // alive to the end of the loop body.
        const QMap<QString, QString>& ours = mpp.value(name);
        const QMap<QString, QString>& theirs = xml.value(name);
        QStringList columns = theirs.keys();
        for (const QString& column : ours.keys()) {
            if (!theirs.contains(column))
                columns.append(column);
        }
        for (const QString& column : std::as_const(columns)) {
            // The counters are only incremented, so the caller has to start them at zero. Columns
            // that just the MPP file holds are not expected values, yet they still produce a line
            // below.
            if (theirs.contains(column))
                ++*expected;
            const QString a = ours.value(column, QStringLiteral("<none>"));
            const QString b = theirs.value(column, QStringLiteral("<none>"));
            if (a == b)
                ++*agreed;
            else
                lines.append(
                    name + QStringLiteral(": ") + column + QStringLiteral(" mpp=") + a + QStringLiteral(" xml=") + b);
        }
    }
    return lines;
}

// Every field a user sees, by class: the project's information, the core fields, WBS codes, notes and custom
// fields of tasks, resources and assignments; one value for each "class|entry|field".
using FieldValues = QMap<QString, QString>;

// Rounds the way comparable() does for custom values, so core fields and custom fields share one
// tolerance: 1234567.8 becomes "1234568".
QString comparableNumber(double value)
{
    return QString::number(double(float(value)), 'g', 7);
}

// Builds the three-part key that isKnownDifference() splits again and whose first part
// compareFields() counts by. A '|' inside an entry name would shift the field to a later part.
void addField(
    FieldValues& values, const char* fieldClass, const QString& entry, const QString& field, const QString& value)
{
    // Empty text counts as no value. Numbers turned into text are not empty, so a zero is stored
    // and compared.
    if (!value.isEmpty())
        values.insert(QLatin1String(fieldClass) + QLatin1Char('|') + entry + QLatin1Char('|') + field, value);
}

/// The entry's custom fields under "<kind> custom", its outline codes under "<kind> outline codes".
void addCustomFields(FieldValues& values, const char* kind, const QString& entry, const PLEntry& source)
{
    // These arrays own the bytes that constData() hands out below, so they have to outlive the
    // loop.
    const QByteArray custom = QByteArray(kind) + " custom";
    const QByteArray outlineCodes = QByteArray(kind) + " outline codes";
    const QMap<QString, QString> fields = comparableValues(source);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // The column name decides the class: for a resource, "PLResourceCustomColumnOutlineCode3"
        // goes to "resource outline codes" and "PLResourceCustomColumnText3" to "resource custom".
        const bool outlineCode = it.key().contains(QLatin1String("CustomColumnOutlineCode"));
        addField(values, outlineCode ? outlineCodes.constData() : custom.constData(), entry, it.key(), it.value());
    }
}

void addProjectFields(FieldValues& values, const PLProject& project)
{
    const QString entry = QStringLiteral("project");
    addField(values, "project", entry, QStringLiteral("title"), project.title());
    addField(values, "project", entry, QStringLiteral("subject"), project.subject());
    addField(values, "project", entry, QStringLiteral("author"), project.author());
    addField(values, "project", entry, QStringLiteral("manager"), project.manager());
    addField(values, "project", entry, QStringLiteral("company"), project.company());
    addField(values, "project", entry, QStringLiteral("start"), QString::number(project.startDate()));
    addField(values, "project", entry, QStringLiteral("minutes per day"), QString::number(project.minutesPerDay()));
}

void addTaskFields(FieldValues& values, const PLTask& task)
{
    // Keyed by uid and not by name, so tasks with equal names stay apart and a wrong name shows as
    // one differing field instead of a missing task. The known-difference table relies on this
    // form for "task 0".
    const QString entry = QStringLiteral("task %1").arg(task.uid());
    const auto core = [&](const char* field, const QString& value) {
        addField(values, "task", entry, QLatin1String(field), value);
    };
    core("name", task.name());
    core("id", QString::number(task.ID()));
    core("level", QString::number(task.outlineLevel()));
    // QString::number() gives "0" for false, so unlike a custom flag, an unset core flag is stored
    // and has to match.
    core("summary", QString::number(task.summary()));
    core("milestone", QString::number(task.milestone()));
    core("mode", QString::number(storedValue(task.taskMode())));
    core("start", QString::number(task.calcStart()));
    core("finish", QString::number(task.calcFinish()));
    core("duration", QString::number(task.calcDuration()));
    core("work", comparableNumber(task.work()));
    core("cost", comparableNumber(task.cost()));
    core("% complete", QString::number(task.percentComplete()));
    core("constraint", QString::number(storedValue(task.constraintType())));
    addField(values, "task WBS", entry, QStringLiteral("WBS"), task.wbsCode());
    // Blank space around the notes is ignored, and notes made of blanks alone count as none.
    addField(values, "task notes", entry, QStringLiteral("notes"), task.notes().trimmed());
    addCustomFields(values, "task", entry, task);
}

void addResourceFields(FieldValues& values, const PLResource& resource)
{
    // Resources are keyed by name; two with the same name write to the same keys, and the later
    // value replaces the earlier one.
    const QString entry = resource.name();
    const auto core = [&](const char* field, const QString& value) {
        addField(values, "resource", entry, QLatin1String(field), value);
    };
    core("type", QString::number(storedValue(resource.type())));
    core("budget", QString::number(resource.budget()));
    core("initials", resource.initials());
    core("group", resource.group());
    core("code", resource.code());
    core("max units", comparableNumber(resource.maxUnits()));
    core("standard rate", comparableNumber(resource.standardRate()));
    core("standard rate format", QString::number(storedValue(resource.standardRateFormat())));
    core("overtime rate", comparableNumber(resource.overtimeRate()));
    core("cost per use", comparableNumber(resource.costPerUse()));
    core("accrue at", QString::number(storedValue(resource.accrueAt())));
    core("work", comparableNumber(resource.work()));
    core("cost", comparableNumber(resource.cost()));
    addField(values, "resource notes", entry, QStringLiteral("notes"), resource.notes().trimmed());
    addCustomFields(values, "resource", entry, resource);
}

void addAssignmentFields(FieldValues& values, const PLAssignment& assignment)
{
    // Dereferences both the task and the resource, so the caller must have checked that neither is
    // null, as visibleFields() does.
    const QString entry = assignment.task()->name() + QStringLiteral(" / ") + assignment.resource()->name();
    const auto core = [&](const char* field, const QString& value) {
        addField(values, "assignment", entry, QLatin1String(field), value);
    };
    core("units", comparableNumber(assignment.units()));
    core("work", comparableNumber(assignment.work()));
    core("actual work", comparableNumber(assignment.actualWork()));
    core("cost", comparableNumber(assignment.cost()));
    core("start", QString::number(assignment.start()));
    core("finish", QString::number(assignment.finish()));
    core("contour", QString::number(storedValue(assignment.workContour())));
    core("work budget", comparableNumber(assignment.workBudget()));
    core("cost budget", comparableNumber(assignment.costBudget()));
    addField(values, "assignment notes", entry, QStringLiteral("notes"), assignment.notes().trimmed());
    addCustomFields(values, "assignment", entry, assignment);
}

// Flattens a whole project into one map. Running both sides through this same function gives them
// the same keys and the same rounding, which is what lets compareFields() match them by plain
// string equality.
FieldValues visibleFields(const PLProject& project)
{
    FieldValues values;
    addProjectFields(values, project);
    for (const auto& task : project.tasks()) {
        // Null tasks are skipped before any of their fields are read, so they appear on neither
        // side.
        if (!task->isNull())
            addTaskFields(values, *task);
    }
    for (const auto& resource : project.resources())
        addResourceFields(values, *resource);
    for (const auto& assignment : project.assignments()) {
        if (assignment->task() && assignment->resource())
            addAssignmentFields(values, *assignment);
    }
    return values;
}

/// A difference the two files are known to give, and why: the family (empty for every family), the class, the
/// entry (empty for every entry) and the field.
struct KnownDifference
{
    const char* family;
    const char* fieldClass;
    const char* entry;
    const char* field;
    const char* reason;
};

// The rows leave the family empty and so hold for every family. The third is narrowed to one
// entry: a wrong name on "task 0" is tolerated, while one on "task 5" still fails the test.
const KnownDifference knownDifferences[] = {
    { "", "project", "", "title",
        "Microsoft Project writes the title and author into the MPP file's summary information only" },
    { "", "project", "", "author",
        "Microsoft Project writes the title and author into the MPP file's summary information only" },
    { "", "task", "task 0", "name", "the project summary task takes the MPP file's title, which the XML lacks" },
};

bool isKnownDifference(const char* family, const QString& key)
{
    // A key such as "task|task 0|name" splits into class, entry and field. value() gives an empty
    // string for a part that is absent, so a short key matches no row instead of reading out of
    // range.
    const QStringList parts = key.split(QLatin1Char('|'));
    // An empty family or entry in a row works as a wildcard, seen from its first character being
    // the terminator. Class and field have to match exactly.
    return std::any_of(std::cbegin(knownDifferences), std::cend(knownDifferences), [&](const KnownDifference& known) {
        return (!*known.family || qstrcmp(known.family, family) == 0)
            && parts.value(0) == QLatin1String(known.fieldClass)
            && (!*known.entry || parts.value(1) == QLatin1String(known.entry))
            && parts.value(2) == QLatin1String(known.field);
    });
}

/// Agreed and compared values of each class of field.
using AgreementByClass = QMap<QString, std::pair<qsizetype, qsizetype>>;

/// Compares the values one file gives (mpp) with those of its twin, counting each class's agreement; the
/// differences that known() does not explain, one line each.
template <class Known>
QStringList compareFields(
    const FieldValues& mpp, const FieldValues& twin, AgreementByClass& agreementByClass, const Known& known)
{
    // The twin's keys come first, then those present in the first map alone, so each key is
    // compared once and extra values count as differences too.
    QStringList keys = twin.keys();
    for (const QString& key : mpp.keys()) {
        if (!twin.contains(key))
            keys.append(key);
    }
    QStringList unexplained;
    for (const QString& key : std::as_const(keys)) {
        const QString a = mpp.value(key, QStringLiteral("<none>"));
        const QString b = twin.value(key, QStringLiteral("<none>"));
        // operator[] starts a new class at {0, 0}, and the binding refers to the stored pair, so
        // the increments below stay in the map. The caller passes the same map for each file pair,
        // which makes the counts totals.
        auto& [agreed, all] = agreementByClass[key.section(QLatin1Char('|'), 0, 0)];
        // A known difference is counted as compared but not as agreed, and it yields no line. The
        // printed totals can therefore fall short of full agreement while the test passes.
        ++all;
        if (a == b)
            ++agreed;
        else if (!known(key))
            unexplained.append(key + QStringLiteral(" mpp=") + a + QStringLiteral(" twin=") + b);
    }
    return unexplained;
}

/// The agreement of each class of field over the twins, for the record.
void printAgreement(const char* over, const AgreementByClass& agreementByClass)
{
    // The text in "over" follows directly after "agreement", so it brings its own leading space.
    // The casts give printf the type that %lld requires.
    for (auto it = agreementByClass.cbegin(); it != agreementByClass.cend(); ++it)
        std::printf("agreement%s %s: %lld of %lld\n", over, qPrintable(it.key()), qlonglong(it.value().first),
            qlonglong(it.value().second));
}

// Each name serves as the folder name, the start of both file names, the trace text and the family
// given to isKnownDifference().
const char* const twinFamilies[]
    = { "resource-text", "resource-numbers", "assignment-text", "assignment-flags", "task-durations" };

TEST(MppCustomFieldTwins, EveryVisibleFieldAgreesWithTheXmlTwin)
{
    PL_REQUIRE_MPP_SAMPLES();
    AgreementByClass agreementByClass;
    for (const char* family : twinFamilies) {
        SCOPED_TRACE(family);
        const QString folder = QDir(mppSamplesFolder()).filePath(QStringLiteral("generated/") + QLatin1String(family));
        // Both twins share this stem: "resource-text" leads to
        // "generated/resource-text/resource-text-project2019-", followed by "mpp14.mpp" or
        // "mspdi.xml".
        const QString stem = QDir(folder).filePath(QLatin1String(family) + QStringLiteral("-project2019-"));
        PLProject fromMpp;
        PLError error;
        // A failed load ends the whole test, as there would be nothing to compare; the remaining
        // families and the printed totals are then skipped.
        ASSERT_TRUE(loadMPPFile(fromMpp, stem + QStringLiteral("mpp14.mpp"), &error))
            << qPrintable(error.localizedFailureReason());
        QFile xmlFile(stem + QStringLiteral("mspdi.xml"));
        ASSERT_TRUE(xmlFile.open(QIODevice::ReadOnly));
        PLProject fromXml;
        ASSERT_TRUE(loadXMLFile(fromXml, xmlFile.readAll(), &error)) << qPrintable(error.localizedFailureReason());

        // The lambda adds the current family to the key, because the key itself does not carry it.
        // The MPP side goes first, to match the "mpp=" and "twin=" labels.
        const QStringList unexplained = compareFields(visibleFields(fromMpp), visibleFields(fromXml), agreementByClass,
            [&](const QString& key) { return isKnownDifference(family, key); });
        // A mismatch is recorded without stopping, so the other families are still compared and
        // the totals still printed.
        EXPECT_TRUE(unexplained.isEmpty()) << qPrintable(unexplained.join(QLatin1Char('\n')));
    }
    printAgreement("", agreementByClass);
}

// The same plans saved by Project 2000 and by a later version: the custom fields and outline codes of tasks
// and resources agree (the later file is compared with the earlier as with its twin).
TEST(MppCustomFieldTwins, TheCustomFieldsOfALaterVersionAgreeWithTheProject2000Twin)
{
    PL_REQUIRE_MPP_SAMPLES();
    // The later version stands first in each pair. The order matters below, where the first file
    // takes the "mpp=" place in the messages and the earlier one acts as the twin.
    const std::pair<const char*, const char*> pairs[] = {
        { "mpp12task.mpp", "mpp9task.mpp" },
        { "mpp14task.mpp", "mpp9task.mpp" },
        { "mpp14resource.mpp", "mpp9resource.mpp" },
    };
    AgreementByClass agreementByClass;
    for (const auto& [later, earlier] : pairs) {
        SCOPED_TRACE(later);
        // Index 0 holds the later file's fields and index 1 the earlier file's; both start empty
        // for each pair.
        FieldValues read[2];
        for (int i = 0; i < 2; ++i) {
            PLProject project;
            PLError error;
            const QString file = QDir(mppSamplesFolder()).filePath(QLatin1String(i == 0 ? later : earlier));
            ASSERT_TRUE(loadMPPFile(project, file, &error)) << qPrintable(error.localizedFailureReason());
            // Called on a temporary map, asKeyValueRange() takes the map over, so the entries stay
            // valid throughout the loop.
            for (const auto& [key, value] : visibleFields(project).asKeyValueRange()) {
                const QString fieldClass = key.section(QLatin1Char('|'), 0, 0);
                // Keeps classes such as "task custom" and "resource outline codes" and drops core
                // fields, WBS codes, notes and project information, which this test does not
                // compare.
                if (fieldClass.endsWith(QLatin1String(" custom"))
                    || fieldClass.endsWith(QLatin1String(" outline codes")))
                    read[i].insert(key, value);
            }
        }
        // The predicate explains nothing away, so each differing value fails the test. This local
        // list hides the function of the same name inside the loop.
        const QStringList differences
            = compareFields(read[0], read[1], agreementByClass, [](const QString&) { return false; });
        EXPECT_TRUE(differences.isEmpty()) << qPrintable(differences.join(QLatin1Char('\n')));
    }
    printAgreement(" (versions)", agreementByClass);
}

struct Twin
{
    const char* family;
    // Selects which entries customValuesByEntry() collects: assignments when true, resources when
    // false.
    bool assignments;
};

const Twin twins[] = {
    { "resource-text", false },
    { "resource-numbers", false },
    { "assignment-text", true },
    { "assignment-flags", true },
};

// Compares custom fields alone, without the known-difference table, and fails if a family yields
// too few values to compare. An empty read on both sides therefore cannot pass here.
TEST(MppCustomFieldTwins, ResourceAndAssignmentCustomFieldsAgreeWithTheXmlTwin)
{
    PL_REQUIRE_MPP_SAMPLES();
    for (const Twin& twin : twins) {
        const QString folder = QDir(mppSamplesFolder()).filePath(QStringLiteral("generated/") + twin.family);
        const QString stem = QDir(folder).filePath(QLatin1String(twin.family) + QStringLiteral("-project2019-"));
        PLProject fromMpp;
        PLError error;
        ASSERT_TRUE(loadMPPFile(fromMpp, stem + QStringLiteral("mpp14.mpp"), &error))
            << twin.family << ": " << qPrintable(error.localizedFailureReason());
        QFile xmlFile(stem + QStringLiteral("mspdi.xml"));
        ASSERT_TRUE(xmlFile.open(QIODevice::ReadOnly)) << twin.family;
        PLProject fromXml;
        ASSERT_TRUE(loadXMLFile(fromXml, xmlFile.readAll(), &error))
            << twin.family << ": " << qPrintable(error.localizedFailureReason());

        // Declared inside the loop because differences() adds to whatever the counters hold; each
        // family then has to reach the minimum on its own.
        qsizetype agreed = 0;
        qsizetype expected = 0;
        const QStringList lines = differences(customValuesByEntry(fromMpp, twin.assignments),
            customValuesByEntry(fromXml, twin.assignments), &agreed, &expected);
        // The twin holds a value for every field of the family: an empty comparison would prove nothing.
        EXPECT_GE(expected, 20) << twin.family;
        EXPECT_TRUE(lines.isEmpty()) << twin.family << ": " << agreed << " of " << expected
                                     << " values agree; differences:\n"
                                     << qPrintable(lines.join(QLatin1Char('\n')));
    }
}

// Resource custom fields of the same project saved by Project 2000 and Project 2010: Wade Golden holds one
// value in each of the hundred fields; the files store them in different places, and both read alike.
TEST(MppCustomFieldTwins, ResourceCustomFieldsOfEveryVersion)
{
    PL_REQUIRE_MPP_SAMPLES();
    // Holds the expected text per column in the form comparable() produces. It stands in for the
    // XML side when the files are compared below.
    QMap<QString, QString> expected;
    const QString prefix = QStringLiteral("PLResourceCustomColumn");
    // Builds a UTC time as text: day(1, 3, "08:00") gives "2006-01-03T08:00:00.000Z". Month and
    // day are padded to two digits, since the comparison is by string.
    const auto day = [](int month, int k, const char* time) {
        return QStringLiteral("2006-%1-%2T%3:00.000Z")
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(k, 2, 10, QLatin1Char('0'))
            .arg(QLatin1String(time));
    };
    // One loop covers ranges of different length: 30 texts, 20 numbers and 10 each of cost, date,
    // start, finish and duration, 100 in all. The outline codes added afterwards bring the map to
    // 110; there k = 3 gives 'A' + 2 three times, "CCC".
    for (int k = 1; k <= 30; ++k) {
        expected.insert(prefix + QStringLiteral("Text%1").arg(k), QString::number(k));
        if (k <= 20)
            expected.insert(prefix + QStringLiteral("Number%1").arg(k), QString::number(k));
        // The remaining kinds have ten fields each, so from 11 on just texts and, up to 20,
        // numbers are added.
        if (k > 10)
            continue;
        expected.insert(prefix + QStringLiteral("Cost%1").arg(k), QString::number(k));
        expected.insert(prefix + QStringLiteral("Date%1").arg(k), day(1, k, "08:00"));
        expected.insert(prefix + QStringLiteral("Start%1").arg(k), day(2, k, "08:00"));
        expected.insert(prefix + QStringLiteral("Finish%1").arg(k), day(3, k, "17:00"));
        expected.insert(prefix + QStringLiteral("Duration%1").arg(k), QStringLiteral("%1 d").arg(k));
    }
    // Wade Golden also holds "AAA" … "JJJ" in Outline Code1–10.
    for (int k = 1; k <= 10; ++k)
        expected.insert(prefix + QStringLiteral("OutlineCode%1").arg(k), QString(3, QChar(u'A' + k - 1)));
    for (const char* file : { "mpp9resource.mpp", "mpp14resource.mpp" }) {
        PLProject project;
        PLError error;
        ASSERT_TRUE(loadMPPFile(project, QDir(mppSamplesFolder()).filePath(QLatin1String(file)), &error))
            << file << ": " << qPrintable(error.localizedFailureReason());
        const QMap<QString, QMap<QString, QString>> read = customValuesByEntry(project, false);
        QMap<QString, QMap<QString, QString>> want;
        // Every resource that was read is expected with no values at first. A custom value that
        // lands on the wrong resource then shows up as a difference instead of going unnoticed.
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            want.insert(it.key(), {});
        // Replaces the empty map for this resource. If the file did not yield the resource, this
        // adds it, and differences() reports it as not read.
        want.insert(QStringLiteral("Wade Golden"), expected);
        qsizetype agreed = 0;
        qsizetype count = 0;
        // The expected table takes the XML's place, so in failure messages "xml=" shows the value
        // this test wants.
        const QStringList lines = differences(read, want, &agreed, &count);
        EXPECT_TRUE(lines.isEmpty()) << file << ": " << agreed << " of " << count << " values agree; differences:\n"
                                     << qPrintable(lines.join(QLatin1Char('\n')));
    }
}

} // namespace
