#pragma once

#include "exchange/PLICalPropertyKind.h"
#include "exchange/PLInternetCalendarParser.h"
#include "foundation/PLDateTime.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class PLICalHolidayParser;
class PLICalRule;

/// The receiver of the day ranges of a holiday feed.
class PLICalHolidayParserDelegate
{
public:
    virtual ~PLICalHolidayParserDelegate() = default;
    /// The start of the project whose calendar is edited: the centre of the window of open-ended rules.
    virtual PLDateTime parserNeedsProjectStartDate(PLICalHolidayParser& parser) = 0;
    /// One range of whole days, 00:00 of the first to 00:00 of the last day, both included, with the
    /// event's summary (null when it had none).
    virtual void parserHadEventFrom(
        PLICalHolidayParser& parser, PLDateTime firstDay, PLDateTime lastDay, const QString& hint)
        = 0;
};

/// Reads holiday feeds: every event, and every occurrence of its recurrence rule, becomes a range of
/// whole days (times of day are dropped). The ranges of a file reach the delegate only once the whole
/// file has read, so a malformed file adds nothing.
class PLICalHolidayParser : public PLInternetCalendarParser
{
public:
    /// One day range of a feed.
    struct DayRange
    {
        PLDateTime firstDay = PLNoDate;
        PLDateTime lastDay = PLNoDate;
        QString hint;
    };

    /// The most steps of recurrence rules the feeds of one parser may take, those of counted rules before the
    /// window included; with the calendar's limit of dated days it bounds the work of any import.
    static constexpr int64_t MaximumSteps = 1000000;

    explicit PLICalHolidayParser(PLICalHolidayParserDelegate* delegate);
    ~PLICalHolidayParser() override;

    /// Reads one feed; several feeds of one import may follow in turn. False when the file is malformed, a
    /// rule cannot be read or advance, or the feeds ask for more days or steps than an import may
    /// (failureError says which).
    bool parseFeed(const QByteArray& data);
    /// The ranges of the last feed that read, in file order.
    const QList<DayRange>& ranges() const { return m_ranges; }

    void setRuleString(const QString& text);
    static int64_t weekDayFromString(const QString& text);
    PLDateTime projectStart() const { return m_projectStart; }

protected:
    void beginContentLine(const QString& name) override;
    void endContentLine(const QString& name) override;
    void contentLineValue(const QString& value) override;

private:
    using Line = PLICalPropertyKind;

    void beginEvent();
    void endEvent();
    /// False, with the parse ended, when the feed's days go past the calendar's limit.
    bool addRange(PLDateTime first, PLDateTime last);
    /// Steps d to the rule's next occurrence; false, with the parse ended, when it cannot.
    bool nextOccurrence(PLDateTime& d);

    PLICalHolidayParserDelegate* m_delegate;
    Line m_line = Line::Other;
    bool m_inEvent = false;
    bool m_hasRule = false;
    std::shared_ptr<PLICalRule> m_iCalRule;
    PLDateTime m_startDate = PLNoDate;
    PLDateTime m_endDate = PLNoDate;
    PLDateTime m_projectStart = PLNoDate;
    QString m_hint;
    QString m_ruleString;
    /// The days of the event's EXDATE lines.
    QSet<PLDateTime> m_excludedDays;
    QList<DayRange> m_ranges;
    /// The days and rule steps of the feeds read so far.
    int64_t m_days = 0;
    int64_t m_steps = 0;
};

class PLCalendar;

/// Makes every day range a work-free exception of the calendar named after its event (the localized new
/// exception name when it has none), expanded once for all. A range the calendar has an exception of that name
/// for already (a feed imported again) is not added twice.
void addWorkFreeExceptions(PLCalendar& calendar, const QList<PLICalHolidayParser::DayRange>& ranges);
