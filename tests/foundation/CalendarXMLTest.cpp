/*
 * Checks how calendars are written to and read from the project XML: exact text, round trips,
 * unusual input and limits on how far a document may expand. Writing tests build a calendar, call
 * xmlRepresentationWithIndentation and compare strings. Reading tests pass a document to
 * readCalendars, where the event parser drives a small document reader that creates a calendar for
 * each Calendar element and hands the element's content to that calendar's own handler. The
 * assertions then inspect the calendars the reader collected. Each test creates its own project
 * object, so no numbering or calendar list carries over between tests.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Stands in for the project a calendar belongs to. It supplies numbers for new calendars and the
// position of a calendar in the project's list, which a derived calendar's BaseCalendarUID depends
// on.
class XMLTestProject : public PLCalendarProjectServices
{
public:
    int64_t newCalendarUID() override { return m_nextUID++; }
    // Compares by pointer identity, so an equal copy is not found. The result is -1 for a calendar
    // that is not in the list, which is the case for every calendar while a test leaves the list
    // empty.
    int64_t indexOfCalendar(const PLCalendar* calendar) const override
    {
        for (qsizetype i = 0; i < calendars.size(); ++i) {
            if (calendars[i].get() == calendar)
                return i;
        }
        return -1;
    }

    // Not filled by the calendars themselves: a test that needs positions has to assign the list
    // before it writes a derived calendar.
    QList<std::shared_ptr<PLCalendar>> calendars;

private:
    // Starts well away from the small UIDs in the expected texts. A fresh calendar is expected to
    // write UID 1, so a value of 100 or more in the output would show that this counter had leaked
    // into the file.
    int64_t m_nextUID = 100;
};

// The part of the document reader that concerns calendars: a new calendar's handler reads each Calendar
// element.
class CalendarDocumentReader : public PLXMLDocumentReader
{
public:
    explicit CalendarDocumentReader(XMLTestProject* project)
        : m_project(project)
    { }

    // Sees the elements outside a calendar, such as Project, Calendars and Tasks. Names other than
    // Calendar are passed over without an error, and their content still arrives here.
    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        if (isXMLElement(name, QLatin1String("Calendar"))) {
            // Filed at once: what was read before a failure stays.
            auto calendar = PLCalendar::baseCalendarWithProject(m_project, QStringLiteral("Calendar"));
            calendars.append(calendar);
            // From here the pushed handler receives the content of the element. Control returns to
            // this reader for the Calendar end tag, which is why endTags lists Calendar but none
            // of the elements inside it.
            reader.push(PLCalendar::xmlElementHandler(calendar));
        }
    }
    void didEndElement(PLXMLDocumentReader&, const QString& name) override { endTags.append(name); }

    // Holds the calendars in document order and shares their ownership, so they remain usable
    // after the parser is gone.
    QList<std::shared_ptr<PLCalendar>> calendars;
    QStringList endTags;

private:
    // Not owned. The project has to exist for as long as this reader is being fed events.
    XMLTestProject* m_project;
};

// Lets expected text be written with plain line feeds. The input must not contain CRLF already,
// since a second conversion would turn it into CR CR LF; parts that are joined later are therefore
// converted once each.
QString crlf(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// Builds the expected text for an indented element from the unindented one, by prefixing each line
// that has content.
QString indented(const QString& text, const QString& indentation)
{
    QStringList lines = text.split(QLatin1String("\r\n"));
    for (QString& line : lines) {
        // Text that ends in CRLF splits into a last, empty piece. Prefixing it would leave stray
        // spaces after the final line break.
        if (!line.isEmpty())
            line.prepend(indentation);
    }
    return lines.join(QLatin1String("\r\n"));
}

// Midnight at the start of the given date. Date values count minutes, so day(2025, 12, 27) + 600
// is 10:00 on that day.
PLDateTime day(int64_t year, int64_t month, int64_t dayOfMonth)
{
    return dateTimeFromYearMonthDay(year, month, dayOfMonth);
}

// Turns pairs of minutes since midnight into slots of start, end and length: { 540, 900 } is 09:00
// to 15:00 and is stored as { 540, 900, 360 }. Slots that are not listed stay zero. The list must
// not be longer than the slot array.
PLWorkingTimesSlots ranges(std::initializer_list<std::pair<int32_t, int32_t>> list)
{
    PLWorkingTimesSlots result {};
    int i = 0;
    for (const auto& [from, to] : list)
        result[i++] = { from, to, to - from };
    return result;
}

// Keeps the document reader together with the parse result, because a failed parse can still leave
// calendars and an error to inspect. The reader owns a share of each calendar, so the ReadResult
// must outlive references taken into them.
struct ReadResult
{
    std::unique_ptr<CalendarDocumentReader> reader;
    bool parsed = false;
    // The first calendar read, or a null pointer if the document had none, as QList::value returns
    // a default-constructed element for an index out of range.
    std::shared_ptr<PLCalendar> calendar() const { return reader->calendars.value(0); }
};

// Runs a whole document through the parser. The reader lives on the heap, so its address stays the
// same when the result is handed back, while the parser itself ends with this function.
ReadResult readCalendars(XMLTestProject& project, const QString& xml)
{
    ReadResult result;
    result.reader = std::make_unique<CalendarDocumentReader>(&project);
    PLXMLEventParser parser(xml.toUtf8());
    parser.setDelegate(result.reader.get());
    result.parsed = parser.parse();
    return result;
}

// Wraps the content of one Calendar in the elements around it, so that a reading test spells out
// just the part it is about.
QString calendarElement(const char* inner)
{
    return QStringLiteral("<Project><Calendars><Calendar>%1</Calendar></Calendars></Project>")
        .arg(QString::fromUtf8(inner));
}

// Compares the working flag and the ranges but not the edited flag, which the callers check
// separately where it matters. Both descriptions are printed on a mismatch.
void expectSameRanges(const PLCalendarWeekday& a, const PLCalendarWeekday& b)
{
    EXPECT_EQ(a.isWorkingDay(), b.isWorkingDay());
    EXPECT_TRUE(a.areWorkingTimesEqual(b)) << a.description().toStdString() << " / " << b.description().toStdString();
}

// A calendar that touches every part of the element: an edited weekday, a work week and one definition of
// each recurrence type.
std::shared_ptr<PLCalendar> richCalendar(XMLTestProject& project)
{
    // The angle brackets in the name force escaping when it is written and unescaping when it is
    // read back.
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("Works <North>"));
    // weekDays() counts from Monday as 0, so index 2 is Wednesday, here shortened to 09:00 to
    // 15:00, and index 5 below is Saturday. The edited flag is set by hand, since these setters
    // are called directly and not through the XML handler.
    calendar->weekDays()[2]->setWorkingTimes(ranges({ { 540, 900 } }));
    calendar->weekDays()[2]->setIsEdited(true);
    calendar->weekDays()[5]->setIsWorkingDay(true);
    calendar->weekDays()[5]->setIsEdited(true);
    calendar->updateSummaries();

    // Covers two full weeks, Monday 5 January to Sunday 18 January 2026, and takes the calendar's
    // weekdays as its starting pattern. Friday, index 4, is then made non-working.
    auto week = PLCalendarWorkWeek::createWithCalendar(
        calendar.get(), calendar->weekDays(), day(2026, 1, 5), day(2026, 1, 18));
    week->setName(QStringLiteral("Winter"));
    week->weekDays()[4]->setIsWorkingDay(false);
    week->weekDays()[4]->setIsEdited(true);
    calendar->addWorkWeek(week);

    // Adds a definition whose own span is a single day, so that repetition comes from the type and
    // the number of occurrences. The type-specific fields are set before addException, so the
    // calendar receives a complete definition.
    auto add = [&](int32_t type, const char* name, PLDateTime start, int64_t occurrences,
                   const std::function<void(PLCalendarException&)>& setUp) {
        auto exception = PLCalendarException::createWithCalendar(calendar.get());
        exception->setName(QString::fromUtf8(name));
        exception->setStart(start);
        exception->setFinish(start);
        exception->setExceptionType(type);
        exception->setOccurrences(occurrences);
        setUp(*exception);
        calendar->addException(exception);
    };
    // Three occurrences at a distance of two days: 3, 5 and 7 March 2025.
    add(1, "Every other day", day(2025, 3, 3), 3, [](PLCalendarException& e) { e.setDailyFrequency(2); });
    add(2, "Christmas", day(2025, 12, 25), 2, [](PLCalendarException& e) {
        e.setYearlyAbsoluteMonth(12);
        e.setYearlyAbsoluteDay(25);
    });
    // The ordinal counts from 0, so 3 means the fourth, and weekday 4 is Thursday counted from
    // Sunday as 0. The month counts from 1 in memory. The start in January lies before the first
    // match in November.
    add(3, "Thanksgiving", day(2025, 1, 15), 2, [](PLCalendarException& e) {
        e.setYearlyRelativeOrdinal(3);
        e.setYearlyRelativeDay(4);
        e.setYearlyRelativeMonth(11);
    });
    // Day 28 exists in every month, so the recurrence never has to deal with a date that is
    // missing from a short month.
    add(4, "Payday", day(2025, 1, 10), 3, [](PLCalendarException& e) {
        e.setMonthlyAbsoluteDay(28);
        e.setMonthlyAbsoluteFrequency(1);
    });
    // Ordinal 4 stands for the last such weekday of the month, whether that is the fourth or the
    // fifth. For May 2025 it is the 30th, a fifth Friday; for June it is the 27th, a fourth one.
    add(5, "Last Friday", day(2025, 5, 1), 2, [](PLCalendarException& e) {
        e.setMonthlyRelativeOrdinal(4);
        e.setMonthlyRelativeDay(5);
        e.setMonthlyRelativeFrequency(1);
    });
    // Weekdays of an exception count from Sunday as 0, so 1 is Monday and 5 is Friday. This
    // differs from weekDays(), where Monday is 0. The start, 5 March 2025, is a Wednesday and so
    // not a matching day itself.
    add(6, "Mondays and Fridays", day(2025, 3, 5), 4, [](PLCalendarException& e) {
        for (int64_t weekday = 0; weekday < 7; ++weekday)
            e.setWeeklyDayFlagged(weekday, weekday == 1 || weekday == 5);
        e.setWeeklyFrequency(2);
    });
    // Type 7 uses the daily frequency just as type 1 does. This is also the one definition here
    // that is working, from 06:00 to 10:00, so that ranges of an exception are covered too.
    add(7, "Inventory", day(2025, 6, 2), 2, [](PLCalendarException& e) {
        e.setDailyFrequency(7);
        e.setDayWorking(true);
        e.setWorkingTimes(ranges({ { 360, 600 } }));
    });
    return calendar;
}

} // namespace

// Pins down the complete text, including element order and line ends. The single holiday appears
// twice: as a dated WeekDay with DayType 0 and as a definition under Exceptions. No WorkWeeks
// element is expected, because the calendar has none.
TEST(CalendarXML, WritesTheElementLineByLineWithCRLFAndIndentation)
{
    XMLTestProject project;
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("Plant & Co"));
    for (int i = 0; i < 7; ++i)
        calendar->weekDays()[i]->setIsWorkingDay(i == 0);
    // The end value 1440 is midnight at the close of the day. A clock time has no 24:00:00 here,
    // so it is expected as 00:00:00.
    calendar->weekDays()[0]->setWorkingTimes(ranges({ { 480, 1440 } }));
    calendar->updateSummaries();
    auto holiday = PLCalendarException::createWithCalendar(calendar.get());
    holiday->setName(QStringLiteral("Christmas"));
    holiday->setStart(day(2025, 12, 25));
    holiday->setFinish(day(2025, 12, 25));
    holiday->setOccurrences(1);
    calendar->addException(holiday);

    const QString freeDay
        = QStringLiteral("    <WeekDay>\n      <DayType>%1</DayType>\n      <DayWorking>0</DayWorking>\n"
                         "    </WeekDay>\n");
    QString freeDays;
    // Tuesday to Saturday are 3 to 7 and Sunday is 1, because DayType counts from Sunday while the
    // weekdays are written from Monday on. The order of this list is the order in the file.
    for (int type : { 3, 4, 5, 6, 7, 1 })
        freeDays += freeDay.arg(type);
    // The marker %1 takes the six free days. They are converted to CRLF on their own and inserted
    // after this text has been converted, so no line end is converted twice.
    const QString expected = crlf(R"(<Calendar>
  <UID>1</UID>
  <Name>Plant &amp; Co</Name>
  <IsBaseCalendar>1</IsBaseCalendar>
  <BaseCalendarUID>-1</BaseCalendarUID>
  <WeekDays>
    <WeekDay>
      <DayType>2</DayType>
      <DayWorking>1</DayWorking>
      <WorkingTimes>
        <WorkingTime>
          <FromTime>08:00:00</FromTime>
          <ToTime>00:00:00</ToTime>
        </WorkingTime>
      </WorkingTimes>
    </WeekDay>
%1    <WeekDay>
      <DayType>0</DayType>
      <DayWorking>0</DayWorking>
      <TimePeriod>
        <FromDate>2025-12-25T00:00:00</FromDate>
        <ToDate>2025-12-25T00:00:00</ToDate>
      </TimePeriod>
    </WeekDay>
  </WeekDays>
  <Exceptions>
    <Exception>
      <EnteredByOccurrences>1</EnteredByOccurrences>
      <TimePeriod>
        <FromDate>2025-12-25T00:00:00</FromDate>
        <ToDate>2025-12-25T00:00:00</ToDate>
      </TimePeriod>
      <Occurrences>1</Occurrences>
      <Name>Christmas</Name>
      <Type>1</Type>
      <DayWorking>0</DayWorking>
    </Exception>
  </Exceptions>
</Calendar>
)")
                                 .arg(crlf(freeDays.toUtf8().constData()));

    EXPECT_EQ(calendar->xmlRepresentationWithIndentation(QString()), expected);
    EXPECT_EQ(calendar->description(), expected);
    // The indentation applies to each line of the element, not just to its first.
    EXPECT_EQ(calendar->xmlRepresentationWithIndentation(QStringLiteral("    ")), indented(expected, "    "));
}

// Checks the day numbering on the calendar that is created first among the standard ones: Monday
// to Friday with two ranges of four hours, then Saturday and Sunday free.
TEST(CalendarXML, StandardCalendarCountsDayTypesFromSunday)
{
    XMLTestProject project;
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(&project, calendars);
    const QString xml = calendars.first()->xmlRepresentationWithIndentation(QString());
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<Calendar>\r\n  <UID>1</UID>\r\n")));

    const QString workingDay = crlf(R"(      <DayType>%1</DayType>
      <DayWorking>1</DayWorking>
      <WorkingTimes>
        <WorkingTime>
          <FromTime>08:00:00</FromTime>
          <ToTime>12:00:00</ToTime>
        </WorkingTime>
        <WorkingTime>
          <FromTime>13:00:00</FromTime>
          <ToTime>17:00:00</ToTime>
        </WorkingTime>
      </WorkingTimes>
)");
    // Each search starts at the previous match and must end beyond it. That proves the order of
    // the days as well as their presence, and a missing day fails too because indexOf returns -1.
    qsizetype position = 0;
    for (int type : { 2, 3, 4, 5, 6 }) {
        const qsizetype found = xml.indexOf(workingDay.arg(type), position);
        ASSERT_GT(found, position) << "working DayType " << type;
        position = found;
    }
    for (int type : { 7, 1 }) {
        // The closing WeekDay tag follows directly after DayWorking, so the match also proves that
        // a free day has no WorkingTimes element.
        const QString freeDay = crlf("      <DayType>%1</DayType>\n      <DayWorking>0</DayWorking>\n    </WeekDay>\n");
        const qsizetype found = xml.indexOf(freeDay.arg(type), position);
        ASSERT_GT(found, position) << "non-working DayType " << type;
        position = found;
    }
    // An empty list leaves out its enclosing element altogether instead of writing an empty one.
    EXPECT_FALSE(xml.contains(QLatin1String("<Exceptions>")));
    EXPECT_FALSE(xml.contains(QLatin1String("<WorkWeeks>")));
}

// The file uses other numbers than the objects do, so these checks compare the text with the
// values set in richCalendar. A round trip alone would not notice an offset that was wrong in the
// same way on both sides.
TEST(CalendarXML, RecurrenceFieldsAreWrittenInFileTerms)
{
    XMLTestProject project;
    auto calendar = richCalendar(project);
    const QString xml = calendar->xmlRepresentationWithIndentation(QString());
    // Yearly on 25 December: months count from 0.
    EXPECT_TRUE(xml.contains(crlf("      <Type>2</Type>\n      <Month>11</Month>\n      <MonthDay>25</MonthDay>\n")));
    // Fourth Thursday of November: weekday + 3, ordinal as stored.
    EXPECT_TRUE(xml.contains(crlf("      <Type>3</Type>\n      <Month>10</Month>\n      <MonthItem>7</MonthItem>\n"
                                  "      <MonthPosition>3</MonthPosition>\n")));
    // Monday (2) and Friday (32).
    EXPECT_TRUE(
        xml.contains(crlf("      <Type>6</Type>\n      <Period>2</Period>\n      <DaysOfWeek>34</DaysOfWeek>\n")));
    // Last Friday: weekday 5 becomes MonthItem 5 + 3 = 8, while ordinal 4 is written unchanged.
    EXPECT_TRUE(xml.contains(crlf("      <Type>5</Type>\n      <Period>1</Period>\n      <MonthItem>8</MonthItem>\n"
                                  "      <MonthPosition>4</MonthPosition>\n")));
    EXPECT_TRUE(xml.contains(crlf("      <Type>4</Type>\n      <Period>1</Period>\n      <MonthDay>28</MonthDay>\n")));
    EXPECT_TRUE(
        xml.contains(crlf("      <Type>7</Type>\n      <Period>7</Period>\n      <DayWorking>1</DayWorking>\n")));
    EXPECT_TRUE(xml.contains(QLatin1String("<Name>Works &lt;North&gt;</Name>")));
    EXPECT_TRUE(xml.contains(crlf("  <WorkWeeks>\n    <WorkWeek>\n      <TimePeriod>\n"
                                  "        <FromDate>2026-01-05T00:00:00</FromDate>\n"
                                  "        <ToDate>2026-01-18T00:00:00</ToDate>\n      </TimePeriod>\n"
                                  "      <Name>Winter</Name>\n      <WeekDays>\n")));
    // Looks for a line feed that follows anything but a carriage return. A single line written
    // with a bare LF would make this fail.
    EXPECT_FALSE(xml.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

// Writes the rich calendar, reads the text into a new calendar and compares them part by part
// before using isEqualToCalendar. The detailed checks come first so that a failure names the part
// that was lost.
TEST(CalendarXML, WrittenCalendarReadsBackEqual)
{
    XMLTestProject project;
    auto original = richCalendar(project);
    const QString xml = original->xmlRepresentationWithIndentation(QStringLiteral("    "));

    ReadResult read
        = readCalendars(project, QStringLiteral("<Project><Calendars>\r\n%1  </Calendars></Project>").arg(xml));
    ASSERT_TRUE(read.parsed);
    ASSERT_EQ(read.reader->calendars.size(), 1);
    // The first end tag to reach the document reader is Calendar, which shows that the calendar's
    // handler consumed everything inside the element and then gave control back.
    EXPECT_EQ(read.reader->endTags.first(), "Calendar");
    EXPECT_TRUE(read.reader->lastError().isNull());
    const auto copy = read.calendar();

    EXPECT_EQ(copy->name(), original->name());
    EXPECT_TRUE(copy->isBaseCalendar());
    // The value comes from the file and replaces whatever number the new calendar was given when
    // it was created.
    EXPECT_EQ(copy->UID(), 1);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        expectSameRanges(*copy->weekDays()[i], *original->weekDays()[i]);
        EXPECT_EQ(copy->weekDays()[i]->isEdited(), original->weekDays()[i]->isEdited());
    }
    // exceptionDefs() holds the definitions, exceptions() the dated days they expand to. The text
    // carries both, so equal counts also show that the dated WeekDay elements did not turn into
    // extra definitions.
    ASSERT_EQ(copy->exceptionDefs().size(), original->exceptionDefs().size());
    for (qsizetype i = 0; i < copy->exceptionDefs().size(); ++i) {
        const PLCalendarException& a = *copy->exceptionDefs()[i];
        const PLCalendarException& b = *original->exceptionDefs()[i];
        SCOPED_TRACE(b.name().toStdString());
        EXPECT_EQ(a.name(), b.name());
        EXPECT_EQ(a.exceptionType(), b.exceptionType());
        EXPECT_EQ(a.occurrences(), b.occurrences());
        // Comparing the dates covers the recurrence fields of each type without a separate check
        // for every getter.
        EXPECT_EQ(a.occurrenceDates(), b.occurrenceDates());
        EXPECT_EQ(a.dayWorking(), b.dayWorking());
        EXPECT_TRUE(areWorkingTimesSlotsEqual(a.workingTimes(), b.workingTimes()));
    }
    ASSERT_EQ(copy->workWeeks().size(), 1);
    EXPECT_EQ(copy->workWeeks()[0]->name(), "Winter");
    EXPECT_EQ(copy->workWeeks()[0]->start(), day(2026, 1, 5));
    EXPECT_EQ(copy->workWeeks()[0]->finish(), day(2026, 1, 18));
    EXPECT_TRUE(copy->workWeeks()[0]->weekDays()[4]->isEdited());
    EXPECT_FALSE(copy->workWeeks()[0]->weekDays()[4]->isWorkingDay());

    // The assertion stops the test on different sizes, which protects the index access into both
    // lists below.
    ASSERT_EQ(copy->exceptions().size(), original->exceptions().size());
    EXPECT_TRUE(copy->isEqualToCalendar(*original));
    for (qsizetype i = 0; i < copy->exceptions().size(); ++i)
        expectSameRanges(*copy->exceptions()[i], *original->exceptions()[i]);
    // Writing what was read gives the same text.
    EXPECT_EQ(copy->xmlRepresentationWithIndentation(QStringLiteral("    ")), xml);
}

// A calendar based on another one writes only what it adds itself. The test looks at it in three
// states: without own content, with an own exception, and with own weekday patterns.
TEST(CalendarXML, DerivedCalendarWritesItsOwnPartsAndBasePosition)
{
    XMLTestProject project;
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(&project, calendars);
    // The base calendar is written by its position in the project, so the list must be in place
    // before the text is produced. Index 1 gives BaseCalendarUID 1 + 1 = 2.
    project.calendars = calendars;
    auto derived = PLCalendar::createWithBaseCalendar(calendars[1], QStringLiteral("Anna"));
    // The file counts from 1 here as well: calendar id 3 is written as UID 4.
    derived->setCalendarId(3);

    QString xml = derived->xmlRepresentationWithIndentation(QString());
    EXPECT_TRUE(xml.contains(crlf("  <UID>4</UID>\n  <Name>Anna</Name>\n  <IsBaseCalendar>0</IsBaseCalendar>\n"
                                  "  <BaseCalendarUID>2</BaseCalendarUID>\n</Calendar>\n")))
        << xml.toStdString();

    auto vacation = PLCalendarException::createWithCalendar(derived.get());
    vacation->setName(QStringLiteral("Vacation"));
    vacation->setStart(day(2025, 8, 4));
    vacation->setFinish(day(2025, 8, 5));
    vacation->setOccurrences(2);
    derived->addResourceException(vacation, true);
    xml = derived->xmlRepresentationWithIndentation(QString());
    // The vacation of 4 and 5 August gives one WeekDay for each day. The closing bracket in the
    // search text keeps WeekDays from being counted, and likewise Exceptions in the next check.
    EXPECT_EQ(xml.count(QLatin1String("<WeekDay>")), 2) << "only the dated days of the own definition";
    EXPECT_EQ(xml.count(QLatin1String("<Exception>")), 1);

    // Until now the own patterns were not written. Once one of them is edited and the base
    // calendar merged, all seven appear, and together with the two vacation days that makes nine.
    derived->resourceWeekDays()[0]->setIsWorkingDay(false);
    derived->resourceWeekDays()[0]->setIsEdited(true);
    derived->mergeBaseCalendar();
    xml = derived->xmlRepresentationWithIndentation(QString());
    EXPECT_EQ(xml.count(QLatin1String("<WeekDay>")), 9) << "seven own patterns and two dated days";
}

// With IsBaseCalendar 0 the weekdays of the file go to resourceWeekDays(). The lower-case and
// upper-case tags also check that element names are matched regardless of case.
TEST(CalendarXML, ReadsDerivedCalendarsIntoTheirOwnPatterns)
{
    XMLTestProject project;
    const ReadResult read = readCalendars(project, calendarElement(R"(
        <uid>7</uid><NAME>Anna</NAME><IsBaseCalendar>0</IsBaseCalendar><BaseCalendarUID>3</BaseCalendarUID>
        <WeekDays><WeekDay><DayType>2</DayType><DayWorking>0</DayWorking></WeekDay></WeekDays>)"));
    ASSERT_TRUE(read.parsed);
    const auto calendar = read.calendar();
    EXPECT_EQ(calendar->UID(), 7);
    EXPECT_EQ(calendar->name(), "Anna");
    EXPECT_FALSE(calendar->isBaseCalendar());
    // The project's list is empty, so no base calendar with this number can be found. The number
    // is still kept as it was read.
    EXPECT_EQ(calendar->baseCalUID(), 3);
    ASSERT_EQ(calendar->resourceWeekDays().size(), 7);
    EXPECT_FALSE(calendar->resourceWeekDays()[0]->isWorkingDay());
    EXPECT_TRUE(calendar->resourceWeekDays()[0]->isEdited());
    // Tuesday is not in the file: it stays working and is not marked as edited, unlike Monday.
    EXPECT_TRUE(calendar->resourceWeekDays()[1]->isWorkingDay());
    EXPECT_FALSE(calendar->resourceWeekDays()[1]->isEdited());
}

// The file has no edited flag, so it is derived by comparing what was read with the standard day.
// Monday repeats the standard ranges, Tuesday ends half an hour later, and Sunday is free as
// usual.
TEST(CalendarXML, WeekDayIsEditedOnlyWhenItDiffersFromTheStandard)
{
    XMLTestProject project;
    const ReadResult read = readCalendars(project, calendarElement(R"(<WeekDays>
        <WeekDay><DayType>2</DayType><DayWorking>1</DayWorking><WorkingTimes>
          <WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>
          <WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>
        <WeekDay><DayType>3</DayType><DayWorking>1</DayWorking><WorkingTimes>
          <WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>
          <WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:30:00</ToTime></WorkingTime></WorkingTimes></WeekDay>
        <WeekDay><DayType>1</DayType><DayWorking>0</DayWorking></WeekDay>
        </WeekDays>)"));
    ASSERT_TRUE(read.parsed);
    // The pointer returned by calendar() is temporary, but the reader inside read still holds the
    // calendar, so the days stay valid.
    const auto& days = read.calendar()->weekDays();
    EXPECT_FALSE(days[0]->isEdited());
    EXPECT_TRUE(days[1]->isEdited());
    // Index 1 is the second range of the day: 17:30 is 17 * 60 + 30 = 1050 minutes.
    EXPECT_EQ(days[1]->toTimeAtIndex(1), 1050);
    EXPECT_FALSE(days[6]->isEdited());
    // Monday has 480 minutes, Tuesday 510, and the three days missing from the file keep 480 each:
    // 480 + 510 + 1440 = 2430.
    EXPECT_EQ(read.calendar()->workingTimePerWeek(), 2430);
}

// Reads one range for Monday in each case and checks the minutes it becomes. An end of 00:00:00
// means the end of the day, and later ends are cut to 1440.
TEST(CalendarXML, TimesOfDayAreReadAndKeptInsideTheDay)
{
    struct Case
    {
        const char* from;
        const char* to;
        // In minutes since midnight. A value of -1 marks a case whose range is refused, where the
        // standard day is expected instead.
        int64_t expectedFrom;
        int64_t expectedTo;
        bool working;
    };
    // In the second case 27:30 would be 1650 minutes and is cut to 1440, leaving 1440 - 1320 = 120
    // working minutes. In the last case the end, 480, lies before the start, 1020, so there is no
    // range to use.
    const Case cases[] = {
        { "08:00:00", "00:00:00", 480, 1440, true }, // midnight at the end of the day
        { "22:00:00", "27:30:00", 1320, 1440, true }, // past midnight: clamped
        { "00:00:00", "99:99:99", 0, 1440, true },
        { "17:00:00", "08:00:00", -1, -1, true }, // no proper range: the day keeps the standard ranges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        XMLTestProject project;
        const QString weekDay = QStringLiteral("<WeekDays><WeekDay><DayType>2</DayType><DayWorking>1</DayWorking>"
                                               "<WorkingTimes><WorkingTime><FromTime>%1</FromTime><ToTime>%2</ToTime>"
                                               "</WorkingTime></WorkingTimes></WeekDay></WeekDays>")
                                    .arg(QLatin1String(c.from), QLatin1String(c.to));
        const ReadResult read = readCalendars(project, calendarElement(weekDay.toUtf8().constData()));
        ASSERT_TRUE(read.parsed);
        const PLCalendarWeekday& monday = *read.calendar()->weekDays()[0];
        EXPECT_EQ(monday.isWorkingDay(), c.working);
        if (c.expectedFrom >= 0) {
            EXPECT_EQ(monday.fromTimeAtIndex(0), c.expectedFrom);
            EXPECT_EQ(monday.toTimeAtIndex(0), c.expectedTo);
            EXPECT_EQ(monday.workingTime(), c.expectedTo - c.expectedFrom);
        } else {
            // The standard day starts at 08:00, minute 480, and its two ranges of four hours also
            // add up to 480 minutes, so the same number stands for two different things here.
            EXPECT_EQ(monday.fromTimeAtIndex(0), 480);
            EXPECT_EQ(monday.workingTime(), 480);
        }
    }
}

// DayType comes last, so the weekday the ranges belong to is unknown while they are being read.
// ToTime likewise comes before FromTime in the first range.
TEST(CalendarXML, ElementOrderInsideWeekDayDoesNotMatter)
{
    XMLTestProject project;
    const ReadResult read = readCalendars(project, calendarElement(R"(<WeekDays><WeekDay>
        <WorkingTimes><WorkingTime><ToTime>11:00:00</ToTime><FromTime>07:00:00</FromTime></WorkingTime>
          <WorkingTime><FromTime>12:00:00</FromTime><ToTime>15:00:00</ToTime></WorkingTime>
          <WorkingTime/><WorkingTime/><WorkingTime/>
          <WorkingTime><FromTime>20:00:00</FromTime><ToTime>21:00:00</ToTime></WorkingTime></WorkingTimes>
        <DayWorking>1</DayWorking><DayType>4</DayType></WeekDay></WeekDays>)"));
    ASSERT_TRUE(read.parsed);
    const PLCalendarWeekday& wednesday = *read.calendar()->weekDays()[2];
    EXPECT_TRUE(wednesday.isWorkingDay());
    EXPECT_EQ(wednesday.fromTimeAtIndex(0), 420);
    EXPECT_EQ(wednesday.toTimeAtIndex(1), 900);
    // 07:00 to 11:00 and 12:00 to 15:00 give 240 + 180 = 420 minutes. The three empty elements add
    // no time but use up places, which makes 20:00 to 21:00 the sixth; counting it would give 480.
    EXPECT_EQ(wednesday.workingTime(), 420) << "the sixth WorkingTime is ignored";
}

// A file may give its exceptions solely as dated WeekDay elements. Each of them becomes a daily
// definition, whereas a file that also has definitions, as in the round-trip test, keeps just
// those.
TEST(CalendarXML, DatedWeekDaysBecomeDefinitionsWhenTheFileHasNone)
{
    XMLTestProject project;
    const ReadResult read = readCalendars(project, calendarElement(R"(<WeekDays>
        <WeekDay><DayType>0</DayType><DayWorking>0</DayWorking>
          <TimePeriod><FromDate>2025-12-24T00:00:00</FromDate><ToDate>2025-12-26T23:59:00</ToDate></TimePeriod></WeekDay>
        <WeekDay><DayType>0</DayType><DayWorking>1</DayWorking>
          <TimePeriod><FromDate>2025-12-27T00:00:00</FromDate><ToDate>2025-12-27T23:59:00</ToDate></TimePeriod>
          <WorkingTimes><WorkingTime><FromTime>09:00:00</FromTime><ToTime>13:00:00</ToTime></WorkingTime></WorkingTimes>
        </WeekDay></WeekDays>)"));
    ASSERT_TRUE(read.parsed);
    const auto calendar = read.calendar();
    ASSERT_EQ(calendar->exceptionDefs().size(), 2);
    const PLCalendarException& holidays = *calendar->exceptionDefs()[0];
    EXPECT_EQ(holidays.exceptionType(), 1);
    // The span from 24 to 26 December counts both ends, and the finish at 23:59 still belongs to
    // the last day: three days.
    EXPECT_EQ(holidays.occurrences(), 3);
    EXPECT_EQ(holidays.start(), day(2025, 12, 24));
    // Dated weekdays have no name in the file, so one is made up with a running number. Only the
    // number at the end is checked, not the words before it.
    EXPECT_TRUE(holidays.name().endsWith(QLatin1String(" 1")));
    EXPECT_TRUE(calendar->exceptionDefs()[1]->name().endsWith(QLatin1String(" 2")));
    EXPECT_TRUE(calendar->exceptionDefs()[1]->dayWorking());

    EXPECT_FALSE(calendar->isWorkday(day(2025, 12, 25)));
    EXPECT_TRUE(calendar->isWorkday(day(2025, 12, 27))); // a Saturday made working
    // Minute 600 is 10:00 and lies inside 09:00 to 13:00; minute 800 is 13:20 and lies after it.
    EXPECT_TRUE(calendar->isWorkingTime(day(2025, 12, 27) + 600));
    EXPECT_FALSE(calendar->isWorkingTime(day(2025, 12, 27) + 800));
}

// Runs a table of type-specific fields through otherwise identical exceptions. A definition whose
// fields do not describe a valid recurrence is dropped, but the document still parses and the
// calendar is still read.
TEST(CalendarXML, ExceptionsAreReadByTypeAndInvalidOnesLeftOut)
{
    struct Case
    {
        const char* name;
        const char* fields;
        bool kept;
        // Empty for the cases that are left out. Calling an empty std::function throws, so it is
        // called only when kept is true.
        std::function<void(const PLCalendarException&)> check;
    };
    // A missing Period counts as 1 for type 1, but types 4, 5 and 7 are refused without it. Month
    // counts from 0, so 12 would be a thirteenth month. MonthItem is the weekday plus 3, so 2 lies
    // below Sunday and names no weekday.
    const QList<Case> cases {
        { "daily without period", "<Type>1</Type>", true,
            [](const PLCalendarException& e) { EXPECT_EQ(e.dailyFrequency(), 1); } },
        { "daily every third day", "<Type>1</Type><Period>3</Period>", true,
            [](const PLCalendarException& e) { EXPECT_EQ(e.dailyFrequency(), 3); } },
        { "yearly 25 December", "<Type>2</Type><Month>11</Month><MonthDay>25</MonthDay>", true,
            [](const PLCalendarException& e) {
                EXPECT_EQ(e.yearlyAbsoluteMonth(), 12);
                EXPECT_EQ(e.yearlyAbsoluteDay(), 25);
            } },
        { "yearly without day", "<Type>2</Type><Month>11</Month>", false, {} },
        { "yearly in month 13", "<Type>2</Type><Month>12</Month><MonthDay>1</MonthDay>", false, {} },
        { "yearly by position",
            "<Type>3</Type><Month>10</Month><MonthItem>7</MonthItem><MonthPosition>3</MonthPosition>", true,
            [](const PLCalendarException& e) {
                EXPECT_EQ(e.yearlyRelativeMonth(), 11);
                EXPECT_EQ(e.yearlyRelativeDay(), 4);
                EXPECT_EQ(e.yearlyRelativeOrdinal(), 3);
            } },
        { "yearly by position without weekday", "<Type>3</Type><MonthItem>2</MonthItem>", false, {} },
        { "monthly by day", "<Type>4</Type><Period>2</Period><MonthDay>15</MonthDay>", true,
            [](const PLCalendarException& e) {
                EXPECT_EQ(e.monthlyAbsoluteFrequency(), 2);
                EXPECT_EQ(e.monthlyAbsoluteDay(), 15);
            } },
        { "monthly by day without period", "<Type>4</Type><MonthDay>15</MonthDay>", false, {} },
        { "monthly by position",
            "<Type>5</Type><Period>1</Period><MonthItem>8</MonthItem><MonthPosition>4</MonthPosition>", true,
            [](const PLCalendarException& e) {
                EXPECT_EQ(e.monthlyRelativeDay(), 5);
                EXPECT_EQ(e.monthlyRelativeOrdinal(), 4);
            } },
        { "monthly by position without period", "<Type>5</Type><MonthItem>8</MonthItem>", false, {} },
        { "weekly Monday and Friday", "<Type>6</Type><Period>1</Period><DaysOfWeek>34</DaysOfWeek>", true,
            [](const PLCalendarException& e) {
                // DaysOfWeek has one bit per weekday, starting with Sunday as 1. The value 34 is 2
                // + 32, Monday and Friday; a value of 0 selects no day and is refused in a later
                // case.
                EXPECT_TRUE(e.weeklyMonday());
                EXPECT_TRUE(e.weeklyFriday());
                EXPECT_FALSE(e.weeklySunday());
                EXPECT_FALSE(e.weeklyWendsday());
            } },
        { "weekly without weekday", "<Type>6</Type><Period>1</Period><DaysOfWeek>0</DaysOfWeek>", false, {} },
        { "daily by period", "<Type>7</Type><Period>4</Period>", true,
            [](const PLCalendarException& e) { EXPECT_EQ(e.dailyFrequency(), 4); } },
        { "daily by period without period", "<Type>7</Type>", false, {} },
        { "unknown type", "<Type>9</Type><Period>1</Period>", false, {} },
        { "bad number", "<Type>x</Type>", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XMLTestProject project;
        // The fields of the case come last in the element, after the common span, occurrences and
        // name, so those have been read before the type is known.
        const QString element
            = QStringLiteral("<Exceptions><Exception><TimePeriod><FromDate>2025-03-03T00:00:00</FromDate>"
                             "<ToDate>2025-03-03T23:59:00</ToDate></TimePeriod>"
                             "<Occurrences>2</Occurrences><Name>E</Name>%1</Exception></Exceptions>")
                  .arg(QLatin1String(c.fields));
        const ReadResult read = readCalendars(project, calendarElement(element.toUtf8().constData()));
        ASSERT_TRUE(read.parsed);
        const auto& definitions = read.calendar()->exceptionDefs();
        // Stops the test if the count is wrong, so that definitions[0] below is read only when it
        // exists.
        ASSERT_EQ(definitions.size(), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(definitions[0]->name(), "E");
            EXPECT_EQ(definitions[0]->start(), day(2025, 3, 3));
            EXPECT_EQ(definitions[0]->occurrences(), 2);
            EXPECT_FALSE(read.calendar()->exceptions().isEmpty());
            c.check(*definitions[0]);
        }
    }
}

// The flag alone does not make an exception working: without ranges it is turned off. The second
// exception has a range and keeps the flag, even though its ranges come before its dates.
TEST(CalendarXML, ExceptionWithoutRangesIsNotWorking)
{
    XMLTestProject project;
    const ReadResult read = readCalendars(project, calendarElement(R"(<Exceptions><Exception>
        <TimePeriod><FromDate>2025-03-03T00:00:00</FromDate><ToDate>2025-03-03T00:00:00</ToDate></TimePeriod>
        <Occurrences>1</Occurrences><Type>1</Type><DayWorking>1</DayWorking></Exception>
        <Exception><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>10:00:00</FromTime>
          <ToTime>11:00:00</ToTime></WorkingTime></WorkingTimes>
        <TimePeriod><FromDate>2025-03-04T00:00:00</FromDate><ToDate>2025-03-04T00:00:00</ToDate></TimePeriod>
        <Occurrences>1</Occurrences><Type>1</Type></Exception></Exceptions>)"));
    ASSERT_TRUE(read.parsed);
    const auto calendar = read.calendar();
    ASSERT_EQ(calendar->exceptionDefs().size(), 2);
    EXPECT_FALSE(calendar->exceptionDefs()[0]->dayWorking());
    EXPECT_TRUE(calendar->exceptionDefs()[1]->dayWorking());
    // The one range from 10:00 to 11:00 replaces the usual hours of that Tuesday, so 60 minutes
    // remain instead of 480.
    EXPECT_EQ(calendar->workingTimeInMinutesForDate(day(2025, 3, 4)), 60);
}

// Huge numbers must not lead to endless expansion or huge lists. Both exceptions are kept and only
// their effect is limited, while a work week needs dates to be kept at all.
TEST(CalendarXML, AbsurdValuesFromAFileStayBounded)
{
    XMLTestProject project;
    const ReadResult read = readCalendars(project, calendarElement(R"(
        <Exceptions><Exception>
          <TimePeriod><FromDate>2025-01-01T00:00:00</FromDate><ToDate>2025-01-01T00:00:00</ToDate></TimePeriod>
          <Occurrences>9999999999999</Occurrences><Type>1</Type><Period>1</Period></Exception>
        <Exception>
          <TimePeriod><FromDate>2025-01-01T00:00:00</FromDate><ToDate>2025-01-01T00:00:00</ToDate></TimePeriod>
          <Occurrences>5</Occurrences><Type>4</Type><Period>99999999999999999</Period><MonthDay>3</MonthDay></Exception>
        </Exceptions>
        <WorkWeeks>
          <WorkWeek><Name>No dates</Name></WorkWeek>
          <WorkWeek><TimePeriod><FromDate>2025-01-01T00:00:00</FromDate><ToDate>4999-12-31T00:00:00</ToDate></TimePeriod>
            <Name>Forever</Name></WorkWeek>
        </WorkWeeks>)"));
    ASSERT_TRUE(read.parsed);
    const auto calendar = read.calendar();
    ASSERT_EQ(calendar->exceptionDefs().size(), 2);
    // The bound is made from the calendar's own limits rather than an exact count, so it stays
    // valid when those constants change.
    EXPECT_LE(calendar->exceptions().size(), PLCalendarExceptionMaxOccurrences + PLCalendarExceptionMaxSpanDays + 1);
    ASSERT_EQ(calendar->workWeeks().size(), 1) << "a work week without dates is left out";
    // Dates count minutes, so the limit in days is multiplied by 1440. The span up to the year
    // 4999 has to be shortened to pass.
    EXPECT_LE(
        calendar->workWeeks()[0]->finish() - calendar->workWeeks()[0]->start(), PLCalendarExceptionMaxSpanDays * 1440);
}

// The DayType element is closed by a different tag, deep inside the calendar's handler. The error
// must still arrive at the document reader, which is where a caller looks for it.
TEST(CalendarXML, MalformedDocumentReachesTheDocumentReader)
{
    XMLTestProject project;
    const ReadResult read = readCalendars(project,
        QStringLiteral("<Project><Calendars><Calendar><UID>1</UID><WeekDays><WeekDay><DayType>2</Day></WeekDay>"));
    EXPECT_FALSE(read.parsed);
    // The calendar was added to the list at its start tag, so it remains there although its end
    // tag never came.
    ASSERT_EQ(read.reader->calendars.size(), 1);
    EXPECT_EQ(read.reader->lastError().domain(), PLXMLParserErrorDomain);
    EXPECT_FALSE(read.reader->lastError().userInfo().value(PLXMLParserErrorMessageKey).toString().isEmpty());
}

// Checks that the handler of the first calendar is finished before the second begins: the Sunday
// hours belong to B and must not show up in A.
TEST(CalendarXML, TwoCalendarsInOneDocumentEachGetTheirElement)
{
    XMLTestProject project;
    const ReadResult read = readCalendars(project,
        QStringLiteral(
            "<Project><Calendars><Calendar><UID>1</UID><Name>A</Name></Calendar>"
            "<Calendar><UID>2</UID><Name>B</Name><WeekDays><WeekDay><DayType>1</DayType><DayWorking>1</DayWorking>"
            "<WorkingTimes><WorkingTime><FromTime>10:00:00</FromTime><ToTime>14:00:00</ToTime></WorkingTime>"
            "</WorkingTimes></WeekDay></WeekDays></Calendar></Calendars><Tasks/></Project>"));
    ASSERT_TRUE(read.parsed);
    ASSERT_EQ(read.reader->calendars.size(), 2);
    EXPECT_EQ(read.reader->calendars[0]->name(), "A");
    // DayType 1 is Sunday, the last entry at index 6. A has no WeekDays element and keeps its free
    // Sunday, while B works 10:00 to 14:00, which is 240 minutes.
    EXPECT_FALSE(read.reader->calendars[0]->weekDays()[6]->isWorkingDay());
    EXPECT_EQ(read.reader->calendars[1]->name(), "B");
    EXPECT_EQ(read.reader->calendars[1]->weekDays()[6]->workingTime(), 240);
    // An element without content, such as Tasks, reports an end tag too. The order also shows that
    // the reader is back in control after each calendar.
    EXPECT_EQ(read.reader->endTags, (QStringList { "Calendar", "Calendar", "Calendars", "Tasks", "Project" }));
}

TEST(CalendarXML, DatedDaysOfADocumentAreBoundedAcrossItsCalendars)
{
    // Each calendar repeats one exception daily for a century: within one calendar's limit, but a document
    // of many such calendars would make millions of dated days.
    const QString element = QStringLiteral(
        "<Calendar><Name>C%1</Name><Exceptions><Exception><TimePeriod><FromDate>2025-01-01T00:00:00</FromDate>"
        "<ToDate>2025-01-01T00:00:00</ToDate></TimePeriod><Occurrences>99999</Occurrences><Type>1</Type>"
        "<Period>1</Period></Exception></Exceptions></Calendar>");
    QString document = QStringLiteral("<Project><Calendars>");
    // Has to be large enough to exceed PLDocumentMaxDatedDays, yet the first calendar must still
    // fit, as the checks below need both outcomes. If the limits change, this number may have to
    // change with them.
    const int count = 10;
    for (int i = 0; i < count; ++i)
        document += element.arg(i);
    document += QStringLiteral("</Calendars></Project>");

    XMLTestProject project;
    const ReadResult read = readCalendars(project, document);
    ASSERT_TRUE(read.parsed);
    ASSERT_EQ(read.reader->calendars.size(), count);
    int64_t total = 0;
    int withDays = 0;
    // A calendar is either read with its dated days and its definition or has neither. Refused
    // calendars stay in the list, which is why the size above equals count.
    for (const auto& calendar : read.reader->calendars) {
        total += calendar->exceptions().size();
        if (!calendar->exceptions().isEmpty()) {
            ++withDays;
            EXPECT_EQ(calendar->exceptionDefs().size(), 1);
        } else {
            EXPECT_TRUE(calendar->exceptionDefs().isEmpty()) << "a refused calendar keeps no definition";
        }
    }
    EXPECT_LE(total, PLDocumentMaxDatedDays);
    EXPECT_GT(withDays, 0) << "calendars within the bound are read";
    EXPECT_LT(withDays, count);
    EXPECT_EQ(read.reader->lastError().code(), PLCoderReadCorruptError);
    // The error names the calendar that was refused. C9 is the last in the document, so this is
    // the error of the latest refusal, and parsing still ends successfully.
    EXPECT_TRUE(read.reader->lastError().localizedDescription().contains(QStringLiteral("C9")));

    // The bound belongs to the document being read: another project reads the same calendar in full.
    XMLTestProject other;
    // Reuses the first calendar of the large document, so a difference in the result can only come
    // from what was read before it and not from its content.
    const ReadResult single
        = readCalendars(other, QStringLiteral("<Project><Calendars>%1</Calendars></Project>").arg(element.arg(0)));
    ASSERT_TRUE(single.parsed);
    EXPECT_EQ(single.calendar()->exceptionDefs().size(), 1);
    EXPECT_TRUE(single.reader->lastError().isNull());
}
