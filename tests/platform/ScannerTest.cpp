/*
 * Drives a text scanner that reads numbers, fixed strings and runs of characters from a current
 * location. A successful scan first passes over skippable characters, then moves the location
 * behind what it read; a failed one leaves both the location and the output untouched, so callers
 * can try one form after another. Separators depend on the locale given to the scanner, never on
 * the process's C locale. The tables therefore check the end location as well as the value.
 */
#include "platform/PLScanner.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <optional>

namespace {

// An empty locale means plain scanning with "." as the decimal separator. The end location counts
// from the start of the text and includes skipped blanks.
struct DoubleCase
{
    const char* text;
    std::optional<QLocale> locale;
    double expected;
    qsizetype endLocation;
};

const QLocale german(QLocale::German, QLocale::Germany);
const QLocale american(QLocale::English, QLocale::UnitedStates);

} // namespace

TEST(Scanner, DoubleReadsTheLongestNumberPrefix)
{
    // The end location shows what was taken: "  -1.5e3xyz" has two blanks and six number
    // characters, so it ends at 8, in front of "xyz".
    const DoubleCase cases[] = {
        { "3.25", std::nullopt, 3.25, 4 },
        { "  -1.5e3xyz", std::nullopt, -1500.0, 8 },
        { "+.5", std::nullopt, 0.5, 3 },
        { "2E-2", std::nullopt, 0.02, 4 },
        { "12abc", std::nullopt, 12.0, 2 },
        { "3e", std::nullopt, 3.0, 1 }, // an exponent without digits is not part of the number
        { "3e+", std::nullopt, 3.0, 1 },
        { "5.", std::nullopt, 5.0, 2 },
        { "7 8", std::nullopt, 7.0, 1 },
        // Without a locale "." is the decimal separator and there is no grouping.
        { "1.234,5", std::nullopt, 1.234, 5 },
        { "1,5", std::nullopt, 1.0, 1 },
        // With a locale its separators count, "." is then a group separator in German.
        { "1.234,5", german, 1234.5, 7 },
        { "1.234.567,25 EUR", german, 1234567.25, 12 },
        { "-0,75", german, -0.75, 5 },
        { "1.", german, 1.0, 1 }, // a group separator needs a digit after it
        { "1,234.5", american, 1234.5, 7 },
        { ",5", german, 0.5, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PLScanner scanner(QString::fromUtf8(c.text));
        scanner.setLocale(c.locale);
        double value = 0;
        ASSERT_TRUE(scanner.scanDouble(&value));
        EXPECT_DOUBLE_EQ(value, c.expected);
        EXPECT_EQ(scanner.scanLocation(), c.endLocation);
    }
}

TEST(Scanner, FailedScansLeaveTheLocationUnchanged)
{
    for (const char* text : { "", "   ", "abc", "  -", "+x", ".", " e5", "-.e1" }) {
        SCOPED_TRACE(text);
        PLScanner scanner(QString::fromUtf8(text));
        // The outputs start at 42, so that a failed scan which stored a zero or a partial result
        // would be noticed.
        double d = 42;
        int i = 42;
        int64_t ll = 42;
        EXPECT_FALSE(scanner.scanDouble(&d));
        EXPECT_FALSE(scanner.scanInt(&i));
        EXPECT_FALSE(scanner.scanLongLong(&ll));
        // All four scans share one scanner, so the location check after them covers each kind of
        // failure.
        EXPECT_FALSE(scanner.scanString(QStringLiteral("zz"), nullptr));
        EXPECT_EQ(scanner.scanLocation(), 0) << "leading blanks must not be consumed by a failed scan";
        EXPECT_EQ(d, 42);
        EXPECT_EQ(i, 42);
        EXPECT_EQ(ll, 42);
    }
}

TEST(Scanner, IntegersClampOnOverflowAndConsumeAllDigits)
{
    struct IntCase
    {
        const char* text;
        int expected;
        qsizetype endLocation;
    };
    // Overflow is a success with the nearest limit, not a failure: 2147483648 is one above INT_MAX
    // and gives INT_MAX. Digits beyond the limit are still consumed, so the last row ends at 24,
    // in front of the "x".
    const IntCase cases[] = {
        { "42", 42, 2 },
        { " -17 rest", -17, 4 },
        { "+3", 3, 2 },
        { "12.7", 12, 2 },
        { "2147483647", INT_MAX, 10 },
        { "-2147483648", INT_MIN, 11 },
        { "2147483648", INT_MAX, 10 },
        { "-99999999999999999999999x", INT_MIN, 24 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PLScanner scanner(QString::fromUtf8(c.text));
        int value = 0;
        ASSERT_TRUE(scanner.scanInt(&value));
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(scanner.scanLocation(), c.endLocation);
    }

    int64_t big = 0;
    PLScanner maxScanner(QStringLiteral("9223372036854775807"));
    ASSERT_TRUE(maxScanner.scanLongLong(&big));
    EXPECT_EQ(big, INT64_MAX);
    // The smallest value has a magnitude one greater than the largest, so it can't be built up as
    // a positive 64-bit number and then negated.
    PLScanner minScanner(QStringLiteral("-9223372036854775808"));
    ASSERT_TRUE(minScanner.scanInteger(&big));
    EXPECT_EQ(big, INT64_MIN);
    // This is the maximum with one more digit; reaching the end shows that the digit was consumed
    // although the value had already overflowed.
    PLScanner overScanner(QStringLiteral("92233720368547758070"));
    ASSERT_TRUE(overScanner.scanLongLong(&big));
    EXPECT_EQ(big, INT64_MAX);
    EXPECT_TRUE(overScanner.isAtEnd());
}

TEST(Scanner, IntegersUseTheLocaleGroupSeparatorOnly)
{
    PLScanner plain(QStringLiteral("1.234"));
    int value = 0;
    ASSERT_TRUE(plain.scanInt(&value));
    // Without a locale the "." ends the integer, leaving 1; the German scanner below takes it as
    // grouping and reads 1234.
    EXPECT_EQ(value, 1);

    PLScanner localized(QStringLiteral("1.234"));
    localized.setLocale(german);
    ASSERT_TRUE(localized.scanInt(&value));
    EXPECT_EQ(value, 1234);
}

TEST(Scanner, HexIntegers)
{
    struct HexCase
    {
        const char* text;
        unsigned expected;
        qsizetype endLocation;
    };
    // The prefix is optional and its case doesn't matter. Nine hex digits need more than 32 bits,
    // so the last row clamps to UINT_MAX. In "0xg" only the leading zero counts, and the location
    // stays in front of the "x".
    const HexCase cases[] = {
        { "0x1F", 0x1F, 4 },
        { "ff zz", 0xFF, 2 },
        { "0XaB", 0xAB, 4 },
        { "0xg", 0, 1 }, // the prefix needs a digit after it
        { "123456789", UINT_MAX, 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PLScanner scanner(QString::fromUtf8(c.text));
        // Starts at 1 so that the zero expected for "0xg" proves that a value was written.
        unsigned value = 1;
        ASSERT_TRUE(scanner.scanHexInt(&value));
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(scanner.scanLocation(), c.endLocation);
    }
}

TEST(Scanner, DoubleOverflowAndFloatRange)
{
    PLScanner huge(QStringLiteral("-1e999"));
    double d = 0;
    // A number out of range still scans successfully: too large gives a signed infinity, too small
    // gives zero.
    ASSERT_TRUE(huge.scanDouble(&d));
    EXPECT_TRUE(std::isinf(d) && d < 0);

    PLScanner tiny(QStringLiteral("1e-999"));
    ASSERT_TRUE(tiny.scanDouble(&d));
    EXPECT_EQ(d, 0.0);

    PLScanner big(QStringLiteral("1e300"));
    float f = 0;
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38, so the narrowing
    // must give infinity.
    ASSERT_TRUE(big.scanFloat(&f));
    EXPECT_TRUE(std::isinf(f) && f > 0);
}

TEST(Scanner, DoubleIgnoresTheProcessNumericLocale)
{
    // strtod would read "1,5" in a German C locale; the scanner must not depend on it.
    const char* old = setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so skipping here needs no restoring.
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE locale is not installed";
    PLScanner scanner(QStringLiteral("2.5"));
    double d = 0;
    // Deliberately not an ASSERT, which would return before the locale is restored and leave it
    // changed for later tests.
    EXPECT_TRUE(scanner.scanDouble(&d));
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(d, 2.5);
}

TEST(Scanner, StringMatchingIgnoresCaseByDefault)
{
    PLScanner scanner(QStringLiteral("  fs+2d"));
    QString matched;
    EXPECT_FALSE(scanner.scanString(QStringLiteral("SF"), &matched));
    ASSERT_TRUE(scanner.scanString(QStringLiteral("FS"), &matched));
    EXPECT_EQ(matched, QStringLiteral("fs")) << "answers the text as it stands in the string";
    // Two skipped blanks plus the two matched characters. The failed try for "SF" had moved
    // nothing, so "FS" was tried from the start.
    EXPECT_EQ(scanner.scanLocation(), 4);

    PLScanner sensitive(QStringLiteral("fs"));
    sensitive.setCaseSensitive(true);
    EXPECT_FALSE(sensitive.scanString(QStringLiteral("FS"), nullptr));
    EXPECT_TRUE(sensitive.scanString(QStringLiteral("fs"), nullptr));
    EXPECT_TRUE(sensitive.isAtEnd());
}

TEST(Scanner, LinkTextReadsPieceByPiece)
{
    PLScanner scanner = PLScanner::localizedScannerWithString(QStringLiteral("12ss +2.5d"));
    int64_t id = 0;
    ASSERT_TRUE(scanner.scanInteger(&id));
    EXPECT_EQ(id, 12);
    // The mismatch leaves the location behind "12", which lets the next line try another link type
    // at the same place.
    EXPECT_FALSE(scanner.scanString(QStringLiteral("FS"), nullptr));
    EXPECT_TRUE(scanner.scanString(QStringLiteral("SS"), nullptr));
    double lag = 0;
    ASSERT_TRUE(scanner.scanDouble(&lag));
    EXPECT_DOUBLE_EQ(lag, 2.5);
    EXPECT_EQ(scanner.string().mid(scanner.scanLocation()), QStringLiteral("d"));
    EXPECT_FALSE(scanner.isAtEnd());
}

TEST(Scanner, ScanUpToStringAndCharacters)
{
    PLScanner scanner(QStringLiteral("  Name = Value ;rest"));
    QString text;
    // The scan stops in front of the "=" without consuming it. That is why the same call then
    // finds nothing, and why the "=" has to be read by a scan of its own.
    ASSERT_TRUE(scanner.scanUpToString(QStringLiteral("="), &text));
    EXPECT_EQ(text, QStringLiteral("Name ")) << "leading blanks are skipped, inner ones kept";
    EXPECT_FALSE(scanner.scanUpToString(QStringLiteral("="), &text)) << "nothing before the stop string";
    ASSERT_TRUE(scanner.scanString(QStringLiteral("="), nullptr));
    ASSERT_TRUE(scanner.scanUpToCharactersFromSet(PLCharacterSet::characterSetWithCharactersInString(";,"), &text));
    EXPECT_EQ(text, QStringLiteral("Value "));
    ASSERT_TRUE(scanner.scanString(QStringLiteral(";"), nullptr));
    ASSERT_TRUE(scanner.scanUpToString(QStringLiteral("missing"), &text));
    EXPECT_EQ(text, QStringLiteral("rest")) << "a missing stop string scans to the end";
    EXPECT_TRUE(scanner.isAtEnd());
    // At the end there is nothing left to take, so even a scan to a missing stop string fails.
    EXPECT_FALSE(scanner.scanUpToString(QStringLiteral("x"), &text));

    PLScanner caseless(QStringLiteral("abcENDdef"));
    // The search for the stop string ignores case by default too, so "end" stops at "END".
    ASSERT_TRUE(caseless.scanUpToString(QStringLiteral("end"), &text));
    EXPECT_EQ(text, QStringLiteral("abc"));
}

TEST(Scanner, CharacterSetsAndSkipping)
{
    PLScanner scanner(QStringLiteral(" \t 123abc 45"));
    QString text;
    EXPECT_FALSE(scanner.scanCharactersFromSet(PLCharacterSet::whitespaceCharacterSet(), &text))
        << "skipped characters are passed over before the set is tried";
    ASSERT_TRUE(scanner.scanCharactersFromSet(PLCharacterSet::decimalDigitCharacterSet(), &text));
    EXPECT_EQ(text, QStringLiteral("123"));
    ASSERT_TRUE(scanner.scanCharactersFromSet(PLCharacterSet::letterCharacterSet(), &text));
    EXPECT_EQ(text, QStringLiteral("abc"));

    // From here blanks count as ordinary text. The location is at " 45", so the integer can be
    // read only after the blank has been scanned explicitly.
    scanner.setCharactersToBeSkipped(PLCharacterSet());
    int value = 0;
    EXPECT_FALSE(scanner.scanInt(&value)) << "nothing is skipped with an empty set";
    ASSERT_TRUE(scanner.scanCharactersFromSet(PLCharacterSet::whitespaceCharacterSet(), &text));
    EXPECT_EQ(text, QStringLiteral(" "));
    EXPECT_TRUE(scanner.scanInt(&value));
    EXPECT_EQ(value, 45);

    // Characters outside the basic plane are taken whole, never split into surrogate halves.
    PLScanner wide(QString::fromUtf8("\xF0\x9D\x90\x80x1"));
    ASSERT_TRUE(wide.scanCharactersFromSet(PLCharacterSet::letterCharacterSet(), &text));
    // Lengths are in UTF-16 units: the first letter takes a surrogate pair and "x" one more, which
    // makes 3.
    EXPECT_EQ(text.size(), 3);
    wide.setScanLocation(0);
    ASSERT_TRUE(wide.scanUpToCharactersFromSet(PLCharacterSet::decimalDigitCharacterSet(), &text));
    EXPECT_EQ(wide.scanLocation(), 3);

    const PLCharacterSet notDigits = PLCharacterSet::decimalDigitCharacterSet().invertedSet();
    EXPECT_TRUE(notDigits.characterIsMember(u'a'));
    EXPECT_FALSE(notDigits.characterIsMember(u'7'));
    // The no-break space counts as whitespace, while a newline belongs only to the set that names
    // it.
    EXPECT_TRUE(PLCharacterSet::whitespaceAndNewlineCharacterSet().characterIsMember(QChar(0x00A0)));
    EXPECT_FALSE(PLCharacterSet::whitespaceCharacterSet().characterIsMember(u'\n'));
}

TEST(Scanner, LocationIsClampedAndEndIgnoresTrailingBlanks)
{
    PLScanner scanner(QStringLiteral("12  \n"));
    scanner.setScanLocation(99);
    // The text is five characters long, so 99 is pulled back to 5, just behind the last one;
    // negative locations become 0.
    EXPECT_EQ(scanner.scanLocation(), 5);
    scanner.setScanLocation(-3);
    EXPECT_EQ(scanner.scanLocation(), 0);
    EXPECT_FALSE(scanner.isAtEnd());
    // A null output is allowed: the number is passed over without being stored.
    ASSERT_TRUE(scanner.scanInt(nullptr));
    // Only skippable characters remain, which counts as the end although the location is still 2
    // of 5.
    EXPECT_TRUE(scanner.isAtEnd());
    EXPECT_EQ(scanner.scanLocation(), 2) << "isAtEnd does not move the location";
}
