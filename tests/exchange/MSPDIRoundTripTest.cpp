#include "MSPDITestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/NativeFileTestSupport.h"
#include "model/PLAssignment.h"
#include "model/PLBaseline.h"
#include "model/PLLink.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"

namespace {

std::shared_ptr<PLTask> taskWithName(const PLProject& project, const QString& name)
{
    for (const auto& task : project.tasks()) {
        if (task->name() == name)
            return task;
    }
    return nullptr;
}

} // namespace

TEST_F(RichProject, ExportedAndImportedKeepsItsEntriesAndWritesTheSameText)
{
    PLProject& original = *document.project();
    design->setNotes(QStringLiteral("Notes with ]]> inside"));
    design->setCustomColumnValue(QStringLiteral("north"), QStringLiteral("PLTaskCustomColumnText1"));
    crew->setCustomColumnValue(float(12.5), QStringLiteral("PLResourceCustomColumnNumber1"));
    const QByteArray first = exportXMLFileWithOptions(original);

    PLError error;
    const auto imported = importMSPDI(first, &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();

    // Every task comes back in outline order with its dates, work and mode.
    ASSERT_EQ(imported->tasks().size(), original.tasks().size());
    for (qsizetype index = 1; index < original.tasks().size(); ++index) {
        const PLTask& expected = *original.tasks()[index];
        const PLTask& actual = *imported->tasks()[index];
        SCOPED_TRACE(expected.name().toStdString());
        EXPECT_EQ(actual.name(), expected.name());
        EXPECT_EQ(actual.uid(), expected.uid());
        EXPECT_EQ(actual.outlineNumber(), expected.outlineNumber());
        EXPECT_EQ(actual.outlineLevel(), expected.outlineLevel());
        EXPECT_EQ(actual.taskMode(), expected.taskMode());
        EXPECT_EQ(actual.start(), expected.start());
        EXPECT_EQ(actual.finish(), expected.finish());
        EXPECT_EQ(actual.duration(), expected.duration());
        EXPECT_EQ(actual.work(), expected.work());
        EXPECT_EQ(actual.actualWork(), expected.actualWork());
        EXPECT_EQ(actual.notes(), expected.notes());
    }
    const auto design = taskWithName(*imported, QStringLiteral("Design"));
    const auto build = taskWithName(*imported, QStringLiteral("Build"));
    ASSERT_TRUE(design && build);
    EXPECT_EQ(design->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnText1")), QStringLiteral("north"));
    EXPECT_EQ(design->baselineAtIndex(0)->start(), this->design->baselineAtIndex(0)->start());
    EXPECT_EQ(design->baselineAtIndex(0)->finish(), this->design->baselineAtIndex(0)->finish());
    ASSERT_EQ(build->predecessorLinks().size(), 1);
    EXPECT_EQ(build->predecessorLinks().first()->predecessor(), design.get());
    EXPECT_EQ(build->predecessorLinks().first()->lag(), 60);
    EXPECT_EQ(imported->links().size(), 2);

    ASSERT_EQ(imported->resources().size(), 3);
    const auto& crew = imported->resources()[0];
    EXPECT_EQ(crew->name(), QStringLiteral("Crew"));
    EXPECT_EQ(crew->uid(), this->crew->uid());
    EXPECT_DOUBLE_EQ(crew->costRateTableAtIndex(0)->first()->costPerUse(), 10);
    EXPECT_EQ(crew->costRateTableAtIndex(1)->size(), 2);
    EXPECT_FLOAT_EQ(crew->customColumnValueForKey(QStringLiteral("PLResourceCustomColumnNumber1")).toFloat(), 12.5f);
    EXPECT_EQ(imported->resources()[1]->materialLabel(), QStringLiteral("t"));
    EXPECT_EQ(imported->resources()[2]->type(), PLResourceType::Cost);

    ASSERT_EQ(imported->assignments().size(), 3);
    for (qsizetype index = 0; index < 3; ++index) {
        const PLAssignment& expected = *original.assignments()[index];
        const PLAssignment& actual = *imported->assignments()[index];
        EXPECT_EQ(actual.uid(), expected.uid());
        EXPECT_EQ(actual.task()->uid(), expected.task()->uid());
        EXPECT_EQ(actual.resource()->uid(), expected.resource()->uid());
        // A cost resource's assignment calculates with the fixed units of cost resources.
        if (expected.resource()->type() != PLResourceType::Cost) {
            EXPECT_DOUBLE_EQ(actual.units(), expected.units());
        }
    }
    EXPECT_EQ(imported->assignments()[0]->timephasedData()->workContour(), PLWorkContour::BackLoaded);
    // The task sums its assignments again; the split task keeps its own distribution.
    EXPECT_EQ(build->actualStart(), this->build->actualStart());
    EXPECT_DOUBLE_EQ(build->cost(), this->build->cost());
    EXPECT_DOUBLE_EQ(build->actualCost(), this->build->actualCost());
    EXPECT_EQ(design->timephasedData()->workContour(), this->design->timephasedData()->workContour());
    EXPECT_EQ(design->timephasedData()->data().size(), this->design->timephasedData()->data().size());
    EXPECT_EQ(design->timephasedData()->splitDuration(), this->design->timephasedData()->splitDuration());
    EXPECT_DOUBLE_EQ(imported->assignments()[0]->actualWork(), 240);

    ASSERT_FALSE(imported->projectCalendar()->exceptionDefs().isEmpty());
    EXPECT_EQ(imported->projectCalendar()->exceptionDefs().first()->name(), QStringLiteral("Works holiday"));
    EXPECT_EQ(design->notes(), QStringLiteral("Notes with ]]> inside"));

    // Written again, read again and written once more: the same text.
    const QByteArray second = exportXMLFileWithOptions(*imported);
    const auto reimported = importMSPDI(second, &error);
    ASSERT_NE(reimported, nullptr) << error.localizedFailureReason().toStdString();
    const QByteArray third = exportXMLFileWithOptions(*reimported);
    EXPECT_EQ(QString::fromUtf8(third).toStdString(), QString::fromUtf8(second).toStdString());
}
