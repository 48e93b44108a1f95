/*
 * Makes colour values from components, drawing colours and archived colours, and derives further
 * ones by brightness, blending or compositing. A factory normally makes an object, fills it
 * through one of the two private setters and hands it out; the setters clamp the components and
 * keep the QColor for drawing in step with them. The brightness and blending calculations read a
 * grey's level as its red, green and blue, so they need no separate case for greys. They check
 * first whether the colour has an RGB form at all. The free functions at the end deal with null
 * colours and with archives.
 */
#include "styles/PLColor.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLNull.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// Components outside 0 to 1 (or not numbers at all, from a damaged file) are clamped as the system's
// calibrated colours clamp them.
double unit(double value)
{
    // std::clamp would let NaN through, as every comparison with it is false. Infinities stop here
    // too, so +infinity becomes 0 and not 1.
    if (!std::isfinite(value))
        return 0.0;
    return std::clamp(value, 0.0, 1.0);
}

// Score of the brightness of RGB components, 0 to 255.
double scoreOf(double red, double green, double blue)
{
    // The weights add up to 1000, so white gives exactly 255. Pure red gives 76.245, pure green
    // 149.685 and pure blue 29.07.
    return (red * 255.0 * 299.0 + green * 255.0 * 587.0 + blue * 255.0 * 114.0) / 1000.0;
}

// A score equal to this counts as light. The grey of level 0.5 scores 127.5 and is just light;
// pure red at 76.245 is dark.
constexpr double lightScore = 125.0;

} // namespace

// Starts with a valid, fully transparent black; a default QColor would be invalid.
PLColor::PLColor()
    : m_color(QColor::fromRgbF(0, 0, 0, 0))
{ }

void PLColor::setGray(double white, double alpha)
{
    m_isGrayScale = true;
    m_white = unit(white);
    // isEqual compares these for greys as well, so they are zeroed to leave level and alpha as the
    // only difference between greys made here.
    m_red = m_green = m_blue = 0.0;
    m_alpha = unit(alpha);
    m_color = QColor::fromRgbF(float(m_white), float(m_white), float(m_white), float(m_alpha));
}

void PLColor::setRGB(double red, double green, double blue, double alpha)
{
    m_isGrayScale = false;
    m_white = 0.0;
    m_red = unit(red);
    m_green = unit(green);
    m_blue = unit(blue);
    m_alpha = unit(alpha);
    m_color = QColor::fromRgbF(float(m_red), float(m_green), float(m_blue), float(m_alpha));
}

PLColorPtr PLColor::colorWithRed(double red, double green, double blue, double alpha)
{
    auto color = std::make_shared<PLColor>();
    color->setRGB(red, green, blue, alpha);
    return color;
}

PLColorPtr PLColor::colorWithCalibratedWhite(double white, double alpha)
{
    auto color = std::make_shared<PLColor>();
    color->setGray(white, alpha);
    return color;
}

PLColorPtr PLColor::colorWithColor(const QColor& color)
{
    if (!color.isValid())
        return nullptr;
    auto result = std::make_shared<PLColor>();
    // Scores and comparisons need RGB components whatever the colour's spec. The result counts as
    // RGB and not as grey, even when the three components are equal.
    const QColor rgb = color.toRgb();
    result->setRGB(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
    // Keep the very colour (it may be of another spec, such as CMYK) for drawing.
    result->m_color = color;
    return result;
}

// Settles the spaces with known components in the switch. Whatever breaks out of it is tried as a
// drawing colour, and only when that is invalid too does the result become a colour without RGB
// form.
PLColorPtr PLColor::colorWithColor(const PLArchivedColor& color)
{
    if (!color.isValid())
        return nullptr;
    const QList<double>& c = color.components();
    switch (color.space()) {
    case PLArchivedColor::CalibratedWhite:
    case PLArchivedColor::DeviceWhite:
        // QList::value gives the default past the end of the list, so a short list is accepted:
        // the single component 0.5 becomes an opaque grey of level 0.5.
        return colorWithCalibratedWhite(c.value(0, 0.0), c.value(1, 1.0));
    case PLArchivedColor::CalibratedRGB:
    case PLArchivedColor::DeviceRGB:
        return colorWithRed(c.value(0, 0.0), c.value(1, 0.0), c.value(2, 0.0), c.value(3, 1.0));
    // A fallback that is itself a catalogue colour is not followed, which limits the recursion to
    // one level; such a colour goes on to the drawing colour below.
    case PLArchivedColor::Catalog:
        // A catalogue colour stands for its fallback colour.
        if (const auto& fallback = color.fallback(); fallback && fallback->space() != PLArchivedColor::Catalog)
            return colorWithColor(*fallback);
        break;
    case PLArchivedColor::ComponentBased:
        // A generic space: grey with one or two components, RGB with three or four.
        if (!c.isEmpty() && c.size() <= 2)
            return colorWithCalibratedWhite(c.value(0, 0.0), c.value(1, 1.0));
        // An empty list, or one with more than four components, leaves the switch unsettled.
        if (c.size() == 3 || c.size() == 4)
            return colorWithRed(c.value(0, 0.0), c.value(1, 0.0), c.value(2, 0.0), c.value(3, 1.0));
        break;
    default:
        break;
    }
    if (const QColor drawn = color.toColor(); drawn.isValid())
        return colorWithColor(drawn);
    // A pattern (or a colour of an unknown space) has no RGB form.
    auto result = std::make_shared<PLColor>();
    // The components stay 0, so only the cleared flag tells this value from opaque RGB black in
    // isEqual.
    result->m_alpha = 1.0;
    result->m_hasRGBForm = false;
    result->m_color = QColor();
    return result;
}

PLColorPtr PLColor::colorWithColor(const QVariant& color)
{
    if (auto plColor = codingObject<PLColor>(color))
        return plColor;
    // Types are matched exactly and not by conversion. A string naming a colour, which QVariant
    // could convert to a QColor, therefore gives null.
    if (color.metaType() == QMetaType::fromType<PLArchivedColor>())
        return colorWithColor(color.value<PLArchivedColor>());
    if (color.metaType() == QMetaType::fromType<QColor>())
        return colorWithColor(color.value<QColor>());
    return nullptr;
}

// The black, white and grey constants are of the grey kind, so this one does not equal
// colorWithRed(0, 0, 0, 1), though both draw the same.
PLColorPtr PLColor::blackColor()
{
    return colorWithCalibratedWhite(0.0, 1.0);
}

PLColorPtr PLColor::darkGrayColor()
{
    return colorWithCalibratedWhite(0.333, 1.0);
}

PLColorPtr PLColor::grayColor()
{
    return colorWithCalibratedWhite(0.5, 1.0);
}

PLColorPtr PLColor::lightGrayColor()
{
    return colorWithCalibratedWhite(0.667, 1.0);
}

PLColorPtr PLColor::whiteColor()
{
    return colorWithCalibratedWhite(1.0, 1.0);
}

// Transparent and of the grey kind, hence not equal to a default-constructed colour, which is of
// the RGB kind.
PLColorPtr PLColor::clearColor()
{
    return colorWithCalibratedWhite(0.0, 0.0);
}

PLColorPtr PLColor::redColor()
{
    return colorWithRed(1, 0, 0, 1);
}

PLColorPtr PLColor::greenColor()
{
    return colorWithRed(0, 1, 0, 1);
}

PLColorPtr PLColor::blueColor()
{
    return colorWithRed(0, 0, 1, 1);
}

PLColorPtr PLColor::cyanColor()
{
    return colorWithRed(0, 1, 1, 1);
}

PLColorPtr PLColor::yellowColor()
{
    return colorWithRed(1, 1, 0, 1);
}

PLColorPtr PLColor::magentaColor()
{
    return colorWithRed(1, 0, 1, 1);
}

PLColorPtr PLColor::orangeColor()
{
    return colorWithRed(1, 0.5, 0, 1);
}

PLColorPtr PLColor::purpleColor()
{
    return colorWithRed(0.5, 0, 0.5, 1);
}

PLColorPtr PLColor::brownColor()
{
    return colorWithRed(0.6, 0.4, 0.2, 1);
}

PLColorPtr PLColor::copy() const
{
    if (m_isGrayScale)
        return colorWithCalibratedWhite(m_white, m_alpha);
    return colorWithRed(m_red, m_green, m_blue, m_alpha);
}

void PLColor::set(QPainter& painter) const
{
    setFill(painter);
    setStroke(painter);
}

void PLColor::setFill(QPainter& painter) const
{
    // Replaces the whole brush, including a texture or pattern set before.
    painter.setBrush(m_color);
}

void PLColor::setStroke(QPainter& painter) const
{
    // Changes a copy of the current pen, so that width, dash style and caps survive. A painter set
    // to Qt::NoPen still strokes nothing afterwards.
    QPen pen = painter.pen();
    pen.setColor(m_color);
    painter.setPen(pen);
}

bool PLColor::isEqual(const PLColor& other) const
{
    if (this == &other)
        return true;
    // Components are compared exactly, without tolerance. The drawing colour takes no part, so a
    // wrapped CMYK colour can equal an RGB one with the same components.
    return m_isGrayScale == other.m_isGrayScale && m_hasRGBForm == other.m_hasRGBForm && m_white == other.m_white
        && m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue && m_alpha == other.m_alpha;
}

double PLColor::darknessScore() const
{
    // This lies on the light side of the threshold, so isDarkColor and isLightColor test the flag
    // themselves to answer false for both.
    if (!m_hasRGBForm)
        return 250.0;
    return scoreOf(red(), green(), blue());
}

bool PLColor::isDarkColor() const
{
    return m_hasRGBForm && darknessScore() < lightScore;
}

bool PLColor::isLightColor() const
{
    return m_hasRGBForm && darknessScore() >= lightScore;
}

PLColorPtr PLColor::contrastingLabelColor() const
{
    if (!m_hasRGBForm || darknessScore() >= lightScore)
        return blackColor();
    return whiteColor();
}

PLColorPtr PLColor::contrastingBackgroundColor() const
{
    return contrastingLabelColor();
}

// Hue runs from 0 up to 1 around the colour circle. Greys have no hue and keep 0 for hue and
// saturation.
PLColor::HSB PLColor::hsb() const
{
    // The hexcone model.
    const double r = red();
    const double g = green();
    const double b = blue();
    const double max = std::max({ r, g, b });
    const double min = std::min({ r, g, b });
    const double delta = max - min;
    HSB result;
    result.brightness = max;
    // Black has a maximum of 0 and would otherwise divide by zero.
    result.saturation = max > 0.0 ? delta / max : 0.0;
    if (delta > 0.0) {
        double hue = 0.0;
        // The largest component picks the third of the circle, and the difference of the other two
        // gives the offset. Comparing doubles with == works because max is a copy of one of them.
        // Orange (1, 0.5, 0) gives 0.5 here, which is 0.0833 after the division by 6.
        if (max == r)
            hue = (g - b) / delta;
        else if (max == g)
            hue = 2.0 + (b - r) / delta;
        else
            hue = 4.0 + (r - g) / delta;
        // Hues between magenta and red come out negative: magenta (1, 0, 1) gives -1, then
        // -0.1667, and the added turn makes it 0.8333.
        hue /= 6.0;
        if (hue < 0.0)
            hue += 1.0;
        result.hue = hue;
    }
    return result;
}

// The inverse of hsb(), with this colour's alpha. The result is of the RGB kind even when the
// colour started as a grey.
PLColorPtr PLColor::withHSB(const HSB& value) const
{
    const double s = unit(value.saturation);
    const double v = unit(value.brightness);
    double h = value.hue * 6.0;
    // A hue of 1 is the same as 0. Adding 1 to a tiny negative hue in hsb() can round to exactly
    // 1, which would otherwise select a sector 6.
    if (h >= 6.0)
        h = 0.0;
    const int sector = int(std::floor(h));
    const double f = h - sector;
    // Within a sector one component stays at v, one at p, and the third rises (t) or falls (q)
    // with f. For orange with saturation 0.9, h is 0.5, so sector 0 with f 0.5 gives v 1, t 0.55
    // and p 0.1.
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (sector) {
    case 0:
        return colorWithRed(v, t, p, m_alpha);
    case 1:
        return colorWithRed(q, v, p, m_alpha);
    case 2:
        return colorWithRed(p, v, t, m_alpha);
    case 3:
        return colorWithRed(p, q, v, m_alpha);
    case 4:
        return colorWithRed(t, p, v, m_alpha);
    default:
        return colorWithRed(v, p, q, m_alpha);
    }
}

PLColorPtr PLColor::self() const
{
    // The lock is empty when no shared pointer owns the object, for instance on the stack; then a
    // copy has to stand in.
    if (auto shared = std::const_pointer_cast<PLColor>(weak_from_this().lock()))
        return shared;
    return copy();
}

PLColorPtr PLColor::lighterColor() const
{
    if (!m_hasRGBForm)
        return self();
    HSB value = hsb();
    // Brightness is kept, so the largest component stays and the others move toward it. A grey has
    // saturation 0 already and keeps its level.
    value.saturation = std::max(0.0, value.saturation - 0.1);
    return withHSB(value);
}

PLColorPtr PLColor::darkerColor() const
{
    if (!m_hasRGBForm)
        return self();
    HSB value = hsb();
    value.brightness *= 0.97;
    return withHSB(value);
}

PLColorPtr PLColor::overlayColor() const
{
    if (!m_hasRGBForm)
        return self();
    return darknessScore() >= lightScore ? darkerColor() : lighterColor();
}

PLColorPtr PLColor::blendedColorWithFraction(double fraction, const PLColorPtr& other) const
{
    if (!other || !m_hasRGBForm || !other->m_hasRGBForm)
        return nullptr;
    // A fraction outside 0 to 1 is clamped, so the mix never leaves the range between the two
    // colours.
    const double f = unit(fraction);
    auto mix = [f](double a, double b) { return (1.0 - f) * a + f * b; };
    return colorWithRed(mix(red(), other->red()), mix(green(), other->green()), mix(blue(), other->blue()),
        mix(m_alpha, other->m_alpha));
}

PLColorPtr PLColor::compositedOver(const PLColorPtr& base) const
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, and the base may be translucent and let it show.
    pixel.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixel is read.
        QPainter painter(&pixel);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(QRect(0, 0, 1, 1), base ? base->color() : QColor(Qt::white));
        painter.fillRect(QRect(0, 0, 1, 1), m_color);
    }
    const QRgb value = pixel.pixel(0, 0);
    return colorWithRed(qRed(value) / 255.0, qGreen(value) / 255.0, qBlue(value) / 255.0, qAlpha(value) / 255.0);
}

void PLColor::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLColor>(className());
}

void PLColor::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeBool(m_isGrayScale, QStringLiteral("PLGrayscaleFlag"));
    coder.encodeFloat(float(m_white), QStringLiteral("PLWhiteComponent"));
    // Narrowed to float, so a level such as 0.333 is stored as the nearest float and not as the
    // exact double.
    coder.encodeFloat(float(m_red), QStringLiteral("PLRedComponent"));
    coder.encodeFloat(float(m_green), QStringLiteral("PLGreenComponent"));
    coder.encodeFloat(float(m_blue), QStringLiteral("PLBlueComponent"));
    coder.encodeFloat(float(m_alpha), QStringLiteral("PLAlphaComponent"));
}

bool PLColor::initWithCoder(PLArchiveReader& coder)
{
    const bool gray = coder.decodeBool(QStringLiteral("PLGrayscaleFlag"));
    const double white = coder.decodeFloat(QStringLiteral("PLWhiteComponent"));
    const double red = coder.decodeFloat(QStringLiteral("PLRedComponent"));
    const double green = coder.decodeFloat(QStringLiteral("PLGreenComponent"));
    const double blue = coder.decodeFloat(QStringLiteral("PLBlueComponent"));
    const double alpha = coder.decodeFloat(QStringLiteral("PLAlphaComponent"));
    // All components stay readable; a grey draws its grey level whatever red, green and blue hold.
    m_isGrayScale = gray;
    // Archived numbers are clamped just as the factories do it, since this path bypasses the
    // setters.
    m_white = unit(white);
    m_red = unit(red);
    m_green = unit(green);
    m_blue = unit(blue);
    m_alpha = unit(alpha);
    m_hasRGBForm = true;
    if (gray)
        m_color = QColor::fromRgbF(float(m_white), float(m_white), float(m_white), float(m_alpha));
    else
        m_color = QColor::fromRgbF(float(m_red), float(m_green), float(m_blue), float(m_alpha));
    return true;
}

QColor colorOrFallback(const PLColorPtr& color, const QColor& fallback)
{
    return color ? color->color() : fallback;
}

PLColorPtr defaultFillColor(const PLColorPtr& color)
{
    // Black becomes the grey 0.8 in RGB form, and an alpha of 0.5 becomes 0.9. A colour without
    // RGB form gives null as well.
    return color ? color->blendedColorWithFraction(0.8, PLColor::colorWithCalibratedWhite(1.0, 1.0)) : nullptr;
}

QColor selectionHighlightColor()
{
    // Darker than the cards' own blue line, so that the selected one stands out among them.
    return QColor(0x0a, 0x5a, 0xc8);
}

QColor selectedFillColor(const QColor& fill)
{
    const QColor toward = selectionHighlightColor();
    constexpr double tint = 0.2;
    const auto mix = [](double from, double to) { return from + (to - from) * tint; };
    // A white fill becomes about (0.81, 0.87, 0.96). Alpha stays that of the fill, so a
    // translucent fill is not made more opaque.
    return QColor::fromRgbF(float(mix(fill.redF(), toward.redF())), float(mix(fill.greenF(), toward.greenF())),
        float(mix(fill.blueF(), toward.blueF())), fill.alphaF());
}

bool colorsEqual(const PLColorPtr& a, const PLColorPtr& b)
{
    if (!a || !b)
        return !a && !b;
    return a->isEqual(*b);
}

PLColorPtr decodeColor(PLArchiveReader& coder, const QString& key)
{
    const QVariant value = coder.decodeObject(key);
    // Missing and archived null are both legal and leave the reader unfailed.
    if (!value.isValid() || PLNull::isNull(value))
        return nullptr;
    PLColorPtr color = PLColor::colorWithColor(value);
    // The caller gets null here too, so only the reader's failure tells a bad value from a missing
    // one.
    if (!color)
        coder.failWithReason(QStringLiteral("no colour under key %1").arg(key));
    return color;
}

void PrintTo(const PLColor& color, std::ostream* os)
{
    if (color.isGrayScale())
        *os << "grey(" << color.whiteComponent() << ", " << color.alphaComponent() << ")";
    else
        *os << "rgba(" << color.redComponent() << ", " << color.greenComponent() << ", " << color.blueComponent()
            << ", " << color.alphaComponent() << (color.hasRGBForm() ? ")" : ", pattern)");
}
