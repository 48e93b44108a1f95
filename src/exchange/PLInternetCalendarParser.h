#pragma once

#include "platform/PLError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

/// Reads iCalendar and vCalendar content lines (unfolded) and reports each line's name, parameters and
/// value through the event operations, which subclasses override. The first malformed line ends the
/// parse; the events of the lines before it have been sent, and failureMessage() / failureLine() say what
/// went wrong. Names and values are UTF-8; invalid UTF-8 is refused, never decoded into replacement text.
class PLInternetCalendarParser
{
public:
    virtual ~PLInternetCalendarParser() = default;

    /// Splits the bytes into unfolded content lines and parses each in file order. False at the first
    /// malformed line or when an event operation gave up (barf).
    bool parseData(const QByteArray& data);
    /// Parses one unfolded line without its line break; false when it is malformed.
    bool parseContentLine(QByteArrayView line);

    /// Ends the parse after the current event with the message (the subclasses' own failures too).
    void barf(const QString& message);
    bool failed() const { return m_failed; }
    const QString& failureMessage() const { return m_failureMessage; }
    /// The line (1-based, of the file) on which the failing content line begins; 0 without failure.
    int64_t failureLine() const { return m_failureLine; }
    /// The line (1-based, of the file) on which the content line being parsed begins.
    int64_t currentLine() const { return m_currentLine; }
    /// The failure as the error of a refused file: the message and the line.
    PLError failureError() const;

    /// The messages of malformed content lines.
    static QString contentLineMustHaveNameMessage();
    static QString expectedColonMessage();
    static QString parameterNameMessage();
    static QString parameterValueMessage();

protected:
    virtual void beginContentLine(const QString& /*name*/) { }
    virtual void endContentLine(const QString& /*name*/) { }
    virtual void beginParameter(const QString& /*name*/) { }
    virtual void endParameter(const QString& /*name*/) { }
    virtual void parameterValue(const QString& /*value*/) { }
    virtual void contentLineValue(const QString& /*value*/) { }

    /// The length of the name at the start of the line (up to the first colon or semicolon), 0 for none.
    int64_t parseContentLineName(QByteArrayView line, QString* name);
    /// The bytes taken by the parameters that start at position (a semicolon), 0 when there are none.
    int64_t parseParameters(QByteArrayView line, int64_t position);
    /// The length of the parameter name after the semicolon at position - 1, 0 for none.
    int64_t parseParameterName(QByteArrayView line, int64_t position, QString* name);
    /// The length of the value at position, quotes included; 0 when empty or unterminated.
    int64_t parseParameterValue(QByteArrayView line, int64_t position, QString* value);
    /// Reports the value that follows the colon before position, when it is not empty.
    void parseContentLineValue(QByteArrayView line, int64_t position);

private:
    bool decode(QByteArrayView bytes, QString* text);

    bool m_failed = false;
    QString m_failureMessage;
    int64_t m_failureLine = 0;
    int64_t m_currentLine = 0;
};
