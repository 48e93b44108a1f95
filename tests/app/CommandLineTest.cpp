/*
 * Checks how PLCommandLine::parse turns an argument list into a mode, the values that go with it,
 * or a problem text, without starting the program. A table of cases runs through one parameterized
 * test that compares the mode and looks for a fragment of the problem. Separate tests cover the
 * values kept for conversions and thumbnails, and the completeness of the help text.
 */
#include "shell/PLCommandLine.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. The name also becomes part of the test's name, so names must still differ
// once their punctuation has been replaced by underscores.
struct ParseCase
{
    const char* name;
    QStringList arguments;
    PLCommandLine::Mode mode;
    /// A part of the problem's text (Invalid), else empty.
    const char* problem = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase; without it a failure would print the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase>
{
};

// An empty fragment is a demand too: a valid command line must leave the problem empty, so a mode
// that is right but comes with a complaint fails.
TEST_P(CommandLineParse, ChoosesTheModeOrSaysWhatIsWrong)
{
    const ParseCase& c = GetParam();
    const PLCommandLine line = PLCommandLine::parse(c.arguments);
    // Compared as ints, so a failure prints the two modes as numbers.
    EXPECT_EQ(int(line.mode), int(c.mode));
    if (*c.problem)
        EXPECT_TRUE(line.problem.contains(QString::fromUtf8(c.problem))) << line.problem.toStdString();
    else
        EXPECT_TRUE(line.problem.isEmpty()) << line.problem.toStdString();
}

using Mode = PLCommandLine::Mode;
// These tests create no file of this name; it serves as an argument text.
const QString F = QStringLiteral("a.plp6");

// Several rows fix an order of precedence or a boundary: help beats files and even a conversion
// that names none, "PDF" is taken in capitals, and the value after -platform is not mistaken for a
// file. A size of 0 lies just below the range 1 to 4096. After "--" the text "--x.plp6" counts as
// a file, which is why that row is a conversion and not an unknown option.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineParse,
    ::testing::Values(ParseCase { "no arguments open a window", {}, Mode::Open },
        ParseCase { "files open in windows", { F, QStringLiteral("b.mpp") }, Mode::Open },
        ParseCase { "help", { QStringLiteral("--help") }, Mode::Help },
        ParseCase { "short help wins over files", { F, QStringLiteral("-h") }, Mode::Help },
        ParseCase { "help wins over a conversion",
            { QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--help") }, Mode::Help },
        ParseCase { "version", { QStringLiteral("--version") }, Mode::Version },
        ParseCase { "unknown option", { QStringLiteral("--bogus") }, Mode::Invalid, "unknown option --bogus" },
        ParseCase { "unknown short option", { QStringLiteral("-x"), F }, Mode::Invalid, "unknown option -x" },
        ParseCase { "Qt's options are Qt's", { QStringLiteral("-platform"), QStringLiteral("xcb"), F }, Mode::Open },
        ParseCase { "Qt's option without its value", { QStringLiteral("-style") }, Mode::Invalid, "-style" },
        ParseCase { "conversion", { QStringLiteral("--convert-to"), QStringLiteral("PDF"), F }, Mode::Convert },
        ParseCase { "conversion with =", { QStringLiteral("--convert-to=xml"), F }, Mode::Convert },
        ParseCase { "conversion without files", { QStringLiteral("--convert-to"), QStringLiteral("pdf") },
            Mode::Invalid, "at least one file" },
        ParseCase { "conversion without format", { QStringLiteral("--convert-to") }, Mode::Invalid, "needs a value" },
        ParseCase { "unknown format", { QStringLiteral("--convert-to"), QStringLiteral("doc"), F }, Mode::Invalid,
            "plp6, xml, csv, ics, opml, pdf, png" },
        ParseCase { "the writer MPP lacks", { QStringLiteral("--convert-to"), QStringLiteral("mpp"), F }, Mode::Invalid,
            "\"mpp\"" },
        ParseCase { "outdir alone", { QStringLiteral("--outdir"), QStringLiteral("x"), F }, Mode::Invalid,
            "only used with --convert-to" },
        ParseCase { "a file named like an option after --",
            { QStringLiteral("--convert-to"), QStringLiteral("csv"), QStringLiteral("--"), QStringLiteral("--x.plp6") },
            Mode::Convert },
        ParseCase { "thumbnail", { QStringLiteral("--thumbnail"), F, QStringLiteral("t.png") }, Mode::Thumbnail },
        ParseCase { "thumbnail with one file", { QStringLiteral("--thumbnail"), F }, Mode::Invalid, "the picture" },
        ParseCase { "thumbnail size out of range",
            { QStringLiteral("--thumbnail"), QStringLiteral("--size"), QStringLiteral("0"), F, QStringLiteral("t") },
            Mode::Invalid, "from 1 to 4096" },
        ParseCase { "size without thumbnail", { QStringLiteral("--size"), QStringLiteral("64"), F }, Mode::Invalid,
            "only used with --thumbnail" },
        ParseCase { "thumbnail and conversion",
            { QStringLiteral("--thumbnail"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), F,
                QStringLiteral("t") },
            Mode::Invalid, "cannot be used together" }),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
        // Test names may hold letters, digits and underscores, so "conversion with =" becomes
        // "conversion_with__".
        std::string name = info.param.name;
        // The cast matters because std::isalnum is undefined for negative char values.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Mixes both spellings of an option's value, separate and after "=". The format comes back in
// lower case ("Png" as "png"), while the folder and the view name keep their spaces and capitals.
TEST(CommandLine, KeepsTheValuesOfAConversion)
{
    const PLCommandLine line = PLCommandLine::parse({ QStringLiteral("--convert-to"), QStringLiteral("Png"),
        QStringLiteral("--outdir=out dir"), QStringLiteral("--view"), QStringLiteral("Resource Sheet"),
        QStringLiteral("--password-file"), QStringLiteral("pw.txt"), F, QStringLiteral("b.mpp") });
    ASSERT_EQ(int(line.mode), int(PLCommandLine::Mode::Convert));
    EXPECT_EQ(line.format, QStringLiteral("png"));
    EXPECT_EQ(line.outputFolder, QStringLiteral("out dir"));
    EXPECT_EQ(line.viewName, QStringLiteral("Resource Sheet"));
    EXPECT_EQ(line.passwordFile, QStringLiteral("pw.txt"));
    EXPECT_EQ(line.files, QStringList({ F, QStringLiteral("b.mpp") }));

    // Both names stay in one list in the order given: the file to show first, the picture to write
    // second.
    const PLCommandLine thumbnail = PLCommandLine::parse(
        { QStringLiteral("--thumbnail"), QStringLiteral("--size"), QStringLiteral("128"), F, QStringLiteral("t.png") });
    EXPECT_EQ(thumbnail.thumbnailSize, 128);
    EXPECT_EQ(thumbnail.files, QStringList({ F, QStringLiteral("t.png") }));
}

TEST(CommandLine, HelpNamesEveryFormatAndOption)
{
    const QString help = PLCommandLine::helpText();
    // The formats come from the program's own list, so a new one without a mention in the help
    // fails here. The options below are listed by hand and need a new entry for each new option.
    for (const QString& format : PLCommandLine::conversionFormats())
        EXPECT_TRUE(help.contains(format)) << format.toStdString();
    for (const char* option :
        { "--convert-to", "--outdir", "--view", "--password-file", "--thumbnail", "--size", "--version", "--help" })
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(help.endsWith(u'\n'));
}

} // namespace
