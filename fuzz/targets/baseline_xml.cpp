// Baseline elements of exchange files: the first Baseline element of the document is read into a baseline
// of a task in a project, as the task's element reader hands it over, used as the usage views use it, and
// written back by the archiver (the element has no writer yet).

#include "FuzzSupport.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "foundation/PLException.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "model/PLTaskBaseline.h"
#include "model/PLTimephasedData.h"
#include "platform/PLXMLEventParser.h"
#include "platform/PLXMLEventParserDelegate.h"

#include <memory>

namespace {

// Hands the first Baseline element to a new baseline of the task; at its end tag the baseline gives the
// delegate role to the task, which reads no elements yet, so later ones are not seen.
class BaselineDocumentReader : public PLXMLEventParserDelegate
{
public:
    explicit BaselineDocumentReader(PLTask* task)
        : m_task(task)
    { }

    void parserDidStartElement(
        PLXMLEventParser* parser, const QString& name, const QString&, const QString&, const PLXMLAttributes&) override
    {
        if (baseline || name.compare(QLatin1String("Baseline"), Qt::CaseInsensitive) != 0)
            return;
        baseline = std::make_shared<PLTaskBaseline>(m_task);
        parser->setDelegate(baseline.get());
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
