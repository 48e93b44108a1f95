// Delimited text (the text import): byte 0 picks the delimiter, byte 1 the text qualifier, the rest is the
// text. Lines are read until the text is used up, each split into fields, and the fields written back
// as the text export writes them; with a one-character qualifier the written line splits into the same
// fields again. Every field also goes through the value scanners of the field setters, which must agree
// with each other.

#include "FuzzSupport.h"
#include "foundation/PLStringExtensions.h"
#include "foundation/PLValueScanners.h"

#include <QStringList>

namespace {

const QString delimiters[] = { QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral("|"),
    QStringLiteral(" "), QStringLiteral(", ") };
const QString qualifiers[] = { QString(), QStringLiteral(""), QStringLiteral("\""), QStringLiteral("'") };
// extractComponents keeps at most this many fields.
constexpr qsizetype fieldLimit = 201;

void scanFieldValues(const QString& field, const PLTextReadOptions& options)
{
    int64_t integer = 0;
    const bool isInteger = scanIntegerValue(field, &integer);
    int64_t ranged = 0;
    const bool inRange = scanIntegerInRange(field, &ranged, 0, 2);
    PL_FUZZ_CHECK(!inRange || (isInteger && ranged == integer && integer >= 0 && integer <= 2));
    double number = 0;
    const bool isNumber = scanLocalizedDoubleValue(field, &number);
    double rangedNumber = 0;
    const bool numberInRange = scanDoubleInRange(field, &rangedNumber, 0, 1000000);
    PL_FUZZ_CHECK(!numberInRange || (isNumber && rangedNumber >= 0 && rangedNumber <= 1000000));
    bool flag = false;
    if (scanBooleanValue(field, &flag) && isInteger)
        PL_FUZZ_CHECK(integer == (flag ? 1 : 0));
    PLDateTime date = PLNoDate;
    PL_FUZZ_CHECK(options.scanDate(field, &date, 480) == !isNoDate(date));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    FuzzInput input(data, size);
    const QString& delimiter = delimiters[input.takeByte() % std::size(delimiters)];
    const QString& qualifier = qualifiers[input.takeByte() % std::size(qualifiers)];
    const QString text = input.rest();
    static const PLTextReadOptions readOptions;

    qsizetype position = 0;
    for (;;) {
        const qsizetype before = position;
        const QString line = getNextCSVLine(text, position, qualifier);
        if (line.isNull())
            break;
        // Every line read moves on, or the import would never end.
        PL_FUZZ_CHECK(position > before && position <= text.size());
        const QStringList fields = extractComponents(line, delimiter, qualifier);
        PL_FUZZ_CHECK(fields.size() <= fieldLimit);
        QStringList written;
        for (const QString& field : fields)
            scanFieldValues(field, readOptions);
        for (const QString& field : fields)
            written.append(stringByQuotingAndEscaping(field, delimiter, qualifier));
        const QString writtenLine = written.join(delimiter);
        if (qualifier.size() == 1 && fields.size() < fieldLimit) {
            PL_FUZZ_CHECK(extractComponents(writtenLine, delimiter, qualifier) == fields);
            // The record reader keeps the qualifiers: a written record reads back as itself.
            const bool plainDelimiter = !delimiter.contains(qualifier) && !delimiter.contains(u'\n')
                && !delimiter.contains(u'\r') && !delimiter.isEmpty();
            if (plainDelimiter) {
                qsizetype again = 0;
                PL_FUZZ_CHECK(getNextCSVLine(writtenLine + u'\n', again, qualifier) == writtenLine);
            }
        }
    }
    return 0;
}
