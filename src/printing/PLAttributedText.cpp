/*
 * Converts rich text between three shapes: a QTextDocument, a flat list of runs, and the
 * keyed-archive form of an attributed string. Runs are the hub: textRuns reads them from a
 * document and setTextRuns writes them back, while archivedAttributedString and
 * runsOfArchivedAttributedString carry them to and from the archive. Print fields and other
 * attachments travel as character properties, so a run's format alone says what its character
 * stands for. Comparison goes through a reduced run that keeps just what the archive can hold, so
 * formats that differ elsewhere still count as the same text.
 */
#include "printing/PLAttributedText.h"

#include "platform/PLArchivedFont.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLVarint.h"
#include "printing/PLPrintInfo.h"
#include "styles/PLColor.h"
#include "styles/PLTextAttributes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString stringKey = QStringLiteral("NSString");
const QString attributesKey = QStringLiteral("NSAttributes");
const QString attributeInfoKey = QStringLiteral("NSAttributeInfo");
const QString fontAttribute = QStringLiteral("NSFont");
const QString colorAttribute = QStringLiteral("NSColor");
const QString paragraphAttribute = QStringLiteral("NSParagraphStyle");
const QString attachmentAttribute = QStringLiteral("NSAttachment");
const QString alignmentKey = QStringLiteral("NSAlignment");
const QString cellKey = QStringLiteral("NSCell");
const QString contentsKey = QStringLiteral("NSContents");
const QString cellAttributesKey = QStringLiteral("PLTextAttributes");

// Stored paragraph alignments: left 0, right 1, centre 2, justified 3, natural 4.
int64_t storedAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & Qt::AlignJustify)
        return 3;
    // Left and a missing alignment both give 0, for which attributeDictionary writes no paragraph
    // style at all.
    return 0;
}

// The way back from storedAlignment, but not a full inverse: natural (4), 0 and unknown numbers
// all become left, so a text read with 4 is written again without a paragraph style.
Qt::Alignment alignmentFromStored(int64_t stored)
{
    switch (stored) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

// The vertical bits are masked off first, since runs are compared by alignment and a stray
// vertical flag would keep equal runs apart. A block with no horizontal alignment counts as left
// for the same reason.
Qt::Alignment blockAlignment(const QTextBlock& block)
{
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    return alignment ? alignment : Qt::Alignment(Qt::AlignLeft);
}

// Adds text to the list, joining it to the last run when format and alignment match and neither
// side is a field or attachment. Empty text adds nothing, so the list never gains an empty run
// here.
void appendRun(QList<PLTextRun>& runs, const QString& text, const QTextCharFormat& format, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    // Print fields stay runs of their own, one character each, as attachments are stored.
    const bool field
        = format.hasProperty(PLPrintFieldIdentifierProperty) || format.hasProperty(PLTextAttachmentProperty);
    if (!field && !runs.isEmpty() && runs.last().format == format && runs.last().alignment == alignment
        && !runs.last().format.hasProperty(PLPrintFieldIdentifierProperty)
        && !runs.last().format.hasProperty(PLTextAttachmentProperty)) {
        runs.last().text += text;
        return;
    }
    // Qt merges neighbouring characters of equal format into one fragment, so two page-number
    // fields side by side arrive as a single text of two characters. They are split here into two
    // runs, each of which is later stored with a length of 1.
    if (field && text.size() > 1) {
        for (QChar c : text)
            runs.append({ QString(c), format, alignment });
        return;
    }
    runs.append({ text, format, alignment });
}

/// The format without what makes a character an attachment or a field.
void clearAttachment(QTextCharFormat& format)
{
    // The object type goes along with the two properties; if it stayed, ordinary characters typed
    // in this format would still be marked as an object.
    format.clearProperty(PLTextAttachmentProperty);
    format.clearProperty(PLPrintFieldIdentifierProperty);
    format.clearProperty(QTextFormat::ObjectType);
}

// Wraps a value as a field of kind Reference. Strings, lists, dictionaries and nested objects are
// stored this way, while plainValue keeps the default kind and serves for the alignment number.
PLArchivedField reference(const QVariant& value)
{
    PLArchivedField field;
    field.kind = PLArchivedField::Kind::Reference;
    field.value = value;
    return field;
}

PLArchivedField plainValue(const QVariant& value)
{
    PLArchivedField field;
    field.value = value;
    return field;
}

// Gives an invalid QVariant both for a missing key and for a field of kind Array or Dictionary, so
// callers need just one check on the result.
QVariant referencedValue(const PLArchivedObject& object, const QString& key)
{
    const PLArchivedField* field = object.field(key);
    return field && field->kind != PLArchivedField::Kind::Array && field->kind != PLArchivedField::Kind::Dictionary
        ? field->value
        : QVariant();
}

QVariantMap attributeDictionary(const QTextCharFormat& format, Qt::Alignment alignment, bool withAttachment);

/// A print field that this program made: an attachment whose cell carries the identifier.
QVariant newFieldAttachment(const QString& identifier, const QTextCharFormat& format)
{
    auto cell = std::make_shared<PLArchivedObject>(QStringLiteral("PLPrintTokenAttachmentCell"),
        QStringList { QStringLiteral("PLPrintTokenAttachmentCell"), QStringLiteral("NSTextAttachmentCell"),
            QStringLiteral("NSCell"), QStringLiteral("NSObject") });
    cell->setField(contentsKey, reference(identifier));
    // The cell repeats the field's font and colour. Passing false for the attachment ends the
    // recursion, because attributeDictionary would otherwise build another field attachment for
    // the same format.
    cell->setField(cellAttributesKey, reference(attributeDictionary(format, Qt::AlignLeft, false)));
    auto attachment = std::make_shared<PLArchivedObject>(QStringLiteral("NSTextAttachment"),
        QStringList { QStringLiteral("NSTextAttachment"), QStringLiteral("NSObject") });
    attachment->setField(cellKey, reference(codingVariant(cell)));
    return codingVariant(attachment);
}

// Writes just the attributes that the format sets itself. An absent key therefore means "not set",
// and a text without font or colour comes back without them instead of with the defaults spelled
// out.
QVariantMap attributeDictionary(const QTextCharFormat& format, Qt::Alignment alignment, bool withAttachment)
{
    QVariantMap attributes;
    if (format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontPointSize))
        attributes.insert(fontAttribute, QVariant::fromValue(format.font()));
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes.insert(colorAttribute, QVariant::fromValue(format.foreground().color()));
    if (const int64_t stored = storedAlignment(alignment)) {
        auto paragraph = std::make_shared<PLArchivedObject>(QStringLiteral("NSMutableParagraphStyle"),
            QStringList { QStringLiteral("NSMutableParagraphStyle"), QStringLiteral("NSParagraphStyle"),
                QStringLiteral("NSObject") });
        paragraph->setField(alignmentKey, plainValue(qint64(stored)));
        attributes.insert(paragraphAttribute, codingVariant(paragraph));
    }
    if (withAttachment) {
        // An attachment read from an archive wins over the identifier, so a field that came from a
        // file is written with its original object. A new one is built only when the format has an
        // identifier and no kept object.
        const QVariant kept = format.property(PLTextAttachmentProperty);
        const QString identifier = printFieldIdentifier(format);
        if (codingObject(kept))
            attributes.insert(attachmentAttribute, kept);
        else if (!identifier.isEmpty())
            attributes.insert(attachmentAttribute, newFieldAttachment(identifier, format));
    }
    return attributes;
}

/// The identifier a stored attachment's cell carries; empty when it is no print field.
QString storedFieldIdentifier(const PLCodingPtr& attachment)
{
    const auto record = std::dynamic_pointer_cast<PLArchivedObject>(attachment);
    if (!record)
        return {};
    // Each missing link on the way from attachment to cell ends in an empty identifier, which the
    // caller treats as an ordinary attachment.
    const auto cell = codingObject<PLArchivedObject>(referencedValue(*record, cellKey));
    if (!cell)
        return {};
    const QVariant contents = referencedValue(*cell, contentsKey);
    QStringList candidates;
    if (contents.typeId() == QMetaType::QString)
        candidates.append(contents.toString());
    // The contents come first in the candidates and so win over the cell's other strings; the
    // remaining keys are a fallback for cells that hold the identifier elsewhere. The contents may
    // be listed twice, which does no harm since the first match ends the search.
    for (const QString& key : cell->keys()) {
        const QVariant value = referencedValue(*cell, key);
        if (value.typeId() == QMetaType::QString)
            candidates.append(value.toString());
    }
    const QStringList names = PLPrintInfo::printFieldNames();
    for (const QString& candidate : candidates) {
        for (const QString& name : names) {
            // The match ignores case but the listed spelling is returned, so "plprintpagenumber"
            // in a file becomes "PLPrintPageNumber" and later comparisons can be exact.
            if (candidate.compare(name, Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    return {};
}

// Turns one stored attribute dictionary into a format and an alignment. A value that is no
// dictionary becomes an empty map here and yields a format without properties, aligned left.
std::pair<QTextCharFormat, Qt::Alignment> formatOfAttributes(const QVariant& value)
{
    const QVariantMap attributes = value.toMap();
    PLTextAttributes text;
    if (const std::optional<QFont> font = archivedAttributeFont(attributes))
        text.setFont(*font);
    if (const PLColorPtr color = archivedAttributeColor(attributes))
        text.setForegroundColor(color->color());
    Qt::Alignment alignment = Qt::AlignLeft;
    // A paragraph style without an alignment reads as 0, which is left.
    if (const auto paragraph = codingObject<PLArchivedObject>(attributes.value(paragraphAttribute)))
        alignment = alignmentFromStored(referencedValue(*paragraph, alignmentKey).toLongLong());
    if (const PLCodingPtr attachment = codingObject(attributes.value(attachmentAttribute))) {
        // The stored object stays on the character even when it is recognised as a field, because
        // attributeDictionary writes it back from there.
        text.character.setProperty(PLTextAttachmentProperty, QVariant::fromValue(attachment));
        const QString identifier = storedFieldIdentifier(attachment);
        if (!identifier.isEmpty()) {
            text.character.setObjectType(PLPrintFieldObjectType);
            text.character.setProperty(PLPrintFieldIdentifierProperty, identifier);
        }
    }
    return { text.character, alignment };
}

} // namespace

QList<PLTextRun> textRuns(const QTextDocument& document)
{
    QList<PLTextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = blockAlignment(block);
        // An empty paragraph has no fragment to take a format from, so its block character format
        // serves for the line break that follows.
        QTextCharFormat last = block.charFormat();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            appendRun(runs, fragment.text(), fragment.charFormat(), alignment);
            last = fragment.charFormat();
        }
        // The break takes the format of the last characters before it and the alignment of the
        // paragraph it ends; the final block gets none. Two blocks "ab" and "c" of equal format
        // and alignment thus become the single run "ab\nc". Attachment marks are cleared first, or
        // the break after a field would count as a field too.
        if (block.next().isValid()) {
            clearAttachment(last);
            appendRun(runs, QStringLiteral("\n"), last, alignment);
        }
    }
    return runs;
}

namespace {

/// What a run stores: characters, font and colour as archived, alignment, the field, or the attachment.
struct StoredRun
{
    QString text;
    std::optional<PLArchivedFont> font;
    std::optional<QRgb> color;
    Qt::Alignment alignment;
    QString field;
    QVariant attachment;

    bool operator==(const StoredRun& other) const = default;
};

// Reduces the runs to what is stored and joins them again, since runs with different formats can
// become equal once other properties are dropped. "ab" and "c" that differ just in such a property
// become "abc". Without this second join, sameText would report a difference where the characters
// and stored attributes agree.
QList<StoredRun> storedRuns(const QTextDocument& document)
{
    QList<StoredRun> result;
    for (const PLTextRun& run : textRuns(document)) {
        StoredRun stored { run.text, {}, {}, run.alignment, printFieldIdentifier(run.format), {} };
        if (run.format.hasProperty(QTextFormat::FontFamilies) || run.format.hasProperty(QTextFormat::FontPointSize))
            stored.font = PLArchivedFont::fromFont(run.format.font());
        if (run.format.hasProperty(QTextFormat::ForegroundBrush))
            stored.color = run.format.foreground().color().rgba();
        // A field is its identifier however it was stored; another attachment is the stored object.
        if (stored.field.isEmpty())
            stored.attachment = run.format.property(PLTextAttachmentProperty);
        // Fields and attachments are kept out of the join on both sides, so each remains one entry
        // of its own.
        if (!result.isEmpty() && stored.field.isEmpty() && !stored.attachment.isValid() && result.last().field.isEmpty()
            && !result.last().attachment.isValid()) {
            StoredRun& last = result.last();
            if (last.font == stored.font && last.color == stored.color && last.alignment == stored.alignment) {
                last.text += stored.text;
                continue;
            }
        }
        result.append(stored);
    }
    return result;
}

} // namespace

bool sameText(const QTextDocument& a, const QTextDocument& b)
{
    return storedRuns(a) == storedRuns(b);
}

// Rebuilds the document from its single empty block. A "\n" in a run opens a new block; a run
// without one continues the current block.
void setTextRuns(QTextDocument& to, const QList<PLTextRun>& runs)
{
    to.clear();
    QTextCursor cursor(&to);
    for (const PLTextRun& run : runs) {
        // Splitting gives one part more than there are breaks: "a\nb" gives two parts and one new
        // block, and "a\n" gives "a" and an empty part that still opens the next block.
        const QStringList paragraphs = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            QTextBlockFormat block = cursor.blockFormat();
            // Alignment belongs to the block, so the last run that touches a paragraph decides it.
            // After a right-aligned "a\n" the new block is first right, then turns left if the
            // next run "b" is left.
            block.setAlignment(run.alignment);
            cursor.setBlockFormat(block);
            cursor.insertText(paragraphs.at(i), run.format);
        }
    }
}

void copyText(const QTextDocument& from, QTextDocument& to)
{
    // Copying a document onto itself is skipped, which leaves its blocks and open cursors
    // undisturbed.
    if (&from != &to)
        setTextRuns(to, textRuns(from));
}

void insertPrintField(QTextCursor& cursor, const QString& identifier)
{
    QTextCharFormat format = cursor.charFormat();
    // The cursor may stand right after another field or attachment and have taken on its marks. A
    // kept attachment would win over the new identifier when the text is archived, so the marks
    // are removed before the new ones are set.
    clearAttachment(format);
    const QTextCharFormat typing = format;
    format.setObjectType(PLPrintFieldObjectType);
    format.setProperty(PLPrintFieldIdentifierProperty, identifier);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    // Text typed after the field is plain text again.
    cursor.setCharFormat(typing);
}

QString printFieldIdentifier(const QTextCharFormat& format)
{
    return format.property(PLPrintFieldIdentifierProperty).toString();
}

// Builds the whole string, one attribute dictionary per distinct pair of format and alignment, and
// a table of run lengths and dictionary indexes. An empty list gives a record with just an empty
// string.
QVariant archivedAttributedString(const QList<PLTextRun>& runs)
{
    auto record = std::make_shared<PLArchivedObject>(QStringLiteral("NSMutableAttributedString"),
        QStringList { QStringLiteral("NSMutableAttributedString"), QStringLiteral("NSAttributedString"),
            QStringLiteral("NSObject") });
    QString text;
    QVariantList dictionaries;
    // Runs of equal attributes share one dictionary.
    QList<std::pair<QTextCharFormat, Qt::Alignment>> distinct;
    QByteArray info;
    for (const PLTextRun& run : runs) {
        text += run.text;
        // The two lists grow together, so a position in one is valid in the other. Runs "ab" bold,
        // "c" plain and "de" bold give two dictionaries and the pairs (2, 0), (1, 1), (2, 0).
        qsizetype index = distinct.indexOf(std::pair(run.format, run.alignment));
        if (index < 0) {
            index = dictionaries.size();
            distinct.append(std::pair(run.format, run.alignment));
            dictionaries.append(attributeDictionary(run.format, run.alignment, true));
        }
        appendVarint(info, uint64_t(run.text.size()));
        appendVarint(info, uint64_t(index));
    }
    record->setField(stringKey, reference(text));
    // A single run stores its dictionary directly and needs no table; the reader tells the two
    // forms apart by whether the attributes are a list.
    if (runs.size() == 1) {
        record->setField(attributesKey, reference(dictionaries.first()));
    } else if (runs.size() > 1) {
        record->setField(attributesKey, reference(dictionaries));
        record->setField(attributeInfoKey, reference(info));
    }
    return codingVariant(record);
}

std::optional<QList<PLTextRun>> runsOfArchivedAttributedString(const QVariant& archived)
{
    // A bare string is accepted as text without attributes, and an empty one as no runs.
    if (archived.typeId() == QMetaType::QString) {
        if (archived.toString().isEmpty())
            return QList<PLTextRun> {};
        return QList<PLTextRun> { { archived.toString(), QTextCharFormat(), Qt::AlignLeft } };
    }
    const auto record = codingObject<PLArchivedObject>(archived);
    const QString className = record ? record->archiveClassName() : QString();
    if (!record
        || (className != QLatin1String("NSAttributedString") && className != QLatin1String("NSMutableAttributedString")
            && !record->archiveClassHierarchy().contains(QStringLiteral("NSAttributedString"))))
        return std::nullopt;
    // A missing string counts as empty text, while a value of another type makes the record
    // unusable.
    const QVariant string = referencedValue(*record, stringKey);
    if (string.isValid() && string.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = string.toString();
    const QVariant attributes = referencedValue(*record, attributesKey);
    QList<PLTextRun> runs;
    if (text.isEmpty())
        return runs;
    if (attributes.typeId() != QMetaType::QVariantList) {
        const auto [format, alignment] = formatOfAttributes(attributes);
        runs.append({ text, format, alignment });
        return runs;
    }
    // A run table: pairs of run length and index into the attribute list, covering the text exactly.
    const QVariantList dictionaries = attributes.toList();
    const QByteArray info = referencedValue(*record, attributeInfoKey).toByteArray();
    qsizetype position = 0;
    qsizetype covered = 0;
    while (position < info.size()) {
        uint64_t length = 0;
        uint64_t index = 0;
        // The index and length are checked while still unsigned 64-bit, before they are narrowed
        // to qsizetype. Comparing with the characters left, not with a sum, avoids overflow. For
        // "abcde" and the pairs (2, 0), (1, 1), (2, 0), covered goes 2, 3, 5.
        if (!readVarint(info, position, length) || !readVarint(info, position, index)
            || index >= uint64_t(dictionaries.size()) || length > uint64_t(text.size() - covered))
            return std::nullopt;
        const auto [format, alignment] = formatOfAttributes(dictionaries.at(qsizetype(index)));
        runs.append({ text.mid(covered, qsizetype(length)), format, alignment });
        covered += qsizetype(length);
    }
    // A table that ends early, or a list of attributes with no table, leaves characters without a
    // format, and the whole text is refused instead of being cut short.
    if (covered != text.size())
        return std::nullopt;
    return runs;
}
