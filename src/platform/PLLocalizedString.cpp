/*
 * Looks up texts in JSON string tables read from Qt resources. Lookups go through tableNamed,
 * which parses a table when it is first asked for and then keeps it in one cache for the life of
 * the process. A lookup that has to answer with its own key also notes that key in the cache,
 * under a mutex of its own, so that noting and reading the missing keys does not hold up table
 * readers.
 */
#include "platform/PLLocalizedString.h"

#include "platform/PLLocalizedStringIfPresent.h"
#include "platform/PLLog.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QReadWriteLock>

#include <memory>

namespace {

using StringTable = QHash<QString, QString>;

// Tables are parsed on first use and never change afterwards, so readers share them without copying.
struct TableCache
{
    QReadWriteLock lock;
    QHash<QString, std::shared_ptr<const StringTable>> tables;
    QMutex missingLock;
    QStringList missing;
};

TableCache& cache()
{
    static TableCache s_cache;
    return s_cache;
}

std::shared_ptr<const StringTable> loadTable(const QString& table)
{
    auto result = std::make_shared<StringTable>();
    QFile file(QStringLiteral(":/strings/%1.json").arg(table));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(plLog) << "string table not found:" << table;
        // The answer is an empty table rather than null: callers can dereference it, and
        // tableNamed caches it, so later lookups neither try the file nor warn again.
        return result;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(plLog) << "string table" << table << "is damaged:" << error.errorString();
        return result;
    }
    const QJsonObject object = document.object();
    result->reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A value that is not a string is left out, so its key counts as missing.
        if (it.value().isString())
            result->insert(it.key(), it.value().toString());
    }
    return result;
}

std::shared_ptr<const StringTable> tableNamed(const QString& table)
{
    TableCache& c = cache();
    {
        QReadLocker reader(&c.lock);
        if (auto found = c.tables.value(table))
            return found;
    }
    // The file is read and parsed with no lock held, so that readers of tables already cached do
    // not wait for it.
    auto loaded = loadTable(table);
    QWriteLocker writer(&c.lock);
    // Another thread may have loaded it meanwhile; keep the first so every caller sees one table.
    auto& slot = c.tables[table];
    if (!slot)
        slot = std::move(loaded);
    return slot;
}

} // namespace

QString PLLocalizedString(const QString& table, const QString& key)
{
    return PLLocalizedStringWithDefault(table, key, QString());
}

QString PLLocalizedStringWithDefault(const QString& table, const QString& key, const QString& defaultValue)
{
    const auto strings = tableNamed(table);
    const auto it = strings->constFind(key);
    // A text that is present but empty is returned as it is; neither the default nor the key
    // replaces it.
    if (it != strings->constEnd())
        return it.value();
    if (defaultValue.isEmpty() && !key.isEmpty()) {
        TableCache& c = cache();
        const QMutexLocker locker(&c.missingLock);
        const QString name = table + QLatin1Char('/') + key;
        if (!c.missing.contains(name))
            c.missing.append(name);
    }
    return defaultValue.isEmpty() ? key : defaultValue;
}

QString PLLocalizedStringIfPresent(const QString& table, const QString& key)
{
    const auto strings = tableNamed(table);
    // An absent key gives an empty string here and is not noted as missing.
    return strings->value(key);
}

QStringList PLLocalizedStringMissingKeys()
{
    TableCache& c = cache();
    const QMutexLocker locker(&c.missingLock);
    return c.missing;
}

void PLLocalizedStringResetMissingKeys()
{
    TableCache& c = cache();
    const QMutexLocker locker(&c.missingLock);
    c.missing.clear();
}
