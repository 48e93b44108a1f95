// Delimited text imported as tasks and as resources. Input: byte 0 the delimiter, byte 1 the mapping, byte 2
// the encoding and the header switch, then the file. A file that reads gives one entity per record; its
// tasks are inserted, exported with the same options and read again.

#include "FuzzSupport.h"
#include "exchange/PLCSVParser.h"
#include "exchange/PLProjectTextExport.h"
#include "exchange/PLTextLineImport.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"

#include <iterator>

namespace {

const char* const delimiters[] = { ",", ";", "\t", " ", "||" };
const QStringList taskMappings[] = {
    { "PLTaskName", "PLTaskDuration" },
    { "PLTaskName", "PLTaskStart", "PLTaskFinish", "PLTaskFixedCost" },
    { "PLTaskNameForDisclosure", "", "PLTaskNotes", "PLTaskPercentComplete", "PLTaskConstraintDate" },
};
const QStringList resourceMappings[] = {
    { "PLResourceName", "PLResourceEmailAddress" },
    { "PLResourceName", "PLResourceMaxUnits", "PLResourceStandardRate", "PLResourceType" },
    { "", "PLResourceInitials", "PLResourceCostPerUse" },
};
const int64_t encodings[] = { 4, 10, 30, 12 };

QVariantList mappingList(const QStringList& mapping)
{
    QVariantList list;
    for (const QString& column : mapping)
        list.append(column.isEmpty() ? QVariant() : QVariant(column));
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    FuzzInput input(data, size);
    const uint8_t delimiter = input.takeByte();
    const uint8_t mapping = input.takeByte();
    const uint8_t flags = input.takeByte();
    const QByteArray bytes = size > 3 ? fuzzBytes(data + 3, size - 3) : QByteArray();
    QVariantMap options { { PLTextOptionDelimiter, QString::fromLatin1(delimiters[delimiter % std::size(delimiters)]) },
        { PLTextOptionQualifier, QStringLiteral("\"") },
        { PLTextOptionTextEncoding, qlonglong(encodings[flags % std::size(encodings)]) },
        { PLTextOptionIncludeHeader, (flags & 0x10) != 0 }, { PLTextOptionDateOrder, int(flags >> 5) % 3 } };
    PLProject project;
    PLError error;
    options.insert(PLTextOptionFieldMappings, mappingList(taskMappings[mapping % std::size(taskMappings)]));
    QList<std::shared_ptr<PLTask>> tasks;
    if (PLCSVParser(&project).parseDataForTasks(bytes, tasks, options, &error)) {
        PL_FUZZ_CHECK(!tasks.isEmpty());
        // The tasks inserted, written with the same mapping and read again.
        project.copyTasks(tasks, uint64_t(project.visibleTasks().size()));
        QVariantMap written = options;
        written.insert(PLTextOptionIncludeHeader, false);
        QList<std::shared_ptr<PLTask>> again;
        PLCSVParser(&project).parseDataForTasks(exportTextFileWithOptions(project, written), again, written, &error);
    } else {
        PL_FUZZ_CHECK(tasks.isEmpty());
    }
    options.insert(PLTextOptionFieldMappings, mappingList(resourceMappings[mapping % std::size(resourceMappings)]));
    QList<std::shared_ptr<PLResource>> resources;
    if (!PLCSVParser(&project).parseDataForResources(bytes, resources, options, &error))
        PL_FUZZ_CHECK(resources.isEmpty());
    return 0;
}
