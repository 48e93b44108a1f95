/*
 * Keeps the current set of values behind a mutex and hands out shared pointers, so a reader keeps
 * its set alive even after another replaces it.
 */
#include "document/PLProcessValues.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct ProcessValuesHolder
{
    QMutex mutex;
    std::shared_ptr<const PLProcessValues> values = std::make_shared<PLProcessValues>();
};

ProcessValuesHolder& processValuesHolder()
{
    static ProcessValuesHolder holder;
    return holder;
}

} // namespace

std::shared_ptr<const PLProcessValues> processValues()
{
    ProcessValuesHolder& holder = processValuesHolder();
    QMutexLocker locker(&holder.mutex);
    return holder.values;
}

void setProcessValues(std::shared_ptr<const PLProcessValues> values)
{
    // A null is ignored, so processValues() never returns null.
    if (!values)
        return;
    ProcessValuesHolder& holder = processValuesHolder();
    QMutexLocker locker(&holder.mutex);
    holder.values = std::move(values);
}
