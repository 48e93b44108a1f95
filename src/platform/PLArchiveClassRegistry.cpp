/*
 * Keeps class factories in one process-wide hash guarded by a read-write lock: look-ups share the
 * lock, changes take it alone.
 */
#include "platform/PLArchiveClassRegistry.h"

#include <QHash>
#include <QReadWriteLock>

namespace {

struct Registry
{
    QReadWriteLock lock;
    QHash<QString, PLArchiveClassRegistry::Factory> factories;
};

Registry& registry()
{
    // Built on first use, so classes can register from static initialisers of other files in any
    // order.
    static Registry s_registry;
    return s_registry;
}

} // namespace

void PLArchiveClassRegistry::registerClass(const QString& className, Factory factory)
{
    Registry& r = registry();
    QWriteLocker locker(&r.lock);
    r.factories.insert(className, std::move(factory));
}

void PLArchiveClassRegistry::unregisterClass(const QString& className)
{
    Registry& r = registry();
    QWriteLocker locker(&r.lock);
    r.factories.remove(className);
}

PLArchiveClassRegistry::Factory PLArchiveClassRegistry::factory(const QString& className)
{
    Registry& r = registry();
    QReadLocker locker(&r.lock);
    // Returns a copy, so the caller runs the factory after the lock is released and the factory
    // may itself use the registry.
    return r.factories.value(className);
}

bool PLArchiveClassRegistry::isRegistered(const QString& className)
{
    Registry& r = registry();
    QReadLocker locker(&r.lock);
    return r.factories.contains(className);
}

QStringList PLArchiveClassRegistry::registeredClasses()
{
    Registry& r = registry();
    QReadLocker locker(&r.lock);
    return r.factories.keys();
}
