#include "ProjectTestSupport.h"
#include "exchange/PLProjectICalendar.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLShareEventsGeneration.h"
#include "inspectors/PLTaskInspectorValues.h"
#include "platform/PLError.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// New tasks of a "Standard" document are manually scheduled. A row given only a name there, typed or read from
// an outline, has its start, finish and duration left empty: it has no dates, and the sheet, the inspector, the
// chart, the summaries and the exports all say so.
class ManualTasksWithoutDates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        project.setCurrentDate(at(0, 8));
        ASSERT_EQ(project.newTaskMode(), PLTaskMode::Manual);
        group = appendTask(project, QStringLiteral("Group"));
        dated = appendTask(project, QStringLiteral("Dated"), group.get());
        dated->setStart(at(1, 8));
        dated->setManualStart(at(1, 8));
        dated->setManualFinish(at(2, 17));
        dated->setManualDuration(960);
        dated->setEstimated(false);
        ideas = appendTask(project, QStringLiteral("Ideas"));
        rebuildProject(project);
        ASSERT_EQ(rowNames(project), QStringList({ "Group", "Dated", "Ideas" }));

        // Typed: a blank row below Dated given a name, as the sheet makes it.
        ASSERT_TRUE(project.createTasks(1, 2));
        typed = project.taskAtRow(2);
        ASSERT_TRUE(typed->setValue(QStringLiteral("Typed"), QStringLiteral("PLTaskName"), true, true, {}));
        // Imported from an outline file below Ideas, and made its child.
        const QString file = folder.filePath(QStringLiteral("Outline.opml"));
        ASSERT_TRUE(writeFixtureFile(file,
            QByteArrayLiteral("<?xml version=\"1.0\"?><opml version=\"1.0\"><head><title>Outline</title></head>"
                              "<body><outline text=\"Imported\"/></body></opml>")));
        PLError error;
        ASSERT_TRUE(loadTasksFromUrl(project, file, {}, 4, &error)) << error.localizedDescription().toStdString();
        imported = taskNamed(project, QStringLiteral("Imported"));
        ASSERT_NE(imported, nullptr);
        project.indentTasksAtRows(PLIndexSet { uint64_t(project.rowForTask(imported.get())) });
        settleProject(project);
        ASSERT_EQ(imported->summaryTask(), ideas.get());
        ASSERT_EQ(rowNames(project), QStringList({ "Group", "Dated", "Typed", "Ideas", "Imported" }));
    }

    QTemporaryDir folder;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> group, dated, ideas, typed, imported;
};

} // namespace

TEST_F(ManualTasksWithoutDates, SheetInspectorAndChartShowNoDates)
{
    for (const auto& task : { typed, imported }) {
        SCOPED_TRACE(task->name().toStdString());
        EXPECT_TRUE(task->hasNoDates());
        for (const char* column : { "PLTaskStart", "PLTaskFinish", "PLTaskDurationString" })
            EXPECT_EQ(task->valueForColumn(QLatin1String(column)), QVariant(QString())) << column;
        const PLTaskSelectionValues inspector = PLTaskInspectorValues::merge({ task.get() }, project);
        EXPECT_EQ(inspector.durationText, std::optional<QString>(QString()));
        EXPECT_EQ(inspector.manualStartText, std::optional<QString>(QLatin1String("")));
        EXPECT_EQ(inspector.manualFinishText, std::optional<QString>(QLatin1String("")));
        EXPECT_FALSE(task->shouldShowBar());
    }
    EXPECT_FALSE(dated->hasNoDates());
    EXPECT_TRUE(dated->shouldShowBar());
}

TEST_F(ManualTasksWithoutDates, ASummaryTakesNothingOfTheirDates)
{
    // Group spans Dated alone; Ideas holds nothing dated: it lies at the project start without duration, and no
    // estimate comes up from the estimated durations the rows were made with.
    ASSERT_TRUE(typed->estimated());
    EXPECT_EQ(group->start(), at(1, 8));
    EXPECT_EQ(group->finish(), at(2, 17));
    EXPECT_DOUBLE_EQ(group->summaryDuration(), 960);
    EXPECT_FALSE(group->estimated());
    EXPECT_EQ(ideas->start(), project.startDate());
    EXPECT_EQ(ideas->duration(), 0);
    EXPECT_FALSE(ideas->estimated());

    // A start and finish typed give the task its dates: then it counts.
    ASSERT_TRUE(typed->setValue(nsDateFromDateTime(at(3, 8)), QStringLiteral("PLTaskStart"), true, true, {}));
    ASSERT_TRUE(typed->setValue(nsDateFromDateTime(at(3, 17)), QStringLiteral("PLTaskFinish"), true, true, {}));
    settleProject(project);
    EXPECT_FALSE(typed->hasNoDates());
    EXPECT_EQ(group->finish(), at(3, 17));
}

TEST_F(ManualTasksWithoutDates, ExportsMakeNoEventOfThem)
{
    PLGenerateEventsOption option;
    for (const auto& task : project.tasks())
        option.entries().append(task);
    QStringList shared;
    for (const PLShareEventsJob::Item& item : shareEventsJob(project, option).tasks)
        shared.append(item.title);
    EXPECT_EQ(shared, QStringList({ "Dated" }));

    const QString calendar = QString::fromUtf8(exportICalFileWithOptions(project, {}));
    EXPECT_TRUE(calendar.contains(QStringLiteral("SUMMARY:Dated")));
    EXPECT_FALSE(calendar.contains(QStringLiteral("SUMMARY:Typed")));
    EXPECT_FALSE(calendar.contains(QStringLiteral("SUMMARY:Imported")));
}
