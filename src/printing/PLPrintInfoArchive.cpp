/*
 * Writes print settings to a keyed archive and rebuilds them from one, turning damaged or
 * out-of-range values into usable ones on the way in. encodeWithCoder and initWithCoder share one
 * set of key strings, so a setting added to one needs its counterpart in the other and an entry in
 * knownKeys. The archive's version is read first, because images, borders, the number column and
 * the entry range are interpreted according to it. Data the program cannot model is carried along:
 * texts keep their archived form while unedited, and fields with unfamiliar keys are kept and
 * written back last.
 */
#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLImage.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLArchivedObject.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintInfo.h"

#include <QImage>
#include <QSet>
#include <QTextDocument>

#include <cmath>
#include <limits>

namespace {

// These strings are the field names inside saved archives. A constant can be renamed freely, but
// changing its text makes the value in existing archives unreadable under the new name, and the
// old field would then be treated as an unknown key.
const QString versionKey = QStringLiteral("PLPrintInfoClassVersion");
const QString themeKey = QStringLiteral("PLPrintInfoUsedTheme");
const QString printerNameKey = QStringLiteral("PLPrintInfoPrinterName");
const QString paperNameKey = QStringLiteral("PLPrintInfoPaperName");
const QString paperSizeKey = QStringLiteral("PLPrintInfoPaperSize");
const QString orientationKey = QStringLiteral("PLPrintInfoPaperOrientation");
const QString marginTopKey = QStringLiteral("PLPrintInfoMarginTop");
const QString marginBottomKey = QStringLiteral("PLPrintInfoMarginBottom");
const QString marginLeftKey = QStringLiteral("PLPrintInfoMarginLeft");
const QString marginRightKey = QStringLiteral("PLPrintInfoMarginRight");
const QString drawsHeaderKey = QStringLiteral("PLPrintInfoDrawsHeader");
const QString drawsFooterKey = QStringLiteral("PLPrintInfoDrawsFooter");
const QString headerColumnsKey = QStringLiteral("PLPrintInfoHeaderColumns");
const QString footerColumnsKey = QStringLiteral("PLPrintInfoFooterColumns");
const QString legendPrintTypeKey = QStringLiteral("PLPrintInfoLegendPrintType");
const QString borderTypeKey = QStringLiteral("PLPrintInfoBorderType");
const QString contentScalingKey = QStringLiteral("PLPrintInfoContentScaling");
const QString contentScaleTypeKey = QStringLiteral("PLPrintInfoContentScaleType");
const QString endlessPaperKey = QStringLiteral("PLPrintInfoEndlessPaper");
const QString customPageNumbersKey = QStringLiteral("PLPrintInfoCustomPageNumbers");
const QString customPageNumberStartKey = QStringLiteral("PLPrintInfoCustomPageNumberStart");
const QString printEmptyPagesKey = QStringLiteral("PLPrintInfoPrintEmptyPages");
const QString printTodayIndicatorKey = QStringLiteral("PLPrintInfoPrintTodayIndicator");
const QString printNumberColumnKey = QStringLiteral("PLPrintInfoPrintNumberColumn");
const QString fitTimelineKey = QStringLiteral("PLPrintInfoFitTimeline");
const QString showAllColumnsKey = QStringLiteral("PLPrintInfoShowAllColumns");
// The order is task, resource, assignment and must match the indexes of m_repeatingColumns, since
// both are walked with the same counter.
const QString repeatingColumnKeys[] = { QStringLiteral("PLPrintInfoRepeatingTaskColumns"),
    QStringLiteral("PLPrintInfoRepeatingResourceColumns"), QStringLiteral("PLPrintInfoRepeatingAssignmentsColumns") };
// Header, footer, legend: imageTypeKeys and the local arrays in encodeWithCoder and decodeImages
// use the same order, so index 1 means the footer in all of them.
const QString imageKeys[]
    = { QStringLiteral("PLHeaderImage"), QStringLiteral("PLFooterImage"), QStringLiteral("PLLegendImage") };
const QString imageTypeKeys[] = { QStringLiteral("PLPrintHeaderImageType"), QStringLiteral("PLPrintFooterImageType"),
    QStringLiteral("PLPrintLegendImageType") };
const QString drawsHeaderBorderKey = QStringLiteral("PLPrintInfoDrawsHeaderBorder");
const QString drawsFooterBorderKey = QStringLiteral("PLPrintInfoDrawsFooterBorder");
// The order must follow PLPrintInfo::Text, because the index of a key is also the index into
// m_texts and m_storedTexts. There must be TextCount entries, as the encoding and decoding loops
// run to that bound.
const QString textKeys[] = { QStringLiteral("PLPrintInfoHeaderLeftText"), QStringLiteral("PLPrintInfoHeaderMiddleText"),
    QStringLiteral("PLPrintInfoHeaderRightText"), QStringLiteral("PLPrintInfoFooterLeftText"),
    QStringLiteral("PLPrintInfoFooterMiddleText"), QStringLiteral("PLPrintInfoFooterRightText"),
    QStringLiteral("PLPrintInfoLegendText") };
const QString headerHeightKey = QStringLiteral("PLPrintHeaderHeight");
const QString footerHeightKey = QStringLiteral("PLPrintFooterHeight");
const QString legendHeightKey = QStringLiteral("PLPrintLegendHeight");
const QString legendTextWidthKey = QStringLiteral("PLPrintLegendTextWidth");
const QString entryRangeKey = QStringLiteral("PLPrintEntryRange");
const QString rangeDateFromKey = QStringLiteral("PLPrintEntryRangeDateFrom");
const QString rangeDateToKey = QStringLiteral("PLPrintEntryRangeDateTo");
const QString rangeIdFromKey = QStringLiteral("PLPrintEntryRangeIdFrom");
const QString rangeIdToKey = QStringLiteral("PLPrintEntryRangeIdTo");
const QString rangeConstrainKey = QStringLiteral("PLPrintEntryRangeConstrainTimeline");

const QString sizeValueKey = QStringLiteral("NS.sizeval");
const QString specialKey = QStringLiteral("NS.special");
// The value kind of a size in the system's value archive.
constexpr qint64 sizeValueKind = 2;

// Archives before these versions lack what the versions brought.
constexpr int64_t versionWithRange = 40;
// The test against this value is inclusive: an archive of version 40 may still hold the system's
// image class, one of version 41 is not searched for it.
constexpr int64_t versionWithObjectTexts = 40; // above it, texts and images are stored as they are
constexpr int64_t versionWithImagePositions = 42;
constexpr int64_t versionWithNumberColumn = 60;

// The set of keys this class reads or writes itself; initWithCoder keeps every other field as
// unknown. A key that is encoded but left out here would be collected as unknown on reading and
// then encoded a second time on the next save, with the old value coming after the current one.
// The set is built once, on the first call.
const QSet<QString>& knownKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> result { versionKey, themeKey, printerNameKey, paperNameKey, paperSizeKey, orientationKey,
            marginTopKey, marginBottomKey, marginLeftKey, marginRightKey, drawsHeaderKey, drawsFooterKey,
            headerColumnsKey, footerColumnsKey, legendPrintTypeKey, borderTypeKey, contentScalingKey,
            contentScaleTypeKey, endlessPaperKey, customPageNumbersKey, customPageNumberStartKey, printEmptyPagesKey,
            printTodayIndicatorKey, printNumberColumnKey, fitTimelineKey, showAllColumnsKey, drawsHeaderBorderKey,
            drawsFooterBorderKey, headerHeightKey, footerHeightKey, legendHeightKey, legendTextWidthKey, entryRangeKey,
            rangeDateFromKey, rangeDateToKey, rangeIdFromKey, rangeIdToKey, rangeConstrainKey };
        // The arrays decay to pointers here and lose their length, so the inner bound of 3 holds
        // only for these three lists. The seven text keys need the separate loop below.
        for (const QString* list : { repeatingColumnKeys, imageKeys, imageTypeKeys })
            for (int i = 0; i < 3; ++i)
                result.insert(list[i]);
        for (const QString& key : textKeys)
            result.insert(key);
        return result;
    }();
    return keys;
}

// Seventeen significant digits are enough for any double to read back as exactly the same value;
// 0.1 becomes 0.10000000000000001. Fewer digits could make a paper size differ slightly after
// saving and loading.
QString sizeString(double value)
{
    return QString::number(value, 'g', 17);
}

/// A size as the system's value class archives it.
QVariant archivedSize(const QSizeF& size)
{
    auto value = std::make_shared<PLArchivedObject>(
        QStringLiteral("NSValue"), QStringList { QStringLiteral("NSValue"), QStringLiteral("NSObject") });
    PLArchivedField kind;
    kind.value = sizeValueKind;
    value->setField(specialKey, kind);
    PLArchivedField text;
    // The text is marked as a reference to another archived object, while the kind field above
    // keeps the field's default kind and holds its number directly.
    text.kind = PLArchivedField::Kind::Reference;
    // This is the form sizeOfArchivedValue parses: a width of 842 and a height of 595 give "{842,
    // 595}". Both functions must change together.
    text.value = QStringLiteral("{%1, %2}").arg(sizeString(size.width()), sizeString(size.height()));
    value->setField(sizeValueKey, text);
    return codingVariant(value);
}

/// The size of an archived size value ("{width, height}"); nothing for another value or a size that is
/// not a positive finite paper size.
std::optional<QSizeF> sizeOfArchivedValue(const QVariant& archived)
{
    const auto value = codingObject<PLArchivedObject>(archived);
    const PLArchivedField* field = value ? value->field(sizeValueKey) : nullptr;
    if (!field || field->value.typeId() != QMetaType::QString)
        return std::nullopt;
    QString text = field->value.toString().trimmed();
    if (!text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')))
        return std::nullopt;
    // For "{842, 595}" the braces are cut off and the rest splits into "842" and " 595"; the blank
    // is trimmed before conversion. "{842}" or "{1, 2, 3}" gives a part count other than 2 and is
    // refused.
    const QStringList parts = text.mid(1, text.size() - 2).split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool widthOk = false;
    bool heightOk = false;
    const QSizeF size(parts[0].trimmed().toDouble(&widthOk), parts[1].trimmed().toDouble(&heightOk));
    // Larger than any paper a printer feeds (about 14 m); such a value is damage.
    constexpr double largest = 40000.0;
    // The finite test is needed besides the range tests, because every comparison with NaN is
    // false and a NaN would pass them. Zero is refused too, so a returned size has a positive
    // width and height.
    if (!widthOk || !heightOk || !std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0
        || size.height() <= 0 || size.width() > largest || size.height() > largest)
        return std::nullopt;
    return size;
}

/// The first picture held anywhere in a record of the system's image class (its representations keep the
/// image data), or null.
PLImagePtr imageOfArchivedImage(const QVariant& value, int depth = 0)
{
    // The depth limit ends the search in records that are nested too deeply or refer back to
    // themselves. Depths 0 to 6 are examined; each list and each record costs one level.
    if (depth > 6)
        return nullptr;
    // Any byte array is tried as an image file. Bytes that QImage cannot load give null, which
    // lets the callers above go on to the next item instead of ending the search.
    if (value.typeId() == QMetaType::QByteArray) {
        QImage image;
        return image.loadFromData(value.toByteArray()) ? PLImage::imageWithImage(image) : nullptr;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : value.toList())
            if (PLImagePtr image = imageOfArchivedImage(item, depth + 1))
                return image;
        return nullptr;
    }
    const auto record = codingObject<PLArchivedObject>(value);
    if (!record)
        return nullptr;
    // The search goes depth first through the fields in the order of the record's keys, and the
    // first picture that loads wins.
    for (const QString& key : record->keys()) {
        const PLArchivedField* field = record->field(key);
        QVariant item = field->value;
        // An array field keeps its elements in items rather than in value, so they are gathered
        // into a list that the list branch above can handle. A record at depth 0 thus has its
        // array at depth 1 and the elements at depth 2.
        if (field->kind == PLArchivedField::Kind::Array) {
            QVariantList items;
            for (const PLArchivedField& element : field->items)
                items.append(element.value);
            item = items;
        }
        if (PLImagePtr image = imageOfArchivedImage(item, depth + 1))
            return image;
    }
    return nullptr;
}

// Zero counts as a valid length and is kept, so a margin of 0 survives. A negative value, NaN or
// infinity gives the fallback: -5 with a fallback of 28 yields 28.
double lengthOr(double value, double fallback)
{
    return std::isfinite(value) && value >= 0.0 ? value : fallback;
}

uint64_t idOf(int64_t stored)
{
    // IDs are stored as signed 64-bit integers; a negative one is no ID.
    return stored < 0 ? uint64_t(std::numeric_limits<int64_t>::max()) : uint64_t(stored);
}

} // namespace

// Writes every archived setting in the current layout, then the fields that were not understood on
// reading. The preview zoom and the undo, notification and rebuild switches are left out, as they
// belong to the running object and not to the saved settings.
void PLPrintInfo::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt64(m_classVersion, versionKey);
    coder.encodeInt64(int64_t(m_usedTheme), themeKey);
    // A null name is stored as a null object and an empty one as an empty string. initWithCoder
    // turns anything that is not a string back into a null QString, so the difference survives a
    // round trip.
    coder.encodeObject(m_printerName.isNull() ? QVariant() : QVariant(m_printerName), printerNameKey);
    coder.encodeObject(m_paperName, paperNameKey);
    coder.encodeObject(archivedSize(m_paperSize), paperSizeKey);
    // The orientation is written, but initWithCoder derives it from the paper size and does not
    // read this value.
    coder.encodeInt64(m_paperOrientation, orientationKey);
    coder.encodeDouble(m_marginTop, marginTopKey);
    coder.encodeDouble(m_marginBottom, marginBottomKey);
    coder.encodeDouble(m_marginLeft, marginLeftKey);
    coder.encodeDouble(m_marginRight, marginRightKey);
    coder.encodeBool(m_drawsHeader, drawsHeaderKey);
    coder.encodeBool(m_drawsFooter, drawsFooterKey);
    coder.encodeInt64(int64_t(m_headerColumns), headerColumnsKey);
    coder.encodeInt64(int64_t(m_footerColumns), footerColumnsKey);
    coder.encodeInt64(storedValue(m_legendPrintType), legendPrintTypeKey);
    coder.encodeInt64(storedValue(m_printBorderType), borderTypeKey);
    coder.encodeDouble(m_contentScaling, contentScalingKey);
    coder.encodeInt64(storedValue(m_contentScaleType), contentScaleTypeKey);
    coder.encodeBool(m_endlesPaper, endlessPaperKey);
    coder.encodeBool(m_customPageNumbers, customPageNumbersKey);
    coder.encodeInt64(int64_t(m_customPageNumberStart), customPageNumberStartKey);
    coder.encodeBool(m_printEmptyPages, printEmptyPagesKey);
    coder.encodeBool(m_printTodayIndicator, printTodayIndicatorKey);
    coder.encodeBool(m_printNumberColumn, printNumberColumnKey);
    coder.encodeBool(m_fitTimeline, fitTimelineKey);
    coder.encodeBool(m_showAllColumns, showAllColumnsKey);
    for (size_t i = 0; i < m_repeatingColumns.size(); ++i)
        coder.encodeObject(QVariant(m_repeatingColumns[i]), repeatingColumnKeys[i]);
    const PLImagePtr images[] = { m_headerImage, m_footerImage, m_legendImage };
    for (int i = 0; i < 3; ++i) {
        // A missing image leaves its key out of the archive altogether, while the position below
        // is written in either case.
        if (images[i])
            coder.encodeObject(images[i], imageKeys[i]);
    }
    const PLPrintImagePosition positions[] = { m_headerImageType, m_footerImageType, m_legendImageType };
    for (int i = 0; i < 3; ++i)
        coder.encodeInt64(storedValue(positions[i]), imageTypeKeys[i]);
    coder.encodeBool(m_drawsHeaderBorder, drawsHeaderBorderKey);
    coder.encodeBool(m_drawsFooterBorder, drawsFooterBorderKey);
    for (int i = 0; i < TextCount; ++i)
        encodeText(coder, i, textKeys[i]);
    coder.encodeDouble(m_headerHeight, headerHeightKey);
    coder.encodeDouble(m_footerHeight, footerHeightKey);
    coder.encodeDouble(m_legendHeight, legendHeightKey);
    coder.encodeDouble(m_legendTextWidth, legendTextWidthKey);
    coder.encodeInt64(storedValue(m_range.printRange), entryRangeKey);
    coder.encodeInt64(m_range.dateFrom, rangeDateFromKey);
    coder.encodeInt64(m_range.dateTo, rangeDateToKey);
    // IDs are unsigned in memory but signed in the archive. Without the clamp, an ID such as
    // 18446744073709551615 would be stored as -1; with it, 9223372036854775807 is stored, which
    // idOf returns unchanged.
    coder.encodeInt64(int64_t(std::min<uint64_t>(m_range.idFrom, std::numeric_limits<int64_t>::max())), rangeIdFromKey);
    coder.encodeInt64(int64_t(std::min<uint64_t>(m_range.idTo, std::numeric_limits<int64_t>::max())), rangeIdToKey);
    coder.encodeBool(m_range.constrainTimeline, rangeConstrainKey);
    // The fields are passed on as they were read, without interpretation. Their keys cannot
    // collide with those written above as long as knownKeys is complete.
    if (m_unknownKeys) {
        for (const QString& key : m_unknownKeys->keys())
            coder.encodeField(*m_unknownKeys->field(key), key);
    }
}

// Chooses between the archived form of a text and a newly built one. The document's present runs
// are compared with the runs noted when it was decoded; if they are equal, the archived object is
// written again with all its attributes. After any edit that changes the runs, or when the
// settings were not read from an archive, a new attributed string is built from the runs. An edit
// that is taken back completely therefore also restores the archived form.
void PLPrintInfo::encodeText(PLArchiveWriter& coder, int which, const QString& key) const
{
    const StoredText& stored = m_storedTexts[size_t(which)];
    const QList<PLTextRun> runs = textRuns(*m_texts[size_t(which)]);
    if (stored.archived && stored.runs && *stored.runs == runs)
        coder.encodeObject(codingVariant(stored.archived), key);
    else
        coder.encodeObject(archivedAttributedString(runs), key);
}

// Replaces the settings with those of the archive, substituting a default wherever a value is
// unusable. The result reports only whether the coder is still valid at the end; even when it is
// false, the fields have already been overwritten.
bool PLPrintInfo::initWithCoder(PLArchiveReader& coder)
{
    if (PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder))
        m_document = context->document();
    // Decoding stores into the members directly. Both switches are still off when this function
    // returns, so whoever uses the decoded settings for editing has to turn them on.
    m_registerUndo = false;
    m_notify = false;
    m_uiScaleFactor = 0.0;

    const int64_t version = coder.decodeInt64(versionKey);
    m_usedTheme = uint64_t(std::max<int64_t>(coder.decodeInt64(themeKey), 0));
    const QVariant printerName = coder.decodeObject(printerNameKey);
    m_printerName = printerName.typeId() == QMetaType::QString ? printerName.toString() : QString();
    const QVariant paperName = coder.decodeObject(paperNameKey);
    m_paperName = paperName.typeId() == QMetaType::QString ? paperName.toString() : QString();
    // A damaged size keeps the paper of the document.
    if (const std::optional<QSizeF> size = sizeOfArchivedValue(coder.decodeObject(paperSizeKey)))
        m_paperSize = *size;
    // The size is already stored in its current orientation, so deriving this keeps the two in
    // agreement whatever the archive says. 842 by 595 gives 1 (landscape), 595 by 842 gives 0, and
    // a square sheet counts as landscape. It must follow the size above.
    m_paperOrientation = m_paperSize.width() >= m_paperSize.height() ? 1 : 0;
    m_marginTop = lengthOr(coder.decodeDouble(marginTopKey), 28.0);
    m_marginBottom = lengthOr(coder.decodeDouble(marginBottomKey), 28.0);
    m_marginLeft = lengthOr(coder.decodeDouble(marginLeftKey), 28.0);
    m_marginRight = lengthOr(coder.decodeDouble(marginRightKey), 28.0);
    m_drawsHeader = coder.decodeBool(drawsHeaderKey);
    m_drawsFooter = coder.decodeBool(drawsFooterKey);
    // Only 1 to 3 columns can be laid out; 0, 4 or a negative number becomes 3, the default of the
    // members.
    const auto columns = [&coder](const QString& key) {
        const int64_t stored = coder.decodeInt64(key);
        return stored >= 1 && stored <= 3 ? uint64_t(stored) : uint64_t(3);
    };
    m_headerColumns = columns(headerColumnsKey);
    m_footerColumns = columns(footerColumnsKey);
    m_legendPrintType = enumFromStored(coder.decodeInt64(legendPrintTypeKey), PLLegendPrintType::None);
    m_printBorderType = enumFromStored(coder.decodeInt64(borderTypeKey), PLPrintBorderType::None);
    const double scaling = coder.decodeDouble(contentScalingKey);
    // A scaling of zero or below would leave nothing to print, so unlike the lengths, zero is
    // replaced here, by 1.
    m_contentScaling = std::isfinite(scaling) && scaling > 0.0 ? scaling : 1.0;
    m_contentScaleType = enumFromStored(coder.decodeInt64(contentScaleTypeKey), PLPrintContentScaleType::Natural);
    m_endlesPaper = coder.decodeBool(endlessPaperKey);
    m_customPageNumbers = coder.decodeBool(customPageNumbersKey);
    m_customPageNumberStart = uint64_t(std::max<int64_t>(coder.decodeInt64(customPageNumberStartKey), 0));
    m_printEmptyPages = coder.decodeBool(printEmptyPagesKey);
    m_printTodayIndicator = coder.decodeBool(printTodayIndicatorKey);
    // For an archive of version 42, for example, the key is not consulted at all and the column is
    // printed.
    m_printNumberColumn = version >= versionWithNumberColumn ? coder.decodeBool(printNumberColumnKey) : true;
    m_fitTimeline = coder.decodeBool(fitTimelineKey);
    m_showAllColumns = coder.decodeBool(showAllColumnsKey);
    for (size_t i = 0; i < m_repeatingColumns.size(); ++i) {
        // The list is emptied first so that columns already present do not mix with the stored
        // ones. Elements that are not strings are skipped, and a value that is no list leaves the
        // list empty.
        m_repeatingColumns[i].clear();
        const QVariant stored = coder.decodeObject(repeatingColumnKeys[i]);
        for (const QVariant& column : stored.toList()) {
            if (column.typeId() == QMetaType::QString)
                m_repeatingColumns[i].append(column.toString());
        }
    }
    decodeImages(coder, version);
    decodeTexts(coder, version);
    m_headerHeight = lengthOr(coder.decodeDouble(headerHeightKey), 24.0);
    m_footerHeight = lengthOr(coder.decodeDouble(footerHeightKey), 24.0);
    m_legendHeight = lengthOr(coder.decodeDouble(legendHeightKey), 30.0);
    m_legendTextWidth = lengthOr(coder.decodeDouble(legendTextWidthKey), 40.0);
    decodeRange(coder, version);

    // Collects the fields to be written back by encodeWithCoder. The object is created only when
    // the first such field turns up, so m_unknownKeys is null when there are none, and fields from
    // an earlier decoding are dropped.
    std::shared_ptr<PLArchivedObject> unknown;
    for (const QString& key : coder.allKeys()) {
        if (knownKeys().contains(key))
            continue;
        if (!unknown)
            unknown = std::make_shared<PLArchivedObject>();
        unknown->setField(key, coder.decodeField(key));
    }
    m_unknownKeys = unknown;
    // From here on the settings hold the current layout, whatever version was read. If the old
    // number were kept, the next save would write it beside the newer fields, and loading would
    // then ignore those: version 41 would force the borders on again and recompute the image
    // positions.
    m_classVersion = CurrentClassVersion;
    // A QTextDocument is a QObject and belongs to one thread, so this comes after the last change
    // made to the texts here.
    moveTextsToMainThread();
    return coder.isValid();
}

// Reads the images first, then their positions and the borders, because for old archives a
// position depends on whether its image was found.
void PLPrintInfo::decodeImages(PLArchiveReader& coder, int64_t version)
{
    PLImagePtr* images[] = { &m_headerImage, &m_footerImage, &m_legendImage };
    for (int i = 0; i < 3; ++i) {
        const QVariant stored = coder.decodeObject(imageKeys[i]);
        PLImagePtr image = codingObject<PLImage>(stored);
        // Early versions stored the system's image class.
        if (!image && version <= versionWithObjectTexts)
            image = imageOfArchivedImage(stored);
        *images[i] = image;
    }
    PLPrintImagePosition* positions[] = { &m_headerImageType, &m_footerImageType, &m_legendImageType };
    for (int i = 0; i < 3; ++i) {
        // Archives before version 42 hold no positions: an image that was found is placed at the
        // left, and a missing one gets None. Both borders are switched on for the same archives
        // below.
        if (version < versionWithImagePositions)
            *positions[i] = *images[i] ? PLPrintImagePosition::Left : PLPrintImagePosition::None;
        else
            *positions[i] = enumFromStored(coder.decodeInt64(imageTypeKeys[i]), PLPrintImagePosition::None);
    }
    if (version < versionWithImagePositions) {
        m_drawsHeaderBorder = true;
        m_drawsFooterBorder = true;
    } else {
        m_drawsHeaderBorder = coder.decodeBool(drawsHeaderBorderKey);
        m_drawsFooterBorder = coder.decodeBool(drawsFooterBorderKey);
    }
}

void PLPrintInfo::decodeTexts(PLArchiveReader& coder, int64_t)
{
    // Every version stores the texts as attributed strings; a text missing or unreadable stays empty, and
    // an unreadable one is still written back as it was.
    for (int i = 0; i < TextCount; ++i) {
        QTextDocument& document = *m_texts[size_t(i)];
        document.clear();
        const QVariant stored = coder.decodeObject(textKeys[i]);
        if (const std::optional<QList<PLTextRun>> runs = runsOfArchivedAttributedString(stored))
            setTextRuns(document, *runs);
        StoredText& kept = m_storedTexts[size_t(i)];
        // The archived object is kept even when no runs could be taken from it. The document is
        // then empty, its runs stay equal to the noted ones, and encodeText writes the object back
        // until someone enters text.
        kept.archived = codingObject(stored);
        // The runs are read back from the document instead of using the decoded ones, since the
        // document may represent them differently. encodeText reads them the same way, so an
        // untouched text compares equal.
        kept.runs = kept.archived ? std::make_shared<const QList<PLTextRun>>(textRuns(document)) : nullptr;
    }
}

void PLPrintInfo::decodeRange(PLArchiveReader& coder, int64_t version)
{
    // Without stored limits the whole range is reset, so no limits from before the decoding remain
    // in effect.
    if (version < versionWithRange) {
        m_range = PLPrintEntriesRangeProps::unlimited();
        return;
    }
    m_range.printRange = enumFromStored(coder.decodeInt64(entryRangeKey), PLPrintEntryRangeType::AllEntries);
    m_range.dateFrom = coder.decodeInt64(rangeDateFromKey);
    m_range.dateTo = coder.decodeInt64(rangeDateToKey);
    m_range.idFrom = idOf(coder.decodeInt64(rangeIdFromKey));
    m_range.idTo = idOf(coder.decodeInt64(rangeIdToKey));
    m_range.constrainTimeline = coder.decodeBool(rangeConstrainKey);
}
