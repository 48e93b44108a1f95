#include "platform/PLUserDefaults.h"

#include "platform/PLNotificationCenter.h"
#include "platform/PLNumber.h"
#include "platform/PLScanner.h"

#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QIODevice>
#include <QMutexLocker>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {

// Qt's INI format turns booleans and numbers into strings. Our own format keeps the values as CBOR, so
// that a stored bool reads back as a bool and data as data. CBOR also checks every length it reads
// against the bytes that are really there, so a damaged file cannot ask for a huge allocation.
bool readDefaults(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    if (bytes.isEmpty())
        return true; // an empty file is an empty store
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return false;
    map = value.toMap().toVariantMap();
    return true;
}

bool writeDefaults(QIODevice& device, const QSettings::SettingsMap& map)
{
    const QByteArray bytes = QCborValue(QCborMap::fromVariantMap(map)).toCbor();
    return device.write(bytes) == bytes.size();
}

QSettings::Format defaultsFormat()
{
    static const QSettings::Format s_format
        = QSettings::registerFormat(QStringLiteral("defaults"), readDefaults, writeDefaults);
    return s_format;
}

// Texts read as the system reads a string's number: leading blanks, then the longest number prefix.
int64_t leadingInteger(const QString& text)
{
    int64_t value = 0;
    PLScanner(text).scanLongLong(&value);
    return value;
}

// A stored real as an integer: truncated toward zero, as a number's integer value is. The store is a file
// anyone can edit, so NaN reads as 0 and a real beyond the range as the nearest limit; converting either
// directly would be undefined.
int64_t integerFromReal(double value)
{
    constexpr double twoTo63 = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    if (value >= twoTo63)
        return std::numeric_limits<int64_t>::max();
    if (value < -twoTo63)
        return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

double leadingDouble(const QString& text)
{
    double value = 0;
    PLScanner(text).scanDouble(&value);
    return value;
}

} // namespace

PLUserDefaults& PLUserDefaults::standardUserDefaults()
{
    static PLUserDefaults s_defaults(std::make_unique<QSettings>(defaultsFormat(), QSettings::UserScope,
        QCoreApplication::organizationName(), QCoreApplication::applicationName()));
    return s_defaults;
}

PLUserDefaults::PLUserDefaults(const QString& filePath)
    : PLUserDefaults(std::make_unique<QSettings>(filePath, defaultsFormat()))
{ }

PLUserDefaults::PLUserDefaults(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
    // Keys are taken as they are: no group or path interpretation of "/" beyond QSettings' own.
    m_settings->setFallbacksEnabled(false);
}

PLUserDefaults::~PLUserDefaults()
{
    m_settings->sync();
}

void PLUserDefaults::registerDefaults(const QVariantMap& defaults)
{
    QMutexLocker locker(&m_mutex);
    m_registered.insert(defaults);
}

QVariantMap PLUserDefaults::registeredDefaults() const
{
    QMutexLocker locker(&m_mutex);
    return m_registered;
}

QVariant PLUserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker locker(&m_mutex);
    const QVariant stored = m_settings->value(key);
    if (stored.isValid())
        return stored;
    return m_registered.value(key);
}

bool PLUserDefaults::hasStoredValue(const QString& key) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings->contains(key);
}

QString PLUserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumber(value))
        return value.toString();
    return QString();
}

bool PLUserDefaults::boolForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (isNumber(value))
        return value.toDouble() != 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0
            || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        return leadingInteger(text) != 0;
    }
    return false;
}

int64_t PLUserDefaults::integerForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return integerFromReal(value.toDouble());
    if (isNumber(value))
        return value.toLongLong();
    if (value.typeId() == QMetaType::QString)
        return leadingInteger(value.toString());
    return 0;
}

double PLUserDefaults::doubleForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (isNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return leadingDouble(value.toString());
    return 0.0;
}

QByteArray PLUserDefaults::dataForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QVariantList PLUserDefaults::arrayForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    return {};
}

QVariantMap PLUserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

void PLUserDefaults::setObject(const QVariant& value, const QString& key)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    {
        QMutexLocker locker(&m_mutex);
        const QVariant old = m_settings->value(key);
        // Writing the same value again is no change: observers that write back must not loop.
        if (old.metaType() == value.metaType() && old == value)
            return;
        m_settings->setValue(key, value);
    }
    postDidChange();
}

void PLUserDefaults::removeObjectForKey(const QString& key)
{
    {
        QMutexLocker locker(&m_mutex);
        if (!m_settings->contains(key))
            return;
        m_settings->remove(key);
    }
    postDidChange();
}

bool PLUserDefaults::synchronize()
{
    QMutexLocker locker(&m_mutex);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

void PLUserDefaults::postDidChange()
{
    // Posted outside the lock: observers read the defaults again.
    PLNotificationCenter::defaultCenter().post(PLUserDefaultsDidChangeNotification, this);
}
