/*
 * Turns a time value into the text being edited, using a time pattern and the dictionary of the
 * chosen locale. Dates go through the inherited formatting, while plain numbers are converted
 * here.
 */
#include "controls/PLTimeFormatter.h"

#include "foundation/PLDatePatternFormatter.h"
#include "foundation/PLLocaleDictionary.h"

PLTimeFormatter::PLTimeFormatter()
{
    m_lenient = false;
    setEditingFormat(sharedLocaleDictionary()->timeFormatString());
}

void PLTimeFormatter::setLocale(std::optional<QLocale> locale)
{
    // The editing text follows the locale too: its designations and names.
    setLocaleDictionary(locale ? std::make_shared<const PLLocaleDictionary>(buildLocaleDictionary(*locale)) : nullptr);
    // This comes last because it moves `locale` away; the dictionary above still needs it.
    PLPartwiseDateFormatter::setLocale(std::move(locale));
}

QString PLTimeFormatter::editingStringForObjectValue(const QVariant& value) const
{
    if (!value.isValid())
        return placeHolderString();
    // An invalid date gives an empty text, not the placeholder, which is kept for an invalid
    // variant.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? formatDate(value.toDateTime()) : QString();
    bool isNumber = false;
    const qlonglong minutes = value.toLongLong(&isNumber);
    // A string such as "90" also converts to a number, so the type is checked as well; strings end
    // up as empty text.
    if (isNumber && value.typeId() != QMetaType::QString)
        return PLDatePatternFormatter::format(PLDateTime(minutes), editingFormat(), *localeDictionary());
    return {};
}

QString PLTimeFormatter::firstDigitPrefix(const QString&) const
{
    return QStringLiteral("0");
}
