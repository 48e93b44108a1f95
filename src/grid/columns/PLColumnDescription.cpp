/*
 * Describes one grid column: its identifier, cell class, widths, alignments, filter type and
 * titles. Much of this follows from the identifier, whose prefix tells the entry kind, a custom
 * field or a baseline, and whose trailing digits number the field. Standard columns come through
 * the constructor, custom fields through msProjectCustomColumnWithIdentifier, and stored ones
 * through initWithCoder, which derives the names again instead of reading them. User changes go
 * through undoValues, which applies a map of values, registers its inverse and posts a
 * notification. loadValues takes over only the user-changeable part of a stored description.
 */
#include "grid/columns/PLColumnDescription.h"

#include "foundation/PLUndoSupport.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLDocumentInterface.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLocalizedStringIfPresent.h"
#include "platform/PLUndoManager.h"

#include <QCollator>

#include <algorithm>
#include <array>

namespace {

const QString columnNamesTable = QStringLiteral("PLColumnNamesStrings");
const QString outlineCodeTableKey = QStringLiteral("PLColumnDescriptionOutlineCodeTable");
// Outline codes are text, picked from their lookup table.
const QString outlineCodeCellClass = QStringLiteral("PLOutlineCodeGridCell");

// One kind of custom field. Several kinds share a cell type: Start and Finish are dates, and
// OutlineCode is text. The word therefore tells kinds apart where the type cannot, and the name
// key gives each its own title.
struct CustomKind
{
    const char* word;
    PLCustomCellType type;
    const char* nameKey;
};

// Tested as prefixes in this order, after the entry's prefix.
constexpr std::array<CustomKind, 9> customKinds = { {
    { "Text", PLCustomCellType::Text, "PLCustomColumnText" },
    { "Cost", PLCustomCellType::Cost, "PLCustomColumnCost" },
    { "Date", PLCustomCellType::Date, "PLCustomColumnDate" },
    { "Duration", PLCustomCellType::Duration, "PLCustomColumnDuration" },
    { "Start", PLCustomCellType::Date, "PLCustomColumnStart" },
    { "Finish", PLCustomCellType::Date, "PLCustomColumnFinish" },
    { "Number", PLCustomCellType::Number, "PLCustomColumnNumeric" },
    { "Flag", PLCustomCellType::Flag, "PLCustomColumnFlag" },
    { "OutlineCode", PLCustomCellType::Text, "PLCustomColumnOutlineCode" },
} };

// Custom fields of assignments are not listed, so customKindOf finds no kind for them although
// deriveFromIdentifier marks them as custom.
constexpr std::array<const char*, 2> customEntryPrefixes = { "PLTaskCustomColumn", "PLResourceCustomColumn" };

// The custom kind of an identifier and the prefix that selected it.
const CustomKind* customKindOf(const QString& identifier, QString* prefix = nullptr)
{
    for (const char* entry : customEntryPrefixes) {
        for (const CustomKind& kind : customKinds) {
            // For "PLTaskCustomColumnDuration3" the candidate "PLTaskCustomColumnDuration" matches
            // and is handed back as the prefix, which leaves "3" as the field's number. No word in
            // the table is the start of another, so at most one row fits an identifier.
            const QString candidate = QLatin1String(entry) + QLatin1String(kind.word);
            if (identifier.startsWith(candidate)) {
                if (prefix)
                    *prefix = candidate;
                return &kind;
            }
        }
    }
    return nullptr;
}

// Widths, alignment and filter data type of a custom field by its kind.
struct CustomDefaults
{
    int64_t width;
    int64_t minimum;
    PLTextAlignment alignment;
    PLFilterDataType filter;
};

// The first two numbers are the standard and the minimum width. Dates start at their minimum of
// 79, while a flag starts at 40 and can shrink to 20. Types without a case of their own, Explicit
// among them, take the text values.
CustomDefaults customDefaults(PLCustomCellType type)
{
    switch (type) {
    case PLCustomCellType::Date:
        return { 79, 79, PLTextAlignmentLeft, PLFilterDataType::Date };
    case PLCustomCellType::Duration:
        return { 50, 50, PLTextAlignmentLeft, PLFilterDataType::Duration };
    case PLCustomCellType::Cost:
        return { 50, 50, PLTextAlignmentRight, PLFilterDataType::Decimal };
    case PLCustomCellType::Number:
        return { 50, 50, PLTextAlignmentRight, PLFilterDataType::Decimal };
    case PLCustomCellType::Flag:
        return { 40, 20, PLTextAlignmentCenter, PLFilterDataType::Flag };
    default:
        return { 100, 50, PLTextAlignmentLeft, PLFilterDataType::Text };
    }
}

bool isBaselineIdentifier(const QString& identifier)
{
    return identifier.startsWith(QLatin1String("PLTaskBase")) || identifier.startsWith(QLatin1String("PLResourceBase"))
        || identifier.startsWith(QLatin1String("PLAssignmentBase"));
}

QString localizedNameOf(const QString& identifier)
{
    if (isBaselineIdentifier(identifier)) {
        uint64_t index = 0;
        // The names table is asked for the stem, so numbered baselines share one entry. An
        // identifier ending in "Cost3" shows the name of its "Cost" stem followed by 3; without a
        // number, or with 0, the name stands alone.
        const QString stem = PLColumnDescription::identifierWithoutIndex(identifier, &index);
        const QString name = PLLocalizedString(columnNamesTable, stem);
        return index != 0 ? QStringLiteral("%1 %2").arg(name).arg(index) : name;
    }
    return PLLocalizedString(columnNamesTable, identifier);
}

} // namespace

PLColumnDescription::PLColumnDescription(const QString& identifier, const QString& title, const QString& cellClass,
    bool readOnly, int64_t standardWidth, int64_t minimumWidth, int64_t maximumWidth, int64_t width,
    PLTextAlignment headerAlignment, PLTextAlignment dataAlignment, PLFilterDataType filterDataType,
    PLCustomCellType type)
    : m_identifier(identifier)
    , m_cellClass(type == PLCustomCellType::Explicit ? cellClass : cellClassForCellType(type))
    , m_cellType(type)
    , m_readOnly(readOnly)
    , m_standardWidth(standardWidth)
    , m_minimumWidth(minimumWidth)
    , m_maximumWidth(maximumWidth)
    , m_width(width)
    , m_headerAlignment(headerAlignment)
    , m_dataAlignment(dataAlignment)
    , m_filterDataType(filterDataType)
{
    // Going through setTitle turns an empty title into a null one, which caption and
    // localizedTitle read as no title.
    setTitle(title);
    deriveFromIdentifier();
    m_localizedName = localizedNameOf(identifier);
}

PLColumnDescriptionPtr PLColumnDescription::columnDescriptionWithIdentifier(const QString& identifier,
    const QString& cellClass, bool readOnly, int64_t standardWidth, int64_t minimumWidth, int64_t maximumWidth,
    int64_t width, PLTextAlignment headerAlignment, PLTextAlignment dataAlignment, PLFilterDataType filterDataType)
{
    // The null title makes the column show its localized name, and the Explicit type makes the
    // constructor keep the given cell class instead of choosing one by type.
    return std::make_shared<PLColumnDescription>(identifier, QString(), cellClass, readOnly, standardWidth,
        minimumWidth, maximumWidth, width, headerAlignment, dataAlignment, filterDataType, PLCustomCellType::Explicit);
}

PLColumnDescriptionPtr PLColumnDescription::msProjectCustomColumnWithIdentifier(
    const QString& identifier, uint64_t fieldId, uint64_t secondaryFieldId)
{
    auto description = std::make_shared<PLColumnDescription>();
    description->m_identifier = identifier;
    description->m_fieldId = fieldId;
    description->m_secondaryFieldId = secondaryFieldId;
    // The flag and the identifier must be set before isOutlineCodeColumn is asked below, as it
    // looks at both.
    description->m_isCustomColumn = true;
    description->m_localizedName = localizedCustomColumnTitleForIdentifier(identifier);
    description->m_cellType = customGridCellTypeForIdentifier(identifier);
    // A custom field of no known kind takes the text defaults and keeps -1.
    const PLCustomCellType kind
        = description->m_cellType == PLCustomCellType::Explicit ? PLCustomCellType::Text : description->m_cellType;
    const CustomDefaults defaults = customDefaults(kind);
    // Outline codes have the cell type Text, so the type alone would give them the wrapping text
    // cell. "PLTaskCustomColumnOutlineCode2" gets the outline code cell together with the text
    // widths of 100 and 50.
    description->m_cellClass = description->isOutlineCodeColumn() ? outlineCodeCellClass : cellClassForCellType(kind);
    description->m_standardWidth = description->m_width = defaults.width;
    description->m_minimumWidth = defaults.minimum;
    description->m_maximumWidth = 1000;
    description->m_headerAlignment = PLTextAlignmentLeft;
    description->m_dataAlignment = defaults.alignment;
    description->m_filterDataType = defaults.filter;
    return description;
}

PLCustomCellType PLColumnDescription::customGridCellTypeForIdentifier(const QString& identifier)
{
    const CustomKind* kind = customKindOf(identifier);
    // Explicit stands for an identifier of no known kind; msProjectCustomColumnWithIdentifier
    // keeps it as the cell type but uses the text defaults.
    return kind ? kind->type : PLCustomCellType::Explicit;
}

QString PLColumnDescription::localizedCustomColumnTitleForIdentifier(const QString& identifier)
{
    QString prefix;
    const CustomKind* kind = customKindOf(identifier, &prefix);
    if (!kind)
        return {};
    QString number = identifier;
    // Removing the matched prefix leaves the field number: "PLTaskCustomColumnText12" becomes
    // "12", which follows the localized kind name. An identifier of no known kind has already
    // returned a null string.
    number.remove(prefix);
    return QStringLiteral("%1 %2").arg(PLLocalizedString(columnNamesTable, QLatin1String(kind->nameKey)), number);
}

// Splits off at most two trailing digits as the index. A stem followed by 10 gives 0 from the last
// digit and 10 from the tens digit; 05 gives 5 with both digits removed. With three digits such as
// 123, the 1 stays on the stem and the index is 23. Without digits the index is 0 and the
// identifier comes back whole.
QString PLColumnDescription::identifierWithoutIndex(const QString& identifier, uint64_t* index)
{
    uint64_t number = 0;
    QString stem = identifier;
    if (!stem.isEmpty() && stem.back().isDigit()) {
        const QChar last = stem.back();
        stem.chop(1);
        // isDigit also accepts digits of other scripts. Those are cut from the stem but add
        // nothing to the number, since only ASCII digits are converted.
        if (last >= QLatin1Char('0') && last <= QLatin1Char('9'))
            number = uint64_t(last.unicode() - '0');
        if (!stem.isEmpty() && stem.back().isDigit()) {
            const QChar tens = stem.back();
            stem.chop(1);
            if (tens >= QLatin1Char('1') && tens <= QLatin1Char('9'))
                number += 10 * uint64_t(tens.unicode() - '0');
        }
    }
    if (index)
        *index = number;
    return stem;
}

// The names are the classes of the cells the grid uses for a type. Text and Explicit both end in
// the default, so a caller that has its own class for an Explicit column must check for that
// first, as the constructor and initWithCoder do.
QString PLColumnDescription::cellClassForCellType(PLCustomCellType type)
{
    switch (type) {
    case PLCustomCellType::Date:
        return QStringLiteral("PLDatePickerGridCell");
    case PLCustomCellType::Duration:
        return QStringLiteral("PLDurationTextGridCell");
    case PLCustomCellType::Cost:
        return QStringLiteral("PLCurrencyTextGridCell");
    case PLCustomCellType::Number:
        return QStringLiteral("PLDecimalTextGridCell");
    case PLCustomCellType::Flag:
        return QStringLiteral("PLCheckBoxGridCell");
    default:
        return QStringLiteral("PLWrappingTextGridCell");
    }
}

void PLColumnDescription::deriveFromIdentifier()
{
    // The flag is worked out from the identifier and is not archived, so this must run again
    // whenever the identifier is set. It decides whether resetToDefault applies and whether a
    // column can be an outline code.
    m_isCustomColumn = m_identifier.startsWith(QLatin1String("PLTaskCustom"))
        || m_identifier.startsWith(QLatin1String("PLResourceCustom"))
        || m_identifier.startsWith(QLatin1String("PLAssignmentCustom"));
}

bool PLColumnDescription::isOutlineCodeColumn() const
{
    const CustomKind* kind = m_isCustomColumn ? customKindOf(m_identifier) : nullptr;
    // The word is compared because the cell type is Text for plain text fields as well.
    return kind && qstrcmp(kind->word, "OutlineCode") == 0;
}

void PLColumnDescription::setTitle(const QString& title)
{
    // A null title means that the column has no title of its own. Keeping empty strings out lets
    // the other methods test isNull alone.
    m_title = title.isEmpty() ? QString() : title;
}

QString PLColumnDescription::caption() const
{
    return m_title.isNull() ? m_localizedName : m_title;
}

QString PLColumnDescription::localizedTitle() const
{
    if (m_title.isNull())
        return m_localizedName;
    // A renamed column shows both names: a localized name "Cost" with the title "Budget" reads
    // "Cost (Budget)", so the underlying field stays recognizable.
    return QStringLiteral("%1 (%2)").arg(m_localizedName, m_title);
}

QString PLColumnDescription::localizedParentName() const
{
    const std::array<std::pair<const char*, const char*>, 3> kinds = { {
        { "PLTask", "Task" },
        { "PLResource", "Resource" },
        { "PLAssignment", "Assignment" },
    } };
    for (const auto& [prefix, key] : kinds) {
        // The prefix decides the entry kind, so custom and baseline fields get the same parent
        // name as the standard columns of that kind. Other identifiers get an empty name.
        if (m_identifier.startsWith(QLatin1String(prefix)))
            return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
    }
    return QString(QLatin1String(""));
}

QString PLColumnDescription::localizedDescription() const
{
    // Only Explicit columns have descriptions to look up; columns typed as custom fields return
    // early.
    if (m_cellType != PLCustomCellType::Explicit)
        return QString(QLatin1String(""));
    QString key = m_identifier;
    if (isBaselineIdentifier(key)) {
        while (!key.isEmpty() && key.front().isDigit())
            key.remove(0, 1);
        // Numbered baselines share one description, so the trailing digits are removed from the
        // key: a stem followed by 10 is looked up as the stem.
        while (!key.isEmpty() && key.back().isDigit())
            key.chop(1);
    }
    // Descriptions are optional: a column without one has none, rather than its identifier.
    return PLLocalizedStringIfPresent(QStringLiteral("PLColumnDescriptionStrings"), key);
}

// Returns the title, width and alignments to those of the standard column with the same
// identifier. Custom columns and identifiers without a standard column stay as they are. The
// fields are set directly, without an undo step or a notification; undoValues is the way that
// provides both.
void PLColumnDescription::resetToDefault()
{
    if (m_isCustomColumn)
        return;
    const PLGridColumnClass* kind = nullptr;
    if (m_identifier.startsWith(QLatin1String("PLTask")))
        kind = &PLGridTaskColumns::gridClass();
    else if (m_identifier.startsWith(QLatin1String("PLResource")))
        kind = &PLGridResourceColumns::gridClass();
    else if (m_identifier.startsWith(QLatin1String("PLAssignment")))
        kind = &PLGridAssignmentColumns::gridClass();
    if (!kind)
        return;
    // The standard column is only read here. Its cell class, width bounds and filter type are not
    // copied, as the user-changeable values are the ones being reset.
    const PLColumnDescriptionPtr standard = kind->standardColumns().value(m_identifier);
    if (!standard)
        return;
    m_title.clear();
    m_width = standard->m_width;
    m_headerAlignment = standard->m_headerAlignment;
    m_dataAlignment = standard->m_dataAlignment;
}

// Applies the values present in the map and leaves the others alone. The old values are collected
// in a second map, and the undo action passes that map back to this method, which registers the
// opposite action in turn, so redo needs no code of its own. Changing a width of 120 to 80 records
// 120. Without a document the values are still applied, but there is neither undo nor a
// notification.
void PLColumnDescription::undoValues(PLDocumentInterface* document, const QVariantMap& values)
{
    QVariantMap inverse;
    QString actionKey;
    int applied = 0;
    // Counts the applied values and keeps the key of the last one, which names the undo action
    // when it is the only one.
    auto note = [&](const char* key) {
        actionKey = QLatin1String(key);
        ++applied;
    };
    if (values.contains(PLColumnCaptionKey)) {
        // The column's own title, null when it has none: recording the shown caption would turn the
        // localized name into a title of its own on undo.
        inverse.insert(PLColumnCaptionKey, m_title);
        setTitle(values.value(PLColumnCaptionKey).toString());
        note("PLUndoActionColumnCaptionChange");
    }
    if (values.contains(PLColumnWidthKey)) {
        // The old value has to be recorded before the setter runs, or undo would restore the new
        // one. The same order holds for each value here.
        inverse.insert(PLColumnWidthKey, QVariant::fromValue<qint64>(m_width));
        setWidth(values.value(PLColumnWidthKey).toLongLong());
        note("PLUndoActionColumnWidthChange");
    }
    if (values.contains(PLColumnHeaderAlignmentKey)) {
        inverse.insert(PLColumnHeaderAlignmentKey, QVariant::fromValue<qint64>(storedValue(m_headerAlignment)));
        setHeaderAlignment(
            enumFromStored(values.value(PLColumnHeaderAlignmentKey).toLongLong(), PLTextAlignment::Left));
        note("PLUndoActionColumnHeaderAlignmentChange");
    }
    if (values.contains(PLColumnDataAlignmentKey)) {
        inverse.insert(PLColumnDataAlignmentKey, QVariant::fromValue<qint64>(storedValue(m_dataAlignment)));
        setDataAlignment(enumFromStored(values.value(PLColumnDataAlignmentKey).toLongLong(), PLTextAlignment::Left));
        note("PLUndoActionColumnDataAlignmentChange");
    }
    // This is null when no shared pointer owns the column. The undo action would then do nothing
    // and the notification would carry no column, so columns should be held by a
    // PLColumnDescriptionPtr.
    const PLColumnDescriptionPtr self = weak_from_this().lock();
    if (applied > 0 && document) {
        // Several values changed in one call are named as a reset in the undo menu, since no
        // single key would fit.
        if (applied > 1)
            actionKey = QStringLiteral("PLUndoActionColumnReset");
        // A weak pointer keeps the undo stack from holding a removed column alive; if the column
        // is gone, the action does nothing. The document is captured as a plain pointer and has to
        // outlive the action.
        const std::weak_ptr<PLColumnDescription> weak = self;
        registerUndoAction(
            document->undoManager(), this,
            [weak, document, inverse] {
                if (const PLColumnDescriptionPtr column = weak.lock())
                    column->undoValues(document, inverse);
            },
            actionKey);
    }
    // The notification goes out even when the map held none of the known keys, and also on undo
    // and redo, as those come through here too.
    if (document) {
        QVariantMap info;
        if (self)
            info.insert(PLColumnDescriptionKey, codingVariant(self));
        document->postNotification(PLColumnsDidChange, info);
    }
}

// Takes over the stored title, width and alignments; identifier, cell class and bounds stay this
// column's own. With bounds of 50 and 1000, a stored width of 5000 becomes 1000 and one of 10
// becomes 50. The lower bound is the smaller of the two because std::clamp is undefined when its
// lower bound exceeds its upper one.
void PLColumnDescription::loadValues(const PLColumnDescription& stored)
{
    setTitle(stored.m_title);
    // Stored values come from a file: the width stays within this column's bounds, and an alignment
    // outside the three known ones leaves the default.
    m_width = std::clamp(stored.m_width, std::min(m_minimumWidth, m_maximumWidth), m_maximumWidth);
    // The flag is set by initWithCoder, which has to put some alignment in the field and uses
    // left. Without the flag, that substitute would replace this column's default.
    if (!stored.m_headerAlignmentUnknown)
        m_headerAlignment = stored.m_headerAlignment;
    if (!stored.m_dataAlignmentUnknown)
        m_dataAlignment = stored.m_dataAlignment;
    // Other columns have no use for a lookup table, so a stray one in the file is not taken over.
    if (isOutlineCodeColumn())
        m_outlineCodeTable = stored.m_outlineCodeTable;
}

int PLColumnDescription::compareLocalizedTitle(const PLColumnDescription& other) const
{
    // The collator is set up once per thread and not shared between threads. Numeric mode compares
    // digit runs as numbers, so "Text 2" sorts before "Text 10", and case makes no difference.
    static thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(localizedTitle(), other.localizedTitle());
}

int PLColumnDescription::compareFieldId(const PLColumnDescription& other) const
{
    // The ids are compared rather than subtracted, as an unsigned 64-bit difference would wrap and
    // would not fit the int result.
    return m_fieldId < other.m_fieldId ? -1 : (m_fieldId > other.m_fieldId ? 1 : 0);
}

PLColumnDescriptionPtr PLColumnDescription::copy() const
{
    return std::make_shared<PLColumnDescription>(m_identifier, m_title, m_cellClass, m_readOnly, m_standardWidth,
        m_minimumWidth, m_maximumWidth, m_width, m_headerAlignment, m_dataAlignment, m_filterDataType, m_cellType);
}

void PLColumnDescription::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLColumnDescription>(className());
}

// Writes the column under keys that initWithCoder must read with the same spelling, including the
// one for the filter type. The localized name and the custom flag are left out because they follow
// from the identifier, so a file opened in another language shows that language's names.
void PLColumnDescription::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(QVariant(m_identifier), QStringLiteral("PLColumnDescriptionIdentifier"));
    // The unsigned ids pass through a signed integer and are cast back on reading, which keeps all
    // 64 bits.
    coder.encodeInteger(int64_t(m_fieldId), QStringLiteral("PLColumnDescriptionFieldId"));
    coder.encodeInteger(int64_t(m_secondaryFieldId), QStringLiteral("PLColumnDescriptionSecondaryFieldId"));
    coder.encodeObject(QVariant(m_cellClass), QStringLiteral("PLColumnDescriptionCellClass"));
    // A missing key stands for no title, so a column without one does not come back with its shown
    // name as a title.
    if (!m_title.isNull())
        coder.encodeObject(QVariant(m_title), QStringLiteral("PLColumnDescriptionTitle"));
    coder.encodeInteger(m_width, QStringLiteral("PLColumnDescriptionWidth"));
    coder.encodeInteger(storedValue(m_headerAlignment), QStringLiteral("PLColumnDescriptionHeaderAlignment"));
    coder.encodeInteger(storedValue(m_dataAlignment), QStringLiteral("PLColumnDescriptionDataAlignment"));
    coder.encodeBool(m_readOnly, QStringLiteral("PLColumnDescriptionReadOnly"));
    coder.encodeInteger(m_standardWidth, QStringLiteral("PLColumnDescriptionStandardWidth"));
    coder.encodeInteger(m_minimumWidth, QStringLiteral("PLColumnDescriptionMinimumWidth"));
    coder.encodeInteger(m_maximumWidth, QStringLiteral("PLColumnDescriptionMaximumWidth"));
    coder.encodeInteger(storedValue(m_cellType), QStringLiteral("PLColumnDescriptionCellType"));
    coder.encodeInteger(storedValue(m_filterDataType), QStringLiteral("PLColumnDescriptionFilterDateType"));
    if (!m_outlineCodeTable.isEmpty())
        coder.encodeObject(m_outlineCodeTable.archiveDictionary(), outlineCodeTableKey);
}

// Rebuilds the column from its keys in an order that matters: the identifier comes first, then the
// custom flag derived from it, and then the names and the cell class that depend on both.
bool PLColumnDescription::initWithCoder(PLArchiveReader& coder)
{
    m_identifier = coder.decodeString(QStringLiteral("PLColumnDescriptionIdentifier"));
    m_fieldId = uint64_t(coder.decodeInteger(QStringLiteral("PLColumnDescriptionFieldId")));
    m_secondaryFieldId = uint64_t(coder.decodeInteger(QStringLiteral("PLColumnDescriptionSecondaryFieldId")));
    deriveFromIdentifier();
    if (isBaselineIdentifier(m_identifier) || !m_isCustomColumn)
        m_localizedName = localizedNameOf(m_identifier);
    else
        m_localizedName = localizedCustomColumnTitleForIdentifier(m_identifier);
    const QString cellClass = coder.decodeString(QStringLiteral("PLColumnDescriptionCellClass"));
    // A cell type outside the enumeration reads as a text field.
    m_cellType
        = enumFromStored(coder.decodeInteger(QStringLiteral("PLColumnDescriptionCellType")), PLCustomCellType::Text);
    m_filterDataType = enumFromStored(
        coder.decodeInteger(QStringLiteral("PLColumnDescriptionFilterDateType")), PLFilterDataType::None);
    // The stored class name counts only for Explicit columns; for the other types the class is
    // chosen anew from the type, so the two cannot disagree. Outline codes are then corrected, as
    // their type would select the plain text cell.
    m_cellClass = m_cellType == PLCustomCellType::Explicit ? cellClass : cellClassForCellType(m_cellType);
    if (isOutlineCodeColumn())
        m_cellClass = outlineCodeCellClass;
    setTitle(coder.decodeString(QStringLiteral("PLColumnDescriptionTitle")));
    // The width is taken as stored, without a check against the bounds; loadValues clamps it when
    // the values move to a live column.
    m_width = coder.decodeInteger(QStringLiteral("PLColumnDescriptionWidth"));
    // Without a fallback argument the conversion gives an empty optional for an unknown number.
    // That lets the code below use left and still remember that the file held no valid alignment.
    const std::optional<PLTextAlignment> header
        = enumFromStored<PLTextAlignment>(coder.decodeInteger(QStringLiteral("PLColumnDescriptionHeaderAlignment")));
    const std::optional<PLTextAlignment> data
        = enumFromStored<PLTextAlignment>(coder.decodeInteger(QStringLiteral("PLColumnDescriptionDataAlignment")));
    m_headerAlignment = header.value_or(PLTextAlignment::Left);
    m_headerAlignmentUnknown = !header;
    m_dataAlignment = data.value_or(PLTextAlignment::Left);
    m_dataAlignmentUnknown = !data;
    m_readOnly = coder.decodeBool(QStringLiteral("PLColumnDescriptionReadOnly"));
    m_standardWidth = coder.decodeInteger(QStringLiteral("PLColumnDescriptionStandardWidth"));
    m_minimumWidth = coder.decodeInteger(QStringLiteral("PLColumnDescriptionMinimumWidth"));
    m_maximumWidth = coder.decodeInteger(QStringLiteral("PLColumnDescriptionMaximumWidth"));
    // Files written before outline codes had tables have no such key and read an empty table.
    if (const QVariant table = coder.decodeObject(outlineCodeTableKey); table.typeId() == QMetaType::QVariantMap)
        m_outlineCodeTable = PLOutlineCodeTable::fromArchiveDictionary(table.toMap());
    return true;
}
