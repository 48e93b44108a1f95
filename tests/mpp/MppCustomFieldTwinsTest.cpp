#include "MppTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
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

// The custom fields of resources and assignments, read from MPP files that Microsoft Project saved along with
// a Microsoft Project XML file of the same content: the XML, read by the exchange import, holds the values the
// MPP file has to give.

namespace {

/// One custom value as text for comparison. A flag that is not set is the same as none; numbers compare at
/// the precision the exchange file keeps.
QString comparable(const QVariant& value)
{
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

QMap<QString, QString> comparableValues(const PLEntry& entry)
{
    QMap<QString, QString> values;
    for (auto it = entry.customColumnValues().cbegin(); it != entry.customColumnValues().cend(); ++it) {
        if (const QString text = comparable(it.value()); !text.isEmpty())
            values.insert(it.key(), text);
    }
    return values;
}

/// Every resource's values by name, every assignment's by "task / resource".
QMap<QString, QMap<QString, QString>> customValuesByEntry(const PLProject& project, bool assignments)
{
    QMap<QString, QMap<QString, QString>> entries;
    if (assignments) {
        for (const auto& assignment : project.assignments()) {
            if (assignment->task() && assignment->resource())
                entries.insert(assignment->task()->name() + QStringLiteral(" / ") + assignment->resource()->name(),
                    comparableValues(*assignment));
        }
    } else {
        for (const auto& resource : project.resources())
            entries.insert(resource->name(), comparableValues(*resource));
    }
    return entries;
}

struct Twin
{
    const char* family;
    bool assignments;
};

const Twin twins[] = {
    { "resource-text", false },
    { "resource-numbers", false },
    { "assignment-text", true },
    { "assignment-flags", true },
};

/// The values the two files give differently: "entry: column mpp=… xml=…", one line each.
QStringList differences(const QMap<QString, QMap<QString, QString>>& mpp,
    const QMap<QString, QMap<QString, QString>>& xml, qsizetype* agreed, qsizetype* expected)
{
    QStringList lines;
    QStringList names = xml.keys();
    for (const QString& name : mpp.keys()) {
        if (!xml.contains(name))
            names.append(name);
    }
    for (const QString& name : std::as_const(names)) {
        if (!mpp.contains(name)) {
            lines.append(name + QStringLiteral(": not read from the MPP file"));
            continue;
        }
        if (!xml.contains(name)) {
            lines.append(name + QStringLiteral(": not in the XML file"));
            continue;
        }
        const QMap<QString, QString>& ours = mpp.value(name);
        const QMap<QString, QString>& theirs = xml.value(name);
        QStringList columns = theirs.keys();
        for (const QString& column : ours.keys()) {
            if (!theirs.contains(column))
                columns.append(column);
        }
        for (const QString& column : std::as_const(columns)) {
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
    QMap<QString, QString> expected;
    const QString prefix = QStringLiteral("PLResourceCustomColumn");
    const auto day = [](int month, int k, const char* time) {
        return QStringLiteral("2006-%1-%2T%3:00.000Z")
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(k, 2, 10, QLatin1Char('0'))
            .arg(QLatin1String(time));
    };
    for (int k = 1; k <= 30; ++k) {
        expected.insert(prefix + QStringLiteral("Text%1").arg(k), QString::number(k));
        if (k <= 20)
            expected.insert(prefix + QStringLiteral("Number%1").arg(k), QString::number(k));
        if (k > 10)
            continue;
        expected.insert(prefix + QStringLiteral("Cost%1").arg(k), QString::number(k));
        expected.insert(prefix + QStringLiteral("Date%1").arg(k), day(1, k, "08:00"));
        expected.insert(prefix + QStringLiteral("Start%1").arg(k), day(2, k, "08:00"));
        expected.insert(prefix + QStringLiteral("Finish%1").arg(k), day(3, k, "17:00"));
        expected.insert(prefix + QStringLiteral("Duration%1").arg(k), QStringLiteral("%1 d").arg(k));
    }
    for (const char* file : { "mpp9resource.mpp", "mpp14resource.mpp" }) {
        PLProject project;
        PLError error;
        ASSERT_TRUE(loadMPPFile(project, QDir(mppSamplesFolder()).filePath(QLatin1String(file)), &error))
            << file << ": " << qPrintable(error.localizedFailureReason());
        const QMap<QString, QMap<QString, QString>> read = customValuesByEntry(project, false);
        QMap<QString, QMap<QString, QString>> want;
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            want.insert(it.key(), {});
        want.insert(QStringLiteral("Wade Golden"), expected);
        qsizetype agreed = 0;
        qsizetype count = 0;
        const QStringList lines = differences(read, want, &agreed, &count);
        EXPECT_TRUE(lines.isEmpty()) << file << ": " << agreed << " of " << count << " values agree; differences:\n"
                                     << qPrintable(lines.join(QLatin1Char('\n')));
    }
}

} // namespace
