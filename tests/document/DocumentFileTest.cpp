/*
 * Takes whole documents through real files in a temporary folder: a plan is built, saved, read
 * into a second PLDocument and compared with the first. The second document is a separate object,
 * so the checks see what was read back and not what stayed in memory. Failures are provoked with a
 * folder standing at the target path, a file cut short or a missing file, and the state from
 * before must then survive.
 */
#include "document/PLDocument.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "support/GeneratedPlan.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one, so a
// comparison with expected bytes also fails when the file is gone.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentFile, WritesAndReadsTheProjectAndKeepsTheOldFileWhenAWriteFails)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.plp6"));
    PLDocument document;
    document.project()->setTitle(QStringLiteral("First"));
    PLError error;
    ASSERT_TRUE(document.writeToFile(path, &error));
    const QByteArray written = contents(path);
    // Looks at bytes 32 to 35 directly, so a shift in the layout shows here even if writer and
    // reader were changed together.
    EXPECT_EQ(written.mid(32, 4), QByteArray("6bLP"));

    PLDocument reader;
    ASSERT_TRUE(reader.readFromFile(path, false, &error));
    EXPECT_EQ(reader.project()->title(), QStringLiteral("First"));
    EXPECT_EQ(reader.project()->guid(), document.project()->guid());
    // The project must point back to the document that read it, not to the one that wrote the
    // file.
    EXPECT_EQ(reader.project()->document(), &reader);
    EXPECT_TRUE(reader.didFinishLoading());

    // A save that cannot replace what is there (a folder of that name) fails with an error and leaves it.
    const QString blocked = folder.filePath(QStringLiteral("blocked.plp6"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    {
        QFile inside(blocked + QStringLiteral("/keep"));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.write("kept");
    }
    // The earlier calls used the same variable, so it is cleared first; an error found afterwards
    // then comes from this write.
    error = PLError();
    EXPECT_FALSE(document.writeToFile(blocked, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(contents(blocked + QStringLiteral("/keep")), QByteArray("kept"));
    EXPECT_EQ(contents(path), written);
}

TEST(DocumentFile, AFileThatCannotBeReadLeavesTheDocumentsProjectAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("damaged.plp6"));
    PLDocument source;
    source.project()->setTitle(QStringLiteral("Damaged"));
    ASSERT_TRUE(source.writeToFile(path, nullptr));
    QByteArray data = contents(path);
    // Cutting from the end leaves the beginning as written, so the reader meets a file that starts
    // properly and ends too soon.
    data.chop(40);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    PLDocument document;
    document.project()->setTitle(QStringLiteral("Open"));
    // Kept to compare identity: the title alone would not show that the project had been swapped
    // for another one with the same title.
    PLProject* before = document.project();
    PLError error;
    EXPECT_FALSE(document.readFromFile(path, false, &error));
    EXPECT_EQ(error.code(), 2);
    EXPECT_EQ(document.project(), before);
    EXPECT_EQ(document.project()->title(), QStringLiteral("Open"));
    EXPECT_FALSE(document.readFromFile(folder.filePath(QStringLiteral("missing.plp6")), false, &error));
}

TEST(DocumentFile, EverySaveNotesItsTimeAndRevisionWhichTheFileKeeps)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.plp6"));
    PLDocument document;
    PLProject& project = *document.project();
    ASSERT_EQ(project.lastSave(), PLNoDate);
    ASSERT_EQ(project.revision(), 0);
    // Registered after the starting values are checked. The count is 1 after the first save, 2
    // after the second and still 2 after the one that fails.
    NotificationRecorder recorder(PLProjectInfoDidChange, &document);
    PLError error;
    // The clock moves during the save, so the stamp only has to lie between a time taken before
    // and one taken after; equal times are allowed.
    const PLDateTime before = currentDateTime();
    ASSERT_TRUE(document.saveToURL(path, &error));
    EXPECT_GE(project.lastSave(), before);
    EXPECT_LE(project.lastSave(), currentDateTime());
    EXPECT_EQ(project.revision(), 1);
    // The project page shows them at once.
    EXPECT_EQ(recorder.count(), 1);
    // The plan was not edited since the first save, yet the revision goes from 1 to 2: it counts
    // saves, not edits.
    ASSERT_TRUE(document.saveToURL(path, &error));
    EXPECT_EQ(project.revision(), 2);

    PLDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path, false, &error));
    // The file must hold the time and revision of the very save that wrote it, so both have to be
    // set before the project is written out. Set afterwards, the reopened plan would show revision
    // 1.
    EXPECT_EQ(reopened.project()->lastSave(), project.lastSave());
    EXPECT_EQ(reopened.project()->revision(), 2);

    // A save that fails leaves them as they were.
    const PLDateTime saved = project.lastSave();
    const QString blocked = folder.filePath(QStringLiteral("blocked.plp6"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    EXPECT_FALSE(document.saveToURL(blocked, &error));
    EXPECT_EQ(project.lastSave(), saved);
    EXPECT_EQ(project.revision(), 2);
    EXPECT_EQ(recorder.count(), 2);
}

// Every view of a saved document comes back with the table it shows, the columns added to it, its custom
// tables and its graph area; the tracking chart shows its tracking table again, not the first table.
TEST(DocumentFile, EveryViewKeepsItsTablesColumnsAndGraphAreaThroughASaveAndAReopen)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("views.plp6"));
    PLDocument document;
    PLProject& project = *document.project();
    // What a view showed before the save, with the column identifiers in order. It is stored under
    // the view's name because the reopened project has configuration objects of its own.
    struct Changed
    {
        QString table;
        QString added;
        QStringList columns;
    };
    QMap<QString, Changed> changed;
    for (const auto& config : project.viewDisplayConfigs()) {
        auto* grid = dynamic_cast<PLGridViewDisplayConfig*>(config.get());
        if (!grid || !grid->hasTables())
            continue;
        // A column the table does not show yet, at its end (the WBS code in a task table).
        Changed change;
        change.table = grid->currentTableName();
        ASSERT_FALSE(change.table.isEmpty()) << config->name().toStdString();
        // The first candidate that the view knows and its current table lacks is taken. A view
        // that does not know PLTaskWBSCode, or shows it already, goes on to PLResourceCost. If
        // none fits, the assertion below stops the test instead of letting the view pass
        // unchanged.
        for (const char* identifier : { "PLTaskWBSCode", "PLResourceCost", "PLResourceCode", "PLTaskCost" }) {
            const QString name = QString::fromLatin1(identifier);
            if (grid->columnDescriptionForColumnWithName(name) && !grid->currentTableContainsColumnWithName(name)) {
                change.added = name;
                break;
            }
        }
        ASSERT_FALSE(change.added.isEmpty()) << config->name().toStdString();
        grid->addColumn(grid->columnDescriptionForColumnWithName(change.added));
        // The new table must not become the current one: after reopening, the current table is
        // compared with the name taken before this call.
        grid->addCustomTable(QStringLiteral("Mine"));
        for (const auto& column : grid->columnsForTableWithName(change.table))
            change.columns.append(column->identifier());
        ASSERT_TRUE(change.columns.contains(change.added));
        if (auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(grid)) {
            timeline->addSummaryGraphOfType(0, 0);
            timeline->setSummaryGraphAreaVisible(true);
        }
        changed.insert(config->name(), change);
    }
    // value() returns a default entry for a missing key, so presence is asserted first.
    ASSERT_TRUE(changed.contains(QStringLiteral("PLTaskGanttTracking")));
    EXPECT_EQ(changed.value(QStringLiteral("PLTaskGanttTracking")).table, QStringLiteral("TaskTableTrackingColumns"));
    PLError error;
    ASSERT_TRUE(document.writeToFile(path, &error));

    PLDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path, false, &error));
    // Walks the recorded views, not those of the reopened project, so a view lost on the way fails
    // instead of going unnoticed.
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        auto* grid
            = dynamic_cast<PLGridViewDisplayConfig*>(reopened.project()->displayConfigForViewWithName(it.key()).get());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->currentTableName(), it->table);
        QStringList columns;
        for (const auto& column : grid->columnsForTableWithName(it->table))
            columns.append(column->identifier());
        EXPECT_EQ(columns, it->columns);
        EXPECT_TRUE(grid->customTableNames().contains(QStringLiteral("Mine")));
        if (auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(grid)) {
            EXPECT_EQ(timeline->numberOfSummaryGraphs(), 1u);
            EXPECT_TRUE(timeline->summaryGraphAreaVisible());
        }
    }
}

// Every view's timescale of a reopened plan spans the plan, whichever view shows first: a plan of 5,000 tasks one
// after another from December 2026 over 56 years, saved and read back, before and after its first calculation.
// Read with the range of a new project (around today), a view switched to drew nine days and its whole-view
// picture was as wide as the window.
TEST(DocumentFile, EveryViewsTimescaleOfAReopenedPlanSpansThePlan)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("decades.plp6"));
    PLDocument document;
    PLProject& project = *document.project();
    // Times count minutes, 1,440 to a day, so 480 starts the plan at 08:00.
    project.setStartDate(dateTimeFromYearMonthDay(2026, 12, 1) + 480);
    // 56 years of working days (261 a year) shared by 5,000 tasks.
    const auto tasks = fillTaskChain(project, 5000, 56 * 261 * 480 / 5000);
    // 56 years from the start is December 2082; the bound is a month earlier to leave room for
    // rounding.
    ASSERT_GE(tasks.back()->finish(), dateTimeFromYearMonthDay(2082, 11, 1));
    PLError error;
    ASSERT_TRUE(document.writeToFile(path, &error));

    PLDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path, false, &error));
    PLProject& read = *reopened.project();
    // The order matters: the ranges must be right as read, before a calculation could set them
    // anew.
    for (const char* stage : { "as read", "calculated" }) {
        if (std::string_view(stage) == "calculated") {
            read.setNeedsRecalc(true);
            read.recalcProject();
        }
        for (const auto& config : read.viewDisplayConfigs()) {
            auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(config.get());
            if (!timeline)
                continue;
            SCOPED_TRACE(stage + std::string(" ") + config->name().toStdString());
            ASSERT_FALSE(timeline->useCustomTimelineRange());
            // The expected dates come from the tasks of the saved document, so dates read wrongly
            // cannot shift both sides of the comparison together.
            EXPECT_LE(timeline->timelineStartDate(), tasks.front()->start());
            EXPECT_GE(timeline->timelineFinishDate(), tasks.back()->finish())
                << "ends on day " << timeline->timelineFinishDate() / 1440 << ", the plan on day "
                << tasks.back()->finish() / 1440;
        }
    }
}

} // namespace
