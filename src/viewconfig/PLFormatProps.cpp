/*
 * Holds the default colours of a theme and converts a colour set to and from its archive record.
 * The constructor fills every colour, whereas readFromCoder overwrites all of them with what the
 * record gives and supplies defaults for just a few. The same reading serves a set's own record
 * and the older flat record of a configuration.
 */
#include "viewconfig/PLFormatProps.h"

#include "model/project/PLApplicationValues.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

namespace {

const QString versionKey = QStringLiteral("PLObjectVersion");
// The theme and colour keys are also those of the old flat configuration record. Renaming one here
// would break the reading of both forms.
const QString themeKey = QStringLiteral("PLDisplayConfigTheme");
const QString backgroundKey = QStringLiteral("PLDisplayConfigBackgroundColor");
const QString gridKey = QStringLiteral("PLDisplayConfigGridColor");
const QString todayKey = QStringLiteral("PLDisplayConfigTodayColor");
const QString workfreeKey = QStringLiteral("PLDisplayConfigWorkFreeColor");
const QString projectRangeKey = QStringLiteral("PLDisplayConfigProjectRangeColor");
const QString attentionKey = QStringLiteral("PLDisplayConfigAttentionColor");

// Written with every set. The reading fetches the number but makes no choice by it.
constexpr int64_t formatPropsVersion = 2;

} // namespace

PLFormatProps::PLFormatProps(const QString& theme)
    : m_theme(theme)
{
    // The today line is green with a blue of exactly 1/255.
    m_todayColor = PLColor::colorWithRed(0, 153.0 / 255.0, 1.0 / 255.0, 1);
    m_workfreeColor = PLColor::colorWithCalibratedWhite(0.5, 0.15);
    m_projectRangeColor = PLColor::darkGrayColor();
    m_attentionColor = PLColor::redColor();
    // Only background and grid depend on the theme; the four colours above are the same in both. A
    // name other than the dark theme's, even an unknown one, gets the light pair.
    if (theme == PLThemeDark) {
        m_backgroundColor = PLColor::colorWithRed(23.0 / 255.0, 23.0 / 255.0, 23.0 / 255.0, 1);
        m_gridColor = PLColor::colorWithCalibratedWhite(1.0, 0.1);
    } else {
        m_backgroundColor = PLColor::whiteColor();
        m_gridColor = PLColor::colorWithRed(0, 12.0 / 255.0, 24.0 / 255.0, 0.16);
    }
}

void PLFormatProps::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLFormatProps>(className());
}

void PLFormatProps::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(formatPropsVersion, versionKey);
    coder.encodeObject(QVariant(m_theme), themeKey);
    coder.encodeObject(m_backgroundColor, backgroundKey);
    coder.encodeObject(m_gridColor, gridKey);
    coder.encodeObject(m_todayColor, todayKey);
    coder.encodeObject(m_workfreeColor, workfreeKey);
    coder.encodeObject(m_projectRangeColor, projectRangeKey);
    coder.encodeObject(m_attentionColor, attentionKey);
}

bool PLFormatProps::initWithCoder(PLArchiveReader& coder)
{
    // Missing colours are no failure: the reading leaves them null or fills them in, and the
    // result is true in either case.
    readFromCoder(coder);
    return true;
}

void PLFormatProps::readFromCoder(PLArchiveReader& coder)
{
    // Version 2 holds PLColor objects, older sets the system's colours; decodeColor takes either form.
    coder.decodeInteger(versionKey);
    m_theme = coder.decodeString(themeKey);
    m_backgroundColor = decodeColor(coder, backgroundKey);
    m_gridColor = decodeColor(coder, gridKey);
    m_todayColor = decodeColor(coder, todayKey);
    m_workfreeColor = decodeColor(coder, workfreeKey);
    m_projectRangeColor = decodeColor(coder, projectRangeKey);
    m_attentionColor = decodeColor(coder, attentionKey);
    if (m_theme.isNull())
        m_theme = PLThemeLight;
    // Only the project range and attention colours get a default when absent. The other four may
    // stay null, so users of a decoded set have to check them.
    if (!m_projectRangeColor)
        m_projectRangeColor = PLColor::darkGrayColor();
    if (!m_attentionColor)
        m_attentionColor = PLColor::redColor();
}
