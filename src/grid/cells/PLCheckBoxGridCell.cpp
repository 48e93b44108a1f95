/*
 * Draws a flag as a small box with an optional check mark and turns clicks and keys into toggled
 * values. One rectangle function serves both drawing and hit testing, so the clickable area is the
 * box as drawn. Both input paths pass the same refusal test, change the cell's own value where it
 * is a number, and then hand the result to the value handler, which does the storing.
 */
#include "grid/cells/PLCheckBoxGridCell.h"

#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Texts and invalid values are no flags here, although QVariant::toBool would turn a text such as
// "abc" into true.
bool isFlagNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QRectF PLCheckBoxGridCell::buttonRectForCellRect(const QRectF& cellRect) const
{
    const double scale = scaleFactor();
    // The box shrinks in a low row: at scale 1 a height of 17 gives min(9, 11) = 9, a height of 12
    // gives min(9, 6) = 6.
    const double side = std::floor(std::min(std::ceil(9 * scale), cellRect.height() - 6));
    double top = 4;
    if (printing())
        top = std::round(6 * scale) + (scale < 1 ? 1 : 0);
    const double x = std::floor(cellRect.x());
    const Qt::Alignment alignment = paragraphStyle() ? paragraphStyle()->alignment : Qt::AlignLeft;
    // With x = 10, a width of 50 and a side of 9, the box starts at 13 on the left, 30.5 centred
    // and 48 on the right.
    double boxX = x + 3;
    if (alignment & Qt::AlignHCenter)
        boxX = x + cellRect.width() / 2 - side / 2;
    else if (alignment & Qt::AlignRight)
        boxX = x + cellRect.width() - 3 - side;
    return QRectF(boxX, std::floor(cellRect.y() + top), side, side);
}

void PLCheckBoxGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext&)
{
    if (isPastLastData() || isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor color = Qt::black;
    if (!isEnabled())
        color = disabledTextColor();
    else if (cellStyle() && cellStyle()->fontColor())
        color = cellStyle()->fontColor()->color();
    QPen pen(color, 0.25);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF box = buttonRectForCellRect(frame);
    painter.drawRect(box);

    const QVariant value = objectValue();
    if (isFlagNumber(value) && value.toBool()) {
        const double s = scaleFactor();
        pen.setWidthF(s);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath mark;
        // For a box of side 9 at the origin and scale 1 the mark runs from (2, 5) down to (4.5, 7)
        // and up to (7, 2).
        mark.moveTo(box.x() + box.width() / 2 - 2.5 * s, box.y() + box.height() - 4 * s);
        mark.lineTo(box.x() + box.width() / 2, box.y() + box.height() - 2 * s);
        mark.lineTo(box.x() + box.width() - 2 * s, box.y() + 2 * s);
        painter.drawPath(mark);
    }
    painter.restore();
}

bool PLCheckBoxGridCell::refusesInput() const
{
    // The handler is tested first because calling an empty std::function throws; both callers rely
    // on this test before they call it.
    return !m_valueHandler || !isEnabled() || isReadonly() || isEmpty() || isPastLastData();
}

bool PLCheckBoxGridCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    PLTextGridCell::trackMouse(point, cellRect);
    if (refusesInput() || !buttonRectForCellRect(cellRect).contains(point))
        return false;
    // The cell's own value changes first, as the handler is given what objectValue then returns.
    toggleObjectValue();
    m_valueHandler(objectValue(), cellRect);
    return true;
}

bool PLCheckBoxGridCell::keyDown(const QString& characters, const QRectF& cellRect)
{
    PLTextGridCell::keyDown(characters, cellRect);
    // One matching character is enough, and several in the same string still toggle once.
    const bool toggles = std::any_of(characters.begin(), characters.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return code == u' ' || code == u'\n' || code == u'\r' || code == 3;
    });
    if (!toggles || refusesInput())
        return false;
    m_valueHandler(toggleValue(objectValue()), cellRect);
    return true;
}

void PLCheckBoxGridCell::toggleObjectValue()
{
    const QVariant value = objectValue();
    setObjectValue(isFlagNumber(value) ? QVariant(!value.toBool()) : QVariant(true));
}

QVariant PLCheckBoxGridCell::toggleValue(const QVariant& value)
{
    if (!isFlagNumber(value))
        return QVariant(false);
    const QVariant toggled(!value.toBool());
    setObjectValue(toggled);
    return toggled;
}
