#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelTypes.h"
#include "model/exchange/PLTimephasedXMLRecords.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

// The value encodings of Microsoft Project XML that the project, task, resource and assignment elements
// share, each rule in one function.

class PLAssignment;
class PLBaseline;
class PLCalendar;
class PLXMLElementWriter;
class QVariant;
class PLColumnDescription;
class PLEntry;
class PLProject;
struct PLTimephasedXMLContext;

/// The namespace of the published Microsoft Project XML schema.
inline const QString PLMSPDINamespace = QStringLiteral("http://schemas.microsoft.com/project");
/// The resource UID that stands for no resource.
inline constexpr int64_t PLMSPDINoResourceUID = -65535;

/// The file's accrual code: start 1, end 2, prorated (and anything else) 3.
int64_t mspdiAccrual(PLCostAccrual accrual);
/// The accrual of a file code; a code other than 1 to 3 keeps `current`.
PLCostAccrual accrualFromMSPDI(int64_t code, PLCostAccrual current);
/// A duration format read from a file: a number that names no format and None give days, estimated None
/// gives estimated days.
PLDurationFormat durationFormatFromMSPDI(int64_t format);
/// An amount in hundredths, truncated towards zero (negative amounts stay negative).
int64_t mspdiHundredths(double amount);
/// A variance in thousandths, truncated towards zero.
int64_t mspdiThousandths(double value);
/// Minutes in tenths, saturating at the limits of 64 bits.
int64_t mspdiTenths(int64_t minutes);
/// A date read from a file: PLNoDate for unreadable text, the no-date marker and years outside 1 to 5000.
PLDateTime mspdiDate(const QString& text);
/// Whole minutes of a duration text, never negative and never longer than a file may hold.
PLDuration mspdiDuration(const QString& text);
/// Work minutes of a duration text, bounded as work read from a file is.
double mspdiWork(const QString& text);
/// The leading decimal number of a text, 0 when there is none or it is not finite.
double mspdiDecimal(const QString& text);
/// The leading integer of a text, 0 when there is none; saturates instead of overflowing.
int64_t mspdiInteger(const QString& text);
/// A percentage read from a file, kept within 0 to 100.
int64_t mspdiPercent(const QString& text);
/// The text of Name and Notes: the CDATA as UTF-8 when the element had a CDATA section, else the text as it
/// stands (blanks around it are the value's own).
QString mspdiLongText(const QString& text, const QByteArray& cdata, bool hadCDATA);

/// The baseline (0 to 10) and kind of a timephased record type of an entry; baseline -1 for other types.
struct PLMSPDIBaselineRecordType
{
    int64_t baseline = -1;
    bool cost = false;
};
/// Even types are work and odd ones cost: baseline 0 has firstWork and firstWork + 1, baseline n has
/// laterOffset + 6n and laterOffset + 6n + 1 (tasks 9 and 12, resources 7 and 14).
PLMSPDIBaselineRecordType mspdiBaselineRecordType(int64_t type, int64_t firstWork, int64_t laterOffset);

/// A text placed in a CDATA section: a "]]>" inside it closes the section and opens a new one, so that the
/// document stays well formed and the reader joins the pieces back into the same text.
QString mspdiCDATA(const QString& text);

/// What the element readers of tasks, resources and assignments look up while a document is read: the
/// calendars of the file that are not base calendars by UID, the custom columns by FieldID and by
/// secondary FieldID, and the project settings that timephased records need. Filled by the document reader.
struct PLMSPDIReadContext
{
    QHash<int64_t, std::shared_ptr<PLCalendar>> resourceCalendars;
    QHash<uint64_t, std::shared_ptr<PLColumnDescription>> taskColumnsByFieldId;
    QHash<uint64_t, std::shared_ptr<PLColumnDescription>> resourceColumnsByFieldId;
    QHash<uint64_t, std::shared_ptr<PLColumnDescription>> taskColumnsBySecondaryFieldId;
    QHash<uint64_t, std::shared_ptr<PLColumnDescription>> resourceColumnsBySecondaryFieldId;
    double minutesPerDay = 480;
    double minutesPerWeek = 2400;
    double daysPerMonth = 20;
    /// The records of material and cost assignments with work done: they are laid again once their tasks'
    /// calendars hold the hours of all their work resources, which the file gives only after the assignments.
    QHash<const PLAssignment*, PLTimephasedXMLRecords> doneRecordsOfNonWorkAssignments;

    /// The look-ups of the project's custom columns and its settings.
    void fillFromProject(const PLProject& project);
    PLTimephasedXMLContext timephasedContext() const;
};

/// One ExtendedAttribute value of an entry as read: the FieldID, the value text and its duration format.
struct PLMSPDIExtendedAttribute
{
    QString fieldId;
    QString value;
    QString durationFormat;
};

/// The Value text of a custom value by its column's cell type: the escaped text, the date, the duration
/// (its format into durationFormat), the hundredths of a cost, a number with six decimals, 1 or 0 of a flag;
/// a null text for a cell type without value.
QString mspdiCustomValueText(const PLColumnDescription& column, const QVariant& value, const PLProject* project,
    std::optional<PLDurationFormat>* durationFormat);
/// One ExtendedAttribute element of a custom value under the given field id.
void writeMSPDIExtendedAttribute(PLXMLElementWriter& writer, uint64_t fieldId, const PLColumnDescription& column,
    const QVariant& value, const PLProject* project);
/// Whether a baseline is written: it holds any value (a start or finish, a duration, work, cost or fixed cost).
bool mspdiBaselineHoldsValues(const PLBaseline& baseline);
/// A rate or units value with the decimals it needs, at least two ("30.00", "1.375", "0.04087").
QString mspdiDecimalText(double value);
/// The Baseline element of an assignment (and of the progress assignment of a task): number, dates, and
/// work and cost when above 0.
void writeMSPDIBaselineTotals(PLXMLElementWriter& writer, int64_t number, const PLBaseline& baseline);

/// The ExtendedAttribute elements of an entry's custom values whose columns the catalogue knows; empty
/// when there is none. Cost values are written in hundredths, durations with their format.
QString mspdiExtendedAttributes(const PLEntry& entry, const QString& indentation);
/// The OutlineCode elements of an entry's outline code values, each naming its entry of the field's lookup
/// table; a value the table lacks is left out (the export completes the tables first).
QString mspdiOutlineCodes(const PLEntry& entry, const QString& indentation);
/// Stores the whole code of the lookup entry an OutlineCode element names (its ValueID read as the value)
/// under the outline code column; an entry the table lacks stores nothing.
void storeMSPDIOutlineCode(
    PLEntry& entry, const std::shared_ptr<PLColumnDescription>& column, const PLMSPDIExtendedAttribute& attribute);
/// Stores a read value under the column's identifier, converted by the column's cell type; values that
/// convert to nothing (an empty text, no date, a number not above 0, a flag other than 1) are not stored.
void storeMSPDIExtendedAttribute(
    PLEntry& entry, const std::shared_ptr<PLColumnDescription>& column, const PLMSPDIExtendedAttribute& attribute);
