// Baseline elements of exchange files: the first Baseline element of the document is read into a baseline
// of a task in a project, as the task's element reader hands it over, used as the usage views use it, and
// written back by the archiver (the element has no writer yet).

#include "FuzzSupport.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "foundation/PLException.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskBaseline.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <memory>

namespace {

// The task's part of the document reader: the first Baseline element is read into a new baseline of the
// task by the baseline's own handler; later ones are not seen, as the task reads no more elements yet.
class BaselineDocumentReader : public PLXMLDocumentReader
{
public:
    explicit BaselineDocumentReader(PLTask* task)
        : m_task(task)
    { }

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        if (baseline || !isXMLElement(name, QLatin1String("Baseline")))
            return;
        baseline = std::make_shared<PLTaskBaseline>(m_task);
        reader.push(PLBaseline::xmlElementHandler(baseline));
    }

    std::shared_ptr<PLBaseline> baseline;

private:
    PLTask* m_task;
};

void use(PLBaseline& baseline)
{
    baseline.description();
    try {
        baseline.initUsageDetailValues();
        baseline.updateUsageDetailValues();
    } catch (const PLException&) {
        // The per-day array of a baseline over centuries cannot be had: the command is refused, as the
        // document layer does.
    }
    baseline.costFromDate(baseline.start(), baseline.finish(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    PLProject project;
    project.setStartDate(dateTimeFromYearMonthDay(2025, 3, 3) + 8 * 60);
    auto task = PLTask::taskWithProject(&project, QStringLiteral("Task"), project.startDate(), project.minutesPerDay());
    project.appendTask(task);
    project.projectTask()->addChildTask(task);

    BaselineDocumentReader reader(task.get());
    PLXMLEventParser parser(fuzzBytes(data, size));
    parser.setDelegate(&reader);
    if (!parser.parse() || !reader.baseline)
        return 0;
    use(*reader.baseline);

    PLKeyedArchiver archiver;
    archiver.encodeRootObject(codingVariant(reader.baseline));
    PL_FUZZ_CHECK(PLKeyedUnarchiver::decodeObjectWithData(archiver.finishEncoding()).isValid());
    return 0;
}
