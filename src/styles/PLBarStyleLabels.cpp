/*
 * Converts the label format of a bar text between its stored form, the form shown for editing and
 * the text made for an entry. A format is a list of items split at semicolons: %identifier names a
 * task column, a leading %% stands for a literal percent sign, and other items are plain text. The
 * two conversions for editing go through the column captions and keep the white space around
 * items, while textForFormat trims the items and fetches the entry's values. Without a project no
 * column is known, so fields show nothing and captions are taken as text.
 */
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLBarStyle.h"

#include <QHash>
#include <QStringList>

namespace {

enum class ItemKind { Field, Escaped, Text };

// Expects a trimmed item that is not empty. A lone % counts as escaped, which keeps it from being
// looked up as a column with an empty identifier.
ItemKind kindOf(const QString& trimmed)
{
    if (trimmed.startsWith(QLatin1Char('%'))) {
        if (trimmed.size() == 1 || trimmed.at(1) == QLatin1Char('%'))
            return ItemKind::Escaped;
        return ItemKind::Field;
    }
    return ItemKind::Text;
}

// The item with its trimmed content replaced, the white space around it kept.
QString replaceTrimmed(const QString& item, const QString& trimmed, const QString& replacement)
{
    // The trimmed text begins at the first character that is not white space, so the first match
    // is the right one: " %x " with Name in place of %x gives " Name ".
    const qsizetype start = item.indexOf(trimmed);
    return item.left(start) + replacement + item.mid(start + trimmed.size());
}

const PLGridColumn* taskColumns(const PLProject* project)
{
    return project ? project->taskColumns().get() : nullptr;
}

// The caption of a column of the catalogue; null when the identifier is none of its columns.
QString captionOf(const PLGridColumn* columns, const QString& identifier)
{
    if (!columns)
        return {};
    const PLColumnDescriptionPtr column = columns->columnWithIdentifier(identifier);
    return column ? column->caption() : QString();
}

} // namespace

QString PLBarStyle::displayValueForFormat(const QString& format, const PLProject* project)
{
    if (format.isEmpty())
        return {};
    const PLGridColumn* columns = taskColumns(project);
    const QStringList items = format.split(QLatin1Char(';'));
    QString result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items.at(i);
        const QString trimmed = item.trimmed();
        // Blank items vanish together with their separator: a;;b becomes a;b.
        if (trimmed.isEmpty())
            continue;
        switch (kindOf(trimmed)) {
        case ItemKind::Field: {
            const QString caption = captionOf(columns, trimmed.mid(1));
            // An unknown column shows nothing but keeps its separator.
            if (!caption.trimmed().isEmpty())
                result += replaceTrimmed(item, trimmed, caption);
            break;
        }
        case ItemKind::Escaped:
            // Drops the first percent sign: %%done shows as %done, and a lone % shows as nothing.
            result += replaceTrimmed(item, trimmed, trimmed.mid(1));
            break;
        case ItemKind::Text:
            result += item;
            break;
        }
        if (i < items.size() - 1)
            result += QLatin1Char(';');
    }
    return result;
}

QString PLBarStyle::formatForDisplayValue(const QString& displayValue, const PLProject* project)
{
    if (displayValue.isEmpty())
        return {};
    // Where two columns share a caption, the first in the sorted order wins.
    QHash<QString, QString> identifierByCaption;
    if (const PLGridColumn* columns = taskColumns(project)) {
        for (const PLColumnDescriptionPtr& column : columns->sortedColumns()) {
            if (!identifierByCaption.contains(column->caption()))
                identifierByCaption.insert(column->caption(), column->identifier());
        }
    }
    const QStringList items = displayValue.split(QLatin1Char(';'));
    QString result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items.at(i);
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(QLatin1Char('%'))) {
            // Text typed with a leading percent sign gets one more, %done becoming %%done, so that
            // it is not read back as a field.
            result += replaceTrimmed(item, trimmed, QLatin1Char('%') + trimmed);
        } else {
            // An item turns into a field when its trimmed text equals a caption; otherwise it
            // stays literal text, exactly as typed.
            const auto identifier = identifierByCaption.constFind(trimmed);
            result += identifier == identifierByCaption.constEnd()
                ? item
                : replaceTrimmed(item, trimmed, QLatin1Char('%') + *identifier);
        }
        if (i < items.size() - 1)
            result += QLatin1Char(';');
    }
    return result;
}

QString PLBarStyle::textForFormat(const QString& format, const PLEntry& entry, const PLProject* project)
{
    QString result;
    if (format.isEmpty())
        return result;
    const PLGridColumn* columns = taskColumns(project);
    for (const QString& item : format.split(QLatin1Char(';'))) {
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty())
            continue;
        QString piece;
        switch (kindOf(trimmed)) {
        case ItemKind::Field:
            // An identifier that is not among the project's columns adds nothing, not even a
            // space.
            if (columns && columns->columnWithIdentifier(trimmed.mid(1)))
                piece = entry.stringValueForColumn(trimmed.mid(1), 0);
            break;
        case ItemKind::Escaped:
            piece = trimmed.mid(1);
            break;
        case ItemKind::Text:
            piece = trimmed;
            break;
        }
        // Each piece brings its own trailing space, so the items a and b give "a b " with a space
        // at the end.
        if (!piece.isEmpty())
            result += piece + QLatin1Char(' ');
    }
    return result;
}

// An empty format yields a localized placeholder for the position. The setters call the non-const
// overload of the same name, which gives the writable text instead.
QString PLBarStyle::editText(PLBarTextPosition position) const
{
    // Indexed by the value of the position, so the order has to match the enumeration.
    static const char* const names[] = { "Left text", "Right text", "Top text", "Bottom text", "Inside text" };
    const QString& format = textFormat(position);
    if (format.isEmpty())
        return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(names[size_t(position)]));
    return displayValueForFormat(format, m_project);
}

// Defined beside the format reading it forwards to: the model sits below the style layer.
QString PLTask::barTextStringWithFormat(const QString& format) const
{
    return PLBarStyle::textForFormat(format, *this, project());
}
