/*
 * Turns an encoded outline name into indented text with an optional fold arrow, and turns a press
 * and release on that arrow into a handler call. Setting the value decodes level and arrow state
 * into members, from which the geometry methods derive the text and arrow rectangles that drawing
 * and hit testing share. A click needs trackMouse first, which remembers the frame, and then
 * mouseUp, which tests the release against it.
 */
#include "grid/cells/PLDisclosureTextGridCell.h"

#include "document/PLProcessValues.h"
#include "model/entries/PLOutlineName.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "styles/PLCellStyle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Points at scale 1. The arrow square and the one-point gap before it (13 + 1) fill the arrow room
// exactly, so these values change together.
constexpr double kOutlineIndentStep = 10;
constexpr double kOutlineArrowRoom = 14;
constexpr double kOutlineArrowSide = 13;

QImage tintedOutlineArrow(const QString& path, const QColor& color)
{
    QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A missing image comes back null, and a painter cannot be opened on it.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    // SourceIn keeps the image's alpha and replaces its color, so the fill recolors the arrow's
    // shape and leaves the transparent area alone.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

/// The arrow images made at start-up; the bundled ones tinted here when start-up made none (tests, tools).
QImage outlineArrowImage(bool open, bool white)
{
    const auto values = processValues();
    const QImage& shared = open ? (white ? values->disclosureDownWhiteImage : values->disclosureDownImage)
                                : (white ? values->disclosureRightWhiteImage : values->disclosureRightImage);
    if (!shared.isNull())
        return shared;
    // Built once, on the first call that finds no shared image, and indexed by open, then white.
    static const QImage fallback[2][2] = {
        { tintedOutlineArrow(QStringLiteral(":/images/chevron.right.svg"), Qt::black),
            tintedOutlineArrow(QStringLiteral(":/images/chevron.right.svg"), Qt::white) },
        { tintedOutlineArrow(QStringLiteral(":/images/chevron.down.svg"), Qt::black),
            tintedOutlineArrow(QStringLiteral(":/images/chevron.down.svg"), Qt::white) },
    };
    return fallback[open ? 1 : 0][white ? 1 : 0];
}

/// The number the leading digits of the text give (0 without any).
int64_t leadingOutlineDigits(QStringView digits)
{
    int64_t value = 0;
    for (const QChar c : digits) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

PLDisclosureTextGridCell::PLDisclosureTextGridCell()
{
    setWraps(true);
}

void PLDisclosureTextGridCell::setObjectValue(const QVariant& value)
{
    // Reset first, so a cell reused for a plain value does not keep the arrow or indent of the
    // previous row. The open flag stays, as it only matters while the arrow shows.
    m_showDisclosureButton = false;
    m_indentLevel = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const QStringView prefix = QStringView(text).left(3);
        const bool none = prefix == QLatin1String("PLN");
        const bool open = prefix == QLatin1String("PLO");
        const bool closed = prefix == QLatin1String("PLC");
        // Three prefix characters and four digits make seven, so a text of exactly seven
        // characters is a valid encoding of an empty name.
        if (text.size() > 6 && (none || open || closed)) {
            if (!none) {
                m_showDisclosureButton = true;
                m_isOpen = open;
            }
            PLTextGridCell::setObjectValue(text.mid(7));
            // "PLO1002Design" gives 1002 - 1000 = level 2 and the name "Design". Without digits
            // the result is -1000, which the clamp raises to 0.
            m_indentLevel = std::clamp<int64_t>(
                leadingOutlineDigits(QStringView(text).mid(3, 4)) - 1000, 0, PLMaximumOutlineNameLevel);
            return;
        }
    }
    PLTextGridCell::setObjectValue(value);
}

void PLDisclosureTextGridCell::updateValues(const PLTextGridCell& source)
{
    PLTextGridCell::updateValues(source);
    // A source of another class passes on the base settings only. The press state and the print
    // flag are not copied, since they belong to the cell being pressed or drawn.
    if (const auto* outline = dynamic_cast<const PLDisclosureTextGridCell*>(&source)) {
        m_showIndent = outline->m_showIndent;
        m_showDisclosureButton = outline->m_showDisclosureButton;
        m_isOpen = outline->m_isOpen;
        m_indentLevel = outline->m_indentLevel;
        m_buttonClickHandler = outline->m_buttonClickHandler;
    }
}

// Geometry

double PLDisclosureTextGridCell::indent() const
{
    return m_showIndent ? double(m_indentLevel) * kOutlineIndentStep : 0;
}

double PLDisclosureTextGridCell::arrowRoom() const
{
    return scaleFactor() < 1 ? kOutlineArrowRoom * scaleFactor() : kOutlineArrowRoom;
}

bool PLDisclosureTextGridCell::isPrintingCell() const
{
    return printing() || m_drawingForPrint;
}

double PLDisclosureTextGridCell::lead() const
{
    const double s = scaleFactor();
    if (isPrintingCell())
        return std::floor(indent() * s);
    // Level 2 gives an indent of 20: at scale 0.5 the lead is floor(10 + 7) = 17, at scale 1.5 it
    // is floor(30 + 14) = 44, because the arrow room never grows past 14.
    return std::floor(indent() * s + arrowRoom());
}

QRectF PLDisclosureTextGridCell::textRectForCellRect(const QRectF& cellRect) const
{
    const double l = lead();
    return PLTextGridCell::textRectForCellRect(cellRect).adjusted(l, 0, 0, 0);
}

QRectF PLDisclosureTextGridCell::cellRectForTextRect(const QRectF& textRect) const
{
    // Must use the same lead as textRectForCellRect, so that converting a rectangle one way and
    // back cancels the shift.
    const double l = lead();
    return PLTextGridCell::cellRectForTextRect(textRect).adjusted(-l, 0, 0, 0);
}

QRectF PLDisclosureTextGridCell::buttonRectForCellRect(const QRectF& cellRect) const
{
    const double side = scaleFactor() < 1 ? kOutlineArrowSide * scaleFactor() : kOutlineArrowSide;
    // Centered on one line's height rather than the cell's, so the arrow stays by the first line
    // when the name wraps. The max keeps it inside the cell when the line is lower than the arrow.
    const double top = std::max(0.0, (double(minimumLineHeight()) - side) / 2);
    return QRectF(cellRect.x() + std::floor(indent() * scaleFactor()) + 1, cellRect.y() + top, side, side);
}

// Drawing

void PLDisclosureTextGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context)
{
    // Set before the base class draws, so that lead() drops the arrow room for text laid out
    // during a print pass; cleared at the end so later geometry calls depend on printing() alone.
    m_drawingForPrint = context.isPrinting();
    PLTextGridCell::drawWithFrame(painter, frame, context);
    if (m_showDisclosureButton && !isPrintingCell()) {
        painter.save();
        painter.setClipRect(frame, Qt::IntersectClip);
        drawDisclosureArrowInRect(painter, buttonRectForCellRect(frame), m_isOpen);
        painter.restore();
    }
    m_drawingForPrint = false;
}

void PLDisclosureTextGridCell::drawDisclosureArrowInRect(QPainter& painter, const QRectF& rect, bool isOpen)
{
    const bool dark = cellStyle() && cellStyle()->theme() == QLatin1String("PLThemeDark");
    drawArrowImageInRect(painter, rect, outlineArrowImage(isOpen, dark));
}

// Clicks

bool PLDisclosureTextGridCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    PLTextGridCell::trackMouse(point, cellRect);
    // Any new press drops a pending one, even when it lands outside the arrow.
    m_trackingArrow = false;
    if (!buttonRectForCellRect(cellRect).contains(point))
        return false;
    if (!m_showDisclosureButton)
        return true;
    // A disabled cell, or one no grid listens to, leaves the press to the grid.
    if (!isEnabled() || !m_buttonClickHandler)
        return false;
    m_trackingArrow = true;
    // mouseUp gets only a point, so the arrow's rectangle is rebuilt from this frame.
    m_trackedFrame = cellRect;
    return true;
}

bool PLDisclosureTextGridCell::mouseUp(const QPointF& point)
{
    if (!m_trackingArrow)
        return false;
    m_trackingArrow = false;
    // Released off the arrow: the press is dropped, the row stays as it was.
    if (!buttonRectForCellRect(m_trackedFrame).contains(point) || !isEnabled() || !m_buttonClickHandler)
        return false;
    // The grid may end an edit and release this very cell (the copy being edited) while it answers.
    const ButtonClickHandler handler = m_buttonClickHandler;
    // The cell may be gone once this returns, so no member may be used after it.
    handler();
    return true;
}
