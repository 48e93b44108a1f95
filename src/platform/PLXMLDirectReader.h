#pragma once

#include "platform/PLXMLEventParserDelegate.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

/// Receives the events of a PLXMLDirectReader walk. Each call answers whether the walk goes on.
class PLXMLDirectReceiver
{
public:
    virtual ~PLXMLDirectReceiver() = default;
    virtual bool startElement(const QString& name, const QString& namespaceUri, const PLXMLAttributes& attributes) = 0;
    /// The names are those the element's start was reported with.
    virtual bool endElement(const QString& name, const QString& namespaceUri) = 0;
    virtual bool characters(const QString& text) = 0;
    virtual bool cdata(const QByteArray& data) = 0;
    /// The line (1-based) and the byte column (1-based) the walk has reached.
    virtual void setPosition(qint64 line, qint64 column) = 0;
};

/// Reads the common form of XML documents straight from their UTF-8 bytes, many times faster than a general
/// reader: elements and attributes with unprefixed ASCII names, default namespace declarations, text with
/// the predefined entities and character references, CDATA sections and comments, after an optional XML
/// declaration of version 1.0 in UTF-8.
///
/// A document is first checked whole without reporting anything. Anything outside that form (a DTD,
/// prefixes, processing instructions, another encoding) and anything malformed makes accepts() answer
/// false, and the document is left to the general reader, which reads or refuses it as it always has. The
/// check is stricter than a general reader, never more lenient, so what is walked here is reported exactly
/// as the general reader would report it: the same elements, namespaces, attributes, text (line ends
/// normalised, entities resolved) and CDATA.
class PLXMLDirectReader
{
public:
    PLXMLDirectReader(QByteArrayView data, int maximumDepth);

    /// Whether the document is of the form read here and well formed.
    bool accepts();
    /// Reports the events of an accepted document; answers false when the receiver stopped the walk.
    bool walk(PLXMLDirectReceiver& receiver);

private:
    template <bool Report> bool run(PLXMLDirectReceiver* receiver);

    QByteArrayView m_data;
    int m_maximumDepth;
    bool m_checked = false;
    bool m_accepted = false;
};
