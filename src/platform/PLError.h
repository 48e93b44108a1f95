#pragma once

#include <QString>
#include <QVariantMap>

#include <iosfwd>

class QDebug;

/// The error domain of every failure the program reports itself.
inline const QString PlenkoErrorDomain = QStringLiteral("PlenkoErrorDomain");

/// Keys of a PLError's user info.
inline const QString PLLocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
inline const QString PLLocalizedFailureReasonErrorKey = QStringLiteral("NSLocalizedFailureReason");
inline const QString PLUnderlyingErrorKey = QStringLiteral("NSUnderlyingError");
inline const QString PLFilePathErrorKey = QStringLiteral("NSFilePath");

// The codes of the program's domain. Callers, stored reports and tests know them by number: they never
// change.
/// A file the program refuses (damaged, of another format, unreadable).
inline constexpr qint64 PLFileRefusedErrorCode = 2;
/// Stored data that cannot be decoded (a keyed archive, copied rows, a calendar with too many days).
inline constexpr qint64 PLCoderReadCorruptError = 4864;
/// A keyed archive without the value asked for (no root object).
inline constexpr qint64 PLCoderValueNotFoundError = 4865;

/// A failure: a domain, a code within it and a user info map that carries the texts shown to the user.
class PLError
{
public:
    PLError() = default;
    PLError(QString domain, qint64 code, QVariantMap userInfo = {});

    /// An error of the program's own domain with a description.
    static PLError plenko(qint64 code, const QString& description, const QString& failureReason = {});
    /// The one error of a file that cannot be read or written: the program's domain, code 2 unless told,
    /// the reason for the user (empty: the localized "File is corrupt or of the wrong format.", unless a
    /// description says what happened instead), the description and the file's path when known.
    static PLError damagedFile(const QString& reason = {}, const QString& description = {}, const QString& path = {},
        qint64 code = PLFileRefusedErrorCode);

    const QString& domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    const QVariantMap& userInfo() const { return m_userInfo; }

    /// True for a default-constructed error, which stands for "no error".
    bool isNull() const { return m_domain.isEmpty(); }

    QString localizedDescription() const;
    QString localizedFailureReason() const;

    bool operator==(const PLError& other) const;

private:
    QString m_domain;
    qint64 m_code = 0;
    QVariantMap m_userInfo;
};

/// Stores an error into an optional out-parameter, as the readers report failures.
inline void setError(PLError* out, const PLError& error)
{
    if (out)
        *out = error;
}

/// "PLError(PlenkoErrorDomain 2: File is corrupt ...)"; a null error prints "PLError(none)".
QDebug operator<<(QDebug debug, const PLError& error);
void PrintTo(const PLError& error, std::ostream* out);
