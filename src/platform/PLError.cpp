/*
 * Builds errors whose texts live in a user info map and reads those texts back for the user, for
 * logs and for test output. The two factory functions put in only the keys that have something to
 * say, and the readers cope with a missing key. The debug operator and PrintTo share one text, so
 * a log and a failing test read alike.
 */
#include "platform/PLError.h"

#include "platform/PLDebugPrint.h"
#include "platform/PLLocalizedString.h"

PLError::PLError(QString domain, qint64 code, QVariantMap userInfo)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_userInfo(std::move(userInfo))
{ }

PLError PLError::plenko(qint64 code, const QString& description, const QString& failureReason)
{
    QVariantMap info;
    // Left out when empty: operator== compares the whole map, so a key with an empty text would
    // make two otherwise equal errors differ.
    if (!description.isEmpty())
        info.insert(PLLocalizedDescriptionKey, description);
    if (!failureReason.isEmpty())
        info.insert(PLLocalizedFailureReasonErrorKey, failureReason);
    return PLError(PlenkoErrorDomain, code, info);
}

PLError PLError::damagedFile(const QString& reason, const QString& description, const QString& path, qint64 code)
{
    QVariantMap info;
    if (!description.isEmpty())
        info.insert(PLLocalizedDescriptionKey, description);
    // With a description but no reason, no reason key is stored, and localizedFailureReason
    // answers an empty string.
    if (!reason.isEmpty())
        info.insert(PLLocalizedFailureReasonErrorKey, reason);
    else if (description.isEmpty())
        info.insert(PLLocalizedFailureReasonErrorKey,
            PLLocalizedString(
                QStringLiteral("LocalizableStrings"), QStringLiteral("File is corrupt or of the wrong format.")));
    if (!path.isEmpty())
        info.insert(PLFilePathErrorKey, path);
    return PLError(PlenkoErrorDomain, code, info);
}

QString PLError::localizedDescription() const
{
    const QString text = m_userInfo.value(PLLocalizedDescriptionKey).toString();
    if (!text.isEmpty())
        return text;
    // Domain PlenkoErrorDomain with code 2 and no description gives "The operation couldn't be
    // completed. (PlenkoErrorDomain error 2.)".
    return QStringLiteral("The operation couldn't be completed. (%1 error %2.)").arg(m_domain).arg(m_code);
}

QString PLError::localizedFailureReason() const
{
    return m_userInfo.value(PLLocalizedFailureReasonErrorKey).toString();
}

bool PLError::operator==(const PLError& other) const
{
    return m_domain == other.m_domain && m_code == other.m_code && m_userInfo == other.m_userInfo;
}

QDebug operator<<(QDebug debug, const PLError& error)
{
    // Puts the caller's spacing and quoting settings back on return, as nospace and noquote change
    // the stream itself.
    const QDebugStateSaver saver(debug);
    if (error.isNull())
        return debug.nospace() << "PLError(none)";
    debug.nospace().noquote() << "PLError(" << error.domain() << ' ' << error.code() << ": "
                              << error.localizedDescription() << ')';
    return debug;
}

void PrintTo(const PLError& error, std::ostream* out)
{
    printWithQDebug(error, out);
}
