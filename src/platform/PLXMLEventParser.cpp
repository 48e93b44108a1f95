#include "platform/PLXMLEventParser.h"

#include "platform/PLXMLEventParserDelegate.h"

#include <QXmlStreamReader>

namespace {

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

    m_parsing = true;
    QXmlStreamReader reader(m_data);
    reader.setNamespaceProcessing(true);
    // Entity declarations are refused below; this is a second guard should one slip through.
    reader.setEntityExpansionLimit(1024);

    int depth = 0;
    bool failed = false;
    while (!failed && !m_aborted && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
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
            if (!m_delegate)
                break;
            if (m_shouldProcessNamespaces)
                m_delegate->parserDidStartElement(this, reader.name().toString(), reader.namespaceUri().toString(),
                    reader.qualifiedName().toString(), attributes);
            else
                m_delegate->parserDidStartElement(this, reader.qualifiedName().toString(), {}, {}, attributes);
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (!m_delegate)
                break;
            if (m_shouldProcessNamespaces)
                m_delegate->parserDidEndElement(this, reader.name().toString(), reader.namespaceUri().toString(),
                    reader.qualifiedName().toString());
            else
                m_delegate->parserDidEndElement(this, reader.qualifiedName().toString(), {}, {});
            break;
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
            fail(codeForReaderError(reader), reader.errorString());
            failed = true;
            break;
        default:
            break;
        }
    }
    m_parsing = false;
    return !failed && !m_aborted;
}
