// Keyed archives as a document reader meets them: a binary property list decoded through the project
// unarchiver with every registered class (calendars and timephased data reach their model readers), the
// objects used a little as the program would, then written back by the project archiver.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLException.h"
#include "model/entries/PLBaseline.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/timephased/PLTimephasedData.h"
#include "support/TestTimephasedOwner.h"

#include <QVariantMap>

namespace {

QVariantMap decodeTopObjects(const QByteArray& bytes, bool* valid)
{
    PLKeyedUnarchiver unarchiver(bytes);
    QVariantMap objects;
    for (const QString& key : unarchiver.allKeys())
        objects.insert(key, unarchiver.decodeObject(key));
    unarchiver.finishDecoding();
    *valid = unarchiver.isValid();
    return *valid ? objects : QVariantMap();
}

void use(const QVariant& object)
{
    const PLCodingPtr coding = codingObject(object);
    if (auto calendar = std::dynamic_pointer_cast<PLCalendar>(coding)) {
        exerciseCalendar(*calendar);
        calendar->xmlRepresentationWithIndentation(QString());
    } else if (auto data = std::dynamic_pointer_cast<PLTimephasedData>(coding)) {
        data->updateSummaries();
        data->xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData);
    } else if (auto baseline = std::dynamic_pointer_cast<PLBaseline>(coding)) {
        baseline->description();
        try {
            baseline->updateUsageDetailValues();
        } catch (const PLException&) {
            // A per-day array that cannot be had refuses the command.
        }
    } else if (auto recurrence = std::dynamic_pointer_cast<PLRecurringTaskData>(coding)) {
        recurrence->calculateOccurrences(static_cast<PLCalendar*>(nullptr));
    } else if (auto owner = std::dynamic_pointer_cast<TestTimephasedOwner>(coding)) {
        if (owner->data)
            writeBackTimephased(*owner->data, owner->m_kind);
    } else if (object.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : object.toList())
            use(element);
    } else if (object.typeId() == QMetaType::QVariantMap) {
        for (const QVariant& element : object.toMap())
            use(element);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    bool valid = false;
    const QVariantMap objects = decodeTopObjects(fuzzBytes(data, size), &valid);
    if (!valid)
        return 0;
    for (const QVariant& object : objects)
        use(object);

    PLKeyedArchiver archiver;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        archiver.encodeObject(it.value(), it.key());
    const QByteArray written = archiver.finishEncoding();
    // Whatever was opened and saved must open again.
    bool writtenValid = false;
    decodeTopObjects(written, &writtenValid);
    PL_FUZZ_CHECK(writtenValid);
    return 0;
}
