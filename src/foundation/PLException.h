#pragma once

#include <QString>

#include <stdexcept>

/// An exception with a name (what the catcher tests) and a reason (the text shown or logged).
class PLException : public std::runtime_error
{
public:
    PLException(const QString& name, const QString& reason)
        : std::runtime_error(reason.toStdString())
        , m_name(name)
        , m_reason(reason)
    { }

    const QString& name() const { return m_name; }
    const QString& reason() const { return m_reason; }

private:
    QString m_name;
    QString m_reason;
};

/// Throws a PLException named by the key, with the key's text in PLErrorStrings as the reason.
[[noreturn]] void raiseLocalizedException(const QString& key);
