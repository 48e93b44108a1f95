/*
 * Builds colours from raw components and turns them into a QColor for drawing. The factories keep
 * components exactly as given; toColor alone limits them, so an out-of-range value stays in the
 * object and counts in comparisons. A catalogue colour gets names instead of components and draws
 * through its fallback, converted by the same method.
 */
#include "platform/PLArchivedColor.h"

#include <algorithm>
#include <cmath>

namespace {

float unit(const QList<double>& components, qsizetype i, double missing)
{
    double v = i < components.size() ? components.at(i) : missing;
    // Must come before the clamp, because std::clamp passes NaN through. Infinity thus becomes 0,
    // not 1, while 1.7 becomes 1.
    if (!std::isfinite(v))
        v = 0.0;
    return float(std::clamp(v, 0.0, 1.0));
}

} // namespace

PLArchivedColor PLArchivedColor::rgb(double red, double green, double blue, double alpha, Space space)
{
    PLArchivedColor color;
    color.m_space = space;
    color.m_components = { red, green, blue, alpha };
    return color;
}

PLArchivedColor PLArchivedColor::white(double white, double alpha, Space space)
{
    PLArchivedColor color;
    color.m_space = space;
    color.m_components = { white, alpha };
    return color;
}

PLArchivedColor PLArchivedColor::catalog(
    const QString& catalogName, const QString& colorName, const PLArchivedColor& fallback)
{
    PLArchivedColor color;
    color.m_space = Catalog;
    color.m_catalogName = catalogName;
    color.m_colorName = colorName;
    // An invalid fallback is dropped, so toColor then answers an invalid QColor.
    if (fallback.isValid())
        color.m_fallback = std::make_shared<PLArchivedColor>(fallback);
    return color;
}

PLArchivedColor PLArchivedColor::fromColor(const QColor& color)
{
    // An HSV or CMYK colour is converted first, so the result holds four CalibratedRGB components.
    const QColor c = color.toRgb();
    return rgb(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

QColor PLArchivedColor::toColor() const
{
    const QList<double>& c = m_components;
    switch (m_space) {
    case CalibratedRGB:
    case DeviceRGB:
        return QColor::fromRgbF(unit(c, 0, 0), unit(c, 1, 0), unit(c, 2, 0), unit(c, 3, 1));
    case CalibratedWhite:
    case DeviceWhite: {
        const float w = unit(c, 0, 0);
        return QColor::fromRgbF(w, w, w, unit(c, 1, 1));
    }
    case DeviceCMYK:
        return QColor::fromCmykF(unit(c, 0, 0), unit(c, 1, 0), unit(c, 2, 0), unit(c, 3, 0), unit(c, 4, 1));
    case Catalog:
        return m_fallback ? m_fallback->toColor() : QColor();
    case ComponentBased:
        // A colour of a generic space: the number of components tells grey, RGB or CMYK.
        if (c.size() <= 2 && !c.isEmpty()) {
            const float w = unit(c, 0, 0);
            return QColor::fromRgbF(w, w, w, unit(c, 1, 1));
        }
        // Four components are RGB plus alpha: { 0.1, 0.2, 0.3, 0.4 } gives alpha 0.4. CMYK is
        // recognised only with its alpha, at five.
        if (c.size() == 3 || c.size() == 4)
            return QColor::fromRgbF(unit(c, 0, 0), unit(c, 1, 0), unit(c, 2, 0), unit(c, 3, 1));
        if (c.size() == 5)
            return QColor::fromCmykF(unit(c, 0, 0), unit(c, 1, 0), unit(c, 2, 0), unit(c, 3, 0), unit(c, 4, 1));
        return {};
    default:
        return {};
    }
}

bool PLArchivedColor::operator==(const PLArchivedColor& other) const
{
    if (m_space != other.m_space || m_components != other.m_components || m_catalogName != other.m_catalogName
        || m_colorName != other.m_colorName)
        return false;
    // Fallbacks compare by value, since equal colours built separately hold different pointers; a
    // missing one equals only another missing one.
    if (!m_fallback || !other.m_fallback)
        return !m_fallback && !other.m_fallback;
    return *m_fallback == *other.m_fallback;
}
