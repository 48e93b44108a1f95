/*
 * Unfolds vCard text into logical lines and splits a value into unescaped fields, keeping
 * malformed input as text.
 */
#include "platform/PLVCardText.h"

QStringList vCardValueFields(const QString& value)
{
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash that ends the value escapes nothing and is kept.
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            field.append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
        } else if (c == u';') {
            fields.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    // Added even when empty: "a;" gives "a" and "", and an empty value gives one empty field.
    fields.append(field);
    return fields;
}

QStringList unfoldedVCardLines(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only the first blank marks the fold; further ones stay in the text.
        if (!lines.isEmpty() && !line.isEmpty() && (line.at(0) == u' ' || line.at(0) == u'\t'))
            lines.last().append(QStringView(line).mid(1));
        else
            lines.append(line);
    }
    return lines;
}
