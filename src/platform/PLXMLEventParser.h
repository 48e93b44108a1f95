#pragma once

#include "platform/PLError.h"

#include <QByteArray>
#include <QString>

class PLXMLEventParserDelegate;

/// Domain and user-info keys of the errors a PLXMLEventParser reports.
inline const QString PLXMLParserErrorDomain = QStringLiteral("NSXMLParserErrorDomain");
inline const QString PLXMLParserErrorMessageKey = QStringLiteral("NSXMLParserErrorMessage");
inline const QString PLXMLParserErrorLineNumberKey = QStringLiteral("NSXMLParserErrorLineNumber");
inline const QString PLXMLParserErrorColumnKey = QStringLiteral("NSXMLParserErrorColumn");

/// Error codes of PLXMLParserErrorDomain.
enum class PLXMLParserErrorCode : int {
    Internal = 1,
    EmptyDocument = 4,
    PrematureDocumentEnd = 5,
    UndeclaredEntity = 26,
    EntityIsExternal = 29,
    NotWellBalanced = 85,
    EntityRefLoop = 89,
    DelegateAbortedParse = 512,
};

/// An event-driven XML reader: it walks a document once and reports element starts and ends, character
/// data, CDATA sections and errors to its delegate, which may change in the middle of the document.
///
/// The input is treated as untrusted: documents that declare entities in a DTD are refused (so no entity
/// can expand into a large text or reach outside the document), external entities are never resolved and
/// the nesting depth of elements is bounded.
class PLXMLEventParser
{
public:
    explicit PLXMLEventParser(QByteArray data);

    /// The current receiver of events; not owned.
    PLXMLEventParserDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLXMLEventParserDelegate* delegate) { m_delegate = delegate; }

    /// With namespace processing, element names are reported as local names with their namespace URI and
    /// qualified name; without it (the default) as qualified names only.
    bool shouldProcessNamespaces() const { return m_shouldProcessNamespaces; }
    void setShouldProcessNamespaces(bool flag) { m_shouldProcessNamespaces = flag; }

    /// Kept for callers that switch it off; external entities are never resolved whatever it says.
    bool shouldResolveExternalEntities() const { return false; }
    void setShouldResolveExternalEntities(bool flag) { Q_UNUSED(flag) }

    /// Deepest element nesting accepted; a deeper document is refused with an Internal error.
    int maximumDepth() const { return m_maximumDepth; }
    void setMaximumDepth(int depth) { m_maximumDepth = depth > 0 ? depth : 1; }

    /// Documents of the common form (UTF-8, unprefixed names, no DTD) are read straight from their bytes,
    /// reporting what the general reader would; switched off, every document goes to the general reader.
    bool readsDirectly() const { return m_readsDirectly; }
    void setReadsDirectly(bool flag) { m_readsDirectly = flag; }

    /// Reads the whole document. Answers true when it was well formed and not aborted.
    bool parse();

    /// Stops the parse from inside a delegate call: no further events, parse() answers false and
    /// parserError() is a DelegateAbortedParse error. The delegate is not told.
    void abortParsing();

    /// The error that ended the last parse; a null error after a successful one.
    const PLError& parserError() const { return m_error; }

    /// Position of the event being reported (1-based), or of the error after a failed parse.
    qint64 lineNumber() const { return m_lineNumber; }
    qint64 columnNumber() const { return m_columnNumber; }

    static constexpr int DefaultMaximumDepth = 256;

private:
    class DirectReceiver;
    bool parseDirectly();
    void fail(PLXMLParserErrorCode code, const QString& message);

    QByteArray m_data;
    PLXMLEventParserDelegate* m_delegate = nullptr;
    PLError m_error;
    qint64 m_lineNumber = 0;
    qint64 m_columnNumber = 0;
    int m_maximumDepth = DefaultMaximumDepth;
    bool m_shouldProcessNamespaces = false;
    bool m_aborted = false;
    bool m_parsing = false;
    bool m_readsDirectly = true;
};
