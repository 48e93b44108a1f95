#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLEditBatch.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLNull.h"

#include <optional>

// A task's part in copy and paste: its values of the copied columns, and their application to a target.

namespace {

/// Values a payload can carry to another document; objects of the model (images, markers) stay behind.
bool isPlainPasteboardValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

} // namespace

QStringList PLTask::readableTypesForPasteboard()
{
    return { PLTaskPBoardType };
}

QVariantMap PLTask::pasteboardDataForColumns(const QStringList& columns) const
{
    QVariantMap data;
    for (const QString& column : columns) {
        const QVariant value = valueForColumn(column);
        data.insert(column, isPlainPasteboardValue(value) ? value : PLNull::variant());
    }
    return data;
}

void PLTask::setPasteboardData(const QVariantMap& data)
{
    PLProject* project = this->project();
    std::optional<PLEditBatch> batch;
    if (project)
        batch.emplace(*project);
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        // A value the source did not have arrives as null and is applied as none.
        const QVariant value = PLNull::isNull(it.value()) ? QVariant() : it.value();
        setValue(value, it.key(), true, true, nullptr);
    }
}
