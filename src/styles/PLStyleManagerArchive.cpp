#include "foundation/PLApplicationPaths.h"
#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLComparisons.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLSchedulingOptionsMenu.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"

#include <QMap>

namespace {

const QString standardKey = QStringLiteral("PLStyleManagerStandardStyles");
const QString customKey = QStringLiteral("PLStyleManagerCustomStyles");

QVariantMap encodedTables(const QHash<QString, PLStyleManager::StyleTable>& tables)
{
    QVariantMap result;
    for (auto theme = tables.cbegin(); theme != tables.cend(); ++theme) {
        QVariantMap table;
        for (auto it = theme->cbegin(); it != theme->cend(); ++it)
            table.insert(it.key(), codingVariant(it.value()));
        result.insert(theme.key(), table);
    }
    return result;
}

// The themed layout holds a table per theme; older documents hold the styles directly.
bool isThemedLayout(const QVariantMap& dictionary)
{
    return !dictionary.isEmpty() && dictionary.cbegin()->metaType() == QMetaType::fromType<QVariantMap>();
}

template <class Part> void silentlySet(const PLStylePtr& style, Part setter)
{
    PLQuietScope quiet(*style, PLSwitchesOnAtEnd {});
    setter(*style);
}

// Equality of styles leaves out the column styles; a converted style must not lose its column formats
// to a style without them.
bool sameColumnStyles(const PLStyle::ColumnStyles& left, const PLStyle::ColumnStyles& right)
{
    if (left.size() != right.size())
        return false;
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        const PLCellStylePtr other = right.value(it.key());
        if (!other || !it.value()->isEqual(*other))
            return false;
    }
    return true;
}

// Converted keys come in ascending order: a new one goes after the table's last key without a search
// through thousands of others. A table shared with a copy takes the plain insert, which detaches it.
void insertAscending(PLStyleManager::StyleTable& table, const QString& key, const PLStylePtr& style)
{
    if (table.isDetached() && !table.isEmpty() && table.lastKey() < key)
        table.insert(table.cend(), key, style);
    else
        table.insert(key, style);
}

} // namespace

void PLStyleManager::saveStylesWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(encodedTables(m_standardStyles), standardKey);
    coder.encodeObject(encodedTables(m_customStyles), customKey);
}

bool PLStyleManager::loadStylesWithCoder(PLArchiveReader& coder)
{
    PLArchiveDecodingContext* unarchiver = PLArchiveDecodingContext::fromCoder(coder);
    if (PLProject* project = unarchiver ? unarchiver->project() : nullptr) {
        setCurrentTheme(project->currentTheme());
        if (!project->fontFamily().isEmpty())
            m_fontFamily = project->fontFamily();
    }
    catalogueChanged();

    const QVariantMap custom = coder.decodeDictionary(customKey);
    if (!custom.isEmpty()) {
        m_customStyles.clear();
        if (isThemedLayout(custom)) {
            for (auto theme = custom.cbegin(); theme != custom.cend(); ++theme) {
                const QVariantMap table = theme->toMap();
                StyleTable& styles = m_customStyles[theme.key()];
                for (auto it = table.cbegin(); it != table.cend(); ++it) {
                    if (PLStylePtr style = codingObject<PLStyle>(*it))
                        styles.insert(it.key(), style);
                }
            }
        } else {
            PLStyleNameSet names;
            for (const QString& theme : themeNames())
                m_customStyles[theme];
            for (auto it = custom.cbegin(); it != custom.cend(); ++it) {
                const PLStylePtr style = codingObject<PLStyle>(*it);
                if (!style)
                    continue;
                const QString name = names.takeFreeName(style->name());
                silentlySet(style, [&name](PLStyle& s) { s.setNameWithoutNotify(name); });
                for (const QString& theme : themeNames())
                    m_customStyles[theme].insert(it.key(), style->copy());
            }
        }
    }

    const QVariantMap standard = coder.decodeDictionary(standardKey);
    if (standard.isEmpty())
        return true;
    const auto takeOver = [this](StyleTable& into, const QVariantMap& table) {
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!m_standardStyleNames.contains(it.key()))
                continue;
            if (PLStylePtr style = codingObject<PLStyle>(*it))
                into.insert(it.key(), style);
        }
    };
    if (isThemedLayout(standard)) {
        for (auto theme = standard.cbegin(); theme != standard.cend(); ++theme) {
            const auto table = m_standardStyles.find(theme.key());
            if (table != m_standardStyles.end())
                takeOver(*table, theme->toMap());
        }
    } else {
        takeOver(m_standardStyles[PLThemeLight], standard);
    }
    return true;
}

void PLStyleManager::cleanUpStyles()
{
    m_standardStyleNames = styleTypes();
    for (StyleTable& table : m_standardStyles) {
        for (const QString& type : { PLHeaderStyleType, PLSummaryTitleStyleType, PLSummaryLabelStyleType,
                 PLKanbanHeaderStyleType, PLKanbanBoxStyleType })
            table.remove(type);
    }
    catalogueChanged();
}

// Conversion of the per-entry formats of older documents

// The key of a style of the current theme equal to one with these parts and column styles: null for a
// standard style (nothing to do), else a custom style's key; none when there is no such style.
std::optional<QString> PLStyleManager::equalStyleKey(
    const PLStyle::Parts& parts, const PLStyle::ColumnStyles& columns, size_t fingerprint) const
{
    const Index& idx = index();
    for (auto it = idx.standardByFingerprint.constFind(fingerprint);
         it != idx.standardByFingerprint.cend() && it.key() == fingerprint; ++it) {
        if ((*it)->hasEqualParts(parts) && sameColumnStyles((*it)->columnStyles(), columns))
            return QString();
    }
    // Looked up in place: a copy of the table would make every new style below copy the whole table.
    const auto current = m_customStyles.constFind(m_currentTheme);
    for (auto it = idx.keysByFingerprint.constFind(fingerprint);
         current != m_customStyles.cend() && it != idx.keysByFingerprint.cend() && it.key() == fingerprint; ++it) {
        const PLStylePtr candidate = current->value(*it);
        if (candidate && candidate->hasEqualParts(parts) && sameColumnStyles(candidate->columnStyles(), columns))
            return *it;
    }
    return std::nullopt;
}

// The key the entry's converted style goes under: a standard style's (null: nothing to do), an equal
// custom style's, or a new custom style's with the converted style's values in every theme.
QString PLStyleManager::convertedStyleKey(const PLStylePtr& converted)
{
    const PLStyle& style = *converted;
    const size_t fingerprint = style.contentFingerprint();
    if (std::optional<QString> equal = equalStyleKey(style.parts(), style.columnStyles(), fingerprint))
        return *equal;
    Index& idx = index();
    const QString key = nextConvertedKey();
    // The converted style owns all its parts: it serves the current theme itself, the others get copies.
    converted->setProject(m_project);
    silentlySet(converted, [&key](PLStyle& s) { s.setKey(key); });
    for (const QString& theme : themeNames())
        insertAscending(m_customStyles[theme], key, theme == m_currentTheme ? converted : style.copy());
    idx.keysByFingerprint.insert(fingerprint, key);
    idx.names.insert(style.name());
    return key;
}

// A new custom key for a converted style: one random UUID, then the same UUID with its last field (48
// bits) counted up, so that the keys of one conversion ascend in the order they are made. They are
// unique as random UUIDs are: a new random one starts over before the field would overflow.
QString PLStyleManager::nextConvertedKey()
{
    Index& idx = index();
    constexpr quint64 fieldEnd = quint64(1) << 48;
    quint64 field = 0;
    for (int i = 2; i < 8; ++i)
        field = field << 8 | idx.convertedKeyBase.data4[i];
    if (idx.convertedKeyBase.isNull() || field + idx.convertedKeysMade >= fieldEnd) {
        idx.convertedKeyBase = QUuid::createUuid();
        idx.convertedKeysMade = 0;
        return nextConvertedKey();
    }
    QUuid uuid = idx.convertedKeyBase;
    field += idx.convertedKeysMade++;
    for (int i = 7; i >= 2; --i, field >>= 8)
        uuid.data4[i] = uchar(field & 0xff);
    // The hexadecimal digits are ASCII: the byte form changes case without the Unicode tables.
    return QStringLiteral("PLCustomStyle") + QLatin1String(uuid.toByteArray(QUuid::WithoutBraces).toUpper());
}

// The key equalStyleKey finds for the style a conversion would make of these formats, worked out from
// the style it would start from (the view's custom style, else the standard style of the entry type).
std::optional<QString> PLStyleManager::equalConvertedStyleKey(const ConvertedFormats& formats) const
{
    const PLStylePtr base = formats.custom ? formats.custom : standardStyleWithName(formats.entryType);
    if (!base)
        return std::nullopt;
    PLStyle::Parts parts = base->parts();
    if (formats.bar)
        parts.bar = formats.bar.get();
    if (formats.box)
        parts.box = formats.box.get();
    PLStyle::ColumnStyles columnStyles = base->columnStyles();
    for (const auto& [column, cell] : formats.columns)
        columnStyles.insert(column, cell);
    return equalStyleKey(parts, columnStyles, PLStyle::contentFingerprint(parts));
}

// The style a conversion makes of the formats: the view's custom style, else the standard style of the
// entry type, else the type's default style, with the formats' copies in place of its parts.
PLStylePtr PLStyleManager::makeConvertedStyle(const ConvertedFormats& formats, const QString& name) const
{
    // An old format equal to the base's part keeps that part; the parts the formats replace are not
    // copied first.
    const auto replaces
        = [](const auto& own, const auto& format) { return format && (!own || !own->isEqual(*format)); };
    const PLStylePtr base = formats.custom ? formats.custom : standardStyleWithName(formats.entryType);
    PLStylePtr style = base
        ? nullptr
        : PLStyle::defaultStyleForEntryType(formats.entryType, m_currentTheme, m_fontFamily, m_project);
    const PLStyle& from = base ? *base : *style;
    const bool newBar = replaces(from.barStyle(), formats.bar);
    const bool newBox = replaces(from.boxStyle(), formats.box);
    if (base)
        style = base->copyWithoutParts(newBar, newBox);
    PLQuietScope quiet(*style, PLSwitchesOnAtEnd {});
    // The converted style is not in the catalogue: its name must not reach the catalogue's styles.
    style->setNameWithoutNotify(name);
    // Copies of the old formats: the style goes into the catalogue, the formats stay the entry's.
    for (const auto& [column, cell] : formats.columns)
        style->setColumnStyle(cell->copy(), column);
    if (newBar)
        style->setBarStyle(formats.bar->copy());
    if (newBox)
        style->setBoxStyle(formats.box->copy());
    style->updateMinimumRowHeight();
    quiet.restore();
    return style;
}

void PLStyleManager::convertFormatsToStylesOfEntry(PLEntry& entry)
{
    // What each view's converted style is made of, in the order it is made.
    const QString entryType = entry.entryTypeString();
    QMap<QString, ConvertedFormats> views;
    const auto formatsOf = [&views, &entryType](const QString& view) -> ConvertedFormats& {
        ConvertedFormats& formats = views[view];
        if (formats.view.isNull()) {
            formats.entryType = entryType;
            formats.view = view;
        }
        return formats;
    };
    const QVariantMap& customStyles = entry.customStyles();
    for (auto it = customStyles.cbegin(); it != customStyles.cend(); ++it) {
        const QString key = it->toString();
        if (key.isEmpty() || views.contains(it.key()))
            continue;
        if (const PLStylePtr style = styleWithName(key))
            formatsOf(it.key()).custom = style;
    }
    const QVariantMap& cellStyles = entry.cellStyles();
    for (auto view = cellStyles.cbegin(); view != cellStyles.cend(); ++view) {
        ConvertedFormats& formats = formatsOf(view.key());
        const QVariantMap tables = view->toMap();
        for (auto table = tables.cbegin(); table != tables.cend(); ++table) {
            const QVariantMap columns = table->toMap();
            for (auto column = columns.cbegin(); column != columns.cend(); ++column) {
                if (PLCellStylePtr cell = codingObject<PLCellStyle>(*column))
                    formats.columns.append({ column.key(), cell });
            }
        }
    }
    const QVariantMap& barStyles = entry.barStyles();
    for (auto view = barStyles.cbegin(); view != barStyles.cend(); ++view) {
        if (const PLBarStylePtr bar = codingObject<PLBarStyle>(*view))
            formatsOf(view.key()).bar = bar;
    }
    const QVariantMap& boxStyles = entry.boxStyles();
    for (auto view = boxStyles.cbegin(); view != boxStyles.cend(); ++view) {
        if (const PLBoxStylePtr box = codingObject<PLBoxStyle>(*view))
            formatsOf(view.key()).box = box;
    }
    if (views.isEmpty())
        return;

    // Names are made only for new styles: most entries of a large document find an existing one.
    auto nameForView = [&entry, prefix = std::optional<QString>()](const QString& view) mutable {
        if (!prefix) {
            QString kind;
            if (dynamic_cast<const PLTask*>(&entry))
                kind = QStringLiteral("Task");
            else if (dynamic_cast<const PLResource*>(&entry))
                kind = QStringLiteral("Resource");
            else if (dynamic_cast<const PLAssignment*>(&entry))
                kind = QStringLiteral("Assignment");
            prefix = kind.isEmpty() ? QString()
                                    : PLLocalizedString(QStringLiteral("LocalizableStrings"), kind) + QLatin1Char(' ')
                    + QString::number(entry.uid());
        }
        return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLConvertedFormatNameFormat"))
            .arg(*prefix, PLLocalizedString(QStringLiteral("PLViewsStrings"), view));
    };

    const bool registerUndo = m_registerUndo;
    const bool notify = m_notify;
    m_registerUndo = m_notify = false;
    for (const ConvertedFormats& formats : std::as_const(views)) {
        // The same format objects on an entry of the same type convert to the same style.
        QString key;
        const auto known = index().convertedKeys.constFind(formats);
        if (known != index().convertedKeys.cend()) {
            key = *known;
        } else if (std::optional<QString> equal = equalConvertedStyleKey(formats)) {
            // An equal style exists: the converted style need not be made.
            key = *equal;
        } else {
            key = convertedStyleKey(makeConvertedStyle(formats, nameForView(formats.view)));
            // Looked up again: a new style clears nothing here, but the index may have been rebuilt.
            index().convertedKeys.insert(formats, key);
        }
        if (!key.isEmpty())
            entry.setCustomStyleName(key, formats.view, false, false);
    }
    m_registerUndo = registerUndo;
    m_notify = notify;
}
