#pragma once

#include "platform/PLXMLEventParserDelegate.h"

#include <QString>

#include <cstdint>

class PLXMLDocumentReader;

/// Reads one element of a document, from the event after its start tag to its end tag. The reader of the
/// enclosing element makes it (each model class has a factory for its element) and pushes it onto the
/// document reader, which owns it from then on and releases it only after its last call has returned. A
/// handler therefore never ends in the middle of one of its own calls, and a model object keeps no reading
/// state once its element is read.
class PLXMLElementHandler
{
public:
    virtual ~PLXMLElementHandler() = default;

    /// An element opens inside this handler's element. To have it read by another handler, push one onto
    /// reader from here; the pushed handler then gets everything up to that element's end tag.
    virtual void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes& attributes)
    {
        Q_UNUSED(reader)
        Q_UNUSED(name)
        Q_UNUSED(attributes)
    }
    /// Character data inside this handler's element; one run of text may arrive in several pieces.
    virtual void foundCharacters(const QString& string) { Q_UNUSED(string) }
    /// The content of a CDATA section as UTF-8 bytes.
    virtual void foundCDATA(const QByteArray& data) { Q_UNUSED(data) }
    /// An element inside this handler's element closed; for one a pushed handler read, after that handler's
    /// didEndOwnElement.
    virtual void didEndElement(PLXMLDocumentReader& reader, const QString& name)
    {
        Q_UNUSED(reader)
        Q_UNUSED(name)
    }
    /// This handler's own element closed: the last call the handler gets.
    virtual void didEndOwnElement(PLXMLDocumentReader& reader, const QString& name)
    {
        Q_UNUSED(reader)
        Q_UNUSED(name)
    }
};

/// Whether two names of one length are the same, ignoring case (ASCII letters by themselves, anything else
/// by the general case folding).
bool equalXMLNames(const QString& name, QLatin1StringView expected);

/// Whether an element name is `expected`, ignoring case as the exchange readers do. Case folding keeps the
/// length of a name, so most names are told apart by their length alone.
inline bool isXMLElement(const QString& name, QLatin1StringView expected)
{
    return name.size() == expected.size() && equalXMLNames(name, expected);
}

/// The same for a literal, whose length is known without counting.
template <qsizetype N> inline bool isXMLElement(const QString& name, const char (&expected)[N])
{
    return isXMLElement(name, QLatin1StringView(expected, N - 1));
}

/// The leading integer of an element's text (0 when there is none), as the element readers take numbers.
int64_t xmlIntegerValue(const QString& text);
