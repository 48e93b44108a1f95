#include "platform/PLXMLDocumentReader.h"

#include "platform/PLLog.h"
#include "platform/PLScanner.h"

bool equalXMLNames(const QString& name, QLatin1StringView expected)
{
    const QChar* chars = name.constData();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = chars[i].unicode();
        const char16_t e = uchar(expected.data()[i]);
        if (c == e)
            continue;
        // Beyond ASCII a character may fold to an ASCII one (the Kelvin sign to k).
        if (c >= 0x80 || e >= 0x80)
            return name.compare(expected, Qt::CaseInsensitive) == 0;
        const char16_t lower = c | 0x20;
        if (lower != (e | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}

int64_t xmlIntegerValue(const QString& text)
{
    int64_t value = 0;
    PLScanner scanner(text);
    return scanner.scanLongLong(&value) ? value : 0;
}

PLXMLDocumentReader::PLXMLDocumentReader() = default;

PLXMLDocumentReader::~PLXMLDocumentReader()
{
    releaseHandlers();
}

void PLXMLDocumentReader::releaseHandlers()
{
    while (!m_stack.empty())
        m_stack.pop_back();
}

void PLXMLDocumentReader::push(std::unique_ptr<PLXMLElementHandler> handler)
{
    if (!handler)
        return;
    if (m_pushableDepth == 0 || (!m_stack.empty() && m_stack.back().elementDepth == m_pushableDepth)) {
        qCWarning(plLog) << "An element handler was pushed outside the start of its element; it is dropped.";
        return;
    }
    m_stack.push_back({ std::move(handler), m_pushableDepth });
}

PLXMLElementHandler& PLXMLDocumentReader::top()
{
    return m_stack.empty() ? static_cast<PLXMLElementHandler&>(*this) : *m_stack.back().handler;
}

void PLXMLDocumentReader::parserDidStartElement(
    PLXMLEventParser*, const QString& elementName, const QString&, const QString&, const PLXMLAttributes& attributes)
{
    ++m_elementDepth;
    m_pushableDepth = m_elementDepth;
    top().didStartElement(*this, elementName, attributes);
    m_pushableDepth = 0;
}

void PLXMLDocumentReader::parserDidEndElement(
    PLXMLEventParser*, const QString& elementName, const QString&, const QString&)
{
    const int depth = m_elementDepth--;
    if (m_stack.empty() || m_stack.back().elementDepth != depth) {
        top().didEndElement(*this, elementName);
        return;
    }
    // Taken off the stack but kept alive until the calls below have returned.
    const std::unique_ptr<PLXMLElementHandler> finished = std::move(m_stack.back().handler);
    m_stack.pop_back();
    finished->didEndOwnElement(*this, elementName);
    top().didEndElement(*this, elementName);
}

void PLXMLDocumentReader::parserFoundCharacters(PLXMLEventParser*, const QString& string)
{
    top().foundCharacters(string);
}

void PLXMLDocumentReader::parserFoundCDATA(PLXMLEventParser*, const QByteArray& CDATABlock)
{
    top().foundCDATA(CDATABlock);
}

void PLXMLDocumentReader::parserParseErrorOccurred(PLXMLEventParser*, const PLError& parseError)
{
    setLastError(parseError);
}
