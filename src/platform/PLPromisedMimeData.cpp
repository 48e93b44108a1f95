/*
 * Keeps promised types in a list beside the data QMimeData itself stores; lookups try the promises
 * first, so a promise hides stored data of the same type.
 */
#include "platform/PLPromisedMimeData.h"

void PLPromisedMimeData::promise(const QString& type, Provider provider)
{
    for (Promise& existing : m_promises) {
        if (existing.type == type) {
            // Promising a type again drops its cached bytes, so the next request runs the new
            // provider.
            existing = Promise { type, std::move(provider), {}, false };
            return;
        }
    }
    m_promises.push_back(Promise { type, std::move(provider), {}, false });
}

QStringList PLPromisedMimeData::formats() const
{
    QStringList types = QMimeData::formats();
    for (const Promise& promise : m_promises) {
        // A type both stored and promised is listed once.
        if (!types.contains(promise.type))
            types.append(promise.type);
    }
    return types;
}

bool PLPromisedMimeData::hasFormat(const QString& type) const
{
    for (const Promise& promise : m_promises) {
        if (promise.type == type)
            return true;
    }
    return QMimeData::hasFormat(type);
}

QVariant PLPromisedMimeData::retrieveData(const QString& type, QMetaType preferredType) const
{
    for (const Promise& promise : m_promises) {
        if (promise.type != type)
            continue;
        // The flag, not the bytes, records the run: a provider that returned nothing is not asked
        // again.
        if (!promise.provided) {
            promise.data = promise.provider ? promise.provider() : QByteArray();
            promise.provided = true;
        }
        return promise.data;
    }
    return QMimeData::retrieveData(type, preferredType);
}
