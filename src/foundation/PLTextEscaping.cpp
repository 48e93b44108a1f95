#include "foundation/PLTextEscaping.h"

namespace {

QString escaped(const QString& text, bool brackets, bool vCard)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (c.unicode() < 32)
            continue;
        if (vCard) {
            if (c == u',' || c == u';' || c == u'\\')
                result += u'\\';
            result += c;
            continue;
        }
        switch (c.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'"':
            result += QStringLiteral("&quot;");
            break;
        case u'\'':
            result += QStringLiteral("&apos;");
            break;
        case u'[':
            result += brackets ? QChar(u'(') : c;
            break;
        case u']':
            result += brackets ? QChar(u')') : c;
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace

QString xmlEscapedString(const QString& text)
{
    return escaped(text, false, false);
}

QString xmlEscapedStringWithoutBrackets(const QString& text)
{
    return escaped(text, true, false);
}

QString vCardEscapedString(const QString& text)
{
    return escaped(text, false, true);
}
