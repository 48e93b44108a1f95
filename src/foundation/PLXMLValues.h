#pragma once

#include "foundation/PLDateTime.h"

#include <QString>

#include <cstdint>

// Dates, durations and amounts in the text forms of Microsoft Project XML.

/// "2025-03-01T08:00:00"; empty for PLNoDate.
QString xmlStringFromDateTime(PLDateTime t);
/// Reads "2025-03-01T08:00:00"; 1984-01-01T00:00:00, which stands for no date, gives PLNoDate.
PLDateTime dateTimeFromXMLString(QStringView text);
/// "PT1H30M0S" for 90 minutes, "-PT1H30M0S" for -90.
QString xmlDurationFromMinutes(int64_t minutes);
/// "PT1H30M30.00S" for 90.5 minutes, to the hundredth of a second, or to the microsecond ("PT2H0M7.5078S")
/// where hundredths do not hold the amount; whole minutes write "0S". Values beyond 2^50 minutes are written
/// as that bound.
QString xmlDurationFromFractionalMinutes(double minutes);
/// As xmlDurationFromFractionalMinutes, but zero work is written "PT0H0M17.28S" as Microsoft Project does.
QString xmlWorkDurationFromFractionalMinutes(double minutes);
/// Whole minutes of a "PT…H…M…S" duration, "-PT…" negative; 0 for empty, malformed or day-based
/// ("P1DT2H") text.
int64_t minutesFromXMLDuration(const QString& text);
/// As minutesFromXMLDuration with the seconds as a fraction of a minute.
double fractionalMinutesFromXMLDuration(const QString& text);
/// The integer at the start of a text as the exchange readers take numbers: leading white space, a sign,
/// digits; 0 when there is none; saturates instead of overflowing.
int64_t xmlLeadingInteger(QStringView text);
/// The text as one whole decimal number, read as QStringView::toDouble reads it (ok false when it is not
/// one); the common form (ASCII digits, sign, point, exponent) without the general conversion.
double xmlDecimalValue(QStringView text, bool* ok);
/// value * 100 truncated; 0 for values not above 0.
int64_t hundredthsFromValue(double value);
