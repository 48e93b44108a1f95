#pragma once

#include "foundation/PLDateTime.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class PLLocaleDictionary;

// Readers of one field text into a value, for the setters that take texts (text import, paste of text).
// Each answers whether it read a value; the out-parameter may be null.

/// A signed decimal integer at the start of the text, after blanks; what follows is ignored. An absent or
/// empty text reads nothing.
bool scanIntegerValue(const QString& text, int64_t* value);
/// scanIntegerValue, and true only inside minimum..maximum (the value is written also when outside).
bool scanIntegerInRange(const QString& text, int64_t* value, int64_t minimum, int64_t maximum);
/// A decimal number at the start of the text with the decimal separator of the user's locale.
bool scanLocalizedDoubleValue(const QString& text, double* value);
/// scanLocalizedDoubleValue, and true only inside minimum..maximum.
bool scanDoubleInRange(const QString& text, double* value, double minimum, double maximum);
/// 0 or 1, or a text that occurs (ignoring case) within the yes words of the supported languages.
bool scanBooleanValue(const QString& text, bool* value);
/// A date in the calendar format, read exactly (a literal of the format the text lacks gives no date); a text
/// of at most ten characters (a date without time) gets the default minutes added. A null dictionary means the shared
/// one.
bool scanDateWithDefaultTime(const QString& text, const QString& format, PLDateTime* date, int64_t defaultMinutes,
    const PLLocaleDictionary* dictionary = nullptr);

/// The options of reading field texts, prepared once for a whole import rather than per field: the date
/// format (the options' PLLongDateFormatString, else the locale's) and the locale facts it reads with.
class PLTextReadOptions
{
public:
    /// The shared locale's long date format.
    PLTextReadOptions();
    /// From the options of a text import; implicit so that callers may hand the options dictionary on.
    PLTextReadOptions(const QVariantMap& options); // NOLINT(google-explicit-constructor)

    const QString& dateFormat() const { return m_dateFormat; }
    const PLLocaleDictionary& dictionary() const { return *m_dictionary; }
    /// scanDateWithDefaultTime with these options; a text the format does not read may still name a date in
    /// ISO 8601's form (isoDateTimeFromString), which reads one way in any date order.
    bool scanDate(const QString& text, PLDateTime* date, int64_t defaultMinutes) const;
    /// How many dates scanDate has read in ISO 8601's form that the format does not read: an import tells which
    /// of its fields were read so.
    int64_t isoDatesRead() const { return m_isoDatesRead; }

private:
    std::shared_ptr<const PLLocaleDictionary> m_dictionary;
    QString m_dateFormat;
    mutable int64_t m_isoDatesRead = 0;
};
