/*
 * Converts between the model's values and the texts and codes of the project XML format. The small
 * functions handle single values: they clamp or replace what is out of range, so damaged input
 * yields a usable value instead of stopping the read. The larger ones build on them to write and
 * store custom columns, outline codes and baseline totals. For reading, PLMSPDIReadContext must
 * first be filled from the project, as its look-ups lead from a FieldID to the column whose cell
 * type decides how a text is interpreted.
 */
#include "model/exchange/PLMSPDIValues.h"

#include "foundation/PLDurationFormat.h"
#include "foundation/PLTextEscaping.h"
#include "foundation/PLXMLElementWriter.h"
#include "foundation/PLXMLValues.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLTimephasedXMLContext.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Prorated takes the default branch and is written as 3, the code accrualFromMSPDI turns back into
// Prorated.
int64_t mspdiAccrual(PLCostAccrual accrual)
{
    switch (accrual) {
    case PLCostAccrual::Start:
        return 1;
    case PLCostAccrual::End:
        return 2;
    default:
        return 3;
    }
}

PLCostAccrual accrualFromMSPDI(int64_t code, PLCostAccrual current)
{
    switch (code) {
    case 1:
        return PLCostAccrual::Start;
    case 2:
        return PLCostAccrual::End;
    case 3:
        return PLCostAccrual::Prorated;
    // An unknown code changes nothing: the caller gets back the value it passed in.
    default:
        return current;
    }
}

PLDurationFormat durationFormatFromMSPDI(int64_t format)
{
    // A format without a unit is replaced by days, and the estimated one by estimated days, so the
    // estimate mark is kept.
    switch (const PLDurationFormat read = durationFormatFromStored(format, PLDurationFormat::Days)) {
    case PLDurationFormat::None:
        return PLDurationFormat::Days;
    case PLDurationFormat::EstimatedNone:
        return PLDurationFormat::EstimatedDays;
    default:
        return read;
    }
}

namespace {

// Truncation of a finite product into 64 bits; 0 for what is no number.
int64_t truncatedProduct(double value, double factor)
{
    // Truncation goes toward zero: 2.75 times 10 gives 27, and -2.75 times 10 gives -27.
    const double product = std::trunc(value * factor);
    // The product is tested, not the input, so a finite value that overflows to infinity on
    // multiplication also becomes 0.
    if (!std::isfinite(product))
        return 0;
    // The limit lies just below the largest 64-bit integer, about 9.223e18; casting a double
    // beyond that range is undefined.
    constexpr double limit = 9.2e18;
    return int64_t(std::clamp(product, -limit, limit));
}

} // namespace

int64_t mspdiHundredths(double amount)
{
    // 12.5 becomes 1250. Digits past the hundredth are cut off, not rounded.
    return truncatedProduct(amount, 100);
}

int64_t mspdiThousandths(double value)
{
    return truncatedProduct(value, 1000);
}

int64_t mspdiTenths(int64_t minutes)
{
    // Clamping comes before the multiplication, which would otherwise overflow, and signed
    // overflow is undefined. 480 minutes give 4800.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 10;
    return std::clamp(minutes, -limit, limit) * 10;
}

PLDateTime mspdiDate(const QString& text)
{
    return checkedFileDate(dateTimeFromXMLString(text));
}

PLDuration mspdiDuration(const QString& text)
{
    return checkedFileDuration(minutesFromXMLDuration(text));
}

double mspdiWork(const QString& text)
{
    // Negative work in a file counts as none.
    return std::max(checkedFileWork(fractionalMinutesFromXMLDuration(text)), 0.0);
}

double mspdiDecimal(const QString& text)
{
    // Only the leading numeric part is converted: for "12.5 h" the scan stops at the blank and
    // passes on "12.5". Text without such a part, or one that fails to convert, gives 0.
    const QStringView trimmed = QStringView(text).trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == u'-' || trimmed.at(end) == u'+'))
        ++end;
    while (end < trimmed.size()
        && (trimmed.at(end).isDigit() || trimmed.at(end) == u'.' || trimmed.at(end) == u'e' || trimmed.at(end) == u'E'))
        ++end;
    bool ok = false;
    const double value = xmlDecimalValue(trimmed.left(end), &ok);
    // A number beyond the range of doubles is damage, not a large amount.
    return ok && std::isfinite(value) ? value : 0.0;
}

int64_t mspdiInteger(const QString& text)
{
    return xmlLeadingInteger(text);
}

int64_t mspdiPercent(const QString& text)
{
    // 130 reads as 100 and -5 as 0.
    return std::clamp<int64_t>(mspdiInteger(text), 0, 100);
}

QString mspdiCDATA(const QString& text)
{
    // A control character (a typed one, or a terminator a file kept) would make the document unreadable.
    QString split = xmlAllowedText(text);
    // The end mark inside the text would close the section early, so it is divided between two
    // sections: the first ends after the two brackets and the next starts with the angle bracket.
    // This must precede the carriage return step, whose inserted text contains an end mark that
    // has to stay whole.
    split.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    // A reader normalises every line end inside CDATA to a line feed: a carriage return leaves the section
    // as a character reference, which keeps it.
    split.replace(QLatin1Char('\r'), QStringLiteral("]]>&#13;<![CDATA["));
    return QStringLiteral("<![CDATA[") + split + QStringLiteral("]]>");
}

QString mspdiLongText(const QString& text, const QByteArray& cdata, bool hadCDATA)
{
    // The flag decides, not the length of the bytes: an empty CDATA section gives an empty text
    // and not the layout around it.
    return hadCDATA ? QString::fromUtf8(cdata) : text;
}

// Baseline 0 has two adjacent codes, work and then cost; baselines 1 to 10 follow in steps of six
// above laterOffset. With firstWork 4 and laterOffset 10, type 5 is the cost of baseline 0, type
// 16 (rest 6) the work of baseline 1, and type 71 (rest 61) the cost of baseline 10.
PLMSPDIBaselineRecordType mspdiBaselineRecordType(int64_t type, int64_t firstWork, int64_t laterOffset)
{
    if (type == firstWork || type == firstWork + 1)
        return { 0, type == firstWork + 1 };
    // A remainder of 0 means work and 1 means cost; the other four codes of each step, such as
    // rest 8, belong to no baseline and take the default result.
    const int64_t rest = type - laterOffset;
    if (rest >= 6 && rest <= 61 && (rest % 6 == 0 || rest % 6 == 1))
        return { rest / 6, rest % 6 == 1 };
    return {};
}

void PLMSPDIReadContext::fillFromProject(const PLProject& project)
{
    const auto fill = [](const PLGridColumn* catalogue, auto& byFieldId, auto& bySecondary) {
        if (!catalogue)
            return;
        // The first column of the sorted custom columns wins, as the catalogue is searched in that order.
        for (const auto& column : catalogue->sortedCustomColumns()) {
            // An identifier of 0 means that the column has none. The contains test is what lets
            // the first column win, because QHash::insert would replace it with a later one.
            if (column->fieldId() != 0 && !byFieldId.contains(column->fieldId()))
                byFieldId.insert(column->fieldId(), column);
            if (column->secondaryFieldId() != 0 && !bySecondary.contains(column->secondaryFieldId()))
                bySecondary.insert(column->secondaryFieldId(), column);
        }
    };
    // Tasks and resources have separate look-ups, so the same identifier in both catalogues causes
    // no clash.
    fill(project.taskColumns().get(), taskColumnsByFieldId, taskColumnsBySecondaryFieldId);
    fill(project.resourceColumns().get(), resourceColumnsByFieldId, resourceColumnsBySecondaryFieldId);
    minutesPerDay = double(project.minutesPerDay());
    minutesPerWeek = double(project.minutesPerWeek());
    daysPerMonth = double(project.daysPerMonth());
}

PLTimephasedXMLContext PLMSPDIReadContext::timephasedContext() const
{
    // Only the three calendar figures go into the copy; the column look-ups stay behind.
    PLTimephasedXMLContext context;
    context.minutesPerDay = minutesPerDay;
    context.minutesPerWeek = minutesPerWeek;
    context.daysPerMonth = daysPerMonth;
    return context;
}

namespace {

// Custom columns come from the task or resource catalogue. An assignment, or an entry outside a
// project, gets null, and customValueElements then writes nothing.
const PLGridColumn* catalogueOfEntry(const PLEntry& entry)
{
    const PLProject* project = entry.project();
    if (!project)
        return nullptr;
    if (entry.entryType() == PLEntryType::Task)
        return project->taskColumns().get();
    if (entry.entryType() == PLEntryType::Resource)
        return project->resourceColumns().get();
    return nullptr;
}

} // namespace

QString mspdiCustomValueText(const PLColumnDescription& column, const QVariant& value, const PLProject* project,
    std::optional<PLDurationFormat>* durationFormat)
{
    // The text depends on the column's cell type, not on the type held in the variant. A cell type
    // without a case answers a null string, which tells the writer to leave out the Value element.
    switch (column.cellType()) {
    case PLCustomCellType::Text:
        return xmlEscapedString(value.toString());
    case PLCustomCellType::Date:
        return xmlStringFromDateTime(dateTimeFromNSDate(value));
    case PLCustomCellType::Duration: {
        // Duration values are kept as text, so they are parsed here to get both the minutes and
        // the unit. This is the one case that fills durationFormat.
        PLDurationFormat format = PLDurationFormat::Days;
        const int64_t minutes = PLTask::durationFromStringValue(value.toString(), &format, project);
        if (durationFormat)
            *durationFormat = format;
        return xmlDurationFromMinutes(minutes);
    }
    case PLCustomCellType::Cost:
        return QString::number(hundredthsFromValue(value.toDouble()));
    case PLCustomCellType::Number:
        // The format gives six decimals and a point in every locale: 2.5 becomes "2.500000".
        return QString::asprintf("%f", value.toDouble());
    case PLCustomCellType::Flag:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString();
    }
}

void writeMSPDIExtendedAttribute(PLXMLElementWriter& writer, uint64_t fieldId, const PLColumnDescription& column,
    const QVariant& value, const PLProject* project)
{
    writer.open(QLatin1String("ExtendedAttribute"), PLMSPDIElement::ExtendedAttribute);
    writer.element(QLatin1String("FieldID"), QString::number(fieldId));
    std::optional<PLDurationFormat> durationFormat;
    const QString text = mspdiCustomValueText(column, value, project, &durationFormat);
    if (!text.isNull())
        writer.element(QLatin1String("Value"), text);
    // Set only by a duration column, so attributes of other cell types carry no DurationFormat.
    if (durationFormat)
        writer.element(QLatin1String("DurationFormat"), QString::number(storedValue(*durationFormat)));
    writer.close(QLatin1String("ExtendedAttribute"));
}

void writeMSPDIBaselineTotals(PLXMLElementWriter& writer, int64_t number, const PLBaseline& baseline)
{
    writer.open(QLatin1String("Baseline"), PLMSPDIElement::AssignmentBaseline);
    writer.element(QLatin1String("Number"), number);
    writer.date(QLatin1String("Start"), baseline.start());
    writer.date(QLatin1String("Finish"), baseline.finish());
    // Work and cost are written only above zero, while the number and both dates are passed to the
    // writer in any case.
    if (baseline.baselineWork() > 0)
        writer.element(QLatin1String("Work"), xmlDurationFromFractionalMinutes(baseline.baselineWork()));
    if (baseline.cost() > 0)
        writer.element(QLatin1String("Cost"), mspdiHundredths(baseline.cost()));
    writer.close(QLatin1String("Baseline"));
}

namespace {

/// The elements that write makes of each custom value of the entry whose column its catalogue knows.
template <class Write> QString customValueElements(const PLEntry& entry, const QString& indentation, Write write)
{
    // The callback decides per value whether to write anything, which lets extended attributes and
    // outline codes share this loop.
    const PLGridColumn* catalogue = catalogueOfEntry(entry);
    if (!catalogue)
        return QString();
    PLXMLElementWriter writer(indentation);
    // QVariantMap iterates in key order, so the same values give the same order of elements on
    // each save.
    const QVariantMap& values = entry.customColumnValues();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // A value whose identifier the catalogue does not know is skipped, as it has no FieldID to
        // be written under.
        if (const PLColumnDescriptionPtr column = catalogue->columnWithIdentifier(it.key()))
            write(writer, *column, it.value());
    }
    return writer.text();
}

} // namespace

QString mspdiExtendedAttributes(const PLEntry& entry, const QString& indentation)
{
    return customValueElements(entry, indentation,
        [&entry](PLXMLElementWriter& writer, const PLColumnDescription& column, const QVariant& value) {
            // Outline codes have elements of their own.
            if (!column.isOutlineCodeColumn())
                writeMSPDIExtendedAttribute(writer, column.fieldId(), column, value, entry.project());
        });
}

QString mspdiOutlineCodes(const PLEntry& entry, const QString& indentation)
{
    return customValueElements(
        entry, indentation, [](PLXMLElementWriter& writer, const PLColumnDescription& column, const QVariant& value) {
            // Both a column that is no outline code and a code missing from the table end up as 0,
            // and neither gets an element.
            const int64_t uid
                = column.isOutlineCodeColumn() ? column.outlineCodeTable().valueUidForCode(value.toString()) : 0;
            if (uid == 0)
                return;
            writer.open(QLatin1String("OutlineCode"), PLMSPDIElement::EntryOutlineCode);
            writer.element(QLatin1String("FieldID"), QString::number(column.fieldId()));
            writer.element(QLatin1String("ValueID"), uid);
            writer.close(QLatin1String("OutlineCode"));
        });
}

void storeMSPDIOutlineCode(
    PLEntry& entry, const std::shared_ptr<PLColumnDescription>& column, const PLMSPDIExtendedAttribute& attribute)
{
    // The column is null when the FieldID was not in the look-up.
    if (!column || !column->isOutlineCodeColumn())
        return;
    // The file names a table row by number. A number that yields no code leaves the entry's
    // present value alone.
    const QString code = column->outlineCodeTable().codeOfValue(mspdiInteger(attribute.value));
    if (!code.isEmpty())
        entry.setCustomColumnValue(code, column->identifier());
}

void storeMSPDIExtendedAttribute(
    PLEntry& entry, const std::shared_ptr<PLColumnDescription>& column, const PLMSPDIExtendedAttribute& attribute)
{
    if (!column || attribute.value.isEmpty())
        return;
    // Stays invalid until a case accepts the text; the entry is changed only by a valid value at
    // the end, so unusable input never erases what it holds.
    QVariant value;
    switch (column->cellType()) {
    case PLCustomCellType::Text:
        value = attribute.value;
        break;
    case PLCustomCellType::Date:
        // A date that cannot be used comes back as PLNoDate and is not stored.
        if (const PLDateTime date = mspdiDate(attribute.value); date != PLNoDate)
            value = nsDateFromDateTime(date);
        break;
    case PLCustomCellType::Duration: {
        // A missing format, or a number that names none, reads as days.
        const PLDurationFormat format = attribute.durationFormat.isEmpty()
            ? PLDurationFormat::Days
            : durationFormatFromStored(mspdiInteger(attribute.durationFormat), PLDurationFormat::Days);
        // The project supplies the calendar for turning minutes into the column's text, the same
        // kind of text that mspdiCustomValueText parses. Without a project nothing is stored.
        const QString text = entry.project()
            ? minutePreciseDurationText(mspdiDuration(attribute.value), format, *entry.project())
            : QString();
        if (!text.isEmpty())
            value = text;
        break;
    }
    case PLCustomCellType::Cost:
        // The file holds hundredths: "1250" becomes 12.5. mspdiDecimal answers 0 for unreadable
        // text, so the test also keeps damage out of the entry.
        if (const double cost = mspdiDecimal(attribute.value) / 100.0; cost > 0)
            value = float(cost);
        break;
    case PLCustomCellType::Number:
        if (const double number = mspdiDecimal(attribute.value); number > 0)
            value = float(number);
        break;
    case PLCustomCellType::Flag:
        // A "0" stores nothing, so a cleared flag and an absent one look the same in the entry.
        if (attribute.value == QLatin1String("1"))
            value = true;
        break;
    default:
        break;
    }
    if (value.isValid())
        entry.setCustomColumnValue(value, column->identifier());
}

bool mspdiBaselineHoldsValues(const PLBaseline& baseline)
{
    // Any value counts: a milestone's baseline holds only its dates, an unscheduled one only its figures.
    return baseline.start() != PLNoDate || baseline.finish() != PLNoDate || baseline.duration() != 0
        || baseline.baselineWork() != 0 || baseline.cost() != 0 || baseline.fixedCost() != 0;
}

QString mspdiDecimalText(double value)
{
    // Infinity and NaN have no decimal form here and are written as zero.
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    // Fifteen significant digits keep every value a rate or units can hold, and round away the last bit
    // that the conversion between per minute and per hour may leave.
    const double magnitude = std::fabs(value);
    // Below 1 the logarithm is not taken, because for 0 it would be minus infinity, which cannot
    // be cast to int. 1234.5 has four integer digits.
    const int integerDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 0;
    // 1234.5 gets 15 - 4 = 11 decimals. From 14 integer digits on, the lower bound of two decimals
    // applies.
    const int decimals = std::clamp(15 - integerDigits, 2, 15);
    QString text = QString::number(value, 'f', decimals);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    qsizetype end = text.size();
    // Trailing zeros go, but two decimals stay: 1234.5 ends as "1234.50" and 0.125 as "0.125".
    // With at least two decimals requested, the point is present in the text.
    while (end > point + 3 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    text.truncate(end);
    return text;
}
