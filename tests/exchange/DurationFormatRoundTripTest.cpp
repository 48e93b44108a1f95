#include "MSPDITestSupport.h"
#include "model/NativeFileTestSupport.h"
#include "model/entries/PLBaseline.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Every duration format through the native file and the exchange document: the project's default, a task's
// duration and levelling delay, a link's lag and a saved baseline keep it; a number that names no format
// reads as each reader's default.

namespace {

using DF = PLDurationFormat;

std::shared_ptr<PLTask> durationFormatPlanTask(const PLProject& project, const QString& name)
{
    for (const auto& task : project.tasks())
        if (task->name() == name)
            return task;
    return nullptr;
}

const DF allDurationFormats[] = { DF::Minutes, DF::ElapsedMinutes, DF::Hours, DF::ElapsedHours, DF::Days,
    DF::ElapsedDays, DF::Weeks, DF::ElapsedWeeks, DF::Months, DF::ElapsedMonths, DF::Percent, DF::ElapsedPercent,
    DF::None, DF::EstimatedMinutes, DF::EstimatedElapsedMinutes, DF::EstimatedHours, DF::EstimatedElapsedHours,
    DF::EstimatedDays, DF::EstimatedElapsedDays, DF::EstimatedWeeks, DF::EstimatedElapsedWeeks, DF::EstimatedMonths,
    DF::EstimatedElapsedMonths, DF::EstimatedPercent, DF::EstimatedElapsedPercent, DF::EstimatedNone };

/// The formats one small plan holds: the project's default, a task's duration and delay, a lag, a baseline.
struct HeldDurationFormats
{
    DF project, task, delay, lag, baseline;
};

HeldDurationFormats heldDurationFormats(const PLProject& project)
{
    const std::shared_ptr<PLTask> task = durationFormatPlanTask(project, QStringLiteral("Pour"));
    const std::shared_ptr<PLTask> successor = durationFormatPlanTask(project, QStringLiteral("Cure"));
    EXPECT_TRUE(task && successor);
    if (!task || !successor || successor->predecessorLinks().isEmpty()) {
        ADD_FAILURE() << "the plan lost its tasks or link";
        return {};
    }
    return { project.durationFormat(), task->durationFormat(), task->levelingDelayFormat(),
        successor->predecessorLinks().first()->lagFormat(), task->baselineAtIndex(1)->durationFormat() };
}

/// A plan of two linked tasks whose every format is `format`.
void buildDurationFormatPlan(PLDocument& document, DF format)
{
    PLProject& p = *document.project();
    p.setStartDate(at(0, 8));
    const auto pour = appendTask(p, QStringLiteral("Pour"));
    const auto cure = appendTask(p, QStringLiteral("Cure"));
    const auto link = p.createLinkWithPredecessor(pour.get(), cure.get());
    ASSERT_NE(link, nullptr);
    link->setLag(480);
    rebuildProject(p);
    pour->saveBaseline(1);
    p.setBaselineSaveDate(at(0, 9), 1);

    p.setDurationFormat(format);
    pour->setDurationFormat(format);
    pour->setLevelingDelayFormat(format);
    link->setLagFormat(format);
    pour->baselineAtIndex(1)->setDurationFormat(format);
}

std::unique_ptr<PLProject> formatsThroughNativeFile(PLProject& project)
{
    PLError error;
    auto opened = openNativeFile(project.exportPLPFileAsTemplate(false), &error);
    EXPECT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();
    return opened;
}

std::unique_ptr<PLProject> formatsThroughMSPDI(PLProject& project)
{
    PLError error;
    auto imported = importMSPDI(exportMSPDI(project).toUtf8(), &error);
    EXPECT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    return imported;
}

void expectSameDurationFormats(const HeldDurationFormats& expected, const HeldDurationFormats& actual)
{
    EXPECT_EQ(actual.project, expected.project);
    EXPECT_EQ(actual.task, expected.task);
    EXPECT_EQ(actual.delay, expected.delay);
    EXPECT_EQ(actual.lag, expected.lag);
    EXPECT_EQ(actual.baseline, expected.baseline);
}

} // namespace

TEST(DurationFormatRoundTrip, EveryFormatComesBackFromBothFiles)
{
    const std::pair<const char*, std::function<std::unique_ptr<PLProject>(PLProject&)>> files[]
        = { { "native", formatsThroughNativeFile }, { "exchange", formatsThroughMSPDI } };
    for (const DF format : allDurationFormats) {
        for (const auto& [file, roundTrip] : files) {
            SCOPED_TRACE(testing::Message() << file << " " << storedValue(format));
            PLDocument document;
            buildDurationFormatPlan(document, format);
            const HeldDurationFormats held = heldDurationFormats(*document.project());
            // The task holds no None: it stands for days.
            EXPECT_EQ(held.task,
                withEstimated(format, false) == DF::None ? withEstimated(DF::Days, isEstimated(format)) : format);
            EXPECT_EQ(held.lag, format);
            const std::unique_ptr<PLProject> read = roundTrip(*document.project());
            ASSERT_NE(read, nullptr);
            expectSameDurationFormats(held, heldDurationFormats(*read));
        }
    }
}

TEST(DurationFormatRoundTrip, NumbersThatNameNoFormatReadAsTheReadersDefaults)
{
    for (const int32_t code : { 0, 2, 13, 34, 45, 54, 60, 1000, -1 }) {
        SCOPED_TRACE(code);
        // A damaged writer: the number goes into the files as it is.
        PLDocument document;
        buildDurationFormatPlan(document, static_cast<DF>(code));
        ASSERT_EQ(storedValue(heldDurationFormats(*document.project()).lag), code);

        const std::unique_ptr<PLProject> native = formatsThroughNativeFile(*document.project());
        ASSERT_NE(native, nullptr);
        expectSameDurationFormats({ DF::Days, DF::Days, DF::Days, DF::Days, DF::Days }, heldDurationFormats(*native));

        // The exchange reader keeps what a new plan has where an element names no format; the document's own
        // Estimated element (written for numbers above 34) keeps the task an estimate.
        const std::unique_ptr<PLProject> exchanged = formatsThroughMSPDI(*document.project());
        ASSERT_NE(exchanged, nullptr);
        PLDocument fresh;
        const auto blank = PLTask::taskWithProject(fresh.project());
        expectSameDurationFormats(
            { DF::Days, code > 34 ? DF::EstimatedDays : DF::Days, blank->levelingDelayFormat(), DF::Days, DF::Days },
            heldDurationFormats(*exchanged));
    }
}
