#include "foundation/PLException.h"

#include "platform/PLLocalizedString.h"

void raiseLocalizedException(const QString& key)
{
    QString reason = PLLocalizedString(QStringLiteral("PLErrorStrings"), key);
    // The text is a format without arguments: only its escaped percent signs change.
    reason.replace(QStringLiteral("%%"), QStringLiteral("%"));
    throw PLException(key, reason);
}
