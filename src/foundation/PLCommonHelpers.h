#pragma once

#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLMenuDescription.h"
#include "foundation/PLStoredEnum.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class QTextCharFormat;
class QTextDocument;

/// The units of the timescale (stored numbers).
enum class PLTimelineUnitType : int32_t { Year = 0, Quarter = 1, Month = 2, Week = 3, Day = 4, Hour = 5, Minute = 6 };

template <> struct PLStoredRange<PLTimelineUnitType>
{
    static constexpr int32_t min = 0, max = 6;
};

// Timescale stepping. fw is the first weekday (0 = Sunday).

/// The start of the unit that contains t; an unknown unit gives the start of t's day. The timescale
/// functions pass no date through.
PLDateTime timescaleUnitStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw);
/// As timescaleUnitStart, with years and quarters of the fiscal year that starts in startMonth.
PLDateTime fiscalTimescaleUnitStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t startMonth);
/// t moved by n units. Months, quarters and years step by the length of the month they start in.
PLDateTime addTimescaleUnits(PLDateTime t, int64_t n, PLTimelineUnitType unit);
/// The start of a timeline that begins count * factor units before the unit containing t.
PLDateTime timescaleRangeStart(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t count, double factor);
/// The end of a timeline that runs count * factor units past the unit containing t.
PLDateTime timescaleRangeEnd(PLDateTime t, PLTimelineUnitType unit, uint32_t fw, int64_t count, double factor);

// Dates and durations as text (Microsoft Project XML forms).

/// "Sat 01-03-2025 08:00:00" style text for logs and diagnostics.
QString displayStringFromDateTime(PLDateTime t);
/// "2025-03-01T08:00:00"; empty for PLNoDate.
QString xmlStringFromDateTime(PLDateTime t);
/// Reads "2025-03-01T08:00:00"; 1984-01-01T00:00:00, which stands for no date, gives PLNoDate.
PLDateTime dateTimeFromXMLString(const QString& text);
/// "PT1H30M0S" for 90 minutes, "-PT1H30M0S" for -90.
QString xmlDurationFromMinutes(int64_t minutes);
/// "PT1H30M30.00S" for 90.5 minutes, to the hundredth of a second; whole minutes write "0S". Values
/// beyond 2^50 minutes are written as that bound.
QString xmlDurationFromFractionalMinutes(double minutes);
/// As xmlDurationFromFractionalMinutes, but zero work is written "PT0H0M17.28S" as Microsoft Project does.
QString xmlWorkDurationFromFractionalMinutes(double minutes);
/// Whole minutes of a "PT…H…M…S" duration, "-PT…" negative; 0 for empty, malformed or day-based
/// ("P1DT2H") text.
int64_t minutesFromXMLDuration(const QString& text);
/// As minutesFromXMLDuration with the seconds as a fraction of a minute.
double fractionalMinutesFromXMLDuration(const QString& text);
/// value * 100 truncated; 0 for values not above 0.
int64_t hundredthsFromValue(double value);

// Escaping (characters below 32 are dropped).

QString xmlEscapedString(const QString& text);
/// As xmlEscapedString, with square brackets turned into parentheses.
QString xmlEscapedStringWithoutBrackets(const QString& text);
QString vCardEscapedString(const QString& text);

// Localized names of the model's enumerations, and their parsers. The parsers compare ignoring case,
// write the value and answer true, or answer false and leave it.

/// The text of the key in the table LocalizableStrings (the key itself when missing).
QString localizedString(const QString& key);
/// "" outside 0 to 7.
QString localizedConstraintTypeName(int32_t constraintType);
/// The short unit name of 1 minutes to 5 months; "" otherwise.
QString localizedDurationUnitName(int32_t durationUnit);
/// 1 start, 2 prorated, 3 end; "" otherwise.
QString localizedCostAccrualName(int32_t costAccrual);
/// 0 fixed units, 1 fixed duration, 2 fixed work; "" otherwise.
QString localizedTaskTypeName(int32_t taskType);
/// 0 material, 1 work, 2 cost; "" otherwise.
QString localizedResourceTypeName(int32_t resourceType);
bool constraintTypeFromLocalizedName(const QString& text, int32_t* value);
bool costAccrualFromLocalizedName(const QString& text, int32_t* value);
bool taskTypeFromLocalizedName(const QString& text, int32_t* value);
bool resourceTypeFromLocalizedName(const QString& text, int32_t* value);

/// Throws a PLException named by the key, with the key's text in PLErrorStrings as the reason.
[[noreturn]] void raiseLocalizedException(const QString& key);

// Others.

/// The zoom factor of a step 0 to 7 (0.5 to 4.0); 1.5 for any other index.
double zoomFactorForIndex(int64_t index);
/// The step of a zoom factor; 8 when it is none of them.
int64_t zoomIndexForFactor(double factor);

/// The folder of the application's resources; ":" (the compiled-in resources) unless set.
QString applicationResourcePath();
void setApplicationResourcePath(const QString& path);
/// The folder of the user's own templates (created by the document controller at start-up).
QString userTemplatesFolderPath();
/// A standard template ("PLTemplate…") lies in the resources' Templates folder, any other one in the
/// user's templates folder; both with the extension "plt6".
QString templatePathForName(const QString& templateName);

/// Clears the record: no dates, zero durations and constraint type, not elapsed.
void resetCalcDates(_PLDateData& dates);
void copyCalcDates(_PLDateData& destination, const _PLDateData& source);

/// A new UUID as upper-case hex with hyphens.
QString newUUIDString();

/// Elapsed duration formats: 4, 6, 8, 10, 12 and their estimated forms 36, 38, 40, 42, 44.
bool isElapsedDurationFormat(int32_t format);
/// Estimated duration formats: every code of 35 or more.
bool isEstimatedDurationFormat(int32_t format);

/// True when both are nil or equal values of the same kind (numbers of any kind compare by value);
/// false when only one is nil.
bool objectsAreEqual(const QVariant& a, const QVariant& b);

/// Negates the vertical offset of the shadow in the format, if it holds one.
void flipShadowInAttributes(QTextCharFormat& attributes);
/// The same for the format of the document's first character.
void flipShadowInAttributedString(QTextDocument& document);

/// -1, 1 or 0. The one comparison of integers; compareIntegerValues is the same function.
int compareLongValues(int64_t a, int64_t b);
inline constexpr auto& compareIntegerValues = compareLongValues;
/// -1, 1 or 0; 0 also when either is not a number.
int compareDoubleValues(double a, double b);

/// The choices offered after an assignment change of the kind (1 to 10): a section title and items
/// tagged 1, 2 (and 3) whose action is the given one. Null for kind 0, empty for 5 and unknown kinds.
std::shared_ptr<PLMenuDescription> schedulingOptionsMenu(int32_t kind, const PLMenuAction& action);

/// The name without a trailing number of one or two digits, and that number ("Task 15" gives "Task "
/// and 15). Names of two characters or less are returned unchanged and number is left alone.
QString splitTrailingNumber(const QString& name, int64_t* number);

/// Hooks through which archived integers of column descriptions and timescale configurations pass.
inline int64_t decodedValuePassThrough(int64_t value)
{
    return value;
}
inline int64_t encodedValuePassThrough(int64_t value)
{
    return value;
}
