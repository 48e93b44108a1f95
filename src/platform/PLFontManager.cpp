#include "platform/PLFontManager.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace {

// The dots per inch with which Qt turns point sizes into pixels.
double logicalDpi()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchY();
    }
    return 96.0;
}

// Sizes of damaged files (0, negative, huge, not a number) become a readable size.
double sanitizedSize(double size)
{
    if (!std::isfinite(size) || size <= 0.0)
        return 12.0;
    return std::min(size, 4096.0);
}

// Whether each family asked for is installed. The font database answers through fontconfig's alias
// substitution, which costs far more than building the font itself, and every default style asks for
// its families again; an added or removed application font clears the answers.
class InstalledFamilies
{
public:
    bool contains(const QString& family)
    {
        {
            std::lock_guard lock(m_mutex);
            watchApplication();
            const auto it = m_known.constFind(family);
            if (it != m_known.cend())
                return *it;
        }
        // Asked outside the lock: the database may report a change while it loads.
        const bool installed = QFontDatabase::hasFamily(family);
        std::lock_guard lock(m_mutex);
        m_known.insert(family, installed);
        return installed;
    }

private:
    // A new application has a database of its own.
    void watchApplication()
    {
        auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (m_application == application)
            return;
        m_application = application;
        m_known.clear();
        if (application) {
            QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application, [this] {
                std::lock_guard lock(m_mutex);
                m_known.clear();
            });
        }
    }

    std::mutex m_mutex;
    QHash<QString, bool> m_known;
    QPointer<QGuiApplication> m_application;
};

} // namespace

QFont::Weight qtFontWeight(int fontManagerWeight)
{
    // The font manager's scale: 5 is regular, 9 bold; 4 asks for a book face that Qt calls normal.
    static constexpr std::array<QFont::Weight, 16> weights = {
        QFont::Thin, // 0
        QFont::Thin, // 1 ultra light
        QFont::ExtraLight, // 2 thin
        QFont::Light, // 3 light
        QFont::Normal, // 4 book
        QFont::Normal, // 5 regular
        QFont::Medium, // 6 medium
        QFont::DemiBold, // 7 demibold
        QFont::DemiBold, // 8 semibold
        QFont::Bold, // 9 bold
        QFont::Bold, // 10 extra bold on some families
        QFont::ExtraBold, // 11 heavy
        QFont::Black, // 12 black
        QFont::Black, // 13
        QFont::Black, // 14
        QFont::Black, // 15
    };
    return weights[size_t(std::clamp(fontManagerWeight, 0, 15))];
}

double fontSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

void setFontSize(QFont& font, double size)
{
    size = sanitizedSize(size);
    const double whole = std::round(size);
    if (std::fabs(size - whole) < 1e-9)
        font.setPixelSize(int(whole));
    else
        font.setPointSizeF(size * 72.0 / logicalDpi());
}

bool isFontFamilyInstalled(const QString& family)
{
    static InstalledFamilies installed;
    return !family.isEmpty() && installed.contains(family);
}

std::optional<QFont> fontWithFamily(const QString& family, uint32_t traits, int weight, double size)
{
    if (!isFontFamilyInstalled(family))
        return std::nullopt;
    QFont font(family);
    font.setWeight((traits & PLBoldFontMask) ? QFont::Bold : qtFontWeight(weight));
    font.setItalic(traits & PLItalicFontMask);
    if (traits & PLCondensedFontMask)
        font.setStretch(QFont::Condensed);
    else if (traits & PLExpandedFontMask)
        font.setStretch(QFont::Expanded);
    setFontSize(font, size);
    return font;
}

std::optional<QFont> fontWithName(const QString& name, double size)
{
    const QString familyPart = name.section(QLatin1Char('-'), 0, 0);
    if (familyPart.isEmpty())
        return std::nullopt;
    // PostScript names drop the blanks of the family name.
    QString family;
    const QStringList families = QFontDatabase::families();
    for (const QString& candidate : families) {
        QString compact = candidate;
        compact.remove(QLatin1Char(' '));
        if (compact.compare(familyPart, Qt::CaseInsensitive) == 0) {
            family = candidate;
            break;
        }
    }
    if (family.isEmpty())
        return std::nullopt;
    QFont font(family);
    const QString style = name.section(QLatin1Char('-'), 1);
    if (style.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
        font.setWeight(QFont::Bold);
    else if (style.contains(QLatin1String("Light"), Qt::CaseInsensitive))
        font.setWeight(QFont::Light);
    else if (style.contains(QLatin1String("Medium"), Qt::CaseInsensitive))
        font.setWeight(QFont::Medium);
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive)
        || style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
        font.setItalic(true);
    if (style.contains(QLatin1String("Condensed"), Qt::CaseInsensitive))
        font.setStretch(QFont::Condensed);
    setFontSize(font, size);
    return font;
}

QString fontName(const QFont& font)
{
    QString name = font.family();
    name.remove(QLatin1Char(' '));
    QString style;
    if (font.weight() >= QFont::DemiBold)
        style += QLatin1String("Bold");
    else if (font.weight() <= QFont::Light)
        style += QLatin1String("Light");
    if (font.italic())
        style += QLatin1String("Italic");
    if (font.stretch() != QFont::AnyStretch && font.stretch() < QFont::Unstretched)
        style += QLatin1String("Condensed");
    if (!style.isEmpty())
        name += QLatin1Char('-') + style;
    return name;
}

QString fullFaceName(const QString& family, const QString& style)
{
    QString name = family;
    name.remove(QLatin1Char(' '));
    QString face = style;
    face.remove(QLatin1Char(' '));
    return face.isEmpty() ? name : name + QLatin1Char('-') + face;
}

QString fullFaceNameOfFont(const QFont& font)
{
    // The installed style the font stands for: its own style name, else the style of the same weight and
    // slant (the database calls a regular face "Book" or "Regular" where a font computes "Normal").
    const QString family = font.family();
    const QStringList styles = QFontDatabase::styles(family);
    if (!font.styleName().isEmpty() && styles.contains(font.styleName()))
        return fullFaceName(family, font.styleName());
    for (const QString& style : styles) {
        if (QFontDatabase::weight(family, style) == font.weight()
            && QFontDatabase::italic(family, style) == font.italic())
            return fullFaceName(family, style);
    }
    return fullFaceName(family, QFontDatabase::styleString(font));
}

std::optional<QFont> convertFontToFace(const QFont& font, const QString& fullName)
{
    // The family part first: only its styles are compared.
    const QString familyPart = fullName.section(QLatin1Char('-'), 0, 0);
    for (const QString& family : QFontDatabase::families()) {
        QString compact = family;
        compact.remove(QLatin1Char(' '));
        if (compact != familyPart)
            continue;
        for (const QString& style : QFontDatabase::styles(family)) {
            if (fullFaceName(family, style) != fullName)
                continue;
            QFont result = QFontDatabase::font(family, style, 12);
            setFontSize(result, fontSize(font));
            return result;
        }
    }
    return std::nullopt;
}

std::optional<QFont> convertFontToFamily(const QFont& font, const QString& family)
{
    if (!isFontFamilyInstalled(family))
        return std::nullopt;
    QFont result = font;
    result.setFamilies({});
    result.setFamily(family);
    return result;
}

QFont convertFontToSize(const QFont& font, double size)
{
    QFont result = font;
    setFontSize(result, size);
    return result;
}

QFont convertFontToHaveTrait(const QFont& font, uint32_t trait)
{
    QFont result = font;
    if ((trait & PLBoldFontMask) && result.weight() < QFont::Bold)
        result.setWeight(QFont::Bold);
    if (trait & PLItalicFontMask)
        result.setItalic(true);
    return result;
}

QFont convertFontToNotHaveTrait(const QFont& font, uint32_t trait)
{
    QFont result = font;
    if ((trait & PLBoldFontMask) && result.weight() >= QFont::DemiBold)
        result.setWeight(QFont::Normal);
    if (trait & PLItalicFontMask)
        result.setItalic(false);
    if ((trait & PLCondensedFontMask) && result.stretch() != QFont::AnyStretch && result.stretch() < QFont::Unstretched)
        result.setStretch(QFont::AnyStretch);
    return result;
}

uint32_t fontTraits(const QFont& font)
{
    uint32_t traits = 0;
    if (font.weight() >= QFont::DemiBold)
        traits |= PLBoldFontMask;
    if (font.italic())
        traits |= PLItalicFontMask;
    if (font.stretch() != QFont::AnyStretch && font.stretch() < QFont::Unstretched)
        traits |= PLCondensedFontMask;
    if (font.stretch() > QFont::Unstretched)
        traits |= PLExpandedFontMask;
    if (font.fixedPitch())
        traits |= PLFixedPitchFontMask;
    return traits;
}

QFont systemFontOfSize(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The system font may name an alias ("Sans Serif"); keep the family it really draws with, so that
    // the font converts and archives like any other.
    const QString family = QFontInfo(font).family();
    if (!family.isEmpty())
        font.setFamilies({ family });
    setFontSize(font, size);
    return font;
}

QFont boldSystemFontOfSize(double size)
{
    QFont font = systemFontOfSize(size);
    font.setWeight(QFont::Bold);
    return font;
}

PLFontMetrics fontMetrics(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return { metrics.ascent(), -metrics.descent() };
}
