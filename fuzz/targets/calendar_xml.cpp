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

// The calendar part of the document reader: a new calendar's handler reads each Calendar element.
class CalendarDocumentReader : public PLXMLDocumentReader
{
public:
    explicit CalendarDocumentReader(FuzzCalendarProject* project)
        : m_project(project)
    { }

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        if (!isXMLElement(name, QLatin1String("Calendar")))
            return;
        auto calendar = PLCalendar::baseCalendarWithProject(m_project, QStringLiteral("Calendar"));
        m_project->calendars.append(calendar);
        reader.push(PLCalendar::xmlElementHandler(calendar));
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
