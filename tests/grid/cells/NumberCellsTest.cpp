/*
 * Puts values into number, currency and text cells and checks the text they show, reads typed text
 * back into values, and makes cells by class name. Display checks go through setObjectValue and
 * then stringValue. Typed text goes straight to the cell's formatter, which fills in a value or an
 * error. Currency rounding is checked first as a plain function and then through a cell, whose
 * symbol comes from the formatter or from the project of the document handed to setDocument. The
 * tests share no cells or documents, so they can run in any order.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLCurrencyTextGridCell.h"
#include "grid/cells/PLDecimalTextGridCell.h"
#include "grid/cells/PLDurationTextGridCell.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLNumberCellFormatter.h"
#include "grid/cells/PLPercentTextGridCell.h"
#include "grid/cells/PLRateTextGridCell.h"
#include "grid/cells/PLWrappingTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tests run in the English (United States) locale that the shared test main sets.

TEST(NumberCells, ValuesShowInTheirStyle)
{
    PLPercentTextGridCell percent;
    PLDecimalTextGridCell decimal;
    PLNumericTextGridCell whole;
    // The rows point at the cells above and reuse them. The decimal cell still holds 1234.25 when
    // the invalid value arrives, so the empty text expected there also shows that the old text was
    // dropped.
    const struct
    {
        PLTextGridCell* cell;
        QVariant value;
        QString text;
    } cases[] = {
        { &percent, 0.5, QStringLiteral("50%") },
        { &percent, 1, QStringLiteral("100%") },
        { &percent, 0, QStringLiteral("0%") },
        { &decimal, 1.5, QStringLiteral("1.5") },
        { &decimal, 2, QStringLiteral("2") },
        { &decimal, 1234.25, QStringLiteral("1,234.25") },
        { &whole, 7, QStringLiteral("7") },
        // Values no formatter can show are empty, not "0".
        { &decimal, QVariant(), QString() },
        { &percent, QStringLiteral("many"), QString() },
        { &decimal, std::nan(""), QString() },
    };
    for (const auto& c : cases) {
        c.cell->setObjectValue(c.value);
        EXPECT_EQ(c.cell->stringValue(), c.text)
            << c.cell->className().toStdString() << " " << c.value.toString().toStdString();
    }
}

TEST(NumberCells, TypedTextsReadBackLeniently)
{
    PLPercentTextGridCell percent;
    PLDecimalTextGridCell decimal;
    PLNumericTextGridCell whole;
    const struct
    {
        PLTextGridCell* cell;
        // A percent text means the same with or without its sign: "25" is read as 25% and gives
        // 0.25, not 25.
        QString text;
        bool accepted;
        // Compared for accepted texts alone; the 0 in the refused rows is a filler that the loop
        // does not look at.
        double value;
    } cases[] = {
        { &percent, QStringLiteral("50%"), true, 0.5 },
        { &percent, QStringLiteral("25"), true, 0.25 },
        { &decimal, QStringLiteral("1,234.5"), true, 1234.5 },
        { &decimal, QStringLiteral(" 2.25 "), true, 2.25 },
        { &decimal, QStringLiteral("abc"), false, 0 },
        // The whole-number base refuses fractions.
        { &whole, QStringLiteral("3"), true, 3 },
        { &whole, QStringLiteral("3.5"), false, 0 },
    };
    // Value and error are new for each row, so a message left by an earlier refusal cannot satisfy
    // the check of a later one.
    for (const auto& c : cases) {
        QVariant value;
        QString error;
        const bool accepted = c.cell->formatter()->getObjectValue(&value, c.text, &error);
        EXPECT_EQ(accepted, c.accepted) << c.text.toStdString();
        if (c.accepted)
            EXPECT_DOUBLE_EQ(value.toDouble(), c.value) << c.text.toStdString();
        else
            EXPECT_FALSE(error.isEmpty()) << "a refusal says why: " << c.text.toStdString();
    }
}

TEST(NumberCells, CurrencyRoundsHalfToEven)
{
    // A tie goes to the neighbour whose last digit is even: 0.125 lies between 0.12 and 0.13 and
    // gives 0.12, while 0.375 lies between 0.37 and 0.38 and gives 0.38. The sign plays no part.
    // 1.015 is stored slightly below the half, so plain rounding to the nearest would give 1.01;
    // the expected 1.02 needs the tie to be recognised first.
    const struct
    {
        double value;
        double rounded;
    } cases[] = {
        { 0.125, 0.12 },
        { 0.375, 0.38 },
        { 0.135, 0.14 },
        { 2.5, 2.5 },
        { -0.125, -0.12 },
        { -0.375, -0.38 },
        // Decimals stored a hair off the half still count as a tie.
        { 1.005, 1.0 },
        { 1.015, 1.02 },
        { 0.126, 0.13 },
        { 0.124, 0.12 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PLNumberCellFormatter::roundedHalfToEven(c.value, 2), c.rounded) << c.value;

    // No document is set here, so the symbol is put directly into the number formatter that the
    // cell's own formatter wraps.
    PLCurrencyTextGridCell cell;
    cell.numberFormatter()->numberFormatter().setCurrencySymbol(QStringLiteral("€"));
    const struct
    {
        double value;
        QString text;
    } shown[] = {
        { 1234.5, QStringLiteral("€1,234.50") },
        { 0.125, QStringLiteral("€0.12") },
        { 0.375, QStringLiteral("€0.38") },
        { 5, QStringLiteral("€5.00") },
    };
    for (const auto& c : shown) {
        cell.setObjectValue(c.value);
        EXPECT_EQ(cell.stringValue(), c.text) << c.value;
    }
    // How a negative amount is written is left to the locale: the digits must be those of 0.12,
    // and either a minus sign or an opening parenthesis will do.
    cell.setObjectValue(-0.125);
    EXPECT_TRUE(cell.stringValue().contains(QStringLiteral("0.12"))) << cell.stringValue().toStdString();
    EXPECT_TRUE(cell.stringValue().contains(QLatin1Char('-')) || cell.stringValue().contains(QLatin1Char('(')));
}

TEST(NumberCells, CurrencyShowsTheProjectSymbolAndFollowsItsChanges)
{
    PLDocument document;
    PLProject* project = document.project();
    project->setValue(QStringLiteral("€"), PLProjectCurrencySymbolKey, true, false);

    PLCurrencyTextGridCell cell;
    cell.setDocument(&document);
    cell.setObjectValue(12.5);
    EXPECT_EQ(cell.stringValue(), QStringLiteral("€12.50"));

    // The edit's copy shares the symbol, and hears of changes too.
    std::unique_ptr<PLTextGridCell> copy = cell.copy();
    ASSERT_EQ(copy->className(), QStringLiteral("PLCurrencyTextGridCell"));
    EXPECT_EQ(copy->stringValue(), QStringLiteral("€12.50"));

    // A change of the project information shows at once, without the grid handing the document again.
    project->setValue(QStringLiteral("£"), PLProjectCurrencySymbolKey, true, false);
    // The value is not set again between the two checks, so the 12.5 already held has to be shown
    // with the new symbol.
    EXPECT_EQ(cell.stringValue(), QStringLiteral("£12.50"));
    EXPECT_EQ(copy->stringValue(), QStringLiteral("£12.50"));

    // Handing the document again (as before every drawn row) reads the symbol too, posted or not.
    project->setCurrencySymbol(QStringLiteral("CHF"));
    cell.setDocument(&document);
    cell.setObjectValue(3);
    EXPECT_EQ(cell.stringValue(), QStringLiteral("CHF3.00"));

    // Another document: the first one's changes no longer reach the cell.
    PLDocument other;
    // The symbol is in place before the document is handed over, so the cell has to read it in
    // setDocument; no change arrives later to bring it.
    other.project()->setValue(QStringLiteral("¥"), PLProjectCurrencySymbolKey, true, false);
    cell.setDocument(&other);
    project->setValue(QStringLiteral("$"), PLProjectCurrencySymbolKey, true, false);
    // The 3 is still the value set above. "$3.00" here would mean that the cell still follows the
    // first project.
    EXPECT_EQ(cell.stringValue(), QStringLiteral("¥3.00"));
}

TEST(NumberCells, TextCellsPassTextThroughAndOnlyTheWrappingOneWraps)
{
    PLDurationTextGridCell duration;
    PLRateTextGridCell rate;
    PLWrappingTextGridCell wrapping;
    // The list's type is spelled out because the pointers are of different classes, and a bare
    // braced list would have no common type to deduce.
    for (PLTextGridCell* cell : std::initializer_list<PLTextGridCell*> { &duration, &rate, &wrapping }) {
        // With no formatter there is nothing to refuse a text such as "3.5 ed?", which is not a
        // plain number.
        EXPECT_FALSE(cell->formatter()) << cell->className().toStdString() << " hands typed text over unparsed";
        cell->setObjectValue(QStringLiteral("3.5 ed?"));
        EXPECT_EQ(cell->stringValue(), QStringLiteral("3.5 ed?")) << "the entry's text shows as it is";
    }
    EXPECT_FALSE(duration.wraps());
    EXPECT_FALSE(rate.wraps());
    EXPECT_TRUE(wrapping.wraps());
    EXPECT_EQ(wrapping.paragraphStyle()->lineBreakMode, PLLineBreakMode::WordWrap);
}

TEST(NumberCells, EveryCellClassOfTheCataloguesIsMadeByItsName)
{
    const QStringList names { QStringLiteral("PLWrappingTextGridCell"), QStringLiteral("PLPercentTextGridCell"),
        QStringLiteral("PLCurrencyTextGridCell"), QStringLiteral("PLDecimalTextGridCell"),
        QStringLiteral("PLDurationTextGridCell"), QStringLiteral("PLRateTextGridCell"),
        QStringLiteral("PLDisclosureTextGridCell"), QStringLiteral("PLTaskInfoGridCell") };
    for (const QString& name : names) {
        EXPECT_TRUE(PLGridCellFactory::isRegistered(name)) << name.toStdString();
        const auto cell = PLGridCellFactory::cellWithClassName(name);
        // Comparing the name is what proves the registration: an unknown name also yields a cell,
        // a plain PLTextGridCell.
        EXPECT_EQ(cell->className(), name);
        // The copy is made through the base class, so a cell class that did not provide its own
        // copy would come back under another name.
        EXPECT_EQ(cell->copy()->className(), name) << "a copy for editing keeps the class";
    }
}

} // namespace
