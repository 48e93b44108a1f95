// The scanner under the text parsers. Byte 0 sets the options (bit 0 case-sensitive, bit 1 German number
// separators, bit 2 nothing skipped), bytes 1 to 8 are the scans to run in turn, the first line after them
// is the word the string scans look for and the rest is the scanned text. A scan never moves backwards or
// past the end, and a failed scan leaves the location where it was.

#include "FuzzSupport.h"
#include "platform/PLScanner.h"

#include <QLocale>

namespace {

constexpr int scanCount = 8;

bool scan(PLScanner& scanner, uint8_t operation, const QString& word)
{
    switch (operation % 12) {
    case 0: {
        int value = 0;
        return scanner.scanInt(&value);
    }
    case 1: {
        int64_t value = 0;
        return scanner.scanLongLong(&value);
    }
    case 2: {
        unsigned value = 0;
        return scanner.scanHexInt(&value);
    }
    case 3: {
        uint64_t value = 0;
        return scanner.scanHexLongLong(&value);
    }
    case 4: {
        double value = 0;
        return scanner.scanDouble(&value);
    }
    case 5: {
        float value = 0;
        return scanner.scanFloat(&value);
    }
    case 6:
        return scanner.scanString(word, nullptr);
    case 7:
        return scanner.scanUpToString(word, nullptr);
    case 8:
        return scanner.scanCharactersFromSet(PLCharacterSet::characterSetWithCharactersInString(word), nullptr);
    case 9:
        return scanner.scanUpToCharactersFromSet(PLCharacterSet::characterSetWithCharactersInString(word), nullptr);
    case 10:
        return scanner.scanCharactersFromSet(PLCharacterSet::decimalDigitCharacterSet(), nullptr);
    default:
        scanner.isAtEnd();
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    FuzzInput input(data, size);
    const uint8_t options = input.takeByte();
    uint8_t operations[scanCount];
    for (uint8_t& operation : operations)
        operation = input.takeByte();
    const QString word = input.takeLine();

    PLScanner scanner(input.rest());
    scanner.setCaseSensitive(options & 1);
    if (options & 2)
        scanner.setLocale(QLocale(QLocale::German, QLocale::Germany));
    if (options & 4)
        scanner.setCharactersToBeSkipped(PLCharacterSet());
    for (uint8_t operation : operations) {
        const qsizetype before = scanner.scanLocation();
        const bool scanned = scan(scanner, operation, word);
        const qsizetype after = scanner.scanLocation();
        PL_FUZZ_CHECK(after >= before && after <= scanner.string().size());
        if (!scanned)
            PL_FUZZ_CHECK(after == before);
    }
    return 0;
}
