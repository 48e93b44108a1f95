#pragma once

#include "controls/PLPartwiseDateFormatter.h"

/// The part-wise formatter of time fields: the editing pattern is the locale's time pattern, parsing is
/// strict (a value outside its field's range fails), the locale also reaches the editing text, a value that
/// is a number of minutes is formatted as a time, and a four-digit year gets no special prefix.
class PLTimeFormatter : public PLPartwiseDateFormatter
{
public:
    PLTimeFormatter();

    void setLocale(std::optional<QLocale> locale) override;
    QString editingStringForObjectValue(const QVariant& value) const override;

protected:
    QString firstDigitPrefix(const QString& patternPart) const override;
};
