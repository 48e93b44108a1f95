/*
 * Builds, splits and checks hierarchical task codes, one part per outline level. wbsMaskForLevel()
 * picks the item that governs a level, wbsCodeForLevel() generates a part from it, and
 * partsWithoutPrefix() cuts a code back into parts by the same items. isValidWBSCode() compares
 * the leading parts with the summary tasks and lets the last level's item judge the final part.
 * Items hold a plain pointer back to their mask, which setItems() sets, and a custom text that
 * validation overwrites, so checking a code changes the mask.
 */
#include "model/entries/PLWBSMask.h"

#include "foundation/PLArchiveDecodingContext.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScanner.h"

#include <algorithm>
#include <limits>

namespace {

const QString PrefixKey = QStringLiteral("PLWBSMaskPrefix");
const QString VerifyUniqueCodesKey = QStringLiteral("PLWBSMaskVerfiyUniqueCodes");
const QString GenerateCodesKey = QStringLiteral("PLWBSMaskGenerateCodes");
const QString ItemsKey = QStringLiteral("PLWBSMaskItems");
const QString ItemLevelKey = QStringLiteral("PLWBSMaskItemLevel");
const QString ItemTypeKey = QStringLiteral("PLWBSMaskItemType");
const QString ItemLengthKey = QStringLiteral("PLWBSMaskItemLength");
const QString ItemSeparatorKey = QStringLiteral("PLWBSMaskItemSeparator");
// The largest fixed length accepted from an archive; a longer one is read as 0, which means no
// fixed length.
constexpr int32_t MaximumLength = 10;

QString errorString(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), key);
}

void setErrorDescription(QString* errorDescription, const QString& text)
{
    if (errorDescription)
        *errorDescription = text;
}

/// Pads on the left with the fill character, or drops characters on the left, to the length (0: as is).
QString fittedToLength(QString text, int32_t length, QChar fill)
{
    if (length <= 0)
        return text;
    if (text.size() < length)
        return QString(length - text.size(), fill) + text;
    // The right end survives because the last characters change fastest: 123 at length 2 becomes
    // 23.
    return text.right(length);
}

/// Position p as letters: p - 1 in base 26 with the digits A to Z, without leading A.
QString lettersForPosition(int64_t position)
{
    // Positions below 1 count as 1. Position 1 gives A, 26 gives Z, and 27 leaves 26, which yields
    // A and then B, so BA.
    uint64_t value = uint64_t(std::max<int64_t>(position, 1) - 1);
    QString text;
    do {
        text.prepend(QChar(u'A' + char16_t(value % 26)));
        value /= 26;
    } while (value > 0);
    return text;
}

} // namespace

// Item

PLWBSMaskItem::PLWBSMaskItem(PLWBSMask* parent)
    : m_parent(parent)
{ }

std::shared_ptr<PLWBSMaskItem> PLWBSMaskItem::copy() const
{
    auto item = std::make_shared<PLWBSMaskItem>();
    item->updateValues(*this);
    return item;
}

void PLWBSMaskItem::updateValues(const PLWBSMaskItem& other)
{
    m_level = other.m_level;
    m_type = other.m_type;
    m_length = other.m_length;
    m_separator = other.m_separator;
    // The copy still points to the source's mask until setItems() or setParent() gives it a new
    // one.
    m_parent = other.m_parent;
    m_customText = other.m_customText;
}

PLProject* PLWBSMaskItem::project() const
{
    return m_parent ? m_parent->project() : nullptr;
}

PLDocumentInterface* PLWBSMaskItem::document() const
{
    return m_parent ? m_parent->document() : nullptr;
}

QString PLWBSMaskItem::separatorString() const
{
    static const char* const keys[] = { "SeparatorPoint", "SeparatorMinus", "SeparatorPlus", "SeparatorSlash" };
    // 0 means no separator; partsWithoutPrefix() then cuts the level by its length instead.
    if (m_separator < 1 || m_separator > 4)
        return QLatin1String("");
    return PLLocalizedString(QStringLiteral("PLWBSCodeSheetStrings"), QString::fromLatin1(keys[m_separator - 1]));
}

QString PLWBSMaskItem::repeatedPatternCharacter() const
{
    switch (m_type) {
    case Numbers:
        return QStringLiteral("1");
    case UpperCaseLetters:
        return QStringLiteral("A");
    case LowerCaseLetters:
        return QStringLiteral("a");
    case Custom:
        return QStringLiteral("*");
    default:
        return QString();
    }
}

QString PLWBSMaskItem::previewString() const
{
    const QString character = repeatedPatternCharacter();
    if (character.isEmpty())
        return QLatin1String("");
    // A level without a fixed length is shown as a single character; Numbers with length 3 gives
    // 111.
    return character.repeated(m_length > 0 ? m_length : 1);
}

QString PLWBSMaskItem::maskString() const
{
    // The custom text replaces the stars, so a pattern shown in an error carries the summary
    // task's real text.
    if (m_type == Custom && !m_customText.isEmpty())
        return m_customText;
    return previewString();
}

bool PLWBSMaskItem::isValidValue(const QString& value, QString* errorDescription) const
{
    if (value.isEmpty()) {
        setErrorDescription(errorDescription, errorString(QStringLiteral("ValueNotEmpty")));
        return false;
    }
    // The message shows the pattern of the whole mask when the item belongs to one, otherwise just
    // that of this item.
    const QString patternError
        = errorString(QStringLiteral("PLWBSCodeNotValid")).arg(m_parent ? m_parent->maskString() : maskString());
    auto refuse = [&] {
        setErrorDescription(errorDescription, patternError);
        return false;
    };
    // Length 0 accepts any number of characters; otherwise the value must fit exactly, and this
    // holds for custom levels too.
    if (m_length != 0 && value.size() != m_length)
        return refuse();
    auto all = [&value](auto test) { return std::all_of(value.begin(), value.end(), test); };
    switch (m_type) {
    case Numbers:
        if (!all([](QChar c) { return c.isDigit(); }))
            return refuse();
        break;
    case UpperCaseLetters:
        if (!all([](QChar c) { return c.isLetter() && c.isUpper(); }))
            return refuse();
        break;
    case LowerCaseLetters:
        if (!all([](QChar c) { return c.isLetter() && c.isLower(); }))
            return refuse();
        break;
    case Custom:
        // A lone star is what wbsCodeForLevel() starts from when there is no custom text, so it
        // passes here whatever text is set.
        if (value == QLatin1String("*") || m_customText.isEmpty())
            break;
        if (value.size() != m_customText.size())
            return refuse();
        // The custom text serves as a pattern in which a star stands for any character: A*C
        // accepts ABC and refuses ABD.
        for (qsizetype index = 0; index < value.size(); ++index) {
            const QChar pattern = m_customText.at(index);
            if (pattern != QLatin1Char('*') && pattern != value.at(index))
                return refuse();
        }
        break;
    default:
        return refuse();
    }
    return true;
}

// Gives the position that a generated part stands for, the reverse of lettersForPosition() for
// letters. The result 0 means no position: an empty part, a custom level or characters that cannot
// be read.
int64_t PLWBSMaskItem::wbsLevelForString(const QString& string) const
{
    if (string.isEmpty())
        return 0;
    if (m_type == Numbers) {
        PLScanner scanner(string);
        int64_t value = 0;
        return scanner.scanLongLong(&value) ? value : 0;
    }
    if (m_type != UpperCaseLetters && m_type != LowerCaseLetters)
        return 0;
    // Read back the way parts are generated: base 26 with A as 0, so that padding A's change nothing and
    // every generated part (BA is 27) gives its position again.
    int64_t value = 0;
    for (const QChar character : string) {
        const char16_t letter = character.toUpper().unicode();
        if (letter < u'A' || letter > u'Z')
            return 0;
        // Stops before the next step could exceed int64_t; 25 is the largest digit that can be
        // added.
        if (value > (std::numeric_limits<int64_t>::max() - 25) / 26)
            return 0;
        value = value * 26 + (letter - u'A');
    }
    return value + 1;
}

void PLWBSMaskItem::encodeWithCoder(PLArchiveWriter& coder) const
{
    // Neither the parent nor the custom text is stored: the mask sets the parent again through
    // setItems(), and decoding clears the text.
    coder.encodeInteger(m_level, ItemLevelKey);
    coder.encodeInteger(m_type, ItemTypeKey);
    coder.encodeInteger(m_length, ItemLengthKey);
    coder.encodeInteger(m_separator, ItemSeparatorKey);
}

bool PLWBSMaskItem::initWithCoder(PLArchiveReader& coder)
{
    // Damaged values fall back to those of a new item.
    const int64_t level = coder.decodeInteger(ItemLevelKey);
    const int64_t type = coder.decodeInteger(ItemTypeKey);
    const int64_t length = coder.decodeInteger(ItemLengthKey);
    const int64_t separator = coder.decodeInteger(ItemSeparatorKey);
    m_level = level >= 0 ? level : 1;
    // The ranges are tested on the 64-bit values, so a huge stored number cannot be narrowed into
    // a valid one.
    m_type = type >= Numbers && type <= Custom ? int32_t(type) : Numbers;
    m_length = length >= 0 && length <= MaximumLength ? int32_t(length) : 0;
    m_separator = separator >= 0 && separator <= 4 ? int32_t(separator) : 1;
    m_customText = QString();
    return true;
}

// Mask

PLWBSMask::PLWBSMask(PLProject* project)
    : m_project(project)
    , m_standardItem(std::make_shared<PLWBSMaskItem>(this))
{ }

std::shared_ptr<PLWBSMask> PLWBSMask::copy() const
{
    auto mask = std::make_shared<PLWBSMask>();
    mask->updateValues(*this);
    return mask;
}

void PLWBSMask::updateValues(const PLWBSMask& other)
{
    // Copying a mask onto itself would replace its items for nothing and could leave pointers
    // obtained from wbsMaskForLevel() dangling.
    if (&other == this)
        return;
    m_project = other.m_project;
    m_prefix = other.m_prefix;
    m_verifyUniqueCodes = other.m_verifyUniqueCodes;
    m_generateCodes = other.m_generateCodes;
    // The standard item is made new rather than copied, with this mask as its parent.
    m_standardItem = std::make_shared<PLWBSMaskItem>(this);
    QList<std::shared_ptr<PLWBSMaskItem>> items;
    items.reserve(other.m_items.size());
    // The items are copied because setItems() changes their parent; sharing them would turn the
    // other mask's items towards this one.
    for (const auto& item : other.m_items)
        items.append(item->copy());
    setItems(items);
}

PLDocumentInterface* PLWBSMask::document() const
{
    return m_project ? m_project->document() : nullptr;
}

void PLWBSMask::setItems(const QList<std::shared_ptr<PLWBSMaskItem>>& items)
{
    m_items = items;
    // Later code dereferences the items without a test. Removing a null entry moves the items
    // after it up by one level.
    m_items.removeAll(nullptr);
    for (const auto& item : m_items)
        item->setParent(this);
}

// Levels count from 1, and the item is chosen by its place in the list, not by its stored level.
// Levels outside the list get the standard item, so the result is not null. The mask keeps
// ownership.
PLWBSMaskItem* PLWBSMask::wbsMaskForLevel(int64_t level) const
{
    if (level <= 0 || level > m_items.size())
        return m_standardItem.get();
    return m_items[level - 1].get();
}

QString PLWBSMask::wbsCodeForLevel(int64_t level, int64_t childPos, const QString& customText) const
{
    // Level 0 is the project summary task, whose code is the prefix alone.
    if (level < 1)
        return m_prefix.isNull() ? QLatin1String("") : m_prefix;
    const PLWBSMaskItem* item = wbsMaskForLevel(level);
    switch (item->type()) {
    case PLWBSMaskItem::Numbers:
        // Position 7 at length 3 becomes 007.
        return fittedToLength(QString::number(childPos), item->length(), QLatin1Char('0'));
    case PLWBSMaskItem::UpperCaseLetters:
        return fittedToLength(lettersForPosition(childPos), item->length(), QLatin1Char('A'));
    case PLWBSMaskItem::LowerCaseLetters:
        // Padding uses a capital A and lower case comes last, so digits and padding end up alike:
        // 27 at length 4 becomes AABA, then aaba.
        return fittedToLength(lettersForPosition(childPos), item->length(), QLatin1Char('A')).toLower();
    default:
        return fittedToLength(
            customText.isEmpty() ? QStringLiteral("*") : customText, item->length(), QLatin1Char('*'));
    }
}

// A level with a separator runs up to it; one without takes its fixed length, or one character
// when the length is 0. If level 1 ends with a point and level 2 has length 2 and no separator,
// "12.AB" gives 12 and AB.
QStringList PLWBSMask::partsWithoutPrefix(const QString& rest) const
{
    QStringList parts;
    int64_t level = 1;
    QString part;
    // The level's item and separator are taken when the level changes, not for every character.
    int64_t itemLevel = 0;
    const PLWBSMaskItem* item = nullptr;
    QString separator;
    for (qsizetype index = 0; index < rest.size(); ++index) {
        if (itemLevel != level) {
            itemLevel = level;
            item = wbsMaskForLevel(level);
            separator = item->separatorString();
        }
        const QChar character = rest.at(index);
        bool ends = false;
        if (!separator.isEmpty()) {
            // Only the first character of the localized separator is compared, and it is not kept
            // in the part.
            if (character == separator.at(0))
                ends = true;
            else
                part.append(character);
        } else {
            part.append(character);
            const qsizetype length = item->length() > 0 ? item->length() : 1;
            // At the end of the text the part stays open, since the append after the loop adds it;
            // ending it here would leave an extra empty part.
            ends = part.size() >= length && index + 1 < rest.size();
        }
        if (ends) {
            parts.append(part);
            part.clear();
            ++level;
        }
    }
    // The list therefore has at least one part. An empty rest gives one empty part, and "1." gives
    // 1 and an empty part, which isValidValue() refuses.
    parts.append(part);
    return parts;
}

QStringList PLWBSMask::wbsCodePartsForCode(const QString& code) const
{
    // An empty code has no parts at all, whereas a code equal to the prefix yields one empty part.
    if (code.isEmpty())
        return {};
    return partsWithoutPrefix(m_prefix.isEmpty() ? code : code.mid(m_prefix.size()));
}

QString PLWBSMask::maskStringForTask(const PLTask& task) const
{
    const int64_t level = task.outlineLevel();
    // The text begins with the real code of the summary task one level up, so just the task's own
    // part appears as a pattern: below 1.2 with a point and two digits it reads 1.2.11.
    const PLTask* summary = task.summaryTaskWithLevel(level - 1);
    QString text = summary ? summary->wbsCode() : QString();
    // After the project summary task's code (the prefix) the codes carry no separator.
    if (summary && summary->outlineLevel() > 0)
        text += wbsMaskForLevel(summary->outlineLevel())->separatorString();
    return text + wbsMaskForLevel(level)->maskString();
}

bool PLWBSMask::isValidWBSCode(const QString& code, const PLTask& task, QString* errorDescription)
{
    // Without a code or without items there is nothing to check, and the search for duplicates is
    // skipped as well.
    if (code.isEmpty() || m_items.isEmpty())
        return true;
    const QString rest = m_prefix.isEmpty() ? code : code.mid(m_prefix.size());
    const QString format = errorString(QStringLiteral("PLWBSCodeNotValid"));
    const QStringList parts = partsWithoutPrefix(rest);
    // The parts before the last one belong to the summary tasks and must repeat their own parts
    // exactly. A level for which no summary task is found is not compared.
    for (qsizetype index = 0; index + 1 < parts.size(); ++index) {
        const int64_t level = index + 1;
        const PLTask* ancestor = task.summaryTaskWithLevel(level);
        if (ancestor && parts[index] != ancestor->wbsLevelString()) {
            setErrorDescription(errorDescription, format.arg(maskStringForTask(task)));
            return false;
        }
        PLWBSMaskItem* item = wbsMaskForLevel(level);
        // This must precede the check of the last part: if that fails, its message is built from
        // maskString(), which shows these texts. Without a custom level or a summary task the text
        // is cleared, so none remains from an earlier check.
        item->setCustomText(item->type() == PLWBSMaskItem::Custom && ancestor ? ancestor->wbsLevelString() : QString());
    }
    // A task at level 3 needs at least three parts, one for each level down to its own.
    if (parts.size() < task.outlineLevel()) {
        setErrorDescription(errorDescription, format.arg(maskString()));
        return false;
    }
    if (!wbsMaskForLevel(parts.size())->isValidValue(parts.last(), errorDescription))
        return false;
    if (m_verifyUniqueCodes && m_project) {
        for (const auto& other : m_project->tasks()) {
            // The task itself is left out, so keeping its present code is no duplicate. Whole
            // codes are compared, including the prefix.
            if (other.get() != &task && other->wbsCode() == code) {
                setErrorDescription(errorDescription, errorString(QStringLiteral("PLWBSCodeNotUnique")));
                return false;
            }
        }
    }
    return true;
}

// Joins the prefix, the items' strings and the separators between them; the member function passed
// in decides which string an item gives. Prefix P, two digits, a point and one capital letter give
// P11.A in the preview. The last item's separator is left out.
QString PLWBSMask::joinedItemStrings(QString (PLWBSMaskItem::*itemString)() const) const
{
    QString text = m_prefix.isEmpty() ? QLatin1String("") : m_prefix;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        text += (m_items[index].get()->*itemString)();
        if (index + 1 < m_items.size())
            text += m_items[index]->separatorString();
    }
    return text;
}

QString PLWBSMask::previewString() const
{
    return joinedItemStrings(&PLWBSMaskItem::previewString);
}

QString PLWBSMask::maskString() const
{
    return joinedItemStrings(&PLWBSMaskItem::maskString);
}

void PLWBSMask::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(m_prefix.isNull() ? QVariant() : QVariant(m_prefix), PrefixKey);
    coder.encodeBool(m_verifyUniqueCodes, VerifyUniqueCodesKey);
    coder.encodeBool(m_generateCodes, GenerateCodesKey);
    // The standard item is not stored; decoding creates a new one.
    coder.encodeObjects(m_items, ItemsKey);
}

bool PLWBSMask::initWithCoder(PLArchiveReader& coder)
{
    // The project is not part of the archive. Without a decoding context m_project stays as it
    // was.
    if (const PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder))
        m_project = context->project();
    const QVariant prefix = coder.decodeObject(PrefixKey);
    m_prefix = prefix.typeId() == QMetaType::QString ? prefix.toString() : QString();
    m_verifyUniqueCodes = coder.decodeBool(VerifyUniqueCodesKey);
    m_generateCodes = coder.decodeBool(GenerateCodesKey);
    m_standardItem = std::make_shared<PLWBSMaskItem>(this);
    // Decoded items do not know their mask, so they must pass through setItems() to get their
    // parent.
    setItems(coder.decodeArrayOfObjects<PLWBSMaskItem>(ItemsKey));
    return true;
}

void PLWBSMask::registerArchiveClasses()
{
    // A mask's archive contains its items as objects of their own class, so both classes are
    // registered together.
    PLArchiveClassRegistry::registerClass<PLWBSMask>(className());
    PLArchiveClassRegistry::registerClass<PLWBSMaskItem>(PLWBSMaskItem::className());
}
