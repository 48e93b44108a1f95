// Calendar elements of exchange files: every Calendar element of the document is read into a new calendar
// as the document reader hands it over, the calendar is used as scheduling would, and written back.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "foundation/PLCalendar.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <QList>

#include <memory>

namespace {

// The calendar part of the document reader: a new calendar takes over at each Calendar start tag and gives
// the delegate role back at its end tag.
class CalendarDocumentReader : public PLXMLDocumentReader
{
public:
    explicit CalendarDocumentReader(FuzzCalendarProject* project)
        : m_project(project)
    { }

    void parserDidStartElement(
        PLXMLEventParser* parser, const QString& name, const QString&, const QString&, const PLXMLAttributes&) override
    {
        if (name.compare(QLatin1String("Calendar"), Qt::CaseInsensitive) != 0)
            return;
        auto calendar = PLCalendar::baseCalendarWithProject(m_project, QStringLiteral("Calendar"));
        calendar->setXmlParser(this);
        m_project->calendars.append(calendar);
        parser->setDelegate(calendar->xmlDelegate());
    }

private:
    FuzzCalendarProject* m_project;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    FuzzCalendarProject project;
    CalendarDocumentReader reader(&project);
    PLXMLEventParser parser(fuzzBytes(data, size));
    parser.setDelegate(&reader);
    const bool parsed = parser.parse();
    // A refused document drops its calendars; the reader stops where the error was found.
    if (!parsed)
        return 0;

    QString written = QStringLiteral("<Project>\r\n  <Calendars>\r\n");
    for (const auto& calendar : project.calendars) {
        exerciseCalendar(*calendar);
        written += calendar->xmlRepresentationWithIndentation(QStringLiteral("    "));
    }
    written += QStringLiteral("  </Calendars>\r\n</Project>\r\n");
    PL_FUZZ_CHECK(isWellFormedXML(written));
    return 0;
}
