/*
 * Feeds XML documents to PLXMLEventParser and compares the resulting events with expected lists.
 * Recording delegates turn callbacks into text lines, while readers built on PLXMLDocumentReader
 * pass elements on to a stack of handlers that log into one shared list, so that call order and
 * lifetimes show. Other tests compare two reading modes: PLXMLDirectReader decides whether a
 * document may be read straight from its bytes, and xmlEventLog() has to give the same lines with
 * that mode on and off. The rest covers refusals, such as malformed input, entities, excessive
 * depth and undecodable bytes, and the matching of element names.
 */
#include "platform/PLXMLDirectReader.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLElementHandler.h"
#include "platform/PLXMLEventParser.h"
#include "platform/XMLEventLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes every event it receives as one line, so a test can compare the whole sequence.
class RecordingDelegate : public PLXMLEventParserDelegate
{
public:
    explicit RecordingDelegate(QString tag = {})
        : m_tag(std::move(tag))
    { }

    // Text collected so far is not flushed at a start tag, so text in front of a child element is
    // logged only at the next end tag, joined with what follows it.
    void parserDidStartElement(PLXMLEventParser*, const QString& name, const QString& uri, const QString& qName,
        const PLXMLAttributes& attributes) override
    {
        QString line = m_tag + QStringLiteral("start ") + name;
        // Without namespace processing the URI is empty and the name already holds the prefix, so
        // the longer form appears only when there is a namespace to show.
        if (!uri.isEmpty())
            line += QStringLiteral(" {%1} %2").arg(uri, qName);
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            line += QStringLiteral(" %1=%2").arg(it.key(), it.value());
        log.append(line);
    }
    void parserDidEndElement(PLXMLEventParser*, const QString& name, const QString&, const QString&) override
    {
        flushText();
        log.append(m_tag + QStringLiteral("end ") + name);
    }
    void parserFoundCharacters(PLXMLEventParser*, const QString& string) override { m_text += string; }
    // Logged at once while characters wait in m_text, so a CDATA section comes before the text
    // that preceded it in the document.
    void parserFoundCDATA(PLXMLEventParser*, const QByteArray& data) override
    {
        log.append(m_tag + QStringLiteral("cdata ") + QString::fromUtf8(data));
    }
    // Waiting text is left unflushed here, which keeps the error as the last line of a failed
    // parse.
    void parserParseErrorOccurred(PLXMLEventParser*, const PLError& error) override
    {
        errors.append(error);
        log.append(m_tag + QStringLiteral("error"));
    }

    QStringList log;
    QList<PLError> errors;

private:
    // Characters may arrive in several calls, so they are joined until an end tag. Trimming drops
    // the indentation between elements, and a run of mere whitespace leaves no line.
    void flushText()
    {
        if (!m_text.trimmed().isEmpty())
            log.append(m_tag + QStringLiteral("text ") + m_text.trimmed());
        m_text.clear();
    }

    QString m_tag;
    QString m_text;
};

// An element reader as the model classes make them: it reads its element and hands each <Item> to a handler
// of its own kind. The log shows the order of the calls and when a handler is released.
class ElementReader : public PLXMLElementHandler
{
public:
    // The log is borrowed, and even the destructor writes to it, so it has to outlive the reader.
    ElementReader(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log)
    { }
    ~ElementReader() override { m_log->append(m_name + QStringLiteral(" released")); }

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        // Drops what was gathered since the last tag, so that the text logged at an end tag does
        // not begin with the indentation or text before the element.
        m_text.clear();
        // From here the new handler gets the events inside the Item, and this reader hears of the
        // Item again only at its end tag.
        if (name == QLatin1String("Item"))
            reader.push(std::make_unique<ElementReader>(name, m_log));
    }
    void foundCharacters(const QString& string) override { m_text += string; }
    // The text of an Item went to the pushed handler, so only its return is logged; other children
    // are read here, text included.
    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        if (name == QLatin1String("Item"))
            m_log->append(m_name + QStringLiteral(" took back Item"));
        else
            m_log->append(QStringLiteral("%1 read %2=%3").arg(m_name, name, m_text.trimmed()));
        m_text.clear();
    }
    void didEndOwnElement(PLXMLDocumentReader&, const QString&) override
    {
        // The handler is still whole here: its members are read after the stack has let go of it.
        m_log->append(m_name + QStringLiteral(" finished"));
    }

private:
    QString m_name;
    QStringList* m_log;
    QString m_text;
};

// The document-level reader: hands each <Group> to an ElementReader.
class DocumentReader : public PLXMLDocumentReader
{
public:
    // The handlers still reading write to the log when they are released.
    ~DocumentReader() override { releaseHandlers(); }

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        if (name == QLatin1String("Group"))
            reader.push(std::make_unique<ElementReader>(name, &log));
    }
    // The end of a Group arrives here too, since the reader that pushed a handler is told when the
    // handler's element ends.
    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        log.append(QStringLiteral("document saw end ") + name);
    }

    // The handlers hold a pointer to this list. As a member of the derived class it is destroyed
    // before the base class part, so the destructor above has to release the handlers itself.
    QStringList log;
};

} // namespace

TEST(XMLEventParser, ReportsElementsTextAndAttributesInOrder)
{
    PLXMLEventParser parser(
        "<?xml version=\"1.0\"?>\r\n<Project a=\"1\" b='x &amp; y'>\r\n  <Name>R&amp;D &lt;2&gt;</Name>\r\n"
        "  <Empty/>\r\n</Project>\r\n");
    RecordingDelegate delegate;
    parser.setDelegate(&delegate);
    ASSERT_TRUE(parser.parse());
    EXPECT_TRUE(parser.parserError().isNull());
    // An empty element gives a start and an end like any other, and references in text and
    // attribute values arrive resolved, so the text reads R&D <2>.
    EXPECT_EQ(delegate.log,
        (QStringList { "start Project a=1 b=x & y", "start Name", "text R&D <2>", "end Name", "start Empty",
            "end Empty", "end Project" }));
}

TEST(XMLEventParser, ReportsNamespacesOnlyWhenAsked)
{
    const QByteArray xml = "<p:Project xmlns:p=\"urn:x\"><p:Task/></p:Project>";
    PLXMLEventParser plain(xml);
    RecordingDelegate plainDelegate;
    plain.setDelegate(&plainDelegate);
    ASSERT_TRUE(plain.parse());
    // value(1) gives an empty string when the log is too short, so a parser that stops early fails
    // the comparison instead of the access.
    EXPECT_EQ(plainDelegate.log.value(1), "start p:Task");

    PLXMLEventParser processing(xml);
    processing.setShouldProcessNamespaces(true);
    RecordingDelegate processingDelegate;
    processing.setDelegate(&processingDelegate);
    ASSERT_TRUE(processing.parse());
    EXPECT_EQ(processingDelegate.log.value(1), "start Task {urn:x} p:Task");
}

TEST(XMLEventParser, DeliversCDATAApartFromCharacters)
{
    PLXMLEventParser parser("<Notes>before<![CDATA[<b>bold</b> & \xc3\xa9]]></Notes>");
    RecordingDelegate delegate;
    parser.setDelegate(&delegate);
    ASSERT_TRUE(parser.parse());
    // The text "before" stands after the CDATA only because the delegate holds characters back
    // until an end tag. What counts is that the two arrive through different callbacks.
    EXPECT_EQ(delegate.log, (QStringList { "start Notes", "cdata <b>bold</b> & \u00e9", "text before", "end Notes" }));
}

TEST(XMLEventParser, ReadsTextAndCDATAAcrossThePiecesOfALargeDocument)
{
    // The reader takes a large document in pieces of 64 kB: a character of several bytes or a CDATA section
    // cut by the edge of a piece still arrives whole, once.
    const QString text = QStringLiteral("a\u00e9\u20acb");
    const QString cdata = QStringLiteral("<i>\u00e9\u20ac</i> & more");
    for (const qsizetype shift : { 0, 1, 2, 3, 5, 9, 20, 30, 33, 36, 40, 45, 50 }) {
        SCOPED_TRACE(shift);
        const QByteArray head = "<Doc><Pad>";
        const QByteArray opening = "</Pad><Text>";
        // Makes the text begin exactly shift bytes before the 64 kB edge. With 10 bytes of head
        // and 12 of opening, shift 2 gives 65512 bytes of padding, and the edge falls after the a
        // and the first of the two bytes of é. Shift 36 cuts the € inside the CDATA section, and
        // shift 50 cuts its closing brackets.
        const qsizetype padding = 64 * 1024 - head.size() - opening.size() - shift;
        const QByteArray xml = head + QByteArray(padding, 'x') + opening + text.toUtf8() + "</Text><Notes><![CDATA["
            + cdata.toUtf8() + "]]></Notes></Doc>";
        PLXMLEventParser parser(xml);
        RecordingDelegate delegate;
        parser.setDelegate(&delegate);
        ASSERT_TRUE(parser.parse());
        QString joinedCDATA;
        QStringList events;
        // A CDATA section may come in several pieces, so they are joined before comparing; 6 is
        // the length of the prefix. The padding, whose line starts with x, is kept out of the
        // event list.
        for (const QString& line : std::as_const(delegate.log)) {
            if (line.startsWith(QStringLiteral("cdata ")))
                joinedCDATA += line.mid(6);
            else if (!line.startsWith(QStringLiteral("text x")))
                events.append(line);
        }
        EXPECT_EQ(joinedCDATA, cdata);
        EXPECT_EQ(events,
            (QStringList { "start Doc", "start Pad", "end Pad", "start Text", "text " + text, "end Text", "start Notes",
                "end Notes", "end Doc" }));
    }
}

TEST(XMLEventParser, ElementsOfOneLevelKeepTheirOwnNames)
{
    PLXMLEventParser parser("<p:Project xmlns:p=\"urn:x\"><p:Item/><Item xmlns=\"urn:y\"/><p:Item><Name/></p:Item>"
                            "<Other/></p:Project>");
    parser.setShouldProcessNamespaces(true);
    RecordingDelegate delegate;
    parser.setDelegate(&delegate);
    ASSERT_TRUE(parser.parse());
    // The default namespace urn:y ends with the second child, so the Name inside the third is in
    // no namespace again, and p:Item is back in urn:x.
    EXPECT_EQ(delegate.log,
        (QStringList { "start Project {urn:x} p:Project", "start Item {urn:x} p:Item", "end Item",
            "start Item {urn:y} Item", "end Item", "start Item {urn:x} p:Item", "start Name", "end Name", "end Item",
            "start Other", "end Other", "end Project" }));
}

TEST(XMLDocumentReader, HandlersReadTheirElementsAndEndAfterTheirLastCall)
{
    PLXMLEventParser parser("<Doc><Group><Title>T</Title><Item><Value>1</Value></Item>"
                            "<Item><Value>2</Value></Item><After>A</After></Group><Tail>x</Tail></Doc>");
    DocumentReader document;
    parser.setDelegate(&document);
    ASSERT_TRUE(parser.parse());
    // An Item's own handler finishes first, then the Group is told of the end, and only then is
    // the handler released; the same holds one level up between the Group and the document. The x
    // inside Tail leaves no line because DocumentReader does not collect characters.
    EXPECT_EQ(document.log,
        (QStringList { "Group read Title=T", "Item read Value=1", "Item finished", "Group took back Item",
            "Item released", "Item read Value=2", "Item finished", "Group took back Item", "Item released",
            "Group read After=A", "Group finished", "document saw end Group", "Group released", "document saw end Tail",
            "document saw end Doc" }));
    // Handlers are reached through the document reader; pushing them leaves the parser's delegate
    // as it was.
    EXPECT_EQ(parser.delegate(), &document);
    EXPECT_EQ(document.depth(), 0u);
}

TEST(XMLDocumentReader, RefusesPushesOutsideTheStartOfAnElement)
{
    // A handler that tries to push at its end tag and twice at one start tag.
    struct Pushing : PLXMLElementHandler
    {
        explicit Pushing(QStringList* log)
            : m_log(log)
        { }
        ~Pushing() override { m_log->append(QStringLiteral("released")); }
        void didStartElement(PLXMLDocumentReader& reader, const QString&, const PLXMLAttributes&) override
        {
            // The first push provides the handler for this element. The second finds the place
            // taken and is refused, so its handler is destroyed on the spot.
            reader.push(std::make_unique<Pushing>(m_log));
            reader.push(std::make_unique<Pushing>(m_log));
        }
        void didEndOwnElement(PLXMLDocumentReader& reader, const QString&) override
        {
            // The element is over and has no content left for a handler to read, so this push is
            // refused.
            reader.push(std::make_unique<Pushing>(m_log));
            m_log->append(QStringLiteral("finished"));
        }
        QStringList* m_log;
    };
    struct Document : PLXMLDocumentReader
    {
        void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
        {
            if (name == QLatin1String("a"))
                reader.push(std::make_unique<Pushing>(&log));
        }
        QStringList log;
    } document;
    PLXMLEventParser parser("<doc><a><b/></a></doc>");
    parser.setDelegate(&document);
    ASSERT_TRUE(parser.parse());
    // Refused handlers are released at once; each accepted one finishes before it is released.
    EXPECT_EQ(document.log,
        (QStringList { "released", "released", "finished", "released", "released", "finished", "released" }));
    // The log depends on this as well: it belongs to Document and is gone before the base class
    // part, so no handler may be left to write to it.
    EXPECT_EQ(document.depth(), 0u);
}

TEST(XMLEventParser, RefusesMalformedAndHostileDocuments)
{
    struct Case
    {
        const char* name;
        QByteArray xml;
        PLXMLParserErrorCode code;
    };
    // The entity z stands for ten y of ten x of ten characters, so four references to it would
    // make 4000 characters. Nested and external entities end in the same code, EntityRefLoop,
    // while an undeclared one counts as NotWellBalanced.
    const QList<Case> cases {
        { "empty", "", PLXMLParserErrorCode::EmptyDocument },
        { "blank", " \r\n", PLXMLParserErrorCode::EmptyDocument },
        { "unclosed", "<a><b></b>", PLXMLParserErrorCode::PrematureDocumentEnd },
        { "mismatched", "<a><b></a></b>", PLXMLParserErrorCode::NotWellBalanced },
        { "two roots", "<a/><b/>", PLXMLParserErrorCode::NotWellBalanced },
        { "bad character", "<a>\x01</a>", PLXMLParserErrorCode::NotWellBalanced },
        { "undeclared entity", "<a>&nope;</a>", PLXMLParserErrorCode::NotWellBalanced },
        { "entity expansion",
            "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;\">"
            "<!ENTITY z \"&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;\">]><a>&z;&z;&z;&z;</a>",
            PLXMLParserErrorCode::EntityRefLoop },
        { "external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
            PLXMLParserErrorCode::EntityRefLoop },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLXMLEventParser parser(c.xml);
        RecordingDelegate delegate;
        parser.setDelegate(&delegate);
        EXPECT_FALSE(parser.parse());
        EXPECT_EQ(parser.parserError().domain(), PLXMLParserErrorDomain);
        EXPECT_EQ(parser.parserError().code(), qint64(c.code));
        EXPECT_FALSE(parser.parserError().userInfo().value(PLXMLParserErrorMessageKey).toString().isEmpty());
        // An ASSERT, because first() needs an entry. The fault is reported once, and the delegate
        // gets the same error that parserError() keeps.
        ASSERT_EQ(delegate.errors.size(), 1);
        EXPECT_EQ(delegate.errors.first(), parser.parserError());
        // No event may follow the error.
        EXPECT_EQ(delegate.log.last(), "error");
        EXPECT_FALSE(delegate.log.join('\n').contains("root:")); // nothing from outside the document
    }
}

TEST(XMLEventParser, NeverLoadsOrExpandsDeclarationsFromTheDTD)
{
    const QList<QByteArray> refused {
        "<!DOCTYPE a [<!ENTITY % x \"aaaaaaaaaa\"><!ENTITY % y \"%x;%x;%x;%x;%x;%x;\"> %y;]><a/>",
        "<!DOCTYPE a [<!ENTITY % ext SYSTEM \"file:///etc/passwd\"> %ext;]><a/>",
        "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a>&x;</a>",
    };
    // No particular code is asked for, only a failed parse with an error set: for parameter
    // entities that expand others, for an external parameter entity, and for an entity reference
    // that relies on an external subset.
    for (const QByteArray& xml : refused) {
        SCOPED_TRACE(xml.constData());
        PLXMLEventParser parser(xml);
        EXPECT_FALSE(parser.parse());
        EXPECT_FALSE(parser.parserError().isNull());
    }
    // A plain document type declaration is harmless.
    PLXMLEventParser plain("<!DOCTYPE a><a/>");
    EXPECT_TRUE(plain.parse());
}

TEST(XMLEventParser, ErrorCarriesTheLineOfTheFault)
{
    PLXMLEventParser parser("<a>\r\n<b>\r\n</c>\r\n</a>");
    RecordingDelegate delegate;
    parser.setDelegate(&delegate);
    EXPECT_FALSE(parser.parse());
    EXPECT_EQ(parser.parserError().userInfo().value(PLXMLParserErrorLineNumberKey).toLongLong(), 3);
    // Events before the fault were delivered.
    EXPECT_EQ(delegate.log.mid(0, 2), (QStringList { "start a", "start b" }));
}

TEST(XMLEventParser, BoundsTheNestingDepth)
{
    const int depth = 10000;
    const QByteArray deep = QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    PLXMLEventParser parser(deep);
    RecordingDelegate delegate;
    parser.setDelegate(&delegate);
    EXPECT_FALSE(parser.parse());
    EXPECT_EQ(parser.parserError().code(), qint64(PLXMLParserErrorCode::Internal));
    // The start tags up to the bound are delivered and the next one is not, so the depth has to be
    // checked before the delegate is called.
    EXPECT_EQ(delegate.log.count("start a"), PLXMLEventParser::DefaultMaximumDepth);

    // The bound itself is allowed: three nested elements pass with 3 and fail with 2. One parser
    // object reads its document twice here, so parse() has to start afresh each time.
    PLXMLEventParser shallow(QByteArray("<a>").repeated(3) + QByteArray("</a>").repeated(3));
    shallow.setMaximumDepth(3);
    EXPECT_TRUE(shallow.parse());
    shallow.setMaximumDepth(2);
    EXPECT_FALSE(shallow.parse());
}

TEST(XMLEventParser, DelegateCanAbortWithoutBeingToldOfAnError)
{
    struct Aborting : RecordingDelegate
    {
        void parserDidStartElement(PLXMLEventParser* parser, const QString& name, const QString& uri,
            const QString& qName, const PLXMLAttributes& attributes) override
        {
            // Recorded before aborting, so the expected log ends with the start of stop. Even the
            // end of that empty element is not reported afterwards.
            RecordingDelegate::parserDidStartElement(parser, name, uri, qName, attributes);
            if (name == QLatin1String("stop"))
                parser->abortParsing();
        }
    } delegate;
    PLXMLEventParser parser("<a><stop/><later/></a>");
    parser.setDelegate(&delegate);
    EXPECT_FALSE(parser.parse());
    // The abort makes parse() return false and leaves its own code in parserError(), yet the
    // delegate's error callback is not called for it.
    EXPECT_EQ(parser.parserError().code(), qint64(PLXMLParserErrorCode::DelegateAbortedParse));
    EXPECT_EQ(delegate.log, (QStringList { "start a", "start stop" }));
    EXPECT_TRUE(delegate.errors.isEmpty());
}

TEST(XMLDocumentReader, KeepsTheLastErrorOfTheParse)
{
    DocumentReader reader;
    EXPECT_TRUE(reader.lastError().isNull());
    // Group and Item each have a handler when the end tag of Group turns up in place of that of
    // Item, which gives the depth of 2 below.
    PLXMLEventParser parser("<Doc><Group><Item></Group></Doc>");
    parser.setDelegate(&reader);
    EXPECT_FALSE(parser.parse());
    EXPECT_EQ(reader.lastError(), parser.parserError());
    // Handlers still reading when the parse fails stay until released, the innermost first.
    EXPECT_EQ(reader.depth(), 2u);
    // The destructor of DocumentReader calls this again, so a release with no handler left must do
    // nothing.
    reader.releaseHandlers();
    EXPECT_EQ(reader.depth(), 0u);
    ASSERT_GE(reader.log.size(), 2);
    EXPECT_EQ(reader.log.mid(reader.log.size() - 2), QStringList({ "Item released", "Group released" }));
}

TEST(XMLEventParser, ReadsCommonDocumentsDirectlyAsTheGeneralReaderDoes)
{
    // Each document of the common form is read straight from its bytes; the events must be those of the
    // general reader: line ends, references, whitespace in attribute values, namespaces and their scopes,
    // CDATA, comments that split text, characters of several bytes.
    const QByteArray documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<!--c-->\r\n"
        "<a x=\"1&#10;2\r\n3\tz\r4\" xmlns=\"urn:q\">t1\r\nt2<!--c-->t3&amp;&#x41;&#233;<![CDATA[c\r\nd]]>e\r"
        "<b y='&quot;&apos;&lt;&gt;'/>\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80  \r\n  </a>\r\n<!--z-->\n ",
        "<a xmlns='u'><b xmlns=''><c/></b><b xmlns='v'><c xmlns='u'/></b><b/></a>",
        "\xEF\xBB\xBF<a>  </a>",
        "<?xml version='1.0'?><a\n\tb = \"1\" ></a >",
        "<_a.b-c d-1='' e.f=\"'\"><![CDATA[]]><![CDATA[x]]>y</_a.b-c>",
        "<r><i>1</i><i>2</i><j/><i>3</i></r>",
    };
    // By XML's rules for attribute values, the referenced line feed in x stays a line feed while
    // the raw line ends and the tab become spaces. In the second document the empty xmlns takes b
    // and c out of namespace u, and the last b is in u again.
    for (const QByteArray& document : documents) {
        SCOPED_TRACE(document.toStdString());
        // Asked first because a document turned down here would be read by the general reader in
        // both runs, and the comparison would hold without testing the direct one.
        EXPECT_TRUE(PLXMLDirectReader(document, PLXMLEventParser::DefaultMaximumDepth).accepts());
        const QStringList direct = xmlEventLog(document, true);
        EXPECT_EQ(direct, xmlEventLog(document, false));
        // Two equal failures would also compare as equal, so the outcome is checked too.
        EXPECT_EQ(direct.last(), "parsed");
    }
}

TEST(XMLEventParser, CDATAKeepsAnAmpersandBeforeALineEnd)
{
    // An '&' in a CDATA section is an ordinary character, also where the line end after it is normalised;
    // the direct reader once took it for a reference there and never returned.
    struct Case
    {
        QByteArray document;
        QString cdata;
    };
    // Only line ends change: a CR or a CR LF becomes one LF. References are not resolved inside
    // CDATA, so &amp; and &#13; stay as written.
    const Case cases[] = {
        { "<a><![CDATA[&\r]]></a>", QStringLiteral("&\n") },
        { "<a><![CDATA[a&b\r\n]]></a>", QStringLiteral("a&b\n") },
        { "<a><![CDATA[&amp;\r&#13;&]]></a>", QStringLiteral("&amp;\n&#13;&") },
        { "<a>x<![CDATA[\r\n&\r\n&\r]]>y</a>", QStringLiteral("\n&\n&\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        ASSERT_TRUE(PLXMLDirectReader(c.document, PLXMLEventParser::DefaultMaximumDepth).accepts());
        const QStringList direct = xmlEventLog(c.document, true);
        EXPECT_EQ(direct, xmlEventLog(c.document, false));
        // xmlEventLog() joins the pieces of a section, so its whole content has to match one line
        // however it was cut. In the last case x and y are text and stay out of that line.
        EXPECT_TRUE(direct.contains(QStringLiteral("cdata ") + c.cdata)) << direct.join(u'|').toStdString();
        EXPECT_EQ(direct.last(), "parsed");
    }
}

TEST(XMLEventParser, ABytePastTheFirstPieceThatIsNoUTF8RefusesTheWholeDocument)
{
    // The general reader takes a document in pieces of 64 kB and silently dropped a piece it could not decode,
    // ending as if the document ended there. Each document must be refused at the line of its bad byte,
    // wherever the byte lies; a document declared in another encoding still reads.
    const QByteArray line = "<Task><Name>Task</Name></Task>\n";
    struct Case
    {
        const char* name;
        qsizetype lines;
        QByteArray bad;
    };
    const Case cases[] = {
        { "in the first piece", 10, "\xd5" },
        { "in the second piece", 3000, "\xd5" },
        { "in the third piece", 5000, "\xff" },
        { "an overlong form", 3000, "\xc0\xaf" },
        { "a surrogate", 3000, "\xed\xa0\x80" },
        { "cut at the end of the document", 3000, "\xe2\x82" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 3000 good tasks follow the bad byte, so a reader that ended early without an error would
        // lose well-formed content.
        const QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tasks>\n" + line.repeated(c.lines)
            + "<Task><Name>x" + c.bad + "</Name></Task>\n" + line.repeated(3000) + "</Tasks>\n";
        PLXMLEventParser parser(document);
        RecordingDelegate delegate;
        parser.setDelegate(&delegate);
        EXPECT_FALSE(parser.parse());
        ASSERT_EQ(delegate.errors.size(), 1);
        EXPECT_EQ(delegate.errors.first().userInfo().value(PLXMLParserErrorLineNumberKey).toLongLong(), c.lines + 3);
    }

    // A lone \xe9 is é in ISO-8859-1 but not valid UTF-8. It lies past the first 64 kB as well, so
    // the refusal tested above has to depend on the declared encoding.
    const QByteArray latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?>\n<Tasks>" + line.repeated(3000)
        + "<Task><Name>caf\xe9</Name></Task></Tasks>";
    PLXMLEventParser parser(latin1);
    RecordingDelegate delegate;
    parser.setDelegate(&delegate);
    EXPECT_TRUE(parser.parse());
    EXPECT_TRUE(delegate.log.contains(QStringLiteral("text caf\u00e9")));
}

TEST(XMLEventParser, LeavesEverythingElseToTheGeneralReader)
{
    // Malformed documents and forms not read directly are refused by the direct check, so the general
    // reader reads them or reports their fault as before.
    const QByteArray documents[] = {
        "<a>x]]>y</a>",
        "<a><!-- a -- b --></a>",
        "<a b='1' b='2'/>",
        "<a>\xff</a>",
        "<a>\xef\xbf\xbe</a>",
        "<a>\xed\xa0\x80</a>",
        "<a>\xc0\xaf</a>",
        "<a>\xe2\x82</a>",
        "<a>\x7f</a>",
        "<a>\x01</a>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a>&#99999999999;</a>",
        "<a>&#x;</a>",
        "<a>&nope;</a>",
        "<a>&amp</a>",
        "<a:b xmlns:a='u'/>",
        "<a xmlns:p='u'><p:b/></a>",
        "<a p:c='1' xmlns:p='u'/>",
        "<a xmlns='http://www.w3.org/2000/xmlns/'/>",
        "<a xmlns='&#117;'/>",
        "<a/>  x",
        "<a/><b/>",
        "<a><b></a></b>",
        "<a><b></b>",
        "<a b=\"<\"/>",
        "<a b='1'c='2'/>",
        "<a b='1/>",
        "<a b/>",
        "<\xc3\xa9/>",
        "<a\xc3\xa9/>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9</a>",
        "<?xml version='1.1'?><a/>",
        "<?xml version='1.0'encoding='UTF-8'?><a/>",
        "<?xml version='1.0' standalone='maybe'?><a/>",
        "<!DOCTYPE a><a/>",
        "<a><?pi x?></a>",
        "<?pi x?><a/>",
        "\xFF\xFE<\0a\0/\0>\0",
        "text",
        "<a>",
        "<a><![CDATA[x</a>",
        "<a><!-- x</a>",
    };
    // Some of these are well-formed, such as those with a DOCTYPE or a processing instruction, so
    // the loop asks for equal logs and not for a failure.
    for (const QByteArray& document : documents) {
        SCOPED_TRACE(document.toStdString());
        EXPECT_FALSE(PLXMLDirectReader(document, PLXMLEventParser::DefaultMaximumDepth).accepts());
        // The direct mode has to fall back before it reports an event; otherwise its log would
        // hold extra lines.
        EXPECT_EQ(xmlEventLog(document, true), xmlEventLog(document, false));
    }
    // Too deep for the bound: refused here, reported by the general reader.
    const QByteArray deep = QByteArray("<a>").repeated(4) + QByteArray("</a>").repeated(4);
    // The limit is inclusive, as with setMaximumDepth(): four nested elements pass with 4 and are
    // refused with 3.
    EXPECT_TRUE(PLXMLDirectReader(deep, 4).accepts());
    EXPECT_FALSE(PLXMLDirectReader(deep, 3).accepts());
}

TEST(XMLElementHandler, ElementNamesMatchIgnoringCaseOnly)
{
    struct Case
    {
        QString name;
        // Read as Latin-1, one byte for one character, so \xE9 is é.
        const char* expected;
        bool same;
    };
    // [ and {, @ and `, _ and \x7F differ by 0x20, just as A and a do, so a comparison that merely
    // masks that bit would call them equal. A null name equals the empty one.
    const Case cases[] = {
        { QStringLiteral("Task"), "Task", true },
        { QStringLiteral("TASK"), "Task", true },
        { QStringLiteral("tAsK"), "Task", true },
        { QStringLiteral("Tasks"), "Task", false },
        { QStringLiteral("Tusk"), "Task", false },
        { QString(), "", true },
        // Letters only fold: these pairs also differ by the case bit.
        { QStringLiteral("A[1"), "A{1", false },
        { QStringLiteral("A@"), "A`", false },
        { QStringLiteral("A_"), "A\x7F", false },
        // Beyond ASCII the general case folding decides: the Kelvin sign folds to k, é is no e.
        { QStringLiteral("Wor\u212A"), "Work", true },
        { QStringLiteral("Nam\u00E9"), "Name", false },
        { QStringLiteral("NAM\u00C9"), "nam\xE9", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.expected);
        EXPECT_EQ(isXMLElement(c.name, QLatin1StringView(c.expected)), c.same);
    }
    // A plain string literal is accepted too, without QLatin1StringView being written out.
    EXPECT_TRUE(isXMLElement(QStringLiteral("predecessorlink"), "PredecessorLink"));
}
