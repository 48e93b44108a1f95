#pragma once

#include "platform/PLCoding.h"

#include <QString>
#include <QStringList>

#include <functional>

/// Process-wide map from archived class name to a factory of empty objects. Readers build only classes
/// found here (and, when they have an allowed list, only the allowed ones); every other class record is
/// kept as an opaque PLArchivedObject. Registration is thread-safe; register at start-up.
class PLArchiveClassRegistry
{
public:
    using Factory = std::function<PLCodingPtr()>;

    /// Registers (or replaces) the factory of `className`.
    static void registerClass(const QString& className, Factory factory);

    /// Registers T, made with std::make_shared<T>(), under `className`.
    template <class T> static void registerClass(const QString& className)
    {
        registerClass(className, [] { return PLCodingPtr(std::make_shared<T>()); });
    }

    static void unregisterClass(const QString& className);

    /// The factory of `className`, or an empty function.
    static Factory factory(const QString& className);

    static bool isRegistered(const QString& className);
    static QStringList registeredClasses();
};
