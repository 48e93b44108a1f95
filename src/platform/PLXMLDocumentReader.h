#pragma once

#include "platform/PLError.h"
#include "platform/PLXMLElementHandler.h"
#include "platform/PLXMLEventParserDelegate.h"

#include <memory>
#include <vector>

/// The delegate that reads a whole document: a stack of element handlers with itself at the bottom. A
/// subclass reads the document level in the PLXMLElementHandler operations and pushes a handler for each
/// element a model class reads; those push handlers for their own nested elements. Every event goes to the
/// handler on top. At the end tag of a pushed handler's element, the handler gets didEndOwnElement, the
/// handler below it gets didEndElement for that element, and only then is the handler released.
class PLXMLDocumentReader : public PLXMLEventParserDelegate, public PLXMLElementHandler
{
public:
    PLXMLDocumentReader();
    ~PLXMLDocumentReader() override;
    PLXMLDocumentReader(const PLXMLDocumentReader&) = delete;
    PLXMLDocumentReader& operator=(const PLXMLDocumentReader&) = delete;

    /// Hands the element that has just started to handler, which reads it up to its end tag. Only a handler's
    /// didStartElement may push, once per element; any other push is refused and the handler dropped.
    void push(std::unique_ptr<PLXMLElementHandler> handler);
    /// How many pushed handlers are reading (0 at the document level).
    size_t depth() const { return m_stack.size(); }

    /// Releases the handlers still reading (after a failed parse), the innermost first. A subclass whose
    /// handlers use its own members calls this in its destructor: the base releases them only after the
    /// subclass's members are gone.
    void releaseHandlers();

    /// Keeps a copy of a parse error as the reader's last error.
    void setLastError(const PLError& error) { m_lastError = error; }
    const PLError& lastError() const { return m_lastError; }

    void parserDidStartElement(PLXMLEventParser* parser, const QString& elementName, const QString& namespaceURI,
        const QString& qualifiedName, const PLXMLAttributes& attributes) final;
    void parserDidEndElement(PLXMLEventParser* parser, const QString& elementName, const QString& namespaceURI,
        const QString& qualifiedName) final;
    void parserFoundCharacters(PLXMLEventParser* parser, const QString& string) final;
    void parserFoundCDATA(PLXMLEventParser* parser, const QByteArray& CDATABlock) final;
    void parserParseErrorOccurred(PLXMLEventParser* parser, const PLError& parseError) final;

private:
    struct Reading
    {
        std::unique_ptr<PLXMLElementHandler> handler;
        /// The nesting depth of the handler's element.
        int elementDepth;
    };

    PLXMLElementHandler& top();

    std::vector<Reading> m_stack;
    int m_elementDepth = 0;
    /// The depth of the element whose start is being reported, while handlers may push; 0 otherwise.
    int m_pushableDepth = 0;
    PLError m_lastError;
};
