#pragma once

#include "grid/cells/PLTextGridCell.h"
#include "platform/PLNumberFormatter.h"

/// A number formatter of the grid's cells: shows numbers in the user's locale and reads typed numbers
/// leniently. Currency amounts are rounded half to even to their fraction digits before they are shown,
/// which the locale's own formatting does not do.
class PLNumberCellFormatter : public PLCellFormatter
{
public:
    explicit PLNumberCellFormatter(const PLNumberFormatter& formatter = PLNumberFormatter());

    PLNumberFormatter& numberFormatter() { return m_formatter; }
    const PLNumberFormatter& numberFormatter() const { return m_formatter; }
    bool roundsHalfToEven() const { return m_roundsHalfToEven; }
    void setRoundsHalfToEven(bool halfToEven) { m_roundsHalfToEven = halfToEven; }

    QString stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& text, QString* errorDescription) const override;

    /// The value rounded to `digits` fraction digits, a tie going to the even neighbour. A tie is judged on
    /// the decimal the user typed: 1.005, stored a hair below, still counts as one.
    static double roundedHalfToEven(double value, int digits);

private:
    PLNumberFormatter m_formatter;
    bool m_roundsHalfToEven = false;
};
