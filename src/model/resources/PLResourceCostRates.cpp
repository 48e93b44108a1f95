/*
 * Manages a resource's cost-rate tables and availability, and converts its rates and work between
 * stored numbers and displayed text. Rates are held per minute of work, so both the numeric and
 * the text conversions multiply or divide by the minutes in a rate unit, which the project
 * supplies; without a project they yield zero or a null string. Replacing the tables swaps the
 * rows first and only then tells the project and the observers, so that both see the finished
 * state.
 */
#include "model/entries/PLModelNotifications.h"
#include "model/entries/PLRateAndWorkUnits.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "platform/PLScanner.h"

#include <QLocale>

#include <cmath>

// Cost-rate tables and availability of a resource, and its rates and work as numbers and text. Table A is
// tied to the resource's own rate fields through its row in effect at the project's current date.

// Tables

PLCostRateTable* PLResource::costRateTableAtIndex(int64_t index)
{
    // The range check must come before the cast, since a negative index would turn into a huge
    // unsigned one.
    if (index < 0 || index >= NumberOfCostRateTables)
        return nullptr;
    return &m_costRateTables[size_t(index)];
}

const PLCostRateTable* PLResource::costRateTableAtIndex(int64_t index) const
{
    if (index < 0 || index >= NumberOfCostRateTables)
        return nullptr;
    return &m_costRateTables[size_t(index)];
}

void PLResource::addCostRateItems(const PLCostRateTable& rows, int64_t toTableAtIndex)
{
    PLCostRateTable* table = costRateTableAtIndex(toTableAtIndex);
    if (!table)
        return;
    // An empty list leaves the present rows in place; any other list replaces them. The rows are
    // shared with the caller, not copied.
    if (!rows.isEmpty())
        table->clear();
    for (const auto& row : rows) {
        if (row)
            table->append(row);
    }
    if (toTableAtIndex == 0)
        costRateTableDidChange(false);
}

void PLResource::setCostRateTables(const QList<PLCostRateTable>& tables, bool registerUndo, bool notify)
{
    if (registerUndo) {
        QList<PLCostRateTable> previous;
        // Deep copies are needed because updateCostRateTable edits live rows in place; keeping
        // only the pointers would let later edits change the undo state.
        for (const PLCostRateTable& table : m_costRateTables)
            previous.append(copiedCostRateTable(table));
        // The replay registers its own inverse, so that the change can be redone.
        registerUndoStep(
            [previous](PLEntry& entry) { static_cast<PLResource&>(entry).setCostRateTables(previous, true, true); },
            QStringLiteral("PLUndoActionResourceCostRateTablesChange"));
    }
    for (qsizetype index = 0; index < NumberOfCostRateTables; ++index) {
        PLCostRateTable& table = m_costRateTables[size_t(index)];
        table.clear();
        if (index < tables.size()) {
            for (const auto& row : tables[index]) {
                if (row)
                    table.append(row);
            }
        } else {
            // A table missing from the list gets one default row, whose end date lies in the
            // distant future, so lookups by date still find a row. A table that is given but empty
            // stays empty.
            table.append(PLResourceCostRateTableItem::costRateTableItem());
        }
    }
    costRateTableDidChange(true);
    if (PLProject* owner = project())
        owner->resourceDidChange(this, true);
    if (notify)
        postEntryNotification(PLResourceDidChange);
}

std::shared_ptr<PLResourceCostRateTableItem> PLResource::effectiveCostRateTableItem() const
{
    // The result is the live row inside the table, not a copy, so writing to it changes the table.
    const PLProject* owner = project();
    return owner ? costRateTableItemForDate(m_costRateTables[0], owner->currentDate()) : nullptr;
}

void PLResource::updateCostRateTable()
{
    // Pushes the resource's own rate fields into the row in effect now. Rows for other periods and
    // the row's dates keep their values, and nothing happens when no row is in effect.
    const auto row = effectiveCostRateTableItem();
    if (!row)
        return;
    row->setStandardRate(m_standardRate);
    row->setStandardRateFormat(m_standardRateFormat);
    row->setOvertimeRate(m_overtimeRate);
    row->setOvertimeRateFormat(m_overtimeRateFormat);
    row->setCostPerUse(m_costPerUse);
}

void PLResource::addAvailabilityItems(const QList<std::shared_ptr<PLResourceAvailabilityItem>>& items)
{
    // Unlike addCostRateItems, this never clears first, so adding the same list twice leaves
    // duplicates.
    for (const auto& item : items) {
        if (item)
            m_availability.append(item);
    }
}

// Rates as numbers

double PLResource::convertRate(double rate, PLRateFormat format, const PLProject* project)
{
    // Turns an amount per unit into one per minute: 33 per hour becomes 33 / 60 = 0.55.
    const std::optional<double> minutes = project ? minutesPerRateUnit(*project, format) : std::nullopt;
    return minutes ? quotientOrUnchanged(rate, *minutes) : 0.0;
}

double PLResource::rateValueWithRate(double rate, PLRateFormat format, const PLProject* project)
{
    // The inverse of convertRate: 0.55 per minute shown per hour is 0.55 * 60 = 33.
    const std::optional<double> minutes = project ? minutesPerRateUnit(*project, format) : std::nullopt;
    return minutes ? rate * *minutes : 0.0;
}

// Rates as text

QString PLResource::rateStringValueWithRate(
    double rate, PLRateFormat format, PLResourceType resourceType, const PLProject* project)
{
    if (!project)
        return QString();
    const PLNumberFormatter& currency = project->sharedCurrencyFormatter();
    // Without a time unit the stored rate is the displayed amount, so it is formatted without
    // scaling or a unit suffix.
    if (resourceType != PLResourceType::Work || format == PLRateFormat::WithoutTimeUnit)
        return currency.stringFromNumber(rate);
    const std::optional<double> minutes = minutesPerRateUnit(*project, format);
    if (!minutes)
        return QString();
    return currency.stringFromNumber(rate * *minutes) + QLatin1Char('/') + shortDurationUnitName(storedValue(format));
}

double PLResource::rateFromStringValue(
    const QString& text, PLRateFormat* format, PLResourceType resourceType, const PLProject* project)
{
    if (!project)
        return 0;
    // Starts from the caller's format, or the project's default if none is passed. The caller's
    // format is written back only through done, so the plain returns leave it untouched.
    PLRateFormat found = format ? *format : rateFormatFromStored(project->standardRateFormat());
    const auto done = [&](double rate) {
        if (format)
            *format = found;
        return rate;
    };
    if (text.isNull()) {
        found = rateFormatFromStored(project->standardRateFormat());
        return done(0);
    }

    // The number starts at the first digit; a minus anywhere before it makes it negative.
    qsizetype firstDigit = 0;
    // Skips a currency sign or other prefix. For "-$45/h" the first digit is at index 2, the
    // number text becomes "45/h", and the minus found in the prefix is put back to give "-45/h".
    while (firstDigit < text.size() && !text[firstDigit].isDigit())
        ++firstDigit;
    QString numberText = firstDigit < text.size() ? text.mid(firstDigit) : text;
    numberText = withoutGroupSeparators(numberText);
    if (firstDigit < text.size() && text.left(firstDigit).contains(QLatin1Char('-')))
        numberText.prepend(QLatin1Char('-'));
    PLScanner scanner = PLScanner::localizedScannerWithString(numberText);
    double number = 0;
    if (!scanner.scanDouble(&number) || !std::isfinite(number))
        return 0;

    if (resourceType != PLResourceType::Work) {
        found = PLRateFormat::WithoutTimeUnit;
        return done(number);
    }
    // A work rate without a unit is in the unit the rate has now: "40" typed over "$30.00/h" is 40 an hour,
    // never 40 a minute.
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    // A unit is looked for only after a slash, and an unrecognised one leaves the current format
    // in force. "45/h" gives 45 / 60 = 0.75 per minute.
    if (const int32_t unit = slash < 0 ? 0 : durationUnitNamedInText(text, slash, true))
        found = rateFormatFromStored(unit);
    const std::optional<double> minutes = minutesPerRateUnit(*project, found);
    return done(minutes ? quotientOrUnchanged(number, *minutes) : 0.0);
}

// Work as text

QString PLResource::workStringValueWithWork(double work, const PLProject* project, const PLResource* resource)
{
    if (work < 0 || !project)
        return QString();
    const PLNumberFormatter& decimal = project->sharedDezimalNumberFormatter();
    if (resource && resource->type() != PLResourceType::Work) {
        // For resources that are not of type Work, 60 units of work stand for a quantity of one,
        // so 120 is shown as 2 followed by the material label.
        QString text = decimal.stringFromNumber(work / 60);
        if (!resource->materialLabel().isEmpty())
            text += QLatin1Char(' ') + resource->materialLabel();
        return text;
    }
    const int32_t format = project->workFormat();
    const std::optional<double> minutes = minutesPerWorkUnit(*project, format);
    if (!minutes)
        return QString(QLatin1String(""));
    // Format 1 prints the work itself with its fraction cut off, so 90.7 appears as 90; other
    // formats divide by the minutes per unit.
    const QString number = format == 1 ? QLocale().toString(qlonglong(std::trunc(work)))
                                       : decimal.stringFromNumber(quotientOrUnchanged(work, *minutes));
    return number + QLatin1Char(' ') + shortDurationUnitName(format);
}

double PLResource::workFromStringValue(const QString& text, const PLProject* project, const PLResource* resource)
{
    if (text.isNull() || !project)
        return 0;
    PLScanner scanner = PLScanner::localizedScannerWithString(withoutGroupSeparators(text));
    double number = 0;
    const bool scanned = scanner.scanDouble(&number) && std::isfinite(number);
    // Mirrors the factor of 60 used for display: "3" becomes 180. Text without a readable number
    // counts as a quantity of one here, whereas for work it counts as 0.
    if (resource && resource->type() != PLResourceType::Work)
        return scanned ? number * 60 : 60;
    if (!scanned)
        number = 0;
    // Work knows no year unit.
    const int32_t unit = durationUnitNamedInText(text, 0, false);
    // A unit named in the text wins over the project's work format, so "2 h" gives 2 * 60 = 120
    // whatever unit the project displays.
    const std::optional<double> minutes = minutesPerWorkUnit(*project, unit ? unit : project->workFormat());
    return minutes ? number * *minutes : 0.0;
}
