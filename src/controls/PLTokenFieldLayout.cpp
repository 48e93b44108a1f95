/*
 * Decides how tokens wrap into rows, which token a point hits, how clicks change the selection and
 * what typed characters mean. Nothing is stored here: the rectangles from the flow serve as input
 * for hit testing, and the caller owns the selection set that the click functions change in place.
 */
#include "controls/PLTokenFieldLayout.h"

#include "platform/PLKeys.h"

namespace PLTokenFieldLayout {

Flow flowLayout(const QList<QSizeF>& sizes, double availableWidth, double rowHeight)
{
    Flow flow;
    flow.rects.reserve(sizes.size());
    double x = 0.0;
    double y = 2.0;
    flow.neededHeight = rowHeight;
    for (const QSizeF& size : sizes) {
        // With 100 points available, rows of 20 and tokens 50, 40 and 30 wide: the first two stand
        // at x 0 and 52, then 94 + 30 passes the limit, so the third goes to x 0, y 21 and the
        // needed height becomes 40.
        if (!(x + size.width() < availableWidth)) {
            flow.neededHeight += rowHeight;
            y += rowHeight - 1.0;
            x = 0.0;
        }
        flow.rects.append(QRectF(x, y, size.width(), size.height()));
        x += size.width() + 2.0;
    }
    return flow;
}

qsizetype itemAtPoint(const QList<QRectF>& rects, const QPointF& point)
{
    for (qsizetype i = 0; i < rects.size(); ++i) {
        // Edges count as inside, so where two rectangles touch the earlier one wins.
        if (rects[i].contains(point))
            return i;
    }
    return -1;
}

void shiftClick(std::set<qsizetype>& selection, qsizetype n)
{
    // The set is ordered, so the anchor is the lowest selected index, not the last one clicked.
    // From {3, 5}, a click on 7 gives 3 to 7, and a click on 1 adds 1 and 2.
    const qsizetype anchor = selection.empty() ? 0 : *selection.begin();
    if (n < anchor) {
        for (qsizetype i = n; i < anchor; ++i)
            selection.insert(i);
    } else if (n > anchor) {
        for (qsizetype i = anchor; i <= n; ++i)
            selection.insert(i);
    }
}

void commandClick(std::set<qsizetype>& selection, qsizetype n)
{
    // `erase` returns how many entries it removed; 0 means the token was not selected yet.
    if (!selection.erase(n))
        selection.insert(n);
}

namespace {

enum class CharacterKind { Other, Add, Delete, Navigation, Tab };

CharacterKind kindOf(char16_t c)
{
    switch (c) {
    case PLKeys::Return:
    case PLKeys::Enter:
    case PLKeys::LineFeed:
    // The down arrow counts as an add key here, unlike the other arrows.
    case PLKeys::DownArrow:
        return CharacterKind::Add;
    case PLKeys::Backspace:
    case PLKeys::Delete:
    case PLKeys::ForwardDelete:
    case PLKeys::DeleteCharacter:
        return CharacterKind::Delete;
    case PLKeys::UpArrow:
    case PLKeys::LeftArrow:
    case PLKeys::RightArrow:
    case PLKeys::Home:
    case PLKeys::End:
    case PLKeys::PageUp:
    case PLKeys::PageDown:
        return CharacterKind::Navigation;
    case PLKeys::Tab:
    case PLKeys::BackTab:
        return CharacterKind::Tab;
    default:
        return CharacterKind::Other;
    }
}

} // namespace

KeyAction keyAction(const QString& characters)
{
    bool add = false;
    bool remove = false;
    bool navigation = false;
    // Add and delete flags stay set once seen, but navigation is cancelled by a later add, delete
    // or tab character. Left arrow then Return therefore adds a token, while Return then left
    // arrow is consumed.
    for (const QChar character : characters) {
        switch (kindOf(character.unicode())) {
        case CharacterKind::Add:
            add = true;
            navigation = false;
            break;
        case CharacterKind::Delete:
            remove = true;
            navigation = false;
            break;
        case CharacterKind::Navigation:
            navigation = true;
            break;
        case CharacterKind::Tab:
            navigation = false;
            break;
        case CharacterKind::Other:
            break;
        }
    }
    if (navigation)
        return KeyAction::Consume;
    // Deleting wins over adding when the characters contain both.
    if (remove)
        return KeyAction::DeleteSelection;
    if (add)
        return KeyAction::AddToken;
    return KeyAction::Standard;
}

} // namespace PLTokenFieldLayout
