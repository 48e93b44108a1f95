#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class QSettings;

/// Posted (object: the defaults) after a stored value changed or was removed.
inline const QString PLUserDefaultsDidChangeNotification = QStringLiteral("PLUserDefaultsDidChangeNotification");

/// The user's preferences: values stored with QSettings over registered defaults, which answer while
/// nothing is stored under a key and are never written to disk. Values keep their types when read back
/// (integers of any width as 64-bit integers, string lists as lists).
/// Safe to use from any thread.
class PLUserDefaults
{
public:
    /// The application's defaults, stored under its organisation and application name (set them before
    /// the first call).
    static PLUserDefaults& standardUserDefaults();

    /// Defaults kept in the given file (tests, or a separate store).
    explicit PLUserDefaults(const QString& filePath);
    ~PLUserDefaults();
    PLUserDefaults(const PLUserDefaults&) = delete;
    PLUserDefaults& operator=(const PLUserDefaults&) = delete;

    /// Adds the values to the registration domain; later registrations of a key replace earlier ones.
    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const;

    /// The stored value, else the registered one, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    /// Whether a value of the user's is stored for the key (rather than the registered one answering).
    bool hasStoredValue(const QString& key) const;
    /// A string, or a number as text; a null string for other values.
    QString stringForKey(const QString& key) const;
    /// A number's truth, or a text that reads "YES"/"true" or a non-zero integer; false otherwise.
    bool boolForKey(const QString& key) const;
    /// A number, or a text starting with an integer; 0 otherwise.
    int64_t integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;

    /// Stores the value; an invalid value removes the key.
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key) { setObject(value, key); }
    void setInteger(int64_t value, const QString& key) { setObject(QVariant::fromValue<qint64>(value), key); }
    void setDouble(double value, const QString& key) { setObject(value, key); }
    /// Removes the stored value, so that the registered default answers again.
    void removeObjectForKey(const QString& key);

    /// Writes pending changes to disk and reads changes made by other processes.
    bool synchronize();

private:
    explicit PLUserDefaults(std::unique_ptr<QSettings> settings);
    void postDidChange();

    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
};
