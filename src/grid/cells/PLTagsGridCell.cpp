/*
 * Shows a cell's tags as overlapping coloured dots and edits them through a menu with a fixed set
 * of colours. The value is turned into a list of colours afresh for drawing and for toggling; no
 * parsed copy is kept. A press and release on the small button, or a key, calls the menu handler.
 * A chosen index goes to onMenuItemClicked(), which works out the new list, and store() puts it in
 * the cell and then tells the value handler.
 */
#include "grid/cells/PLTagsGridCell.h"

#include "model/fields/PLTaskFieldValues.h"
#include "styles/PLColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A row's position in the table below is its menu index, shared by colours, title keys and check
// marks, so moving a row changes what an index means.
struct TagColour
{
    const char* titleKey;
    int red;
    int green;
    int blue;
};

// The platform palette's colours, fixed: tags are stored as components and compared by them.
constexpr TagColour kTagColours[PLTagsGridCell::TagCount] = {
    { "PLTagRed", 255, 59, 48 },
    { "PLTagOrange", 255, 149, 0 },
    { "PLTagYellow", 255, 204, 0 },
    { "PLTagGreen", 40, 205, 65 },
    { "PLTagBlue", 0, 122, 255 },
    { "PLTagPurple", 175, 82, 222 },
    { "PLTagGray", 142, 142, 147 },
};

bool componentsAgree(const QColor& a, const QColor& b)
{
    // Colours read back from files are rebuilt from doubles: within one step of 1/255 they are the same.
    constexpr double tolerance = 1.0 / 255.0 + 1e-9;
    // A red of 254 agrees with 255, while 253 does not. Alpha counts too, so a half-transparent
    // red is not the menu's red.
    return std::abs(a.redF() - b.redF()) <= tolerance && std::abs(a.greenF() - b.greenF()) <= tolerance
        && std::abs(a.blueF() - b.blueF()) <= tolerance && std::abs(a.alphaF() - b.alphaF()) <= tolerance;
}

} // namespace

PLTagsGridCell::PLTagsGridCell()
{
    setWrapsFlag(false);
}

QColor PLTagsGridCell::tagColor(int index)
{
    if (index < 0 || index >= TagCount)
        return {};
    const TagColour& colour = kTagColours[index];
    return QColor(colour.red, colour.green, colour.blue);
}

QString PLTagsGridCell::tagTitleKey(int index)
{
    if (index < 0 || index >= TagCount)
        return {};
    return QString::fromLatin1(kTagColours[index].titleKey);
}

int PLTagsGridCell::menuIndexOfTag(const QColor& tag)
{
    // The table's colours lie much further apart than the tolerance, so at most one can match.
    for (int index = 0; index < TagCount; ++index) {
        if (componentsAgree(tag, tagColor(index)))
            return index;
    }
    return -1;
}

QList<QColor> PLTagsGridCell::tagColorsOfValue(const QVariant& value)
{
    QList<QColor> colours;
    // canConvert() also accepts types that merely convert; the type test limits this branch to a
    // real PLTagList.
    if (value.canConvert<PLTagList>() && value.userType() == qMetaTypeId<PLTagList>()) {
        for (const auto& tag : value.value<PLTagList>()) {
            if (tag)
                colours.append(tag->color());
        }
        return colours;
    }
    // A plain variant list is read item by item, and items that give no colour are dropped. Values
    // of other types give an empty list.
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : value.toList()) {
            if (const PLColorPtr tag = PLColor::colorWithColor(item))
                colours.append(tag->color());
        }
    }
    return colours;
}

QList<bool> PLTagsGridCell::checkedItemsForValue(const QVariant& value)
{
    QList<bool> checked(TagCount, false);
    for (const QColor& tag : tagColorsOfValue(value)) {
        if (const int index = menuIndexOfTag(tag); index >= 0)
            checked[index] = true;
    }
    return checked;
}

// Menu colours come out in menu order and without duplicates: toggling index 4 on green, red gives
// red, green, blue. An index outside the menu toggles nothing, but the list is still put in this
// order.
PLTagsGridCell::TagList PLTagsGridCell::toggledTags(const QVariant& value, int index)
{
    QList<bool> checked = checkedItemsForValue(value);
    if (index >= 0 && index < TagCount)
        checked[index] = !checked[index];
    TagList tags;
    for (int item = 0; item < TagCount; ++item) {
        if (checked[item])
            tags.append(PLColor::colorWithColor(tagColor(item)));
    }
    // A tag of a colour the menu does not offer stays, after the menu's.
    for (const QColor& tag : tagColorsOfValue(value)) {
        if (menuIndexOfTag(tag) < 0)
            tags.append(PLColor::colorWithColor(tag));
    }
    return tags;
}

// The button shrinks with the scale but does not grow: 6.5 at 0.5, and 13 at both 1 and 2.
double PLTagsGridCell::tagButtonSideForScale(double scale)
{
    return scale < 1.0 ? 13.0 * scale : 13.0;
}

QRectF PLTagsGridCell::buttonRectForCellRect(const QRectF& cellRect) const
{
    const double side = tagButtonSideForScale(scaleFactor());
    return QRectF(cellRect.x() + cellRect.width() - side, cellRect.y() + cellRect.height() - side, side, side);
}

QRectF PLTagsGridCell::textRectForCellRect(const QRectF& cellRect) const
{
    QRectF rect = PLTextGridCell::textRectForCellRect(cellRect);
    rect.setWidth(rect.width() - tagButtonSideForScale(scaleFactor()));
    return rect;
}

QRectF PLTagsGridCell::cellRectForTextRect(const QRectF& textRect) const
{
    QRectF rect = PLTextGridCell::cellRectForTextRect(textRect);
    // Adds back exactly the width that textRectForCellRect() takes off; the two must change
    // together.
    rect.setWidth(rect.width() + tagButtonSideForScale(scaleFactor()));
    return rect;
}

double PLTagsGridCell::dotDiameter(double scale, double cellHeight)
{
    // The 6 leaves 3 above and 3 below on screen. At scale 1 a cell 20 high gives 9, one 12 high
    // gives 6.
    return std::min(std::ceil(scale * 9), cellHeight - 6);
}

double PLTagsGridCell::dotOffset(double scale, bool printing)
{
    if (!printing)
        return 3;
    // Printing at scale 1 gives 5; at 0.5, 2.5 rounds to 3 and the extra 1 makes 4.
    return std::round(5 * scale) + (scale < 1 ? 1 : 0);
}

QPointF PLTagsGridCell::firstDotCentre(const QRectF& cellRect, Qt::Alignment alignment, double scale, bool printing)
{
    const double radius = std::floor(dotDiameter(scale, cellRect.height()) / 2);
    const double y = cellRect.y() + dotOffset(scale, printing) + radius;
    if (alignment & Qt::AlignHCenter)
        return QPointF(cellRect.x() + cellRect.width() / 2, y);
    if (alignment & Qt::AlignRight)
        return QPointF(cellRect.x() + cellRect.width() - 3 - radius, y);
    return QPointF(cellRect.x() + radius + 3, y);
}

QList<QRectF> PLTagsGridCell::dotRects(
    const QRectF& cellRect, Qt::Alignment alignment, double scale, bool printing, qsizetype count)
{
    QList<QRectF> rects;
    const double radius = std::floor(dotDiameter(scale, cellRect.height()) / 2);
    // Reached in very low cells: a height of 7 leaves a diameter of 1, whose half is floored to 0,
    // so there are no dots.
    if (radius <= 0)
        return rects;
    QPointF centre = firstDotCentre(cellRect, alignment, scale, printing);
    for (qsizetype i = 0; i < count; ++i) {
        rects.append(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
        // One radius per step makes neighbours overlap by half. At scale 1, left aligned in a cell
        // 20 high at x 0, the radius is 4 and the centres lie at 7, 11 and 15.
        centre.rx() += radius;
    }
    return rects;
}

void PLTagsGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context)
{
    if (isPastLastData())
        return;
    painter.save();
    // The number of dots is not limited by the cell's width, so the clip keeps them out of the
    // neighbouring cells.
    painter.setClipRect(frame, Qt::IntersectClip);
    const Qt::Alignment alignment = paragraphStyle() ? paragraphStyle()->alignment : Qt::AlignLeft;
    const QList<QColor> tags = tagColorsOfValue(objectValue());
    // Paper and print preview place the dots by the target being drawn, not by any mode of the project.
    const QList<QRectF> dots = dotRects(frame, alignment, scaleFactor(), context.isPrinting(), tags.size());
    painter.setRenderHint(QPainter::Antialiasing);
    // dots is either empty or as long as tags, so the same index is valid in both.
    for (qsizetype i = 0; i < dots.size(); ++i) {
        QColor fill = tags.at(i);
        fill.setAlphaF(0.9f * fill.alphaF());
        painter.setBrush(fill);
        painter.setPen(QPen(tags.at(i), 1));
        painter.drawEllipse(dots.at(i));
    }
    if (focused() && isEnabled())
        drawDownArrowInRect(painter, buttonRectForCellRect(frame));
    painter.restore();
}

bool PLTagsGridCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    PLTextGridCell::trackMouse(point, cellRect);
    // Cleared first, so an earlier press that was never released cannot count for this one.
    m_pressInButton = false;
    const QRectF button = buttonRectForCellRect(cellRect);
    if (textRectForCellRect(cellRect).contains(point) || !button.contains(point))
        return false;
    m_pressInButton = true;
    m_pressButtonRect = button;
    return true;
}

bool PLTagsGridCell::buttonReleaseAt(const QPointF& point)
{
    if (!m_pressInButton)
        return false;
    m_pressInButton = false;
    // A release outside the button opens nothing, yet the answer is still true because the tracked
    // press ends here.
    if (m_pressButtonRect.contains(point) && isEnabled() && m_menuHandler)
        showMenu();
    return true;
}

bool PLTagsGridCell::keyDown(const QString& characters, const QRectF& cellRect)
{
    PLTextGridCell::keyDown(characters, cellRect);
    const bool canAnswer = isEnabled();
    // The first character from either group decides and the rest are ignored; characters in
    // neither group are passed over.
    for (const QChar character : characters) {
        const char16_t c = character.unicode();
        if (c == 0x03 || c == 0x0A || c == 0x0D || c == 0x20) {
            if (!canAnswer || !m_menuHandler)
                return false;
            showMenu();
            return true;
        }
        if (c == 0x08 || c == 0x7F || c == 0xF728) {
            if (!canAnswer || !m_valueHandler)
                return false;
            clear();
            return true;
        }
    }
    return false;
}

void PLTagsGridCell::showMenu()
{
    if (m_menuHandler)
        m_menuHandler(lastValidFrame(), objectValue());
}

void PLTagsGridCell::onMenuItemClicked(int index)
{
    store(QVariant::fromValue(toggledTags(objectValue(), index)));
}

void PLTagsGridCell::clear()
{
    // Stores an empty list, so colours the menu does not offer go as well, unlike when toggling.
    store(QVariant::fromValue(TagList()));
}

void PLTagsGridCell::store(const QVariant& value)
{
    // The cell takes the value before the handler runs, so a handler that reads the cell finds the
    // new tags.
    setObjectValue(value);
    if (m_valueHandler)
        m_valueHandler(value, lastValidFrame());
}
