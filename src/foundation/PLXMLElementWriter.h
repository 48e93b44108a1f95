#pragma once

#include "foundation/PLMSPDIElementOrder.h"

#include <QList>
#include <QString>

#include <span>

/// Builds the exchange-file text of a model element: one element per line, each line ended by CR LF and
/// indented by the starting indentation plus two spaces per nesting level. Values are written as given;
/// callers escape text with xmlEscapedString.
///
/// An element opened with its kind has its children checked against the schema's order of that kind
/// (`mspdiElementOrder`): a child that comes out of turn, or that the order does not know, is reported by a
/// soft assertion, so that a writer that breaks the order is caught by every test that runs it.
class PLXMLElementWriter
{
public:
    explicit PLXMLElementWriter(QString indentation)
        : m_indentation(std::move(indentation))
    { }

    /// A writer of the children of an element of that kind whose tags another writer writes.
    PLXMLElementWriter(QString indentation, PLMSPDIElement childrenOf)
        : m_indentation(std::move(indentation))
    {
        m_levels.append(Level { mspdiElementOrder(childrenOf), 0 });
    }

    /// Opens an element whose children are not checked.
    void open(QLatin1StringView name)
    {
        checkOrder(name);
        startTag(name);
        m_levels.append(Level {});
    }

    /// Opens an element of that kind: its children must come in the kind's order.
    void open(QLatin1StringView name, PLMSPDIElement kind)
    {
        checkOrder(name);
        startTag(name);
        m_levels.append(Level { mspdiElementOrder(kind), 0 });
    }

    void close(QLatin1StringView name)
    {
        m_indentation.chop(2);
        m_text += m_indentation;
        m_text += QLatin1String("</");
        m_text += name;
        m_text += QLatin1String(">\r\n");
        if (!m_levels.isEmpty())
            m_levels.removeLast();
    }

    void element(QLatin1StringView name, const QString& value)
    {
        checkOrder(name);
        elementText(name, value);
    }

    void element(QLatin1StringView name, qint64 value)
    {
        checkOrder(name);
        elementText(name, number(value));
    }

    /// A date element; a missing date (PLNoDate, or the distant future of an open end) leaves the element
    /// out, as an empty one is no date.
    void date(QLatin1StringView name, int64_t date);

    /// Text already laid out by another writer (a child element).
    void append(const QString& text) { m_text += text; }

    /// Child elements of that name laid out by another writer; nothing when the text is empty.
    void appendChildren(QLatin1StringView name, const QString& text)
    {
        if (text.isEmpty())
            return;
        checkOrder(name);
        m_text += text;
    }

    /// The indentation of the current level, for children that write themselves.
    const QString& indentation() const { return m_indentation; }
    const QString& text() const { return m_text; }

private:
    // Appended piece by piece: the text grows in place instead of through a temporary per piece.
    void startTag(QLatin1StringView name)
    {
        m_text += m_indentation;
        m_text += QLatin1Char('<');
        m_text += name;
        m_text += QLatin1String(">\r\n");
        m_indentation += QLatin1String("  ");
    }

    template <typename Value> void elementText(QLatin1StringView name, const Value& value)
    {
        m_text += m_indentation;
        m_text += QLatin1Char('<');
        m_text += name;
        m_text += QLatin1Char('>');
        m_text += value;
        m_text += QLatin1String("</");
        m_text += name;
        m_text += QLatin1String(">\r\n");
    }

    /// The decimal text of an integer, in a buffer of the writer.
    QLatin1StringView number(qint64 value);

    struct Level
    {
        std::span<const QLatin1StringView> order;
        size_t next = 0;
    };

    void checkOrder(QLatin1StringView name);

    QString m_indentation;
    QString m_text;
    QList<Level> m_levels;
    char m_number[24] = {};
};
