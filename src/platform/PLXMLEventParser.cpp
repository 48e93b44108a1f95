#include "platform/PLXMLEventParser.h"

#include "platform/PLXMLDirectReader.h"
#include "platform/PLXMLEventParserDelegate.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace {

/// How much of the document the reader gets at a time.
constexpr qsizetype FeedSize = 64 * 1024;

PLXMLParserErrorCode codeForReaderError(const QXmlStreamReader& reader)
{
    switch (reader.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return PLXMLParserErrorCode::PrematureDocumentEnd;
    case QXmlStreamReader::NotWellFormedError:
    case QXmlStreamReader::UnexpectedElementError:
        return PLXMLParserErrorCode::NotWellBalanced;
    default:
        return PLXMLParserErrorCode::Internal;
    }
}

/// Whether the document is read as UTF-8: it starts with neither a byte-order mark of UTF-16 or UTF-32 nor a
/// zero byte, and its declaration names no encoding or UTF-8.
bool readsAsUtf8(QByteArrayView data)
{
    if (data.size() >= 2
        && ((uchar(data[0]) == 0xFE && uchar(data[1]) == 0xFF) || (uchar(data[0]) == 0xFF && uchar(data[1]) == 0xFE)))
        return false;
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    if (data.isEmpty() || data[0] == '\0' || (data.size() >= 2 && data[1] == '\0'))
        return false;
    if (!data.startsWith("<?xml"))
        return true;
    const qsizetype end = data.indexOf("?>");
    const QByteArrayView declaration = data.first(end < 0 ? std::min<qsizetype>(data.size(), 256) : end);
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return true;
    qsizetype quote = -1;
    for (qsizetype i = key; i < declaration.size() && quote < 0; ++i) {
        if (declaration[i] == '"' || declaration[i] == '\'')
            quote = i;
    }
    if (quote < 0 || quote + 1 >= declaration.size())
        return true;
    const char mark = declaration[quote];
    const qsizetype close = declaration.indexOf(mark, quote + 1);
    const QByteArrayView name = declaration.sliced(quote + 1, (close < 0 ? declaration.size() : close) - quote - 1);
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0 || name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

/// The offset of the first byte that is no part of well-formed UTF-8 (an overlong form, a surrogate or a
/// value beyond U+10FFFF is not), or -1 when there is none.
qsizetype firstInvalidUtf8(QByteArrayView data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const qsizetype size = data.size();
    qsizetype i = 0;
    while (i < size) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (size - i < length || p[i + 1] < low || p[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return i;
        }
        i += length;
    }
    return -1;
}

/// The names of the open elements by depth. Each level keeps its texts: an element named like the last one
/// at its level, and a namespace or qualified name like the one before, share their text instead of making
/// it again for every event.
class ElementNames
{
public:
    struct Element
    {
        QString name;
        QString namespaceUri;
        QString qualifiedName;
    };

    void start(const QXmlStreamReader& reader, int depth)
    {
        if (qsizetype(depth) > m_levels.size())
            m_levels.resize(depth);
        Element& element = m_levels[depth - 1];
        const QStringView name = reader.name();
        if (element.name != name)
            element.name = name.toString();
        const QStringView namespaceUri = reader.namespaceUri();
        if (element.namespaceUri != namespaceUri)
            element.namespaceUri = namespaceUri == m_lastNamespaceUri ? m_lastNamespaceUri : namespaceUri.toString();
        m_lastNamespaceUri = element.namespaceUri;
        const QStringView qualifiedName = reader.qualifiedName();
        if (qualifiedName == name)
            element.qualifiedName = element.name;
        else if (element.qualifiedName != qualifiedName)
            element.qualifiedName = qualifiedName.toString();
    }

    const Element& at(int depth) const { return m_levels[depth - 1]; }

private:
    QList<Element> m_levels;
    QString m_lastNamespaceUri;
};

// Only whitespace before the end of the document means there was no document at all.
bool isBlank(const QByteArray& data)
{
    for (char c : data) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

} // namespace

PLXMLEventParser::PLXMLEventParser(QByteArray data)
    : m_data(std::move(data))
{ }

void PLXMLEventParser::abortParsing()
{
    if (!m_parsing || m_aborted)
        return;
    m_aborted = true;
    m_error = PLError(PLXMLParserErrorDomain, qint64(PLXMLParserErrorCode::DelegateAbortedParse),
        { { PLXMLParserErrorMessageKey, QStringLiteral("Parsing aborted by the delegate") } });
}

void PLXMLEventParser::fail(PLXMLParserErrorCode code, const QString& message)
{
    QVariantMap info;
    info.insert(PLXMLParserErrorMessageKey, message);
    info.insert(PLXMLParserErrorLineNumberKey, m_lineNumber);
    info.insert(PLXMLParserErrorColumnKey, m_columnNumber);
    m_error = PLError(PLXMLParserErrorDomain, qint64(code), info);
    if (m_delegate)
        m_delegate->parserParseErrorOccurred(this, m_error);
}

// Hands the events of a direct walk to the delegate as the general reader's walk does.
class PLXMLEventParser::DirectReceiver : public PLXMLDirectReceiver
{
public:
    explicit DirectReceiver(PLXMLEventParser& parser)
        : m_parser(parser)
    { }

    bool startElement(const QString& name, const QString& namespaceUri, const PLXMLAttributes& attributes) override
    {
        if (PLXMLEventParserDelegate* delegate = m_parser.m_delegate) {
            if (m_parser.m_shouldProcessNamespaces)
                delegate->parserDidStartElement(&m_parser, name, namespaceUri, name, attributes);
            else
                delegate->parserDidStartElement(&m_parser, name, {}, {}, attributes);
        }
        return !m_parser.m_aborted;
    }
    bool endElement(const QString& name, const QString& namespaceUri) override
    {
        if (PLXMLEventParserDelegate* delegate = m_parser.m_delegate) {
            if (m_parser.m_shouldProcessNamespaces)
                delegate->parserDidEndElement(&m_parser, name, namespaceUri, name);
            else
                delegate->parserDidEndElement(&m_parser, name, {}, {});
        }
        return !m_parser.m_aborted;
    }
    bool characters(const QString& text) override
    {
        if (m_parser.m_delegate)
            m_parser.m_delegate->parserFoundCharacters(&m_parser, text);
        return !m_parser.m_aborted;
    }
    bool cdata(const QByteArray& data) override
    {
        if (m_parser.m_delegate)
            m_parser.m_delegate->parserFoundCDATA(&m_parser, data);
        return !m_parser.m_aborted;
    }
    void setPosition(qint64 line, qint64 column) override
    {
        m_parser.m_lineNumber = line;
        m_parser.m_columnNumber = column;
    }

private:
    PLXMLEventParser& m_parser;
};

bool PLXMLEventParser::parseDirectly()
{
    PLXMLDirectReader reader(m_data, m_maximumDepth);
    if (!reader.accepts())
        return false;
    // A well-formed document without a receiver has nothing more to report.
    if (m_delegate) {
        m_parsing = true;
        DirectReceiver receiver(*this);
        reader.walk(receiver);
        m_parsing = false;
    }
    return true;
}

bool PLXMLEventParser::parse()
{
    m_error = PLError();
    m_aborted = false;
    m_lineNumber = m_columnNumber = 0;
    if (isBlank(m_data)) {
        m_lineNumber = 1;
        fail(PLXMLParserErrorCode::EmptyDocument, QStringLiteral("Document is empty"));
        return false;
    }

    if (m_readsDirectly && parseDirectly())
        return !m_aborted;

    // The general reader drops a piece of the document that holds a byte it cannot decode and then ends as if
    // the document had ended there; a UTF-8 document is checked first, so that it is refused at the line of
    // that byte instead of being read in part.
    if (readsAsUtf8(m_data)) {
        if (const qsizetype bad = firstInvalidUtf8(m_data); bad >= 0) {
            const QByteArrayView before(m_data.constData(), bad);
            m_lineNumber = before.count('\n') + 1;
            m_columnNumber = bad - before.lastIndexOf('\n');
            fail(PLXMLParserErrorCode::NotWellBalanced,
                QStringLiteral("Input is not proper UTF-8, indicate encoding ! Bytes: 0x%1")
                    .arg(uint(uchar(m_data[bad])), 2, 16, QLatin1Char('0'))
                    .toUpper());
            return false;
        }
    }

    m_parsing = true;
    // The document goes to the reader in pieces: given whole, the reader decodes it into one text twice its
    // size before the first event, which costs more than the walk itself on large documents.
    QXmlStreamReader reader;
    qsizetype fed = 0;
    const auto feed = [&reader, &fed, this] {
        const qsizetype size = std::min(FeedSize, m_data.size() - fed);
        reader.addData(QByteArray(m_data.constData() + fed, size));
        fed += size;
    };
    feed();
    reader.setNamespaceProcessing(true);
    // Entity declarations are refused below; this is a second guard should one slip through.
    reader.setEntityExpansionLimit(1024);

    int depth = 0;
    bool failed = false;
    bool ended = false;
    ElementNames names;
    while (!failed && !m_aborted && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        ended = ended || token == QXmlStreamReader::EndDocument;
        m_lineNumber = reader.lineNumber();
        m_columnNumber = reader.columnNumber();
        switch (token) {
        case QXmlStreamReader::StartElement: {
            if (++depth > m_maximumDepth) {
                fail(PLXMLParserErrorCode::Internal,
                    QStringLiteral("Excessive depth in document: %1 use XML_PARSE_HUGE option").arg(m_maximumDepth));
                failed = true;
                break;
            }
            PLXMLAttributes attributes;
            // Read through a const list: iterating the returned copy would detach it for every element.
            const QXmlStreamAttributes readAttributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : readAttributes)
                attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
            names.start(reader, depth);
            if (!m_delegate)
                break;
            const ElementNames::Element& element = names.at(depth);
            if (m_shouldProcessNamespaces)
                m_delegate->parserDidStartElement(
                    this, element.name, element.namespaceUri, element.qualifiedName, attributes);
            else
                m_delegate->parserDidStartElement(this, element.qualifiedName, {}, {}, attributes);
            break;
        }
        case QXmlStreamReader::EndElement: {
            const int endedDepth = depth--;
            if (!m_delegate)
                break;
            // The end tag has the names of its start tag; they are reported without being made again.
            const ElementNames::Element& element = names.at(endedDepth);
            if (m_shouldProcessNamespaces)
                m_delegate->parserDidEndElement(this, element.name, element.namespaceUri, element.qualifiedName);
            else
                m_delegate->parserDidEndElement(this, element.qualifiedName, {}, {});
            break;
        }
        case QXmlStreamReader::Characters:
            if (!m_delegate)
                break;
            if (reader.isCDATA())
                m_delegate->parserFoundCDATA(this, reader.text().toUtf8());
            else
                m_delegate->parserFoundCharacters(this, reader.text().toString());
            break;
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty()) {
                fail(PLXMLParserErrorCode::EntityRefLoop, QStringLiteral("Entity declarations are not accepted"));
                failed = true;
            } else if (!reader.notationDeclarations().isEmpty()) {
                fail(PLXMLParserErrorCode::EntityIsExternal, QStringLiteral("Notation declarations are not accepted"));
                failed = true;
            }
            break;
        case QXmlStreamReader::EntityReference:
            // Only an entity the reader could not resolve arrives here; it is never fetched from outside.
            fail(PLXMLParserErrorCode::UndeclaredEntity,
                QStringLiteral("Entity '%1' not defined").arg(reader.name().toString()));
            failed = true;
            break;
        case QXmlStreamReader::Invalid:
            if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && fed < m_data.size()) {
                feed();
                break;
            }
            fail(codeForReaderError(reader), reader.errorString());
            failed = true;
            break;
        default:
            break;
        }
    }
    // A reader that stops without reaching the end of the document (a piece it could not decode) has read
    // only part of it: that is a failure, never a document.
    if (!failed && !m_aborted && !ended) {
        fail(PLXMLParserErrorCode::PrematureDocumentEnd,
            QStringLiteral("The document could not be read to its end (incorrectly encoded content)"));
        failed = true;
    }
    m_parsing = false;
    return !failed && !m_aborted;
}
