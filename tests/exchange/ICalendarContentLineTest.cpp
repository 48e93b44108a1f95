/*
 * Checks how the calendar parser splits content lines into names, parameters and values, and how
 * it reports bad ones. A recorder derived from the parser turns each callback into a short text,
 * so that one list shows both what was reported and in which order. Each case compares this list,
 * the result, the failure message and the line number. The callbacks run while the text is being
 * read, so a failed parse leaves the events from before the fault in the list.
 */
#include "exchange/PLInternetCalendarParser.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

/// Writes every event as one short text, so a case compares one list.
class ContentLineRecorder : public PLInternetCalendarParser
{
public:
    // Only ever appended to, so a recorder serves one parse; the tests make a new one for each
    // text.
    QStringList events;

protected:
    void beginContentLine(const QString& name) override { events.append(QStringLiteral("begin ") + name); }
    void endContentLine(const QString& name) override { events.append(QStringLiteral("end ") + name); }
    void beginParameter(const QString& name) override { events.append(QStringLiteral("param ") + name); }
    void endParameter(const QString& name) override { events.append(QStringLiteral("/param ") + name); }
    // Called once for each value of a parameter, so P1=a,b gives two entries between "param P1"
    // and "/param P1". A quoted value arrives with its quotes.
    void parameterValue(const QString& value) override { events.append(QStringLiteral("pvalue ") + value); }
    // Not called for an empty value: "DESCRIPTION:" gives only the begin and end entries.
    void contentLineValue(const QString& value) override { events.append(QStringLiteral("value ") + value); }
};

// One text with the events and the failure it must give. An empty failure means that the text must
// parse.
struct ContentLineCase
{
    const char* label;
    QByteArray data;
    QStringList events;
    QString failure;
    // Counted from 1 in lines of the file; 0 stands for no failure.
    int64_t failureLine = 0;
};

} // namespace

TEST(ICalendarContentLines, EventsAndFailuresFollowTheLines)
{
    // The expected messages are taken from the parser itself, so the cases check which failure is
    // reported and not its wording.
    const QString noName = PLInternetCalendarParser::contentLineMustHaveNameMessage();
    const QString colon = PLInternetCalendarParser::expectedColonMessage();
    const QString paramName = PLInternetCalendarParser::parameterNameMessage();
    const QString paramValue = PLInternetCalendarParser::parameterValueMessage();
    const QList<ContentLineCase> cases = {
        { "date value", "DTSTART;VALUE=DATE:20240105\r\n",
            { "begin DTSTART", "param VALUE", "pvalue DATE", "/param VALUE", "value 20240105", "end DTSTART" }, {} },
        { "two parameters, value with a semicolon", "NAME;P1=a,b;P2=c:x;y\r\n",
            { "begin NAME", "param P1", "pvalue a", "pvalue b", "/param P1", "param P2", "pvalue c", "/param P2",
                "value x;y", "end NAME" },
            {} },
        { "folded with one blank", "SUMMARY:Team\r\n meeting\r\n",
            { "begin SUMMARY", "value Teammeeting", "end SUMMARY" }, {} },
        { "folded with two blanks keeps one", "SUMMARY:Team\r\n  meeting\r\n",
            { "begin SUMMARY", "value Team meeting", "end SUMMARY" }, {} },
        { "folded with a tab after a bare line feed", "SUMMARY:Team\n\tmeeting\n",
            { "begin SUMMARY", "value Teammeeting", "end SUMMARY" }, {} },
        { "colons and semicolons in the value", "X-NOTE:a:b;c\r\n", { "begin X-NOTE", "value a:b;c", "end X-NOTE" },
            {} },
        { "name and colon only", "DESCRIPTION:\r\n", { "begin DESCRIPTION", "end DESCRIPTION" }, {} },
        { "lower-case name as written", "dtstart:20240105\r\n", { "begin dtstart", "value 20240105", "end dtstart" },
            {} },
        { "quoted value with commas and colons", "ATTENDEE;CN=\"Doe, J: Boss\";ROLE=CHAIR:mailto:x@y\r\n",
            { "begin ATTENDEE", "param CN", "pvalue \"Doe, J: Boss\"", "/param CN", "param ROLE", "pvalue CHAIR",
                "/param ROLE", "value mailto:x@y", "end ATTENDEE" },
            {} },
        { "last line without a line break", "BEGIN:VCALENDAR\r\nEND:VCALENDAR",
            { "begin BEGIN", "value VCALENDAR", "end BEGIN", "begin END", "value VCALENDAR", "end END" }, {} },
        { "a lone CR is content", "X-A:a\rb\r\n", { "begin X-A", "value a\rb", "end X-A" }, {} },
        { "blank line", "BEGIN:VCALENDAR\r\n\r\nEND:VCALENDAR\r\n", { "begin BEGIN", "value VCALENDAR", "end BEGIN" },
            noName, 2 },
        { "no colon or semicolon", "VERSION\r\n", {}, noName, 1 },
        { "starts with a colon", ":value\r\n", {}, noName, 1 },
        { "trailing semicolon before the colon", "X;A=b;:v\r\n", { "begin X", "param A", "pvalue b", "/param A" },
            paramName, 1 },
        { "parameter without equals sign", "X;A:v\r\n", { "begin X" }, paramName, 1 },
        { "empty parameter value", "X;A=:v\r\n", { "begin X", "param A" }, paramValue, 1 },
        { "empty value after a comma", "X;A=b,:v\r\n", { "begin X", "param A", "pvalue b" }, paramValue, 1 },
        { "unterminated quote", "X;A=\"b:v\r\n", { "begin X", "param A" }, paramValue, 1 },
        { "quoted value followed by a letter", "X;A=\"b\"c:v\r\n", { "begin X", "param A", "pvalue \"b\"", "/param A" },
            colon, 1 },
        { "line ends after a quoted value", "X;A=\"b\"\r\n", { "begin X", "param A", "pvalue \"b\"", "/param A" },
            colon, 1 },
        { "line ends after a parameter value", "X;A=b\r\n", { "begin X", "param A" }, paramValue, 1 },
        { "failure line counts folded lines", "X-A:a\r\n b\r\nX-B:c\r\n\r\n",
            { "begin X-A", "value ab", "end X-A", "begin X-B", "value c", "end X-B" }, noName, 4 },
    };
    for (const ContentLineCase& c : cases) {
        SCOPED_TRACE(c.label);
        ContentLineRecorder parser;
        const bool parsed = parser.parseData(c.data);
        EXPECT_EQ(parser.events, c.events);
        EXPECT_EQ(parsed, c.failure.isEmpty());
        EXPECT_EQ(parser.failureMessage(), c.failure);
        EXPECT_EQ(parser.failureLine(), c.failureLine);
    }
}

TEST(ICalendarContentLines, InvalidUtf8IsRefusedNotReplaced)
{
    ContentLineRecorder parser;
    // The bytes FF and FE occur nowhere in valid UTF-8.
    EXPECT_FALSE(parser.parseData(QByteArray("SUMMARY:ok\r\nSUMMARY:bad \xff\xfe\r\n")));
    // The name of the second line is reported before its value is decoded, so its "begin" has
    // neither a value nor an "end" after it. A subclass must not count on an end for every begin.
    EXPECT_EQ(parser.events, (QStringList { "begin SUMMARY", "value ok", "end SUMMARY", "begin SUMMARY" }));
    EXPECT_EQ(parser.failureLine(), 2);
    EXPECT_FALSE(parser.failureMessage().isEmpty());
    EXPECT_TRUE(parser.failureError().localizedFailureReason().contains(QStringLiteral("line 2")));

    ContentLineRecorder accents;
    // C3 A9 is the UTF-8 form of é. A hex escape runs on as long as hex digits follow, so it ends
    // here only because t is not one.
    EXPECT_TRUE(accents.parseData(QByteArray("SUMMARY:F\xc3\xa9te\r\n")));
    // value(1) gives an empty text if the list is too short, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(accents.events.value(1), QStringLiteral("value F\u00e9te"));
}
