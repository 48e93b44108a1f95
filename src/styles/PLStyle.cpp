/*
 * Assembles a style from a cell, usage detail, bar and box part plus cell styles for single
 * columns, and builds, copies, compares and archives the whole. The style passes its project, font
 * family and attention colour down to its parts, and each attached part points back to it as
 * parent. Values that are pushed down need the parts in place first, and the minimum row heights
 * are computed after that from what the parts report. Building, copying and reading switch
 * m_registerUndo and m_notify off at the start and on at the end.
 */
#include "styles/PLStyle.h"

#include "foundation/PLArchiveDecodingContext.h"
#include "model/project/PLApplicationValues.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"

#include <algorithm>

namespace {

// Written with each style. From 2 on the archive is read as holding the usage detail style; for
// lower versions initWithCoder makes a default one.
constexpr int64_t styleVersion = 2;

QString standardStyleName(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLEntryTypesStrings"), key);
}

} // namespace

PLStyle::PLStyle()
    : m_attentionColor(PLColor::redColor())
    , m_theme(PLThemeLight)
    , m_fontFamily(interfaceFontFamily())
{ }

PLStyle::~PLStyle() = default;

PLStylePtr PLStyle::defaultStyleForEntryType(
    const QString& styleType, const QString& theme, const QString& fontFamily, PLProject* project)
{
    auto style = std::make_shared<PLStyle>();
    // Off while the new style is filled, on again once it is complete.
    style->m_registerUndo = style->m_notify = false;
    style->setCellStyle(PLCellStyle::defaultStyleForEntryType(styleType, theme, fontFamily));
    auto usage = PLCellStyle::defaultUsageStyleForEntryType(styleType, theme, fontFamily);
    if (usage)
        usage->setIsUsageStyle(true);
    style->setUsageDetailStyle(usage);
    style->setBarStyle(PLBarStyle::defaultStyleForEntryType(styleType, theme, fontFamily));
    style->setBoxStyle(PLBoxStyle::defaultStyleForEntryType(styleType, theme, fontFamily));
    // From here on the order counts: project and font family are passed to the parts set above,
    // and the row heights are taken from the parts after the font change.
    style->setProject(project);
    style->m_key = styleType;
    style->m_name = standardStyleName(styleType);
    style->m_theme = theme;
    style->setFontFamily(fontFamily);
    style->updateMinimumRowHeight();
    style->m_registerUndo = style->m_notify = true;
    return style;
}

PLStylePtr PLStyle::copy() const
{
    auto result = std::make_shared<PLStyle>(CopyTag());
    // Must be set before the values are taken over, since each part is given m_project as it is
    // attached.
    result->m_project = m_project;
    result->updateValues(*this);
    return result;
}

PLStylePtr PLStyle::copyWithoutParts(bool withoutBar, bool withoutBox) const
{
    auto result = std::make_shared<PLStyle>(CopyTag());
    result->m_project = m_project;
    result->takeOverValues(*this, !withoutBar, !withoutBox);
    return result;
}

void PLStyle::updateValues(const PLStyle& other)
{
    takeOverValues(other, true, true);
}

// Parts left out keep what this style has.
void PLStyle::takeOverValues(const PLStyle& other, bool bar, bool box)
{
    // Switched on again at the end whatever they were before, so a caller that needs them off must
    // switch them off again.
    m_registerUndo = m_notify = false;
    // Parts are copied and not shared, as each has one parent. The copies belong to this style's
    // project, which may differ from that of the other style.
    setCellStyle(other.m_cellStyle ? other.m_cellStyle->copy() : nullptr);
    if (m_cellStyle)
        m_cellStyle->updateValues(*other.m_cellStyle);
    PLCellStylePtr usage = other.m_usageDetailStyle ? other.m_usageDetailStyle->copy() : nullptr;
    if (usage) {
        // The usage part is filled and marked before it is attached, the cell part after.
        usage->updateValues(*other.m_usageDetailStyle);
        usage->setIsUsageStyle(true);
    }
    setUsageDetailStyle(usage);
    if (bar)
        setBarStyle(other.m_barStyle ? other.m_barStyle->copy() : nullptr);
    if (box)
        setBoxStyle(other.m_boxStyle ? other.m_boxStyle->copy() : nullptr);
    forEachPart([this](auto& part) {
        part.setParent(this);
        part.setProject(m_project);
    });
    setName(other.m_name);
    m_key = other.m_key;
    m_theme = other.m_theme;
    // Also converts a bar or box part that was left out and kept. The columns are copied after
    // this step, so it does not touch their fonts.
    setFontFamily(other.m_fontFamily);
    setAttentionColor(other.m_attentionColor);
    copyColumnStyles(other.m_columnStyles);
    // Needs the copied columns, whose heights count too.
    updateMinimumRowHeight();
    m_registerUndo = m_notify = true;
}

namespace {

// Two missing parts are equal; a missing and a present one are not.
template <class T> bool partsEqual(const std::shared_ptr<T>& a, const T* b)
{
    if (!a || !b)
        return !a && !b;
    return a->isEqual(*b);
}

void hashColor(size_t& seed, const PLColorPtr& color)
{
    // Uses the drawing colour at 8 bits per channel, so nearly equal colours may collide. A null
    // colour hashes like a fully transparent black of the RGB kind, which is harmless, as a hash
    // may collide.
    seed = qHashMulti(seed, color ? color->color().rgba() : 0u, color ? color->isGrayScale() : false);
}

} // namespace

// Compares the four parts only. Name, key, theme, font family, project and column styles do not
// count.
bool PLStyle::isEqual(const PLStyle& other) const
{
    return this == &other || hasEqualParts(other.parts());
}

PLStyle::Parts PLStyle::parts() const
{
    // Plain pointers without ownership, valid only while this style keeps these parts.
    return { m_cellStyle.get(), m_usageDetailStyle.get(), m_barStyle.get(), m_boxStyle.get() };
}

bool PLStyle::hasEqualParts(const Parts& parts) const
{
    return partsEqual(m_cellStyle, parts.cell) && partsEqual(m_usageDetailStyle, parts.usageDetail)
        && partsEqual(m_barStyle, parts.bar) && partsEqual(m_boxStyle, parts.box);
}

// Starts from the presence of each part, so that a style without a bar and one with a bar get
// different input. A value may be added here only if the part's isEqual compares it; otherwise
// equal styles could get different fingerprints.
size_t PLStyle::contentFingerprint(const Parts& parts)
{
    // Only values that equality compares exactly, so that equal styles always hash alike.
    size_t seed = qHashMulti(0, bool(parts.cell), bool(parts.usageDetail), bool(parts.bar), bool(parts.box));
    for (const PLCellStyle* cell : { parts.cell, parts.usageDetail }) {
        if (cell) {
            hashColor(seed, cell->cellColor());
            hashColor(seed, cell->fontColor());
        }
    }
    if (const PLBarStyle* bar = parts.bar) {
        // Includes both ends, so it relies on the bar types being consecutive numbers from
        // PLBarTypeNormal to PLBarTypeBaseline.
        for (int32_t type = PLBarTypeNormal; type <= PLBarTypeBaseline; ++type) {
            seed = qHashMulti(seed, bar->barShapeStyleForBarType(type));
            hashColor(seed, bar->barFillColorForBarType(type));
        }
        seed = qHashMulti(seed, bar->leftTextFormat(), bar->rightTextFormat(), bar->insideTextFormat());
    }
    if (const PLBoxStyle* box = parts.box) {
        // The font enters by address, since font values are compared by identity. The fingerprint
        // therefore holds only within the running process and must not be stored.
        seed = qHashMulti(seed, box->boxShapeType(), box->drawStroke(), box->drawFill(), quintptr(box->font().get()));
        hashColor(seed, box->strokeColor());
        hashColor(seed, box->fillColor());
    }
    return seed;
}

void PLStyle::setFontFamily(const QString& family)
{
    m_fontFamily = family;
    changeFontFamily(family);
}

// Unlike setFontFamily, leaves the style's own m_fontFamily as it is.
void PLStyle::changeFontFamily(const QString& family)
{
    forEachPart([&family](auto& part) {
        part.setFontFamily(family);
        part.changeFontFamily(family);
    });
    // std::as_const keeps the loop from detaching the Qt container when it is shared.
    for (const auto& column : std::as_const(m_columnStyles)) {
        // Lasts for one column: the column's undo setting is passed on unchanged, and the other
        // switch is off while its font changes.
        PLQuietScope quiet(*column, column->registerUndo(), false);
        column->setFontFamily(family);
        column->changeFontFamily(family);
    }
}

// Accepts null, so the setters can clear a part through it. The parent is a plain pointer to this
// style and does not keep it alive.
void PLStyle::adopt(const std::shared_ptr<PLCellStyle>& part)
{
    if (part) {
        part->setParent(this);
        part->setProject(m_project);
    }
}

void PLStyle::setCellStyle(const std::shared_ptr<PLCellStyle>& style)
{
    m_cellStyle = style;
    adopt(style);
}

void PLStyle::setUsageDetailStyle(const std::shared_ptr<PLCellStyle>& style)
{
    m_usageDetailStyle = style;
    adopt(style);
}

void PLStyle::setBarStyle(const std::shared_ptr<PLBarStyle>& style)
{
    m_barStyle = style;
    if (style) {
        style->setParent(this);
        style->setProject(m_project);
    }
}

void PLStyle::setBoxStyle(const std::shared_ptr<PLBoxStyle>& style)
{
    m_boxStyle = style;
    if (style) {
        style->setParent(this);
        style->setProject(m_project);
    }
}

std::shared_ptr<PLCellStyle> PLStyle::cellStyleForColumnWithIdentifier(const QString& identifier) const
{
    // A column without a style of its own uses the general cell style, which can be null.
    return m_columnStyles.value(identifier, m_cellStyle);
}

void PLStyle::setProject(PLProject* project)
{
    m_project = project;
    forEachPart([project](auto& part) { part.setProject(project); });
    // Column styles too: a copy taken from another project must not keep that project's link.
    for (const auto& column : std::as_const(m_columnStyles))
        column->setProject(project);
}

void PLStyle::updateMinimumRowHeight()
{
    m_minimumRowHeight = 0;
    if (m_cellStyle)
        m_minimumRowHeight = std::max(m_minimumRowHeight, m_cellStyle->minimumRowHeight());
    for (const auto& column : std::as_const(m_columnStyles))
        m_minimumRowHeight = std::max(m_minimumRowHeight, column->minimumRowHeight());
    // Taken before the bar is counted, because a table row shows no bar. With cells of 16, a
    // column of 20 and a bar of 24, the table height is 20 and the row height 24. Usage detail and
    // box do not count.
    m_minimumTableRowHeight = m_minimumRowHeight;
    if (m_barStyle)
        m_minimumRowHeight = std::max(m_minimumRowHeight, m_barStyle->minimumRowHeight());
}

// The usage detail style is not given the colour, unlike in updateEffectiveBgColor, which reaches
// all four parts.
void PLStyle::setAttentionColor(const PLColorPtr& color)
{
    m_attentionColor = color;
    if (m_cellStyle)
        m_cellStyle->setAttentionColor(color);
    if (m_barStyle)
        m_barStyle->setAttentionColor(color);
    if (m_boxStyle)
        m_boxStyle->setAttentionColor(color);
}

void PLStyle::setUseAttentionColor(bool use)
{
    m_useAttentionColor = use;
    if (m_cellStyle)
        m_cellStyle->setUseAttentionColor(use);
    if (m_barStyle)
        m_barStyle->setUseAttentionColor(use);
    if (m_boxStyle)
        m_boxStyle->setUseAttentionColor(use);
}

void PLStyle::updateEffectiveBgColor()
{
    if (m_cellStyle)
        m_cellStyle->updateEffectiveBgColor();
    if (m_barStyle)
        m_barStyle->updateEffectiveBgColor();
    if (m_boxStyle)
        m_boxStyle->updateEffectiveBgColor();
    if (m_usageDetailStyle)
        m_usageDetailStyle->updateEffectiveBgColor();
}

void PLStyle::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLStyle>(className());
}

void PLStyle::encodeWithCoder(PLArchiveWriter& coder) const
{
    // Project and attention colour are not written: reading takes the project from the decoding
    // context and sets the colour to red.
    QVariantMap columns;
    for (auto it = m_columnStyles.cbegin(); it != m_columnStyles.cend(); ++it)
        columns.insert(it.key(), codingVariant(it.value()));
    coder.encodeInteger(styleVersion, QStringLiteral("PLObjectVersion"));
    coder.encodeObject(columns, QStringLiteral("PLStyleColumnStyles"));
    coder.encodeDouble(m_minimumRowHeight, QStringLiteral("PLStyleMinimumRowHeight"));
    coder.encodeDouble(m_minimumTableRowHeight, QStringLiteral("PLStyleMinimumTableRowHeight"));
    coder.encodeObject(QVariant(m_name), QStringLiteral("PLStyleName"));
    coder.encodeObject(QVariant(m_key), QStringLiteral("PLStyleKey"));
    coder.encodeObject(QVariant(m_theme), QStringLiteral("PLStyleTheme"));
    coder.encodeObject(QVariant(m_fontFamily), QStringLiteral("PLStyleFontFamily"));
    coder.encodeObject(m_cellStyle, QStringLiteral("PLStyleCellStyle"));
    coder.encodeObject(m_usageDetailStyle, QStringLiteral("PLUsageDetailStyle"));
    coder.encodeObject(m_barStyle, QStringLiteral("PLStyleBarStyle"));
    coder.encodeObject(m_boxStyle, QStringLiteral("PLStyleBoxStyle"));
}

bool PLStyle::initWithCoder(PLArchiveReader& coder)
{
    m_registerUndo = m_notify = false;
    PLArchiveDecodingContext* unarchiver = PLArchiveDecodingContext::fromCoder(coder);
    const int64_t version = coder.decodeInteger(QStringLiteral("PLObjectVersion"));
    const QVariantMap columns = coder.decodeDictionary(QStringLiteral("PLStyleColumnStyles"));
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // Entries that are not cell styles are skipped without failing the archive.
        if (auto column = codingObject<PLCellStyle>(it.value()))
            m_columnStyles.insert(it.key(), column);
    }
    m_project = unarchiver ? unarchiver->project() : nullptr;

    // Read before the name, because a standard style is named from its key in the current language
    // and not from the archive.
    m_key = coder.decodeString(QStringLiteral("PLStyleKey"));
    // Set while both switches are off, so that the twins of a custom style in the catalogue follow.
    setName(isCustomStyle() ? coder.decodeString(QStringLiteral("PLStyleName")) : standardStyleName(m_key));
    m_theme = coder.decodeString(QStringLiteral("PLStyleTheme"));
    // Tests for null and not for empty, so an archived empty theme is kept.
    if (m_theme.isNull())
        m_theme = PLThemeLight;
    const QString family = coder.decodeString(QStringLiteral("PLStyleFontFamily"));
    // The four parts are read further down, so of the decoded styles this converts the columns
    // only; the parts keep the fonts they were archived with.
    if (!family.isNull())
        setFontFamily(family);
    else
        m_fontFamily = interfaceFontFamily();

    // The parts read next attach to this style; the reader's previous parent comes back afterwards so
    // that nothing read later attaches here by mistake.
    PLStyle* previousParent = unarchiver ? unarchiver->styleParent() : nullptr;
    if (unarchiver)
        unarchiver->setStyleParent(this);
    m_cellStyle = coder.decodeObjectOfClass<PLCellStyle>(QStringLiteral("PLStyleCellStyle"));
    m_barStyle = coder.decodeObjectOfClass<PLBarStyle>(QStringLiteral("PLStyleBarStyle"));
    m_boxStyle = coder.decodeObjectOfClass<PLBoxStyle>(QStringLiteral("PLStyleBoxStyle"));
    // Older archives get a default usage style for the entry type that the parts name. The first
    // name that is not empty wins, in the order cell, bar, box: with an empty cell name and a bar
    // name, the bar's decides. Without any name the normal task type is used.
    if (version >= 2) {
        m_usageDetailStyle = coder.decodeObjectOfClass<PLCellStyle>(QStringLiteral("PLUsageDetailStyle"));
    } else {
        QString type = PLTaskTypeNormal;
        for (const QString& name : { m_cellStyle ? m_cellStyle->defaultStyleName() : QString(),
                 m_barStyle ? m_barStyle->defaultStyleName() : QString(),
                 m_boxStyle ? m_boxStyle->defaultStyleName() : QString() }) {
            if (!name.isEmpty()) {
                type = name;
                break;
            }
        }
        m_usageDetailStyle = PLCellStyle::defaultUsageStyleForEntryType(type, m_theme, m_fontFamily);
    }
    if (unarchiver)
        unarchiver->setStyleParent(previousParent);

    // Set after both branches, so that a decoded usage style is marked as well as a default one.
    if (m_usageDetailStyle)
        m_usageDetailStyle->setIsUsageStyle(true);
    for (const auto& part : { m_cellStyle, m_usageDetailStyle })
        adopt(part);
    // The columns were decoded before this style became the reader's parent, so they are attached
    // here.
    for (const auto& column : std::as_const(m_columnStyles))
        column->setParent(this);
    // Storing the same pointer again changes nothing in the member; the call is made for the
    // parent and project that the setter passes on.
    setBarStyle(m_barStyle);
    setBoxStyle(m_boxStyle);
    // Comes after the parts are attached, as it hands the colour on to them.
    setAttentionColor(PLColor::redColor());
    // The row heights are computed from the parts as read, and the archived heights are not used,
    // so they fit the fonts found on this machine.
    updateMinimumRowHeight();
    m_registerUndo = m_notify = true;
    return true;
}
