/*
 * Stores and reads the font, colour and shadow with which a text is drawn, and recovers the same
 * three from older attribute dictionaries. An attribute that is unset is removed from the
 * character format rather than stored empty, so comparing two formats treats "removed" and "never
 * set" alike.
 */
#include "styles/PLTextAttributes.h"

#include "foundation/PLArchivedShadow.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedFont.h"

namespace {

const QString fontAttribute = QStringLiteral("NSFont");
const QString colorAttribute = QStringLiteral("NSColor");
const QString shadowAttribute = QStringLiteral("NSShadow");

} // namespace

void PLTextAttributes::setForegroundColor(const QColor& color)
{
    if (color.isValid())
        character.setForeground(color);
    else
        character.clearForeground();
}

std::optional<PLShadow> PLTextAttributes::shadow() const
{
    const QVariant value = character.property(PLShadowTextProperty);
    // A missing property yields an invalid variant, which fails this test just as a value of
    // another type does.
    if (value.metaType() != QMetaType::fromType<PLShadow>())
        return std::nullopt;
    return value.value<PLShadow>();
}

void PLTextAttributes::setShadow(const std::optional<PLShadow>& shadow)
{
    if (shadow)
        character.setProperty(PLShadowTextProperty, QVariant::fromValue(*shadow));
    else
        character.clearProperty(PLShadowTextProperty);
}

QTextOption clippingParagraph(Qt::Alignment alignment)
{
    QTextOption paragraph(alignment);
    // Without wrapping a long text stays on one line; cutting it off is left to the drawing.
    paragraph.setWrapMode(QTextOption::NoWrap);
    return paragraph;
}

std::optional<QFont> archivedAttributeFont(const QVariantMap& attributes)
{
    const QVariant value = attributes.value(fontAttribute);
    // The dictionary may hold the archived form, which is converted, or a ready QFont. Any other
    // type counts as no font.
    if (value.metaType() == QMetaType::fromType<PLArchivedFont>())
        return value.value<PLArchivedFont>().toFont();
    if (value.metaType() == QMetaType::fromType<QFont>())
        return value.value<QFont>();
    return std::nullopt;
}

PLColorPtr archivedAttributeColor(const QVariantMap& attributes)
{
    const QVariant value = attributes.value(colorAttribute);
    if (value.metaType() == QMetaType::fromType<PLArchivedColor>()) {
        const PLArchivedColor color = value.value<PLArchivedColor>();
        // Control texts were black and disabled ones grey whatever the appearance; keep them so.
        if (color.space() == PLArchivedColor::Catalog && color.colorName() == QLatin1String("controlTextColor"))
            return PLColor::blackColor();
        if (color.space() == PLArchivedColor::Catalog && color.colorName() == QLatin1String("disabledControlTextColor"))
            return PLColor::grayColor();
    }
    // Other catalog colours and other kinds of value are left to PLColor to convert.
    return PLColor::colorWithColor(value);
}

std::optional<PLShadow> archivedAttributeShadow(const QVariantMap& attributes)
{
    return PLArchivedShadow::shadowFromVariant(attributes.value(shadowAttribute));
}
