// The Resource element of Microsoft Project XML, written and read.

#include "foundation/PLCalendar.h"
#include "foundation/PLTextEscaping.h"
#include "foundation/PLXMLElementWriter.h"
#include "foundation/PLXMLValues.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLMSPDIEntryReader.h"
#include "model/exchange/PLMSPDIValues.h"
#include "model/exchange/PLTimephasedXMLContext.h"
#include "model/exchange/PLTimephasedXMLRecords.h"
#include "model/exchange/PLXMLTimephaseDataItem.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "model/resources/PLResourceBaseline.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLXMLDocumentReader.h"

#include <array>
#include <optional>

namespace {

/// A rate per minute as the file gives it: per hour for time rates, a material's as it is, 0 for the
/// unused format.
double fileRate(double rate, PLRateFormat format)
{
    // The model keeps time rates per minute, so 0.5 goes out as 30 per hour, while a material
    // price of 4 stays 4. The format must be written beside the rate, or a reader could not tell
    // the two apart.
    switch (format) {
    case PLRateFormat::WithoutTimeUnit:
        return rate;
    case PLRateFormat::Unused:
        return 0;
    default:
        return rate * 60;
    }
}

/// The rate per minute of a file's rate: a material's stays as it is.
double modelRate(double rate, PLRateFormat format)
{
    // The way back: 30 per hour becomes 0.5 per minute. The unused format needs no case of its
    // own, as its written rate of 0 stays 0 when divided.
    return format == PLRateFormat::WithoutTimeUnit ? rate : rate / 60;
}

// Takes minutes, whole or fractional, and gives the duration text that the file uses for work.
QString xmlWork(double minutes)
{
    return xmlDurationFromFractionalMinutes(minutes);
}

// NaN and infinity become 0, since their printed form would not be a number for a reader.
// QString::asprintf does not follow the user's locale, so 1.5 is "1.50" everywhere.
QString twoDecimals(double value)
{
    return QString::asprintf("%.2f", finiteOrZero(value));
}

/// Table A with one row is the resource's own rate, which the element carries already; other tables are
/// written when they have several rows or a row that is not all zero.
bool isRateRowWritten(const PLCostRateTable& table, size_t tableIndex, const PLResourceCostRateTableItem& row)
{
    // With several rows each one is written, zero rows too, because their dates say when a rate
    // starts and ends.
    if (table.size() > 1)
        return true;
    // The cost per use is compared with != 0 and the rates with > 0, so a negative cost per use is
    // still written.
    return tableIndex != 0 && (row.standardRate() > 0 || row.overtimeRate() > 0 || row.costPerUse() != 0);
}

} // namespace

// Builds the element as text, child by child in the order of the calls. Keep that order when
// adding a child, since the format defines its children as a sequence, and give each open its
// close. Empty texts and empty lists are left out rather than written as empty elements.
QString PLResource::xmlRepresentationWithIndentation(const QString& indentation) const
{
    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("Resource"), PLMSPDIElement::Resource);
    // The file counts from 1 where the model counts from 0: uid 0 is written as 1, and readField
    // subtracts the 1 again.
    writer.element(QLatin1String("UID"), uid() + 1);
    writer.element(QLatin1String("ID"), resourceId() + 1);
    if (!m_name.isEmpty())
        writer.element(QLatin1String("Name"), xmlEscapedStringWithoutBrackets(m_name));
    // A cost resource goes out with type 0 and is told apart by IsCostResource further down, which
    // the reader uses to restore the type.
    writer.element(QLatin1String("Type"), m_type == PLResourceType::Cost ? 0 : storedValue(m_type));
    writer.element(QLatin1String("IsNull"), 0);
    // Leaves out the element for an empty value, and escapes the others so that characters with a
    // meaning in XML stay text.
    const auto text = [&writer](QLatin1StringView name, const QString& value) {
        if (!value.isEmpty())
            writer.element(name, xmlEscapedString(value));
    };
    text(QLatin1String("Initials"), m_initials);
    text(QLatin1String("MaterialLabel"), m_materialLabel);
    text(QLatin1String("Code"), m_code);
    text(QLatin1String("Group"), m_group);
    text(QLatin1String("EmailAddress"), m_emailAddress);
    // Maximum units are written for work resources alone; on reading, other types keep what they
    // started with.
    if (m_type == PLResourceType::Work)
        writer.element(QLatin1String("MaxUnits"), mspdiDecimalText(m_maxUnits));
    writer.element(QLatin1String("PeakUnits"), twoDecimals(peakUnits()));
    writer.element(QLatin1String("OverAllocated"), m_overAllocated ? 1 : 0);
    writer.element(QLatin1String("AccrueAt"), mspdiAccrual(m_accrueAt));
    // The work and cost totals are results for other programs. readField takes none of them back,
    // nor the percentage, the variances or OverAllocated.
    writer.element(QLatin1String("Work"), xmlWork(m_work));
    writer.element(QLatin1String("RegularWork"), xmlWork(regularWork()));
    writer.element(QLatin1String("OvertimeWork"), xmlWork(m_overtimeWork));
    writer.element(QLatin1String("ActualWork"), xmlWork(m_actualWork));
    writer.element(QLatin1String("RemainingWork"), xmlWork(remainingWork()));
    writer.element(QLatin1String("ActualOvertimeWork"), xmlWork(m_actualOvertimeWork));
    writer.element(QLatin1String("RemainingOvertimeWork"), xmlWork(remainingOvertimeWork()));
    writer.element(QLatin1String("PercentWorkComplete"), m_percentWorkComplete);
    // Must go through fileRate: the member is per minute, and the format decides whether it is
    // multiplied by 60.
    writer.element(QLatin1String("StandardRate"), mspdiDecimalText(fileRate(m_standardRate, m_standardRateFormat)));
    writer.element(QLatin1String("StandardRateFormat"), storedValue(m_standardRateFormat));
    writer.element(QLatin1String("Cost"), hundredthsFromValue(m_cost));
    writer.element(QLatin1String("OvertimeRate"), mspdiDecimalText(fileRate(m_overtimeRate, m_overtimeRateFormat)));
    writer.element(QLatin1String("OvertimeRateFormat"), storedValue(m_overtimeRateFormat));
    writer.element(QLatin1String("OvertimeCost"), hundredthsFromValue(m_overtimeCost));
    // Written in hundredths, which readField divides by 100 again: 2.5 travels as 250.
    writer.element(QLatin1String("CostPerUse"), hundredthsFromValue(m_costPerUse));
    writer.element(QLatin1String("ActualCost"), hundredthsFromValue(m_actualCost));
    writer.element(QLatin1String("ActualOvertimeCost"), hundredthsFromValue(m_actualOvertimeCost));
    writer.element(QLatin1String("RemainingCost"), hundredthsFromValue(remainingCost()));
    writer.element(QLatin1String("RemainingOvertimeCost"), hundredthsFromValue(remainingOvertimeCost()));
    writer.element(QLatin1String("WorkVariance"), mspdiThousandths(workVariance()));
    writer.element(QLatin1String("CostVariance"), mspdiThousandths(costVariance()));
    writer.element(QLatin1String("CalendarUID"), QString::number(m_calendarUID + 1));
    // Fetched once into a local, then wrapped as CDATA.
    if (const QString notesText = notes(); !notesText.isEmpty())
        writer.element(QLatin1String("Notes"), mspdiCDATA(notesText));
    writer.element(QLatin1String("IsGeneric"), m_generic ? 1 : 0);
    writer.element(QLatin1String("IsCostResource"), m_type == PLResourceType::Cost ? 1 : 0);
    writer.element(QLatin1String("IsBudget"), m_budget ? 1 : 0);
    // The attributes arrive as finished text, so they are given the writer's present indentation
    // to line up with the other children.
    writer.appendChildren(QLatin1String("ExtendedAttribute"), mspdiExtendedAttributes(*this, writer.indentation()));
    // Without periods the whole list element is missing, and the reader then leaves the resource's
    // own availability alone.
    if (!m_availability.isEmpty()) {
        writer.open(QLatin1String("AvailabilityPeriods"));
        for (const auto& period : m_availability) {
            writer.open(QLatin1String("AvailabilityPeriod"), PLMSPDIElement::AvailabilityPeriod);
            writer.date(QLatin1String("AvailableFrom"), period->from());
            writer.date(QLatin1String("AvailableTo"), period->to());
            writer.element(QLatin1String("AvailableUnits"), mspdiDecimalText(period->units()));
            writer.close(QLatin1String("AvailabilityPeriod"));
        }
        writer.close(QLatin1String("AvailabilityPeriods"));
    }
    // Every baseline that holds work or cost, whatever the number of assignments.
    for (const auto& baseline : madeBaselines()) {
        // A baseline never made holds neither.
        if (!baseline || (baseline->baselineWork() <= 0 && baseline->cost() <= 0))
            continue;
        // The baseline's own number goes with it. Only the parts above zero follow, so a baseline
        // with 480 minutes of work and no cost has a Work child and no Cost child.
        writer.open(QLatin1String("Baseline"), PLMSPDIElement::ResourceBaseline);
        writer.element(QLatin1String("Number"), QString::number(baseline->ID()));
        if (baseline->baselineWork() > 0)
            writer.element(QLatin1String("Work"), xmlWork(baseline->baselineWork()));
        if (baseline->cost() > 0)
            writer.element(QLatin1String("Cost"), mspdiHundredths(baseline->cost()));
        writer.close(QLatin1String("Baseline"));
    }
    writer.appendChildren(QLatin1String("OutlineCode"), mspdiOutlineCodes(*this, writer.indentation()));
    // One flag spans all the tables, because their rows share a single Rates element. It is opened
    // at the first row that is written, so a resource with nothing but its own plain rate gets no
    // Rates element.
    bool ratesOpen = false;
    for (size_t tableIndex = 0; tableIndex < m_costRateTables.size(); ++tableIndex) {
        const PLCostRateTable& table = m_costRateTables[tableIndex];
        for (const auto& row : table) {
            if (!isRateRowWritten(table, tableIndex, *row))
                continue;
            if (!ratesOpen) {
                writer.open(QLatin1String("Rates"));
                ratesOpen = true;
            }
            writer.open(QLatin1String("Rate"), PLMSPDIElement::Rate);
            writer.date(QLatin1String("RatesFrom"), row->startDate());
            writer.date(QLatin1String("RatesTo"), row->endDate());
            // Table A is 0, B is 1 and so on; the reader uses the same number as the index into
            // the tables.
            writer.element(QLatin1String("RateTable"), QString::number(tableIndex));
            writer.element(QLatin1String("StandardRate"),
                mspdiDecimalText(fileRate(row->standardRate(), row->standardRateFormat())));
            writer.element(QLatin1String("StandardRateFormat"), storedValue(row->standardRateFormat()));
            writer.element(QLatin1String("OvertimeRate"),
                mspdiDecimalText(fileRate(row->overtimeRate(), row->overtimeRateFormat())));
            writer.element(QLatin1String("OvertimeRateFormat"), storedValue(row->overtimeRateFormat()));
            writer.element(QLatin1String("CostPerUse"), hundredthsFromValue(row->costPerUse()));
            writer.close(QLatin1String("Rate"));
        }
    }
    // Closed only if a row opened it, or the tags would no longer pair up.
    if (ratesOpen)
        writer.close(QLatin1String("Rates"));
    writer.close(QLatin1String("Resource"));
    return writer.text();
}

// Reading

struct PLResource::XMLHandler : PLMSPDIEntryReader
{
    using PLMSPDIEntryReader::PLMSPDIEntryReader;

    // Must be set before parsing starts, since the handler methods use it without a test.
    // xmlElementHandler does so.
    std::shared_ptr<PLResource> resource;
    // Set only between the start and end tags of an AvailabilityPeriod. While it is set,
    // didEndElement gives the child elements to the period instead of the resource.
    std::shared_ptr<PLResourceAvailabilityItem> availability;
    // Plays the same part for a Rate row. It is needed because StandardRate, OvertimeRate and
    // CostPerUse are names both of the row's children and of the resource's.
    std::shared_ptr<PLResourceCostRateTableItem> rate;
    // The table the present row belongs to. It returns to 0 for each row, so a row that names no
    // table goes to table A.
    int64_t rateTable = 0;

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        // Throws away text gathered before this tag, such as the line breaks between elements, so
        // that it does not become part of the next value.
        dropText();
        PLResource& r = *resource;
        if (isXMLElement(name, QLatin1String("Baseline"))) {
            pushBaseline(reader, std::make_shared<PLResourceBaseline>(&r));
        } else if (isXMLElement(name, QLatin1String("AvailabilityPeriods"))) {
            // The periods of the file replace those the resource started with instead of adding to
            // them.
            r.m_availability.clear();
        } else if (isXMLElement(name, QLatin1String("AvailabilityPeriod"))) {
            availability = std::make_shared<PLResourceAvailabilityItem>();
        } else if (isXMLElement(name, QLatin1String("Rates"))) {
            // Clears all tables, also those the file has no rows for; didEndOwnElement gives each
            // empty one a row again.
            for (auto& table : r.m_costRateTables)
                table.clear();
        } else if (isXMLElement(name, QLatin1String("Rate"))) {
            rate = PLResourceCostRateTableItem::costRateTableItem();
            rateTable = 0;
        } else if (isXMLElement(name, QLatin1String("TimephasedData"))) {
            pushTimephasedData(reader, 7, 14);
        } else if (isXMLElement(name, QLatin1String("ExtendedAttribute"))) {
            // The argument names the child that carries the value, which differs between the two
            // kinds of attribute.
            beginAttribute(QLatin1String("Value"));
        } else if (isXMLElement(name, QLatin1String("OutlineCode"))) {
            beginAttribute(QLatin1String("ValueID"));
        }
    }

    // The order of the tests matters. End tags of nested elements come first, then children are
    // shared out by what is still open: an attribute, a period, a rate row, and last the resource
    // itself.
    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        PLResource& r = *resource;
        // Read before the dropText at the end of the method discards it.
        const QString value = this->value();
        if (isXMLElement(name, QLatin1String("Baseline"))) {
            takeReadBaseline(r);
        } else if (isXMLElement(name, QLatin1String("ExtendedAttribute"))) {
            endAttribute(r, &PLMSPDIReadContext::resourceColumnsByFieldId);
        } else if (isXMLElement(name, QLatin1String("OutlineCode"))) {
            endOutlineCode(r, &PLMSPDIReadContext::resourceColumnsByFieldId);
        } else if (inAttribute()) {
            // Must come before the other children, or the parts of an attribute would be taken for
            // fields of the resource.
            readAttributeLeaf(name);
        } else if (isXMLElement(name, QLatin1String("AvailabilityPeriod"))) {
            if (availability)
                r.m_availability.append(availability);
            // From here on children belong to the resource again.
            availability.reset();
        } else if (availability) {
            if (isXMLElement(name, QLatin1String("AvailableFrom")))
                availability->setFrom(mspdiDate(value));
            else if (isXMLElement(name, QLatin1String("AvailableTo")))
                availability->setTo(mspdiDate(value));
            else if (isXMLElement(name, QLatin1String("AvailableUnits")))
                availability->setUnits(mspdiDecimal(value));
        } else if (isXMLElement(name, QLatin1String("Rate"))) {
            // Tested before the branch for an open row, because the row is still open when its own
            // end tag arrives.
            addRate();
        } else if (rate) {
            readRateField(name, value);
        } else if (!isXMLElement(name, QLatin1String("TimephasedData"))) {
            // The end tags of AvailabilityPeriods and Rates land here as well and match no field.
            readField(name, value);
        }
        dropText();
    }

    // Converts the row at its end tag, not while its children are read, because the format may
    // follow the rate in the file. A row with 30 and a time format is stored as 0.5 per minute;
    // without a time unit it stays 30.
    void addRate()
    {
        if (!rate)
            return;
        rate->setStandardRate(modelRate(rate->standardRate(), rate->standardRateFormat()));
        rate->setOvertimeRate(modelRate(rate->overtimeRate(), rate->overtimeRateFormat()));
        // The model has tables A to E only; a row of another table is dropped.
        if (PLCostRateTable* table = resource->costRateTableAtIndex(rateTable))
            table->append(rate);
        // The table now shares the row. Letting go of it here sends the following children back to
        // the resource.
        rate.reset();
    }

    // Stores rates as the file gives them, for addRate to convert. An empty RatesTo means the row
    // has no end, so it gets the distant future. An unknown format number counts as a rate without
    // time unit, and a cost of 250 hundredths becomes 2.5.
    void readRateField(const QString& name, const QString& value)
    {
        if (isXMLElement(name, QLatin1String("RatesFrom")))
            rate->setStartDate(mspdiDate(value));
        else if (isXMLElement(name, QLatin1String("RatesTo")))
            rate->setEndDate(value.isEmpty() ? PLDistantFutureDateTime : mspdiDate(value));
        else if (isXMLElement(name, QLatin1String("RateTable")))
            rateTable = mspdiInteger(value);
        else if (isXMLElement(name, QLatin1String("StandardRate")))
            rate->setStandardRate(mspdiDecimal(value));
        else if (isXMLElement(name, QLatin1String("OvertimeRate")))
            rate->setOvertimeRate(mspdiDecimal(value));
        else if (isXMLElement(name, QLatin1String("StandardRateFormat")))
            rate->setStandardRateFormat(enumFromStored(mspdiInteger(value), PLRateFormat::WithoutTimeUnit));
        else if (isXMLElement(name, QLatin1String("OvertimeRateFormat")))
            rate->setOvertimeRateFormat(enumFromStored(mspdiInteger(value), PLRateFormat::WithoutTimeUnit));
        else if (isXMLElement(name, QLatin1String("CostPerUse")))
            rate->setCostPerUse(mspdiDecimal(value) / 100.0);
    }

    void readField(const QString& name, const QString& value);
    void didEndOwnElement(PLXMLDocumentReader&, const QString&) override;
};

// Fills one member per child element and ignores names it does not know. Rates stay in the file's
// unit until didEndOwnElement, since their format may not have been read yet.
void PLResource::XMLHandler::readField(const QString& name, const QString& value)
{
    PLResource& r = *resource;
    const auto is = [&name](const auto& element) { return isXMLElement(name, element); };
    if (is("UID")) {
        // File number 1 becomes uid 0. Zero, and negative numbers raised to zero, become -1.
        r.setUid(std::max<int64_t>(mspdiInteger(value), 0) - 1);
    } else if (is("ID")) {
        r.setID(mspdiInteger(value));
    } else if (is("Name")) {
        // Kept as read for now; didEndOwnElement replaces an empty or taken name.
        r.m_name = longText();
    } else if (is("Type")) {
        // A number that is no known type leaves the type the resource already has.
        if (const auto type = enumFromStored<PLResourceType>(mspdiInteger(value)))
            r.m_type = *type;
    } else if (is("IsNull")) {
        // A row marked as null gets uid -1, whatever the UID element before it said.
        if (value == QLatin1String("1"))
            r.setUid(-1);
    } else if (is("Initials")) {
        r.m_initials = untrimmedText();
    } else if (is("MaterialLabel")) {
        r.m_materialLabel = untrimmedText();
    } else if (is("Code")) {
        r.m_code = untrimmedText();
    } else if (is("Group")) {
        r.m_group = untrimmedText();
    } else if (is("EmailAddress")) {
        r.m_emailAddress = untrimmedText();
    } else if (is("MaxUnits")) {
        // Negative units are raised to 0.
        r.m_maxUnits = std::max(mspdiDecimal(value), 0.0);
    } else if (is("PeakUnits")) {
        r.m_peakUnits = std::max(mspdiDecimal(value), 0.0);
    } else if (is("AccrueAt")) {
        // The present value is passed along as the fallback for a number that stands for no
        // accrual.
        r.m_accrueAt = accrualFromMSPDI(mspdiInteger(value), r.m_accrueAt);
    } else if (is("StandardRate")) {
        r.m_standardRate = mspdiDecimal(value);
    } else if (is("OvertimeRate")) {
        r.m_overtimeRate = mspdiDecimal(value);
    } else if (is("StandardRateFormat")) {
        r.m_standardRateFormat = enumFromStored(mspdiInteger(value), PLRateFormat::WithoutTimeUnit);
    } else if (is("OvertimeRateFormat")) {
        r.m_overtimeRateFormat = enumFromStored(mspdiInteger(value), PLRateFormat::WithoutTimeUnit);
    } else if (is("CostPerUse")) {
        r.m_costPerUse = mspdiDecimal(value) / 100.0;
    } else if (is("CalendarUID")) {
        // Raised to 0 before the cast, because a negative number would wrap round to a huge
        // unsigned one.
        r.m_calendarUID = uint64_t(std::max<int64_t>(mspdiInteger(value), 0));
        if (m_context) {
            // A number that no calendar was read under gives a null pointer, and the resource
            // keeps the calendar it has.
            if (auto calendar = m_context->resourceCalendars.value(mspdiInteger(value))) {
                // Two resources naming one calendar each get their own, so that editing one leaves the other.
                r.m_calendar = calendar->resource() && calendar->resource() != &r ? calendar->copy() : calendar;
                r.adoptCalendar();
            }
        }
    } else if (is("Notes")) {
        r.setNotes(longText());
    } else if (is("IsGeneric")) {
        r.m_generic = value == QLatin1String("1");
    } else if (is("IsBudget")) {
        r.m_budget = value == QLatin1String("1");
    } else if (is("IsCostResource")) {
        // Only "1" changes the type; "0" must leave alone what Type has set. It comes after Type
        // in the files written here, so it overrides the 0 that stands there for a cost resource.
        if (value == QLatin1String("1"))
            r.m_type = PLResourceType::Cost;
    }
}

// Finishes the resource once all its children are read, in an order that matters: the name is
// settled, the rates are converted, and only then are the rate tables completed from them.
void PLResource::XMLHandler::didEndOwnElement(PLXMLDocumentReader&, const QString&)
{
    PLResource& r = *resource;
    QString name = r.m_name;
    if (name.isEmpty())
        name = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Imported Resource"));
    // The project makes the name unique and free of round brackets: a second "Anna" becomes "Anna
    // 1", and "Anna (B)" becomes "Anna [B]". A resource without a project keeps its name as read.
    if (PLProject* project = r.project())
        name = project->validResourceNameWithName(name);
    r.m_name = name;
    r.m_isNull = false;
    // Done exactly once, here, when both rate and format are known. A second pass would divide a
    // time rate by 60 again.
    r.m_standardRate = modelRate(r.m_standardRate, r.m_standardRateFormat);
    r.m_overtimeRate = modelRate(r.m_overtimeRate, r.m_overtimeRateFormat);
    takeBaselineRecords(r);
    // The empty tables get their row first: table A then takes the resource's own rates, which a document
    // that leaves out a table A of one row carries only in the resource.
    for (auto& table : r.m_costRateTables) {
        if (table.isEmpty())
            table.append(PLResourceCostRateTableItem::costRateTableItem());
    }
    // Needs the rates already per minute and at least one row in table A, so it must follow both
    // steps above.
    r.updateCostRateTable();
    r.costRateTableDidChange(false);
}

// The handler shares ownership of the resource, so the resource lives at least as long as the
// parse. The context may be null; then a calendar number is kept without being looked up.
std::unique_ptr<PLXMLElementHandler> PLResource::xmlElementHandler(
    std::shared_ptr<PLResource> resource, PLMSPDIReadContext* context)
{
    auto handler = std::make_unique<XMLHandler>(context);
    handler->resource = std::move(resource);
    return handler;
}
