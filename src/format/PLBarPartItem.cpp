/*
 * Builds the fixed tree of bar parts for the style editor, with titles looked up in the
 * PLFormatPopovers string table. Two small helpers make the nodes, and the order of the addChild
 * calls is the order of the children.
 */
#include "format/PLBarPartItem.h"

#include "format/PLStyleEditRules.h"
#include "platform/PLLocalizedString.h"

namespace {

QString barPartTitle(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLFormatPopovers"), QString::fromLatin1(key));
}

PLBarPartItemPtr barPartItem(const QString& title, const char* icon, PLBarPart part)
{
    // The node stores the part as a bare number, hence the explicit cast from the enumeration.
    return std::make_shared<PLBarPartItem>(title, QString::fromLatin1(icon), uint64_t(part));
}

} // namespace

PLBarPartItem::PLBarPartItem(const QString& title, const QString& iconName, uint64_t barPart)
    : m_title(title)
    , m_iconName(iconName)
    , m_barPart(barPart)
{ }

PLBarPartItemPtr PLBarPartItem::makePartTree()
{
    const PLBarPartItemPtr root = barPartItem(barPartTitle("PLHeaderLabelBar"), "PLBarPart0Template", PLBarPart::Root);
    const PLBarPartItemPtr start = barPartItem(barPartTitle("PLTaskBarStart"), "PLBarPart1Template", PLBarPart::Start);
    const QString middle = barPartTitle("PLTaskBarMiddle");
    const std::pair<const char*, PLBarPart> bars[] = {
        { "PLBarTypeNormal", PLBarPart::NormalBar },
        { "PLBarTypeProgress", PLBarPart::ProgressBar },
        { "PLBarTypeBaseline", PLBarPart::BaselineBar },
    };
    // The three bars share one icon and differ by title: the common middle text, a space, then the
    // bar's own name. Passing both texts to one arg call fills the places in a single pass, so a
    // percent sign in a translation is not taken for a place.
    for (const auto& [key, part] : bars)
        start->addChild(
            barPartItem(QStringLiteral("%1 %2").arg(middle, barPartTitle(key)), "PLBarPart2Template", part));
    root->addChild(start);
    root->addChild(barPartItem(barPartTitle("PLTaskBarEnd"), "PLBarPart3Template", PLBarPart::End));
    const std::pair<const char*, PLBarPart> texts[] = {
        { "PLTaskBarLeftText", PLBarPart::LeftText },
        { "PLTaskBarTopText", PLBarPart::TopText },
        { "PLTaskBarInsideText", PLBarPart::InsideText },
        { "PLTaskBarBottomText", PLBarPart::BottomText },
        { "PLTaskBarRightText", PLBarPart::RightText },
    };
    // The array order sets the order of the text rows after the end part.
    for (const auto& [key, part] : texts)
        root->addChild(barPartItem(barPartTitle(key), "PLBarPartTextTemplate", part));
    return root;
}
