#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class PLError;
class PLXMLEventParser;

/// Attributes of a start tag by qualified name.
using PLXMLAttributes = QMap<QString, QString>;

/// Receiver of the events of a PLXMLEventParser. Documents are read by a PLXMLDocumentReader, whose stack
/// of element handlers hands each element to its reader; no reader passes this role on by hand. All
/// operations are optional.
class PLXMLEventParserDelegate
{
public:
    virtual ~PLXMLEventParserDelegate() = default;

    /// An element opens. Without namespace processing elementName is the qualified name and namespaceURI and
    /// qualifiedName are empty.
    virtual void parserDidStartElement(PLXMLEventParser* parser, const QString& elementName,
        const QString& namespaceURI, const QString& qualifiedName, const PLXMLAttributes& attributes)
    {
        Q_UNUSED(parser)
        Q_UNUSED(elementName)
        Q_UNUSED(namespaceURI)
        Q_UNUSED(qualifiedName)
        Q_UNUSED(attributes)
    }

    virtual void parserDidEndElement(
        PLXMLEventParser* parser, const QString& elementName, const QString& namespaceURI, const QString& qualifiedName)
    {
        Q_UNUSED(parser)
        Q_UNUSED(elementName)
        Q_UNUSED(namespaceURI)
        Q_UNUSED(qualifiedName)
    }

    /// Character data with entities resolved; one run of text may arrive in several pieces.
    virtual void parserFoundCharacters(PLXMLEventParser* parser, const QString& string)
    {
        Q_UNUSED(parser)
        Q_UNUSED(string)
    }

    /// The content of a CDATA section as UTF-8 bytes.
    virtual void parserFoundCDATA(PLXMLEventParser* parser, const QByteArray& CDATABlock)
    {
        Q_UNUSED(parser)
        Q_UNUSED(CDATABlock)
    }

    /// The document is malformed or refused; no further events follow.
    virtual void parserParseErrorOccurred(PLXMLEventParser* parser, const PLError& parseError)
    {
        Q_UNUSED(parser)
        Q_UNUSED(parseError)
    }
};
