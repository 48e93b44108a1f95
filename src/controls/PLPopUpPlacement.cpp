/*
 * Compares the space below first and the flipped spot second; a pop-up that exactly touches a
 * screen edge still counts as fitting.
 */
#include "controls/PLPopUpPlacement.h"

namespace PLPopUpPlacement {

QPointF origin(const Anchor& anchor, const QSizeF& size, double screenTop, double screenBottom)
{
    const QPointF below(anchor.x, anchor.lineBottom + 1);
    if (below.y() + size.height() <= screenBottom)
        return below;
    const QPointF above(anchor.x, anchor.flipReference - 1 - size.height());
    return above.y() < screenTop ? below : above;
}

} // namespace PLPopUpPlacement
