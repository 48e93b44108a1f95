/*
 * Moves a shadow between its drawing form and a keyed archive. Encoding writes plain numbers and,
 * for a valid colour, a colour object; decoding reads the same keys back through a filter that
 * keeps the numbers finite and bounded. A variant that holds a bare PLShadow is accepted as well
 * as an archived one.
 */
#include "foundation/PLArchivedShadow.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLArchivedColor.h"

#include <algorithm>
#include <cmath>

namespace {

// Offsets and radii of damaged files stay within what a drawing can use.
double sane(double value)
{
    // std::clamp cannot catch NaN, since ordered comparisons with it are false.
    if (!std::isfinite(value))
        return 0.0;
    return std::clamp(value, -10000.0, 10000.0);
}

} // namespace

void PLArchivedShadow::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLArchivedShadow>(className());
}

std::optional<PLShadow> PLArchivedShadow::shadowFromVariant(const QVariant& value)
{
    if (auto archived = codingObject<PLArchivedShadow>(value))
        return archived->shadow();
    if (value.metaType() == QMetaType::fromType<PLShadow>())
        return value.value<PLShadow>();
    return std::nullopt;
}

QVariant PLArchivedShadow::variant(const std::optional<PLShadow>& shadow)
{
    if (!shadow)
        return {};
    return codingVariant(std::make_shared<PLArchivedShadow>(*shadow));
}

void PLArchivedShadow::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeFloat(float(m_shadow.offset.width()), QStringLiteral("NSShadowHoriz"));
    coder.encodeFloat(float(m_shadow.offset.height()), QStringLiteral("NSShadowVert"));
    coder.encodeFloat(float(m_shadow.blurRadius), QStringLiteral("NSShadowBlurRadius"));
    // Without a valid colour the key stays out, and a later read supplies the default colour.
    if (m_shadow.color.isValid())
        coder.encodeObject(
            QVariant::fromValue(PLArchivedColor::fromColor(m_shadow.color)), QStringLiteral("NSShadowColor"));
}

bool PLArchivedShadow::initWithCoder(PLArchiveReader& coder)
{
    m_shadow.offset = QSizeF(sane(coder.decodeDouble(QStringLiteral("NSShadowHoriz"))),
        sane(coder.decodeDouble(QStringLiteral("NSShadowVert"))));
    // A blur radius cannot be negative: an archived -3 becomes 0, and 20000 becomes 10000.
    m_shadow.blurRadius = std::max(0.0, sane(coder.decodeDouble(QStringLiteral("NSShadowBlurRadius"))));
    const QVariant color = coder.decodeObject(QStringLiteral("NSShadowColor"));
    if (color.metaType() == QMetaType::fromType<PLArchivedColor>())
        m_shadow.color = color.value<PLArchivedColor>().toColor();
    else
        // The system's default shadow colour: black at a third opacity.
        m_shadow.color = QColor::fromRgbF(0, 0, 0, 1.0f / 3.0f);
    return true;
}
