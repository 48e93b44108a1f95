#include "exchange/PLiCalFileParser.h"

void PLiCalFileParserDelegate::iCalParserDidStartElement(PLiCalFileParser& /*parser*/, const QString& /*name*/)
{ }

void PLiCalFileParserDelegate::iCalParserDidEndElement(PLiCalFileParser& /*parser*/, const QString& /*name*/)
{ }

void PLiCalFileParserDelegate::iCalParserFoundCharacters(PLiCalFileParser& /*parser*/, const QString& /*value*/)
{ }

PLiCalFileParser::PLiCalFileParser(const QByteArray& data)
    : m_data(data)
{ }

bool PLiCalFileParser::parse()
{
    if (m_data.isEmpty())
        return false;
    return parseData(m_data);
}

void PLiCalFileParser::beginContentLine(const QString& name)
{
    m_timeZone.clear();
    m_valueType.clear();
    if (m_delegate)
        m_delegate->iCalParserDidStartElement(*this, name);
}

void PLiCalFileParser::endContentLine(const QString& name)
{
    if (m_delegate)
        m_delegate->iCalParserDidEndElement(*this, name);
}

void PLiCalFileParser::beginParameter(const QString& name)
{
    if (name.compare(QLatin1String("TZID"), Qt::CaseInsensitive) == 0)
        m_parameter = KeptParameter::TimeZone;
    else if (name.compare(QLatin1String("VALUE"), Qt::CaseInsensitive) == 0)
        m_parameter = KeptParameter::ValueType;
    else
        m_parameter = KeptParameter::None;
}

void PLiCalFileParser::endParameter(const QString& /*name*/)
{
    m_parameter = KeptParameter::None;
}

void PLiCalFileParser::parameterValue(const QString& value)
{
    QString text = value;
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    if (m_parameter == KeptParameter::TimeZone)
        m_timeZone = text;
    else if (m_parameter == KeptParameter::ValueType)
        m_valueType = text;
}

void PLiCalFileParser::contentLineValue(const QString& value)
{
    if (m_delegate)
        m_delegate->iCalParserFoundCharacters(*this, value);
}
