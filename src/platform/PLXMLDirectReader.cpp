#include "platform/PLXMLDirectReader.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// What each byte is to the walk, looked up once per byte in the loops over names and text.
enum ByteClass : uint8_t {
    NameStartByte = 1,
    NameByte = 2,
    SpaceByte = 4,
    /// Text taken as it is that is not white space: printable ASCII but for the markup characters.
    PlainTextByte = 8,
    /// White space taken as it is in text (a carriage return is normalised, so it is not).
    PlainBlankByte = 16,
};

constexpr std::array<uint8_t, 256> byteClasses()
{
    std::array<uint8_t, 256> classes {};
    for (int c = 0; c < 256; ++c) {
        uint8_t k = 0;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
            k |= NameStartByte | NameByte;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            k |= NameByte;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            k |= SpaceByte;
        if (c > ' ' && c < 0x7F && c != '<' && c != '&' && c != ']')
            k |= PlainTextByte;
        if (c == ' ' || c == '\t' || c == '\n')
            k |= PlainBlankByte;
        classes[size_t(c)] = k;
    }
    return classes;
}

constexpr std::array<uint8_t, 256> ByteClasses = byteClasses();

bool isSpace(uchar c)
{
    return ByteClasses[c] & SpaceByte;
}

bool isNameStart(uchar c)
{
    return ByteClasses[c] & NameStartByte;
}

bool isNameChar(uchar c)
{
    return ByteClasses[c] & NameByte;
}

// The characters taken here: those of XML without the C1 controls and DEL, which are left to the general
// reader.
bool isAcceptedChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

/// The length of the UTF-8 sequence of an accepted character that starts at p with a byte of 0x80 or more;
/// 0 for a malformed, overlong or refused one.
int multiByteLength(const uchar* p, const uchar* end)
{
    const uchar lead = p[0];
    int length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    static constexpr char32_t Smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    return value >= Smallest[length] && isAcceptedChar(value) ? length : 0;
}

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

/// Names are short: compared here without a call into the general comparison.
bool startsWith(const uchar* p, const uchar* end, const char* text)
{
    const size_t length = std::strlen(text);
    return size_t(end - p) >= length && std::memcmp(p, text, length) == 0;
}

/// The character of the entity or character reference at p (at its '&'), moving p past it; 0 when it is
/// not one of the predefined entities or a reference to an accepted character.
char32_t readReference(const uchar*& p, const uchar* end)
{
    static constexpr struct
    {
        const char* text;
        char32_t value;
    } Entities[] = { { "&lt;", '<' }, { "&gt;", '>' }, { "&amp;", '&' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    for (const auto& entity : Entities) {
        if (startsWith(p, end, entity.text)) {
            p += std::strlen(entity.text);
            return entity.value;
        }
    }
    if (!startsWith(p, end, "&#"))
        return 0;
    const uchar* q = p + 2;
    const bool hex = q < end && *q == 'x';
    if (hex)
        ++q;
    char32_t value = 0;
    int digits = 0;
    for (; q < end && *q != ';'; ++q, ++digits) {
        const uchar c = *q;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // Eight digits are enough for every character; more would overflow.
        if (digit < 0 || digits >= 8)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    if (q == end || digits == 0 || !isAcceptedChar(value))
        return 0;
    p = q + 1;
    return value;
}

/// One walk over the document: with Report false it only checks, with Report true it reports the events
/// of a document the check accepted.
template <bool Report> class Walk
{
public:
    Walk(QByteArrayView data, int maximumDepth, PLXMLDirectReceiver* receiver)
        : m_begin(reinterpret_cast<const uchar*>(data.data()))
        , m_p(m_begin)
        , m_end(m_begin + data.size())
        , m_maximumDepth(maximumDepth)
        , m_receiver(receiver)
        , m_counted(m_begin)
        , m_lineStart(m_begin)
    { }

    bool run()
    {
        if (startsWith(m_p, m_end, "\xEF\xBB\xBF"))
            m_p += 3;
        if (startsWith(m_p, m_end, "<?xml") && m_p + 5 < m_end && isSpace(m_p[5]) && !declaration())
            return false;
        if (!miscellany() || m_p == m_end || *m_p != '<')
            return false;
        if (!content())
            return false;
        return miscellany() && m_p == m_end;
    }

private:
    struct Level
    {
        QByteArrayView name;
        QString nameText;
        QString namespaceUri;
        /// The element's entry in the table of names (-1: none), and that of its last child so far.
        int32_t nameIndex = -1;
        int32_t lastChild = -1;
    };

    /// A name met in the document, with the names that followed it last time: its next sibling and its
    /// first child. Documents repeat their structure, so these foretell the next name nearly always.
    struct Name
    {
        QByteArrayView bytes;
        QString text;
        int32_t next = -1;
        int32_t firstChild = -1;
    };

    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }

    // The '=' and the opening quote of a value after its name: answers the quote, 0 when there is none.
    uchar openValue()
    {
        skipSpace();
        if (m_p == m_end || *m_p != '=')
            return 0;
        ++m_p;
        skipSpace();
        if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
            return 0;
        return *m_p++;
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, each part in its order, the last two optional.
    bool declaration()
    {
        m_p += 5;
        const auto part = [this](const char* name, const auto& accept) {
            const uchar* start = m_p;
            skipSpace();
            if (m_p == start || !startsWith(m_p, m_end, name)) {
                m_p = start;
                return false;
            }
            m_p += std::strlen(name);
            const uchar quote = openValue();
            if (!quote)
                return false;
            const uchar* value = m_p;
            while (m_p < m_end && *m_p != quote)
                ++m_p;
            if (m_p == m_end || !accept(QByteArrayView(value, m_p - value)))
                return false;
            ++m_p;
            return true;
        };
        if (!part("version", [](QByteArrayView value) { return value == "1.0"; }))
            return false;
        const uchar* before = m_p;
        if (!part("encoding", [](QByteArrayView value) { return value.compare("utf-8", Qt::CaseInsensitive) == 0; }))
            m_p = before;
        if (m_p != before && (m_p == m_end || !isSpace(*m_p)) && !startsWith(m_p, m_end, "?>"))
            return false;
        before = m_p;
        if (!part("standalone", [](QByteArrayView value) { return value == "yes" || value == "no"; }))
            m_p = before;
        skipSpace();
        if (!startsWith(m_p, m_end, "?>"))
            return false;
        m_p += 2;
        return true;
    }

    // Whitespace and comments before and after the document element.
    bool miscellany()
    {
        for (;;) {
            skipSpace();
            if (!startsWith(m_p, m_end, "<!--"))
                return true;
            if (!comment())
                return false;
        }
    }

    bool comment()
    {
        m_p += 4;
        while (m_p < m_end) {
            const uchar c = *m_p;
            if (c == '-' && m_end - m_p >= 2 && m_p[1] == '-') {
                if (m_end - m_p < 3 || m_p[2] != '>')
                    return false;
                m_p += 3;
                return true;
            }
            if (!character())
                return false;
        }
        return false;
    }

    // Moves past one accepted character of text.
    bool character()
    {
        const uchar c = *m_p;
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
                return false;
            ++m_p;
            return true;
        }
        const int length = multiByteLength(m_p, m_end);
        m_p += length;
        return length > 0;
    }

    bool content()
    {
        if (!startTag())
            return false;
        while (!m_levels.empty() && m_depth > 0) {
            if (!text())
                return false;
            if (m_end - m_p < 2)
                return false;
            const uchar next = m_p[1];
            bool done = false;
            if (next == '/')
                done = endTag();
            else if (startsWith(m_p, m_end, "<!--"))
                done = comment();
            else if (startsWith(m_p, m_end, "<![CDATA["))
                done = cdata();
            else if (next == '!' || next == '?')
                return false;
            else
                done = startTag();
            if (!done)
                return false;
        }
        return true;
    }

    // Text up to the next markup, reported as one run.
    bool text()
    {
        const uchar* start = m_p;
        bool plain = true;
        bool blank = true;
        while (m_p < m_end && *m_p != '<') {
            // Most bytes are plain ASCII: one look-up each, in a run over local pointers (the members could
            // alias the bytes, which would load and store them at every byte).
            const uchar* p = m_p;
            const uchar* const end = m_end;
            uint8_t seen = 0;
            while (p < end && (ByteClasses[*p] & (PlainTextByte | PlainBlankByte))) {
                seen |= ByteClasses[*p];
                ++p;
            }
            if (seen & PlainTextByte)
                blank = false;
            if (p != m_p) {
                m_p = p;
                continue;
            }
            const uchar c = *m_p;
            if (c == '&') {
                if (!readReference(m_p, m_end))
                    return false;
                plain = blank = false;
                continue;
            }
            if (c == ']' && startsWith(m_p, m_end, "]]>"))
                return false;
            if (c == '\r')
                plain = false;
            else if (c != ' ' && c != '\t' && c != '\n')
                blank = false;
            if (!character())
                return false;
        }
        if (m_p == m_end)
            return false;
        if constexpr (Report) {
            if (m_p == start)
                return true;
            locate();
            const QByteArrayView raw(start, m_p - start);
            if (blank)
                return m_receiver->characters(blankText(raw)) || stop();
            return m_receiver->characters(QString::fromUtf8(plain ? raw : decoded(raw, Decoding::Text))) || stop();
        }
        return true;
    }

    bool cdata()
    {
        m_p += 9;
        const uchar* start = m_p;
        bool plain = true;
        while (!startsWith(m_p, m_end, "]]>")) {
            if (m_p == m_end)
                return false;
            if (*m_p == '\r')
                plain = false;
            if (!character())
                return false;
        }
        const QByteArrayView raw(start, m_p - start);
        m_p += 3;
        if constexpr (Report) {
            locate();
            return m_receiver->cdata(plain ? raw.toByteArray() : decoded(raw, Decoding::CDATA).toByteArray()) || stop();
        }
        return true;
    }

    bool name(QByteArrayView& name)
    {
        const uchar* start = m_p;
        if (m_p == m_end || !isNameStart(*m_p))
            return false;
        const uchar* p = m_p;
        const uchar* const end = m_end;
        while (p < end && isNameChar(*p))
            ++p;
        m_p = p;
        // A prefix, or a name that goes on in characters beyond ASCII, is left to the general reader.
        if (m_p < m_end && (*m_p == ':' || *m_p >= 0x80))
            return false;
        name = QByteArrayView(start, m_p - start);
        return true;
    }

    bool startTag()
    {
        ++m_p;
        QByteArrayView elementName;
        if (!name(elementName))
            return false;
        if (m_depth + 1 > m_maximumDepth)
            return false;
        m_attributeNames.clear();
        if constexpr (Report)
            m_attributes.clear();
        bool declared = false;
        QString declaredUri;
        bool empty = false;
        for (;;) {
            const uchar* beforeSpace = m_p;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == '>') {
                ++m_p;
                break;
            }
            if (*m_p == '/') {
                if (m_end - m_p < 2 || m_p[1] != '>')
                    return false;
                m_p += 2;
                empty = true;
                break;
            }
            QByteArrayView attributeName;
            if (m_p == beforeSpace || !name(attributeName))
                return false;
            for (const QByteArrayView seen : m_attributeNames) {
                if (seen == attributeName)
                    return false;
            }
            m_attributeNames.push_back(attributeName);
            const uchar quote = openValue();
            if (!quote)
                return false;
            const uchar* value = m_p;
            bool plain = true;
            while (m_p < m_end && *m_p != quote) {
                const uchar c = *m_p;
                if (c == '<')
                    return false;
                if (c == '&') {
                    if (!readReference(m_p, m_end))
                        return false;
                    plain = false;
                    continue;
                }
                if (c == '\r' || c == '\n' || c == '\t')
                    plain = false;
                if (!character())
                    return false;
            }
            if (m_p == m_end)
                return false;
            const QByteArrayView raw(value, m_p - value);
            ++m_p;
            // The reserved namespaces cannot be declared the default one; a declaration with references
            // is left to the general reader too.
            if (attributeName == "xmlns"
                && (!plain || raw == "http://www.w3.org/XML/1998/namespace" || raw == "http://www.w3.org/2000/xmlns/"))
                return false;
            if constexpr (Report) {
                const QString text = QString::fromUtf8(plain ? raw : decoded(raw, Decoding::Attribute));
                if (attributeName == "xmlns") {
                    declared = true;
                    declaredUri = text;
                } else {
                    const int32_t index = nameIndex(attributeName);
                    m_attributes.insert(
                        index < 0 ? QString::fromLatin1(attributeName) : m_nameTable[size_t(index)].text, text);
                }
            }
        }
        ++m_depth;
        if constexpr (Report) {
            if (size_t(m_depth) > m_levels.size())
                m_levels.resize(size_t(m_depth));
            nameLevel(elementName);
            Level& level = m_levels[size_t(m_depth) - 1];
            const QString& inherited = m_depth > 1 ? m_levels[size_t(m_depth) - 2].namespaceUri : m_noUri;
            if (!declared) {
                if (!level.namespaceUri.isSharedWith(inherited))
                    level.namespaceUri = inherited;
            } else if (declaredUri != level.namespaceUri) {
                level.namespaceUri = declaredUri == inherited ? inherited : declaredUri;
            }
            locate();
            if (!m_receiver->startElement(level.nameText, level.namespaceUri, m_attributes))
                return stop();
            if (empty)
                return endElement();
        } else {
            if (size_t(m_depth) > m_levels.size())
                m_levels.resize(size_t(m_depth));
            m_levels[size_t(m_depth) - 1].name = elementName;
            if (empty)
                --m_depth;
        }
        return true;
    }

    bool endTag()
    {
        m_p += 2;
        QByteArrayView elementName;
        if (!name(elementName) || m_depth == 0 || m_levels[size_t(m_depth) - 1].name != elementName)
            return false;
        skipSpace();
        if (m_p == m_end || *m_p != '>')
            return false;
        ++m_p;
        if constexpr (Report)
            return endElement();
        --m_depth;
        return true;
    }

    bool endElement()
    {
        const Level& level = m_levels[size_t(m_depth) - 1];
        --m_depth;
        locate();
        return m_receiver->endElement(level.nameText, level.namespaceUri) || stop();
    }

    // The receiver asked to stop: the walk ends here.
    bool stop()
    {
        m_stopped = true;
        m_depth = 0;
        return false;
    }

public:
    bool stopped() const { return m_stopped; }

private:
    // How decoded() reads its bytes: text resolves references, attribute values also turn each whitespace
    // character written as such into a space, and a CDATA section only has its line ends normalised (an '&'
    // there is an ordinary character).
    enum class Decoding { Text, Attribute, CDATA };

    // Text with its line ends normalised and references resolved as its kind asks.
    QByteArrayView decoded(QByteArrayView raw, Decoding kind)
    {
        const bool attribute = kind == Decoding::Attribute;
        const bool references = kind != Decoding::CDATA;
        // Emptied without giving back its storage, which the next text reuses.
        m_buffer.resize(0);
        const uchar* p = reinterpret_cast<const uchar*>(raw.data());
        const uchar* end = p + raw.size();
        while (p < end) {
            // The run of characters taken as they are, in one piece.
            const uchar* run = p;
            while (p < end && !(references && *p == '&') && *p != '\r' && !(attribute && (*p == '\n' || *p == '\t')))
                ++p;
            m_buffer.append(reinterpret_cast<const char*>(run), p - run);
            if (p == end)
                break;
            const uchar c = *p;
            if (c == '&') {
                // The walk checked every reference before; one that still does not read must not stop the
                // loop, so it is taken as the character it starts with.
                const uchar* before = p;
                const char32_t value = readReference(p, end);
                if (p == before) {
                    m_buffer.append('&');
                    ++p;
                } else {
                    appendUtf8(m_buffer, value);
                }
            } else if (c == '\r') {
                m_buffer.append(attribute ? ' ' : '\n');
                p += (end - p >= 2 && p[1] == '\n') ? 2 : 1;
            } else {
                m_buffer.append(' ');
                ++p;
            }
        }
        return m_buffer;
    }

    // Runs of whitespace repeat all through an indented document: each is made once, from the bytes as
    // written (line ends normalised).
    QString blankText(QByteArrayView raw)
    {
        for (const auto& [known, text] : m_blanks) {
            if (known == raw)
                return text;
        }
        QString text = QString::fromLatin1(raw.contains('\r') ? decoded(raw, Decoding::Text) : raw);
        if (m_blanks.size() < 64)
            m_blanks.emplace_back(raw.toByteArray(), text);
        return text;
    }

    // Element and attribute names repeat all through a document: each is made once (up to a bound, so
    // that a document of endless distinct names costs no more than it did). Answers -1 beyond the bound.
    int32_t nameIndex(QByteArrayView bytes)
    {
        if (const auto found = m_names.constFind(bytes); found != m_names.cend())
            return *found;
        if (m_nameTable.size() >= 4096)
            return -1;
        const auto index = int32_t(m_nameTable.size());
        m_nameTable.push_back(Name { bytes, QString::fromLatin1(bytes) });
        m_names.insert(bytes, index);
        return index;
    }

    // Names the element just opened at m_depth, from the name its parent's structure foretells when that
    // is the one, else from the table.
    void nameLevel(QByteArrayView elementName)
    {
        Level* parent = m_depth > 1 ? &m_levels[size_t(m_depth) - 2] : nullptr;
        // The name whose link foretells this one, as an index: adding a name to the table may move it.
        const bool foretells = parent && parent->nameIndex >= 0;
        const bool afterSibling = foretells && parent->lastChild >= 0;
        const int32_t previous = !foretells ? -1 : afterSibling ? parent->lastChild : parent->nameIndex;
        const auto foretold = [this, previous, afterSibling]() -> int32_t& {
            Name& name = m_nameTable[size_t(previous)];
            return afterSibling ? name.next : name.firstChild;
        };
        int32_t index = foretells ? foretold() : -1;
        if (index < 0 || m_nameTable[size_t(index)].bytes != elementName)
            index = nameIndex(elementName);
        if (foretells) {
            foretold() = index;
            parent->lastChild = index;
        }
        Level& level = m_levels[size_t(m_depth) - 1];
        if (index < 0 || level.nameIndex != index || level.nameText.isNull())
            level.nameText = index < 0 ? QString::fromLatin1(elementName) : m_nameTable[size_t(index)].text;
        level.name = elementName;
        level.nameIndex = index;
        level.lastChild = -1;
    }

    // Tells the receiver how far the walk has come.
    void locate()
    {
        while (m_counted < m_p) {
            const void* found = std::memchr(m_counted, '\n', size_t(m_p - m_counted));
            if (!found) {
                m_counted = m_p;
                break;
            }
            ++m_line;
            m_counted = static_cast<const uchar*>(found) + 1;
            m_lineStart = m_counted;
        }
        m_receiver->setPosition(m_line, qint64(m_p - m_lineStart) + 1);
    }

    const uchar* m_begin;
    const uchar* m_p;
    const uchar* m_end;
    int m_maximumDepth;
    PLXMLDirectReceiver* m_receiver;
    int m_depth = 0;
    bool m_stopped = false;
    std::vector<Level> m_levels;
    std::vector<QByteArrayView> m_attributeNames;
    PLXMLAttributes m_attributes;
    QByteArray m_buffer;
    std::vector<std::pair<QByteArray, QString>> m_blanks;
    // The keys are views into the document, which outlives the walk.
    QHash<QByteArrayView, int32_t> m_names;
    std::vector<Name> m_nameTable;
    const QString m_noUri;
    const uchar* m_counted;
    const uchar* m_lineStart;
    qint64 m_line = 1;
};

} // namespace

PLXMLDirectReader::PLXMLDirectReader(QByteArrayView data, int maximumDepth)
    : m_data(data)
    , m_maximumDepth(maximumDepth)
{ }

bool PLXMLDirectReader::accepts()
{
    if (!m_checked) {
        Walk<false> check(m_data, m_maximumDepth, nullptr);
        m_accepted = check.run();
        m_checked = true;
    }
    return m_accepted;
}

bool PLXMLDirectReader::walk(PLXMLDirectReceiver& receiver)
{
    if (!accepts())
        return false;
    Walk<true> walk(m_data, m_maximumDepth, &receiver);
    walk.run();
    return !walk.stopped();
}
