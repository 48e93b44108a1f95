#pragma once

#include "exchange/PLInternetCalendarParser.h"

#include <QByteArray>
#include <QString>

class PLiCalFileParser;

/// The receiver of the content lines of an iCalendar file; every operation is optional.
class PLiCalFileParserDelegate
{
public:
    virtual ~PLiCalFileParserDelegate() = default;
    virtual void iCalParserDidStartElement(PLiCalFileParser& parser, const QString& name);
    virtual void iCalParserDidEndElement(PLiCalFileParser& parser, const QString& name);
    /// The line's value; the line's TZID and VALUE parameters are at hand through the parser.
    virtual void iCalParserFoundCharacters(PLiCalFileParser& parser, const QString& value);
};

/// Hands the names and values of an iCalendar file's content lines to a delegate. Of the parameters only
/// TZID and VALUE are kept, for the line being read, since the import needs them to read its dates.
class PLiCalFileParser : public PLInternetCalendarParser
{
public:
    explicit PLiCalFileParser(const QByteArray& data);

    void setDelegate(PLiCalFileParserDelegate* delegate) { m_delegate = delegate; }
    /// False when there are no bytes or a line is malformed (failureError says which).
    bool parse();

    /// The TZID parameter of the current line (quotes removed), empty when it has none.
    const QString& timeZoneParameter() const { return m_timeZone; }
    /// The VALUE parameter of the current line, empty when it has none.
    const QString& valueParameter() const { return m_valueType; }

protected:
    void beginContentLine(const QString& name) override;
    void endContentLine(const QString& name) override;
    void beginParameter(const QString& name) override;
    void endParameter(const QString& name) override;
    void parameterValue(const QString& value) override;
    void contentLineValue(const QString& value) override;

private:
    enum class KeptParameter { None, TimeZone, ValueType };

    QByteArray m_data;
    PLiCalFileParserDelegate* m_delegate = nullptr;
    KeptParameter m_parameter = KeptParameter::None;
    QString m_timeZone;
    QString m_valueType;
};
