#pragma once

#include <QString>

/// Builds the exchange-file text of a model element: one element per line, each line ended by CR LF and
/// indented by the starting indentation plus two spaces per nesting level. Values are written as given;
/// callers escape text with xmlEscapedString.
class PLXMLElementWriter
{
public:
    explicit PLXMLElementWriter(QString indentation)
        : m_indentation(std::move(indentation))
    { }

    void open(QLatin1StringView name)
    {
        m_text += m_indentation + QLatin1Char('<') + name + QLatin1String(">\r\n");
        m_indentation += QLatin1String("  ");
    }

    void close(QLatin1StringView name)
    {
        m_indentation.chop(2);
        m_text += m_indentation + QLatin1String("</") + name + QLatin1String(">\r\n");
    }

    void element(QLatin1StringView name, const QString& value)
    {
        m_text += m_indentation + QLatin1Char('<') + name + QLatin1Char('>') + value + QLatin1String("</") + name
            + QLatin1String(">\r\n");
    }

    void element(QLatin1StringView name, qint64 value) { element(name, QString::number(value)); }

    /// Text already laid out by another writer (a child element).
    void append(const QString& text) { m_text += text; }

    /// The indentation of the current level, for children that write themselves.
    const QString& indentation() const { return m_indentation; }
    const QString& text() const { return m_text; }

private:
    QString m_indentation;
    QString m_text;
};
