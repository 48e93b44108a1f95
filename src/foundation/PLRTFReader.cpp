/*
 * Turns RTF bytes into the text and character formats of a QTextDocument in a single forward pass.
 * The parser's loop takes one byte at a time and hands braces to a stack of group states,
 * backslashes to the control reader and other bytes to the pending text. Text passes through two
 * buffers, raw bytes first and then decoded characters, and flush() writes it with the format of
 * the innermost group. Whatever changes the group or its format must therefore flush first, or
 * earlier text would take on the later format.
 */
#include "foundation/PLRTFReader.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace {

// Beyond this depth groups are still counted but their text is dropped.
constexpr int maximumGroupDepth = 512;

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F.
constexpr char16_t cp1252High[32] = { 0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178 };

// What a group inherits and gives back. Opening a brace copies the enclosing state and closing it
// drops the copy, so a change of format, skipping or fallback length ends with its group.
struct GroupState
{
    QTextCharFormat format;
    // Nothing clears this within a group, and nested groups copy it, so a skipped destination
    // stays silent down to its closing brace.
    bool skip = false;
    int unicodeSkip = 1;
};

// Words that silence the group they stand in. For a field, only the instruction is listed, so the
// text of its result still reaches the document.
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> names { "fonttbl", "colortbl", "stylesheet", "pict", "info", "header", "headerl",
        "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "object", "themedata",
        "colorschememapping", "latentstyles", "datastore", "listtable", "listoverridetable", "rsidtbl", "generator",
        "xmlnstbl", "filetbl", "revtbl", "mmathPr", "fldinst", "comment", "annotation", "nonshppict", "shppict",
        "pgdsctbl", "author", "operator", "title", "subject", "keywords", "doccomm", "xe", "tc", "txe", "bkmkstart",
        "bkmkend", "atnid", "atnauthor" };
    return names;
}

// Words that stand for one character. As cell gives a tab and row a paragraph, a table row becomes
// one line of tab-separated text.
const QHash<QByteArray, char16_t>& symbolWords()
{
    static const QHash<QByteArray, char16_t> symbols { { "tab", u'\t' }, { "cell", u'\t' }, { "emdash", 0x2014 },
        { "endash", 0x2013 }, { "bullet", 0x2022 }, { "lquote", 0x2018 }, { "rquote", 0x2019 }, { "ldblquote", 0x201C },
        { "rdblquote", 0x201D }, { "emspace", 0x2003 }, { "enspace", 0x2002 }, { "qmspace", 0x2005 },
        { "line", QChar::LineSeparator } };
    return symbols;
}

class Parser
{
public:
    Parser(const QByteArray& data, QTextDocument& document)
        : m_data(data)
        , m_cursor(&document)
    { }

    void run()
    {
        // This bottom state is never popped, so state() has a group to refer to even when the data
        // has more closing than opening braces.
        m_groups.push_back(GroupState {});
        m_baseFormat = m_cursor.charFormat();
        m_groups.back().format = m_baseFormat;
        while (m_pos < m_data.size()) {
            const char c = m_data.at(m_pos);
            if (c == '{') {
                ++m_pos;
                openGroup();
            } else if (c == '}') {
                ++m_pos;
                closeGroup();
            } else if (c == '\\') {
                ++m_pos;
                readControl();
            } else if (c == '\r' || c == '\n') {
                // Bare line breaks only wrap the source; paragraphs come from control words or an
                // escaped line break.
                ++m_pos;
            } else {
                ++m_pos;
                addByte(c);
            }
        }
        flush();
    }

private:
    GroupState& state() { return m_groups.back(); }
    bool skipping() const { return m_overflowDepth > 0 || m_groups.back().skip; }

    void openGroup()
    {
        flush();
        // Only counted, so that the matching closing braces reduce the count and do not pop a
        // group that is still open.
        if (m_groups.size() >= maximumGroupDepth) {
            ++m_overflowDepth;
            return;
        }
        m_groups.push_back(m_groups.back());
        // Fallback characters do not reach across a brace, in either direction.
        m_pendingSkip = 0;
    }

    void closeGroup()
    {
        // Must precede the pop: the waiting text belongs to the format of the group being closed.
        flush();
        m_pendingSkip = 0;
        if (m_overflowDepth > 0)
            --m_overflowDepth;
        else if (m_groups.size() > 1)
            m_groups.pop_back();
    }

    void readControl()
    {
        if (m_pos >= m_data.size())
            return;
        const char c = m_data.at(m_pos);
        if (isAsciiLetter(c)) {
            readControlWord();
            return;
        }
        ++m_pos;
        switch (c) {
        case '\'':
            readHexByte();
            return;
        case '*':
            // Marks a destination that readers may ignore. The whole group is dropped, whatever
            // word follows; text collected before the mark is still written, as flush() does not
            // look at skip.
            state().skip = true;
            return;
        case '\\':
        case '{':
        case '}':
            addByte(c);
            return;
        case '~':
            addCharacter(0x00A0);
            return;
        case '_':
            addCharacter(0x2011);
            return;
        case '-':
            // An optional hyphen adds no text but counts as one fallback character, as does an
            // unknown symbol below.
            consumeSkippedCharacter();
            return;
        case '\r':
        case '\n':
            paragraph();
            return;
        default:
            consumeSkippedCharacter();
            return;
        }
    }

    // Reads letters, an optional signed number and one delimiting space, then acts on the word. A
    // second space would be text.
    void readControlWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isAsciiLetter(m_data.at(m_pos)) && m_pos - start < 32)
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        bool hasParameter = false;
        bool negative = false;
        qint64 parameter = 0;
        if (m_pos < m_data.size() && m_data.at(m_pos) == '-') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_data.size() && isAsciiDigit(m_data.at(m_pos))) {
            // Further digits are consumed but no longer counted, which keeps the value at
            // 999999999 or less, so it fits an int.
            if (parameter < 100000000)
                parameter = parameter * 10 + (m_data.at(m_pos) - '0');
            hasParameter = true;
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        if (m_pos < m_data.size() && m_data.at(m_pos) == ' ')
            ++m_pos;
        controlWord(word, hasParameter, parameter);
    }

    void controlWord(const QByteArray& word, bool hasParameter, qint64 parameter)
    {
        if (word == "bin") {
            // Binary data of the given length follows; never take it for text.
            flush();
            // Handled ahead of the fallback and destination checks, since the raw bytes may
            // contain braces and backslashes. The clamp keeps the position within the data when
            // the length is negative or too large.
            m_pos += std::clamp<qint64>(parameter, 0, m_data.size() - m_pos);
            return;
        }
        if (word == "u") {
            // A Unicode character ends the fallback of the one before it.
            m_pendingSkip = 0;
            addCharacter(char16_t(parameter < 0 ? parameter + 65536 : parameter));
            m_pendingSkip = state().unicodeSkip;
            return;
        }
        if (m_pendingSkip > 0) {
            // A whole control word counts as one fallback character and has no other effect.
            --m_pendingSkip;
            return;
        }
        if (skippedDestinations().contains(word)) {
            flush();
            state().skip = true;
            return;
        }
        if (const auto symbol = symbolWords().constFind(word); symbol != symbolWords().cend()) {
            addCharacter(symbol.value());
            return;
        }
        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            paragraph();
        } else if (word == "uc") {
            state().unicodeSkip = int(std::clamp<qint64>(parameter, 0, 16));
        } else if (word == "ansicpg") {
            setCodePage(int(parameter));
        } else if (word == "mac") {
            setCodePage(10000);
        } else if (word == "pc") {
            setCodePage(437);
        } else if (word == "pca") {
            setCodePage(850);
        } else {
            formatWord(word, hasParameter, parameter);
        }
    }

    // Works on a copy, so that an unknown word returns without flushing and does not split the run
    // of text.
    void formatWord(const QByteArray& word, bool hasParameter, qint64 parameter)
    {
        // A toggle without a number switches on: \b and \b1 give bold, \b0 ends it.
        const bool on = !hasParameter || parameter != 0;
        QTextCharFormat format = state().format;
        if (word == "b")
            format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (word == "i")
            format.setFontItalic(on);
        else if (word == "ul")
            format.setFontUnderline(on);
        else if (word == "ulnone")
            format.setFontUnderline(false);
        else if (word == "strike")
            format.setFontStrikeOut(on);
        else if (word == "plain")
            format = m_baseFormat;
        else if (word == "fs" && parameter > 0 && parameter <= 3276)
            format.setFontPointSize(qreal(parameter) / 2.0);
        else
            return;
        flush();
        state().format = format;
    }

    // Two hex digits make one byte: \'e9 gives 14 * 16 + 9 = 233. At a wrong digit nothing is
    // added and the position stays on that character, which is then read as ordinary input.
    void readHexByte()
    {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            if (m_pos >= m_data.size())
                return;
            const int digit = hexValue(m_data.at(m_pos));
            if (digit < 0)
                return;
            value = value * 16 + digit;
            ++m_pos;
        }
        addByte(char(value));
    }

    bool consumeSkippedCharacter()
    {
        if (m_pendingSkip <= 0)
            return false;
        --m_pendingSkip;
        return true;
    }

    void addByte(char byte)
    {
        // The fallback is counted first, so it runs down in skipped groups as well.
        if (consumeSkippedCharacter() || skipping())
            return;
        // Bytes are gathered, not decoded one by one, because a character may take two bytes in
        // some code pages.
        m_pendingBytes.append(byte);
    }

    void addCharacter(char16_t character)
    {
        if (consumeSkippedCharacter() || skipping())
            return;
        // Earlier bytes must be decoded first, or this character would overtake them.
        decodePendingBytes();
        m_run.append(QChar(character));
    }

    void paragraph()
    {
        if (skipping())
            return;
        flush();
        // Starts a new block each time, so text that ends in \par leaves an empty last block.
        m_cursor.insertBlock();
    }

    // Tries two spellings of the encoding name. When neither is known, or for 1252, the decoder
    // stays null and decodePendingBytes() uses the built-in table.
    void setCodePage(int codePage)
    {
        m_codePage = codePage;
        m_decoder.reset();
        if (codePage != 1252 && codePage > 0) {
            auto decoder = std::make_unique<QStringDecoder>(QByteArray("windows-" + QByteArray::number(codePage)));
            if (!decoder->isValid())
                decoder = std::make_unique<QStringDecoder>(QByteArray("CP" + QByteArray::number(codePage)));
            if (decoder->isValid())
                m_decoder = std::move(decoder);
        }
    }

    void decodePendingBytes()
    {
        if (m_pendingBytes.isEmpty())
            return;
        if (m_decoder) {
            m_run.append(m_decoder->decode(m_pendingBytes));
        } else {
            for (char byte : std::as_const(m_pendingBytes)) {
                // A plain char may be signed, which would break the comparison and the index. Byte
                // 0x93 picks entry 0x13 and becomes 0x201C, the left double quote.
                const auto b = static_cast<unsigned char>(byte);
                m_run.append(QChar(b >= 0x80 && b < 0xA0 ? cp1252High[b - 0x80] : char16_t(b)));
            }
        }
        m_pendingBytes.clear();
    }

    // Moves the waiting text into the document with the current group's format. Call it before
    // changing that format, the group stack or the block.
    void flush()
    {
        decodePendingBytes();
        if (m_run.isEmpty())
            return;
        m_cursor.insertText(m_run, state().format);
        m_run.clear();
    }

    static bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (isAsciiDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Held by reference, so the bytes must outlive the parser.
    const QByteArray& m_data;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    QTextCharFormat m_baseFormat;
    std::vector<GroupState> m_groups;
    // Open groups beyond the stack's limit; text is dropped while this is above zero.
    int m_overflowDepth = 0;
    int m_pendingSkip = 0;
    int m_codePage = 1252;
    std::unique_ptr<QStringDecoder> m_decoder;
    QByteArray m_pendingBytes;
    QString m_run;
};

} // namespace

// Only the opening is checked. Damage further on still gives true, with whatever text could be
// read.
bool PLRTFReader::read(const QByteArray& data, QTextDocument& document)
{
    if (!data.trimmed().startsWith("{\\rtf"))
        return false;
    document.clear();
    Parser(data, document).run();
    return true;
}

// The caller owns the document, which has no parent object.
std::unique_ptr<QTextDocument> PLRTFReader::documentWithRTFData(const QByteArray& data)
{
    auto document = std::make_unique<QTextDocument>();
    if (!read(data, *document))
        return nullptr;
    return document;
}
