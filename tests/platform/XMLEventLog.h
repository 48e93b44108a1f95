/*
 * Runs one document through PLXMLEventParser with a delegate that writes its callbacks down as
 * text, and returns the lines. The flag selects the reading mode, so two calls with the same bytes
 * and different flags show where the modes differ. Lines are made by add() for whole events and by
 * piece() for text and CDATA, whose division into callbacks would otherwise show up as a
 * difference.
 */
#pragma once

#include "platform/PLError.h"
#include "platform/PLXMLEventParser.h"
#include "platform/PLXMLEventParserDelegate.h"

#include <QStringList>

/// Every event of a walk as one line, with namespaces, attributes, text and CDATA exactly as they came (runs
/// of text or CDATA that arrive in pieces are joined), ending with the outcome: for comparing two walks.
inline QStringList xmlEventLog(const QByteArray& document, bool readsDirectly)
{
    class Log : public PLXMLEventParserDelegate
    {
    public:
        void parserDidStartElement(PLXMLEventParser*, const QString& name, const QString& uri, const QString& qName,
            const PLXMLAttributes& attributes) override
        {
            QString line = QStringLiteral("start %1 {%2} %3").arg(name, uri, qName);
            for (auto it = attributes.begin(); it != attributes.end(); ++it)
                line += QStringLiteral(" [%1=%2]").arg(it.key(), it.value());
            add(line);
        }
        void parserDidEndElement(
            PLXMLEventParser*, const QString& name, const QString& uri, const QString& qName) override
        {
            add(QStringLiteral("end %1 {%2} %3").arg(name, uri, qName));
        }
        void parserFoundCharacters(PLXMLEventParser*, const QString& string) override { piece(u"text ", string); }
        void parserFoundCDATA(PLXMLEventParser*, const QByteArray& data) override
        {
            piece(u"cdata ", QString::fromUtf8(data));
        }
        void parserParseErrorOccurred(PLXMLEventParser*, const PLError& error) override
        {
            add(QStringLiteral("error %1").arg(error.code()));
        }

        void add(const QString& line)
        {
            lines.append(line);
            m_piece.clear();
        }
        // Joins only while a run is open: text "a" then "b" gives the one line "text ab", but with
        // a start tag between them add() has cleared m_piece and two lines result. A change of
        // kind also begins a new line.
        void piece(QStringView kind, const QString& text)
        {
            if (!m_piece.isEmpty() && m_piece == kind) {
                lines.last() += text;
                return;
            }
            lines.append(kind.toString() + text);
            m_piece = kind.toString();
        }

        QStringList lines;

    private:
        // Kind of the run that the last line belongs to, empty when that line takes no more text.
        // While it is set, lines has an entry, so lines.last() is valid.
        QString m_piece;
    };

    PLXMLEventParser parser(document);
    parser.setShouldProcessNamespaces(true);
    parser.setReadsDirectly(readsDirectly);
    Log log;
    parser.setDelegate(&log);
    const bool parsed = parser.parse();
    // When the delegate was told of an error, its error line comes before this one.
    log.add(parsed ? QStringLiteral("parsed") : QStringLiteral("failed %1").arg(parser.parserError().code()));
    return log.lines;
}
