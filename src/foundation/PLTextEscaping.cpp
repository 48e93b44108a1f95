/*
 * Escapes text for XML and vCard through one shared loop. XML text first passes through
 * xmlAllowedText, which drops forbidden characters and counts them in the thread's innermost
 * PLXmlLeftOutCharacters scope, if there is one; vCard text bypasses that filter and its count.
 * The scopes form a stack linked through a thread-local pointer, so they must end on the thread
 * that created them, in reverse order.
 */
#include "foundation/PLTextEscaping.h"

bool isXmlAllowedCharacter(char16_t character)
{
    if (character < 0x20)
        return character == u'\t' || character == u'\n' || character == u'\r';
    return character != 0xFFFE && character != 0xFFFF;
}

namespace {

thread_local PLXmlLeftOutCharacters* t_leftOutCharacters = nullptr;

} // namespace

PLXmlLeftOutCharacters::PLXmlLeftOutCharacters()
    : m_outer(t_leftOutCharacters)
{
    t_leftOutCharacters = this;
}

PLXmlLeftOutCharacters::~PLXmlLeftOutCharacters()
{
    t_leftOutCharacters = m_outer;
    // The count moves outward only when the inner scope ends; until then the outer count() does
    // not include it.
    if (m_outer)
        m_outer->m_count += m_count;
}

QString xmlAllowedText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype index = 0; index < size; ++index) {
        const QChar c = text.at(index);
        // A complete pair stands for a code point from U+10000 up, all of which XML allows, so
        // both halves are copied unchecked.
        if (c.isHighSurrogate() && index + 1 < size && text.at(index + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++index);
            continue;
        }
        // isXmlAllowedCharacter accepts surrogates, so an unpaired one must be caught here.
        if (c.isSurrogate() || !isXmlAllowedCharacter(c.unicode())) {
            if (t_leftOutCharacters)
                ++t_leftOutCharacters->m_count;
            continue;
        }
        result += c;
    }
    return result;
}

namespace {

QString escaped(const QString& source, bool brackets, bool vCard)
{
    const QString text = vCard ? source : xmlAllowedText(source);
    QString result;
    // The extra eighth leaves room for escapes; the string still grows if they need more.
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (vCard) {
            if (c.unicode() < 32)
                continue;
            // A backslash goes before the character: a,b becomes a\,b.
            if (c == u',' || c == u';' || c == u'\\')
                result += u'\\';
            result += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\t':
            result += QLatin1String("&#9;");
            break;
        case u'\n':
            result += QLatin1String("&#10;");
            break;
        case u'\r':
            result += QLatin1String("&#13;");
            break;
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
