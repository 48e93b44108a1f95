/*
 * Builds a small plan with one manual task whose dates are left empty, sends it through Microsoft
 * Project XML and checks what comes back. One test compares snapshots of the tasks before and
 * after the round trip, another feeds handwritten task elements to the import, and the third looks
 * at the elements the export writes. They all turn on the difference between a null manual text,
 * meaning there is none, and an empty one, meaning the value was left empty. Both projects are
 * settled before their snapshots are compared, so calculated values are compared with calculated
 * values.
 */
#include "MSPDITestSupport.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLIndexSet.h"

#include <gtest/gtest.h>

#include <optional>

// A manually scheduled task whose start and finish were left empty has no dates: it widens no summary and
// adds nothing to the summary's progress. Microsoft Project XML carries that as empty start and finish
// texts beside the scheduled dates; without them a read gave such a task its scheduled dates, and its
// summary another span, duration and progress.

namespace {

/// A summary over two manual tasks, one without dates and half done, one with its dates; and the project's
/// progress over both.
std::unique_ptr<PLProject> summaryOverTaskWithoutDates()
{
    auto project = std::make_unique<PLProject>();
    project->initValuesForStandardTemplate(PLTemplateStandard);
    // Dates count in minutes, so this is Monday at 08:00.
    project->setStartDate(kMonday + 8 * 60);
    project->setCurrentDate(kMonday + 8 * 60);
    const auto phase = appendTask(*project, QStringLiteral("Phase"));
    const auto draft = appendTask(*project, QStringLiteral("Draft"), phase.get());
    const auto print = appendTask(*project, QStringLiteral("Print"), phase.get());
    for (const auto& task : { draft, print }) {
        // The mode comes first, so that the two days are typed into a task that is already manual.
        task->setTaskMode(PLTaskMode::Manual);
        task->setValue(QStringLiteral("2d"), QStringLiteral("PLTaskDuration"), true, true, {});
    }
    // An empty literal is not a null QString. That is what marks the value as left empty; Print
    // never gets these texts, and its own stay null.
    draft->setManualStartText(QStringLiteral(""));
    draft->setManualFinishText(QStringLiteral(""));
    rebuildProject(*project);
    // Progress is entered as a fraction: 0.5 here is read back as 50 by percentComplete().
    project->updateTaskTrackingValues(
        { { QStringLiteral("PLTaskPercentComplete"), 0.5 } }, PLIndexSet(project->rowForTask(draft.get())));
    settleProject(*project);
    return project;
}

// The values of a task that the round trip must keep. The defaulted comparison takes in every
// field, but a new field also has to be added to shown(), in the same position, and to PrintTo().
struct ShownTask
{
    bool noDates;
    bool startText;
    bool finishText;
    int64_t percentComplete;
    PLDateTime start;
    PLDateTime finish;
    PLDuration duration;
    PLDateTime actualStart;
    PLDuration actualDuration;
    PLDateTime completeThrough;
    PLDateTime resume;

    bool operator==(const ShownTask&) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// ShownTask; a failed comparison then prints readable values.
void PrintTo(const ShownTask& t, std::ostream* os)
{
    *os << "noDates " << t.noDates << " texts " << t.startText << t.finishText << " " << t.percentComplete << "% "
        << t.start << ".." << t.finish << " (" << t.duration << ") actual " << t.actualStart << " (" << t.actualDuration
        << ") through " << t.completeThrough << " resume " << t.resume;
}

// The text flags ask for null, not for empty: Draft yields true for both although its texts hold
// no characters.
ShownTask shown(const PLTask& task)
{
    return { task.hasNoDates(), !task.manualStartText().isNull(), !task.manualFinishText().isNull(),
        task.percentComplete(), task.start(), task.finish(), task.duration(), task.actualStart(), task.actualDuration(),
        task.completeThrough(), task.resume() };
}

TEST(ManualTaskWithoutDates, AnExportReadBackKeepsTheTaskWithoutDatesAndItsSummaryAndProgress)
{
    const auto project = summaryOverTaskWithoutDates();
    // Checked before the export, because two projects that both lack the special state would also
    // compare equal.
    ASSERT_TRUE(taskNamed(*project, QStringLiteral("Draft"))->hasNoDates());
    ASSERT_EQ(taskNamed(*project, QStringLiteral("Draft"))->percentComplete(), 50);
    const QString text = exportMSPDI(*project);
    PLError error;
    const auto read = importMSPDI(text.toUtf8(), &error);
    ASSERT_NE(read, nullptr) << error.localizedFailureReason().toStdString();
    // Both projects calculate against the same current date, so a difference found below comes
    // from the file and not from the day.
    read->setCurrentDate(project->currentDate());
    settleProject(*read);
    for (const QString& name : { QStringLiteral("Phase"), QStringLiteral("Draft"), QStringLiteral("Print") }) {
        const auto before = taskNamed(*project, name);
        const auto after = taskNamed(*read, name);
        ASSERT_NE(after, nullptr) << name.toStdString();
        EXPECT_EQ(shown(*after), shown(*before)) << name.toStdString();
    }
    // The project task is not among the names above, and it holds the progress over both tasks.
    EXPECT_EQ(shown(*read->projectTask()), shown(*project->projectTask()));
}

TEST(ManualTaskWithoutDates, TheManualTextsAreReadAsTheDocumentGivesThem)
{
    struct Case
    {
        const char* element;
        // No value expects a null text. A value of QString() expects a text that is present but
        // empty, as only has_value() decides about null.
        std::optional<QString> text;
    };
    const Case cases[] = {
        { "", std::nullopt },
        { "<StartText/>", QString() },
        { "<StartText></StartText>", QString() },
        { "<StartText> about May </StartText>", QStringLiteral(" about May ") },
        // Microsoft Project writes an empty text beside the manual date of every manual task, before it or after.
        { "<StartText></StartText><ManualStart>2025-03-03T08:00:00</ManualStart>", std::nullopt },
        { "<ManualStart>2025-03-03T08:00:00</ManualStart><StartText/>", std::nullopt },
        { "<StartText/><ManualStart/>", QString() },
        { "<StartText> about May </StartText><ManualStart>2025-03-03T08:00:00</ManualStart>",
            QStringLiteral(" about May ") },
    };
    for (const Case& c : cases) {
        // Each case lands before the scheduled dates, which are the same throughout. With no
        // element at all the text is therefore null even though Start and Finish are given.
        const QString task = QStringLiteral("<Tasks><Task><UID>1</UID><ID>1</ID><Name>A</Name><Manual>1</Manual>%1"
                                            "<Start>2025-03-03T08:00:00</Start><Finish>2025-03-03T17:00:00</Finish>"
                                            "<Duration>PT8H0M0S</Duration></Task></Tasks>")
                                 .arg(QLatin1String(c.element));
        const auto read = importMSPDI(mspdiDocument(task));
        ASSERT_NE(read, nullptr) << c.element;
        const auto a = taskNamed(*read, QStringLiteral("A"));
        ASSERT_NE(a, nullptr) << c.element;
        // Null is checked on its own, since the conversion to std::string below turns null and
        // empty texts into the same value.
        EXPECT_EQ(a->manualStartText().isNull(), !c.text.has_value()) << c.element;
        if (c.text) {
            EXPECT_EQ(a->manualStartText().toStdString(), c.text->toStdString()) << c.element;
        }
    }
}

TEST(ManualTaskWithoutDates, EmptyTextsAreWrittenAndAbsentOnesLeftOut)
{
    const auto project = summaryOverTaskWithoutDates();
    const QString text = exportMSPDI(*project);
    // Returns the Task element with the given name, or an empty string, which the assertions on
    // the results catch. value(0) gives an empty name for a block without one.
    const auto taskElement = [&text](const QString& name) {
        for (const QString& block : mspdiValues(text, QStringLiteral("Task"))) {
            if (mspdiValues(block, QStringLiteral("Name")).value(0) == name)
                return block;
        }
        return QString();
    };
    const QString draft = taskElement(QStringLiteral("Draft"));
    ASSERT_FALSE(draft.isEmpty());
    // One empty string in the list means the element is there exactly once without content; a
    // missing element would give an empty list.
    EXPECT_EQ(mspdiValues(draft, QStringLiteral("StartText")), QStringList { QString() });
    EXPECT_EQ(mspdiValues(draft, QStringLiteral("FinishText")), QStringList { QString() });
    EXPECT_TRUE(mspdiValues(draft, QStringLiteral("DurationText")).isEmpty());
    // A value left empty goes without its manual value, which would make the empty text no value of its own.
    EXPECT_TRUE(mspdiValues(draft, QStringLiteral("ManualStart")).isEmpty());
    EXPECT_TRUE(mspdiValues(draft, QStringLiteral("ManualFinish")).isEmpty());
    // Only the dates were left empty. The duration was typed as 2d, so it keeps its manual value
    // and needs no text.
    EXPECT_EQ(mspdiValues(draft, QStringLiteral("ManualDuration")).size(), 1);
    const QString print = taskElement(QStringLiteral("Print"));
    ASSERT_FALSE(print.isEmpty());
    EXPECT_TRUE(mspdiValues(print, QStringLiteral("StartText")).isEmpty());
    EXPECT_EQ(mspdiValues(print, QStringLiteral("ManualStart")).size(), 1);
}

} // namespace
