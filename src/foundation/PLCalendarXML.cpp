// The Calendar element of exchange files, written and read.

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarArchiveValues.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "foundation/PLCalendarXMLValues.h"
#include "foundation/PLTextEscaping.h"
#include "foundation/PLXMLElementWriter.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"
#include "platform/PLXMLDocumentReader.h"

#include <algorithm>

namespace {

// Matches by pointer, not by content: the day counts only when its definition is the very object
// held in the list. A day without a definition never matches.
bool stemsFromOneOf(const PLCalendarWeekday& day, const PLCalendar::ExceptionList& definitions)
{
    const auto& exception = day.calendarException();
    return exception && std::find(definitions.begin(), definitions.end(), exception) != definitions.end();
}

QString exceptionTitle()
{
    return PLLocalizedStringWithDefault(
        QStringLiteral("LocalizableStrings"), QStringLiteral("PLCalendarExceptionTitle"), QStringLiteral("Exception"));
}

} // namespace

// IsBaseCalendar goes out before week days, exceptions and work weeks because the reader below
// files those by the kind the calendar has at that moment. Nested objects take the writer's
// current indentation, so they must be written between open and close.
QString PLCalendar::xmlRepresentationWithIndentation(const QString& indentation) const
{
    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("Calendar"), PLMSPDIElement::Calendar);
    writer.element(QLatin1String("UID"), QString::number(m_calendarId + 1));
    const QString displayedName = name();
    if (!displayedName.isEmpty())
        writer.element(QLatin1String("Name"), xmlEscapedString(displayedName));
    writer.element(QLatin1String("IsBaseCalendar"), m_isBaseCalendar ? 1 : 0);
    int64_t baseUID = -1;
    // A base calendar writes -1. Any other writes its base calendar's index in the project plus
    // one: index 2 gives 3, and a missing project or base calendar gives -1 + 1 = 0.
    if (!m_isBaseCalendar)
        baseUID = (m_project && m_baseCalendar ? m_project->indexOfCalendar(m_baseCalendar.get()) : -1) + 1;
    writer.element(QLatin1String("BaseCalendarUID"), baseUID);

    auto writeDays = [&writer](const WeekdayList& days) {
        for (const auto& day : days)
            writer.append(day->xmlRepresentationWithIndentation(writer.indentation()));
    };
    const ExceptionList& definitions = m_isBaseCalendar ? m_exceptionDefs : m_resourceExceptionDefs;
    const WorkWeekList& workWeeks = m_isBaseCalendar ? m_workWeeks : m_resourceWorkWeeks;
    if (m_isBaseCalendar) {
        writer.open(QLatin1String("WeekDays"));
        writeDays(m_weekDays);
        // Dated days share the WeekDays element with the weekly patterns; on reading, addWeekDay
        // tells them apart by day type.
        writeDays(m_exceptions);
        writer.close(QLatin1String("WeekDays"));
    } else {
        // The copies that targetWeekDays makes are unedited, so a calendar holding nothing else
        // writes no patterns. A single edited one brings out the whole list.
        const bool ownPatterns = std::any_of(
            m_resourceWeekDays.begin(), m_resourceWeekDays.end(), [](const auto& day) { return day->isEdited(); });
        if (ownPatterns || !definitions.isEmpty()) {
            writer.open(QLatin1String("WeekDays"));
            if (ownPatterns)
                writeDays(m_resourceWeekDays);
            for (const auto& day : m_exceptions) {
                // Days that stem from other definitions are skipped. Read back without an
                // Exceptions element, they would become definitions of this calendar.
                if (stemsFromOneOf(*day, definitions))
                    writer.append(day->xmlRepresentationWithIndentation(writer.indentation()));
            }
            writer.close(QLatin1String("WeekDays"));
        }
    }
    if (!definitions.isEmpty()) {
        writer.open(QLatin1String("Exceptions"));
        for (const auto& exception : definitions)
            writer.append(exception->xmlRepresentationWithIndentation(writer.indentation()));
        writer.close(QLatin1String("Exceptions"));
    }
    if (!workWeeks.isEmpty()) {
        writer.open(QLatin1String("WorkWeeks"));
        for (const auto& workWeek : workWeeks)
            writer.append(workWeek->xmlRepresentationWithIndentation(writer.indentation()));
        writer.close(QLatin1String("WorkWeeks"));
    }
    writer.close(QLatin1String("Calendar"));
    return writer.text();
}

// Reads a Calendar element into its calendar. WeekDay, Exception and WorkWeek elements are read by handlers
// of their classes into new objects, which this handler files at their end tags.
struct PLCalendar::XMLHandler : PLXMLElementHandler
{
    std::shared_ptr<PLCalendar> calendar;
    QString text;
    // Dated days in file order. They become definitions only if no valid Exception element was
    // read.
    WeekdayList datedWeekDays;
    // Created at the start tag, filled by the pushed handler and filed at the end tag, as is
    // currentWorkWeek.
    std::shared_ptr<PLCalendarWeekday> currentDay;
    std::shared_ptr<PLCalendarWorkWeek> currentWorkWeek;
    int64_t definitionsRead = 0;

    WeekdayList& targetWeekDays()
    {
        PLCalendar& c = *calendar;
        if (c.m_isBaseCalendar)
            return c.m_weekDays;
        // addWeekDay replaces patterns by index, so a resource calendar needs all seven first.
        // Otherwise the list is rebuilt from m_weekDays, which has to hold seven itself. The
        // copies are marked unedited to set them apart from patterns read from the file.
        if (c.m_resourceWeekDays.size() != 7) {
            c.m_resourceWeekDays.clear();
            for (const auto& day : c.m_weekDays) {
                auto copy = PLCalendarWeekday::createWithCalendarWeekday(*day, &c);
                copy->setIsEdited(false);
                c.m_resourceWeekDays.append(copy);
            }
        }
        return c.m_resourceWeekDays;
    }
    ExceptionList& targetDefinitions()
    {
        // Decided anew at each call, so a definition filed before IsBaseCalendar is read goes by
        // the calendar's earlier kind.
        return calendar->m_isBaseCalendar ? calendar->m_exceptionDefs : calendar->m_resourceExceptionDefs;
    }
    WorkWeekList& targetWorkWeeks()
    {
        return calendar->m_isBaseCalendar ? calendar->m_workWeeks : calendar->m_resourceWorkWeeks;
    }

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        text.clear();
        PLCalendar& c = *calendar;
        if (isXMLElement(name, QLatin1String("WeekDays"))) {
            datedWeekDays.clear();
        } else if (isXMLElement(name, QLatin1String("Exceptions"))) {
            // Both lists are emptied, whatever the calendar's kind, but only when the element
            // occurs: without it the calendar keeps the definitions it came with.
            c.m_exceptionDefs.clear();
            c.m_resourceExceptionDefs.clear();
        } else if (isXMLElement(name, QLatin1String("WorkWeeks"))) {
            c.m_workWeeks.clear();
            c.m_resourceWorkWeeks.clear();
        } else if (isXMLElement(name, QLatin1String("WeekDay"))) {
            currentDay = std::make_shared<PLCalendarWeekday>();
            currentDay->setCalendar(&c);
            reader.push(PLCalendarWeekday::xmlElementHandler(currentDay));
        } else if (isXMLElement(name, QLatin1String("Exception"))) {
            std::shared_ptr<PLCalendarException> exception = PLCalendarException::createWithCalendar(&c);
            // The lambda's copy of the pointer keeps the exception alive until the verdict. An
            // invalid one is neither filed nor counted, so a file with invalid ones alone still
            // falls back on its dated days.
            reader.push(PLCalendarException::xmlElementHandler(exception, [this, exception](bool valid) {
                if (!valid)
                    return;
                targetDefinitions().append(exception);
                ++definitionsRead;
            }));
        } else if (isXMLElement(name, QLatin1String("WorkWeek"))) {
            currentWorkWeek = PLCalendarWorkWeek::createWithCalendar(&c, c.m_defaultWeekDays);
            reader.push(PLCalendarWorkWeek::xmlElementHandler(currentWorkWeek));
        }
    }

    void foundCharacters(const QString& string) override { text += string; }

    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        const QString untrimmed = text;
        const QString value = untrimmed.trimmed();
        text.clear();
        PLCalendar& c = *calendar;
        if (isXMLElement(name, QLatin1String("WeekDay"))) {
            addWeekDay();
        } else if (isXMLElement(name, QLatin1String("WorkWeek"))) {
            addWorkWeek();
        } else if (isXMLElement(name, QLatin1String("UID"))) {
            c.m_UID = xmlIntegerValue(value);
        } else if (isXMLElement(name, QLatin1String("Name"))) {
            // A name's blanks are its own.
            c.setName(untrimmed);
        } else if (isXMLElement(name, QLatin1String("IsBaseCalendar"))) {
            c.m_isBaseCalendar = xmlIntegerValue(value) == 1;
            if (!c.m_isBaseCalendar) {
                // Emptying the list first makes targetWeekDays build seven fresh copies, so
                // patterns held earlier do not survive. WeekDay elements then replace single
                // copies.
                c.m_resourceWeekDays.clear();
                targetWeekDays();
            }
        } else if (isXMLElement(name, QLatin1String("BaseCalendarUID"))) {
            // Only the number is stored; this handler does not set m_baseCalendar.
            c.m_baseCalUID = xmlIntegerValue(value);
        }
    }

    void addWeekDay()
    {
        if (!currentDay)
            return;
        const int32_t type = currentDay->dayType();
        // Types 1 to 7 go to places 0 to 6 and replace the pattern there. Type 0 is a dated day,
        // and other types are dropped.
        if (type >= 1 && type <= 7) {
            flagEditedUnlessStandard(*currentDay, calendar.get());
            targetWeekDays()[type - 1] = currentDay;
        } else if (type == 0) {
            // The size is taken before the append, so the first dated day gets number 1.
            currentDay->setExceptionName(QStringLiteral("%1 %2").arg(exceptionTitle()).arg(datedWeekDays.size() + 1));
            currentDay->setIsEdited(true);
            datedWeekDays.append(currentDay);
        }
    }

    void addWorkWeek()
    {
        if (!currentWorkWeek)
            return;
        // A work week the calendar expands day by day needs both dates and a bounded span.
        PLCalendarWorkWeek& workWeek = *currentWorkWeek;
        // A work week of a single date, with start equal to finish, passes.
        if (workWeek.start() == PLNoDate || workWeek.finish() == PLNoDate || workWeek.finish() < workWeek.start())
            return;
        workWeek.setFinish(boundedCalendarFinish(workWeek.start(), workWeek.finish()));
        workWeek.setIsDefaultWorkWeek(false);
        targetWorkWeeks().append(currentWorkWeek);
    }

    void didEndOwnElement(PLXMLDocumentReader& reader, const QString&) override
    {
        // The definitions have to be complete and sorted before generateExceptions, whose dated
        // days are then counted for the project. The summaries come last so that they also reflect
        // a refusal.
        PLCalendar& c = *calendar;
        sortByDates(c.m_exceptionDefs);
        sortByDates(c.m_resourceExceptionDefs);
        sortByDates(c.m_workWeeks);
        sortByDates(c.m_resourceWorkWeeks);
        // Files that carry their exceptions only as dated days get one definition per day.
        if (definitionsRead == 0) {
            for (const auto& day : datedWeekDays) {
                // A day without a period start uses its date, and one without a period end
                // finishes where it starts: a lone 5 March gives a definition from 5 March to 5
                // March.
                const PLDateTime from = day->periodFrom() != PLNoDate ? day->periodFrom() : day->date();
                if (from == PLNoDate)
                    continue;
                const PLDateTime to = day->periodTo() != PLNoDate ? day->periodTo() : from;
                auto exception = PLCalendarException::createWithCalendarWeekDay(*day, startOfDay(from), startOfDay(to));
                exception->setCalendar(&c);
                targetDefinitions().append(exception);
            }
            // The new definitions were appended in file order, after the sorting above.
            sortByDates(targetDefinitions());
        }
        c.generateExceptions();
        if (c.m_project && !c.m_project->takeReadDatedDays(c.m_exceptions.size()))
            refuseDatedDays(reader);
        c.updateSummaries();
    }

    // The document's calendars together would make more dated days than a document may: this element's
    // exceptions and work weeks are left out, and the reader is told why.
    void refuseDatedDays(PLXMLDocumentReader& reader)
    {
        PLCalendar& c = *calendar;
        const QString message
            = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLParserCalendarTooManyDays"))
                  .arg(c.name());
        qCWarning(plLog).noquote() << message;
        // The error is only recorded: nothing here stops the reading, and the name and weekly
        // patterns stay.
        reader.setLastError(PLError::plenko(PLCoderReadCorruptError, message));
        c.m_exceptionDefs.clear();
        c.m_resourceExceptionDefs.clear();
        c.m_workWeeks.clear();
        c.m_resourceWorkWeeks.clear();
        // Run again on the emptied lists so that the refused days do not stay in m_exceptions.
        c.generateExceptions();
    }
};

std::unique_ptr<PLXMLElementHandler> PLCalendar::xmlElementHandler(std::shared_ptr<PLCalendar> calendar)
{
    auto handler = std::make_unique<XMLHandler>();
    handler->calendar = std::move(calendar);
    return handler;
}
