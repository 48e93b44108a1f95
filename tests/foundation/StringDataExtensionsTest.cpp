/*
 * Tests string helpers, the reading and writing of delimited text, the compressed data container,
 * SHA-256 digests, the RTF reader and text measurement. Delimited text is read in two steps: one
 * function cuts the text into logical lines and advances a position, and another splits each line
 * into fields, so the first has to leave the qualifiers in place. Compressed data is a zlib stream
 * followed by the length of the original. Throughout, a null result means failure or end of input,
 * while an empty one is a valid answer, which is why many checks ask for null rather than for
 * emptiness.
 */
#include "foundation/PLDataExtensions.h"
#include "foundation/PLRTFReader.h"
#include "foundation/PLSha256.h"
#include "foundation/PLStringExtensions.h"
#include "foundation/PLTextGeometrics.h"
#include "platform/PLCharacterSet.h"
#include "platform/PLNull.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

TEST(StringExtensions, EmptinessAndWhitespace)
{
    EXPECT_TRUE(isNullOrEmpty(QVariant()));
    EXPECT_TRUE(isNullOrEmpty(PLNull::variant()));
    // A value that is not a string counts as empty, even a number.
    EXPECT_TRUE(isNullOrEmpty(QVariant(42)));
    EXPECT_TRUE(isNullOrEmpty(QVariant(QString())));
    EXPECT_TRUE(isNullOrEmpty(QVariant(QStringLiteral("  \t"))));
    EXPECT_TRUE(isNullOrEmpty(QStringLiteral("\r\n")));
    EXPECT_FALSE(isNullOrEmpty(QVariant(QStringLiteral("a"))));
    EXPECT_FALSE(isNullOrEmpty(QStringLiteral("\u00A0"))) << "only space, tab, CR and LF count as blank";
    EXPECT_TRUE(isEmpty(QStringLiteral(" \n ")));
    EXPECT_FALSE(isEmpty(QStringLiteral(" x ")));

    EXPECT_EQ(stringByRemovingSurroundingWhitespace(QStringLiteral("\t a b \n")), QStringLiteral("a b"));
    // A no-break space is not in the set of blanks, so trimming keeps it.
    EXPECT_EQ(stringByRemovingSurroundingWhitespace(QStringLiteral("\u00A0a\u00A0")), QStringLiteral("\u00A0a\u00A0"));
    // Qt treats null and empty strings as equal, so this does not fix which of the two is
    // returned.
    EXPECT_EQ(stringByRemovingSurroundingWhitespace(QStringLiteral(" \t\r\n")), QString());
    // Only spaces are removed here; the tab stays.
    EXPECT_EQ(stringByRemovingWhitespace(QStringLiteral(" a\tb c ")), QStringLiteral("a\tbc"));
    EXPECT_EQ(stringByReplacing(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral("::")),
        QStringLiteral("a::b::c"));

    QString text = QStringLiteral("a1b2c3");
    // Changes the string in place instead of returning a new one.
    removeCharactesInSet(text, PLCharacterSet::decimalDigitCharacterSet());
    EXPECT_EQ(text, QStringLiteral("abc"));
}

TEST(StringExtensions, ConstructionAndComparison)
{
    EXPECT_EQ(stringWithCharacter(0x41), QStringLiteral("A"));
    EXPECT_EQ(stringWithCharacter(0x20AC), QStringLiteral("\u20AC"));
    // The function makes a single UTF-16 unit, and a code above 0xFFFF needs two, so the result is
    // empty.
    EXPECT_TRUE(stringWithCharacter(0x1F600).isEmpty());

    EXPECT_EQ(stringWithCString("gr\xc3\xbc\xc3\x9f", QStringConverter::Utf8), QStringLiteral("gr\u00FC\u00DF"));
    EXPECT_TRUE(stringWithCString(nullptr, QStringConverter::Utf8).isNull());
    // Bytes that are not valid UTF-8 give null, whereas the empty but valid string below does not,
    // so callers can tell failure from emptiness.
    EXPECT_TRUE(stringWithCString("\xff\xfe", QStringConverter::Utf8).isNull());
    EXPECT_FALSE(stringWithCString("", QStringConverter::Utf8).isNull());

    const QString a = QStringLiteral("Task");
    // The last argument asks to ignore case. Two null strings are equal, but null and text differ
    // on either side.
    EXPECT_TRUE(stringIsEqualToString(QString(), QString(), false));
    EXPECT_FALSE(stringIsEqualToString(a, QString(), true));
    EXPECT_FALSE(stringIsEqualToString(QString(), a, true));
    EXPECT_TRUE(stringIsEqualToString(a, QStringLiteral("TASK"), true));
    EXPECT_FALSE(stringIsEqualToString(a, QStringLiteral("TASK"), false));
}

TEST(StringExtensions, ValidEmail)
{
    // The last case has a valid address followed by a line break and more text: the whole string
    // has to match, not just its first line. A final domain part of one letter is refused as well.
    const std::pair<const char*, bool> cases[] = {
        { "john@example.com", true },
        { "a.b+c@mail.example.org", true },
        { "john@example.c", false },
        { "john@example", false },
        { "@example.com", false },
        { "john@exa mple.com", false },
        { "john@example.com\nx", false },
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(isValidEmail(QString::fromUtf8(address)), valid) << address;
}

TEST(StringExtensions, QuotingForDelimitedText)
{
    // A null qualifier stands for the double quote and also means that quotes are added only where
    // the text needs them.
    const QString none;
    EXPECT_EQ(stringByQuotingAndEscaping(QStringLiteral("a,b"), QStringLiteral(","), none), QStringLiteral("\"a,b\""));
    EXPECT_EQ(stringByQuotingAndEscaping(QStringLiteral("say \"hi\"\n"), QStringLiteral(","), none),
        QStringLiteral("\"say \"\"hi\"\"\n\""));
    EXPECT_EQ(stringByQuotingAndEscaping(QStringLiteral("plain"), QStringLiteral(","), none), QStringLiteral("plain"));
    EXPECT_EQ(stringByQuotingAndEscaping(QStringLiteral("two\rlines"), QStringLiteral(","), none),
        QStringLiteral("\"two\rlines\""));
    EXPECT_EQ(stringByQuotingAndEscaping(QStringLiteral("\"quoted\" start"), QStringLiteral(","), none),
        QStringLiteral("\"\"\"quoted\"\" start\""));
    // A quote inside the text alone does not call for quoting; in the earlier cases a leading
    // quote or a line break does.
    EXPECT_EQ(stringByQuotingAndEscaping(QStringLiteral("in \"middle\""), QStringLiteral(","), none),
        QStringLiteral("in \"middle\""));
    EXPECT_EQ(stringByQuotingAndEscaping(QStringLiteral("it's"), QStringLiteral(","), QStringLiteral("'")),
        QStringLiteral("'it''s'"));
    // With an explicit qualifier even a plain x is enclosed, unlike the same kind of text with a
    // null one.
    EXPECT_EQ(stringByQuotingAndEscaping(QStringLiteral("x"), QStringLiteral(","), QStringLiteral("\"")),
        QStringLiteral("\"x\""));
}

namespace {

// Collects lines until the reader returns null. The position is passed by reference and advanced
// by each call.
QStringList readLines(const QString& text, const QString& qualifier = QString())
{
    QStringList lines;
    qsizetype position = 0;
    // The limit turns a reader that stops advancing into a failed test instead of an endless loop.
    for (int guard = 0; guard < 100; ++guard) {
        const QString line = getNextCSVLine(text, position, qualifier);
        // Tests for null, not emptiness, because an empty line is a valid result and must not end
        // the reading.
        if (line.isNull())
            return lines;
        lines.append(line);
    }
    ADD_FAILURE() << "reading never ended";
    return lines;
}

} // namespace

TEST(StringExtensions, ReadsLogicalLines)
{
    struct Case
    {
        QString text;
        QStringList lines;
    };
    // A line break inside qualifiers does not end a line, and an unclosed qualifier runs to the
    // end of the text. Two line feeds in a row yield no empty line, but two CR LF pairs do.
    const Case cases[] = {
        { QStringLiteral("a,\"b\"\"c\",d\ne"), { QStringLiteral("a,\"b\"\"c\",d"), QStringLiteral("e") } },
        { QStringLiteral("a\n\nb"), { QStringLiteral("a"), QStringLiteral("b") } },
        { QStringLiteral("a\r\n\r\nb"), { QStringLiteral("a"), QString(""), QStringLiteral("b") } },
        { QStringLiteral("\"multi\nline\",x\ny\n"), { QStringLiteral("\"multi\nline\",x"), QStringLiteral("y") } },
        { QStringLiteral("a\n"), { QStringLiteral("a") } },
        { QString(), {} },
        { QStringLiteral("\"open"), { QStringLiteral("\"open") } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(readLines(c.text), c.lines) << c.text.toStdString();

    EXPECT_EQ(readLines(QStringLiteral("'a''b'\nc"), QStringLiteral("'")),
        (QStringList { QStringLiteral("'a''b'"), QStringLiteral("c") }));
}

// The record reader keeps the qualifiers for the field splitting: both steps together read RFC 4180 records.
TEST(StringExtensions, RecordsAndFieldsTogetherFollowRfc4180)
{
    struct Case
    {
        const char* label;
        QString text;
        QList<QStringList> records;
    };
    // In the first record the comma in x,y must survive both steps: the reader returns the line
    // with its quotes, and the splitter uses them to find two fields, not three.
    const QList<Case> cases = {
        { "quoted delimiter", QStringLiteral("\"x,y\",z\r\n"), { { "x,y", "z" } } },
        { "doubled quotes", QStringLiteral("\"say \"\"hi\"\"\",2\r\n\"\"\"\",\"\"\r\n"),
            { { "say \"hi\"", "2" }, { "\"", "" } } },
        { "quoted line breaks", QStringLiteral("\"one\r\ntwo\",3\n\"a\nb\"\"\",c"),
            { { "one\r\ntwo", "3" }, { "a\nb\"", "c" } } },
        { "quoted line break after an escaped quote", QStringLiteral("\"\"\"\nx\",y\nz"),
            { { "\"\nx", "y" }, { "z" } } },
        { "CR LF records", QStringLiteral("a,b\r\nc,d\r\n"), { { "a", "b" }, { "c", "d" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QList<QStringList> records;
        // The same qualifier must go to both steps, or they would disagree on which breaks and
        // delimiters are quoted.
        for (const QString& line : readLines(c.text, QStringLiteral("\"")))
            records.append(extractComponents(line, QStringLiteral(","), QStringLiteral("\"")));
        EXPECT_EQ(records, c.records);
    }
    // A byte order mark is the decoder's to drop: the record reader keeps every character it is given.
    EXPECT_EQ(readLines(QString(QChar(0xFEFF)) + QStringLiteral("a,b\n")).value(0),
        QString(QChar(0xFEFF)) + QStringLiteral("a,b"));
    EXPECT_EQ(extractComponents(readLines(QStringLiteral("'a,b',c"), QStringLiteral("'")).value(0), QStringLiteral(","),
                  QStringLiteral("'")),
        (QStringList { "a,b", "c" }));
}

TEST(StringExtensions, SplitsFields)
{
    struct Case
    {
        QString line;
        QString delimiter;
        QStringList fields;
    };
    // A trailing delimiter adds an empty field, and an empty line is one empty field. A lone quote
    // at the end stays as text, while an unclosed one followed by text is dropped and the text
    // kept.
    const Case cases[] = {
        { QStringLiteral("a,b,"), QStringLiteral(","), { "a", "b", "" } },
        { QString(), QStringLiteral(","), { "" } },
        { QStringLiteral("\"x,y\",z"), QStringLiteral(","), { "x,y", "z" } },
        { QStringLiteral("\"a\"\"b\",c"), QStringLiteral(","), { "a\"b", "c" } },
        { QStringLiteral("a,\""), QStringLiteral(","), { "a", "\"" } },
        { QStringLiteral("a,\"unclosed"), QStringLiteral(","), { "a", "unclosed" } },
        { QStringLiteral("a\tb"), QStringLiteral("\t"), { "a", "b" } },
        { QStringLiteral("a::b::c"), QStringLiteral("::"), { "a", "b", "c" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(extractComponents(c.line, c.delimiter, QString()), c.fields) << c.line.toStdString();

    EXPECT_EQ(extractComponents(QStringLiteral("'a,b',c"), QStringLiteral(","), QStringLiteral("'")),
        (QStringList { "a,b", "c" }));
    // 300 commas would separate 301 fields, but the splitter stops at 201.
    EXPECT_EQ(extractComponents(QString(300, u','), QStringLiteral(","), QString()).size(), 201);
    EXPECT_EQ(extractComponents(QStringLiteral("a,b"), QString(), QString()), QStringList { "a,b" })
        << "an empty delimiter must not hang";
}

TEST(DataExtensions, CompressionRoundTripAndTrailer)
{
    // Only 17 different lines repeat, so the text must shrink to less than a fifth.
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + QByteArray::number(i % 17) + "\n";
    for (const QByteArray& data : { text, QByteArray("x"), QByteArray() }) {
        const QByteArray compressed = zlibCompressed(data);
        ASSERT_FALSE(compressed.isNull());
        ASSERT_GE(compressed.size(), 4);
        // The last four bytes hold the uncompressed length in little-endian order, whatever the
        // machine's own order.
        EXPECT_EQ(qFromLittleEndian<quint32>(compressed.constData() + compressed.size() - 4), quint32(data.size()));
        const QByteArray restored = zlibDecompressed(compressed);
        // Empty input must come back empty but not null, since null stands for a damaged
        // container.
        EXPECT_FALSE(restored.isNull());
        EXPECT_EQ(restored, data);
    }
    EXPECT_LT(zlibCompressed(text).size(), text.size() / 5);
}

TEST(DataExtensions, LargeDataIsOneStandardZlibStreamWhateverItsBlocks)
{
    // Past a few megabytes the data is deflated in blocks; the result must stay one zlib stream that any
    // inflater reads whole, compress as well as one deflate run, and come out the same every time.
    QByteArray data;
    // The fixed seed makes every run compress the same bytes. Unsigned arithmetic wraps by
    // definition, so the sequence does not depend on the platform.
    uint32_t seed = 12345;
    while (data.size() < 9 * 1024 * 1024 + 777) {
        seed = seed * 1664525u + 1013904223u;
        data += "record " + QByteArray::number(seed % 5000) + (seed & 0x100 ? " start\n" : " finish\n");
    }
    const QByteArray compressed = zlibCompressed(data);
    ASSERT_FALSE(compressed.isNull());
    EXPECT_EQ(qFromLittleEndian<quint32>(compressed.constData() + compressed.size() - 4), quint32(data.size()));
    EXPECT_EQ(zlibDecompressed(compressed), data);

    // Plain zlib knows nothing of the four length bytes, so they are cut off before its own
    // inflater gets the stream.
    const QByteArray stream = compressed.left(compressed.size() - 4);
    QByteArray inflated(data.size(), Qt::Uninitialized);
    // Holds the buffer size on entry and the number of bytes written on return.
    uLongf length = uLongf(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                  reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
        Z_OK);
    EXPECT_EQ(inflated, data);

    // One run at the container's level.
    uLongf oneRunLength = compressBound(uLong(data.size()));
    QByteArray oneRun(qsizetype(oneRunLength), Qt::Uninitialized);
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(oneRun.data()), &oneRunLength,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), nativeCompressionLevel),
        Z_OK);
    // Splitting into blocks may cost at most one percent over a single run at the same level.
    EXPECT_LT(double(stream.size()), double(oneRunLength) * 1.01);
    // Compressing again must give identical bytes, however the work was divided.
    EXPECT_EQ(zlibCompressed(data), compressed);
}

TEST(DataExtensions, DamagedContainersGiveNoData)
{
    const QByteArray good = zlibCompressed(QByteArray(10000, 'a'));
    // Works on a copy, whose data detaches when written to, so the good container stays intact for
    // the other cases.
    auto withTrailer = [&good](qint32 length) {
        QByteArray data = good;
        qToLittleEndian<qint32>(length, data.data() + data.size() - 4);
        return data;
    };
    struct Case
    {
        const char* what;
        QByteArray data;
    };
    // The stream inflates to 10000 bytes, so trailers of 100 and of 10001 are both wrong: the
    // length has to match exactly, not just be large enough. The last two keep a correct trailer
    // and spoil the stream instead.
    const Case cases[] = {
        { "empty", QByteArray() },
        { "shorter than the trailer", QByteArray("\x01\x02\x03", 3) },
        { "negative trailer", withTrailer(-1) },
        { "trailer beyond any inflation ratio", withTrailer(0x7FFFFFFF) },
        { "trailer too small", withTrailer(100) },
        { "trailer too large", withTrailer(10001) },
        { "payload cut", good.left(10) + good.right(4) },
        { "not zlib", QByteArray("garbage!") + good.right(4) },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(zlibDecompressed(c.data).isNull()) << c.what;
}

TEST(DataExtensions, TruncatedDigests)
{
    // Expected values: the first 16 bytes of Python's hashlib.sha256 of the same bytes.
    EXPECT_EQ(sha256Digest(QByteArray("abc")), QStringLiteral("ba7816bf8f01cfea414140de5dae2223"));
    EXPECT_EQ(sha256Digest(QByteArray()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb924"));
    EXPECT_EQ(sha256Digest(QStringLiteral("abc")), QStringLiteral("ba7816bf8f01cfea414140de5dae2223"));
    // Outside ASCII only as many UTF-8 bytes as the text has UTF-16 units are digested.
    EXPECT_EQ(sha256Digest(QStringLiteral("h\u00E9llo")), QStringLiteral("57f3ab0d8e5e8a0254d599a0a3eccb11"));
    // The emoji takes two units and four bytes, so with the x there are three units, and only the
    // first three of five bytes are digested.
    EXPECT_EQ(sha256Digest(QString::fromUtf8("\xF0\x9F\x98\x80x")), QStringLiteral("b38af6aef10b9620ceb4fe55a4aaf8de"));
    // Blank text is returned as it is and null stays null, whereas an empty byte array does get a
    // digest.
    EXPECT_EQ(sha256Digest(QStringLiteral(" \t")), QStringLiteral(" \t"));
    EXPECT_TRUE(sha256Digest(QString()).isNull());
}

namespace {

// Returns null when the reader refuses the data, so callers check the pointer first.
std::unique_ptr<QTextDocument> rtf(const char* text)
{
    return PLRTFReader::documentWithRTFData(QByteArray(text));
}

} // namespace

TEST(RTFReader, ReadsText)
{
    struct Case
    {
        const char* rtf;
        QString text;
    };
    const Case cases[] = {
        { R"({\rtf1\ansi Hello\par World})", QStringLiteral("Hello\u2029World") },
        { R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}}Text})",
            QStringLiteral("Text") },
        { R"({\rtf1 a\tab b})", QStringLiteral("a\tb") },
        { R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})", QStringLiteral("caf\u00E9 \u20AC") },
        { R"({\rtf1 \u1046?\u-4064?x})", QStringLiteral("\u0416\uF020x") },
        { R"({\rtf1\uc2 \u1046\'3f\'3fx})", QStringLiteral("\u0416x") },
        { R"({\rtf1\uc0 \u1046\u1047 x})", QStringLiteral("\u0416\u0417x") },
        { R"({\rtf1 {\*\generator Writer;}{\*\unknowndest skipped}kept})", QStringLiteral("kept") },
        { R"({\rtf1 a{\pict\pngblip 89504e47}b})", QStringLiteral("ab") },
        { R"({\rtf1 \{braces\} and \\})", QStringLiteral("{braces} and \\") },
        { R"({\rtf1 x\bin3 {}}y})", QStringLiteral("xy") },
        { "{\\rtf1 line\r\none}", QStringLiteral("lineone") },
        { R"({\rtf1 \ldblquote q\rdblquote\~\emdash})", QStringLiteral("\u201Cq\u201D\u00A0\u2014") },
    };
    for (const Case& c : cases) {
        const auto document = rtf(c.rtf);
        ASSERT_TRUE(document) << c.rtf;
        QTextCursor cursor(document.get());
        cursor.select(QTextCursor::Document);
        // selectedText reports a paragraph break as U+2029, which is why the first case expects
        // that instead of a line feed.
        EXPECT_EQ(cursor.selectedText(), c.text) << c.rtf;
    }
}

TEST(RTFReader, KeepsCharacterFormats)
{
    const auto document = rtf(R"({\rtf1 plain {\b bold}{\i\fs40 big} \ul under\ulnone  end})");
    ASSERT_TRUE(document);
    auto formatAt = [&document](const QString& word) {
        const int position = document->toPlainText().indexOf(word);
        QTextCursor cursor(document.get());
        // A cursor reports the format of the character before it, so one past the start of the
        // word reads its first letter.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(document->toPlainText(), QStringLiteral("plain boldbig under end"));
    EXPECT_EQ(formatAt("bold").fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt("plain").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt("big").fontItalic());
    // \fs counts half points, so 40 means 20 points.
    EXPECT_EQ(formatAt("big").fontPointSize(), 20.0);
    EXPECT_TRUE(formatAt("under").fontUnderline());
    EXPECT_FALSE(formatAt("end").fontUnderline());
}

TEST(RTFReader, RefusesOtherDataAndSurvivesDamage)
{
    EXPECT_FALSE(rtf("plain text"));
    EXPECT_FALSE(rtf(""));

    QTextDocument document;
    document.setPlainText(QStringLiteral("keep"));
    // Refused data must leave an existing document's contents alone.
    EXPECT_FALSE(PLRTFReader::read("<html/>", document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("keep"));

    // Deep nesting, stray closing braces and a cut-off file read without crashing.
    QByteArray deep = "{\\rtf1 start";
    // A reader that calls itself for each group would risk running out of stack at this depth.
    deep += QByteArray(100000, '{') + "deep" + QByteArray(100000, '}');
    // The first brace closes the outer group and three are stray, yet the text after them is still
    // read. The hex escape is cut off after one digit and must add nothing.
    deep += "}}}} after\\'4";
    const auto read = PLRTFReader::documentWithRTFData(deep);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->toPlainText().startsWith(QStringLiteral("start")));
    EXPECT_TRUE(read->toPlainText().endsWith(QStringLiteral("after")));
    // The announced binary length runs far past the end of the data, so skipping has to stop
    // there.
    EXPECT_TRUE(rtf(R"({\rtf1 x\bin999999999)"));
}

TEST(TextGeometrics, MeasuresLines)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    // The box is far larger than the text, so neither wrapping nor cutting affects these
    // measurements.
    const QSizeF one = sizeForWidth(QStringLiteral("Hello"), 1000, 1000, font);
    EXPECT_NEAR(one.width(), metrics.horizontalAdvance(QStringLiteral("Hello")), 1.0);
    EXPECT_GT(one.height(), 0);

    const QSizeF two = sizeForWidth(QStringLiteral("Hello\nWorld"), 1000, 1000, font);
    EXPECT_NEAR(two.height(), 2 * one.height(), 1.0);
    // The empty line after a final line break does not count.
    EXPECT_NEAR(sizeForWidth(QStringLiteral("Hello\n"), 1000, 1000, font).height(), one.height(), 0.01);
    // A default QSizeF is -1 by -1, so empty text gives an invalid size and not a zero one.
    EXPECT_EQ(sizeForWidth(QString(), 100, 100, font), QSizeF());

    // A narrow box wraps; a low box measures only the lines that fit.
    const QString words = QStringLiteral("one two three four five six");
    // A height of 0 means no limit, as the result of more than two lines shows.
    const QSizeF wrapped = sizeForWidth(words, 40, 0, font);
    EXPECT_LE(wrapped.width(), 40.5);
    EXPECT_GT(wrapped.height(), 2 * one.height());
    // One and a half line heights leave room for one whole line, and the half line is not counted.
    EXPECT_NEAR(sizeForWidth(words, 40, one.height() * 1.5, font).height(), one.height(), 0.01);

    EXPECT_NEAR(widthForHeight(words, font, 100), metrics.horizontalAdvance(words), 1.0);
}

// The digest agrees with the portable one at every length around the block and padding boundaries, over many
// blocks, and with the published value of "abc".
TEST(DataExtensions, Sha256MatchesThePortableDigest)
{
    // The untruncated digest of all 32 bytes, whose first half is what sha256Digest returns for
    // the same text.
    EXPECT_EQ(sha256(QByteArrayView("abc")).toHex(),
        QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QByteArray data;
    // Covers lengths 0 to 192. SHA-256 padding takes at least 9 bytes, so 55 bytes still fit one
    // 64-byte block and 56 need a second; the same step comes at 119 and at 183.
    for (int i = 0; i < 3 * 64 + 1; ++i) {
        EXPECT_EQ(sha256(data), QCryptographicHash::hash(data, QCryptographicHash::Sha256)) << i;
        // Appended after the comparison, so the first round digests empty data.
        data.append(char(i * 7 + 3));
    }
    QByteArray large(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 2654435761u) >> 13);
    // 1048576 bytes fill 16384 blocks and need another for the padding; with 9 bytes fewer the
    // padding exactly completes the last of the 16384.
    for (const qsizetype length : { large.size(), large.size() - 9 })
        EXPECT_EQ(sha256(QByteArrayView(large).first(length)),
            QCryptographicHash::hash(QByteArrayView(large).first(length), QCryptographicHash::Sha256));
}
