// The event-driven XML reader under every exchange-file reader, with and without namespace processing.
// The events of a document it accepts are written back as XML (names as reported, text and attribute
// values escaped as the exchange writer escapes them); without namespace prefixes that document must read
// again with the same elements.

#include "FuzzSupport.h"
#include "foundation/PLTextEscaping.h"
#include "platform/PLXMLEventParser.h"
#include "platform/PLXMLEventParserDelegate.h"

#include <QStringList>

namespace {

class EventWriter : public PLXMLEventParserDelegate
{
public:
    void parserDidStartElement(PLXMLEventParser*, const QString& elementName, const QString&,
        const QString& qualifiedName, const PLXMLAttributes& attributes) override
    {
        const QString& name = qualifiedName.isEmpty() ? elementName : qualifiedName;
        elements.append(name);
        written += QLatin1Char('<') + name;
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            written
                += QLatin1Char(' ') + it.key() + QLatin1String("=\"") + xmlEscapedString(it.value()) + QLatin1Char('"');
        written += QLatin1Char('>');
        prefixed = prefixed || name.contains(u':');
        for (auto it = attributes.begin(); it != attributes.end() && !prefixed; ++it)
            prefixed = it.key().contains(u':');
    }
    void parserDidEndElement(
        PLXMLEventParser*, const QString& elementName, const QString&, const QString& qualifiedName) override
    {
        const QString& name = qualifiedName.isEmpty() ? elementName : qualifiedName;
        elements.append(QLatin1Char('/') + name);
        written += QLatin1String("</") + name + QLatin1Char('>');
    }
    void parserFoundCharacters(PLXMLEventParser*, const QString& string) override
    {
        written += xmlEscapedString(string);
    }
    void parserFoundCDATA(PLXMLEventParser*, const QByteArray& block) override
    {
        written += xmlEscapedString(QString::fromUtf8(block));
    }

    QStringList elements;
    QString written;
    bool prefixed = false;
};

void parseAndWriteBack(const QByteArray& bytes, bool namespaces)
{
    EventWriter events;
    PLXMLEventParser parser(bytes);
    parser.setShouldProcessNamespaces(namespaces);
    parser.setDelegate(&events);
    if (!parser.parse() || events.prefixed)
        return;

    EventWriter reread;
    PLXMLEventParser again(events.written.toUtf8());
    again.setShouldProcessNamespaces(namespaces);
    again.setDelegate(&reread);
    PL_FUZZ_CHECK(again.parse());
    PL_FUZZ_CHECK(reread.elements == events.elements);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray bytes = fuzzBytes(data, size);
    parseAndWriteBack(bytes, false);
    parseAndWriteBack(bytes, true);
    return 0;
}
